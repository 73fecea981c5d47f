// The stream file writers.
#include "tools/databuild/stream_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sound/library/stream_head.h"

namespace databuild {

namespace {

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The low half goes first, which together with Put16 gives little-endian order on any host:
// 0x12345678 becomes 78 56 34 12.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The id must have at least four characters; exactly four are copied, without a terminating zero.
void PutId(std::vector<std::uint8_t>& out, const char* id) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

// The size field holds the body's true length, while an odd body gets one zero byte after it so
// that the next chunk starts on an even offset. A body of 5 bytes is stored with size 5 and takes
// up 6.
void PutChunk(std::vector<std::uint8_t>& out, const char* id, const std::vector<std::uint8_t>& body) {
    PutId(out, id);
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) out.push_back(0);
}

// A RIFF file of the form ("WAVE", "XWMA") around chunks already laid out.
std::vector<std::uint8_t> Riff(const char* form, const std::vector<std::uint8_t>& chunks) {
    std::vector<std::uint8_t> out;
    PutId(out, "RIFF");
    // The size covers the form id (4 bytes) and the chunks, but not "RIFF" or the size field
    // itself.
    Put32(out, static_cast<std::uint32_t>(chunks.size() + 4));
    PutId(out, form);
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

// The 16-byte sub-format of an extensible header: the plain format tag widened to 32 bits, then a
// tail that is the same for PCM and float.
void PutSubFormat(std::vector<std::uint8_t>& out, std::uint16_t tag) {
    Put32(out, tag);
    Put16(out, 0x0000);
    Put16(out, 0x0010);
    for (std::uint8_t b : {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}) out.push_back(b);
}

// Nine header words and one loop of six words, 60 bytes in all. The rate must not be zero.
std::vector<std::uint8_t> SamplerChunk(const WaveLoop& loop, std::uint32_t rate) {
    std::vector<std::uint8_t> body;
    Put32(body, 0);                  // manufacturer
    Put32(body, 0);                  // product
    // Integer division drops the fraction: 48000 Hz gives 20833.
    Put32(body, 1000000000u / rate); // sample period in nanoseconds
    Put32(body, 60);                 // MIDI unity note
    Put32(body, 0);                  // pitch fraction
    Put32(body, 0);                  // SMPTE format
    Put32(body, 0);                  // SMPTE offset
    Put32(body, 1);                  // loops
    Put32(body, 0);                  // sampler data
    Put32(body, 0);                  // loop id
    Put32(body, 0);                  // forward
    Put32(body, loop.start);
    Put32(body, loop.end);
    Put32(body, 0);                  // fraction
    Put32(body, 0);                  // play count: endless
    return body;
}

}  // namespace

// The phase is worked out from the frame number each time, so rounding errors do not build up over
// a long tone.
std::vector<float> SynthTone(std::uint32_t frames, std::uint16_t channels, std::uint32_t rate, double frequency,
                             double amplitude) {
    std::vector<float> out(std::size_t{frames} * channels);
    for (std::uint32_t f = 0; f < frames; ++f) {
        const auto v = static_cast<float>(amplitude * std::sin(kTwoPi * frequency * f / rate));
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(std::size_t{f} * channels), channels, v);
    }
    return out;
}

// The phase is summed step by step instead of being computed from the current frequency and time,
// which keeps the wave continuous while the frequency moves.
std::vector<float> SynthSweep(std::uint32_t frames, std::uint16_t channels, std::uint32_t rate, double from, double to,
                              double amplitude) {
    std::vector<float> out(std::size_t{frames} * channels);
    double phase = 0.0;
    for (std::uint32_t f = 0; f < frames; ++f) {
        // Runs from 0 at the first frame to exactly 1 at the last; the test avoids dividing by
        // zero for a single frame. A sweep from 100 to 200 over five frames steps through 100,
        // 125, 150, 175 and 200.
        const double t = frames > 1 ? static_cast<double>(f) / (frames - 1) : 0.0;
        const auto v = static_cast<float>(amplitude * std::sin(phase));
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(std::size_t{f} * channels), channels, v);
        phase += kTwoPi * (from + (to - from) * t) / rate;
    }
    return out;
}

