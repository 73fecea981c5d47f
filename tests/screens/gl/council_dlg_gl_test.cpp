// The council's dialogs as a player sees them, on SDL's offscreen driver at 1280 x 720: the tour's
// scripted player starts a plain new game; on the map the player's ruler calls a council of his
// force, and its order dialog is read back with the participants it offers, then cancelled; then a
// council of his one other corps, whose order dialog opens on that corps as its seat, read back and
// cancelled. Then,
// as at his turn in the council's meeting after two proposals were made, the proposal choice opens;
// the armament button opens its objective dialog on top, whose sliders are moved to their middle and top steps; both are
// read back, and the objective's cancel brings the choice back; its military button opens the military
// objective, read back too, whose target rows must keep each control clear of the others; its cancel
// brings the choice back, whose domestic button opens the domestic objective with its commerce slider
// at the middle step, read back and cancelled, and whose defeat-a-force button asks the map for a
// hostile city and opens that force's objective, read back and cancelled; the choice's right click
// closes it. Last the vote
// shows two proposals of the force (its domestic and armament goals) and is closed by a right
// click. At the end the ruler gives his second city a governor of its own and calls that city's
// council, whose order dialog opens on it, read back and cancelled. Each frame is read against its
// reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "command/council_meeting.h"
#include "command/council_order_commands.h"
#include "command/head_appointments.h"
#include "data/game.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/council_objective_dlg.h"
#include "dialogs/council_order_dlg.h"
#include "dialogs/council_proposal_dlg.h"
#include "dialogs/council_target_dlg.h"
#include "dialogs/council_vote_dlg.h"
#include "march/target_func.h"
#include "screens/commands/select_city_win.h"
#include "rules/bushou_identity.h"
#include "rules/player.h"
#include "text/text_getters.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tools/tour/force_council_view.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::council_scene {
namespace {

constexpr int kCoFrameLimit = 20000;
constexpr int kCoSettleFrames = 40;
constexpr int kCoWaitFrames = 300;
constexpr int kCoGridColumns = 34;
constexpr int kCoGridRows = 22;
constexpr int kCoGridTolerance = 8;
constexpr int kCoWidth = 1280;
constexpr int kCoHeight = 720;
// The armament button of a force council's proposal choice (kinds 4, 1, 2, 3, 0).
constexpr int kCoArmamentButton = 3;
constexpr int kCoMilitaryButton = 1;
constexpr int kCoDomesticButton = 2;
constexpr int kCoDefeatButton = 0;

enum class ECoOpen { kNone, kOrder, kCorpsOrder, kProposal, kVote, kCityOrder };

struct CoShot {
    std::string name;
    int off = -1;
    std::string seen;
    std::string picture;
};

struct CoScene {
    bool onMap = false;
    bool done = false;
    int frames = 0;
    ECoOpen open = ECoOpen::kNone;
    std::vector<CoShot> shots;
    int participantsOffered = 0;
    bool orderClosed = false;
    // The corps council's order: the corps it may order, its seat chosen at the open, the seat
    // button's text on the dialog, and its cancel ending it.
    int corpsOffered = 0;
    bool corpsSeatChosen = false;
    std::string corpsSeatText;
    bool corpsSeatShown = false;
    bool corpsOrderClosed = false;
    // The city council's order, once the ruler has given his second city a governor of its own:
    // its one city the seat at the open, the seat button's text and the governor's row.
    int cityGovernorPost = -1;
    int citiesOffered = 0;
    bool citySeatChosen = false;
    std::string citySeatText;
    std::string cityName;
    std::string cityGovernorText;
    bool cityOrderClosed = false;
    bool objectiveClosed = false;
    // The military objective's rows: the pairs of their controls whose rectangles overlap.
    bool militaryOpened = false;
    std::vector<std::string> rowOverlaps;
    bool domesticClosed = false;
    int domesticCategories = 0;
    int defeatTarget = -1;
    bool defeatClosed = false;
    bool choiceClosed = false;
    bool voteClosed = false;
    int voteRows = 0;
    std::string failure;
};
CoScene g_co;

void CoFail(const std::string& why) {
    if (g_co.failure.empty()) g_co.failure = why;
    g_co.done = true;
    RequestQuit();
}

void CoWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what] {
        if (g_co.done) return true;
        if (condition()) {
            g_co.frames = 0;
            return true;
        }
        if (++g_co.frames > kCoWaitFrames) {
            g_co.frames = 0;
            CoFail("waited in vain for " + what);
            return true;
        }
        return false;
    });
    still::QueueUntilStill(player, kCoSettleFrames);
}

