// The force's order dialogs as a player sees them, on SDL's offscreen driver at 1280 x 720: the
// tour's scripted player starts a plain new game; on the map the player's officer gives the
// commerce order for the city he stands in (its gold raised so that every work target is offered),
// and the dialog is read back at its work-target step and, a target chosen, at its officer step,
// each against its reference; a right click cancels it. Then the training order for the same city
// opens its dialog, read back once a troop kind is chosen, and its back button closes it.
// Then the player gives the orders as he does, from the government office's menus: military, then
// training, brings the city choice over the map, where a click on a candidate city's plate opens
// the training dialog for that city; its back button closes it; domestic affairs, then farming,
// does the same for the farming dialog, which right clicks cancel; a right click closes the menu
// and another leaves the office.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "data/game.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/dev_order_dlg.h"
#include "dialogs/kunren_dlg.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/commands/force_menu_classes.h"
#include "screens/commands/gov_office_win.h"
#include "screens/commands/select_city_win.h"
#include "screens/mapinfo/city_plate.h"
#include "screens/mapinfo/city_plate_tables.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tests/support/office_player.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"

namespace zorel::test::dev_order_scene {
namespace {

constexpr int kDoFrameLimit = 20000;
constexpr int kDoSettleFrames = 40;
constexpr int kDoWaitFrames = 300;
constexpr int kDoGridColumns = 34;
constexpr int kDoGridRows = 22;
constexpr int kDoGridTolerance = 8;
constexpr int kDoWidth = 1280;
constexpr int kDoHeight = 720;
constexpr int kDoGold = 5000;
constexpr int kDoDomesticFamily = 168;
constexpr int kDoMilitaryFamily = 169;
constexpr int kDoFarmingEntry = 179;
constexpr int kDoTrainingEntry = 182;
// A plate under the caption bar of a selection cannot be clicked.
constexpr int kDoCaptionBottom = 80;

enum class EDoOpen { kNone, kCommerce, kTraining, kOffice };

struct DoShot {
    std::string name;
    int step = -1;
    int off = -1;
    std::string seen;
    std::string picture;
};

struct DoScene {
    bool onMap = false;
    bool done = false;
    int frames = 0;
    EDoOpen open = EDoOpen::kNone;
    std::vector<DoShot> shots;
    bool commerceClosed = false;
    bool trainingClosed = false;
    // The orders given from the office's menus: the city picked on the map, and the city the
    // dialog then stood at (its step 1 or later).
    bool inOffice = false;
    int trainingPicked = -1;
    int trainingCity = -1;
    int farmingPicked = -1;
    int farmingCity = -1;
    bool officeLeft = false;
    int trainingBarsRead = 0;
    std::string pipsSeen;
    std::string pipsMiss;
    std::string pipsPicture;
    std::string failure;
};
DoScene g_do;

void DoFail(const std::string& why) {
    if (g_do.failure.empty()) g_do.failure = why;
    g_do.done = true;
    RequestQuit();
}

void DoWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what] {
        if (g_do.done) return true;
        if (condition()) {
            g_do.frames = 0;
            return true;
        }
        if (++g_do.frames > kDoWaitFrames) {
            g_do.frames = 0;
            DoFail("waited in vain for " + what);
            return true;
        }
        return false;
    });
    still::QueueUntilStill(player, kDoSettleFrames);
}

template <class Dialog>
Dialog* DoTop() {
    return dynamic_cast<Dialog*>(g_CmdDlgTop);
}

int DoStepOf(const CCmdDlgBase* dialog) {
    if (const auto* d = dynamic_cast<const CCmdDevOrderDlg*>(dialog)) return d->DialogStep();
    return -1;
}

template <class Dialog>
void DoShoot(const std::string& name, std::function<int()> step) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([name, step] {
        if (g_do.done) return true;
        if (!mapgl::FrameRead() && ++g_do.frames <= kDoWaitFrames) return false;
        g_do.frames = 0;
        const Dialog* dialog = DoTop<Dialog>();
        if (dialog == nullptr) {
            DoFail(name + ": no dialog open");
            return true;
        }
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewRect r = dialog->GetAbsoluteRect();
        const SViewRect area{r.x, r.y, r.width, std::min(r.height + 60, static_cast<int>(frame.height) - r.y)};
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kDoGridColumns, kDoGridRows), kDoGridTolerance);
        DoShot shot{name, step(), check.off, check.seen, ""};
        if (check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        g_do.shots.push_back(shot);
        return true;
    });
}

void DoThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_do.done) next();
        return true;
    });
}

void DoClick(const CCmnControl* control, const char* what) {
    if (control == nullptr || !control->IsVisible()) {
        DoFail(std::string("no ") + what + " to click");
        return;
    }
    const SViewRect r = control->GetAbsoluteRect();
    tour::GetScriptedPlayer().QueueMove(r.x + r.width / 2, r.y + r.height / 2);
    tour::GetScriptedPlayer().QueueFrames(2);
    tour::GetScriptedPlayer().QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
}

void DoRightClick() { tour::GetScriptedPlayer().QueueClickAt(kDoWidth / 2, 40, 1); }
// On the map below the selection's caption: a city choice is cancelled.
void DoRightClickOnTheMap() { tour::GetScriptedPlayer().QueueClickAt(kDoWidth / 2, kDoHeight / 2, 1); }

void DoAsk(EDoOpen what) {
    tour::GetScriptedPlayer().Queue([what] {
        g_do.open = what;
        return true;
    });
}

void DoPhaseOffice();

// The training dialog: a troop kind chosen, pictured, then closed by its back button.
void DoPhaseTrainingBack() {
    const CCmdKunrenDlgBase* d = DoTop<CCmdKunrenDlgBase>();
    DoClick(d != nullptr ? &d->buttonSet.buttons[1] : nullptr, "training back button");
    DoWaitFor([] { return g_CmdDlgTop == nullptr; }, "the training dialog to close");
    tour::GetScriptedPlayer().Queue([] {
        g_do.trainingClosed = true;
        return true;
    });
    DoThen(&DoPhaseOffice);
}

void DoPhaseTraining() {
    DoWaitFor([] { return DoTop<CCmdKunrenDlgBase>() != nullptr; }, "the training dialog");
    DoThen([] {
        const CCmdKunrenDlgBase* d = DoTop<CCmdKunrenDlgBase>();
        DoClick(d != nullptr ? d->troopKinds.row.buttons[0] : nullptr, "spear button");
        DoWaitFor([] { return DoTop<CCmdKunrenDlgBase>() != nullptr && DoTop<CCmdKunrenDlgBase>()->target.IsVisible(); },
                  "the training work target");
        DoShoot<CCmdKunrenDlgBase>("kunren_dlg_troop_kind", [] { return 2; });
        DoThen(&DoPhaseTrainingBack);
    });
}

void DoPhaseCommerceOfficer() {
    DoShoot<CCmdShougyouDlgBase>("dev_order_commerce_step2",
                                 [] { return DoStepOf(DoTop<CCmdShougyouDlgBase>()); });
    DoThen([] {
        DoRightClick();
        DoWaitFor([] { return g_CmdDlgTop == nullptr; }, "the commerce dialog to close");
        tour::GetScriptedPlayer().Queue([] {
            g_do.commerceClosed = true;
            return true;
        });
        DoAsk(EDoOpen::kTraining);
        DoThen(&DoPhaseTraining);
    });
}

void DoPhaseCommerce() {
    DoWaitFor([] { return DoTop<CCmdShougyouDlgBase>() != nullptr; }, "the commerce dialog");
    DoShoot<CCmdShougyouDlgBase>("dev_order_commerce_step1", [] { return DoStepOf(DoTop<CCmdShougyouDlgBase>()); });
    DoThen([] {
        const CCmdShougyouDlgBase* d = DoTop<CCmdShougyouDlgBase>();
        DoClick(d != nullptr ? d->workTarget.row.buttons[0] : nullptr, "first work target");
        DoWaitFor([] { return DoStepOf(DoTop<CCmdShougyouDlgBase>()) >= 2; }, "the officer step");
        DoThen(&DoPhaseCommerceOfficer);
    });
}

// ---- the orders from the office's menus

const CCmnControl* DoOfficeButton(int family) {
    CSeichouMainWinBase* office = GetCurrentOfficeWin();
    if (office == nullptr) return nullptr;
    return &office->buttons[static_cast<std::size_t>(family - kOfficeFamilies.front().id)];
}

