// Film playback: the film files by the settings, volumes, subtitle fades, where the picture goes,
// the renderer's texture and copy, and what PlayMovie reports.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/film_playback.h"
#include "app/frame_services.h"
#include "app/movie_frame.h"
#include "app/run_frame.h"
#include "app/video_texture_renderer.h"
#include "data/environment.h"
#include "data/system_data.h"
#include "data/play_record.h"
#include "platform/file.h"
#include "platform/film.h"
#include "platform/headless/frame_clock.h"
#include "platform/headless/input_feed.h"
#include "platform/headless/window_headless.h"
#include "platform/input.h"
#include "platform/window.h"
#include "ui/toolkit/input_state.h"
#include "tests/engine/graphics_device_fixture.h"
#include "tools/databuild/subtitle_table.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/manual_clock.h"
#include "platform/clock.h"

namespace {

// Each case starts from the archive fixture's folder, reset frame services and a reset null film,
// whose settings and log the cases use to script a film and count what happened. The film mode,
// the play settings and the record of seen films belong to the whole process, so SetUp keeps the
// first two and TearDown puts them back and clears the third. Without that, the settings of one
// case would decide the file names of the next.
class FilmTest : public zorel::test::ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        frame_services::ResetFrameServices();
        platform::ResetNullFilm();
        ASSERT_TRUE(platform::CreateFolders(ArchiveFolder() + "/movie"));
        saved_ = GetEnvironment().playConfig;
        savedMode_ = GetEnvironment().Screen().filmMode;
    }
    void TearDown() override {
        platform::ResetNullFilm();
        GetEnvironment().playConfig = saved_;
        GetEnvironment().Screen().filmMode = savedMode_;
        // PlayMovie marks a film as seen in this array, at the film's number, so a mark left here
        // would make a later case see a film it never asked for.
        GetPlayRecord().recordBytesE.fill(0);
        frame_services::ResetFrameServices();
        // A film that reads the keys builds the keyboard's state, whose device lives in the
        // system block that goes with this case: the next film would release it from freed memory.
        DestroyPadState();
        DestroyMouseState();
        ArchiveFixture::TearDown();
    }
    // The single byte is enough because the cases ask which file is picked and whether it is
    // there, not what it holds. A failed write ends only this helper, as an ASSERT does in a void
    // function; the case itself runs on with the failure recorded.
    void Put(const std::string& relative) {
        ASSERT_TRUE(platform::WriteFileAtomically(ArchiveFolder() + "/" + relative, "x", 1));
    }
    // Film mode 0 leads to the names with H, mode 1 to those with L, and mode 2 turns films off.
    // The voice setting picks track 00 or 01. Both values are cut to one byte, so they have to lie
    // in 0-255.
    static void Settings(int filmMode, int voice) {
        GetEnvironment().Screen().filmMode = static_cast<std::uint8_t>(filmMode);
        GetEnvironment().playConfig[CEnvironment::kFilmVoice] = static_cast<std::uint8_t>(voice);
    }
    // Drops as many characters as the archive folder's path has, without comparing them. A path
    // shorter than the folder makes substr throw, so this is meant only for names built under that
    // folder.
    std::string Tail(const char* path) const { return std::string(path).substr(ArchiveFolder().size()); }

    decltype(GetEnvironment().playConfig) saved_{};
    std::uint8_t savedMode_ = 0;
};

