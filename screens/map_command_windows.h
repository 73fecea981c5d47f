// The windows a click on the map opens: the on-map command windows of a city, a town, an army, a
// group of armies and the player's officer; the main information windows of a city, a town and
// an army down the right side; and the army list. The map screen holds each by value, sets them
// up with itself and installs its own handler on the command windows. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screens/provisional_balloon_windows.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window.h"

class CStrategyWinMgr;

// What every on-map command window shares: the handler it calls after a click, and its set-up
// and tear-down with the screen.
class COnMapCommandWinBase : public CCmnWindow {
public:
    using DoneHandler = void (CStrategyWinMgr::*)();
    void SetHandler(CStrategyWinMgr* owner, DoneHandler member) { doneHandler.Set(owner, member); }
    bool Init() { return true; }
    void Term() {}

    CControlHandler doneHandler;
};

// A city's command window (317: the other commands), its other-commands window (319-321 the
// sub-command pages, 322 back) and its sub-command window (331 back).
class COnMapCityCommandWin : public COnMapCommandWinBase {
public:
    void SetCity(int cityId) { city = cityId; }
    // The form the debate scene opens and closes.
    void OpenDebateForm() { debateFormOpen = true; }
    void CloseDebateForm() { debateFormOpen = false; }
    int city = -1;
    bool debateFormOpen = false;
};
class COnMapCitySonotaCommandWin : public COnMapCommandWinBase {
public:
    void SetCity(int cityId) { city = cityId; }
    int city = -1;
};
class COnMapCitySubCommandWin : public COnMapCommandWinBase {
public:
    void SetCity(int cityId) { city = cityId; }
    // Pages 0-2; others are ignored.
    void SetPage(int value) {
        if (value >= 0 && value <= 2) page = value;
    }
    int city = -1;
    int page = 0;
};

// A town's command window: its single button is visible when the town offers a command.
class COnMapTownCommandWin : public COnMapCommandWinBase {
public:
    void SetTown(int townId) { town = townId; }
    [[nodiscard]] bool HasVisibleButton() const { return buttonVisible; }
    int town = -1;
    bool buttonVisible = false;
};

// An army's command window (1523: the other commands), its other-commands window (1527 back),
// the group window over several armies and the window of the player's travelling party.
class COnMapGunzeiCommandWin : public COnMapCommandWinBase {
public:
    void SetArmy(int armyId) { army = armyId; }
    void OpenDebateForm() { debateFormOpen = true; }
    void CloseDebateForm() { debateFormOpen = false; }
    int army = -1;
    bool debateFormOpen = false;
};
class COnMapGunzeiSonotaCommandWin : public COnMapCommandWinBase {
public:
    void SetArmy(int armyId) { army = armyId; }
    int army = -1;
};
class COnMapGunzeiGroupCommandWin : public COnMapCommandWinBase {
public:
    void SetArmies(const std::vector<int>& ids) { armies = ids; }
    std::vector<int> armies;
};
class COnMapPlayerCommandWin : public COnMapCommandWinBase {};

// The main city information window: the city it shows with its three flag bytes, a byte that
// keeps it from opening, its animate byte and its four-button command row.
class CMainCityInfoWinBase : public CCmnWindow {
public:
    bool Init() { return true; }
    void SetCity(int id, std::uint8_t a = 0, std::uint8_t b = 1, std::uint8_t c = 1) {
        city = id >= 0 && id < 60 ? id : -1;
        flags = {a, b, c};
    }
    void Refresh() {}
    // Forgets the city shown.
    void ClearContent() { city = -1; }

    int city = -1;
    std::array<std::uint8_t, 3> flags{};
    std::uint8_t suppressOpen = 0;
    std::uint8_t animate = 1;
    std::uint8_t viewByte = 0;
    std::array<CCmnControl, 4> commandRow{};
};

// The main town information window: a plain control on window layer 7.
class CMainTownInfoWin : public CCmnWindow {
public:
    void SetTown(int id) { town = id; }
    int town = -1;
};

// The main army information window: the army record it shows; hidden while its hide request is set.
class CMainGunzeiInfoWin : public CCmnWindow {
public:
    bool Init() { return true; }
    void SetArmy(const GunzeiInfoRef& reference) { ref = reference; }
    GunzeiInfoRef ref;
    std::uint8_t hideRequest = 0;
};

// The army list: its highlighted row, its current row with the operation acting on it, and a
// byte that keeps it closed.
class CGunzeiListWinBase : public CCmnWindow {
public:
    bool Init() { return true; }
    // Empties the scroll list and the row list.
    void ClearRows() {
        rows.clear();
        highlightedRow = -1;
        currentRow = -1;
    }
    std::vector<int> rows;
    int highlightedRow = -1;
    int currentRow = -1;
    int rowOperation = 0;
    std::uint8_t keepClosed = 0;
};
