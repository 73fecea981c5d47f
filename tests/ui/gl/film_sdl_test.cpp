// The opening on the sdl back end under SDL's offscreen video driver (no display), as a new user
// would see it: the demo film plays through the decoding player to its end, its time advancing
// and its pictures reaching the film texture, and the opening goes on to the setup.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/frame_stack.h"
#include "app/film_playback.h"
#include "app/game_steps.h"
#include "app/movie_frame.h"
#include "app/screen_settings.h"
#include "app/video_texture_renderer.h"
#include "data/environment.h"
#include "engine/device/texture.h"
#include "platform/backend.h"
#include "platform/film.h"
#include "platform/film_file.h"
#include "tests/support/demo_folder.h"
#include "tests/support/manual_clock.h"
#include "tests/support/stepped_clock.h"
#include "tests/ui/gl/presented_frame.h"
#include "tests/ui/gl/sdl_game_start.h"
#include "tools/databuild/demo_films.h"

namespace {

namespace fs = std::filesystem;

// What the films showed: the latest position read and the brightest texel of the last picture
// uploaded into the film texture.
std::atomic<std::int64_t> g_latestPosition{0};
std::atomic<int> g_lastBrightest{-1};
std::atomic<int> g_pictures{0};
std::atomic<int> g_opens{0};

// What the presented frames showed while the film ran: frames whose film picture, at its place in
// the screen's layout, showed the demo film's card (neither the clear colour nor the white of a
// quad drawn without its texture) in each of its quarters, and frames that showed something round
// it, where the screen stays black.
constexpr std::uint32_t kUntextured = 0xFFFFFFFFu;
int g_framesWithPicture = 0;
int g_framesMissing = 0;  // after the first with the picture
int g_framesWithStray = 0;
// Frames whose card shows lighter or darker than its file's colour by more than 4 levels, and
// frames whose picture's last column (the card's light frame) is not drawn, with what they showed.
int g_framesOffColour = 0;
int g_framesWithoutLastColumn = 0;
std::uint32_t g_cardSeen = 0;
std::uint32_t g_edgeSeen = 0;
bool g_frameWritten = false;
std::string g_framePath;

void WatchFilmFrames() {
    const SMoviePlayer& player = GetMoviePlayer();
    // The film's frames while it runs (not the black of its stop).
    if (!player.running || player.graph == nullptr || !player.firstFrameShown || player.stopped ||
        player.graph->state != SMovieGraph::kRunning) {
        return;
    }
    const FilmPictureRect p = ComputeFilmPictureRect(GetScreenWidth(), GetScreenHeight(), player.graph->videoWidth,
                                                     player.graph->videoHeight);
    // The card has its caption in the middle, a frame round its edge and its time's bar at the
    // bottom: the quarters' inner parts show the card's own colour.
    bool everyQuarter = true;
    for (int q = 0; q < 4; ++q) {
        const zorel::test::PixelBox quarter{p.left + p.width * (q % 2 == 0 ? 1 : 6) / 10,
                                            p.top + p.height * (q / 2 == 0 ? 10 : 55) / 100, p.width * 3 / 10,
                                            p.height / 4};
        const zorel::test::BoxProbe probe = zorel::test::ProbeBox(quarter, zorel::test::kClearBlack, kUntextured, 5);
        everyQuarter = everyQuarter && probe.read && probe.unlike >= 20 && probe.near == 0;
    }
    if (everyQuarter) {
        ++g_framesWithPicture;
        // The demo's film 2 is a card of 40, 70, 140 (its first quarter's inner part, left of
        // the caption and above the bar) framed in 230, 220, 190 to the picture's edges.
        const std::uint32_t card = zorel::test::PresentedPixel(p.left + p.width / 5, p.top + p.height / 4);
        if (zorel::test::ColourDistance(card, 0xFF28468Cu) > 4) {
            ++g_framesOffColour;
            g_cardSeen = card;
        }
        const std::uint32_t edge = zorel::test::PresentedPixel(p.left + p.width - 1, p.top + p.height / 2);
        // (The filtered picture's last column takes a little of the texel beyond it.)
        if (zorel::test::ColourDistance(edge, 0xFFE6DCBEu) > 12) {
            ++g_framesWithoutLastColumn;
            g_edgeSeen = edge;
        }
    } else if (g_framesWithPicture > 0) {
        ++g_framesMissing;
    }
    // Round the picture's place (bars when its aspect is not the screen's).
    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    const zorel::test::PixelBox outside[] = {{0, 0, w, p.top},
                                             {0, p.top + p.height, w, h - p.top - p.height},
                                             {0, p.top, p.left, p.height},
                                             {p.left + p.width, p.top, w - p.left - p.width, p.height}};
    for (const zorel::test::PixelBox& box : outside) {
        if (box.width > 2 && box.height > 2 && zorel::test::UnlikeClear(box, zorel::test::kClearBlack, 5) > 0) {
            ++g_framesWithStray;
            break;
        }
    }
    if (!everyQuarter && g_framesWithPicture > 0 && !g_frameWritten) g_frameWritten = zorel::test::WritePresentedFrame(g_framePath);
}

// Passes pictures on to the game's renderer, then reads the texture it wrote.
class WatchingRenderer final : public platform::FilmRenderer {
public:
    explicit WatchingRenderer(platform::FilmRenderer* game) : game_(game) {}
    platform::FilmResult CheckFormat(const platform::FilmVideoFormat* f) override { return game_->CheckFormat(f); }
    platform::FilmResult SetFormat(const platform::FilmVideoFormat& f) override { return game_->SetFormat(f); }
    platform::FilmResult RenderPicture(const std::uint8_t* rows) override {
        const platform::FilmResult r = game_->RenderPicture(rows);
        auto* renderer = dynamic_cast<CVideoTextureRenderer*>(game_);
        if (r != platform::FilmResult::Ok || renderer == nullptr) return r;
        renderer->Lock();
        void* bits = nullptr;
        const std::int32_t pitch = renderer->Texture()->LockRect(&bits, 0, vhgl::kTextureLockReadOnly);
        if (bits != nullptr) {
            int brightest = 0;
            for (int y = 0; y < renderer->VideoHeight(); y += 7) {
                const auto* row = static_cast<const std::uint8_t*>(bits) + static_cast<std::ptrdiff_t>(y) * pitch;
                for (int x = 0; x < renderer->VideoWidth() * 4; ++x) brightest = std::max<int>(brightest, row[x]);
            }
            renderer->Texture()->UnlockRect(0);
            g_lastBrightest = brightest;
        }
        renderer->Unlock();
        ++g_pictures;
        return r;
    }

private:
    platform::FilmRenderer* game_;
};

// The decoding player with the watching renderer in front of the game's.
class WatchingPlayer final : public platform::FilmPlayer {
public:
    WatchingPlayer() : player_(platform::CreateDecodingFilmPlayer()) {}
    bool Open(const char* path, platform::FilmRenderer* renderer) override {
        ++g_opens;
        watching_ = std::make_unique<WatchingRenderer>(renderer);
        return player_->Open(path, watching_.get());
    }
    bool OpenVoice(const char* path) override { return player_->OpenVoice(path); }
    bool HasSoundOutput() const override { return player_->HasSoundOutput(); }
    bool Run() override { return player_->Run(); }
    void Stop() override { player_->Stop(); }
    platform::FilmState State() const override { return player_->State(); }
    bool Position(std::int64_t* position) const override {
        const bool ok = player_->Position(position);
        if (ok) g_latestPosition = std::max<std::int64_t>(g_latestPosition, *position);
        return ok;
    }
    bool TakeCompletion() override { return player_->TakeCompletion(); }
    void SetVolume(std::int32_t v) override { player_->SetVolume(v); }
    std::int32_t Volume() const override { return player_->Volume(); }
    void VideoSize(std::int32_t* w, std::int32_t* h) const override { player_->VideoSize(w, h); }

private:
    std::unique_ptr<platform::FilmPlayer> player_;
    std::unique_ptr<WatchingRenderer> watching_;
};

std::unique_ptr<platform::FilmPlayer> MakeWatchingPlayer() { return std::make_unique<WatchingPlayer>(); }

class FilmSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // What the film showed is counted afresh for each run of the case in the process.
        g_latestPosition = 0;
        g_lastBrightest = -1;
        g_pictures = 0;
        g_opens = 0;
        g_framesWithPicture = g_framesMissing = g_framesWithStray = 0;
        g_framesOffColour = g_framesWithoutLastColumn = 0;
        g_cardSeen = g_edgeSeen = 0;
        g_frameWritten = false;
        g_framePath.clear();
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        home_ = fs::temp_directory_path() / ("zorel_film_sdl_" + std::to_string(::getpid()));
        fs::create_directories(home_);
        ::setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
        std::string error;
        ASSERT_TRUE(databuild::BuildDemoFilms(zorel::test::DemoFolder(), home_.string(), &error)) << error;
        SetDataArchiveFolder(home_.string());
        ASSERT_TRUE(platform::StartUp());
        ASSERT_STREQ(platform::BackendName(), "sdl");
        ResetScreenSettings();
        const zorel::test::SdlGameStart start = zorel::test::StartSdlGameWindow();
        if (start == zorel::test::SdlGameStart::kNoWindow) GTEST_SKIP() << "the video driver gives no window here";
        ASSERT_EQ(start, zorel::test::SdlGameStart::kStarted);
        platform::SetFilmPlayerFactory(&MakeWatchingPlayer);
    }
    void TearDown() override {
        platform::SetFilmPlayerFactory(nullptr);
        zorel::test::StopSdlGameWindow();
        ResetScreenSettings();
        SetDataArchiveFolder(".");
        platform::ShutDown();
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }
    fs::path home_;
};

