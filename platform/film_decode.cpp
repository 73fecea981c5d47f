// The decoding film player: the film's pictures decoded on the player's thread, converted to
// blue-green-red rows and handed to the renderer at their presentation times.
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/film_file.h"

#include <cmath>

#include "platform/audio.h"
#include "platform/clock.h"

#include "platform/media_library.h"

namespace platform {

namespace {

// A media file opened for reading with the decoder of its best stream of one kind.
struct Input {
    // Both pointers belong to this struct. An Open that fails halfway may leave them set; the next
    // Close, at the latest the one in the destructor, releases them.
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    int stream = -1;

    ~Input() { Close(); }
    // Leaves both pointers null and stream at -1, so it may run repeatedly and Open can start from
    // it. Without the library nothing can have been opened, so the early return skips no release.
    void Close() {
        if (OpenMediaLibrary() == nullptr) return;
        Media().avcodec_free_context(&codec);
        if (format != nullptr) Media().avformat_close_input(&format);
        stream = -1;
    }
    bool Open(const char* path, AVMediaType kind) {
        Close();
        if (OpenMediaLibrary() == nullptr) return false;
        if (path == nullptr || Media().avformat_open_input(&format, path, nullptr, nullptr) < 0) return false;
        if (Media().avformat_find_stream_info(format, nullptr) < 0) return false;
        const AVCodec* decoder = nullptr;
        // The call also hands back the decoder for the stream it picks, so a file with no
        // decodable stream of this kind is refused on the next line.
        stream = Media().av_find_best_stream(format, kind, -1, -1, &decoder, 0);
        if (stream < 0 || decoder == nullptr) return false;
        codec = Media().avcodec_alloc_context3(decoder);
        // The stream's parameters must be in the context before avcodec_open2, because the decoder
        // sets itself up from them.
        if (codec == nullptr || Media().avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0) return false;
        return Media().avcodec_open2(codec, decoder, nullptr) >= 0;
    }
};

// A whole sound track decoded into interleaved float stereo at the mixer's rate.
bool DecodeSound(const char* path, std::vector<float>& out) {
    // Samples pass from the demuxer through the decoder and the resampler into out. The libraries
    // count samples per channel while out counts floats, hence the factors of 2 below.
    out.clear();
    Input input;
    if (!input.Open(path, AVMEDIA_TYPE_AUDIO)) return false;
    AVChannelLayout stereo;
    Media().av_channel_layout_default(&stereo, 2);
    SwrContext* swr = nullptr;
    if (Media().swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, static_cast<int>(audio::kMixRate),
                            &input.codec->ch_layout, input.codec->sample_fmt, input.codec->sample_rate, 0,
                            nullptr) < 0 ||
        Media().swr_init(swr) < 0) {
        Media().swr_free(&swr);
        return false;
    }
    AVPacket* packet = Media().av_packet_alloc();
    AVFrame* frame = Media().av_frame_alloc();
    bool ok = packet != nullptr && frame != nullptr;
    // Empties the decoder after each packet. EAGAIN means that it wants more input and AVERROR_EOF
    // that it has nothing left; both end the loop normally, while any other error gives up the
    // track.
    const auto drain = [&](bool flush) {
        for (;;) {
            const int r = Media().avcodec_receive_frame(input.codec, frame);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
            if (r < 0) return false;
            // room is an upper bound, so out grows by that much and is then cut to what arrived:
            // with room 1200 and got 1000 it grows by 2400 floats and keeps 2000 of them.
            const int room = Media().swr_get_out_samples(swr, frame->nb_samples);
            const std::size_t at = out.size();
            out.resize(at + static_cast<std::size_t>(room) * 2);
            auto* target = reinterpret_cast<std::uint8_t*>(out.data() + at);
            const int got = Media().swr_convert(swr, &target, room, const_cast<const std::uint8_t**>(frame->extended_data),
                                        frame->nb_samples);
            Media().av_frame_unref(frame);
            if (got < 0) return false;
            out.resize(at + static_cast<std::size_t>(got) * 2);
        }
        // The resampler can hold back a few samples between calls. With null input it gives them
        // up; without this step the end of the track would be missing.
        if (flush) {
            const int room = Media().swr_get_out_samples(swr, 0);
            if (room > 0) {
                const std::size_t at = out.size();
                out.resize(at + static_cast<std::size_t>(room) * 2);
                auto* target = reinterpret_cast<std::uint8_t*>(out.data() + at);
                const int got = Media().swr_convert(swr, &target, room, nullptr, 0);
                out.resize(at + static_cast<std::size_t>(got > 0 ? got : 0) * 2);
            }
        }
        return true;
    };
    while (ok && Media().av_read_frame(input.format, packet) >= 0) {
        // Packets of other streams are dropped, and one that the decoder refuses is passed over
        // without ending the track.
        if (packet->stream_index == input.stream) (void)Media().avcodec_send_packet(input.codec, packet);
        Media().av_packet_unref(packet);
        ok = ok && drain(false);
    }
    // A null packet tells the decoder that the input is over, so that the last drain gets the
    // frames it still holds.
    if (ok) (void)Media().avcodec_send_packet(input.codec, nullptr);
    ok = ok && drain(true);
    Media().av_frame_free(&frame);
    Media().av_packet_free(&packet);
    Media().swr_free(&swr);
    return ok && !out.empty();
}

// One sound track playing on a source voice of the film engine.
struct SoundTrack {
    // The submitted buffer points into this vector. The destructor body destroys the voice before
    // the members go, so the voice is gone before its samples are.
    std::vector<float> samples;
    audio::SourceVoice* voice = nullptr;

