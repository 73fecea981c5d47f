// The three menus over armies on the map: the command menu of one army (move, re-organise,
// return to a city, retreat units, start the field battle, two mission moves, information, other
// commands), its other-commands menu (halt, split off units, send units to a city, back) and the
// menu of a group of the player's armies (move, halt, return to cities). All three are window
// 1514; the screen fills them (SetGunzei, SetGunzeiList) and opens them, and its handler reads
// the clicked button as the frame's captured control. Which buttons show and take clicks is
// decided by the tables below from the army's terms. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screens/commands/onmap_menu.h"
#include "march/target_ref.h"
#include "screens/mapinfo/map_balloon_windows.h"

inline constexpr int kArmyMenuWindowId = 1514;
inline constexpr int kArmyMenuMoveId = 1515;
inline constexpr int kArmyMenuReorganiseId = 1516;
inline constexpr int kArmyMenuReturnId = 1517;
inline constexpr int kArmyMenuRetreatId = 1518;
inline constexpr int kArmyMenuBattleId = 1519;
inline constexpr int kArmyMenuMissionFirstId = 1520;
inline constexpr int kArmyMenuMissionSecondId = 1521;
inline constexpr int kArmyMenuInfoId = 1522;
inline constexpr int kArmyOtherHaltId = 1524;
inline constexpr int kArmyOtherSplitId = 1525;
inline constexpr int kArmyOtherSendId = 1526;
inline constexpr int kArmyGroupMoveId = 1528;
inline constexpr int kArmyGroupHaltId = 1529;
inline constexpr int kArmyGroupReturnId = 1530;
// The command-lock bit of the army commands: 80 move, 81 halt, 82 re-organise, 83 split, 84
// return and send, 85 retreat, 86 battle.
inline constexpr int kArmyLockFirst = 80;

// What the menus' rules read of an army and the screen.
struct SArmyMenuTerms {
    bool controlled = false;
    bool inBattle = false;
    bool oneOnOne = false;
    bool council = false;
    bool selecting = false;
    // The army holds the player's officer and its battle may be fought in person.
    bool battleOffered = false;
    // The re-organisation has no city to pay for it.
    bool reorganiseHidden = false;
    // The player's officer may go to the army on his diplomatic letter: before his first visit
    // (the first move) or after it (the second).
    bool missionFirst = false;
    bool missionSecond = false;
    int units = 0;
    // Bit n for the command lock 80 + n.
    std::uint8_t locks = 0;

    [[nodiscard]] constexpr bool Lock(int bit) const { return (locks & (1u << (bit - kArmyLockFirst))) != 0; }
};

struct SMenuButtonState {
    bool shown = false;
    bool enabled = false;
    constexpr bool operator==(const SMenuButtonState&) const = default;
};

// Buttons 0-8 of the army's menu (1515-1523).
[[nodiscard]] constexpr SMenuButtonState ArmyMenuButtonState(const SArmyMenuTerms& t, int index) {
    const int id = kArmyMenuMoveId + index;
    if (t.oneOnOne) return id == kArmyMenuInfoId ? SMenuButtonState{true, true} : SMenuButtonState{};
    const bool open = !t.council && t.controlled;
    SMenuButtonState s{};
    switch (id) {
    case 1515: s.shown = open && !t.selecting; s.enabled = s.shown && !t.inBattle && !t.Lock(80); break;
    case 1516: s.shown = open && !t.inBattle && !t.reorganiseHidden; s.enabled = s.shown && !t.Lock(82); break;
    case 1517: s.shown = open; s.enabled = s.shown && !t.Lock(84) && !t.inBattle; break;
    case 1518: s.shown = open && t.inBattle; s.enabled = s.shown && !t.Lock(85); break;
    case 1519: s.shown = !t.council && t.battleOffered; s.enabled = s.shown && !t.Lock(86); break;
    case 1520: s = {t.missionFirst, t.missionFirst}; break;
    case 1521: s = {t.missionSecond, t.missionSecond}; break;
    case 1522: s = {true, true}; break;
    case 1523: s.shown = open; s.enabled = s.shown && !t.inBattle; break;
    default: break;
    }
    return s;
}

