// A new player's first hour of the full-size demo scenario on the headless back ends, played through
// the window's own inputs from the title: the mouse moved, its button pressed and released, keys
// typed, the wheel turned, one step per frame. He plays a ruler whose authority covers several
// cities. The map opens with his city in view; he gives a farming order to another of his cities,
// turning the wheel back until its plate shows and picking it on the map, and a training order,
// finds a third order refused once both his mission letters are out, leads an army out of his city
// at a neighbouring one, picked on the map too, watches it march, and starts the clock. What he
// sees (the camera, the plates on the screen) and the game's records are read to decide where to
// click and to check what came of it; nothing is clicked or set in his place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/app_main.h"
#include "app/field_operate.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/frame_services.h"
#include "app/screen_settings.h"
#include "data/environment.h"
#include "command/sortie_exec.h"
#include "command/sortie_plan.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/dev_order_dlg.h"
#include "dialogs/hensei_dlg.h"
#include "dialogs/kunren_dlg.h"
#include "dialogs/sortie_dlg.h"
#include "rules/gunzei_rules.h"
#include "screens/commands/force_menu_classes.h"
#include "screens/commands/select_city_win.h"
#include "march/target_func.h"
#include "platform/headless/input_feed.h"
#include "platform/input.h"
#include "platform/window.h"
#include "rules/player.h"
#include "march/gunzei_func.h"
#include "text/message_manager.h"
#include "screens/commands/command_ids.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_lookups.h"
#include "rules/candidate_lists.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "screens/commands/gov_office_win.h"
#include "screens/commands/main_command_bar.h"
#include "screens/commands/place_menus.h"
#include "screens/commands/player_dispatch.h"
#include "screens/commands/new_game_opening.h"
#include "render/view_set.h"
#include "screens/strategy_screen.h"
#include "setup/new_game_setup.h"
#include "setup/setup_flow.h"
#include "setup/setup_frame.h"
#include "setup/start_menu.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "tests/app/headless_input_window.h"
#include "tests/app/play_fixture.h"
#include "tests/support/menu_player.h"
#include "tests/support/office_player.h"
#include "tests/support/shown_controls.h"
#include "tests/ui/bare_stations.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test::first_hour {
namespace {

// The full-size scenario of the demo.
constexpr int kFullSizeScenario = 1;
// Frames any one step may wait for what it waits for before the test gives up on it.
constexpr int kStepFrameLimit = 3000;
// Frames the map must stand still before the player looks at it.
constexpr int kStillFrames = 10;
// The march watched: the hours the clock must run (the army leaves the city in the first ones).
constexpr int kMarchHours = 12;
// Frames the clock is given for those hours, far more than the slowest speed needs.
constexpr int kMarchFrameLimit = 12000;
// One notch of the mouse wheel, and the most notches he turns back looking for a city.
constexpr int kWheelNotch = 120;
constexpr int kMostWheelNotches = 4;
// The refusal of an order to an officer who holds no free mission letter.
constexpr int kNoLetterMessage = 10529;
// The government office's domestic and military families, and their commerce, farming and
// training entries.
constexpr int kDomesticFamily = 168;
constexpr int kMilitaryFamily = 169;
constexpr int kCommerceEntry = 178;
constexpr int kFarmingEntry = 179;
constexpr int kTrainingEntry = 182;
// The word of a farming letter and of a training letter that names the city worked on.
constexpr int kFarmingLetterCityWord = 1;
constexpr int kTrainingLetterCityWord = 0;

enum class Step {
    kTitle,
    kMenu,
    kOpening,
    kLeaveTheCity,
    kBackToTheCity,
    kOfficeButton,
    kOfficeEnter,
    kDomesticFamily,
    kFarmingEntry,
    kFarmingCity,
    kFarmingTarget,
    kFarmingOk,
    kFarmingDone,
    kMilitaryFamily,
    kTrainingEntry,
    kTrainingCity,
    kTrainingKind,
    kTrainingTarget,
    kTrainingOk,
    kTrainingDone,
    kDomesticAgain,
    kCommerceEntry,
    kCommerceReason,
    kLeaveTheMenus,
    kLeaveTheMenu,
    kLeaveTheOffice,
    kGateButton,
    kSortieEntry,
    kSortieTarget,
    kSortieTargetConfirm,
    kSortieBase,
    kAutoCompose,
    kCompositionOk,
    kSortieOk,
    kSortieSent,
    kClock,
    kClockStopped,
    kClockRestarted,
    kMarching,
    kDone
};

const char* StepName(Step step) {
    switch (step) {
        case Step::kTitle: return "the title";
        case Step::kMenu: return "the start menu's new game";
        case Step::kOpening: return "the map's opening on the player's city";
        case Step::kLeaveTheCity: return "the right click that leaves the opening's city";
        case Step::kBackToTheCity: return "the Z key that brings the camera back into the player's city";
        case Step::kOfficeButton: return "the bar's office button";
        case Step::kOfficeEnter: return "the office menu's entry into the government office";
        case Step::kDomesticFamily: return "the office's domestic affairs";
        case Step::kFarmingEntry: return "the domestic menu's farming";
        case Step::kFarmingCity: return "the farming's city picked on the map";
        case Step::kFarmingTarget: return "the farming's work target";
        case Step::kFarmingOk: return "the farming dialog's OK";
        case Step::kFarmingDone: return "the farming order given";
        case Step::kMilitaryFamily: return "the office's military affairs";
        case Step::kTrainingEntry: return "the military menu's training";
        case Step::kTrainingCity: return "the training's city picked on the map";
        case Step::kTrainingKind: return "the training's troop kind";
        case Step::kTrainingTarget: return "the training's work target";
        case Step::kTrainingOk: return "the training dialog's OK";
        case Step::kTrainingDone: return "the training order given";
        case Step::kDomesticAgain: return "the office's domestic affairs once more";
        case Step::kCommerceEntry: return "the domestic menu's commerce";
        case Step::kCommerceReason: return "the hint over the refused commerce";
        case Step::kLeaveTheMenus: return "the right click that closes the office's menu after the orders";
        case Step::kLeaveTheMenu: return "the right click that closes the office's menu";
        case Step::kLeaveTheOffice: return "the right click that leaves the office";
        case Step::kGateButton: return "the bar's gate button";
        case Step::kSortieEntry: return "the gate menu's sortie";
        case Step::kSortieTarget: return "the sortie's target picked on the map";
        case Step::kSortieTargetConfirm: return "the sortie's target confirmed";
        case Step::kSortieBase: return "the sortie's base city picked on the map";
        case Step::kAutoCompose: return "the composition's automatic composition";
        case Step::kCompositionOk: return "the composition's OK";
        case Step::kSortieOk: return "the sortie's OK";
        case Step::kSortieSent: return "the sortie dialog closing";
        case Step::kClock: return "the clock's button";
        case Step::kClockStopped: return "the clock stopped by its button";
        case Step::kClockRestarted: return "the clock started again by its button";
        case Step::kMarching: return "the army marching on the map";
        case Step::kDone: return "done";
    }
    return "?";
}

struct Hour {
    Step step = Step::kTitle;
    int stepFrames = 0;
    int still = 0;
    std::string failure;
    // The opening.
    int city = -1;
    float lookAtDistance = -1.0f;
    bool cityInView = false;
    bool plateOnScreen = false;
    std::string plateWhere;
    // The officer chosen in the set-up and the cities of his authority.
    int officer = -1;
    std::vector<int> authority;
    // The orders: the city the dialog opened on, the city clicked on the map, the city the order
    // went to, and whether a letter of his names that city once the order is given.
    bool cityButtonClicked = false;
    int officerTries = 0;
    // The notches of the wheel turned back to bring the cities of a choice into view: for the
    // choice under way, and in all.
    int wheelNotches = 0;
    int wheelNotchesInAll = 0;
    int farmingOpenedOn = -1;
    std::vector<int> farmingCandidates;
    int farmingPicked = -1;
    int farmingCity = -1;
    bool farmingLetter = false;
    bool trainingPickedOnly = false;
    int trainingPicked = -1;
    int trainingCity = -1;
    int trainingKind = -1;
    bool trainingLetter = false;
    // A third order once both letters are out: refused, and the hint under the pointer.
    bool commerceRefused = false;
    std::string commerceReason;
    // The sortie: the target clicked, the target the dialog took, the armies before and after.
    int targetPicked = -1;
    bool targetHostile = false;
    int targetTaken = -1;
    int armiesBefore = 0;
    int army = -1;
    // How far (in node units) the army stood from its base city's place when it first showed.
    double armyStartDistance = -1.0;
    // The army's plate and the date as the clock started, and as they were seen last.
    bool plateSeen = false;
    int plateX0 = 0, plateY0 = 0, plateX = 0, plateY = 0;
    int day0 = -1, hour0 = -1, day = -1, hour = -1;
    // The clock: stopped through the office's orders, running after the sortie, stopped and
    // started again by its button, the date held while stopped.
    bool clockStoppedThroughOrders = false;
    bool clockRunningAfterSortie = false;
    bool clockStoppedByClick = false;
    int stoppedDay = -1, stoppedHour = -1;
    bool dateHeldWhileStopped = false;
};
Hour g_hour;

void GoTo(Step step) {
    g_hour.step = step;
    g_hour.stepFrames = 0;
    g_hour.still = 0;
}

void Fail(const std::string& why) {
    if (g_hour.failure.empty()) g_hour.failure = std::string(StepName(g_hour.step)) + ": " + why;
    GoTo(Step::kDone);
    RequestQuit();
}

vhgl::S_VECTOR4 CityGround(int city) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    if (const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(city))) place->GetWorldPosition(&x, &y, &z);
    return vhgl::S_VECTOR4{x, y, z, 1.0f};
}