    ~SoundTrack() { Release(); }
    void Release() {
        if (voice != nullptr) voice->DestroyVoice();
        voice = nullptr;
    }
    // Leaves voice null when there is no engine, no sample or no voice to be had. Release and
    // SetVolume test for that, so a film without sound needs no special case in the player.
    void Start(audio::Engine* engine, float volume) {
        if (engine == nullptr || samples.empty() || voice != nullptr) return;
        audio::WaveFormat format;
        format.tag = audio::kFormatFloat;
        format.channels = 2;
        format.samplesPerSecond = audio::kMixRate;
        format.bitsPerSample = 32;
        // Two channels of 4-byte floats make 8 bytes for each sample moment.
        format.blockAlign = 8;
        format.averageBytesPerSecond = audio::kMixRate * 8;
        if (audio::Failed(engine->CreateSourceVoice(&voice, &format))) {
            voice = nullptr;
            return;
        }
        audio::AudioBuffer buffer;
        buffer.flags = audio::kEndOfStream;
        buffer.audioBytes = static_cast<std::uint32_t>(samples.size() * sizeof(float));
        buffer.audioData = reinterpret_cast<const std::uint8_t*>(samples.data());
        (void)voice->SubmitSourceBuffer(&buffer);
        (void)voice->SetVolume(volume);
        (void)voice->Start();
    }
    void SetVolume(float volume) {
        if (voice != nullptr) (void)voice->SetVolume(volume);
    }
};

// Hundredths of a decibel as an amplitude (silence at -10000 and below).
float Amplitude(std::int32_t hundredthsDb) {
    if (hundredthsDb <= -10000) return 0.0f;
    // Amplitude is 10^(dB/20), and the input is in hundredths, hence 2000: 0 gives 1.0 and -600
    // gives 10^-0.3, about 0.5.
    return static_cast<float>(std::pow(10.0, static_cast<double>(hundredthsDb) / 2000.0));
}

// The caller's thread opens, starts and stops; Decode runs on thread_ and draws through renderer_.
// The two threads share the atomics below, while the plain fields that Decode reads are set in
// Open, when no thread runs.
class DecodingFilmPlayer final : public FilmPlayer {
public:
    ~DecodingFilmPlayer() override { Stop(); }

