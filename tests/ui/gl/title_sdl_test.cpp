// The game from its start on the sdl back end under SDL's offscreen video driver (no display), as
// a new user meets it: after the opening the title stands over the title film; a click while its
// prompt blinks, sent as the window system sends it, brings the start menu over the film, its
// first start's notice answered with a click on OK. The film's batches (pictures smaller than
// the film's textures in the demo data) reach textures of their own size, and its tint comes back
// to white under the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/frame_services.h"
#include "app/game_steps.h"
#include "app/screen_settings.h"
#include "app/static_init.h"
#include "engine/device/texture.h"
#include "platform/backend.h"
#include "platform/process.h"
#include "platform/sdl/test_events.h"
#include "platform/window.h"
#include "setup/setup_frame.h"
#include "tests/support/shown_controls.h"
#include "tests/ui/gl/presented_frame.h"
#include "tools/windowed_tool.h"
#include "setup/start_menu.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kFrameLimit = 20000;

struct Seen {
    int frames = 0;
    int clicks = 0;       // the title's and the notice's
    int pass = 0;         // frames into the current click, -1 none
    int x = 0;
    int y = 0;
    const CCmnControl* target = nullptr;
    bool noticeAnswered = false;
    bool menuSettled = false;
    int batchesShown = 0;
    bool textureLit = false;
    bool tintWhite = false;
    void (*handleMessage)() = nullptr;
};
Seen g_seen;

using zorel::test::FindShown;

// The start menu's last button has slid in: the menu stands open.
bool MenuStandsOpen() {
    const CStartMenuBase* menu = FindShown<CStartMenuBase>();
    if (menu == nullptr) return false;
    const CStartMenuButton& last = menu->buttons[kStartMenuButtons - 1];
    return last.alpha == 255 && last.x == 128;
}

// Any texel of the slot's first picture that is not zero.
bool SlotTextureLit(const STitleFilmSlot& slot) {
    vhgl::CDX9Texture* texture = slot.textures[0];
    if (texture == nullptr) return false;
    void* bits = nullptr;
    const std::int32_t pitch = texture->LockRect(&bits, 0, vhgl::kTextureLockReadOnly);
    bool lit = false;
    if (bits != nullptr && pitch > 0) {
        const auto* bytes = static_cast<const std::uint8_t*>(bits);
        for (std::int32_t i = 0; i < pitch * 16 && !lit; ++i) lit = bytes[i] != 0;
    }
    texture->UnlockRect(0);
    return lit;
}

// The elements the player must see on each screen, probed once in a presented frame where the
// screen stands settled: each one's box from the screen's layout, and the misses.
struct ScreenCheck {
    bool probed = false;
    int presents = 0;  // frames presented while the screen stood
    std::string misses;
    std::string picture;  // the frame written when something was missed
};
ScreenCheck g_title;
ScreenCheck g_notice;
ScreenCheck g_menu;

// While only the prompt blinks the title draws again inside the prompt's box alone: such a frame
// must show what a whole frame shows. A frame of the second blink drawn so, at one alpha of the
// prompt, against the whole frame of the same alpha a blink later (the title is made to draw that
// one whole). The frames round the second blink's start, its whole frame among them, are left
// unshaded, as the scenes leave the frames they do not read: the title must not build on what
// they left in the back buffer.
constexpr int kBlinkCounter = 160;
constexpr int kWholeCounter = kBlinkCounter + 120;
constexpr int kUnshadedFirst = 116;
constexpr int kUnshadedLast = 130;

struct BlinkCheck {
    std::vector<std::uint32_t> promptOnly;
    int promptOnlyFrames = 0;
    bool drewWhole = false;
    int changed = -1;  // pixels unlike between the two frames
    bool done = false;
};
BlinkCheck g_blink;

// The presented frame's pixels.
bool ReadFrame(std::vector<std::uint32_t>* pixels) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    return device != nullptr && tools::ReadDeviceBackBuffer(device->GetPlatformDevice(), pixels, &width, &height);
}

