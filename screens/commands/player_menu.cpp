/*
 * Fills, lays out and answers the six-button menu of the player's officer on the map.
 * RefreshHeight works out the state of the buttons from the officer's situation and from the
 * command objects' own CanExecute, which also write the reason texts. The click handlers bound in
 * Init fire the window's click first and then hand over to the player command functions.
 * RefreshOnMapPlayerCommandWin lets those functions bring the menu up to date through the strategy
 * screen.
 */
#include "screens/commands/player_menu.h"

#include <array>

#include "app/call_log.h"
#include "command/move_command.h"
#include "command/player_joumon_cmd.h"
#include "command/town_commands.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/ninmujou.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_lookups.h"
#include "rules/gunzei_rules.h"
#include "rules/onmap_player_commands.h"
#include "rules/player.h"
#include "rules/stratagem_rules.h"
#include "rules/town.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/routes/map_routes.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr std::array<int, COnMapPlayerCommandWin::kButtons> kPlayerMenuCaptions{1172, 1537, 1525, 600, 637, 13};
// A gap before the way home and before the list.
constexpr unsigned kPlayerMenuGaps = (1u << 2) | (1u << 5);
constexpr int kPlayerMenuLetterKind = 25;
constexpr int kPlayerMenuOnWay = 3;
constexpr int kPlayerMenuFullShare = 100;
// Place numbers below this count as places, both for the letter's town and for an army that stands
// still.
constexpr int kPlayerMenuPlaces = 2500;
constexpr int kPlayerMsgBusy = 12146;

}  // namespace

// Runs through the conditions from cheap to costly and leaves at the first that fails. notOwn may
// be null; otherwise it is cleared at once, so a false result never comes with notOwn set.
bool IsPlayerAtLetterTown(bool* notOwn) {
    if (notOwn != nullptr) *notOwn = false;
    if (!HasPlayerBushou()) return false;
    const CBushou* p = GetPlayerBushou();
    if (p == nullptr || p->GetLocationKind() != kPlayerMenuOnWay) return false;
    const int letterId = p->ninmujouId;
    // The letter id is used as an array index next, so an officer without a valid letter has to
    // leave here.
    if (letterId < 0 || letterId >= static_cast<int>(CNinmujou::kCount)) return false;
    const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(letterId)];
    if (letter.letterKind != kPlayerMenuLetterKind) return false;
    const int town = letter.GetTargetWord(0);
    if (town < 0 || town >= static_cast<int>(CTown::kCount)) return false;
    int army = -1;
    // The loop ends at the first army that holds the player, so the lowest such id is used.
    for (int n = 0; n < static_cast<int>(CGunzei::kCount) && army < 0; ++n)
        if (IsPlayerInGunzeiById(n)) army = n;
    if (army < 0) return false;
    const CTown* record = &GetGameData().towns[static_cast<std::size_t>(town)];
    const int force = GetBushouForceIdById(p->id);
    // A share of 99 still leaves work at the town; 100 ends the case, whoever the town's force is.
    if (GetTownCityShare(record, force) >= kPlayerMenuFullShare) return false;
    const int place = GetTownPlace(record);
    if (place < 0 || place >= kPlayerMenuPlaces || !IsArmyAtPlace(army, place)) return false;
    if (notOwn != nullptr) *notOwn = GetTownForceIdById(town) != force;
    return true;
}

COnMapPlayerCommandWin::COnMapPlayerCommandWin() {
    SetupMenu(kOnMapMenuWindowId, kPlayerMenuFirstId, kPlayerMenuCaptions.data(), kButtons);
}

bool COnMapPlayerCommandWin::Init() {
    SetupMenu(kOnMapMenuWindowId, kPlayerMenuFirstId, kPlayerMenuCaptions.data(), kButtons);
    Button(0).SetClickHandler(this, &COnMapPlayerCommandWin::OnTownA);
    Button(1).SetClickHandler(this, &COnMapPlayerCommandWin::OnTownB);
    Button(2).SetClickHandler(this, &COnMapPlayerCommandWin::OnHome);
    Button(3).SetClickHandler(this, &COnMapPlayerCommandWin::OnMove);
    Button(4).SetClickHandler(this, &COnMapPlayerCommandWin::OnHalt);
    Button(5).SetClickHandler(this, &COnMapPlayerCommandWin::OnList);
    return COnMapMenuWin::Init();
}

void COnMapPlayerCommandWin::Refresh() { (void)RefreshHeight(); }