// The city's plate as the map shows it this frame, or null.
const COnMapCityInfoWinBase* ShownPlate(int city) {
    const CStrategyWinMgr& screen = GetStrategyWinMgr();
    if (city < 0 || city >= static_cast<int>(kMapCityPlates)) return nullptr;
    const COnMapCityInfoWinBase* plate = &screen.m_CityInfoWins[static_cast<std::size_t>(city)];
    for (int i = 0; i < screen.m_ShownCityCount; ++i)
        if (screen.m_ShownCityWins[static_cast<std::size_t>(i)] == plate && plate->IsVisible()) return plate;
    return nullptr;
}

// The army's plate as the map shows it this frame, or null.
const COnMapGunzeiInfoWinBase* ShownArmyPlate(int army) {
    const CStrategyWinMgr& screen = GetStrategyWinMgr();
    if (army < 0 || army >= static_cast<int>(kMapArmyPlates)) return nullptr;
    const COnMapGunzeiInfoWinBase* plate = &screen.m_GunzeiInfoWins[static_cast<std::size_t>(army)];
    for (int i = 0; i < screen.m_ShownGunzeiCount; ++i)
        if (screen.m_ShownGunzeiWins[static_cast<std::size_t>(i)] == plate && plate->IsVisible()) return plate;
    return nullptr;
}

// A selection's caption bar covers the top of the screen down to about this line.
constexpr int kCaptionBottom = 80;

bool OnScreen(const SViewRect& r, int top = 0) {
    return r.x >= 0 && r.y >= top && r.x + r.width <= GetScreenWidth() && r.y + r.height <= GetScreenHeight();
}

// The shown control with the id, or null.
const CCmnControl* ShownControl(int id) {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (const CCmnControl* control : layers.Layer(layer))
            if (control->GetId() == id && control->IsVisible()) return control;
    return nullptr;
}

bool Clickable(const CCmnControl* control) {
    return control != nullptr && control->IsVisible() && control->IsEnabled() && !GetWindowLayers().IsAnyControlBusy();
}

// The control clicked once it takes clicks, and the step after; false while it waits.
bool ClickWhenReady(const CCmnControl* control, Step next, bool tap = false) {
    if (!Clickable(control)) return false;
    if (tap) g_player.mouse.TapOn(*control);
    else g_player.mouse.ClickOn(*control);
    GoTo(next);
    return true;
}

void ClickPlate(const CCmnControl& plate) {
    const SViewRect r = plate.GetAbsoluteRect();
    g_player.mouse.ClickAt(r.x + r.width / 2, r.y + r.height / 2);
}

