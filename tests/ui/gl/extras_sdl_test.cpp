// The extras reached as a player reaches them, on the sdl back end under SDL's offscreen video
// driver, in a home that holds the demo's system data (the officers a player of the demo has met):
// past the title, the start menu's extras choice opens the
// collection window; its officer entry opens the officer encyclopaedia over the demo scenario,
// whose first line gives a demo officer's page, where a skill marker under the pointer shows its
// balloon, and its picture button the large picture view;
// right clicks go back to the page, the list and the collection, whose film entry opens the film
// gallery with the demo's two films; a right click leaves the gallery for the collection again,
// whose close button gives the start menu back. Each screen is probed in a presented frame once it
// stands settled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/app_main.h"
#include "app/application.h"
#include "app/data_archive.h"
#include "app/frame_services.h"
#include "app/game_steps.h"
#include "app/static_init.h"
#include "library/extras_menu.h"
#include "data/bushou.h"
#include "data/system_data.h"
#include "library/film_gallery.h"
#include "library/meikan_lists.h"
#include "platform/backend.h"
#include "platform/process.h"
#include "platform/sdl/test_events.h"
#include "platform/window.h"
#include "setup/start_menu.h"
#include "tests/library/extras_script.h"
#include "tests/support/golden_file.h"
#include "tests/ui/gl/presented_frame.h"
#include "ui/sprites/layout_anchors.h"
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
    int officerSteps = 0;  // 1 a line chosen, 2 the picture view asked, 3 it left, 4 the page left, 5 the list left
    bool menuAgain = false;
    bool skillHovered = false;  // the pointer sent over the page's first skill marker
    std::string screens;  // the screens the clicks were taken on, one a line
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
SExtrasCheck g_extrasMeikanList;
SExtrasCheck g_extrasMeikanPage;
SExtrasCheck g_extrasMeikanStill;
SExtrasCheck g_extrasSkillBalloon;
// The demo officers the player has met (the demo's system data): 0 (two portraits), 1 (three), 2
// and 4.
constexpr int kExtrasMetOfficers[] = {0, 1, 2, 4};

using zorel::test::FindExtrasShown;

