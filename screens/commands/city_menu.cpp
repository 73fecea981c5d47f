/*
 * Builds the three chained menus opened on a city of the map: its command menu, the other-commands
 * menu and a sub-menu whose buttons change with a mode. Each takes a city through SetCity, and
 * Refresh decides from the player's officer, the screen's busy flags and the command checks which
 * buttons show, which take clicks and which reason text a refused one carries. Clicks on the first
 * menu go to one handler per button, which hides the menu while its command or list runs. The
 * sub-menu uses a single handler that turns mode and button id into a force command through a
 * table. SetCity does not redraw, so Refresh has to follow it before the buttons match the new
 * city.
 */
#include "screens/commands/city_menu.h"

#include <array>
#include <vector>

#include "command/command_frame.h"
#include "command/move_command.h"
#include "command/sortie_exec.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "lists/info_bushou_list.h"
#include "lists/info_city_list.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_lookups.h"
#include "rules/city_values.h"
#include "rules/onmap_player_commands.h"
#include "rules/player.h"
#include "screens/commands/force_command_table.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/camera/map_focus.h"
#include "text/columns/bushou_list_sort.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kCityMenuCount = 60;
constexpr int kCityMenuFocusMode = 64;
constexpr int kCityMenuMoveLock = 6 * 8 + 6;
constexpr int kCityMsgLocked = 12528;
constexpr int kCityMsgBusy = 12146;
constexpr int kCityMsgHere = 12147;
constexpr int kCityMsgNoOfficers = 13640;
constexpr int kCityOfficerSortFirst = 6;
constexpr int kCityOfficerSortThen = 112;
// The lists opened while a map-target selection runs dim the map under them.
constexpr int kCityListFilterLevel = 1;
constexpr int kCityListFilterLayer = 12;
// A gap before the move and the city list: the groups 312 | 313-314 | 315-317.
constexpr unsigned kCityMenuGaps = (1u << 1) | (1u << 3);
// Bit n asks for a gap before button n, so 1 << 3 sets the fourth button, the one that is always
// shown, apart from the other three.
constexpr unsigned kCityOtherGaps = 1u << 3;

constexpr std::array<int, COnMapCityCommandWin::kButtons> kCityMenuCaptions{515, 600, 1539, 70, 1493, 998};
constexpr std::array<int, COnMapCitySonotaCommandWin::kButtons> kCityOtherCaptions{1757, 1758, 1759, 5};
// One row per mode, each padded with caption 5 to kButtons entries because SetCaptions is always
// given that length. The padding that has no row in kCitySubRows never shows, as Refresh hides
// such buttons.
constexpr std::array<std::array<int, COnMapCitySubCommandWin::kButtons>, COnMapCitySubCommandWin::kModes>
    kCitySubCaptions{{
        {1743, 1744, 1745, 1746, 1747, 1748, 1749, 5},
        {1750, 1751, 1752, 1753, 5, 5, 5, 5},
        {1754, 1755, 1756, 5, 5, 5, 5, 5},
    }};

// Who sees a button of the appointments mode.
enum class ECitySubShown { kAlways, kRuler, kRulerOrCorps, kHead, kNotRulerNorServing };

// Mode and button id together form the key, since the modes reuse the same ids: button 324 is
// command 201 in mode 0, 208 in mode 1 and 212 in mode 2.
struct SCitySubRow {
    int mode;
    int buttonId;
    int command;
    ECitySubShown shown;
};

// One row per command button of the sub-menu.
constexpr std::array<SCitySubRow, 14> kCitySubRows{{
    {0, 324, 201, ECitySubShown::kRuler},
    {0, 325, 202, ECitySubShown::kRuler},
    {0, 326, 203, ECitySubShown::kRuler},
    {0, 327, 204, ECitySubShown::kRulerOrCorps},
    {0, 328, 205, ECitySubShown::kHead},
    {0, 329, 206, ECitySubShown::kRulerOrCorps},
    {0, 330, 207, ECitySubShown::kNotRulerNorServing},
    {1, 324, 208, ECitySubShown::kAlways},
    {1, 325, 209, ECitySubShown::kAlways},
    {1, 326, 210, ECitySubShown::kAlways},
    {1, 327, 211, ECitySubShown::kAlways},
    {2, 324, 212, ECitySubShown::kAlways},
    {2, 325, 213, ECitySubShown::kAlways},
    {2, 326, 214, ECitySubShown::kAlways},
}};