template <class Dialog>
Dialog* CoTop() {
    return dynamic_cast<Dialog*>(g_CmdDlgTop);
}

// The next presented frame, read over the dialog on top (and the strip below it) against the reference.
template <class Dialog>
void CoShoot(const std::string& name) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([name] {
        if (g_co.done) return true;
        if (!mapgl::FrameRead() && ++g_co.frames <= kCoWaitFrames) return false;
        g_co.frames = 0;
        const Dialog* dialog = CoTop<Dialog>();
        if (dialog == nullptr) {
            CoFail(name + ": no dialog open");
            return true;
        }
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewRect r = dialog->GetAbsoluteRect();
        const SViewRect area{r.x, r.y, r.width, std::min(r.height + 60, static_cast<int>(frame.height) - r.y)};
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kCoGridColumns, kCoGridRows), kCoGridTolerance);
        CoShot shot{name, check.off, check.seen, ""};
        if (check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        g_co.shots.push_back(shot);
        return true;
    });
}

void CoThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_co.done) next();
        return true;
    });
}

void CoClick(const CCmnControl* control, const char* what) {
    if (control == nullptr || !control->IsVisible()) {
        CoFail(std::string("no ") + what + " to click");
        return;
    }
    const SViewRect r = control->GetAbsoluteRect();
    tour::GetScriptedPlayer().QueueMove(r.x + r.width / 2, r.y + r.height / 2);
    tour::GetScriptedPlayer().QueueFrames(2);
    tour::GetScriptedPlayer().QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
}

// The button of the set with the id, or null.
const CCmnControl* CoButtonOf(CCmnButtonSet& set, int id) {
    for (CDlgButton& b : set.buttons)
        if (b.GetId() == id) return &b;
    return nullptr;
}

void CoRightClick() { tour::GetScriptedPlayer().QueueClickAt(kCoWidth / 2, 40, 1); }

void CoAsk(ECoOpen what) {
    tour::GetScriptedPlayer().Queue([what] {
        g_co.open = what;
        return true;
    });
}

// The city council: his own corps' cities are governed by himself and by the corps' key retainer,
// so the ruler first appoints officer 942 of his seat governor of his second city, as his governor
// appointment applies it; the council of that city then opens with it as its seat, its name on the
// seat button and its new governor on the governor's row; pictured, then cancelled, which ends it.
constexpr int kCoCityGovernor = 942;
constexpr int kCoCouncilCity = 1;

void CoPhaseCityOrder() {
    CoWaitFor([] {
        const CCmdHyoujouOrderDlg* d = CoTop<CCmdHyoujouOrderDlg>();
        return d != nullptr && d->Kind() == EHyoujouOrder::kCity;
    }, "the city council's order dialog");
    tour::GetScriptedPlayer().Queue([] {
        if (const CCmdHyoujouOrderDlg* d = CoTop<CCmdHyoujouOrderDlg>()) {
            g_co.citySeatText = d->seatButton.GetText() != nullptr ? d->seatButton.GetText() : "";
            g_co.cityName = GetCityName(kCoCouncilCity);
            const char* governor = d->governor.GetItemText(1);
            g_co.cityGovernorText = governor != nullptr ? governor : "";
        }
        return true;
    });
    CoShoot<CCmdHyoujouOrderDlg>("council_city_order_dlg");
    CoThen([] {
        CCmdHyoujouOrderDlg* d = CoTop<CCmdHyoujouOrderDlg>();
        CoClick(d != nullptr ? CoButtonOf(d->buttonSet, kHyoujouOrderCancelId) : nullptr, "city order's cancel button");
        CoWaitFor([] { return g_CmdDlgTop == nullptr; }, "the city order dialog to close");
        tour::GetScriptedPlayer().Queue([] {
            g_co.cityOrderClosed = true;
            g_co.done = true;
            RequestQuit();
            return true;
        });
    });
}