// No film file is put in place here, so the name is built whether or not the file exists, unlike
// the voice track's. Films 5 and 34 carry no number after the letter, film 33 keeps _01 even with
// voice 0, and films 18, 23 and 32 come from numbered files under /res.
TEST_F(FilmTest, FileNamesFollowTheFilmAndVoiceSettings) {
    struct Case {
        int film;
        int mode;
        int voice;
        const char* picture;
    };
    const Case cases[] = {
        {5, 1, 1, "/movie/M05L.wmv"},    {1, 1, 1, "/movie/M01L_01.wmv"}, {0, 0, 1, "/movie/M00H_01.wmv"},
        {33, 0, 0, "/movie/M33H_01.wmv"}, {34, 1, 0, "/movie/M34L.wmv"},  {18, 0, 0, "/res/D00931.bin"},
        {23, 1, 0, "/res/D00943.bin"},   {32, 0, 0, "/res/D00941.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.film);
        Settings(c.mode, c.voice);
        char name[kFilmNameSize];
        ASSERT_TRUE(BuildMovieFileName(c.film, name));
        EXPECT_EQ(Tail(name), c.picture);
    }
    // Film 34 is accepted in the table above, so 35 is the first number past the end.
    char name[kFilmNameSize];
    EXPECT_FALSE(BuildMovieFileName(35, name));
}

TEST_F(FilmTest, AVoiceTrackNeedsItsFile) {
    Settings(1, 1);
    Put("movie/M12_01.wma");
    char name[kFilmNameSize];
    ASSERT_TRUE(BuildMovieVoiceFileName(12, name));
    EXPECT_EQ(Tail(name), "/movie/M12_01.wma");
    EXPECT_FALSE(BuildMovieVoiceFileName(2, name)) << "film 2 has no voice track";
    Settings(1, 0);
    // A missing track returns false but still leaves the name it looked for in the buffer, so
    // callers must go by the result and not by whether the buffer is filled.
    EXPECT_FALSE(BuildMovieVoiceFileName(12, name)) << "the first language's track is missing";
    EXPECT_EQ(Tail(name), "/movie/M12_00.wma");
    Settings(0, 1);
    // SetUp makes only the movie folder, so the case that writes under /res creates that one
    // itself.
    ASSERT_TRUE(platform::CreateFolders(ArchiveFolder() + "/res"));
    Put("res/D00964.bin");  // entry 2171 + 0
    ASSERT_TRUE(BuildMovieVoiceFileName(18, name));
    EXPECT_EQ(Tail(name), "/res/D00964.bin");
}

TEST(FilmVolume, LevelsBySettingWithTheTopCountingAsNine) {
    // The index is the setting. Setting 0 gives -10000, 4 gives -2000, and 9 and 10 both give 0,
    // so the top setting is no louder than the one below it.
    const std::int32_t expected[] = {-10000, -3500, -3000, -2500, -2000, -1500, -1000, -700, -300, 0, 0};
    for (int s = 0; s <= 10; ++s) EXPECT_EQ(FilmVolumeLevel(s), expected[s]) << s;
}

// The alpha is the distance to the nearer end divided by 14 and capped at 1. At 107 it is (107 -
// 100) / 14 = 0.5, at 193 it is (200 - 193) / 14 = 0.5, and at 150 the quotient is above 1 and is
// cut. At the start time itself it is 0, and times outside the span give 0 and not a negative
// value.
TEST(FilmSubtitles, FadeInAndOutOverFourteenUnits) {
    EXPECT_FLOAT_EQ(SubtitleAlpha(100, 200, 107), 0.5f);
    EXPECT_FLOAT_EQ(SubtitleAlpha(100, 200, 193), 0.5f);
    EXPECT_FLOAT_EQ(SubtitleAlpha(100, 200, 150), 1.0f);
    EXPECT_FLOAT_EQ(SubtitleAlpha(100, 200, 100), 0.0f);
    EXPECT_FLOAT_EQ(SubtitleAlpha(100, 200, 99), 0.0f);
    EXPECT_FLOAT_EQ(SubtitleAlpha(100, 200, 201), 0.0f);
}

// The height follows from the width, 1920 * 720 / 1280 = 1080, and the 120 rows left over are
// split evenly, which puts the top at (1200 - 1080) / 2 = 60.
TEST(FilmPicture, FullWidthCentredByTheFilmsAspect) {
    const FilmPictureRect r = ComputeFilmPictureRect(1920, 1200, 1280, 720);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.width, 1920);
    EXPECT_EQ(r.height, 1080);
    EXPECT_EQ(r.top, 60);
}

