// The film writer: pictures and a tone encoded into the films' container.
#include <cmath>
#include <vector>

#include "platform/film_file.h"

#include "platform/media_library.h"

namespace platform {

namespace {

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// Returns false in every case, so that a check can end in "|| Fail(...)" and a caller can return
// it directly. A null error drops the reason.
bool Fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

// One output file with up to one picture and one sound stream.
struct Writer {
    // The calls must come in order: Open, then AddVideo and AddAudio as wanted, then Start, then
    // Encode. The destructor releases whatever exists, so a caller may return at any step.
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVPacket* packet = nullptr;
    // Tells the destructor that format->pb was opened by Start and has to be closed before the
    // context is freed.
    bool opened = false;

    ~Writer() {
        if (OpenMediaLibrary() == nullptr) return;
        Media().avcodec_free_context(&video);
        Media().avcodec_free_context(&audio);
        Media().av_packet_free(&packet);
        if (format != nullptr) {
            if (opened) Media().avio_closep(&format->pb);
            // This frees the streams too, which is why videoStream and audioStream are not
            // released on their own.
            Media().avformat_free_context(format);
        }
    }

    bool Open(const std::string& path, std::string* error) {
        if (OpenMediaLibrary() == nullptr) return Fail(error, "no media libraries");
        // The container is named outright, so the extension of path does not decide it.
        if (Media().avformat_alloc_output_context2(&format, nullptr, "asf", path.c_str()) < 0 || format == nullptr) {
            return Fail(error, "no film container");
        }
        packet = Media().av_packet_alloc();
        return packet != nullptr || Fail(error, "out of memory");
    }

    bool AddVideo(const FilmFileSpec& params, std::string* error) {
        const AVCodec* codec = Media().avcodec_find_encoder(AV_CODEC_ID_WMV2);
        if (codec == nullptr) return Fail(error, "no film picture encoder");
        videoStream = Media().avformat_new_stream(format, nullptr);
        video = Media().avcodec_alloc_context3(codec);
        if (videoStream == nullptr || video == nullptr) return Fail(error, "out of memory");
        video->width = params.width;
        video->height = params.height;
        // One tick is one picture, so a frame's pts is simply its number.
        video->time_base = AVRational{1, params.framesPerSecond};
        video->framerate = AVRational{params.framesPerSecond, 1};
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        video->bit_rate = 400000;
        // At most one second of pictures lies between two key frames.
        video->gop_size = params.framesPerSecond;
        // Some containers keep the codec's header apart from the packets. The encoder has to know
        // that before it is opened, because it builds the header then.
        if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (Media().avcodec_open2(video, codec, nullptr) < 0) return Fail(error, "the picture encoder refuses the size");
        videoStream->time_base = video->time_base;
        // Copied after avcodec_open2, so that the stream also gets what the encoder filled in
        // while opening.
        return Media().avcodec_parameters_from_context(videoStream->codecpar, video) >= 0 || Fail(error, "stream parameters");
    }

    bool AddAudio(std::string* error) {
        const AVCodec* codec = Media().avcodec_find_encoder(AV_CODEC_ID_WMAV2);
        if (codec == nullptr) return Fail(error, "no film sound encoder");
        audioStream = Media().avformat_new_stream(format, nullptr);
        audio = Media().avcodec_alloc_context3(codec);
        if (audioStream == nullptr || audio == nullptr) return Fail(error, "out of memory");
        // Planar floats: each channel has its own plane, which is how EncodeTone fills
        // frame->data.
        audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        audio->sample_rate = kSampleRate;
        Media().av_channel_layout_default(&audio->ch_layout, 2);
        audio->bit_rate = 64000;
        // One tick is one sample, so the pts of a sound frame is the number of its first sample.
        audio->time_base = AVRational{1, kSampleRate};
        if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (Media().avcodec_open2(audio, codec, nullptr) < 0) return Fail(error, "the sound encoder refuses its format");
        audioStream->time_base = audio->time_base;
        return Media().avcodec_parameters_from_context(audioStream->codecpar, audio) >= 0 || Fail(error, "stream parameters");
    }