// The map at rest: on the screen, play started, the new game's opening over, no window moving and
// the camera at the end of its move. The map takes no input while play starts: the camera stands
// at the whole map through the fade-in, then glides down to the player's city; only then is the
// map his.
bool MapStandsStill() {
    const CCameraCtrl& camera = GetStage().cameraCtrl;
    return GetStrategyWinMgr().IsVisible() && GetGameData().state.isPlaying != 0 && StrategySetupDone != 0 &&
           GetMapFocus().mapInputEnabled && !IsPlayerOpeningPending() && GetCurrentOfficeWin() == nullptr &&
           !GetWindowLayers().IsAnyControlBusy() && camera.step == camera.steps && !camera.IsRestoring();
}
bool StoodStill(bool still) {
    g_hour.still = still ? g_hour.still + 1 : 0;
    return g_hour.still >= kStillFrames;
}

template <class Dialog>
Dialog* Top() {
    return dynamic_cast<Dialog*>(g_CmdDlgTop);
}

const CCmnControl* OfficeButton(int family) {
    CSeichouMainWinBase* office = GetCurrentOfficeWin();
    if (office == nullptr || office->layoutDone == 0) return nullptr;
    return &office->buttons[static_cast<std::size_t>(family - kOfficeFamilies.front().id)];
}

CBtnSubCmdForce* OfficeMenu() {
    for (CCmnControl* control : GetWindowLayers().Layer(kSubMenuLayer)) {
        auto* menu = dynamic_cast<CBtnSubCmdForce*>(control);
        if (menu != nullptr && menu->IsVisible()) return menu;
    }
    return nullptr;
}
const CCmnControl* OfficeMenuEntry(int entry) {
    CBtnSubCmdForce* menu = OfficeMenu();
    return menu != nullptr ? menu->Button(entry) : nullptr;
}

// The map's city choice standing open.
bool ChoosingACity() { return g_SelectCityWin != nullptr && GetStrategyWinMgr().m_TargetPickActive; }

// The wheel turned back one notch over the middle of the map, to see more of it, unless he has
// turned it as far as he will for this choice.
void LookFurther() {
    if (g_hour.wheelNotches >= kMostWheelNotches) return;
    g_player.mouse.MoveTo(GetScreenWidth() / 2, GetScreenHeight() / 2);
    platform::HeadlessInput::PushMouseWheel(-kWheelNotch);
    ++g_hour.wheelNotches;
    ++g_hour.wheelNotchesInAll;
    g_hour.still = 0;
}

// A click on the plate of a candidate of the city choice that the map shows clear of the caption
// bar: never the avoided city, the preferred one when it shows, the shunned one only when no
// other does; false while none is. The choice leaves the camera where it was, over the city he
// stood in: while no candidate he may take shows, he turns the wheel back over the middle of the
// map, a notch at a time, to see more of it.
bool PickACandidate(int* picked, Step next, int avoid, int prefer, int shun) {
    if (!ChoosingACity() || !StoodStill(!GetWindowLayers().IsAnyControlBusy())) return false;
    const CCameraCtrl& camera = GetStage().cameraCtrl;
    if (camera.step != camera.steps) {
        g_hour.still = 0;
        return false;
    }
    const COnMapCityInfoWinBase* best = nullptr;
    int bestCity = -1;
    int bestRank = -1;
    for (const CCity* city : g_SelectCityWin->candidates) {
        if (city->id == avoid) continue;
        const COnMapCityInfoWinBase* plate = ShownPlate(city->id);
        if (plate == nullptr || !OnScreen(plate->GetAbsoluteRect(), kCaptionBottom)) continue;
        const int rank = city->id == prefer ? 2 : city->id == shun ? 0 : 1;
        if (rank <= bestRank) continue;
        best = plate;
        bestCity = city->id;
        bestRank = rank;
    }
    if (best == nullptr) {
        LookFurther();
        return false;
    }
    g_hour.wheelNotches = 0;
    *picked = bestCity;
    ClickPlate(*best);
    GoTo(next);
    return true;
}

// Whether the city lies next to the player's city.
bool IsNeighbourOfHisCity(int city) {
    const CityIdList* neighbours = GetCityRinsetsuList(FindCity(g_hour.city));
    if (neighbours == nullptr || city == g_hour.city) return false;
    for (const std::uint16_t id : *neighbours)
        if (id == city) return true;
    return false;
}

// Whether a mission letter issued by the player's officer names the city in the word given.
bool PlayersLetterNames(int word, int city) {
    const int player = GetPlayerBushouId();
    for (const CNinmujou& letter : GetGameData().ninmujous)
        if (letter.letterKind != 0xFF && letter.letterWordB == player && letter.GetTargetWord(word) == city) return true;
    return false;
}

// The set-up's choice: the first ruler among the candidates whose authority covers two or more
// cities. His orders reach beyond his own city, and as the head of his force he holds two
// mission letters.
int FirstRulerOfSeveralCities() {
    for (const CBushou* officer : PlayerCandidates) {
        if (ReadBushouPost(officer) != kPostRuler) continue;
        std::vector<CCity*> cities;
        ListBushouScopeCities(cities, officer->id, 0, false);
        if (cities.size() < 2) continue;
        g_hour.officer = officer->id;
        for (const CCity* city : cities) g_hour.authority.push_back(city->id);
        return officer->id;
    }
    return -1;
}

int ArmiesOnMap() {
    int n = 0;
    for (const CGunzei& army : GetGameData().gunzeis)
        if (!IsGunzeiUnused(&army)) ++n;
    return n;
}

// The army the player's officer leads, or -1.
int PlayersArmy() {
    const int player = GetPlayerBushouId();
    const CGame& game = GetGameData();
    for (std::size_t i = 0; i < game.gunzeis.size(); ++i)
        if (!IsGunzeiUnused(&game.gunzeis[i]) && game.gunzeis[i].GetLeaderId() == player) return static_cast<int>(i);
    return -1;
}

CCmdShutsujinDlgBase* Sortie() { return dynamic_cast<CCmdShutsujinDlgBase*>(g_CmdDlgTop); }
CCmdHenseiDlgBase* Composition() { return dynamic_cast<CCmdHenseiDlgBase*>(g_CmdDlgTop); }
bool SortieInStep(int step) {
    const CCmdShutsujinDlgBase* d = Sortie();
    return d != nullptr && d->Step() == step && GetStrategyWinMgr().m_TargetPickActive && !GetWindowLayers().IsAnyControlBusy();
}