// With the flag set, a side grows to the next power of two, stays as it is when it already is one,
// and is never less than 2. The last two checks are the shares 1280 / 2048 and 720 / 1024 that the
// film frame later uses as its texture coordinates.
TEST(FilmRenderer, TextureSidesAndCoordinatesWithPowerOfTwoTextures) {
    EXPECT_EQ(FilmTextureSide(1280, true), 2048u);
    EXPECT_EQ(FilmTextureSide(720, true), 1024u);
    EXPECT_EQ(FilmTextureSide(1, true), 2u);
    EXPECT_EQ(FilmTextureSide(1024, true), 1024u);
    EXPECT_EQ(FilmTextureSide(1280, false), 1280u);
    EXPECT_FLOAT_EQ(1280.0f / static_cast<float>(FilmTextureSide(1280, true)), 0.625f);
    EXPECT_FLOAT_EQ(720.0f / static_cast<float>(FilmTextureSide(720, true)), 0.703125f);
}

TEST(FilmRenderer, CopiesBlueGreenRedIntoOpaqueTexelsRowByRow) {
    // Five pixels a row (four at a time, then one), pitch 16, two rows into texture rows of 24.
    constexpr int kWidth = 5;
    // Source rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) / 4
    // * 4 = 16. The last byte of each row stays 0xee, so a copy that ignored the pitch would shift
    // the second row and fail.
    constexpr int kPitch = (kWidth * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> source(kPitch * 2, 0xee);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The value encodes row, column and channel and is at most 1 * 100 + 4 * 10 + 2 = 142,
            // so it fits a byte and no two source bytes of the picture are alike.
            for (int c = 0; c < 3; ++c) source[y * kPitch + x * 3 + c] = static_cast<std::uint8_t>(y * 100 + x * 10 + c);
        }
    }
    // A texture row has room for six texels while the picture fills five, which leaves four bytes
    // at 0x11 to show a copy that writes too far.
    std::vector<std::uint8_t> texels(24 * 2, 0x11);
    CopyFilmPicture(source.data(), kPitch, kWidth, 2, texels.data(), 24);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* t = &texels[y * 24 + x * 4];
            EXPECT_EQ(t[0], y * 100 + x * 10 + 0);
            EXPECT_EQ(t[1], y * 100 + x * 10 + 1);
            EXPECT_EQ(t[2], y * 100 + x * 10 + 2);
            EXPECT_EQ(t[3], 0xff);
        }
        EXPECT_EQ(texels[y * 24 + 20], 0x11) << "nothing past the picture's width";
    }
}

// The format is refused in steps: a null pointer first, then a format that is not video, then one
// that is not 24-bit, each with its own result. Passing the check creates no texture; that is left
// to SetFormat, so a picture sent right after it is answered with Unexpected.
TEST(FilmRenderer, RefusesOtherFormatsAndSamplesWithoutATexture) {
    CVideoTextureRenderer renderer;
    platform::FilmVideoFormat format;
    EXPECT_EQ(renderer.CheckFormat(nullptr), platform::FilmResult::NullPointer);
    format.video = false;
    EXPECT_EQ(renderer.CheckFormat(&format), platform::FilmResult::InvalidArgument);
    format.video = true;
    format.bgr24 = false;
    EXPECT_EQ(renderer.CheckFormat(&format), platform::FilmResult::Fail);
    format.bgr24 = true;
    EXPECT_EQ(renderer.CheckFormat(&format), platform::FilmResult::Ok);
    const std::uint8_t row[4] = {};
    EXPECT_EQ(renderer.RenderPicture(row), platform::FilmResult::Unexpected);
}

// NoteCloseAllowed is a plain function called when the null film is opened, so what it finds has
// to be kept outside the case. The value is set to true before each film, so a hook that is never
// called shows up as a failure.
bool g_closeAllowedDuringFilm = true;
void NoteCloseAllowed(const char*) { g_closeAllowedDuringFilm = IsCloseAllowed(); }