// The first match wins, so a mode and button pair must stay unique in the table. Null means the
// mode has no such command, as for button 328 in mode 1. The pointer is into the constant table
// and stays valid.
const SCitySubRow* FindCitySubRow(int mode, int buttonId) {
    for (const SCitySubRow& row : kCitySubRows)
        if (row.mode == mode && row.buttonId == buttonId) return &row;
    return nullptr;
}

// A null officer counts as neither ruler nor corps leader, so without a player only kAlways and
// kNotRulerNorServing pass.
bool IsCitySubShown(ECitySubShown rule, const CBushou* p) {
    const bool ruler = p != nullptr && IsBushouRuler(p);
    const bool corps = p != nullptr && IsBushouGundanLeader(p);
    switch (rule) {
    case ECitySubShown::kAlways: return true;
    case ECitySubShown::kRuler: return ruler;
    case ECitySubShown::kRulerOrCorps: return ruler || corps;
    case ECitySubShown::kHead: return ruler || corps || (p != nullptr && IsBushouTaishu(p));
    case ECitySubShown::kNotRulerNorServing: return !ruler && !(p != nullptr && IsBushouPost12(p));
    }
    return false;
}

// Any of the screen's three busy states: a one-on-one event, a council, a map-target selection.
bool IsMenuBusy(const CStrategyWinMgr& s) { return s.m_DebateMode || s.m_CmdWinBusy || s.m_SelectBusy; }

// The null result stands for having no player officer, and the menus' rules test for it before
// reading any field.
const CBushou* MenuPlayer() { return HasPlayerBushou() ? GetPlayerBushou() : nullptr; }

// A player officer of posts 12-19 (or none) may not use the other commands.
bool IsPlayerOfAGrantingPost(const CBushou* p) {
    // Having no officer gives -1, which fails the lower bound just as post 12 fails the upper one;
    // post 11 still passes.
    const int post = p != nullptr ? ReadBushouPost(p) : -1;
    return post >= 0 && post < 12;
}

// The player officer's post lets him lead a sortie from the city.
bool PostGrantsSortie(const CBushou* p, int cityId, const CCity* city) {
    if (p == nullptr || city == nullptr) return false;
    switch (ReadBushouPost(p)) {
    // The reach narrows with the post: any city of the officer's force here, then any city of his
    // corps, then only the city he belongs to. Posts 2, 6 and 10 fall to the default and are
    // refused, like everything from 12 up.
    case 0: case 1: case 3: return GetCityForceIdById(cityId) == GetBushouForceIdById(p->id);
    case 4: case 5: case 7: return city->gundanId == p->gundanId;
    case 8: case 9: case 11: return p->cityId == cityId;
    default: return false;
    }
}

// Lists serving officers first, then captives, then free ones. Ids beyond the officer table are
// skipped, and the entries point into the game's own table rather than to copies.
std::vector<CBushou*> GatherCityOfficers(const CCity& city) {
    std::vector<CBushou*> list;
    CGame& game = GetGameData();
    for (const std::size_t kind : {CCity::kServingOfficers, CCity::kCaptiveOfficers, CCity::kFreeOfficers})
        for (const std::uint16_t id : city.officerLists[kind])
            if (id < game.bushous.size()) list.push_back(&game.bushous[id]);
    return list;
}

}  // namespace

// Gives -1 when the pair has no command, which OnButton takes as nothing to run.
int FindCitySubMenuCommand(int mode, int buttonId) {
    const SCitySubRow* row = FindCitySubRow(mode, buttonId);
    return row != nullptr ? row->command : -1;
}

// ---------------------------------------------------------------------------------------------
// The city's command menu

COnMapCityCommandWin::COnMapCityCommandWin() {
    SetupMenu(kOnMapMenuWindowId, kCityMenuFocusId, kCityMenuCaptions.data(), kButtons);
}