// A click on an officer the order's list offers: each line shown in turn, until one takes.
bool ClickAnOfficer(const CCmdForceOrderDlg& dialog) {
    if (GetWindowLayers().IsAnyControlBusy()) return false;
    std::vector<const CCmnControl*> lines;
    for (const auto& line : dialog.officerList.buttons)
        if (line.IsVisible() && line.IsEnabled()) lines.push_back(&line);
    if (lines.empty()) return false;
    const SViewRect r = lines[static_cast<std::size_t>(g_hour.officerTries++) % lines.size()]->GetAbsoluteRect();
    g_player.mouse.ClickAt(r.x + r.width / 2, r.y + r.height / 2);
    return true;
}

void LookAtTheOpening() {
    const int city = GetPlayerCityId();
    if (city < 0) return Fail("the player has no city");
    g_hour.city = city;
    const CCameraCtrl& camera = GetStage().cameraCtrl;
    const vhgl::S_VECTOR4 ground = CityGround(city);
    g_hour.lookAtDistance = std::hypot(camera.lookAt.x - ground.x, camera.lookAt.z - ground.z);
    const vhgl::S_VECTOR4 shown = GetMainView().WorldToScreen(ground);
    g_hour.cityInView = shown.w != 0.0f && shown.x >= 0.0f && shown.x < static_cast<float>(GetScreenWidth()) &&
                        shown.y >= 0.0f && shown.y < static_cast<float>(GetScreenHeight());
}

void LookAtThePlate() {
    if (const COnMapCityInfoWinBase* plate = ShownPlate(g_hour.city)) {
        const SViewRect r = plate->GetAbsoluteRect();
        g_hour.plateOnScreen = OnScreen(r);
        g_hour.plateWhere = std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.width) + " x " +
                            std::to_string(r.height);
    }
}