void CoPhaseVote() {
    CoWaitFor([] { return CoTop<CHyoujouHyouketsuDlgBase>() != nullptr; }, "the vote");
    tour::GetScriptedPlayer().Queue([] {
        if (const CHyoujouHyouketsuDlgBase* d = CoTop<CHyoujouHyouketsuDlgBase>()) g_co.voteRows = d->ShownRows();
        return true;
    });
    CoShoot<CHyoujouHyouketsuDlgBase>("council_vote_view");
    CoThen([] {
        CoRightClick();
        CoWaitFor([] { return g_CmdDlgTop == nullptr; }, "the vote to close");
        tour::GetScriptedPlayer().Queue([] {
            g_co.voteClosed = true;
            return true;
        });
        CoAsk(ECoOpen::kCityOrder);
        CoThen(&CoPhaseCityOrder);
    });
}

// The armament objective over the choice: sliders at steps 2 and 4, pictured, then cancelled;
// right clicks then leave the choice.
void CoPhaseMilitary();
void CoPhaseDomestic();
void CoPhaseDefeat();

void CoPhaseArmament() {
    CoWaitFor([] { return CoTop<CHyoujouGunbiMokuhyouDlgBase>() != nullptr; }, "the armament objective");
    tour::GetScriptedPlayer().Queue([] {
        if (CHyoujouGunbiMokuhyouDlgBase* d = CoTop<CHyoujouGunbiMokuhyouDlgBase>()) {
            d->categories[0].slider.value = 2;
            d->categories[3].slider.value = 4;
        }
        return true;
    });
    still::QueueUntilStill(tour::GetScriptedPlayer(), kCoSettleFrames);
    CoShoot<CHyoujouGunbiMokuhyouDlgBase>("council_armament_objective");
    CoThen([] {
        CHyoujouGunbiMokuhyouDlgBase* d = CoTop<CHyoujouGunbiMokuhyouDlgBase>();
        CoClick(d != nullptr ? &d->buttonSet.buttons[1] : nullptr, "objective's cancel button");
        CoWaitFor([] { return CoTop<CHyoujouTeianSentakuDlgBase>() != nullptr; }, "the choice again");
        tour::GetScriptedPlayer().Queue([] {
            g_co.objectiveClosed = true;
            return true;
        });
        CoThen(&CoPhaseMilitary);
    });
}