CBtnSubCmdForce* DoMenu() {
    for (CCmnControl* control : GetWindowLayers().Layer(kSubMenuLayer)) {
        auto* menu = dynamic_cast<CBtnSubCmdForce*>(control);
        if (menu != nullptr && menu->IsVisible()) return menu;
    }
    return nullptr;
}

// The office's family button, then the entry of its menu; `then` follows the click on the entry.
void DoGiveOrder(int family, int entry, const char* what, void (*then)()) {
    DoWaitFor(
        [family] {
            const CSeichouMainWinBase* office = GetCurrentOfficeWin();
            const CCmnControl* button = DoOfficeButton(family);
            return office != nullptr && office->layoutDone != 0 && button->IsVisible() && button->IsEnabled();
        },
        std::string("the office's button for ") + what);
    tour::GetScriptedPlayer().Queue([family, entry, what, then] {
        if (g_do.done) return true;
        DoClick(DoOfficeButton(family), "office's family button");
        DoWaitFor(
            [entry] {
                CBtnSubCmdForce* menu = DoMenu();
                return menu != nullptr && menu->Button(entry) != nullptr && menu->Button(entry)->IsVisible();
            },
            std::string("the menu's entry for ") + what);
        tour::GetScriptedPlayer().Queue([entry, then] {
            if (g_do.done) return true;
            DoClick(DoMenu() != nullptr ? DoMenu()->Button(entry) : nullptr, "menu entry");
            DoThen(then);
            return true;
        });
        return true;
    });
}

// The training bars of the candidate cities' plates over the map: three groups of three pips, eight
// pixels apart in a group and forty from group to group, so that the 16 pixels between two groups
// stay the map's own, even (a pip wider than its step runs into them, and its neighbours over it).
void DoReadTrainingPips() {
    constexpr int kPipRows = 10;
    constexpr int kGapTolerance = 40;
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    const zorel::probes::SPictureProbe probe = frame.Probe();
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    for (int i = 0; i < screen.m_ShownCityCount; ++i) {
        const COnMapCityInfoWinBase* plate = screen.m_ShownCityWins[static_cast<std::size_t>(i)];
        const CCmnControl* bar = plate != nullptr ? plate->Pane(ECityPlatePane::kTrainingBar) : nullptr;
        if (bar == nullptr || !plate->IsVisible() || !plate->IsPaneVisible(ECityPlatePane::kTrainingBar)) continue;
        const SViewRect r = bar->GetAbsoluteRect();
        if (r.x < 0 || r.y < kDoCaptionBottom || r.x + 140 > kDoWidth || r.y + 16 > kDoHeight) continue;
        ++g_do.trainingBarsRead;
        for (int gap : {56, 96}) {
            int spread = 0;
            for (int y = r.y + 3; y < r.y + 3 + kPipRows; ++y) {
                const std::uint32_t ground = probe.At(r.x + gap, y);
                for (int x = r.x + gap; x < r.x + gap + 12; ++x) spread = std::max(spread, zorel::probes::SPictureProbe::Distance(probe.At(x, y), ground));
            }
            const std::string seen = "bar at (" + std::to_string(r.x) + ", " + std::to_string(r.y) + "): the gap at +" +
                                     std::to_string(gap) + " spreads " + std::to_string(spread) + "; ";
            g_do.pipsSeen += seen;
            if (spread > kGapTolerance) g_do.pipsMiss += seen;
        }
    }
    if (!g_do.pipsMiss.empty() || mapgl::WritingReferences()) g_do.pipsPicture = mapgl::KeepFrame(frame, "dev_order_training_pips");
}