void PlayTheHour() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    switch (g_hour.step) {
        case Step::kTitle: {
            const CTitleControl* title = FindShown<CTitleControl>();
            if (title == nullptr || title->titleState != 4) return;
            // A tap: the press and the release inside one frame.
            g_player.mouse.TapAt(GetScreenWidth() / 2, GetScreenHeight() / 2);
            GoTo(Step::kMenu);
            return;
        }
        case Step::kMenu:
            if (!MenuSettled()) return;
            g_player.mouse.ClickOn(*MenuButton(kStartChoiceNewGame));
            GoTo(Step::kOpening);
            return;
        case Step::kOpening:
            if (!StoodStill(MapStandsStill())) return;
            LookAtTheOpening();
            if (!screen.m_CityFocusOn) {
                LookAtThePlate();
                GoTo(Step::kOfficeButton);
                return;
            }
            // The map opened inside his city: a right click over it steps out, and the plates show.
            g_player.mouse.RightClickAt(GetScreenWidth() / 2, GetScreenHeight() / 2);
            GoTo(Step::kLeaveTheCity);
            return;
        case Step::kLeaveTheCity:
            if (!StoodStill(MapStandsStill() && !screen.m_CityFocusOn && ShownPlate(g_hour.city) != nullptr)) return;
            LookAtThePlate();
            // The Z key brings the camera back into his city, where the bar offers its places.
            platform::HeadlessInput::TapKey(platform::kKeyZ);
            GoTo(Step::kBackToTheCity);
            return;
        case Step::kBackToTheCity:
            if (!StoodStill(MapStandsStill() && screen.m_CityFocusOn)) return;
            GoTo(Step::kOfficeButton);
            return;
        case Step::kOfficeButton:
            // The office is the player's own to work and leave from here.
            ScopedOfficePlayer::Held() = true;
            (void)ClickWhenReady(&screen.m_MainCmdWin.CityButton(cmdid::kCityOffice), Step::kOfficeEnter);
            return;
        case Step::kOfficeEnter:
            // With nothing else to do there, the button leads straight into the office.
            if (GetCurrentOfficeWin() != nullptr) {
                GoTo(Step::kDomesticFamily);
                return;
            }
            (void)ClickWhenReady(ShownControl(cmdid::kOfficeEnter), Step::kDomesticFamily);
            return;
        case Step::kDomesticFamily:
            (void)ClickWhenReady(OfficeButton(kDomesticFamily), Step::kFarmingEntry);
            return;
        case Step::kFarmingEntry:
            (void)ClickWhenReady(OfficeMenuEntry(kFarmingEntry), Step::kFarmingCity);
            return;
        case Step::kFarmingCity: {
            // With several cities to farm the dialog opens on their choice on the map; standing
            // on a city, its city button would bring the choice there.
            const auto* d = Top<CCmdNougyouDlgBase>();
            if (!ChoosingACity() && d != nullptr && d->DialogStep() >= 1 && !g_hour.cityButtonClicked) {
                if (d->cityButton.IsVisible() && !d->cityButton.IsEnabled() && !GetWindowLayers().IsAnyControlBusy())
                    return Fail("the farming dialog offered one city, on " + std::to_string(d->Candidate()->city));
                if (Clickable(&d->cityButton)) {
                    g_hour.farmingOpenedOn = d->Candidate()->city;
                    g_player.mouse.ClickOn(d->cityButton);
                    g_hour.cityButtonClicked = true;
                }
                return;
            }
            // Another city than his own, and than the one the dialog stands on where he has one.
            if (d != nullptr && g_hour.farmingOpenedOn < 0) g_hour.farmingOpenedOn = d->Candidate()->city;
            if (ChoosingACity() && g_hour.farmingCandidates.empty())
                for (const CCity* city : g_SelectCityWin->candidates) g_hour.farmingCandidates.push_back(city->id);
            if (PickACandidate(&g_hour.farmingPicked, Step::kFarmingTarget, g_hour.city, -1, g_hour.farmingOpenedOn))
                g_hour.cityButtonClicked = false;
            return;
        }
        case Step::kFarmingTarget: {
            const auto* d = Top<CCmdNougyouDlgBase>();
            if (d == nullptr || d->DialogStep() < 1 || ChoosingACity()) return;
            for (const CStringButtonBase* b : d->workTarget.row.buttons)
                if (ClickWhenReady(b, Step::kFarmingOk)) return;
            return;
        }
        case Step::kFarmingOk: {
            const auto* d = Top<CCmdNougyouDlgBase>();
            if (d != nullptr && d->DialogStep() == 2) {
                (void)ClickAnOfficer(*d);
                return;
            }
            if (d == nullptr || d->DialogStep() < 3) return;
            g_hour.farmingCity = d->Candidate()->city;
            (void)ClickWhenReady(&d->buttonSet.buttons[0], Step::kFarmingDone);
            return;
        }
        case Step::kFarmingDone:
            if (g_CmdDlgTop != nullptr || OfficeButton(kMilitaryFamily) == nullptr) return;
            g_hour.farmingLetter = PlayersLetterNames(kFarmingLetterCityWord, g_hour.farmingCity);
            GoTo(Step::kMilitaryFamily);
            return;
        case Step::kMilitaryFamily:
            (void)ClickWhenReady(OfficeButton(kMilitaryFamily), Step::kTrainingEntry);
            return;
        case Step::kTrainingEntry:
            (void)ClickWhenReady(OfficeMenuEntry(kTrainingEntry), Step::kTrainingCity);
            return;
        case Step::kTrainingCity: {
            // His own city this time, picked on the map unless the dialog offers it alone.
            const auto* d = Top<CCmdKunrenDlgBase>();
            if (!ChoosingACity() && d != nullptr && d->Candidate()->step >= 1 && !g_hour.cityButtonClicked) {
                if (d->cityButton.IsVisible() && !d->cityButton.IsEnabled() && !GetWindowLayers().IsAnyControlBusy()) {
                    // One city to choose from: the dialog stands on it and offers no choice.
                    g_hour.trainingPickedOnly = true;
                    GoTo(Step::kTrainingKind);
                    return;
                }
                if (Clickable(&d->cityButton)) {
                    g_player.mouse.ClickOn(d->cityButton);
                    g_hour.cityButtonClicked = true;
                }
                return;
            }
            if (PickACandidate(&g_hour.trainingPicked, Step::kTrainingKind, -1, g_hour.city, -1)) g_hour.cityButtonClicked = false;
            return;
        }
        case Step::kTrainingKind: {
            const auto* d = Top<CCmdKunrenDlgBase>();
            if (d == nullptr || d->Candidate()->step < 1 || ChoosingACity()) return;
            for (int kind = 0; kind < kTroopKindButtons; ++kind) {
                if (ClickWhenReady(d->troopKinds.row.buttons[static_cast<std::size_t>(kind)], Step::kTrainingTarget)) {
                    g_hour.trainingKind = kind;
                    return;
                }
            }
            return;
        }
        case Step::kTrainingTarget: {
            const auto* d = Top<CCmdKunrenDlgBase>();
            if (d == nullptr || !d->target.IsVisible()) return;
            for (const CStringButtonBase* b : d->target.row.buttons)
                if (ClickWhenReady(b, Step::kTrainingOk)) return;
            return;
        }
        case Step::kTrainingOk: {
            const auto* d = Top<CCmdKunrenDlgBase>();
            if (d != nullptr && d->Candidate()->step == 3) {
                (void)ClickAnOfficer(*d);
                return;
            }
            if (d == nullptr || d->Candidate()->step < 4) return;
            g_hour.trainingCity = d->Candidate()->city;
            (void)ClickWhenReady(&d->buttonSet.buttons[0], Step::kTrainingDone);
            return;
        }
        case Step::kTrainingDone:
            if (g_CmdDlgTop != nullptr || OfficeButton(kDomesticFamily) == nullptr) return;
            g_hour.trainingLetter = PlayersLetterNames(kTrainingLetterCityWord, g_hour.trainingCity);
            GoTo(Step::kDomesticAgain);
            return;
        case Step::kDomesticAgain:
            (void)ClickWhenReady(OfficeButton(kDomesticFamily), Step::kCommerceEntry);
            return;
        case Step::kCommerceEntry: {
            // Both his letters are out: the menu offers no commerce until one comes back, and
            // says why under the pointer.
            const CCmnControl* entry = OfficeMenuEntry(kCommerceEntry);
            if (entry == nullptr || !entry->IsVisible() || GetWindowLayers().IsAnyControlBusy() || g_hour.stepFrames <= kStillFrames)
                return;
            g_hour.commerceRefused = !entry->IsEnabled();
            const SViewRect r = entry->GetAbsoluteRect();
            g_player.mouse.MoveTo(r.x + r.width / 2, r.y + r.height / 2);
            GoTo(Step::kCommerceReason);
            return;
        }
        case Step::kCommerceReason: {
            // The hint line is asked for in every frame the pointer rests on the entry.
            if (g_hour.stepFrames < 3) return;
            const COneNarrationWin& hint = GetActiveFrame().narration;
            if (hint.IsVisible() && hint.Text() != nullptr) g_hour.commerceReason = hint.Text();
            GoTo(Step::kLeaveTheMenus);
            return;
        }
        case Step::kLeaveTheMenus:
            if (g_CmdDlgTop != nullptr || GetWindowLayers().IsAnyControlBusy()) return;
            g_player.mouse.RightClickAt(GetScreenWidth() / 2, 40);
            GoTo(OfficeMenu() != nullptr ? Step::kLeaveTheMenu : Step::kLeaveTheOffice);
            return;
        case Step::kLeaveTheMenu:
            if (OfficeMenu() != nullptr || GetWindowLayers().IsAnyControlBusy()) return;
            g_player.mouse.RightClickAt(GetScreenWidth() / 2, 40);
            GoTo(Step::kLeaveTheOffice);
            return;
        case Step::kLeaveTheOffice:
            if (!StoodStill(MapStandsStill())) return;
            ScopedOfficePlayer::Held() = false;
            g_hour.armiesBefore = ArmiesOnMap();
            g_hour.clockStoppedThroughOrders = StrategyLoopMode == kLoopPaused && screen.m_HeaderWin.IsClockPaused() &&
                                               GetGameData().state.dayCount == 0 && GetGameData().state.hour == 0;
            GoTo(Step::kGateButton);
            return;
        case Step::kGateButton:
            (void)ClickWhenReady(&screen.m_MainCmdWin.CityButton(cmdid::kCityGate), Step::kSortieEntry);
            return;
        case Step::kSortieEntry:
            (void)ClickWhenReady(ShownControl(cmdid::kGateSortie), Step::kSortieTarget);
            return;
        case Step::kSortieTarget: {
            if (!SortieInStep(0) || !StoodStill(true)) return;
            const CCameraCtrl& camera = GetStage().cameraCtrl;
            if (camera.step != camera.steps) {
                g_hour.still = 0;
                return;
            }
            // A neighbouring city offered as the target whose plate the map shows, one of
            // another force first; while none shows, he looks further.
            const COnMapCityInfoWinBase* best = nullptr;
            int bestCity = -1;
            bool bestHostile = false;
            for (const STargetRef& t : GetSortieTargetList()) {
                if (t.Kind() != TargetKind::Place || t.Index() >= static_cast<int>(kMapCityPlates)) continue;
                if (!IsNeighbourOfHisCity(t.Index())) continue;
                const COnMapCityInfoWinBase* plate = ShownPlate(t.Index());
                if (plate == nullptr || !OnScreen(plate->GetAbsoluteRect(), kCaptionBottom)) continue;
                const bool hostile = GetCityForceIdById(t.Index()) != GetCityForceIdById(g_hour.city);
                if (best != nullptr && (bestHostile || !hostile)) continue;
                best = plate;
                bestCity = t.Index();
                bestHostile = hostile;
            }
            if (best == nullptr) return LookFurther();
            g_hour.wheelNotches = 0;
            g_hour.targetPicked = bestCity;
            g_hour.targetHostile = bestHostile;
            ClickPlate(*best);
            GoTo(Step::kSortieTargetConfirm);
            return;
        }
        case Step::kSortieTargetConfirm: {
            const CCmdShutsujinDlgBase* d = Sortie();
            if (d == nullptr || d->Candidate()->target.IsNone()) return;
            g_hour.targetTaken = d->Candidate()->target.Index();
            (void)ClickWhenReady(&d->buttonSets[0].buttons[0], Step::kSortieBase);
            return;
        }
        case Step::kSortieBase: {
            if (!SortieInStep(1) || !StoodStill(true)) return;
            for (const STargetRef& t : GetSortieBaseCityList()) {
                if (t.Kind() != TargetKind::Place || t.Index() != g_hour.city) continue;
                const COnMapCityInfoWinBase* plate = ShownPlate(t.Index());
                if (plate == nullptr || !OnScreen(plate->GetAbsoluteRect(), kCaptionBottom)) continue;
                ClickPlate(*plate);
                GoTo(Step::kAutoCompose);
                return;
            }
            return;
        }
        case Step::kAutoCompose: {
            CCmdHenseiDlgBase* d = Composition();
            if (d == nullptr) return;
            (void)ClickWhenReady(&d->armyButtons[CCmdHenseiDlgBase::kAutoCompose], Step::kCompositionOk);
            return;
        }
        case Step::kCompositionOk: {
            CCmdHenseiDlgBase* d = Composition();
            if (d == nullptr) return;
            (void)ClickWhenReady(&d->okButton, Step::kSortieOk);
            return;
        }
        case Step::kSortieOk: {
            const CCmdShutsujinDlgBase* d = Sortie();
            if (!SortieInStep(1) || d->PlannedArmies() <= 0) return;
            (void)ClickWhenReady(&d->buttonSets[1].buttons[0], Step::kSortieSent);
            return;
        }
        case Step::kSortieSent:
            if (g_CmdDlgTop != nullptr) return;
            if (g_hour.armyStartDistance < 0.0) {
                // Where the army stands in the first frame it is on the map: at its base city.
                const int army = PlayersArmy();
                const CGunzeiFunc* func = army >= 0 ? GetGunzeiFunc(static_cast<std::uint32_t>(army)) : nullptr;
                const CPlaceFunc* base = GetPlaceFunc(static_cast<std::uint32_t>(g_hour.city));
                if (func != nullptr && func->IsActive() && base != nullptr) {
                    std::int32_t ax = 0, az = 0, bx = 0, bz = 0;
                    func->GetPosition(&ax, &az);
                    base->GetPosition(&bx, &bz);
                    g_hour.armyStartDistance = std::hypot(static_cast<double>(ax - bx), static_cast<double>(az - bz));
                }
            }
            if (!StoodStill(MapStandsStill())) return;
            g_hour.army = PlayersArmy();
            if (g_hour.army < 0) return Fail("the player leads no army on the map");
            GoTo(Step::kClock);
            return;
        case Step::kClock: {
            // The player's own sortie gave the map back to the clock; its button says so, and
            // a click on it stops it.
            g_hour.clockRunningAfterSortie = StrategyLoopMode == kLoopRun && !screen.m_HeaderWin.IsClockPaused();
            (void)ClickWhenReady(&screen.m_HeaderWin.timeControl.button,
                                 g_hour.clockRunningAfterSortie ? Step::kClockStopped : Step::kClockRestarted, true);
            return;
        }
        case Step::kClockStopped: {
            const GameStateBlock& state = GetGameData().state;
            if (!g_hour.clockStoppedByClick) {
                if (StrategyLoopMode != kLoopPaused || !screen.m_HeaderWin.IsClockPaused()) return;
                g_hour.clockStoppedByClick = true;
                g_hour.stoppedDay = state.dayCount;
                g_hour.stoppedHour = state.hour;
                g_hour.still = 0;
            }
            // Had the clock run, these frames would have passed an hour at any speed.
            if (!StoodStill(true)) return;
            g_hour.dateHeldWhileStopped = state.dayCount == g_hour.stoppedDay && state.hour == g_hour.stoppedHour;
            (void)ClickWhenReady(&screen.m_HeaderWin.timeControl.button, Step::kClockRestarted, true);
            return;
        }
        case Step::kClockRestarted: {
            if (StrategyLoopMode != kLoopRun) return;
            const GameStateBlock& state = GetGameData().state;
            g_hour.day0 = state.dayCount;
            g_hour.hour0 = state.hour;
            GoTo(Step::kMarching);
            return;
        }
        case Step::kMarching: {
            const GameStateBlock& state = GetGameData().state;
            g_hour.day = state.dayCount;
            g_hour.hour = state.hour;
            if (screen.m_CityFocusOn) {
                // Out of his city with a right click, to watch the road: the plates show again.
                if (!GetWindowLayers().IsAnyControlBusy()) g_player.mouse.RightClickAt(GetScreenWidth() / 2, GetScreenHeight() / 2);
                return;
            }
            const int hoursRun = (state.dayCount - g_hour.day0) * 24 + state.hour - g_hour.hour0;
            const COnMapGunzeiInfoWinBase* plate = ShownArmyPlate(g_hour.army);
            if (plate == nullptr) {
                if (hoursRun >= kMarchHours) {
                    GoTo(Step::kDone);
                    RequestQuit();
                }
                return;
            }
            const SViewRect r = plate->GetAbsoluteRect();
            if (!g_hour.plateSeen) {
                g_hour.plateSeen = true;
                g_hour.plateX0 = r.x;
                g_hour.plateY0 = r.y;
            }
            g_hour.plateX = r.x;
            g_hour.plateY = r.y;
            const int hours = (state.dayCount - g_hour.day0) * 24 + state.hour - g_hour.hour0;
            if (hours >= kMarchHours) {
                GoTo(Step::kDone);
                RequestQuit();
            }
            return;
        }
        case Step::kDone: return;
    }
}

