// The three menus over a city on the map: the city's command menu (focus, move there, sortie,
// the city list, the city's officer list and its other commands), the other-commands menu that
// leads to the three sub-menus of appointments, of ranks and treasures and of supplies, and the
// sub-menu itself, whose buttons run the player officer's force commands. Main thread only.
#pragma once

#include "screens/commands/onmap_menu.h"
#include "screens/mapinfo/city_ref.h"

// The control ids the screen's handlers read.
inline constexpr int kCityMenuFocusId = 312;
inline constexpr int kCityMenuMoveId = 313;
inline constexpr int kCityMenuSortieId = 314;
inline constexpr int kCityMenuCityListId = 315;
inline constexpr int kCityMenuOfficerListId = 316;
inline constexpr int kCityMenuOtherId = 317;
inline constexpr int kCityOtherMode0Id = 319;
inline constexpr int kCityOtherMode2Id = 321;
inline constexpr int kCityOtherBackId = 322;
inline constexpr int kCitySubFirstId = 324;
inline constexpr int kCitySubBackId = 331;

class COnMapCityCommandWin : public COnMapMenuWin {
public:
    static constexpr int kButtons = 6;

    COnMapCityCommandWin();
    bool Init() override;
    void Refresh() override;
    void Input() override;
    // The city of the menu resolved (an id outside 0-59 has no record).
    void SetCity(int cityId);
    // A one-on-one event's scene: the menu stays on its layer, hidden, until the scene ends.
    void OpenDebateForm();
    void CloseDebateForm();

    void OnFocus();
    void OnMove();
    void OnSortie();
    void OnCityList();
    void OnBushouList();
    void OnOther() { FireWindowClick(); }

    CityInfoRef ref;
    bool debateFormOpen = false;
};

class COnMapCitySonotaCommandWin : public COnMapMenuWin {
public:
    static constexpr int kButtons = 4;

    COnMapCitySonotaCommandWin();
    bool Init() override;
    void Refresh() override;
    void Input() override;
    void SetCity(int cityId);
    void OnButton() { FireWindowClick(); }

    CityInfoRef ref;
};

class COnMapCitySubCommandWin : public COnMapMenuWin {
public:
    static constexpr int kButtons = 8;
    static constexpr int kModes = 3;

    COnMapCitySubCommandWin();
    bool Init() override;
    void Refresh() override;
    void Input() override;
    void SetCity(int cityId);
    // The mode (0 appointments, 1 ranks and treasures, 2 supplies), its captions, then Refresh.
    void SetMode(int value);
    // A button: the screen's handler closes the menus, then the command of the button runs.
    void OnButton();

    CityInfoRef ref;
    int mode = 0;
};

// The force command behind a sub-menu button in a mode, -1 for none (back, an unused button or
// another mode).
[[nodiscard]] int FindCitySubMenuCommand(int mode, int buttonId);