// A 32-bit xorshift generator, drawn once for each sample, so the channels differ and the same
// seed repeats the same sound.
std::vector<float> SynthNoise(std::uint32_t frames, std::uint16_t channels, std::uint32_t seed, double amplitude) {
    std::vector<float> out(std::size_t{frames} * channels);
    // Zero would stay zero through every shift and give a constant value, so it is replaced by 1.
    std::uint32_t state = seed != 0 ? seed : 1;
    for (float& v : out) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the state to about -1 to 1 before scaling; a state of 2147483648 gives 0.
        v = static_cast<float>(amplitude * (static_cast<double>(state) / 2147483648.0 - 1.0));
    }
    return out;
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Clamped while still a long, as a direct cast would wrap: 1.5 rounds to about 49151 and
        // is kept at 32767. An input of -1.0 gives -32767; -32768 is reached only by input below
        // that.
        out[i] = static_cast<std::int16_t>(std::clamp(std::lround(samples[i] * 32767.0), -32768L, 32767L));
    }
    return out;
}

// Any width other than 8, 16 or 24 takes the 32-bit branch, so the caller must check it first; the
// manifest's Write does. With isFloat set, the width only affects the space reserved.
std::vector<std::uint8_t> EncodeWaveSamples(const std::vector<float>& samples, std::uint16_t bits, bool isFloat) {
    std::vector<std::uint8_t> out;
    out.reserve(samples.size() * (bits / 8));
    for (float s : samples) {
        const double v = std::clamp(static_cast<double>(s), -1.0, 1.0);
        if (isFloat) {
            std::uint32_t word = 0;
            const float f = static_cast<float>(v);
            std::memcpy(&word, &f, 4);
            Put32(out, word);
        } else if (bits == 8) {
            // 8-bit WAVE samples are unsigned with silence at 128: -1, 0 and 1 become 1, 128 and
            // 255.
            out.push_back(static_cast<std::uint8_t>(std::lround(v * 127.0) + 128));
        } else if (bits == 16) {
            Put16(out, static_cast<std::uint32_t>(std::lround(v * 32767.0)) & 0xFFFF);
        } else if (bits == 24) {
            // The low three bytes of the two's complement value are kept: -1.0 gives -8388607,
            // which is stored as 01 00 80.
            const auto word = static_cast<std::uint32_t>(std::lround(v * 8388607.0));
            Put16(out, word & 0xFFFF);
            out.push_back(static_cast<std::uint8_t>((word >> 16) & 0xFF));
        } else {
            Put32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 2147483647.0))));
        }
    }
    return out;
}

// The data must already be encoded in the width and kind that the spec names, since it is copied
// as it is. The sampler chunk goes before or after the data as the loop asks.
std::vector<std::uint8_t> WriteWaveStream(const WaveSpec& waveFormat, const std::vector<std::uint8_t>& data) {
    const std::uint16_t tag = waveFormat.isFloat ? 3 : 1;
    // Bytes of one frame over all channels: stereo at 24 bits gives 6, and so 288000 bytes a
    // second at 48000 Hz.
    const auto blockAlign = static_cast<std::uint16_t>(waveFormat.channels * waveFormat.bits / 8);
    std::vector<std::uint8_t> format;
    // An extensible header shows 0xFFFE here and carries the real tag in its sub-format.
    Put16(format, waveFormat.extensible ? 0xFFFE : tag);
    Put16(format, waveFormat.channels);
    Put32(format, waveFormat.rate);
    Put32(format, waveFormat.rate * blockAlign);
    Put16(format, blockAlign);
    Put16(format, waveFormat.bits);
    if (waveFormat.extensible) {
        // The size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and 16
        // of sub-format.
        Put16(format, 22);
        Put16(format, waveFormat.bits);
        Put32(format, platform::audio::DefaultChannelMask(waveFormat.channels));
        PutSubFormat(format, tag);
    }
    std::vector<std::uint8_t> chunks;
    PutChunk(chunks, "fmt ", format);
    if (waveFormat.loop && !waveFormat.loop->afterData)
        PutChunk(chunks, "smpl", SamplerChunk(*waveFormat.loop, waveFormat.rate));
    PutChunk(chunks, "data", data);
    if (waveFormat.loop && waveFormat.loop->afterData)
        PutChunk(chunks, "smpl", SamplerChunk(*waveFormat.loop, waveFormat.rate));
    return Riff("WAVE", chunks);
}