// What the map shows of a city choice, for a step that waited in vain.
std::string Seen() {
    if (!ChoosingACity()) {
        std::string seen = " (no city choice open; dialog ";
        if (const auto* d = dynamic_cast<const CCmdForceOrderDlg*>(g_CmdDlgTop)) {
            seen += typeid(*d).name();
            if (const auto* f = dynamic_cast<const CCmdDevOrderDlg*>(d)) {
                seen += " step " + std::to_string(f->DialogStep()) + " eligible " + std::to_string(f->Candidate()->eligible.size());
            }
            int lines = 0, enabled = 0;
            for (const auto& line : d->officerList.buttons) {
                lines += line.IsVisible() ? 1 : 0;
                enabled += line.IsVisible() && line.IsEnabled() ? 1 : 0;
            }
            seen += " officer lines " + std::to_string(lines) + " enabled " + std::to_string(enabled) + " entries " +
                    std::to_string(d->officerList.entries.size()) + " choose button " + std::to_string(d->chooseButton.IsVisible()) +
                    std::to_string(d->chooseButton.IsEnabled()) + " ok " + std::to_string(d->buttonSet.buttons[0].IsEnabled());
            seen += " city button visible " + std::to_string(d->cityButton.IsVisible()) + " enabled " +
                    std::to_string(d->cityButton.IsEnabled()) + " clicked " + std::to_string(g_hour.cityButtonClicked);
        } else {
            seen += g_CmdDlgTop != nullptr ? typeid(*g_CmdDlgTop).name() : "none";
        }
        if (CBtnSubCmdForce* menu = OfficeMenu()) {
            seen += "; menu of family " + std::to_string(static_cast<int>(menu->Family()));
            if (const CCmnControl* entry = menu->Button(kTrainingEntry))
                seen += ", training visible " + std::to_string(entry->IsVisible()) + " enabled " + std::to_string(entry->IsEnabled()) +
                        " reason " + (menu->Reason(kTrainingEntry) != nullptr ? menu->Reason(kTrainingEntry) : "");
        } else {
            seen += "; no office menu, office " + std::to_string(GetCurrentOfficeWin() != nullptr);
        }
        return seen + ")";
    }
    std::string seen = " (candidates:";
    for (const CCity* city : g_SelectCityWin->candidates) {
        seen += " " + std::to_string(city->id);
        if (const COnMapCityInfoWinBase* plate = ShownPlate(city->id)) {
            const SViewRect r = plate->GetAbsoluteRect();
            seen += " at " + std::to_string(r.x) + "," + std::to_string(r.y);
        }
    }
    const CCameraCtrl& camera = GetStage().cameraCtrl;
    return seen + "; plates shown " + std::to_string(GetStrategyWinMgr().m_ShownCityCount) + ", camera at " +
           std::to_string(camera.lookAt.x) + "," + std::to_string(camera.lookAt.z) + " distance " +
           std::to_string(camera.distance) + ", " + std::to_string(g_hour.wheelNotches) + " notches of the wheel turned back; map input " +
           (GetMapFocus().mapInputEnabled ? "on" : "off") + ")";
}