// Buttons 0 and 1 depend on the town, 2 to 4 on an idle officer, and 5 is offered in every case.
// The layout comes last because it needs the final state of the buttons, and the height is read
// after it.
int COnMapPlayerCommandWin::RefreshHeight() {
    const int pid = HasPlayerBushou() ? GetPlayerBushouId() : -1;
    Button(3).SetEnabled(false);
    bool notOwn = false;
    const bool atTown = IsPlayerAtLetterTown(&notOwn);
    personal_cmd::CCmdKaijuuWorkExec work;
    work.Init(-1);
    personal_cmd::CCmdKaijuuPersuasionExec persuasion;
    persuasion.Init(-1);
    // CanExecute runs only when the first operand is true, so away from the town no reason text is
    // written by this call.
    SetButton(0, atTown, atTown && work.CanExecute(ReasonText(0), kReasonBytes));
    const bool townB = atTown && notOwn;
    SetButton(1, townB, townB && persuasion.CanExecute(ReasonText(1), kReasonBytes));

    // The id test comes first, so IsBushouIdle is not asked about -1 when there is no player
    // officer.
    const bool idle = pid >= 0 && IsBushouIdle(pid);
    if (idle) {
        // One command object answers for both the way home and the move; the two calls differ in
        // the reason buffer they fill.
        CPlayerJoumonCmdA home;
        home.Prepare();
        SetButton(2, true, home.CanExecute(ReasonText(2), kReasonBytes));
        SetButton(3, true, home.CanExecute(ReasonText(3), kReasonBytes));
        const int army = FindPlayerGunzei(1);
        // A negative army id counts as standing and also keeps the array from being read. With an
        // army, place 2499 still gives true and 2500 gives false.
        const bool standing =
            army < 0 || GetGameData().gunzeis[static_cast<std::size_t>(army)].placeIndex < kPlayerMenuPlaces;
        CCmdTeishiExec halt;
        halt.officerId = pid;
        SetButton(4, standing, standing && halt.CanExecute(ReasonText(4), kReasonBytes));
    } else {
        for (int i = 2; i <= 4; ++i) {
            SetButton(i, false, false);
            SetReasonMessage(i, kPlayerMsgBusy);
        }
    }
    SetButton(5, true, true);
    ClearReason(5);
    LayOut(kPlayerMenuGaps);
    return height;
}

void COnMapPlayerCommandWin::Open() {
    COnMapMenuWin::Open();
    // Steps upwards from a hidden button and wraps round. From focus 0 the first try is (0 - 1 +
    // 6) % 6 = 5, the list button; adding kButtons keeps the remainder from going negative.
    if (Button(focus).visible == 0) {
        for (int step = 1; step <= kButtons; ++step) {
            const int at = (focus - step + kButtons) % kButtons;
            if (Button(at).visible != 0) {
                focus = at;
                break;
            }
        }
    }
    rememberedControl = GetWindowLayers().hovered;
}

void COnMapPlayerCommandWin::Close() {
    COnMapMenuWin::Close();
    // The control belongs to the window layers, so the pointer is not kept past the close.
    rememberedControl = nullptr;
}

void COnMapPlayerCommandWin::Input() {
    if (!IsVisible() || !RightPressed()) return;
    PlaySystemSe2();
    FireWindowClick();
}

// The town actions refresh the menu when they start (RefreshOnMapPlayerCommandWin).
void COnMapPlayerCommandWin::OnTownA() {
    FireWindowClick();
    SetVisible(false);
    OnPlayerTownCommandA();
}

// Like the other town action, this hides the menu before the command starts; the home, move, halt
// and list handlers leave its visibility alone.
void COnMapPlayerCommandWin::OnTownB() {
    FireWindowClick();
    SetVisible(false);
    OnPlayerTownCommandB();
}

void COnMapPlayerCommandWin::OnHome() {
    FireWindowClick();
    OnPlayerPartyCommand();
}

void COnMapPlayerCommandWin::OnMove() {
    FireWindowClick();
    OnPlayerMoveCommand();
}

void COnMapPlayerCommandWin::OnHalt() {
    FireWindowClick();
    OnPlayerHaltCommand();
}

void COnMapPlayerCommandWin::OnList() {
    FireWindowClick();
    OnPlayerInfoList();
}

// The call is logged even when no strategy screen exists and nothing is refreshed.
void RefreshOnMapPlayerCommandWin() {
    RecordCall("RefreshOnMapCommands");
    if (g_StrategyScreen != nullptr) g_StrategyScreen->m_PlayerCmdWin.Refresh();
}