// Buttons 0-3 of the other-commands menu (1524-1527).
[[nodiscard]] constexpr SMenuButtonState ArmyOtherButtonState(const SArmyMenuTerms& t, int index) {
    SMenuButtonState s{};
    switch (kArmyOtherHaltId + index) {
    case 1524: s.shown = !t.selecting && t.controlled; s.enabled = s.shown && !t.inBattle && !t.Lock(81); break;
    case 1525: s.shown = t.controlled; s.enabled = s.shown && !t.inBattle && t.units >= 2 && !t.Lock(83); break;
    case 1526: s.shown = t.controlled; s.enabled = s.shown && !t.Lock(84) && !t.inBattle; break;
    case 1527: s = {true, true}; break;
    default: break;
    }
    return s;
}

// Buttons 0-2 of the group menu (1528-1530).
[[nodiscard]] constexpr SMenuButtonState ArmyGroupButtonState(const SArmyMenuTerms& t, int index) {
    constexpr std::array<int, 3> kLocks{80, 81, 84};
    if (index < 0 || index >= 3 || t.selecting) return {};
    return {true, !t.Lock(kLocks[static_cast<std::size_t>(index)])};
}

// The terms of an army and the screen now (the screen's busy flags, the command locks).
[[nodiscard]] SArmyMenuTerms ReadArmyMenuTerms(int armyId);

class COnMapGunzeiCommandWin : public COnMapMenuWin {
public:
    static constexpr int kButtons = 9;

    COnMapGunzeiCommandWin();
    bool Init() override;
    void Term() override;
    void Refresh() override;
    void Input() override;
    // The hint line, and the map shows the army's march route while the menu is up.
    void Update() override;
    // The army of the menu: its reference refreshed, its units listed, the buttons decided and
    // laid out; an id of 1000 or more leaves the menu as it was.
    void SetGunzei(const GunzeiInfoRef& value);
    void OpenDebateForm();
    void CloseDebateForm();
    // Every button: the captured id read, the move run first, the screen's handler fired, then
    // the command.
    void OnCommand();
    void RunMove();
    void RunReorganise();
    void RunReturnToCity();
    void RunRetreat();
    // The player's officer sets off toward the army's force's ruler on his diplomatic letter,
    // asked first.
    void RunMissionMove();
    void ShowInfo();

    GunzeiInfoRef record;
    int reorganiseCity = -1;
    int returnCity = -1;
    std::vector<int> units;
    bool debateFormOpen = false;
};

class COnMapGunzeiSonotaCommandWin : public COnMapMenuWin {
public:
    static constexpr int kButtons = 4;

    COnMapGunzeiSonotaCommandWin();
    bool Init() override;
    void Refresh() override;
    void Input() override;
    void SetGunzei(const GunzeiInfoRef& value);
    void OnCommand();
    void RunSplit();
    void RunSendToCity();

    GunzeiInfoRef record;
    std::vector<int> units;
    int sendCity = -1;
};

class COnMapGunzeiGroupCommandWin : public COnMapMenuWin {
public:
    static constexpr int kButtons = 3;

    COnMapGunzeiGroupCommandWin();
    bool Init() override;
    void Refresh() override;
    // A copy of the list; an empty list leaves the menu as it was.
    void SetGunzeiList(const std::vector<int>& list);
    void OnCommand();
    void RunMove();
    // Each of the group's own armies (the player's, not in battle) heads for the target; only the
    // army of the group's leader answers.
    void OrderGroupMove(const STargetRef& target);
    void RunHalt();
    void RunReturnToCity();
    // The leading officer of the group's leaders; -1 when the group has none.
    [[nodiscard]] int GetGroupLeader() const;

    std::vector<int> armies;
};

// The city of the road node the army stands on when it is a city of the army's own force; -1.
[[nodiscard]] int FindArmyOwnCityHere(int armyId);
// The diplomatic letter (kinds 31-35) of the player's officer that takes him to this army: 1
// before his first visit (mission stage below 0), 2 after it (stage 0), 0 for none. The army must
// be of the letter's target force and carry its ruler, unless that force has no ruler.
[[nodiscard]] int GetArmyMissionMove(int armyId);
// The army's valid units, in slot order.
[[nodiscard]] std::vector<int> ListArmyUnits(int armyId);
