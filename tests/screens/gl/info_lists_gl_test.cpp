// The officer information list as a player sees it, on SDL's offscreen driver: the tour's scripted
// player starts a plain new game; on the map a click on the header's officer button opens the
// information list of the player's own officer. Its detail pane is read back on page 0 and, after
// a click on the second tab, on page 1, each against its reference (ZOREL_WRITE_GOLDEN=1 writes
// them anew); a right click closes the list. A second run forms an army of two units round the
// player's officer, opens its command menu on the map and the army information list from the
// menu's information button; the army's pane is read back, then the pane's units button runs the
// army's units list inside it, whose first line opens the unit information list, whose pane is
// read too; right clicks walk back up to the army list and close it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "lists/butai_list.h"
#include "lists/info_bushou_list.h"
#include "lists/info_butai_list.h"
#include "lists/info_gunzei_list.h"
#include "lists/info_list.h"
#include "screens/commands/army_menus.h"
#include "screens/strategy_screen.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tests/support/info_browse_log.h"
#include "text/big5_text.h"
#include "tools/tour/scripted_player.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test::info_lists_scene {
namespace {

constexpr int kIlFrameLimit = 20000;
constexpr int kIlSettleFrames = 40;
constexpr int kIlWaitFrames = 300;
constexpr int kIlGridColumns = 32;
constexpr int kIlGridRows = 18;
constexpr int kIlPortraitPoints = 6;
constexpr int kIlGridTolerance = 8;
// The pane's head labels draw at 20 pixels a glyph, in light ink on the dark face.
constexpr int kIlReadingGlyph = 20;
constexpr int kIlInkLuminance = 120;
constexpr int kIlOfficerButton = 261;

struct IlShot {
    std::string name;
    int page = -1;
    int rows = 0;
    bool portrait = false;
    std::string portraitMisses;
    // The head's reading label, when the view names one: its text, and the span of its ink.
    std::string reading;
    int readingGlyphs = 0;
    int readingSpan = -1;
    int off = -1;
    std::string seen;
    std::string picture;
};

// What a shot reads of the list on top: its window, the page shown and the pane's rows.
struct IlView {
    bool found = false;
    SViewRect rect{};
    int page = -1;
    int rows = 0;
    bool portrait = false;
    SViewRect portraitRect{};
    const CCmnString* reading = nullptr;
};

struct IlScene {
    bool army = false;  // the army's browse in place of the officer's
    int armyId = -1;
    int pickedRows = 0;  // the rows of the army's units list
    std::vector<std::string> browse;  // the lists on top, from the army's on
    int backClicks = 0;
    bool onMap = false;
    bool done = false;
    int frames = 0;
    std::vector<IlShot> shots;
    bool closed = false;
    std::string failure;
};
IlScene g_il;

void IlFail(const std::string& why) {
    if (g_il.failure.empty()) g_il.failure = why;
    g_il.done = true;
    RequestQuit();
}

template <class List>
List* IlFind() {
    for (CCmnControl* control : GetWindowLayers().Layer(kIchiranWindowLayer))
        if (auto* list = dynamic_cast<List*>(control); list != nullptr) return list;
    return nullptr;
}
CInfoIchiranBushouList* IlList() { return IlFind<CInfoIchiranBushouList>(); }
CInfoIchiranGunzeiList* IlArmyList() { return IlFind<CInfoIchiranGunzeiList>(); }
CInfoIchiranButaiList* IlUnitList() { return IlFind<CInfoIchiranButaiList>(); }
CIchiranButaiList* IlUnitPick() { return IlFind<CIchiranButaiList>(); }

IlView IlOfficerView() {
    IlView v;
    const CInfoIchiranBushouList* list = IlList();
    if (list == nullptr) return v;
    const CPrimSprt& portrait = list->pane.head.portrait;
    v = IlView{true,
               list->GetAbsoluteRect(),
               list->GetSelectedTabId(),
               static_cast<int>(list->pane.rows.used),
               !portrait.IsHidden(),
               SViewRect{static_cast<int>(portrait.left), static_cast<int>(portrait.top),
                         static_cast<int>(portrait.right - portrait.left), static_cast<int>(portrait.bottom - portrait.top)}};
    return v;
}
IlView IlArmyView() {
    IlView v;
    const CInfoIchiranGunzeiList* list = IlArmyList();
    if (list == nullptr) return v;
    v = IlView{true, list->GetAbsoluteRect(), 0, static_cast<int>(list->pane.rows.used), false};
    // The head's second label: the leader's reading.
    if (list->pane.labels.used > 1) v.reading = &list->pane.labels.items[1];
    return v;
}
IlView IlUnitView() {
    IlView v;
    const CInfoIchiranButaiList* list = IlUnitList();
    if (list == nullptr) return v;
    v = IlView{true, list->GetAbsoluteRect(), 0, static_cast<int>(list->pane.rows.used), false};
    return v;
}

void IlWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what] {
        if (g_il.done) return true;
        if (condition()) {
            g_il.frames = 0;
            return true;
        }
        if (++g_il.frames > kIlWaitFrames) {
            g_il.frames = 0;
            IlFail("waited in vain for " + what);
            return true;
        }
        return false;
    });
    still::QueueUntilStill(player, kIlSettleFrames);
}

void IlThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_il.done) next();
        return true;
    });
}

// The list window read back once shown, with what its pane painted.
void IlShoot(const std::string& name, IlView (*view)()) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([name, view] {
        if (g_il.done) return true;
        if (!mapgl::FrameRead() && ++g_il.frames <= kIlWaitFrames) return false;
        g_il.frames = 0;
        const IlView v = view();
        if (!v.found) {
            IlFail(name + ": the list is gone");
            return true;
        }
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        IlShot shot;
        shot.name = name;
        shot.page = v.page;
        shot.rows = v.rows;
        shot.portrait = v.portrait;
        if (v.portrait) {
            // The head on the plate: of the portrait's 7 x 7 points, those on the head (about a
            // fifth of the box) against the plate at its corner.
            zorel::probes::SPictureProbe probe = frame.Probe();
            const SViewRect p = v.portraitRect;
            probe.ExpectAgainst("portrait", p, probe.At(p.x + 4, p.y + 4), kIlPortraitPoints);
            shot.portraitMisses = probe.misses;
        }
        if (v.reading != nullptr && v.reading->GetText() != nullptr) {
            // The columns of the label's box (and a glyph past it) that show its light ink.
            shot.reading = v.reading->GetText();
            shot.readingGlyphs = MeasureTextColumns(shot.reading.c_str()) / 2;
            const SViewRect box = v.reading->GetAbsoluteRect();
            const zorel::probes::SPictureProbe probe = frame.Probe();
            int first = -1;
            int last = -1;
            for (int x = box.x; x < box.x + box.width + kIlReadingGlyph; ++x) {
                for (int y = box.y; y < box.y + box.height; ++y) {
                    if (zorel::probes::Luminance(probe.At(x, y)) <= kIlInkLuminance) continue;
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
            }
            shot.readingSpan = first < 0 ? 0 : last - first + 1;
        }
        const SViewRect r = v.rect;
        const SViewRect area{r.x, r.y, r.width, std::min(r.height, static_cast<int>(frame.height) - r.y)};
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kIlGridColumns, kIlGridRows), kIlGridTolerance);
        shot.off = check.off;
        shot.seen = check.seen;
        if (check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        g_il.shots.push_back(shot);
        return true;
    });
}

void IlPhaseClose() {
    tour::GetScriptedPlayer().QueueClickAt(640, 40, 1);
    IlWaitFor([] { return IlList() == nullptr; }, "the list to close");
    tour::GetScriptedPlayer().Queue([] {
        g_il.closed = true;
        g_il.done = true;
        RequestQuit();
        return true;
    });
}

