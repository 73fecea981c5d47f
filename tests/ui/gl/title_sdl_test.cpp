// The game from its start on the sdl back end under SDL's offscreen video driver (no display), as
// a new user meets it: after the opening the title stands over the title film; a click while its
// prompt blinks, sent as the window system sends it, brings the start menu over the film, its
// first start's notice answered with a click on OK. The film's batches (pictures smaller than
// the film's textures in the demo data) reach textures of their own size, and its tint comes back
// to white under the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/frame_services.h"
#include "app/game_steps.h"
#include "app/static_init.h"
#include "engine/device/texture.h"
#include "platform/backend.h"
#include "platform/process.h"
#include "platform/sdl/test_events.h"
#include "platform/window.h"
#include "setup/setup_frame.h"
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

template <class T>
T* FindShown() {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (CCmnControl* control : layers.Layer(layer))
            if (auto* found = dynamic_cast<T*>(control); found != nullptr && found->IsVisible()) return found;
    return nullptr;
}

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
        if (title->titleState == 4 && g_seen.clicks == 0) StartClick(640, 360, nullptr);
    } else if (CCmnConfirmWinBase* notice = FindShown<CCmnConfirmWinBase>(); notice != nullptr) {
        if (!g_seen.noticeAnswered && notice->IsActive()) {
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
        g_seen.pass = -1;
        SetFlowObserver(&ObserveFlows);
        ASSERT_TRUE(platform::StartUp());
        ASSERT_STREQ(platform::BackendName(), "sdl");
    }
    void TearDown() override {
        SetFlowObserver(nullptr);
        platform::ShutDown();
        SetDataArchiveFolder(".");
    }
};

TEST_F(TitleSdlTest, TheTitleAndTheStartMenuStandOverTheTitleFilm) {
    int result = -1;
    {
        CStaticObjectsScope staticObjects;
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
}

}  // namespace