bool COnMapCityCommandWin::Init() {
    SetupMenu(kOnMapMenuWindowId, kCityMenuFocusId, kCityMenuCaptions.data(), kButtons);
    // The button indices here must keep the order of kCityMenuCaptions and of the SetButton calls
    // in Refresh; moving one alone would put a caption on another command.
    Button(0).SetClickHandler(this, &COnMapCityCommandWin::OnFocus);
    Button(1).SetClickHandler(this, &COnMapCityCommandWin::OnMove);
    Button(2).SetClickHandler(this, &COnMapCityCommandWin::OnSortie);
    Button(3).SetClickHandler(this, &COnMapCityCommandWin::OnCityList);
    Button(4).SetClickHandler(this, &COnMapCityCommandWin::OnBushouList);
    Button(5).SetClickHandler(this, &COnMapCityCommandWin::OnOther);
    return COnMapMenuWin::Init();
}

void COnMapCityCommandWin::SetCity(int cityId) {
    ref.cityId = cityId;
    ref.Update();
}

void COnMapCityCommandWin::Refresh() {
    const CStrategyWinMgr& s = GetStrategyWinMgr();
    const CBushou* p = MenuPlayer();
    const int pid = p != nullptr ? static_cast<int>(p->id) : -1;
    const int c = ref.cityId;
    const bool busy = IsMenuBusy(s);
    const bool idle = pid >= 0 && IsBushouIdle(pid);
    Button(1).SetEnabled(false);

    SetButton(0, !busy, !busy);
    ClearReason(0);

    // The reasons are tried in order and the first that applies is the one shown: the command
    // lock, an officer who is not idle, an officer already in this city. Only when none applies is
    // the move command itself asked, and it writes its own refusal into the button's text buffer.
    bool moveEnabled = false;
    if (IsCommandLockSet(kCityMenuMoveLock)) {
        SetReasonMessage(1, kCityMsgLocked);
    } else if (!idle) {
        SetReasonMessage(1, kCityMsgBusy);
    } else if (p != nullptr && p->presentCityId == c && p->GetLocationKind() >= 0 && p->GetLocationKind() <= 2) {
        SetReasonMessage(1, kCityMsgHere);
    } else {
        CCmdIdouExec move;
        move.Init();
        move.officerId = pid;
        moveEnabled = move.CanExecute(ReasonText(1), kReasonBytes);
    }
    // An officer who is not idle hides the move altogether, while a lock or already being in the
    // city leaves it visible but disabled with its reason.
    SetButton(1, !busy && idle, moveEnabled);

    // Tests two of the three busy flags, so m_CmdWinBusy alone does not hide the sortie.
    // PostGrantsSortie is false for a null officer, which also keeps CanExecute from being called
    // with an officer id of -1.
    const bool sortieShown = !s.m_DebateMode && !s.m_SelectBusy && PostGrantsSortie(p, c, ref.city);
    const bool sortieEnabled =
        sortieShown && CCmdShutsujinExec::CanExecute(pid, ReasonText(2), s.privilegeMode != 0);
    SetButton(2, sortieShown, sortieEnabled);

    SetButton(3, true, true);
    ClearReason(3);

    // One officer in any of the three lists is enough. Without a resolved city the button is
    // hidden, and with an empty city it is shown disabled with the no-officers message.
    bool anyOfficer = false;
    if (ref.city != nullptr)
        for (const std::size_t kind : {CCity::kServingOfficers, CCity::kCaptiveOfficers, CCity::kFreeOfficers})
            anyOfficer = anyOfficer || !ref.city->officerLists[kind].Empty();
    SetButton(4, ref.city != nullptr, anyOfficer);
    if (anyOfficer) ClearReason(4);
    else SetReasonMessage(4, kCityMsgNoOfficers);

    const bool other = !busy && IsPlayerOfAGrantingPost(p);
    SetButton(5, other, other);
    LayOut(kCityMenuGaps);
}

// A right press only clears the screen's sub-window flag; the other two menus fire their window
// click instead.
void COnMapCityCommandWin::Input() {
    if (!IsVisible()) return;
    if (RightPressed()) GetStrategyWinMgr().m_SubWinOpen = false;
}

void COnMapCityCommandWin::OpenDebateForm() {
    debateFormOpen = true;
    Detach();
    Attach();
}

// Does nothing unless OpenDebateForm ran before, so a repeated call does not close the menu a
// second time.
void COnMapCityCommandWin::CloseDebateForm() {
    if (!debateFormOpen) return;
    debateFormOpen = false;
    Close();
}