// Every counted frame, a click under way or not: the step's frame limit.
void WatchTheStep() {
    if (g_hour.step == Step::kDone) return;
    const int limit = g_hour.step == Step::kMarching ? kMarchFrameLimit : kStepFrameLimit;
    if (++g_hour.stepFrames <= limit) return;
    Fail("waited " + std::to_string(limit) + " frames in vain" + Seen());
}

class FirstHourFlowTest : public PlayFixture {
protected:
    void SetUp() override {
        SetUpPlay(true);
        // The stage's static data as start-up reads it: the road graph binds the land's cities
        // to their places, and the bar finds its buttons on the city's model through them.
        ASSERT_TRUE(InitStage());
        ASSERT_TRUE(window_.Open("first hour"));
        g_hour = Hour{};
        g_player = MenuPlayer{};
        g_player.mouse.window = window_.Get();
        g_player.script = &PlayTheHour;
        g_player.watch = &WatchTheStep;
        frame_services::FrameServices services = frame_services::GetFrameServices();
        services.updateSound = &StepMenuPlayer;
        frame_services::InstallFrameServices(services);
        GetEnvironment().playConfig[kFirstStartByte] = 1;  // not a first start: no notice
        ASSERT_TRUE(SetSetupScenario(kFullSizeScenario));
        // The game's messages, as start-up loads them: the menus' reasons and the orders' words
        // read them.
        ASSERT_TRUE(LoadMessageSet());
        // He leads the sortie himself: the dialog answers him, not the standing decline.
        InstallShutsujinDialogDouble(nullptr);
    }
    void TearDown() override {
        g_player = MenuPlayer{};
        InstallShutsujinDialogDouble([](CCmdShutsujinExec&) { return false; });
        ScopedOfficePlayer::Held() = false;
        TitlePending = false;
        GameDataDirty = false;
        window_.Close();
        ResetMapTargets();
        ReleaseMessageSet();
        PlayFixture::TearDown();
    }

private:
    HeadlessInputWindow window_;
    ScopedBareStations stations_;  // the buttons take their sizes from their sprites
};