// The screen a click of the player is taken on, as the headless twin notes it.
void NoteExtrasScreen() {
    g_extrasSeen.screens += zorel::test::ShownExtrasScreen();
    g_extrasSeen.screens += '\n';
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

// The encyclopaedia's list: its first lines hold the met officers first, with their names.
void ProbeMeikanList(const CBushouMeikanList& list) {
    for (int i = 0; i < 4; ++i) {
        const CBushouMeikanListLine& line = list.lineObjects[static_cast<std::size_t>(i)];
        const SViewRect r = line.GetAbsoluteRect();
        const std::string name = "line " + std::to_string(i);
        if (line.row.record == nullptr || line.row.record->id != kExtrasMetOfficers[i]) {
            g_extrasMeikanList.misses += name + " holds another officer; ";
            continue;
        }
        // The name's glyphs are thin: a close grid over the name cell against the line's empty end.
        const int unlike = zorel::test::UnlikeClear({r.x + 4, r.y + 4, 64, r.height - 8},
                                                    zorel::test::PresentedPixel(r.x + 860, r.y + 16), 20, 24);
        if (unlike < 20) g_extrasMeikanList.misses += name + " (" + std::to_string(unlike) + " of 400 unlike); ";
    }
    FinishExtrasCheck(g_extrasMeikanList, "meikan_list");
}

// The page: the officer's portrait (not the plain plate) and the picture button.
void ProbeMeikanPage(const CBushouMeikanDetail& page) {
    const SViewPoint at = GetAbsolutePosition(page);
    const SViewRect portrait{at.x + 150, at.y + 110, 190, 260};
    ExpectExtrasElement(g_extrasMeikanPage, "portrait", portrait, zorel::test::PresentedPixel(at.x + 138, at.y + 92), 20);
    const SViewRect b = page.pictureButton.GetAbsoluteRect();
    ExpectExtrasElement(g_extrasMeikanPage, "picture button", b, zorel::test::PresentedPixel(b.x - 6, b.y - 6), 8);
    FinishExtrasCheck(g_extrasMeikanPage, "meikan_page");
}

// The picture view: the portrait at full size on its plate.
void ProbeMeikanStill(const CBushouMeikanStillBase& /*still*/) {
    const SAnchor o = GetDialogAnchor(1000, 542);
    const SViewRect picture{o.x + 300, o.y - 90, 400, 570};
    ExpectExtrasElement(g_extrasMeikanStill, "large portrait", picture, zorel::test::PresentedPixel(o.x + 250, o.y), 20);
    FinishExtrasCheck(g_extrasMeikanStill, "meikan_still");
}

// The page's skill balloon over the hovered marker: its plate and texts stand out of the page.
void ProbeSkillBalloon(const CBushouMeikanDetail& page) {
    // The texts are thin: a close grid over the balloon against its plate inside the frame.
    const SViewRect r = page.skillBalloon.GetAbsoluteRect();
    const int unlike = zorel::test::UnlikeClear({r.x + 8, r.y + 6, r.width - 16, r.height - 12},
                                                zorel::test::PresentedPixel(r.x + r.width - 12, r.y + r.height - 8), 20, 24);
    if (unlike < 20) g_extrasSkillBalloon.misses += "skill balloon (" + std::to_string(unlike) + " of 400 unlike); ";
    FinishExtrasCheck(g_extrasSkillBalloon, "skill_balloon");
}

bool ExtrasStandsStill(const CCmnControl& win) { return !win.IsBusy() && !GetWindowLayers().IsAnyControlBusy(); }

template <class T>
bool WatchExtrasScreen(SExtrasCheck& check, bool (*ready)(const T&), void (*probe)(const T&)) {
    const T* win = FindExtrasShown<T>();
    if (win == nullptr) return false;
    if (!ExtrasStandsStill(*win) || (ready != nullptr && !ready(*win))) return true;
    if (++check.presents == kExtrasSettlePresents && !check.probed) probe(*win);
    return true;
}

// A window the player acts in has stood still for some frames: a window opened in this frame
// starts its open animation only at its first update.
bool ExtrasSettledFor(const CCmnControl& win) {
    static const CCmnControl* last = nullptr;
    static int frames = 0;
    if (&win != last || !ExtrasStandsStill(win)) {
        last = &win;
        frames = 0;
        return false;
    }
    return ++frames >= 10;
}

bool MeikanPortraitShown(const CBushouMeikanDetail& page) { return !page.portrait.IsHidden(); }
bool MeikanStillShown(const CBushouMeikanStillBase& still) { return still.pictureDrawn; }

void WatchExtras() {
    if (WatchExtrasScreen<CBushouMeikanStillBase>(g_extrasMeikanStill, &MeikanStillShown, &ProbeMeikanStill)) return;
    if (const CBushouMeikanDetail* page = FindExtrasShown<CBushouMeikanDetail>();
        page != nullptr && page->skillBalloon.IsVisible()) {
        if (++g_extrasSkillBalloon.presents == kExtrasSettlePresents && !g_extrasSkillBalloon.probed)
            ProbeSkillBalloon(*page);
        return;
    }
    if (WatchExtrasScreen<CBushouMeikanDetail>(g_extrasMeikanPage, &MeikanPortraitShown, &ProbeMeikanPage)) return;
    if (WatchExtrasScreen<CBushouMeikanList>(g_extrasMeikanList, nullptr, &ProbeMeikanList)) return;
    if (const CMovieAppreciationWinBase* gallery = FindExtrasShown<CMovieAppreciationWinBase>(); gallery != nullptr) {
        if (!ExtrasStandsStill(*gallery)) return;
        if (++g_extrasGallery.presents == kExtrasSettlePresents && !g_extrasGallery.probed) ProbeGallery(*gallery);
    } else if (const CCollectionWinBase* collection = FindExtrasShown<CCollectionWinBase>(); collection != nullptr) {
        if (!ExtrasStandsStill(*collection)) return;
        if (++g_extrasCollection.presents == kExtrasSettlePresents && !g_extrasCollection.probed)
            ProbeCollection(*collection);
    }
}

// Whether the next present may be probed: a check is probed at the present that brings its count
// of settled presents to kExtrasSettlePresents, and each present adds at most one.
bool ExtrasMayProbeNext() {
    for (const SExtrasCheck* check : {&g_extrasCollection, &g_extrasGallery, &g_extrasMeikanList, &g_extrasMeikanPage,
                                      &g_extrasMeikanStill, &g_extrasSkillBalloon}) {
        if (!check->probed && check->presents >= kExtrasSettlePresents - 1) return true;
    }
    return false;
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
    } else if (CBushouMeikanStillBase* still = FindExtrasShown<CBushouMeikanStillBase>(); still != nullptr) {
        if (g_extrasMeikanStill.probed && s.officerSteps == 2 && ExtrasSettledFor(*still)) {
            NoteExtrasScreen();
            StartExtrasClick(1, 40, 40, nullptr);
            s.officerSteps = 3;
        }
    } else if (CBushouMeikanDetail* page = FindExtrasShown<CBushouMeikanDetail>(); page != nullptr) {
        if (!ExtrasSettledFor(*page) || !g_extrasMeikanPage.probed) return;
        if (s.officerSteps == 1 && !g_extrasSkillBalloon.probed) {
            // First the pointer rests on a skill marker until its balloon has been looked at.
            if (!s.skillHovered) {
                const SViewRect m = page->skillMarkers[0].GetAbsoluteRect();
                (void)platform::sdl::PushMouseMotion(m.x + m.width / 2, m.y + m.height / 2);
                s.skillHovered = true;
            }
        } else if (s.officerSteps == 1) {
            NoteExtrasScreen();
            StartExtrasClickOn(page->pictureButton);
            s.officerSteps = 2;
        } else if (s.officerSteps == 3) {
            NoteExtrasScreen();
            StartExtrasClick(1, 40, 40, nullptr);
            s.officerSteps = 4;
        }
    } else if (CBushouMeikanList* list = FindExtrasShown<CBushouMeikanList>(); list != nullptr) {
        if (!ExtrasSettledFor(*list) || !g_extrasMeikanList.probed) return;
        if (s.officerSteps == 0) {
            NoteExtrasScreen();
            StartExtrasClickOn(list->lineObjects[0]);
            s.officerSteps = 1;
        } else if (s.officerSteps == 4) {
            NoteExtrasScreen();
            StartExtrasClick(1, 40, 40, nullptr);
            s.officerSteps = 5;
        }
    } else if (CMovieAppreciationWinBase* gallery = FindExtrasShown<CMovieAppreciationWinBase>(); gallery != nullptr) {
        if (g_extrasGallery.probed && !s.galleryLeft && ExtrasStandsStill(*gallery)) {
            NoteExtrasScreen();
            StartExtrasClick(1, 40, 40, nullptr);
            s.galleryLeft = true;
        }
    } else if (CCollectionWinBase* collection = FindExtrasShown<CCollectionWinBase>(); collection != nullptr) {
        if (!g_extrasCollection.probed || !ExtrasStandsStill(*collection)) return;
        if (s.collectionsSeen == 0) {
            NoteExtrasScreen();
            StartExtrasClickOn(collection->entries[kExtrasOfficers - 1]);
            s.collectionsSeen = 1;
        } else if (s.collectionsSeen == 1 && s.officerSteps == 5) {
            NoteExtrasScreen();
            StartExtrasClickOn(collection->entries[kExtrasFilms - 1]);
            s.collectionsSeen = 2;
        } else if (s.collectionsSeen == 2 && s.galleryLeft) {
            NoteExtrasScreen();
            StartExtrasClickOn(collection->closeButton);
            s.collectionsSeen = 3;
        }
    } else if (ExtrasMenuStandsOpen()) {
        // The demo's system data has had its first start: no notice comes over the menu.
        if (!s.extrasChosen) {
            StartExtrasClickOn(FindExtrasShown<CStartMenuBase>()->buttons[kStartChoiceExtras]);
            s.extrasChosen = true;
        } else if (s.collectionsSeen == 3) {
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
        home_ = std::filesystem::temp_directory_path() / ("zorel_extras_sdl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(home_);
        ::setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
        const std::string folder = platform::ExecutableFolder();
        SetDataArchiveFolder(folder.empty() ? std::string(".") : folder);
        g_extrasSeen = SExtrasSeen{};
        g_extrasCollection = g_extrasGallery = SExtrasCheck{};
        g_extrasMeikanList = g_extrasMeikanPage = g_extrasMeikanStill = g_extrasSkillBalloon = SExtrasCheck{};
        SetFlowObserver(&ObserveExtrasFlows);
        // The game's frames pace themselves on the frame clock, without waiting.
        platform::sdl::SetFramesStepped(true);
        ASSERT_TRUE(platform::StartUp());
        ASSERT_STREQ(platform::BackendName(), "sdl");
        // The demo's system data (demo_save/sysdata.zrl beside the programs) in the user folder.
        std::string path;
        ASSERT_TRUE(CreateUserDataFolder() && SystemDataPath(path));
        std::error_code copied;
        std::filesystem::copy_file(std::filesystem::path(folder) / "demo_save" / kSystemDataFileName, path,
                                   std::filesystem::copy_options::overwrite_existing, copied);
        ASSERT_FALSE(copied) << "the demo's system data could not be copied: " << copied.message();
    }
    void TearDown() override {
        SetFlowObserver(nullptr);
        // The scene's hand stays in the frame step's services: the next scene would call it too.
        frame_services::ResetFrameServices();
        platform::ShutDown();
        platform::sdl::SetFramesStepped(false);
        SetDataArchiveFolder(".");
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    std::filesystem::path home_;
};

TEST_F(ExtrasSdlTest, TheStartMenusExtrasShowTheCollectionTheOfficerEncyclopaediaAndTheFilmGallery) {
    int result = -1;
    {
        CStaticObjectsScope staticObjects;
        // The screen is shaded only for the presents a check may read.
        zorel::test::PresentWatch watch(&WatchExtras, &ExtrasMayProbeNext);
        result = AppMain();
    }
    if (g_extrasSeen.frames == 0) GTEST_SKIP() << "the video driver gives no window here";
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(g_extrasSeen.extrasChosen) << "the start menu never stood open";
    EXPECT_TRUE(g_extrasCollection.probed) << "the collection window never stood settled";
    EXPECT_EQ(g_extrasCollection.misses, "") << "the collection in " << g_extrasCollection.picture;
    EXPECT_TRUE(g_extrasMeikanList.probed) << "the officer list never stood settled";
    EXPECT_EQ(g_extrasMeikanList.misses, "") << "the officer list in " << g_extrasMeikanList.picture;
    EXPECT_TRUE(g_extrasMeikanPage.probed) << "the officer page never showed its portrait";
    EXPECT_EQ(g_extrasMeikanPage.misses, "") << "the officer page in " << g_extrasMeikanPage.picture;
    EXPECT_TRUE(g_extrasSkillBalloon.probed) << "the skill balloon never showed over its marker";
    EXPECT_EQ(g_extrasSkillBalloon.misses, "") << "the skill balloon in " << g_extrasSkillBalloon.picture;
    EXPECT_TRUE(g_extrasMeikanStill.probed) << "the picture view never showed its portrait";
    EXPECT_EQ(g_extrasMeikanStill.misses, "") << "the picture view in " << g_extrasMeikanStill.picture;
    EXPECT_EQ(g_extrasSeen.officerSteps, 5) << "back from the view, the page and the list";
    EXPECT_TRUE(g_extrasGallery.probed) << "the film gallery never stood settled";
    EXPECT_EQ(g_extrasGallery.misses, "") << "the gallery in " << g_extrasGallery.picture;
    EXPECT_TRUE(g_extrasSeen.galleryLeft);
    EXPECT_EQ(g_extrasSeen.collectionsSeen, 3) << "the collection came back after the encyclopaedia and the gallery";
    EXPECT_TRUE(g_extrasSeen.menuAgain) << "the start menu came back after the collection closed";
    zorel::test::ExpectMatchesGolden(g_extrasSeen.screens, zorel::test::kExtrasScreensGolden);
}

}  // namespace