// Asked after each present: the next frame is shaded, but for those of the blink's counter from
// kUnshadedFirst to kUnshadedLast.
bool ShadesNextFrame() {
    const CTitleControl* title = FindShown<CTitleControl>();
    if (title == nullptr || title->titleState != 4 || g_blink.done) return true;
    const int next = title->counter + 2;
    return next < kUnshadedFirst || next > kUnshadedLast;
}

void WatchBlink(const CTitleControl& title) {
    if (g_blink.done || title.titleState != 4 || !TitleHidesFilm) return;
    g_blink.promptOnlyFrames += title.promptOnly ? 1 : 0;
    if (title.counter == kBlinkCounter && title.promptOnly && !ReadFrame(&g_blink.promptOnly)) {
        g_blink.promptOnly.clear();
    }
    // The next frame is drawn whole, as after a change of the screen.
    if (title.counter == kWholeCounter - 2) const_cast<CTitleControl&>(title).drewCovered = false;
    if (title.counter != kWholeCounter) return;
    g_blink.done = true;
    g_blink.drewWhole = !title.promptOnly;
    std::vector<std::uint32_t> whole;
    if (g_blink.promptOnly.empty() || !ReadFrame(&whole) || whole.size() != g_blink.promptOnly.size()) return;
    g_blink.changed = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) g_blink.changed += whole[i] != g_blink.promptOnly[i] ? 1 : 0;
}

using zorel::test::PixelBox;

// The box shows its element: enough of its probe points differ from the backdrop (the colour
// the layout has round the element, read beside it) or, with a colour, are near it.
void ExpectElement(ScreenCheck& check, const char* name, const PixelBox& box, std::uint32_t backdrop, int least,
                   int grid = 7, int tolerance = 24) {
    const int unlike = zorel::test::UnlikeClear(box, backdrop, grid, tolerance);
    if (unlike < least) {
        check.misses += std::string(name) + " (" + std::to_string(unlike) + " of " + std::to_string(grid * grid) +
                        " points unlike the backdrop); ";
    }
}
void ExpectColour(ScreenCheck& check, const char* name, const PixelBox& box, std::uint32_t colour, int least,
                  int grid = 5, int tolerance = 24) {
    const int near = zorel::test::NearColour(box, colour, tolerance, grid);
    if (near < least) {
        check.misses += std::string(name) + " (" + std::to_string(near) + " of " + std::to_string(grid * grid) +
                        " points near its colour); ";
    }
}
void FinishCheck(ScreenCheck& check, const char* screen) {
    check.probed = true;
    if (check.misses.empty()) return;
    check.picture = (std::filesystem::temp_directory_path() /
                     ("zorel_" + std::string(screen) + "_" + std::to_string(::getpid()) + ".png"))
                        .string();
    if (!zorel::test::WritePresentedFrame(check.picture)) check.picture = "(not written)";
}

// The popup boxes' text colour.
constexpr std::uint32_t kBoxTextColour = 0xFFF0F0F0u;
// The demo title picture's dark red round the logo.
constexpr std::uint32_t kTitlePictureRed = 0xFF370000u;

// At the title: its picture, its logo, the prompt at the top of its blink, the credit line.
void ProbeTitle() {
    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    ExpectColour(g_title, "picture", {w - 56, 100, 24, h - 200}, kTitlePictureRed, 20);
    const PixelBox logo{w / 2 - 430, h * 290 / 720 - 150, 860, 300};
    const PixelBox prompt{w / 2 - 240, h * 556 / 720 - 24, 480, 48};
    const PixelBox credit{w / 2 - 420, h - 66, 840, 48};
    ExpectElement(g_title, "logo", logo, zorel::test::PresentedPixel(w / 2, logo.y - 8), 40);
    ExpectElement(g_title, "prompt", prompt, zorel::test::PresentedPixel(w / 2, prompt.y - 8), 40);
    ExpectElement(g_title, "credit", credit, zorel::test::PresentedPixel(w / 2, credit.y - 8), 40);
    FinishCheck(g_title, "title");
}