// PlayMovie returns true when a film was asked for and did not run to its end, as with a failed
// opening or a quit, and false when there was nothing to play. The count of openings tells these
// apart: a missing file or films turned off never reach the opening, while a failed one counts as
// 1.
TEST_F(FilmTest, PlayMovieReportsMissingOffFailedAndQuitting) {
    Put("movie/M05H.wmv");
    Put("movie/M05L.wmv");
    struct Case {
        const char* what;
        int film;
        int mode;
        bool failOpen;
        bool quit;
        bool result;
        int opens;
    };
    const Case cases[] = {
        {"missing file", 6, 0, false, false, false, 0},
        {"films off", 5, 2, false, false, false, 0},
        // A film that cannot be opened counts as failed.
        {"failed opening", 5, 0, true, false, true, 1},
        {"quitting", 5, 0, false, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round resets the services, the film log and the seen marks, so that its counts are
        // its own and not the sum of the rounds before.
        frame_services::ResetFrameServices();
        platform::ResetNullFilm();
        GetPlayRecord().recordBytesE.fill(0);
        Settings(c.mode, 1);
        platform::NullFilmSettings settings;
        settings.failOpen = c.failOpen;
        settings.onOpen = &NoteCloseAllowed;
        platform::SetNullFilmSettings(settings);
        g_closeAllowedDuringFilm = true;
        if (c.quit) RequestQuit();
        EXPECT_EQ(PlayMovie(c.film, true, false), c.result);
        EXPECT_EQ(platform::GetNullFilmLog().opens, c.opens);
        if (c.opens > 0) {
            EXPECT_FALSE(g_closeAllowedDuringFilm) << "no quit box while a film runs";
        }
        // Closing has to be allowed again however PlayMovie ended, also after a failed opening, or
        // the window could not be closed from then on.
        EXPECT_TRUE(IsCloseAllowed());
        // Seen even with films off; a missing film is not.
        EXPECT_EQ(GetPlayRecord().recordBytesE[static_cast<std::size_t>(c.film)], c.film == 5 ? 1 : 0);
    }
}

// The same with a headless graphics device, so that films open and their pictures reach a texture.
class FilmDeviceTest : public FilmTest {
protected:
    // Only the H file of film 5 is put in place, which is why mode 0 is set and why the cases play
    // film 5. The device is left to MakeDevice, because the cases differ in the capabilities they
    // need.
    void SetUp() override {
        FilmTest::SetUp();
        zorel::test::hl::ResetConfig();
        Put("movie/M05H.wmv");
        Settings(0, 1);
    }
    // The capabilities are set before the system is created and the device is built on that
    // system. If a step fails, only this helper returns, and TearDown copes with pointers that are
    // still null.
    void MakeDevice(bool powerOfTwo) {
        platform::gfx::Caps caps = zorel::test::hl::DefaultCaps();
        if (powerOfTwo) caps.textureCaps |= platform::gfx::kTexturePow2;
        zorel::test::hl::SetCaps(caps);
        platformSystem_ = platform::gfx::CreateHeadlessSystem();
        ASSERT_NE(platformSystem_, nullptr);
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = platformSystem_;
        device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
        ASSERT_NE(device_, nullptr);
        ASSERT_TRUE(device_->ApplyDisplayParams(zorel::test::GameDisplayParams(), true));
    }
    void TearDown() override {
        // The device goes before the system it was created from, and both go before the base
        // fixture takes its parts down.
        if (device_ != nullptr) device_->Release();
        if (platformSystem_ != nullptr) platformSystem_->Release();
        zorel::test::hl::ResetConfig();
        FilmTest::TearDown();
    }
    platform::gfx::System* platformSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
};

// False is the answer for a film that played through, and the log shows that all four pictures
// were delivered first.
TEST_F(FilmDeviceTest, AFilmRunToItsEndReportsFalse) {
    MakeDevice(false);
    platform::NullFilmSettings settings;
    settings.frames = 4;
    platform::SetNullFilmSettings(settings);
    EXPECT_FALSE(PlayMovie(5, true, false));
    EXPECT_EQ(platform::GetNullFilmLog().pictures, 4);
    EXPECT_EQ(GetMoviePlayer().graph, nullptr) << "the graph is released with the film";
}

// A film that ends on its first picture has run: its screen starts at once, not after the wait
// for a film that never runs, and the frame's next update ends it.
TEST_F(FilmDeviceTest, AFilmThatEndsAtOnceStartsWithoutTheWait) {
    MakeDevice(false);
    platform::NullFilmSettings settings;
    settings.frames = 0;
    platform::SetNullFilmSettings(settings);
    // The manual clock adds up the time slept instead of waiting, so a wait inside Setup would
    // show in SleptMs. It is installed for Setup alone.
    zorel::test::ManualClock clock;
    CMovieFrame frame;
    {
        const zorel::test::ScopedClockSource installed(&clock);
        ASSERT_TRUE(frame.Setup(5, false));
    }
    EXPECT_EQ(clock.SleptMs(), 0) << "waited for a film that had ended";
    ASSERT_NE(frame.screen, nullptr);
    EXPECT_TRUE(frame.screen->started);
    // Ended and skipped are kept apart: the film that runs out moves to kEnded without ever being
    // marked as skipped.
    EXPECT_FALSE(frame.screen->skipped);
    frame.Update();
    EXPECT_EQ(frame.screen->state, SMovieScreen::kEnded);
    EXPECT_FALSE(frame.screen->skipped);
    frame.Release();
}

// A left click fed through the headless window and input: over the film, down, up.
struct ClickScript {
    platform::Window* window = nullptr;
    platform::InputSystem* input = nullptr;
    int frame = 0;
};
// ClickHost reads the window and input from here and ClickStep counts its calls here, so it has to
// be filled before the host source is set and the film starts.
ClickScript g_click;

InputHost ClickHost() {
    InputHost host;
    host.window = g_click.window;
    host.input = g_click.input;
    host.mouseInside = true;
    return host;
}

// Runs as the sound update of the frame services, which gives it a turn while the film plays. The
// pointer moves on the third call, the button goes down on the sixth and up on the ninth, so the
// film can read each state before it changes.
void ClickStep() {
    const int f = g_click.frame++;
    if (f == 2) platform::WindowFeed::MouseMoved(*g_click.window, 100, 100);
    if (f == 5) platform::HeadlessInput::PushMouseButton(0, true);
    if (f == 8) platform::HeadlessInput::PushMouseButton(0, false);
}

TEST_F(FilmDeviceTest, ALeftClickSkipsTheFilm) {
    MakeDevice(false);
    platform::HeadlessInput::Reset();
    platform::WindowDesc desc;
    desc.className = "film";
    desc.style = platform::kWindowStylePopup;
    desc.rect = {0, 0, 1280, 720};
    std::unique_ptr<platform::Window> window = platform::Window::Create(desc);
    ASSERT_NE(window, nullptr);
    window->Show(platform::ShowState::Normal);
    platform::WindowFeed::Activated(*window, true);
    platform::InputSystem input;
    g_click = ClickScript{window.get(), &input, 0};
    // From here to the clean-up the case uses no ASSERT, because an early return would leave the
    // host source pointing at a window and an input that are gone.
    SetInputHostSource(&ClickHost);
    (void)GetMouseState();
    RefreshInputStates();
    // This is a copy of the current services with one entry replaced, so the others keep working
    // as before.
    frame_services::FrameServices services = frame_services::GetFrameServices();
    services.updateSound = &ClickStep;
    frame_services::InstallFrameServices(services);

    platform::NullFilmSettings settings;
    // A film of 1000 pictures cannot end by itself within the 100 allowed below, so a lower count
    // shows that the click stopped it.
    settings.frames = 1000;
    platform::SetNullFilmSettings(settings);
    const bool result = PlayMovie(5, false, false);
    const int pictures = platform::GetNullFilmLog().pictures;

    // The mouse state was built on this case's window and input, both locals, so it has to go
    // before them. TearDown's own call would come after they are destroyed.
    DestroyMouseState();
    SetInputHostSource(nullptr);
    window.reset();
    platform::HeadlessInput::Reset();
    EXPECT_TRUE(result) << "skipped";
    EXPECT_LT(pictures, 100) << "the film stops at the click";
    EXPECT_GT(pictures, 0);
}

// A close of the window while the film runs is held for its question, and the film ends at once.
int g_closeFrame = 0;
// The test is for exactly the fifth call, so the request is held once and not again on later
// frames.
void CloseStep() {
    if (++g_closeFrame == 5) HoldCloseRequest();
}

TEST_F(FilmDeviceTest, ACloseOfTheWindowEndsTheFilmForItsQuestion) {
    MakeDevice(false);
    frame_services::FrameServices services = frame_services::GetFrameServices();
    services.updateSound = &CloseStep;
    frame_services::InstallFrameServices(services);
    g_closeFrame = 0;
    platform::NullFilmSettings settings;
    settings.frames = 1000;
    platform::SetNullFilmSettings(settings);
    const bool result = PlayMovie(5, false, false);
    const int pictures = platform::GetNullFilmLog().pictures;
    EXPECT_TRUE(result) << "ended before its end";
    EXPECT_LT(pictures, 100) << "the film stops at the close";
    EXPECT_TRUE(IsCloseRequestHeld()) << "the question is still to come";
    EXPECT_TRUE(IsCloseAllowed());
    // The held request outlives PlayMovie, so it is dropped here and not carried into the next
    // case.
    DropHeldCloseRequest();
}

TEST_F(FilmDeviceTest, AFilmThatNeverRunsTimesOutAsFailed) {
    MakeDevice(false);
    platform::NullFilmSettings settings;
    settings.neverRuns = true;
    platform::SetNullFilmSettings(settings);
    zorel::test::ManualClock clock;
    bool result = false;
    {
        const zorel::test::ScopedClockSource installed(&clock);
        result = PlayMovie(5, false, false);
    }
    EXPECT_TRUE(result);
    // The wait is made of short sleeps, and their sum may fall up to 10 ms short of the limit.
    EXPECT_GE(clock.SleptMs(), static_cast<std::int64_t>(kFilmStartTimeoutMs) - 10);

    // On the frame clock of the headless programs the wait ends too, once its time has passed on
    // that clock (whose main thread only yields when it sleeps).
    platform::FrameClock frameClock(platform::MainThreadSleep::Yield);
    const std::int64_t start = frameClock.Counter();
    {
        const zorel::test::ScopedClockSource installed(&frameClock);
        result = PlayMovie(5, false, false);
    }
    EXPECT_TRUE(result);
    // The counter runs in nanoseconds, so the limit in milliseconds is multiplied by 1'000'000.
    EXPECT_GE(frameClock.Counter() - start, static_cast<std::int64_t>(kFilmStartTimeoutMs) * 1'000'000);
}

TEST_F(FilmDeviceTest, PicturesGoIntoAPowerOfTwoTextureDrawnWithPartialCoordinates) {
    MakeDevice(true);
    CVideoTextureRenderer renderer;
    platform::FilmVideoFormat format;
    format.width = 1280;
    // A negative height marks rows stored from the top down. The renderer reports the height
    // without the sign, as 720.
    format.height = -720;
    format.pitch = 1280 * 3;
    ASSERT_EQ(renderer.SetFormat(format), platform::FilmResult::Ok);
    EXPECT_EQ(renderer.TextureWidth(), 2048u);
    EXPECT_EQ(renderer.TextureHeight(), 1024u);
    EXPECT_EQ(renderer.VideoHeight(), 720);
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(renderer.SourcePitch()) * 720);
    // A row is 1280 * 3 = 3840 bytes, already a multiple of four, so there is no padding and steps
    // of three stay on pixel starts through the whole buffer.
    for (std::size_t i = 0; i < picture.size(); i += 3) {
        picture[i] = 10;
        picture[i + 1] = 20;
        picture[i + 2] = 30;
    }
    ASSERT_EQ(renderer.RenderPicture(picture.data()), platform::FilmResult::Ok);
    void* bits = nullptr;
    const std::int32_t pitch = renderer.Texture()->LockRect(&bits, 0, vhgl::kTextureLockReadOnly);
    ASSERT_NE(bits, nullptr);
    // This is the last pixel, row 719 and column 1279 at four bytes a texel. Rows are reached by
    // the pitch that LockRect returned, which need not equal the width times four.
    const auto* texel = static_cast<const std::uint8_t*>(bits) + static_cast<std::ptrdiff_t>(pitch) * 719 + 1279 * 4;
    EXPECT_EQ(texel[0], 10);
    EXPECT_EQ(texel[1], 20);
    EXPECT_EQ(texel[2], 30);
    EXPECT_EQ(texel[3], 255);
    renderer.Texture()->UnlockRect(0);

    // The film frame draws the texture with coordinates up to the picture's share of it.
    platform::NullFilmSettings settings;
    // The film must still be running when the frame draws, so it gets far more pictures than Setup
    // can use up.
    settings.frames = 100;
    platform::SetNullFilmSettings(settings);
    CMovieFrame frame;
    ASSERT_TRUE(frame.Setup(5, false));
    ASSERT_TRUE(device_->BeginScene(vhgl::kClearColor, 0, 1.0f, 0));
    ASSERT_TRUE(device_->Begin2D());
    frame.Draw();
    device_->End2D();
    device_->EndScene();
    EXPECT_FLOAT_EQ(frame.lastUv.u, 0.625f);
    EXPECT_FLOAT_EQ(frame.lastUv.v, 0.703125f);
    // The frame is released here, while the device its texture came from still exists; TearDown
    // releases the device afterwards.
    frame.Release();
}

}  // namespace