// The order's city choice over the map: a click on the plate of the first candidate city shown
// clear of the caption bar; the city is written to `picked`, and `then` follows the click.
void DoPickCandidateOnTheMap(int* picked, const char* what, void (*then)()) {
    DoWaitFor([] { return g_SelectCityWin != nullptr && GetStrategyWinMgr().m_TargetPickActive; },
              std::string("the city choice of ") + what);
    tour::GetScriptedPlayer().Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    tour::GetScriptedPlayer().Queue([] {
        if (g_do.done) return true;
        if (!mapgl::FrameRead() && ++g_do.frames <= kDoWaitFrames) return false;
        g_do.frames = 0;
        DoReadTrainingPips();
        return true;
    });
    tour::GetScriptedPlayer().Queue([picked, what, then] {
        if (g_do.done) return true;
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        for (const CCity* city : g_SelectCityWin->candidates) {
            for (int i = 0; i < screen.m_ShownCityCount; ++i) {
                const COnMapCityInfoWinBase* plate = screen.m_ShownCityWins[static_cast<std::size_t>(i)];
                if (plate != &screen.m_CityInfoWins[static_cast<std::size_t>(city->id)] || !plate->IsVisible()) continue;
                const SViewRect r = plate->GetAbsoluteRect();
                if (r.y < kDoCaptionBottom || r.x < 0 || r.x + r.width > kDoWidth || r.y + r.height > kDoHeight) continue;
                *picked = city->id;
                tour::GetScriptedPlayer().QueueMove(r.x + r.width / 2, r.y + r.height / 2);
                tour::GetScriptedPlayer().QueueFrames(2);
                tour::GetScriptedPlayer().QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
                DoThen(then);
                return true;
            }
        }
        DoFail(std::string("no candidate city of ") + what + " shown on the map");
        return true;
    });
}

void DoPhaseLeaveOffice() {
    // A right click closes the menu, another leaves the office.
    tour::GetScriptedPlayer().QueueBack();
    DoWaitFor([] { return DoMenu() == nullptr; }, "the menu to close");
    tour::GetScriptedPlayer().QueueBack();
    DoWaitFor([] { return !g_do.inOffice; }, "the office to be left");
    tour::GetScriptedPlayer().Queue([] {
        g_do.officeLeft = GetCurrentOfficeWin() == nullptr;
        g_do.done = true;
        RequestQuit();
        return true;
    });
}

void DoFarmingPicked() {
    DoWaitFor(
        [] {
            const auto* d = DoTop<CCmdNougyouDlgBase>();
            return d != nullptr && d->IsVisible() && d->DialogStep() >= 1;
        },
        "the farming dialog at the city picked");
    DoThen([] {
        g_do.farmingCity = DoTop<CCmdNougyouDlgBase>()->Candidate()->city;
        // The first right click goes back to the city choice, the second cancels it and the order.
        DoRightClick();
        DoWaitFor([] { return g_SelectCityWin != nullptr && GetStrategyWinMgr().m_TargetPickActive; },
                  "the farming's city choice again");
        DoRightClickOnTheMap();
        DoWaitFor([] { return g_CmdDlgTop == nullptr; }, "the farming dialog to close");
        DoThen(&DoPhaseLeaveOffice);
    });
}

void DoPhaseFarming() {
    DoGiveOrder(kDoDomesticFamily, kDoFarmingEntry, "farming",
                [] { DoPickCandidateOnTheMap(&g_do.farmingPicked, "farming", &DoFarmingPicked); });
}

void DoTrainingPicked() {
    DoWaitFor(
        [] {
            const auto* d = DoTop<CCmdKunrenDlgBase>();
            return d != nullptr && d->IsVisible() && d->Candidate()->step >= 1;
        },
        "the training dialog at the city picked");
    DoThen([] {
        const CCmdKunrenDlgBase* d = DoTop<CCmdKunrenDlgBase>();
        g_do.trainingCity = d->Candidate()->city;
        DoClick(&d->buttonSet.buttons[1], "training back button");
        DoWaitFor([] { return g_CmdDlgTop == nullptr && DoMenu() != nullptr; }, "the training dialog to close");
        DoThen(&DoPhaseFarming);
    });
}

void DoPhaseOffice() {
    // The camera may go anywhere over the land, as far as the demo's cities in its corner, and it
    // stands close over the player's city, as the map opens.
    CCameraCtrl& camera = GetStage().cameraCtrl;
    camera.boundsMin = vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
    camera.boundsMax = vhgl::S_VECTOR4{360000.0f, 10000.0f, 280000.0f, 1.0f};
    if (!mapgl::FocusPlayersCity()) return DoFail("no city of the player's officer");
    still::QueueUntilStill(tour::GetScriptedPlayer(), kDoSettleFrames);
    DoAsk(EDoOpen::kOffice);
    DoGiveOrder(kDoMilitaryFamily, kDoTrainingEntry, "training",
                [] { DoPickCandidateOnTheMap(&g_do.trainingPicked, "training", &DoTrainingPicked); });
}