[[nodiscard]] bool CoOverlap(const SViewRect& a, const SViewRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The military objective over the choice: its rows' buttons, remove buttons and columns must not
// overlap; pictured, then cancelled; a right click then leaves the choice.
void CoPhaseMilitary() {
    CHyoujouTeianSentakuDlgBase* choice = CoTop<CHyoujouTeianSentakuDlgBase>();
    CoClick(choice != nullptr ? &choice->buttons[kCoMilitaryButton] : nullptr, "military button");
    CoWaitFor([] { return CoTop<CHyoujouGunjiMokuhyouDlgBase>() != nullptr; }, "the military objective");
    still::QueueUntilStill(tour::GetScriptedPlayer(), kCoSettleFrames);
    tour::GetScriptedPlayer().Queue([] {
        const CHyoujouGunjiMokuhyouDlgBase* d = CoTop<CHyoujouGunjiMokuhyouDlgBase>();
        if (d == nullptr) return true;
        g_co.militaryOpened = true;
        std::vector<std::pair<std::string, SViewRect>> controls;
        for (std::size_t r = 0; r < d->rows.size(); ++r) {
            const CHyoujouGunjiMokuhyouDlgBase::Row& row = d->rows[r];
            const std::string n = std::to_string(r);
            controls.emplace_back("row button " + n, row.button.GetAbsoluteRect());
            controls.emplace_back("remove button " + n, row.remove.GetAbsoluteRect());
            for (std::size_t c = 0; c < row.columns.size(); ++c)
                controls.emplace_back("column " + std::to_string(c) + " of row " + n, row.columns[c].GetAbsoluteRect());
        }
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                if (CoOverlap(controls[i].second, controls[j].second))
                    g_co.rowOverlaps.push_back(controls[i].first + " over " + controls[j].first);
        return true;
    });
    CoShoot<CHyoujouGunjiMokuhyouDlgBase>("council_military_objective");
    CoThen([] {
        CHyoujouGunjiMokuhyouDlgBase* d = CoTop<CHyoujouGunjiMokuhyouDlgBase>();
        CoClick(d != nullptr ? &d->buttonSet.buttons[1] : nullptr, "military objective's cancel button");
        CoWaitFor([] { return CoTop<CHyoujouTeianSentakuDlgBase>() != nullptr; }, "the choice again");
        CoThen(&CoPhaseDomestic);
    });
}

// The domestic objective over the choice: its three categories with the commerce slider at its
// middle step, pictured, then cancelled; a right click then leaves the choice.
void CoPhaseDomestic() {
    CHyoujouTeianSentakuDlgBase* choice = CoTop<CHyoujouTeianSentakuDlgBase>();
    CoClick(choice != nullptr ? &choice->buttons[kCoDomesticButton] : nullptr, "domestic button");
    CoWaitFor([] { return CoTop<CHyoujouNaiseiMokuhyouDlgBase>() != nullptr; }, "the domestic objective");
    tour::GetScriptedPlayer().Queue([] {
        if (CHyoujouNaiseiMokuhyouDlgBase* d = CoTop<CHyoujouNaiseiMokuhyouDlgBase>()) {
            d->categories[0].slider.value = 2;
            for (const auto& c : d->categories) g_co.domesticCategories += c.IsVisible() ? 1 : 0;
        }
        return true;
    });
    still::QueueUntilStill(tour::GetScriptedPlayer(), kCoSettleFrames);
    CoShoot<CHyoujouNaiseiMokuhyouDlgBase>("council_domestic_objective");
    CoThen([] {
        CHyoujouNaiseiMokuhyouDlgBase* d = CoTop<CHyoujouNaiseiMokuhyouDlgBase>();
        CoClick(d != nullptr ? &d->buttonSet.buttons[1] : nullptr, "domestic objective's cancel button");
        CoWaitFor([] { return CoTop<CHyoujouTeianSentakuDlgBase>() != nullptr; }, "the choice again");
        tour::GetScriptedPlayer().Queue([] {
            g_co.domesticClosed = true;
            return true;
        });
        CoThen(&CoPhaseDefeat);
    });
}

// The defeat of a force: its button asks the map for a city of a hostile force first, the first
// offered is taken, and the objective opens on that city's force; pictured, then cancelled; a right
// click then leaves the choice.
void CoPhaseDefeat() {
    CHyoujouTeianSentakuDlgBase* choice = CoTop<CHyoujouTeianSentakuDlgBase>();
    CoClick(choice != nullptr ? &choice->buttons[kCoDefeatButton] : nullptr, "defeat-a-force button");
    CoWaitFor([] { return g_SelectCityWin != nullptr && GetStrategyWinMgr().m_TargetPickActive; },
              "the map's choice of the force to defeat");
    tour::GetScriptedPlayer().Queue([] {
        const CCmnSelectCityWinBase* window = g_SelectCityWin;
        if (window == nullptr || window->candidates.empty()) {
            CoFail("no city of a force to defeat offered");
            return true;
        }
        const int city = window->candidates.front()->id;
        GetStrategyWinMgr().AddClickedTarget(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(city))));
        return true;
    });
    CoWaitFor([] { return CoTop<CHyoujouDatouMokuhyouDlgBase>() != nullptr; }, "the defeat-a-force objective");
    tour::GetScriptedPlayer().Queue([] {
        if (const CHyoujouDatouMokuhyouDlgBase* d = CoTop<CHyoujouDatouMokuhyouDlgBase>()) g_co.defeatTarget = d->targetForceId;
        return true;
    });
    CoShoot<CHyoujouDatouMokuhyouDlgBase>("council_defeat_objective");
    CoThen([] {
        CHyoujouDatouMokuhyouDlgBase* d = CoTop<CHyoujouDatouMokuhyouDlgBase>();
        CoClick(d != nullptr ? &d->buttonSet.buttons[1] : nullptr, "defeat objective's cancel button");
        CoWaitFor([] { return CoTop<CHyoujouTeianSentakuDlgBase>() != nullptr; }, "the choice again");
        tour::GetScriptedPlayer().Queue([] {
            g_co.defeatClosed = true;
            return true;
        });
        // With proposals made already the choice may be left: a right click ends it.
        CoRightClick();
        CoWaitFor([] { return CoTop<CHyoujouTeianSentakuDlgBase>() == nullptr; }, "the choice to close");
        tour::GetScriptedPlayer().Queue([] {
            g_co.choiceClosed = g_CmdDlgTop == nullptr;
            return true;
        });
        CoAsk(ECoOpen::kVote);
        CoThen(&CoPhaseVote);
    });
}