    bool Open(const char* path, FilmRenderer* renderer) override {
        // Ends a running Decode first, since it uses video_, the sizes and renderer_ without a
        // lock.
        Stop();
        if (renderer == nullptr || !video_.Open(path, AVMEDIA_TYPE_VIDEO)) return false;
        width_ = video_.codec->width;
        height_ = video_.codec->height;
        if (width_ <= 0 || height_ <= 0) return false;
        FilmVideoFormat format;
        format.width = width_;
        format.height = height_;
        // Rows are rounded up to a multiple of 4 bytes: a width of 321 needs 963 and gets 964,
        // while 320 needs 960 and keeps it.
        format.pitch = (width_ * 3 + 3) / 4 * 4;
        if (renderer->CheckFormat(&format) != FilmResult::Ok || renderer->SetFormat(format) != FilmResult::Ok) {
            return false;
        }
        pitch_ = format.pitch;
        renderer_ = renderer;
        // The film's own sound, when it has one.
        (void)DecodeSound(path, sound_.samples);
        return true;
    }
    // Open leaves these samples alone, so the voice track may be opened before or after the film,
    // but before Run, which starts both tracks.
    bool OpenVoice(const char* path) override { return DecodeSound(path, voice_.samples); }
    bool HasSoundOutput() const override { return GetFilmAudioEngine() != nullptr; }

    bool Run() override {
        // renderer_ is set as the last condition of a successful Open, so null means that no film
        // has been opened yet.
        if (renderer_ == nullptr) return false;
        // Assigning to a std::thread that is still joinable would terminate the program.
        if (thread_.joinable()) return true;
        stop_ = false;
        // Set before the thread exists; otherwise a very short film could store Stopped first and
        // have it overwritten with Running.
        state_ = FilmState::Running;
        sound_.Start(GetFilmAudioEngine(), Amplitude(volume_));
        voice_.Start(GetFilmAudioEngine(), Amplitude(volume_));
        thread_ = std::thread([this] { Decode(); });
        return true;
    }
    void Stop() override {
        // The flag must be up before the join, or the join would wait for the film to play to its
        // end. Calling Stop with nothing running is harmless.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        sound_.Release();
        voice_.Release();
        state_ = FilmState::Stopped;
    }
    FilmState State() const override { return state_; }
    bool Position(std::int64_t* position) const override {
        if (position == nullptr) return false;
        *position = position_;
        return true;
    }
    // Reading and clearing in one step reports each completion once.
    bool TakeCompletion() override { return completed_.exchange(false); }
    void SetVolume(std::int32_t hundredthsDb) override {
        // Kept as well as applied, so that a volume set before Run reaches the voices that Run
        // creates.
        volume_ = hundredthsDb;
        sound_.SetVolume(Amplitude(hundredthsDb));
        voice_.SetVolume(Amplitude(hundredthsDb));
    }
    std::int32_t Volume() const override { return volume_; }
    void VideoSize(std::int32_t* width, std::int32_t* height) const override {
        *width = renderer_ != nullptr ? width_ : 0;
        *height = renderer_ != nullptr ? height_ : 0;
    }

private:
    // Waits until the picture's time has come on the platform's clock (false when stopped
    // meanwhile): the monotonic clock, or the one a test or the headless back end installs. The
    // thread's own naps are real ones, so that it never moves an installed clock on.
    bool WaitFor(std::int64_t start, std::int64_t at100ns) {
        constexpr std::int64_t kUnits = 10'000'000;
        const std::int64_t frequency = PerformanceFrequency();
        // Whole seconds and the remainder are scaled apart to keep the products within 64 bits. At
        // a frequency of 10^9, 25,000,000 units give 2 * 10^9 plus 5 * 10^8 ticks, or 2.5 s; a
        // single product would overflow after about 15 minutes of film.
        const std::int64_t due = start + at100ns / kUnits * frequency + at100ns % kUnits * frequency / kUnits;
        while (!stop_) {
            const std::int64_t now = PerformanceCounter();
            if (now >= due) return true;
            const std::int64_t ms = (due - now) * 1000 / frequency;
            // At least 1 ms, so that a remainder rounded down to 0 does not spin, and at most 5
            // ms, so that Stop or a jump of an installed clock is noticed soon.
            SleepMonotonicMs(static_cast<std::uint32_t>(std::clamp<std::int64_t>(ms, 1, 5)));
        }
        return false;
    }