// The orders run from the map's pass, as the office's menu runs them.
void DoOpenAsked() {
    const EDoOpen what = g_do.open;
    g_do.open = EDoOpen::kNone;
    CBushou* player = GetPlayerBushou();
    if (player == nullptr) return DoFail("no player officer");
    const int city = player->GetPresentCityId();
    CCity* c = FindCity(city);
    if (c == nullptr) return DoFail("the player's officer stands in no city");
    c->kin = std::max(c->kin, kDoGold);
    if (what == EDoOpen::kOffice) {
        // The office is the scene's own to play and leave.
        ScopedOfficePlayer::Held() = true;
        g_do.inOffice = true;
        (void)RunSeichouMainWindow();
        g_do.inOffice = false;
        ScopedOfficePlayer::Held() = false;
        return;
    }
    if (what == EDoOpen::kCommerce) {
        CCmdShougyouParam p;
        p.actor = GetPlayerBushouId();
        p.cities.push_back(c);
        p.city = city;
        p.Refresh();
        p.dialogStep = 1;
        (void)RunDevelopmentOrderDialog(p);
    } else {
        CCmdKunrenParam k;
        k.actor = GetPlayerBushouId();
        k.cities.push_back(c);
        k.Refresh();
        (void)RunTrainingDialog(k);
    }
}

void DoAfterPass() {
    if (g_do.done) return;
    if (g_do.open != EDoOpen::kNone) {
        DoOpenAsked();
        return;
    }
    if (g_do.onMap) return;
    g_do.onMap = true;
    still::QueueUntilStill(tour::GetScriptedPlayer(), kDoSettleFrames);
    DoAsk(EDoOpen::kCommerce);
    DoThen(&DoPhaseCommerce);
}

void DoCheckFrameLimit() {
    // The office is the scene's own while it plays it: the scripted player does not leave it.
    tour::GetScriptedPlayer().keepOffice = g_do.inOffice;
    if (tour::GetScriptedPlayer().Frames() <= kDoFrameLimit || g_do.done) return;
    DoFail("the scene did not come to its end");
}

class DevOrderDlgGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_do = DoScene{};
        mapgl::MapGameOptions options;
        options.home = "dev_order_home";
        options.clockSpeed = 0;
        options.afterPass = &DoAfterPass;
        options.everyFrame = &DoCheckFrameLimit;
        options.desktopWidth = kDoWidth;
        options.desktopHeight = kDoHeight;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override {
        tour::GetScriptedPlayer().keepOffice = false;
        ScopedOfficePlayer::Held() = false;
        run_.Stop();
    }
    mapgl::MapGameRun run_;
};

TEST_F(DevOrderDlgGlTest, TheCommerceDialogAtItsStepsAndTheTrainingDialogThenBothOrdersFromTheOfficeWithACityPickedOnTheMap) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_do.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_do.failure.empty()) << g_do.failure;
    ASSERT_EQ(g_do.shots.size(), 3u);
    const int steps[] = {1, 2, 2};
    for (std::size_t i = 0; i < g_do.shots.size(); ++i) {
        const DoShot& s = g_do.shots[i];
        EXPECT_EQ(s.step, steps[i]) << s.name;
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; the grid seen:\n"
                            << s.seen;
    }
    EXPECT_TRUE(g_do.commerceClosed) << "the right click did not cancel the commerce dialog";
    EXPECT_TRUE(g_do.trainingClosed) << "the back button did not close the training dialog";
    EXPECT_GE(g_do.trainingPicked, 0);
    EXPECT_GT(g_do.trainingBarsRead, 0) << "no candidate city's training bar was read on the map";
    EXPECT_EQ(g_do.pipsMiss, "") << "training pips run over their groups' gaps in " << g_do.pipsPicture << "; all: " << g_do.pipsSeen;
    EXPECT_EQ(g_do.trainingCity, g_do.trainingPicked) << "the training dialog stands at the city clicked on the map";
    EXPECT_GE(g_do.farmingPicked, 0);
    EXPECT_EQ(g_do.farmingCity, g_do.farmingPicked) << "the farming dialog stands at the city clicked on the map";
    EXPECT_TRUE(g_do.officeLeft);
}

}  // namespace
}  // namespace zorel::test::dev_order_scene