void CoPhaseProposal() {
    CoWaitFor([] { return CoTop<CHyoujouTeianSentakuDlgBase>() != nullptr; }, "the proposal choice");
    CoShoot<CHyoujouTeianSentakuDlgBase>("council_proposal_choice");
    CoThen([] {
        CHyoujouTeianSentakuDlgBase* d = CoTop<CHyoujouTeianSentakuDlgBase>();
        CoClick(d != nullptr ? &d->buttons[kCoArmamentButton] : nullptr, "armament button");
        CoThen(&CoPhaseArmament);
    });
}

// The corps council as the force menu's order prepares it: the ruler's one other corps is its seat
// at once, so the dialog opens on it with its name on the seat button; pictured, then cancelled,
// which ends it (with one corps there is no seat to go back to).
void CoPhaseCorpsOrder() {
    CoWaitFor([] {
        const CCmdHyoujouOrderDlg* d = CoTop<CCmdHyoujouOrderDlg>();
        return d != nullptr && d->Kind() == EHyoujouOrder::kCorps;
    }, "the corps council's order dialog");
    tour::GetScriptedPlayer().Queue([] {
        if (const CCmdHyoujouOrderDlg* d = CoTop<CCmdHyoujouOrderDlg>()) {
            g_co.corpsSeatText = d->seatButton.GetText() != nullptr ? d->seatButton.GetText() : "";
            g_co.corpsSeatShown = d->seatButton.IsVisible();
        }
        return true;
    });
    CoShoot<CCmdHyoujouOrderDlg>("council_corps_order_dlg");
    CoThen([] {
        CCmdHyoujouOrderDlg* d = CoTop<CCmdHyoujouOrderDlg>();
        CoClick(d != nullptr ? CoButtonOf(d->buttonSet, kHyoujouOrderCancelId) : nullptr, "corps order's cancel button");
        CoWaitFor([] { return g_CmdDlgTop == nullptr; }, "the corps order dialog to close");
        tour::GetScriptedPlayer().Queue([] {
            g_co.corpsOrderClosed = true;
            return true;
        });
        CoAsk(ECoOpen::kProposal);
        CoThen(&CoPhaseProposal);
    });
}