void COnMapCityCommandWin::OnFocus() {
    CStrategyWinMgr& s = GetStrategyWinMgr();
    if (!s.m_InfoLayerOff) s.m_MinimapWin.SetVisible(true);
    (void)GetMapFocus().FocusCity(ref.cityId, kCityMenuFocusMode);
}

// The menu hides before the command runs and comes back only if Run fails. On success the city
// information is closed too and the focus moves to the next panel. The place is -1 when the city
// did not resolve.
void COnMapCityCommandWin::OnMove() {
    CCmdIdouExec move;
    move.Init();
    if (HasPlayerBushou()) {
        move.officerId = GetPlayerBushouId();
        move.place = ref.city != nullptr ? ref.cityId : -1;
        move.armyId = FindPlayerGunzeiId();
    }
    SetVisible(false);
    if (move.Run()) {
        GetStrategyWinMgr().ShowCityInfoWin(false);
        (void)GetStrategyWinMgr().CyclePanelFocus();
        return;
    }
    SetVisible(true);
}

void COnMapCityCommandWin::OnSortie() {
    CStrategyWinMgr& s = GetStrategyWinMgr();
    const int officer = GetPlayerBushouId();
    int base = ref.cityId;
    // A city id outside 0-59 falls back to the player officer's own city, or to -1 without an
    // officer: 59 is used as it is, 60 is replaced.
    if (base < 0 || base >= kCityMenuCount) {
        const CBushou* p = MenuPlayer();
        base = p != nullptr ? p->cityId : -1;
    }
    CCmdShutsujinExec sortie;
    s.m_CityInfoWin.SetVisible(false);
    SetVisible(false);
    sortie.Init(officer, base);
    if (sortie.Run()) {
        s.m_InfoPending = false;
        (void)s.CyclePanelFocus();
        return;
    }
    // Both windows were hidden before the run, so a sortie that did not go ahead has to bring both
    // back.
    s.m_CityInfoWin.SetVisible(true);
    SetVisible(true);
}

void COnMapCityCommandWin::OnCityList() {
    SetVisible(false);
    CFilter filter;
    // The flag is read once before the list runs, so Hide matches Show even if the selection state
    // changes while the list is open.
    const bool dim = GetStrategyWinMgr().m_SelectBusy;
    if (dim) filter.Show(kCityListFilterLevel, kCityListFilterLayer);
    if (ref.city != nullptr) RunInfoIchiranCityView(ref.cityId, 0, nullptr);
    if (dim) filter.Hide();
    SetVisible(true);
}

void COnMapCityCommandWin::OnBushouList() {
    if (ref.city == nullptr) return;
    std::vector<CBushou*> list = GatherCityOfficers(*ref.city);
    // The order of the two sorts matters: the last one, by column 112, decides the final order,
    // and column 6 can only count among officers equal on it.
    SortBushouListByColumn(list, kCityOfficerSortFirst, true);
    SortBushouListByColumn(list, kCityOfficerSortThen, true);
    SetVisible(false);
    CFilter filter;
    const bool dim = GetStrategyWinMgr().m_SelectBusy;
    if (dim) filter.Show(kCityListFilterLevel, kCityListFilterLayer);
    RunInfoIchiranBushouList(list, SInfoBrowseArgs{-1, true, nullptr, true});
    if (dim) filter.Hide();
    SetVisible(true);
}

// ---------------------------------------------------------------------------------------------
// The other-commands menu

COnMapCitySonotaCommandWin::COnMapCitySonotaCommandWin() {
    SetupMenu(kOnMapMenuWindowId, kCityOtherMode0Id, kCityOtherCaptions.data(), kButtons);
}

bool COnMapCitySonotaCommandWin::Init() {
    SetupMenu(kOnMapMenuWindowId, kCityOtherMode0Id, kCityOtherCaptions.data(), kButtons);
    for (int i = 0; i < kButtons; ++i) Button(i).SetClickHandler(this, &COnMapCitySonotaCommandWin::OnButton);
    return COnMapMenuWin::Init();
}

void COnMapCitySonotaCommandWin::SetCity(int cityId) {
    ref.cityId = cityId;
    ref.Update();
}