// Feeds the samples to libvorbis in chunks and gathers the finished Ogg pages in memory. A partial
// frame at the end of the samples is dropped, and an empty sound still gives the headers and a
// proper end of stream.
std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<float>& samples, std::uint16_t channels, std::uint32_t rate,
                                          const std::vector<std::string>& comments, float quality) {
    std::vector<std::uint8_t> out;
    // Must come before the frame count below, which divides by the channels.
    if (channels == 0) return out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, static_cast<long>(rate), quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "zorel databuild");
    // Each comment is a whole "TAG=value" string, passed on unsplit.
    for (const std::string& c : comments) vorbis_comment_add(&comment, c.c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x7A6F72);  // a fixed serial number: the same sound gives the same bytes

    ogg_page page;
    // A page only points into the stream's own buffers, so its bytes are copied out before the
    // next libogg call.
    auto putPage = [&out](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    ogg_packet identification;
    ogg_packet commentPacket;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &commentPacket, &codebooks);
    // The three header packets must go in first and in this order. The flush below then forces
    // them out, so that audio data begins on a fresh page, as the Vorbis mapping requires.
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    while (ogg_stream_flush(&stream, &page) != 0) putPage(page);

    const std::size_t frames = samples.size() / channels;
    constexpr std::size_t kChunk = 1024;
    bool ended = false;
    for (std::size_t at = 0; !ended;) {
        // Becomes 0 once all frames are handed over; that last pass ends the stream. For 2500
        // frames the passes take 1024, 1024, 452 and 0.
        const std::size_t n = std::min(kChunk, frames - at);
        if (n > 0) {
            // The encoder wants one plane for each channel, so the interleaved samples are split
            // here.
            float** planes = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t f = 0; f < n; ++f) {
                for (std::uint16_t c = 0; c < channels; ++c) planes[c][f] = samples[(at + f) * channels + c];
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        } else {
            // A count of zero tells the encoder that the input is over, so that it marks the last
            // packet as the end of the stream.
            vorbis_analysis_wrote(&dsp, 0);
        }
        // One chunk may complete no block or several, so blocks, packets and pages are each
        // drained until none is ready.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    putPage(page);
                    if (ogg_page_eos(&page) != 0) ended = true;
                }
            }
        }
        if (n == 0) {
            while (ogg_stream_flush(&stream, &page) != 0) putPage(page);
            ended = true;
        }
    }
    // The info goes last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// The size field counts the Ogg data alone, without the header.
std::vector<std::uint8_t> WriteVovsStream(const std::vector<std::uint8_t>& ogg, const StreamHeadSpec& head) {
    std::vector<std::uint8_t> out;
    PutId(out, vhsl::kStreamHeadMagic);
    Put32(out, static_cast<std::uint32_t>(ogg.size()));
    Put32(out, head.loopStart);
    Put32(out, head.channelMask);
    Put32(out, head.flags);
    out.push_back(head.channelGroups);
    // The fields above take 21 bytes; the rest of the header is filled with zeros.
    out.resize(vhsl::kStreamHeadBytes, 0);
    const std::size_t at = out.size();
    out.insert(out.end(), ogg.begin(), ogg.end());
    // Only the Ogg data is transformed, so the header stays readable. The pointer is taken after
    // the insert, which may move the buffer.
    vhsl::CodeStreamHead(out.data() + at, ogg.size(), 0);
    return out;
}

std::vector<std::uint8_t> WriteXwmaStream(const platform::audio::WmaStream& stream, std::uint32_t sourceFrames) {
    const platform::audio::WaveFormat& f = stream.format;
    // A copy, because the last count may be changed below while the caller's stream is const.
    std::vector<std::uint32_t> counts = stream.cumulativeBytes;
    // The length as decoded 16-bit samples, in 64 bits so that a long sound cannot overflow.
    const std::uint64_t sourceBytes = std::uint64_t{sourceFrames} * 2 * f.channels;
    const std::uint32_t before = counts.size() > 1 ? counts[counts.size() - 2] : 0;
    // The last count is cut only if the sound ends inside the last packet. With counts of 8192 and
    // 16384, 3000 stereo frames make 12000 bytes, so the last count becomes 12000. The default of
    // zero frames leaves the table as it is.
    if (!counts.empty() && sourceBytes > before && sourceBytes < counts.back()) {
        counts.back() = static_cast<std::uint32_t>(sourceBytes);
    }
    std::vector<std::uint8_t> format;
    Put16(format, f.tag);
    Put16(format, f.channels);
    Put32(format, f.samplesPerSecond);
    Put32(format, f.averageBytesPerSecond);
    Put16(format, f.blockAlign);
    Put16(format, f.bitsPerSample);
    // The size of the format's extra data: none follows.
    Put16(format, 0);
    std::vector<std::uint8_t> table;
    for (std::uint32_t count : counts) Put32(table, count);
    std::vector<std::uint8_t> chunks;
    PutChunk(chunks, "fmt ", format);
    PutChunk(chunks, "dpds", table);
    PutChunk(chunks, "data", stream.packets);
    return Riff("XWMA", chunks);
}

}  // namespace databuild