// The first start's notice: its box over the menu, its text and its OK button.
void ProbeNotice(const CCmnConfirmWinBase& notice) {
    const SViewRect r = notice.GetAbsoluteRect();
    const SViewRect ok = notice.okButton.GetAbsoluteRect();
    const std::uint32_t outside = zorel::test::PresentedPixel(r.x - 8, r.y + r.height / 2);
    // The box's own face, under its text and beside its button.
    const std::uint32_t face = zorel::test::PresentedPixel(r.x + 20, r.y + 140);
    ExpectElement(g_notice, "box", {r.x, r.y, r.width, r.height}, outside, 40);
    // The box lets what is under it show through: its text is told by its own near-white.
    ExpectColour(g_notice, "text", {r.x + 24, r.y + 16, 400, 28}, kBoxTextColour, 3, 32, 30);
    ExpectElement(g_notice, "ok button", {ok.x, ok.y, ok.width, ok.height}, face, 30);
    FinishCheck(g_notice, "notice");
}

// The start menu stands open: its logo and each of its buttons on the panel.
void ProbeMenu(const CStartMenuBase& menu) {
    // The panel beside an element, at its height (the panel shades from top to bottom).
    const auto panelBeside = [](int y) { return zorel::test::PresentedPixel(100, y); };
    ExpectElement(g_menu, "logo", {132, 27, 328, 112}, panelBeside(27 + 56), 40);
    for (const CStartMenuButton& button : menu.buttons) {
        const SViewRect b = button.GetAbsoluteRect();
        const std::string name = "button " + std::to_string(button.id - kStartMenuFirstId);
        // A button that cannot be chosen (load, without saves) is dimmed, near the panel's shade.
        ExpectElement(g_menu, name.c_str(), {b.x, b.y, b.width, b.height}, panelBeside(b.y + b.height / 2), 30, 7, 12);
    }
    FinishCheck(g_menu, "menu");
}

// Before each present: the screen that stands in the frame, probed once it has settled.
void WatchScreens() {
    if (const CTitleControl* title = FindShown<CTitleControl>(); title != nullptr) {
        if (title->titleState == 4 && CTitleControl::PromptAlpha(4, title->counter) >= 250 && !g_title.probed) {
            ProbeTitle();
        }
        WatchBlink(*title);
    } else if (const CCmnConfirmWinBase* notice = FindShown<CCmnConfirmWinBase>(); notice != nullptr) {
        // Probed once its fade-in is over.
        if (notice->IsActive() && ++g_notice.presents == 40) ProbeNotice(*notice);
    } else if (MenuStandsOpen() && !g_menu.probed) {
        ProbeMenu(*FindShown<CStartMenuBase>());
    }
}

void StartClick(int x, int y, const CCmnControl* target) {
    g_seen.x = x;
    g_seen.y = y;
    g_seen.target = target;
    g_seen.pass = 0;
    ++g_seen.clicks;
}

// A click as the window system reports it: the move, then (once the control under it lights up)
// the press and the release.
void StepClick() {
    const int p = g_seen.pass;
    if (p == 0) (void)platform::sdl::PushMouseMotion(g_seen.x, g_seen.y);
    if (p == 2 && g_seen.target != nullptr && GetWindowLayers().hovered != g_seen.target) return;
    if (p == 2) (void)platform::sdl::PushMouseButton(0, true, g_seen.x, g_seen.y);
    if (p == 4) (void)platform::sdl::PushMouseButton(0, false, g_seen.x, g_seen.y);
    g_seen.pass = p >= 6 ? -1 : p + 1;
}

// Once per frame, before the frame's window messages are handled.
void StepUser() {
    if (++g_seen.frames > kFrameLimit) {
        RequestQuit();
    } else if (g_seen.pass >= 0) {
        StepClick();
    } else if (const CTitleControl* title = FindShown<CTitleControl>(); title != nullptr) {
        if (title->titleState == 4 && g_seen.clicks == 0 && g_title.probed && g_blink.done) {
            StartClick(640, 360, nullptr);
        }
    } else if (CCmnConfirmWinBase* notice = FindShown<CCmnConfirmWinBase>(); notice != nullptr) {
        if (!g_seen.noticeAnswered && notice->IsActive() && g_notice.probed) {
            const SViewRect r = notice->okButton.GetAbsoluteRect();
            StartClick(r.x + r.width / 2, r.y + r.height / 2, &notice->okButton);
            g_seen.noticeAnswered = true;
        }
    } else if (MenuStandsOpen() && CurrentSetupFrame != nullptr) {
        const STitleFilm& film = CurrentSetupFrame->film;
        g_seen.menuSettled = true;
        g_seen.batchesShown = film.batchesShown;
        g_seen.textureLit = SlotTextureLit(film.slots[0]);
        g_seen.tintWhite = film.tintCurrent == kTintWhite;
        // Once the tint has come back to white the user has seen enough.
        if (g_seen.tintWhite) RequestQuit();
    }
    if (g_seen.handleMessage != nullptr) g_seen.handleMessage();
}

