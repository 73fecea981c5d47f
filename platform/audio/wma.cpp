// xWMA packets through the system's audio codec library. The streams carry no codec setup of
// their own; they are taken to be in the layout our encoder writes (exponent codes, one frame
// per packet), which is the setup given to the decoder here.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/media_library.h"

#include "platform/audio/decode.h"
#include "platform/audio_codec.h"

namespace platform::audio {

namespace {

// The codec setup words of the packets we write and read: no flags in the first, exponent
// codes in the second.
constexpr int kSetupSize = 10;
// Shared by both directions: SetSetup gives it to the decoder and EncodeWma refuses an encoder
// that chose otherwise. Changing it alters how existing streams are decoded.
constexpr std::uint16_t kSetupFlags = 0x0001;

// The library's free call takes the address of a pointer and nulls it; here that is the
// parameter's copy, which does no harm since unique_ptr is done with it. Freeing the context also
// frees its extradata.
struct ContextDeleter {
    void operator()(AVCodecContext* context) const { Media().avcodec_free_context(&context); }
};
// Freeing a frame also drops the sample buffers it refers to, so the early returns below leak
// nothing.
struct FrameDeleter {
    void operator()(AVFrame* frame) const { Media().av_frame_free(&frame); }
};
// In DecodeWma the packet merely points at a local vector and holds no buffer reference, so
// freeing it leaves that memory alone.
struct PacketDeleter {
    void operator()(AVPacket* packet) const { Media().av_packet_free(&packet); }
};
using ContextPtr = std::unique_ptr<AVCodecContext, ContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

// The library reports damaged packets on standard error; the mixer reports them to the voice.
void QuietLibrary() {
    // The log level is one setting for the whole library, so it is set once, by whichever thread
    // decodes first. The library must be open by then, which DecodeWma sees to before calling
    // SetSetup.
    static std::once_flag once;
    std::call_once(once, [] { Media().av_log_set_level(AV_LOG_QUIET); });
}

// Must run before avcodec_open2, since the decoder reads its setup while opening. False means the
// allocation failed.
bool SetSetup(AVCodecContext& context) {
    QuietLibrary();
    // Comes from the library's allocator because the context frees it with the matching call.
    // Zeroing covers the setup bytes not written below as well as the padding, which the library's
    // readers may run into.
    context.extradata = static_cast<std::uint8_t*>(Media().av_mallocz(kSetupSize + AV_INPUT_BUFFER_PADDING_SIZE));
    if (context.extradata == nullptr) return false;
    context.extradata_size = kSetupSize;
    // The second setup word starts at byte 4, low byte first: 0x0001 becomes 1, then 0.
    context.extradata[4] = static_cast<std::uint8_t>(kSetupFlags & 0xFF);
    context.extradata[5] = static_cast<std::uint8_t>(kSetupFlags >> 8);
    return true;
}

// Appends the decoded frame, interleaved, as floats.
void AppendFrame(const AVFrame& frame, std::uint32_t channels, std::vector<float>& out) {
    // Earlier frames stay in place and the new ones go after them; 2048 stereo samples add 4096
    // floats.
    const std::size_t start = out.size();
    const auto samples = static_cast<std::size_t>(frame.nb_samples);
    out.resize(start + samples * channels);
    const auto format = static_cast<AVSampleFormat>(frame.format);
    for (std::size_t i = 0; i < samples; ++i) {
        for (std::uint32_t c = 0; c < channels; ++c) {
            // A sample format outside the four below leaves silence of the right length.
            float value = 0.0f;
            if (format == AV_SAMPLE_FMT_FLTP) {
                // Planar formats keep one plane per channel, indexed by sample alone; the packed
                // ones keep all channels interleaved in plane 0.
                value = reinterpret_cast<const float*>(frame.extended_data[c])[i];
            } else if (format == AV_SAMPLE_FMT_FLT) {
                value = reinterpret_cast<const float*>(frame.extended_data[0])[i * channels + c];
            } else if (format == AV_SAMPLE_FMT_S16P) {
                // Scales to -1.0 up to just under 1.0: -32768 gives exactly -1.0, 16384 gives 0.5.
                value = reinterpret_cast<const std::int16_t*>(frame.extended_data[c])[i] * (1.0f / 32768.0f);
            } else if (format == AV_SAMPLE_FMT_S16) {
                value = reinterpret_cast<const std::int16_t*>(frame.extended_data[0])[i * channels + c] * (1.0f / 32768.0f);
            }
            out[start + i * channels + c] = value;
        }
    }
}

// Takes every frame the decoder has ready; false on a decoding error.
bool Drain(AVCodecContext& context, AVFrame& frame, std::uint32_t channels, std::vector<float>& out) {
    for (;;) {
        const int rc = Media().avcodec_receive_frame(&context, &frame);
        // EAGAIN means the decoder wants another packet, EOF that it has been flushed empty.
        // Neither is an error.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) return false;
        // AppendFrame indexes planes by the channel count of the wave format, so a frame with
        // fewer channels would be read out of bounds.
        if (static_cast<std::uint32_t>(frame.ch_layout.nb_channels) != channels) return false;
        AppendFrame(frame, channels, out);
        Media().av_frame_unref(&frame);
    }
}

}  // namespace

namespace detail {

// Opens a decoder for this one buffer, feeds it blockAlign bytes at a time and fits the result to
// the length in the table. cumulativeBytes must hold packetCount entries. After an error frames
// may contain part of the stream, so use it only on kOk.
Result DecodeWma(const WaveFormat& format, const std::uint8_t* data, std::uint32_t bytes,
                 const std::uint32_t* cumulativeBytes, std::uint32_t packetCount, std::vector<float>& frames) {
    frames.clear();
    if (OpenMediaLibrary() == nullptr) return kErrorDecoder;
    const std::uint16_t tag = EffectiveTag(format);
    const AVCodec* codec = Media().avcodec_find_decoder(tag == kFormatWma3 ? AV_CODEC_ID_WMAPRO : AV_CODEC_ID_WMAV2);
    // The check on packetCount also protects the read of the last table entry and the division by
    // packetCount further down.
    if (codec == nullptr || packetCount == 0 || format.blockAlign == 0) return kErrorDecoder;
    ContextPtr context(Media().avcodec_alloc_context3(codec));
    FramePtr frame(Media().av_frame_alloc());
    PacketPtr packet(Media().av_packet_alloc());
    if (!context || !frame || !packet) return kErrorOutOfMemory;
    context->sample_rate = static_cast<int>(format.samplesPerSecond);
    Media().av_channel_layout_default(&context->ch_layout, format.channels);
    // Widened before multiplying, so a large byte rate does not wrap in 32 bits.
    context->bit_rate = static_cast<std::int64_t>(format.averageBytesPerSecond) * 8;
    context->block_align = format.blockAlign;
    if (!SetSetup(*context)) return kErrorOutOfMemory;
    if (Media().avcodec_open2(context.get(), codec, nullptr) < 0) return kErrorDecoder;

    const std::uint32_t channels = format.channels;
    // The decoder may read a little past the end of a packet, and the caller's data promises no
    // spare bytes there. Each packet is copied over the front of this buffer, and the zeros behind
    // it stay untouched.
    std::vector<std::uint8_t> padded(std::size_t{format.blockAlign} + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    for (std::uint32_t i = 0; i < packetCount; ++i) {
        const std::size_t offset = std::size_t{i} * format.blockAlign;
        // A packet that is not wholly present fails the buffer: with blocks of 1000 bytes and 2500
        // bytes of data, the third would end at 3000.
        if (offset + format.blockAlign > bytes) return kErrorDecoder;
        std::memcpy(padded.data(), data + offset, format.blockAlign);
        packet->data = padded.data();
        packet->size = format.blockAlign;
        if (Media().avcodec_send_packet(context.get(), packet.get()) < 0) return kErrorDecoder;
        // Emptied after each packet, because a decoder with output still waiting may refuse the
        // next one, which would count as an error above.
        if (!Drain(*context, *frame, channels, frames)) return kErrorDecoder;
    }
    // A null packet tells the decoder that the input is over, and it then gives up the frames it
    // was holding back.
    if (Media().avcodec_send_packet(context.get(), nullptr) < 0 || !Drain(*context, *frame, channels, frames)) {
        return kErrorDecoder;
    }
    // The table counts bytes of 16-bit samples, so a frame is 2 * channels bytes. Dividing first
    // drops a partial frame: 10 bytes of stereo make 2 frames, or 4 floats.
    const std::size_t wanted = std::size_t{cumulativeBytes[packetCount - 1]} / (2 * channels) * channels;
    // A stream that decodes to less than its table promises, by more than a packet, is damaged. A
    // packet is what the packets decoded to on average, or at least one frame of the codec: never
    // what the table claims, or a buffer of one packet could ask for any amount of silence.
    const std::size_t codecFrame = static_cast<std::size_t>(context->frame_size > 0 ? context->frame_size : 2048);
    const std::size_t perPacket = std::max(frames.size() / packetCount, codecFrame * channels);
    // Ten stereo packets that decoded to 40960 floats, with a codec frame of 2048, allow 4096
    // missing: a table asking for 45056 passes, one asking for 45058 does not.
    if (frames.size() + perPacket < wanted) return kErrorDecoder;
    // Works both ways: a small shortfall is filled with silence, and output beyond the table's
    // length is cut off.
    frames.resize(wanted, 0.0f);
    return kOk;
}

}  // namespace detail

// Cuts the input into codec frames, encodes them and gathers equal-sized packets with the table
// DecodeWma needs. samples must hold frames * channels values. out is reset first, but may be
// partly filled after an error.
Result EncodeWma(const std::int16_t* samples, std::uint32_t frames, std::uint16_t channels, std::uint32_t rate,
                 std::uint32_t bitRate, WmaStream& out) {
    out = WmaStream{};
    if (OpenMediaLibrary() == nullptr) return kErrorFail;
    const AVCodec* codec = Media().avcodec_find_encoder(AV_CODEC_ID_WMAV2);
    if (codec == nullptr || samples == nullptr || channels == 0 || channels > 2) return kErrorFail;
    ContextPtr context(Media().avcodec_alloc_context3(codec));
    FramePtr frame(Media().av_frame_alloc());
    PacketPtr packet(Media().av_packet_alloc());
    if (!context || !frame || !packet) return kErrorOutOfMemory;
    context->sample_rate = static_cast<int>(rate);
    Media().av_channel_layout_default(&context->ch_layout, channels);
    context->bit_rate = bitRate;
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    if (Media().avcodec_open2(context.get(), codec, nullptr) < 0) return kErrorFail;
    // The decoder is given our fixed setup; a setup other than that would not play back.
    if (context->extradata_size < 6 || context->extradata[4] != (kSetupFlags & 0xFF) || context->extradata[5] != 0) {
        return kErrorFail;
    }
    const auto frameSize = static_cast<std::uint32_t>(context->frame_size);
    const auto blockAlign = static_cast<std::uint32_t>(context->block_align);
    // Both values are known only once the encoder is open. A zero frameSize would keep the loop
    // below from advancing.
    if (frameSize == 0 || blockAlign == 0) return kErrorFail;

    const std::uint32_t frameBytes = 2u * channels;
    // Takes all the packets that are ready, with the same reading of EAGAIN and EOF as Drain.
    const auto collect = [&]() -> bool {
        for (;;) {
            const int rc = Media().avcodec_receive_packet(context.get(), packet.get());
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return false;
            std::vector<std::uint8_t> bytes(packet->data, packet->data + packet->size);
            // DecodeWma finds packet i at i * blockAlign, so a short packet is filled up with
            // zeros to keep the later ones in step.
            bytes.resize(blockAlign, 0);
            out.packets.insert(out.packets.end(), bytes.begin(), bytes.end());
            const std::uint32_t done = static_cast<std::uint32_t>(out.cumulativeBytes.size()) + 1;
            // One codec frame per packet, in bytes of 16-bit samples: stereo frames of 2048 give
            // 8192, 16384, 24576. The padding of the last frame is counted too.
            out.cumulativeBytes.push_back(done * frameSize * frameBytes);
            Media().av_packet_unref(packet.get());
        }
    };
    // 5000 frames with a frameSize of 2048 start at 0, 2048 and 4096; the last round holds 904
    // real frames and 1144 of silence.
    for (std::uint32_t start = 0; start < frames; start += frameSize) {
        // The buffer is sized from the count, format and layout, so they come before
        // av_frame_get_buffer. They are set again in each round because av_frame_unref clears
        // them.
        frame->nb_samples = static_cast<int>(frameSize);
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->sample_rate = static_cast<int>(rate);
        Media().av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
        if (Media().av_frame_get_buffer(frame.get(), 0) < 0) return kErrorOutOfMemory;
        for (std::uint32_t i = 0; i < frameSize; ++i) {
            for (std::uint32_t c = 0; c < channels; ++c) {
                const float value =
                    start + i < frames ? static_cast<float>(samples[std::size_t{start + i} * channels + c]) / 32768.0f : 0.0f;
                reinterpret_cast<float*>(frame->extended_data[c])[i] = value;
            }
        }
        if (Media().avcodec_send_frame(context.get(), frame.get()) < 0 || !collect()) return kErrorFail;
        // Gives up this round's buffer before a new one is requested; asking for one on a frame
        // that still holds its old buffer would leak it.
        Media().av_frame_unref(frame.get());
    }
    // A null frame ends the input, and the encoder then hands over the packets it still holds.
    if (Media().avcodec_send_frame(context.get(), nullptr) < 0 || !collect()) return kErrorFail;
    if (out.cumulativeBytes.empty()) return kErrorFail;

    out.format.tag = kFormatWma2;
    out.format.channels = channels;
    out.format.samplesPerSecond = rate;
    // DecodeWma multiplies this by 8 again, so a bit rate that is not a multiple of 8 comes back
    // slightly lower.
    out.format.averageBytesPerSecond = bitRate / 8;
    out.format.blockAlign = static_cast<std::uint16_t>(blockAlign);
    out.format.bitsPerSample = 16;
    return kOk;
}

}  // namespace platform::audio
