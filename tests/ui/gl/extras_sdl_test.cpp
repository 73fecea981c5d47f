// The extras reached as a player reaches them, on the sdl back end under SDL's offscreen video
// driver: past the title and the first start's notice, the start menu's extras choice opens the
// collection window; its film entry opens the film gallery with the demo's two films; a right
// click leaves the gallery for the collection again, whose close button gives the start menu
// back. Each screen is probed in a presented frame once it stands settled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/frame_services.h"
#include "app/game_steps.h"
#include "app/static_init.h"
#include "library/extras_menu.h"
#include "library/film_gallery.h"
#include "platform/backend.h"
#include "platform/process.h"
#include "platform/sdl/test_events.h"
#include "platform/window.h"
#include "setup/start_menu.h"
#include "tests/ui/gl/presented_frame.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kExtrasFrameLimit = 20000;
// Presents a screen stands still before it is probed and the player goes on.
constexpr int kExtrasSettlePresents = 30;

struct SExtrasSeen {
    int frames = 0;
    int pass = -1;  // frames into the current click, -1 none
    int button = 0;
    int x = 0;
    int y = 0;
    const CCmnControl* target = nullptr;
    bool noticeAnswered = false;
    bool extrasChosen = false;
    int collectionsSeen = 0;  // the collection's openings the player acted in
    bool galleryLeft = false;
    bool menuAgain = false;
    void (*handleMessage)() = nullptr;
};
SExtrasSeen g_extrasSeen;

struct SExtrasCheck {
    int presents = 0;
    bool probed = false;
    std::string misses;
    std::string picture;
};
SExtrasCheck g_extrasCollection;
SExtrasCheck g_extrasGallery;

template <class T>
T* FindExtrasShown() {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (CCmnControl* control : layers.Layer(layer))
            if (auto* found = dynamic_cast<T*>(control); found != nullptr && found->IsVisible()) return found;
    return nullptr;
}

bool ExtrasMenuStandsOpen() {
    const CStartMenuBase* menu = FindExtrasShown<CStartMenuBase>();
    if (menu == nullptr) return false;
    const CStartMenuButton& last = menu->buttons[kStartMenuButtons - 1];
    return last.alpha == 255 && last.x == 128;
}

void ExpectExtrasElement(SExtrasCheck& check, const char* name, const SViewRect& r, std::uint32_t backdrop, int least) {
    const int unlike = zorel::test::UnlikeClear({r.x, r.y, r.width, r.height}, backdrop, 7, 24);
    if (unlike < least) check.misses += std::string(name) + " (" + std::to_string(unlike) + " of 49 unlike); ";
}

void FinishExtrasCheck(SExtrasCheck& check, const char* screen) {
    check.probed = true;
    if (check.misses.empty()) return;
    check.picture = (std::filesystem::temp_directory_path() /
                     ("zorel_" + std::string(screen) + "_" + std::to_string(::getpid()) + ".png"))
                        .string();
    if (!zorel::test::WritePresentedFrame(check.picture)) check.picture = "(not written)";
}

// The collection: its four entries and its close button stand out of the back round them.
void ProbeCollection(const CCollectionWinBase& win) {
    for (const CSetupCmdButton& entry : win.entries) {
        const SViewRect r = entry.GetAbsoluteRect();
        const std::string name = "entry " + std::to_string(entry.id);
        ExpectExtrasElement(g_extrasCollection, name.c_str(), r, zorel::test::PresentedPixel(r.x - 30, r.y + r.height / 2),
                            20);
    }
    const SViewRect c = win.closeButton.GetAbsoluteRect();
    ExpectExtrasElement(g_extrasCollection, "close button", c, zorel::test::PresentedPixel(c.x - 20, c.y - 20), 15);
    FinishExtrasCheck(g_extrasCollection, "collection");
}

// The gallery: the demo's two films on their buttons (thumbnail and title), the rest hidden.
void ProbeGallery(const CMovieAppreciationWinBase& win) {
    int shown = 0;
    for (const CMovieButton& button : win.buttons) {
        if (!button.IsVisible()) continue;
        ++shown;
        const SViewRect r = button.GetAbsoluteRect();
        const std::string name = "film button " + std::to_string(button.film);
        ExpectExtrasElement(g_extrasGallery, name.c_str(), r, zorel::test::PresentedPixel(r.x - 12, r.y - 12), 20);
    }
    if (shown != 2) g_extrasGallery.misses += "buttons shown: " + std::to_string(shown) + "; ";
    FinishExtrasCheck(g_extrasGallery, "film_gallery");
}

bool ExtrasStandsStill(const CCmnControl& win) { return !win.IsBusy() && !GetWindowLayers().IsAnyControlBusy(); }

void WatchExtras() {
    if (const CMovieAppreciationWinBase* gallery = FindExtrasShown<CMovieAppreciationWinBase>(); gallery != nullptr) {
        if (!ExtrasStandsStill(*gallery)) return;
        if (++g_extrasGallery.presents == kExtrasSettlePresents && !g_extrasGallery.probed) ProbeGallery(*gallery);
    } else if (const CCollectionWinBase* collection = FindExtrasShown<CCollectionWinBase>(); collection != nullptr) {
        if (!ExtrasStandsStill(*collection)) return;
        if (++g_extrasCollection.presents == kExtrasSettlePresents && !g_extrasCollection.probed)
            ProbeCollection(*collection);
    }
}

