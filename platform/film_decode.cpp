// The decoding film player: the film's pictures decoded on the player's thread, converted to
// blue-green-red rows and handed to the renderer at their presentation times.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/film_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace platform {

namespace {

// A media file opened for reading with the decoder of its best stream of one kind.
struct Input {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    int stream = -1;

    ~Input() { Close(); }
    void Close() {
        avcodec_free_context(&codec);
        if (format != nullptr) avformat_close_input(&format);
        stream = -1;
    }
    bool Open(const char* path, AVMediaType kind) {
        Close();
        if (path == nullptr || avformat_open_input(&format, path, nullptr, nullptr) < 0) return false;
        if (avformat_find_stream_info(format, nullptr) < 0) return false;
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, kind, -1, -1, &decoder, 0);
        if (stream < 0 || decoder == nullptr) return false;
        codec = avcodec_alloc_context3(decoder);
        if (codec == nullptr || avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0) return false;
        return avcodec_open2(codec, decoder, nullptr) >= 0;
    }
};

class DecodingFilmPlayer final : public FilmPlayer {
public:
    ~DecodingFilmPlayer() override { Stop(); }

    bool Open(const char* path, FilmRenderer* renderer) override {
        Stop();
        if (renderer == nullptr || !video_.Open(path, AVMEDIA_TYPE_VIDEO)) return false;
        width_ = video_.codec->width;
        height_ = video_.codec->height;
        if (width_ <= 0 || height_ <= 0) return false;
        FilmVideoFormat format;
        format.width = width_;
        format.height = height_;
        format.pitch = (width_ * 3 + 3) / 4 * 4;
        if (renderer->CheckFormat(&format) != FilmResult::Ok || renderer->SetFormat(format) != FilmResult::Ok) {
            return false;
        }
        pitch_ = format.pitch;
        renderer_ = renderer;
        return true;
    }
    bool OpenVoice(const char* path) override {
        Input voice;
        return voice.Open(path, AVMEDIA_TYPE_AUDIO);
    }
    bool HasSoundOutput() const override { return false; }

    bool Run() override {
        if (renderer_ == nullptr) return false;
        if (thread_.joinable()) return true;
        stop_ = false;
        state_ = FilmState::Running;
        thread_ = std::thread([this] { Decode(); });
        return true;
    }
    void Stop() override {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        state_ = FilmState::Stopped;
    }
    FilmState State() const override { return state_; }
    bool Position(std::int64_t* position) const override {
        if (position == nullptr) return false;
        *position = position_;
        return true;
    }
    bool TakeCompletion() override { return completed_.exchange(false); }
    void SetVolume(std::int32_t hundredthsDb) override { volume_ = hundredthsDb; }
    std::int32_t Volume() const override { return volume_; }
    void VideoSize(std::int32_t* width, std::int32_t* height) const override {
        *width = renderer_ != nullptr ? width_ : 0;
        *height = renderer_ != nullptr ? height_ : 0;
    }

private:
    // Waits until the picture's time has come (false when stopped meanwhile).
    bool WaitFor(std::chrono::steady_clock::time_point start, std::int64_t at100ns) {
        const auto due = start + std::chrono::microseconds(at100ns / 10);
        while (!stop_) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= due) return true;
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(due - now, std::chrono::milliseconds(5)));
        }
        return false;
    }

    void Decode() {
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        SwsContext* sws = sws_getContext(width_, height_, video_.codec->pix_fmt, width_, height_, AV_PIX_FMT_BGR24,
                                         SWS_BILINEAR, nullptr, nullptr, nullptr);
        std::vector<std::uint8_t> picture(static_cast<std::size_t>(pitch_) * static_cast<std::size_t>(height_));
        const AVRational base = video_.format->streams[video_.stream]->time_base;
        const auto start = std::chrono::steady_clock::now();
        bool draining = false;
        // Times count from the first picture: the container may start its clock later than 0.
        std::int64_t origin = AV_NOPTS_VALUE;
        bool ok = packet != nullptr && frame != nullptr && sws != nullptr;
        while (ok && !stop_) {
            if (!draining) {
                const int r = av_read_frame(video_.format, packet);
                if (r < 0) {
                    draining = true;
                    (void)avcodec_send_packet(video_.codec, nullptr);
                } else {
                    if (packet->stream_index == video_.stream) (void)avcodec_send_packet(video_.codec, packet);
                    av_packet_unref(packet);
                }
            }
            for (;;) {
                const int r = avcodec_receive_frame(video_.codec, frame);
                if (r == AVERROR(EAGAIN)) break;
                if (r < 0) {
                    ok = false;
                    break;
                }
                const std::int64_t pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : 0;
                if (origin == AV_NOPTS_VALUE) origin = pts;
                const std::int64_t at = av_rescale_q(pts - origin, base, AVRational{1, 10000000});
                std::uint8_t* planes[1] = {picture.data()};
                const int strides[1] = {pitch_};
                sws_scale(sws, frame->data, frame->linesize, 0, height_, planes, strides);
                av_frame_unref(frame);
                if (!WaitFor(start, at)) break;
                position_ = at;
                (void)renderer_->RenderPicture(picture.data());
            }
        }
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        if (!stop_) {
            state_ = FilmState::Stopped;
            completed_ = true;
        }
    }

    Input video_;
    FilmRenderer* renderer_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> completed_{false};
    std::atomic<FilmState> state_{FilmState::Stopped};
    std::atomic<std::int64_t> position_{0};
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t pitch_ = 0;
    std::int32_t volume_ = 0;
};

}  // namespace

std::unique_ptr<FilmPlayer> CreateDecodingFilmPlayer() { return std::make_unique<DecodingFilmPlayer>(); }

}  // namespace platform