    // Every stream has to be added by now, because the header describes them all. This is also the
    // first step that touches the output file.
    bool Start(const std::string& path, std::string* error) {
        if (Media().avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return Fail(error, "cannot write " + path);
        opened = true;
        return Media().avformat_write_header(format, nullptr) >= 0 || Fail(error, "cannot write the header");
    }

    // Sends a frame (null: drains) and writes every packet that comes out.
    bool Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
        // After a null frame the encoder gives up what it holds and ends with AVERROR_EOF; it
        // takes no further frames, so each stream is drained once, at the end.
        if (Media().avcodec_send_frame(codec, frame) < 0) return false;
        for (;;) {
            const int r = Media().avcodec_receive_packet(codec, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            // The muxer may have chosen another time base in Start. If it took 1/1000, picture 45
            // at 30 per second moves from 45 to 1500.
            Media().av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The call takes over the packet's reference and leaves the packet blank, ready for
            // the next receive.
            if (Media().av_interleaved_write_frame(format, packet) < 0) return false;
        }
    }

    // The tone's samples from sample `first` on, one encoder frame at a time, up to `total`.
    bool EncodeTone(double toneHz, std::int64_t total, std::int64_t* next, std::int64_t until) {
        AVFrame* frame = Media().av_frame_alloc();
        if (frame == nullptr) return false;
        bool ok = true;
        // A frame_size of 0 means that the encoder takes frames of any length.
        const int chunk = audio->frame_size > 0 ? audio->frame_size : 1024;
        // Whole chunks are written, so *next may run past until and the next call continues from
        // there. With chunks of 1024 and 30 pictures per second, the first picture (until 1470)
        // takes *next to 2048 and the second (until 2940) to 3072.
        while (ok && *next < std::min(total, until)) {
            frame->nb_samples = chunk;
            frame->format = audio->sample_fmt;
            frame->sample_rate = audio->sample_rate;
            ok = Media().av_channel_layout_copy(&frame->ch_layout, &audio->ch_layout) >= 0 && Media().av_frame_get_buffer(frame, 0) >= 0;
            if (!ok) break;
            for (int i = 0; i < chunk; ++i) {
                const std::int64_t n = *next + i;
                // n counts from the start of the track, so the sine runs on smoothly from one
                // frame to the next. Past total the chunk is filled with silence.
                const float v = n < total ? static_cast<float>(0.25 * std::sin(kTwoPi * toneHz * static_cast<double>(n) / kSampleRate)) : 0.0f;
                for (int c = 0; c < 2; ++c) reinterpret_cast<float*>(frame->data[c])[i] = v;
            }
            frame->pts = *next;
            *next += chunk;
            ok = Encode(audio, audioStream, frame);
            // The encoder may still hold the samples, so each round drops this reference and gets
            // a new buffer. That also clears the fields, which is why they are set again every
            // time.
            Media().av_frame_unref(frame);
        }
        Media().av_frame_free(&frame);
        return ok;
    }
};

}  // namespace

bool WriteFilmFile(const std::string& path, const FilmFileSpec& params, FilmPictureSource source, void* context,
                   std::string* error) {
    // framesPerSecond is a divisor below. Since Start comes later, values refused here leave no
    // file behind.
    if (params.width <= 0 || params.height <= 0 || params.framesPerSecond <= 0 || params.frames <= 0 || source == nullptr) {
        return Fail(error, "a film needs a size, a frame rate, frames and their pictures");
    }
    Writer w;
    if (!w.Open(path, error) || !w.AddVideo(params, error)) return false;
    // Without a tone w.audio stays null, and the sound steps below test for that.
    if (params.toneHz > 0.0 && !w.AddAudio(error)) return false;
    if (!w.Start(path, error)) return false;

    const int pitch = params.width * 3;
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(params.height));
    SwsContext* sws = Media().sws_getContext(params.width, params.height, AV_PIX_FMT_BGR24, params.width, params.height,
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    AVFrame* frame = Media().av_frame_alloc();
    bool ok = sws != nullptr && frame != nullptr;
    if (ok) {
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = params.width;
        frame->height = params.height;
        ok = Media().av_frame_get_buffer(frame, 0) >= 0;
    }
    // Widened before multiplying: 90 pictures at 30 per second give 90 * 44100 / 30 = 132300
    // samples.
    const std::int64_t samples = w.audio != nullptr ? static_cast<std::int64_t>(params.frames) * kSampleRate / params.framesPerSecond : 0;
    std::int64_t nextSample = 0;
    for (std::int32_t i = 0; ok && i < params.frames; ++i) {
        source(i, bgr.data(), pitch, context);
        // The encoder may still refer to the previous picture in this frame; this gives the frame
        // its own buffer in that case, so the conversion does not paint over it.
        ok = Media().av_frame_make_writable(frame) >= 0;
        const std::uint8_t* planes[1] = {bgr.data()};
        const int strides[1] = {pitch};
        if (ok) Media().sws_scale(sws, planes, strides, 0, params.height, frame->data, frame->linesize);
        frame->pts = i;
        ok = ok && w.Encode(w.video, w.videoStream, frame);
        if (ok && w.audio != nullptr) {
            // The sound is brought up to the end of each picture, so both streams advance
            // together. Counting from the start keeps rounding from adding up: at 24 per second
            // the marks are 1837 and then 3675.
            const std::int64_t until = static_cast<std::int64_t>(i + 1) * kSampleRate / params.framesPerSecond;
            ok = w.EncodeTone(params.toneHz, samples, &nextSample, until);
        }
    }
    Media().av_frame_free(&frame);
    Media().sws_freeContext(sws);
    // Both encoders have to be drained before the trailer, or the pictures and sound they still
    // hold would be missing.
    ok = ok && w.Encode(w.video, w.videoStream, nullptr);
    if (ok && w.audio != nullptr) ok = w.EncodeTone(params.toneHz, samples, &nextSample, samples) && w.Encode(w.audio, w.audioStream, nullptr);
    if (!ok) return Fail(error, "cannot encode " + path);
    return Media().av_write_trailer(w.format) >= 0 || Fail(error, "cannot finish " + path);
}

// Takes the same path as a film but without a picture stream, so the whole tone is encoded in one
// call. A toneHz of 0 is accepted here and gives silence.
bool WriteVoiceFile(const std::string& path, double seconds, double toneHz, std::string* error) {
    if (seconds <= 0.0) return Fail(error, "a voice track needs a length");
    Writer w;
    if (!w.Open(path, error) || !w.AddAudio(error) || !w.Start(path, error)) return false;
    // The fraction of a sample is cut off: 0.5 s gives 22050.
    const auto samples = static_cast<std::int64_t>(seconds * kSampleRate);
    std::int64_t next = 0;
    if (!w.EncodeTone(toneHz, samples, &next, samples) || !w.Encode(w.audio, w.audioStream, nullptr)) {
        return Fail(error, "cannot encode " + path);
    }
    return Media().av_write_trailer(w.format) >= 0 || Fail(error, "cannot finish " + path);
}

}  // namespace platform