    void Decode() {
        AVPacket* packet = Media().av_packet_alloc();
        AVFrame* frame = Media().av_frame_alloc();
        // Source and target sizes are equal, so this converts only the pixel format.
        SwsContext* sws = Media().sws_getContext(width_, height_, video_.codec->pix_fmt, width_, height_, AV_PIX_FMT_BGR24,
                                         SWS_BILINEAR, nullptr, nullptr, nullptr);
        std::vector<std::uint8_t> picture(static_cast<std::size_t>(pitch_) * static_cast<std::size_t>(height_));
        const AVRational base = video_.format->streams[video_.stream]->time_base;
        // Every picture is timed from this one reading, so a late picture does not push back those
        // after it. The sound was started in Run and is not consulted here.
        const std::int64_t start = PerformanceCounter();
        bool draining = false;
        // Times count from the first picture: the container may start its clock later than 0.
        std::int64_t origin = AV_NOPTS_VALUE;
        bool ok = packet != nullptr && frame != nullptr && sws != nullptr;
        while (ok && !stop_) {
            if (!draining) {
                const int r = Media().av_read_frame(video_.format, packet);
                if (r < 0) {
                    // At the end of the file the decoder still holds pictures; the null packet
                    // makes it give them up, and later rounds skip the reading.
                    draining = true;
                    (void)Media().avcodec_send_packet(video_.codec, nullptr);
                } else {
                    if (packet->stream_index == video_.stream) (void)Media().avcodec_send_packet(video_.codec, packet);
                    Media().av_packet_unref(packet);
                }
            }
            for (;;) {
                const int r = Media().avcodec_receive_frame(video_.codec, frame);
                if (r == AVERROR(EAGAIN)) break;
                if (r < 0) {
                    // AVERROR_EOF also lands here once the decoder is drained, so this is the
                    // ordinary way out at the end of the film.
                    ok = false;
                    break;
                }
                const std::int64_t pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : 0;
                // With a time base of 1/1000, a first picture at 3100 sets origin, and one at 3133
                // is due 33 ms in, which is 330,000 units of 100 ns.
                if (origin == AV_NOPTS_VALUE) origin = pts;
                const std::int64_t at = Media().av_rescale_q(pts - origin, base, AVRational{1, 10000000});
                std::uint8_t* planes[1] = {picture.data()};
                const int strides[1] = {pitch_};
                Media().sws_scale(sws, frame->data, frame->linesize, 0, height_, planes, strides);
                Media().av_frame_unref(frame);
                // False means that stop_ is set: the picture is not shown, and the outer loop ends
                // on the same flag.
                if (!WaitFor(start, at)) break;
                position_ = at;
                (void)renderer_->RenderPicture(picture.data());
            }
        }
        Media().sws_freeContext(sws);
        Media().av_frame_free(&frame);
        Media().av_packet_free(&packet);
        // Reached without stop_ only when the film ended by itself. The state changes first, so
        // whoever takes the completion already sees Stopped.
        if (!stop_) {
            state_ = FilmState::Stopped;
            completed_ = true;
        }
    }

    Input video_;
    SoundTrack sound_;
    SoundTrack voice_;
    FilmRenderer* renderer_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> completed_{false};
    std::atomic<FilmState> state_{FilmState::Stopped};
    // Time of the latest picture handed to the renderer, in 100 ns units from the first picture.
    std::atomic<std::int64_t> position_{0};
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t pitch_ = 0;
    std::int32_t volume_ = 0;
};

}  // namespace

std::unique_ptr<FilmPlayer> CreateDecodingFilmPlayer() { return std::make_unique<DecodingFilmPlayer>(); }

}  // namespace platform