// The plain new game with the ruler chosen as the player.
NewGameSetupScript& RulerSetupScript() {
    static NewGameSetupScript script = [] {
        NewGameSetupScript ruler = PlainSetupScript();
        ruler.player = &FirstRulerOfSeveralCities;
        return ruler;
    }();
    return script;
}

TEST_F(FirstHourFlowTest, TheFirstHourOfTheFullSizeScenarioIsPlayedThroughTheWindow) {
    SetNewGameSetupScript(&RulerSetupScript());
    TitlePending = true;
    TitleCoverBlack = true;
    EXPECT_EQ(RunGameFlows(), 0);
    ASSERT_GE(g_hour.officer, 0) << "the scenario has no ruler of two or more cities to play";
    ASSERT_TRUE(g_hour.failure.empty()) << g_hour.failure << " [army " << g_hour.army << " plate seen " << g_hour.plateSeen
                                         << " from " << g_hour.plateX0 << "," << g_hour.plateY0 << " to " << g_hour.plateX
                                         << "," << g_hour.plateY << "; day " << g_hour.day0 << " hour " << g_hour.hour0
                                         << " to day " << g_hour.day << " hour " << g_hour.hour << "; loop " << StrategyLoopMode << "]";
    ASSERT_EQ(g_hour.step, Step::kDone) << "the game ended at " << StepName(g_hour.step) << " after " << g_player.frames
                                        << " frames";
    // The opening: the camera on the player's city, its plate on the screen.
    EXPECT_LT(g_hour.lookAtDistance, 1.0f) << "the map opened with the camera's look-at " << g_hour.lookAtDistance
                                           << " world units from the player's city " << g_hour.city;
    EXPECT_TRUE(g_hour.cityInView) << "the map opened with the player's city " << g_hour.city << " out of view (look-at "
                                   << g_hour.lookAtDistance << " from it)";
    EXPECT_TRUE(g_hour.plateOnScreen) << "the plate of the player's city " << g_hour.city << " is not on the screen ("
                                      << g_hour.plateWhere << ")";
    EXPECT_EQ(GetPlayerBushouId(), g_hour.officer) << "the game started with another officer than the one chosen";
    // The farming: the dialog offered his cities on the map, and the order went to the other
    // city whose plate he clicked, with a letter of his naming it.
    EXPECT_NE(g_hour.farmingPicked, g_hour.city) << "the farming's city picked was his own";
    EXPECT_NE(g_hour.farmingPicked, g_hour.farmingOpenedOn) << "the farming dialog offered no city but the one it opened on";
    EXPECT_GE(g_hour.farmingCandidates.size(), 2u) << "the farming offered no choice of cities";
    for (const int city : g_hour.farmingCandidates)
        EXPECT_NE(std::find(g_hour.authority.begin(), g_hour.authority.end(), city), g_hour.authority.end())
            << "the farming offered city " << city << ", outside his authority";
    EXPECT_EQ(g_hour.farmingCity, g_hour.farmingPicked) << "the click on a city's plate did not pick it for the farming";
    EXPECT_TRUE(g_hour.farmingLetter) << "no letter of his names the farming's city " << g_hour.farmingCity;
    // The training, with his second letter: given for the city he picked, his own, with a troop
    // kind chosen.
    EXPECT_GE(g_hour.trainingKind, 0);
    if (!g_hour.trainingPickedOnly) {
        EXPECT_EQ(g_hour.trainingPicked, g_hour.city) << "his own city was not among the training's cities on the map";
        EXPECT_EQ(g_hour.trainingCity, g_hour.trainingPicked) << "the click on a city's plate did not pick it for the training";
    }
    EXPECT_TRUE(g_hour.trainingLetter) << "no letter of his names the training's city " << g_hour.trainingCity;
    // The sortie: the target the dialog took is the city whose plate he clicked, and he leads the
    // army that left.
    EXPECT_GE(g_hour.targetPicked, 0);
    EXPECT_TRUE(IsNeighbourOfHisCity(g_hour.targetPicked)) << "the sortie's target " << g_hour.targetPicked << " is no neighbour of his city";
    EXPECT_EQ(g_hour.targetTaken, g_hour.targetPicked) << "the click on a city's plate did not pick it as the target";
    EXPECT_GE(g_hour.army, 0) << "no army of his on the map";
    EXPECT_GT(ArmiesOnMap(), g_hour.armiesBefore) << "the sortie sent no army";
    // A third order after the two: both his letters are out, so the menu refuses the commerce
    // and its hint says so.
    EXPECT_TRUE(g_hour.commerceRefused) << "the commerce was offered to a ruler whose two letters are taken";
    const std::string noLetter = GetMessage(kNoLetterMessage);
    EXPECT_FALSE(noLetter.empty());
    EXPECT_EQ(g_hour.commerceReason, noLetter) << "the refused commerce's hint";
    // The clock: stopped through the office's orders; the sortie he leads gives the map back to
    // it; its button stops it, the date holds, and the button starts it again.
    EXPECT_TRUE(g_hour.clockStoppedThroughOrders) << "the clock ran before the sortie";
    EXPECT_TRUE(g_hour.clockRunningAfterSortie) << "the clock stood stopped after the player led his army out";
    EXPECT_TRUE(g_hour.clockStoppedByClick) << "a click on the running clock did not stop it";
    EXPECT_TRUE(g_hour.dateHeldWhileStopped) << "the date moved from day " << g_hour.stoppedDay << " hour "
                                             << g_hour.stoppedHour << " while the clock stood stopped";
    EXPECT_GE((g_hour.day - g_hour.day0) * 24 + g_hour.hour - g_hour.hour0, kMarchHours) << "the date did not move";
    // The march: the army sets out from his city, and its plate shows on the map and moves with it.
    EXPECT_GE(g_hour.armyStartDistance, 0.0) << "the army was not seen on the map";
    EXPECT_LT(g_hour.armyStartDistance, 1.0) << "the army appeared " << g_hour.armyStartDistance
                                             << " node units from its base city";
    EXPECT_TRUE(g_hour.plateSeen) << "the army's plate did not show on the map while the clock ran";
    EXPECT_TRUE(g_hour.plateX != g_hour.plateX0 || g_hour.plateY != g_hour.plateY0)
        << "the army's plate stood at " << g_hour.plateX0 << "," << g_hour.plateY0 << " while the army marched";
}

}  // namespace
}  // namespace zorel::test::first_hour