// After the opening: the user's hand on the mouse for the setup flow; then the game ends.
int ObserveFlows(int flowIndex, int next) {
    if (flowIndex == kFlowOpening) {
        frame_services::FrameServices services = frame_services::GetFrameServices();
        g_seen.handleMessage = services.handleOneWindowMessage;
        services.handleOneWindowMessage = &StepUser;
        frame_services::InstallFrameServices(services);
        if (platform::Window* window = GetInputHostWindow(); window != nullptr && !window->IsActive()) {
            platform::WindowFeed::Activated(*window, true);
        }
        return next;
    }
    return kFlowQuit;
}

class TitleSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The demo data set built beside the test program; the user's folders are the test's own.
        const std::string folder = platform::ExecutableFolder();
        SetDataArchiveFolder(folder.empty() ? std::string(".") : folder);
        g_seen = Seen{};
        g_title = g_notice = g_menu = ScreenCheck{};
        g_blink = BlinkCheck{};
        g_seen.pass = -1;
        SetFlowObserver(&ObserveFlows);
        // The game's frames pace themselves on the frame clock, without waiting.
        platform::sdl::SetFramesStepped(true);
        ASSERT_TRUE(platform::StartUp());
        ASSERT_STREQ(platform::BackendName(), "sdl");
    }
    void TearDown() override {
        SetFlowObserver(nullptr);
        // The scene's hand stays in the frame step's services: the next scene would call it too.
        frame_services::ResetFrameServices();
        platform::ShutDown();
        platform::sdl::SetFramesStepped(false);
        SetDataArchiveFolder(".");
    }
};

TEST_F(TitleSdlTest, TheTitleAndTheStartMenuStandOverTheTitleFilm) {
    int result = -1;
    {
        CStaticObjectsScope staticObjects;
        zorel::test::PresentWatch watch(&WatchScreens, &ShadesNextFrame);
        result = AppMain();
    }
    if (g_seen.frames == 0) GTEST_SKIP() << "the video driver gives no window here";
    EXPECT_EQ(result, 0);
    EXPECT_GE(g_seen.clicks, 2) << "the title's click and the notice's";
    EXPECT_TRUE(g_seen.noticeAnswered) << "the first start's notice";
    EXPECT_TRUE(g_seen.menuSettled) << "the start menu did not open after the title";
    EXPECT_GE(g_seen.batchesShown, 1) << "no batch of the title film reached its textures";
    EXPECT_TRUE(g_seen.textureLit) << "the film's first picture is empty";
    EXPECT_TRUE(g_seen.tintWhite) << "the film's tint did not come back to white under the menu";
    // The standing title drew its blinking prompt alone, and such a frame showed a whole frame's
    // pixels.
    EXPECT_TRUE(g_blink.done) << "the prompt never blinked twice";
    EXPECT_GT(g_blink.promptOnlyFrames, 0);
    EXPECT_TRUE(g_blink.drewWhole);
    EXPECT_EQ(g_blink.changed, 0) << "pixels of the prompt's blink drawn alone unlike the whole frame's";
    // What the presented frames showed of each screen.
    for (const auto& [screen, check] : {std::pair{"title", &g_title}, {"notice", &g_notice}, {"start menu", &g_menu}}) {
        EXPECT_TRUE(check->probed) << "the " << screen << " never stood settled";
        EXPECT_EQ(check->misses, "") << "the " << screen << " in " << check->picture;
    }
}

}  // namespace
