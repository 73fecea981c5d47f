/*
 * Supplies film players: CreateFilmPlayer calls the installed factory, or without one builds a
 * player that decodes nothing and makes up grey pictures. That null player takes its own copy of
 * the global settings when created, while all null players write to one shared log. Open must
 * succeed before Run does. From then on the caller's polling of TakeCompletion drives everything,
 * since each poll either delivers one picture to the renderer or reports the end.
 */
#include "platform/film.h"

#include <atomic>
#include <cstdio>
#include <vector>


namespace platform {

namespace {

NullFilmSettings g_settings;
NullFilmLog g_log;
FilmPlayerFactory g_factory = nullptr;
std::atomic<audio::Engine*> g_audioEngine{nullptr};

// A null name is stored as an empty string, and a name over 1023 characters is cut to fit with its
// terminator.
void CopyName(char (&to)[1024], const char* from) { std::snprintf(to, sizeof to, "%s", from != nullptr ? from : ""); }

bool Readable(const char* path) {
    std::FILE* f = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

class NullFilmPlayer final : public FilmPlayer {
public:
    explicit NullFilmPlayer(const NullFilmSettings& settings) : settings_(settings) {}

    bool Open(const char* path, FilmRenderer* renderer) override {
        // Counted and logged before any check, so refused opens show up in the log too.
        ++g_log.opens;
        CopyName(g_log.picture, path);
        if (settings_.onOpen != nullptr) settings_.onOpen(path);
        if (settings_.failOpen || renderer == nullptr) return false;
        FilmVideoFormat format;
        format.width = settings_.width;
        format.height = settings_.height;
        // Rounds the row up to a multiple of 4 bytes: width 5 needs 15 bytes and gets a pitch of
        // 16.
        format.pitch = (settings_.width * 3 + 3) / 4 * 4;
        format.bgr24 = !settings_.offerOtherFormat;
        if (renderer->CheckFormat(&format) != FilmResult::Ok) return false;
        if (renderer->SetFormat(format) != FilmResult::Ok) return false;
        // Kept only after the renderer accepted both calls; Run relies on this to refuse a player
        // that never opened. The pointer is not owned, so the renderer must outlive the polling.
        renderer_ = renderer;
        pitch_ = format.pitch;
        return true;
    }
    bool OpenVoice(const char* path) override {
        if (!Readable(path)) return false;
        CopyName(g_log.voice, path);
        return true;
    }
    bool HasSoundOutput() const override { return settings_.soundOutput; }
    bool Run() override {
        if (renderer_ == nullptr) return false;
        if (!settings_.neverRuns) state_ = FilmState::Running;
        return true;
    }
    void Stop() override { state_ = FilmState::Stopped; }
    FilmState State() const override { return state_; }
    bool Position(std::int64_t* position) const override {
        if (position == nullptr) return false;
        // 1/60 s per picture, in 100 ns units.
        *position = static_cast<std::int64_t>(delivered_) * 10000000 / 60;
        return true;
    }
    bool TakeCompletion() override {
        if (state_ != FilmState::Running) return false;
        // With frames at 2, two polls deliver and the third returns true. The state is then
        // Stopped, so later polls return false.
        if (delivered_ >= settings_.frames) {
            state_ = FilmState::Stopped;
            return true;
        }
        Deliver();
        return false;
    }
    void SetVolume(std::int32_t hundredthsDb) override { volume_ = hundredthsDb; }
    std::int32_t Volume() const override { return volume_; }
    void VideoSize(std::int32_t* width, std::int32_t* height) const override {
        *width = renderer_ != nullptr ? settings_.width : 0;
        *height = renderer_ != nullptr ? settings_.height : 0;
    }

private:
    // A picture of grey levels that change with the picture number.
    void Deliver() {
        // Top-down formats have a negative height, so -720 still means 720 rows.
        const std::size_t rows = static_cast<std::size_t>(settings_.height < 0 ? -settings_.height : settings_.height);
        // The grey level climbs by 16 per picture from 0x40 to 0xB0 and repeats after eight
        // pictures.
        picture_.assign(static_cast<std::size_t>(pitch_) * rows,
                        static_cast<std::uint8_t>(0x40 + (delivered_ * 16) % 0x80));
        ++delivered_;
        ++g_log.pictures;
        (void)renderer_->RenderPicture(picture_.data());
    }

    NullFilmSettings settings_;
    FilmRenderer* renderer_ = nullptr;
    FilmState state_ = FilmState::Stopped;
    std::int32_t pitch_ = 0;
    std::int32_t delivered_ = 0;
    std::int32_t volume_ = 0;
    std::vector<std::uint8_t> picture_;
};

}  // namespace

std::unique_ptr<FilmPlayer> CreateFilmPlayer() {
    if (g_factory != nullptr) return g_factory();
    return std::make_unique<NullFilmPlayer>(g_settings);
}

// Null brings back the null player.
void SetFilmPlayerFactory(FilmPlayerFactory factory) { g_factory = factory; }

void SetFilmAudioEngine(audio::Engine* engine) { g_audioEngine = engine; }
audio::Engine* GetFilmAudioEngine() { return g_audioEngine; }

void SetNullFilmSettings(const NullFilmSettings& settings) { g_settings = settings; }
NullFilmSettings GetNullFilmSettings() { return g_settings; }
const NullFilmLog& GetNullFilmLog() { return g_log; }
// Players that already exist keep their copied settings and go on counting in the cleared log; the
// factory and the audio engine stay as set.
void ResetNullFilm() {
    g_settings = NullFilmSettings{};
    g_log = NullFilmLog{};
}

}  // namespace platform