// Only the first button heeds the busy flags. The second needs a ruler and the third a ruler,
// corps leader or one of the other posts tested, whatever the screen is doing.
void COnMapCitySonotaCommandWin::Refresh() {
    const CBushou* p = MenuPlayer();
    const bool appointments = !IsMenuBusy(GetStrategyWinMgr()) && IsPlayerOfAGrantingPost(p);
    SetButton(0, appointments, appointments);
    ClearReason(0);
    const bool ruler = p != nullptr && IsBushouRuler(p);
    SetButton(1, ruler, ruler);
    const bool supplies = p != nullptr && (ruler || IsBushouGundanLeader(p) || IsBushouTaishu(p) ||
                                           IsBushouJuushin0(p) || IsBushouJuushin1(p));
    SetButton(2, supplies, supplies);
    SetButton(3, true, true);
    LayOut(kCityOtherGaps);
}

void COnMapCitySonotaCommandWin::Input() {
    if (!IsVisible() || !RightPressed()) return;
    PlaySystemSe2();
    FireWindowClick();
    GetWindowLayers().activated = this;
}

// ---------------------------------------------------------------------------------------------
// The sub-menu

COnMapCitySubCommandWin::COnMapCitySubCommandWin() {
    SetupMenu(kOnMapMenuWindowId, kCitySubFirstId, kCitySubCaptions[0].data(), kButtons);
}

bool COnMapCitySubCommandWin::Init() {
    SetupMenu(kOnMapMenuWindowId, kCitySubFirstId, kCitySubCaptions[0].data(), kButtons);
    // Has to agree with the captions row 0 just set up; otherwise the first Refresh would pair one
    // mode's texts with another's commands.
    mode = 0;
    for (int i = 0; i < kButtons; ++i) Button(i).SetClickHandler(this, &COnMapCitySubCommandWin::OnButton);
    return COnMapMenuWin::Init();
}

void COnMapCitySubCommandWin::SetCity(int cityId) {
    ref.cityId = cityId;
    ref.Update();
}

// The captions change before Refresh lays the buttons out. A mode out of range, such as -1, is
// stored but keeps the old captions, and Refresh then hides every button, the back button
// included.
void COnMapCitySubCommandWin::SetMode(int value) {
    mode = value;
    if (mode >= 0 && mode < kModes) SetCaptions(kCitySubCaptions[static_cast<std::size_t>(mode)].data(), kButtons);
    Refresh();
}

void COnMapCitySubCommandWin::Refresh() {
    const CBushou* p = MenuPlayer();
    const bool known = mode >= 0 && mode < kModes;
    for (int i = 0; i < kButtons; ++i) {
        const int id = kCitySubFirstId + i;
        // The back button has no row in the table, so it is settled before the lookup, which would
        // otherwise hide it.
        if (id == kCitySubBackId) {
            SetButton(i, known, known);
            continue;
        }
        const SCitySubRow* row = known ? FindCitySubRow(mode, id) : nullptr;
        if (row == nullptr || !IsCitySubShown(row->shown, p)) {
            SetButton(i, false, false);
            // Clears the text as well, so a reason left from another mode does not stay on a
            // hidden button.
            ClearReason(i);
            continue;
        }
        SetButton(i, true, CanExecuteForceCommand(row->command, ReasonText(i)));
    }
    LayOut(0);
}

void COnMapCitySubCommandWin::Input() {
    if (!IsVisible() || !RightPressed()) return;
    PlaySystemSe2();
    FireWindowClick();
    GetWindowLayers().activated = this;
}

void COnMapCitySubCommandWin::OnButton() {
    CWindowLayerSet& layers = GetWindowLayers();
    // Read before FireWindowClick, so nothing that call does to the activated control can change
    // which command is chosen.
    const int id = layers.GetActivatedControlId();
    CStrategyWinMgr& s = GetStrategyWinMgr();
    FireWindowClick();
    // Ids 279-288 are slots of another window and go to it directly, without the command table.
    if (id >= 279 && id <= 288) {
        s.m_NinmujouWin.SelectSlot(id);
    } else {
        // For example, button 328 gives command 205 in mode 0 and -1 in mode 1. The back button
        // also gives -1, so for it only the window click has an effect here.
        const int command = FindCitySubMenuCommand(mode, id);
        // Command 201 alone needs the information windows closed, and this happens before it runs.
        if (command == 201) s.CloseInfoWindows();
        if (command >= 0) (void)RunForceCommand(command);
    }
    // Reached on every path, so the key guide is back even when the click ran no command.
    if (!s.IsKeyGuideShown()) s.m_KeyGuideWin.SetVisible(true);
}