void CoPhaseOrder() {
    CoWaitFor([] { return CoTop<CCmdHyoujouOrderDlg>() != nullptr; }, "the council order dialog");
    CoShoot<CCmdHyoujouOrderDlg>("council_order_dlg");
    CoThen([] {
        CCmdHyoujouOrderDlg* d = CoTop<CCmdHyoujouOrderDlg>();
        CoClick(d != nullptr ? CoButtonOf(d->buttonSet, kHyoujouOrderCancelId) : nullptr, "order's cancel button");
        CoWaitFor([] { return g_CmdDlgTop == nullptr; }, "the order dialog to close");
        tour::GetScriptedPlayer().Queue([] {
            g_co.orderClosed = true;
            return true;
        });
        CoAsk(ECoOpen::kCorpsOrder);
        CoThen(&CoPhaseCorpsOrder);
    });
}

void CoOpenAsked() {
    const ECoOpen what = g_co.open;
    g_co.open = ECoOpen::kNone;
    CBushou* player = GetPlayerBushou();
    if (player == nullptr) return CoFail("no player officer");
    if (what == ECoOpen::kOrder) {
        char reason[256] = {};
        if (!CCmdHyoujouExecBase::CanExecute(EHyoujouOrder::kForce, GetPlayerBushouId(), reason))
            return CoFail(std::string("the ruler may not call his force's council: ") + reason);
        // As the force menu's council order prepares it: the ruler at his home city.
        CCmdHyoujouSeiryokuExec exec;
        exec.param.Reset();
        exec.param.actorId = GetPlayerBushouId();
        exec.param.cityId = player->cityId;
        exec.param.Refresh();
        exec.Init();
        g_co.participantsOffered = static_cast<int>(exec.param.eligible.size());
        (void)RunHyoujouOrderDialog(EHyoujouOrder::kForce, exec.param);
        return;
    }
    if (what == ECoOpen::kCityOrder) {
        CCmdTaishuNinmeiParam appointment;
        appointment.actorId = GetPlayerBushouId();
        appointment.Refresh();
        appointment.targetCityId = kCoCouncilCity;
        appointment.targetBushouId = kCoCityGovernor;
        appointment.silent = 1;
        appointment.Apply();
        g_co.cityGovernorPost = ReadBushouPost(FindBushou(kCoCityGovernor));
        char reason[256] = {};
        if (!CCmdHyoujouExecBase::CanExecute(EHyoujouOrder::kCity, GetPlayerBushouId(), reason))
            return CoFail(std::string("the ruler may not call a city council: ") + reason);
        // As the force menu's city council prepares it: the ruler alone, the seat among his cities.
        CCmdHyoujouToshiExec exec;
        exec.param.Reset();
        exec.param.actorId = GetPlayerBushouId();
        exec.param.Refresh();
        exec.Init();
        g_co.citiesOffered = static_cast<int>(exec.param.cityList.size());
        g_co.citySeatChosen = exec.param.seatValid == 1 && exec.param.cityId == kCoCouncilCity;
        (void)RunHyoujouOrderDialog(EHyoujouOrder::kCity, exec.param);
        return;
    }
    if (what == ECoOpen::kCorpsOrder) {
        char reason[256] = {};
        if (!CCmdHyoujouExecBase::CanExecute(EHyoujouOrder::kCorps, GetPlayerBushouId(), reason))
            return CoFail(std::string("the ruler may not call a corps council: ") + reason);
        // As the force menu's corps council prepares it: the ruler alone, the seat from his corps.
        CCmdHyoujouGundanExec exec;
        exec.param.Reset();
        exec.param.actorId = GetPlayerBushouId();
        exec.param.Refresh();
        exec.Init();
        g_co.corpsOffered = static_cast<int>(exec.param.gundanList.size());
        g_co.corpsSeatChosen = exec.param.seatValid == 1;
        (void)RunHyoujouOrderDialog(EHyoujouOrder::kCorps, exec.param);
        return;
    }
    tour::SForceCouncilView council;
    if (std::string why; !council.Fill(&why)) return CoFail(why);
    if (what == ECoOpen::kProposal) {
        SHyoujouDialogSetting choice = council.Setting(0);
        (void)RunHyoujouTeianDialog(choice);
        return;
    }
    SHyoujouDialogSetting vote = council.Setting(2);
    RunHyoujouHyouketsuDialog(vote);
}