TEST_F(FilmSdlTest, TheOpeningPlaysTheDemoFilmToItsEndIntoTheFilmTexture) {
    GetEnvironment().Screen().filmMode = 1;
    g_framePath = (home_.parent_path() / ("zorel_film_frame_" + std::to_string(::getpid()) + ".png")).string();
    COpeningFlow opening;
    {
        // The film runs on the frames' paced time, not the machine's: a loaded machine draws the
        // same frames over it, only slower.
        zorel::test::SteppedClock clock;
        zorel::test::ScopedClockSource paced(&clock);
        zorel::test::PresentWatch watch(&WatchFilmFrames);
        opening.Run();
    }
    EXPECT_EQ(opening.NextFlow(), kFlowSetup);
    EXPECT_EQ(g_opens.load(), 1) << "only film 2 of the opening is in the demo data";
    // Three seconds at 30 pictures a second.
    EXPECT_EQ(g_pictures.load(), 90);
    EXPECT_GT(g_latestPosition.load(), 25000000) << "the film's time ran on to near its end";
    EXPECT_GT(g_lastBrightest.load(), 100) << "the last picture is not black";
    // The presented frames: from the first picture on, the picture at its place while the film
    // runs, nothing round it.
    EXPECT_GE(g_framesWithPicture, 30);
    EXPECT_EQ(g_framesMissing, 0) << "a frame without the film's picture is in " << g_framePath;
    EXPECT_EQ(g_framesWithStray, 0);
    EXPECT_EQ(g_framesOffColour, 0) << "the card showed as " << std::hex << g_cardSeen;
    EXPECT_EQ(g_framesWithoutLastColumn, 0) << "the last column showed as " << std::hex << g_edgeSeen;
    GetEnvironment().Screen().filmMode = 0;
}

}  // namespace