void StartExtrasClick(int button, int x, int y, const CCmnControl* target) {
    g_extrasSeen.button = button;
    g_extrasSeen.x = x;
    g_extrasSeen.y = y;
    g_extrasSeen.target = target;
    g_extrasSeen.pass = 0;
}
void StartExtrasClickOn(const CCmnControl& control) {
    const SViewRect r = control.GetAbsoluteRect();
    StartExtrasClick(0, r.x + r.width / 2, r.y + r.height / 2, &control);
}

void StepExtrasClick() {
    SExtrasSeen& s = g_extrasSeen;
    const int p = s.pass;
    if (p == 0) (void)platform::sdl::PushMouseMotion(s.x, s.y);
    if (p == 2 && s.target != nullptr && GetWindowLayers().hovered != s.target) return;
    if (p == 2) (void)platform::sdl::PushMouseButton(s.button, true, s.x, s.y);
    if (p == 4) (void)platform::sdl::PushMouseButton(s.button, false, s.x, s.y);
    s.pass = p >= 6 ? -1 : p + 1;
}

void StepExtrasUser() {
    SExtrasSeen& s = g_extrasSeen;
    if (++s.frames > kExtrasFrameLimit) {
        RequestQuit();
    } else if (s.pass >= 0) {
        StepExtrasClick();
    } else if (const CTitleControl* title = FindExtrasShown<CTitleControl>(); title != nullptr) {
        if (title->titleState == 4 && s.frames % 120 == 0) StartExtrasClick(0, 640, 360, nullptr);
    } else if (CCmnConfirmWinBase* notice = FindExtrasShown<CCmnConfirmWinBase>(); notice != nullptr) {
        if (!s.noticeAnswered && notice->IsActive()) {
            StartExtrasClickOn(notice->okButton);
            s.noticeAnswered = true;
        }
    } else if (CMovieAppreciationWinBase* gallery = FindExtrasShown<CMovieAppreciationWinBase>(); gallery != nullptr) {
        if (g_extrasGallery.probed && !s.galleryLeft && ExtrasStandsStill(*gallery)) {
            StartExtrasClick(1, 40, 40, nullptr);
            s.galleryLeft = true;
        }
    } else if (CCollectionWinBase* collection = FindExtrasShown<CCollectionWinBase>(); collection != nullptr) {
        if (!g_extrasCollection.probed || !ExtrasStandsStill(*collection)) return;
        if (s.collectionsSeen == 0) {
            StartExtrasClickOn(collection->entries[kExtrasFilms - 1]);
            s.collectionsSeen = 1;
        } else if (s.collectionsSeen == 1 && s.galleryLeft) {
            StartExtrasClickOn(collection->closeButton);
            s.collectionsSeen = 2;
        }
    } else if (ExtrasMenuStandsOpen()) {
        // The first start's notice comes over the menu: it is answered first.
        if (!s.extrasChosen && s.noticeAnswered) {
            StartExtrasClickOn(FindExtrasShown<CStartMenuBase>()->buttons[kStartChoiceExtras]);
            s.extrasChosen = true;
        } else if (s.collectionsSeen == 2) {
            s.menuAgain = true;
            RequestQuit();
        }
    }
    if (s.handleMessage != nullptr) s.handleMessage();
}

int ObserveExtrasFlows(int flowIndex, int next) {
    if (flowIndex == kFlowOpening) {
        frame_services::FrameServices services = frame_services::GetFrameServices();
        g_extrasSeen.handleMessage = services.handleOneWindowMessage;
        services.handleOneWindowMessage = &StepExtrasUser;
        frame_services::InstallFrameServices(services);
        if (platform::Window* window = GetInputHostWindow(); window != nullptr && !window->IsActive()) {
            platform::WindowFeed::Activated(*window, true);
        }
        return next;
    }
    return kFlowQuit;
}

class ExtrasSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::string folder = platform::ExecutableFolder();
        SetDataArchiveFolder(folder.empty() ? std::string(".") : folder);
        g_extrasSeen = SExtrasSeen{};
        g_extrasCollection = g_extrasGallery = SExtrasCheck{};
        SetFlowObserver(&ObserveExtrasFlows);
        ASSERT_TRUE(platform::StartUp());
        ASSERT_STREQ(platform::BackendName(), "sdl");
    }
    void TearDown() override {
        SetFlowObserver(nullptr);
        platform::ShutDown();
        SetDataArchiveFolder(".");
    }
};

TEST_F(ExtrasSdlTest, TheStartMenusExtrasShowTheCollectionAndTheFilmGallery) {
    int result = -1;
    {
        CStaticObjectsScope staticObjects;
        zorel::test::PresentWatch watch(&WatchExtras);
        result = AppMain();
    }
    if (g_extrasSeen.frames == 0) GTEST_SKIP() << "the video driver gives no window here";
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(g_extrasSeen.extrasChosen) << "the start menu never stood open";
    EXPECT_TRUE(g_extrasCollection.probed) << "the collection window never stood settled";
    EXPECT_EQ(g_extrasCollection.misses, "") << "the collection in " << g_extrasCollection.picture;
    EXPECT_TRUE(g_extrasGallery.probed) << "the film gallery never stood settled";
    EXPECT_EQ(g_extrasGallery.misses, "") << "the gallery in " << g_extrasGallery.picture;
    EXPECT_TRUE(g_extrasSeen.galleryLeft);
    EXPECT_EQ(g_extrasSeen.collectionsSeen, 2) << "the collection came back after the gallery";
    EXPECT_TRUE(g_extrasSeen.menuAgain) << "the start menu came back after the collection closed";
}

}  // namespace