namespace {

// The subtitles of a table written by the demo builder, laid out on the film screen.
TEST(FilmSubtitles, LaysOutTheRowsOfTheFilmAtItsTimeCentredOverThePicturesFoot) {
    // The columns are the film, the slot on the screen, the first and last time, and the text. The
    // row of film 4 shares slot 0 and covers both times tried below, so it would show up there if
    // rows were not picked by film.
    const std::vector<databuild::DemoSubtitle> rows = {
        {3, 0, 100, 200, "one"},
        {3, 1, 150, 300, "first\nsecond\nthird"},
        {4, 0, 0, 400, "another film"},
        // A double-byte character whose second byte is a newline's does not split the line.
        {3, 2, 100, 120, "\xa4\x0a\xa4\x40"},
    };
    std::string image;
    ASSERT_TRUE(databuild::WriteSubtitleTable(rows, &image));
    auto screen = std::make_unique<SMovieScreen>();
    ASSERT_TRUE(screen->subtitleTable.XlsAttach(image.data(), image.size()));
    // The layout takes the picture's place from the shared movie player, so it is set before
    // LayOutSubtitles and cleared at the end of the case.
    GetMoviePlayer().picture = ComputeFilmPictureRect(1280, 720, 1280, 720);
    screen->film = 3;
    screen->filmTime = 107;
    screen->LayOutSubtitles();
    EXPECT_TRUE(screen->lines[0][0].shown);
    EXPECT_STREQ(screen->lines[0][0].text, "one");
    EXPECT_FLOAT_EQ(screen->lines[0][0].alpha, 0.5f);
    // One line: 720 - (40 - 8) / 2 - 88.
    EXPECT_FLOAT_EQ(screen->lines[0][0].y, 616.0f);
    EXPECT_FALSE(screen->lines[1][0].shown) << "not yet";
    EXPECT_STREQ(screen->lines[2][0].text, "\xa4\x0a\xa4\x40");
    EXPECT_FALSE(screen->lines[2][1].shown);

    screen->filmTime = 200;
    screen->LayOutSubtitles();
    EXPECT_TRUE(screen->lines[0][0].shown) << "the end time still shows";
    EXPECT_FLOAT_EQ(screen->lines[0][0].alpha, 0.0f);
    EXPECT_STREQ(screen->lines[1][0].text, "first");
    EXPECT_STREQ(screen->lines[1][1].text, "second") << "at most two lines";
    // Two lines: 720 - (80 - 8) / 2 - 88, 40 apart.
    EXPECT_FLOAT_EQ(screen->lines[1][0].y, 596.0f);
    EXPECT_FLOAT_EQ(screen->lines[1][1].y, 636.0f);
    // This row ended at 120, so the second layout has to hide what the first one showed.
    EXPECT_FALSE(screen->lines[2][0].shown);
    GetMoviePlayer().picture = {};
}

}  // namespace