void CoAfterPass() {
    if (g_co.done) return;
    if (g_co.open != ECoOpen::kNone) {
        CoOpenAsked();
        return;
    }
    if (g_co.onMap) return;
    g_co.onMap = true;
    still::QueueUntilStill(tour::GetScriptedPlayer(), kCoSettleFrames);
    CoAsk(ECoOpen::kOrder);
    CoThen(&CoPhaseOrder);
}

void CoCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kCoFrameLimit || g_co.done) return;
    CoFail("the scene did not come to its end");
}

class CouncilDlgSceneGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_co = CoScene{};
        mapgl::MapGameOptions options;
        options.home = "council_dlg_home";
        options.clockSpeed = 0;
        options.afterPass = &CoAfterPass;
        options.everyFrame = &CoCheckFrameLimit;
        options.desktopWidth = kCoWidth;
        options.desktopHeight = kCoHeight;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(CouncilDlgSceneGlTest, TheOrderTheProposalChoiceItsFourObjectivesAndTheVote) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_co.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_co.failure.empty()) << g_co.failure;
    ASSERT_EQ(g_co.shots.size(), 9u);
    for (const CoShot& s : g_co.shots)
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; the grid seen:\n"
                            << s.seen;
    EXPECT_GT(g_co.participantsOffered, 0) << "the force's council offered nobody to summon";
    EXPECT_TRUE(g_co.orderClosed) << "the cancel button did not close the order dialog";
    EXPECT_EQ(g_co.corpsOffered, 1) << "the ruler's force has one corps besides his own";
    EXPECT_TRUE(g_co.corpsSeatChosen) << "with one corps the seat is chosen at the open";
    EXPECT_TRUE(g_co.corpsSeatShown) << "the corps order's seat button";
    EXPECT_FALSE(g_co.corpsSeatText.empty()) << "the seat button names the corps";
    EXPECT_TRUE(g_co.corpsOrderClosed) << "the cancel button did not end the corps order dialog";
    EXPECT_EQ(g_co.cityGovernorPost, 8) << "the appointed officer governs the city and holds no other post";
    EXPECT_EQ(g_co.citiesOffered, 1) << "one city of his corps has a governor of its own";
    EXPECT_TRUE(g_co.citySeatChosen) << "with one city the seat is chosen at the open";
    EXPECT_FALSE(g_co.cityName.empty());
    EXPECT_EQ(g_co.citySeatText, g_co.cityName) << "the seat button names the city";
    EXPECT_FALSE(g_co.cityGovernorText.empty()) << "the governor's row names the new governor";
    EXPECT_TRUE(g_co.cityOrderClosed) << "the cancel button did not end the city order dialog";
    EXPECT_TRUE(g_co.objectiveClosed) << "the cancel button did not bring the choice back";
    EXPECT_TRUE(g_co.militaryOpened) << "the military button did not open its objective";
    EXPECT_TRUE(g_co.rowOverlaps.empty()) << g_co.rowOverlaps.size() << " overlaps in the military objective's rows, the first: "
                                          << (g_co.rowOverlaps.empty() ? std::string() : g_co.rowOverlaps.front());
    EXPECT_EQ(g_co.domesticCategories, 3) << "the domestic objective shows commerce, agriculture and culture";
    EXPECT_TRUE(g_co.domesticClosed) << "the domestic objective's cancel did not bring the choice back";
    EXPECT_GE(g_co.defeatTarget, 0) << "the defeat-a-force objective opened on no force";
    EXPECT_TRUE(g_co.defeatClosed) << "the defeat objective's cancel did not bring the choice back";
    EXPECT_TRUE(g_co.choiceClosed) << "the right click did not end the proposal choice";
    EXPECT_EQ(g_co.voteRows, 2) << "the vote shows the two proposals";
    EXPECT_TRUE(g_co.voteClosed) << "the right click did not close the vote";
}

}  // namespace
}  // namespace zorel::test::council_scene
