// The main army panel at the right of the strategic map: one army (or, for one drawn frame, the
// army under the pointer) with its leader's portrait, its units, troops, provisions and strength,
// its leader's mission letter and the army's order and target. It takes the place of the main
// city panel while the screen shows an army there. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "screens/mapinfo/city_ref.h"
#include "screens/mapinfo/info_text.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/window.h"

class CGunzei;

inline constexpr int kArmyPanelId = 365;
inline constexpr int kArmyPanelWidth = 186;
inline constexpr int kArmyPanelHeight = 364;
inline constexpr int kArmyPanelLayer = 7;

// The figures both army windows show: the units held (slots with a unit below 1000), the first
// unit's days of provisions (at most 180), and the units' average attack power and troop-type
// value (integer averages; zeros without units).
struct SGunzeiPanelFigures {
    int units = 0;
    int provisions = 0;
    int attack = 0;
    int heika = 0;
};
[[nodiscard]] SGunzeiPanelFigures GetGunzeiPanelFigures(const CGunzei* army);
// The system text of the army's state word: 1406 in states 9 and 13, 1320 in state 10, else -1
// (and for no army on the map).
[[nodiscard]] int GetGunzeiStateTextId(int armyId);

class CMainGunzeiInfoWin : public CCmnWindow {
public:
    CMainGunzeiInfoWin() { layer = kArmyPanelLayer; }

    // The screen's set-up: placed at the right of the screen, on its layer, hidden.
    bool Init();
    // The shown army; the closed flag is cleared.
    void SetArmy(const GunzeiInfoRef& value);
    // The army under the pointer, for the next drawn frame.
    void SetPreviewArmy(const GunzeiInfoRef& value);
    [[nodiscard]] bool IsVisible() const override { return hideRequest == 0 && CCmnWindow::IsVisible(); }
    void Open() override;
    // Hidden, and held hidden by the next draw until an army is set.
    void Close() override;
    void Relayout() override;
    void Draw() override;

    GunzeiInfoRef ref;
    GunzeiInfoRef previewRef;
    struct SPrims {
        SWinBack9 back;
        CPrimSprt face;
        SForceFlagPrims flag;
        std::array<CPrimStretch3, 3> separators;
        std::array<CPrimFont, 22> texts;
    } prims;
    std::uint8_t preview = 0;
    std::uint8_t closed = 1;
    // The screen's flag of a panel opened for a preview.
    std::uint8_t openedForPreview = 0;
    std::uint8_t hideRequest = 0;

private:
    CInfoTextRun texts_;
};