void IlPhaseFamily() {
    CInfoIchiranBushouList* list = IlList();
    if (list == nullptr) {
        IlFail("the list closed by itself");
        return;
    }
    tour::GetScriptedPlayer().QueueClick(list->tab.tabButtons[1]);
    IlWaitFor([] { return IlList() != nullptr && IlList()->GetSelectedTabId() == 1; }, "the family page");
    IlShoot("info_bushou_page1", &IlOfficerView);
    IlThen(&IlPhaseClose);
}

void IlArmyPhaseClose() {
    tour::GetScriptedPlayer().QueueClickAt(640, 40, 1);
    IlWaitFor([] { return IlArmyList() == nullptr; }, "the army list to close");
    tour::GetScriptedPlayer().Queue([] {
        g_il.closed = true;
        g_il.done = true;
        RequestQuit();
        return true;
    });
}

// Right clicks walk back up from the unit list to the army list; each at most a few times.
void IlArmyPhaseBack() {
    if (IlUnitList() == nullptr && IlUnitPick() == nullptr) {
        if (IlArmyList() == nullptr) {
            IlFail("the army list closed with the unit lists");
            return;
        }
        IlArmyPhaseClose();
        return;
    }
    if (++g_il.backClicks > 4) {
        IlFail("right clicks do not walk back to the army list");
        return;
    }
    tour::GetScriptedPlayer().QueueClickAt(640, 40, 1);
    still::QueueUntilStill(tour::GetScriptedPlayer(), kIlSettleFrames);
    IlThen(&IlArmyPhaseBack);
}

void IlArmyPhasePick() {
    CIchiranButaiList* pick = IlUnitPick();
    if (pick == nullptr) {
        IlFail("the units list closed by itself");
        return;
    }
    std::vector<CButai*> rows;
    pick->GetRowRecords(&rows);
    g_il.pickedRows = static_cast<int>(rows.size());
    tour::GetScriptedPlayer().QueueClick(pick->lineObjects[0]);
    IlWaitFor([] { return IlUnitList() != nullptr && !IlUnitList()->IsAnimationRunning(); },
              "the unit information list");
    IlShoot("info_butai_pane", &IlUnitView);
    IlThen(&IlArmyPhaseBack);
}

void IlArmyPhaseUnits() {
    CInfoIchiranGunzeiList* list = IlArmyList();
    if (list == nullptr) {
        IlFail("the army list closed by itself");
        return;
    }
    tour::GetScriptedPlayer().QueueClick(list->paneButtons[0]);
    IlWaitFor([] { return IlUnitPick() != nullptr && !IlUnitPick()->IsAnimationRunning(); }, "the army's units");
    IlThen(&IlArmyPhasePick);
}

void IlArmyPhaseMenu() {
    g_il.armyId = mapgl::FormPlayersArmy(&g_il.failure);
    if (g_il.armyId < 0) {
        IlFail(g_il.failure);
        return;
    }
    CStrategyWinMgr& s = GetStrategyWinMgr();
    COnMapGunzeiCommandWin& menu = s.m_GunzeiCmdWin;
    GunzeiInfoRef ref;
    ref.armyId = g_il.armyId;
    menu.SetGunzei(ref);
    menu.Open();
    menu.SetPosition(560, 260);
    still::QueueUntilStill(tour::GetScriptedPlayer(), kIlSettleFrames);
    tour::GetScriptedPlayer().QueueClick(menu.Button(kArmyMenuInfoId - kArmyMenuMoveId));
    IlWaitFor([] { return IlArmyList() != nullptr && !IlArmyList()->IsAnimationRunning(); },
              "the army information list");
    IlShoot("info_gunzei_pane", &IlArmyView);
    IlThen(&IlArmyPhaseUnits);
}

void IlAfterPass() {
    if (g_il.done || g_il.onMap) return;
    g_il.onMap = true;
    if (g_il.army) {
        IlArmyPhaseMenu();
        return;
    }
    CImageButton* button = GetStrategyWinMgr().m_HeaderWin.Button(kIlOfficerButton);
    if (button == nullptr) {
        IlFail("the header has no officer button");
        return;
    }
    still::QueueUntilStill(tour::GetScriptedPlayer(), kIlSettleFrames);
    tour::GetScriptedPlayer().QueueClick(*button);
    IlWaitFor([] { return IlList() != nullptr; }, "the officer information list");
    IlShoot("info_bushou_page0", &IlOfficerView);
    IlThen(&IlPhaseFamily);
}

void IlCheckFrameLimit() {
    if (g_il.army && (!g_il.browse.empty() || InfoBrowseTopList() == "army info")) NoteInfoBrowseTop(&g_il.browse);
    if (tour::GetScriptedPlayer().Frames() <= kIlFrameLimit || g_il.done) return;
    IlFail("the scene did not come to its end");
}

class InfoListsGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_il = IlScene{};
        g_il.army = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find("Army") !=
                    std::string::npos;
        saved_ = GetInfoBrowseDouble();
        mapgl::MapGameOptions options;
        options.home = "info_lists_home";
        options.clockSpeed = 0;
        options.afterPass = &IlAfterPass;
        options.everyFrame = &IlCheckFrameLimit;
        ASSERT_TRUE(run_.Start(options));
        // The real lists run, not a standing answer.
        InstallInfoBrowseDouble(nullptr);
    }
    void TearDown() override {
        run_.Stop();
        InstallInfoBrowseDouble(saved_);
    }
    InfoBrowseDouble saved_ = nullptr;
    mapgl::MapGameRun run_;
};

TEST_F(InfoListsGlTest, TheHeadersOfficerButtonShowsHisPaneOnItsFirstTwoPages) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_il.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_il.failure.empty()) << g_il.failure;
    ASSERT_EQ(g_il.shots.size(), 2u);
    EXPECT_EQ(g_il.shots[0].page, 0);
    EXPECT_EQ(g_il.shots[1].page, 1);
    // The common part's eleven rows, then the page's own.
    EXPECT_EQ(g_il.shots[0].rows, 11 + 12);
    EXPECT_EQ(g_il.shots[1].rows, 11 + 20);
    for (const IlShot& s : g_il.shots) {
        // His portrait shows in the pane's head, and is not blank.
        EXPECT_TRUE(s.portrait) << s.name;
        EXPECT_EQ(s.portraitMisses, "") << s.name;
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; the grid seen:\n"
                            << s.seen;
    }
    EXPECT_TRUE(g_il.closed) << "the right click did not close the list";
}

TEST_F(InfoListsGlTest, TheArmyMenusInformationButtonShowsTheArmyAndItsUnitsPanes) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_il.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_il.failure.empty()) << g_il.failure;
    ASSERT_EQ(g_il.shots.size(), 2u);
    EXPECT_EQ(g_il.shots[0].name, "info_gunzei_pane");
    EXPECT_EQ(g_il.shots[1].name, "info_butai_pane");
    EXPECT_EQ(g_il.pickedRows, 2) << "the units button lists the army's two units";
    // The leader's reading stands in its box at its glyphs' full width, not squeezed into it: its
    // ink spans all but the last glyph and half of that one.
    const IlShot& army = g_il.shots[0];
    EXPECT_GT(army.readingGlyphs, 0) << "the pane shows no reading of its leader";
    EXPECT_GE(army.readingSpan, (army.readingGlyphs - 1) * kIlReadingGlyph + kIlReadingGlyph / 2)
        << "the reading \"" << army.reading << "\" (" << army.readingGlyphs << " glyphs) drawn squeezed into "
        << army.readingSpan << " pixels, in " << army.picture;
    for (const IlShot& s : g_il.shots) {
        EXPECT_GT(s.rows, 0) << s.name << " painted no rows";
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; the grid seen:\n"
                            << s.seen;
    }
    EXPECT_TRUE(g_il.closed) << "the right clicks did not close both lists";
    // The same walk headless (the lists' own tests click through it) sees the same lists.
    EXPECT_EQ(g_il.browse, ArmyUnitsBrowseLog());
}

}  // namespace
}  // namespace zorel::test::info_lists_scene
