// The plate that floats over every army on the strategic map: the leader's face with a gauge, the
// force flag, the troop count in its box, a status text and the player's mission mark. The map
// screen holds one plate per army, sets it up once and then sets its army, refreshes, opens and
// updates it each frame for the armies in view; the sortie pane of a city plate holds plates of
// its own that preview armies not yet formed (army id -1). Main thread only.
#pragma once

#include <cstdint>

#include "battle/screen/battle_gauges.h"
#include "screens/mapinfo/city_ref.h"
#include "screens/on_map_plates.h"
#include "ui/prims/prim.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kArmyPlateWidth = 48;
inline constexpr int kArmyPlateHeight = 49;
// The size from zoom level 4 on.
inline constexpr int kArmyPlateFarSize = 20;
inline constexpr int kArmyPlateMaxTroops = 999999;

class COnMapGunzeiInfoWinBase : public CStrategyInfoWindow {
public:
    COnMapGunzeiInfoWinBase();

    using CCmnWindow::Setup;
    // Set up once: id -1, (0, 0, 48, 49) on layer 2, inactive and hidden, with every part placed
    // on the plate.
    bool Setup();
    // The screen's set-up call of its plates.
    bool Init() { return Setup(); }
    void ClearEntryList() {}
    // Taken down with the screen.
    void HideSubControl() {}
    void ReleaseCachedBuffers() {}

    // The army shown (-1 or any id of 1000 or more: none), resolved at once.
    void SetRecord(int armyId);
    [[nodiscard]] int ArmyId() const { return ref.armyId; }
    [[nodiscard]] const void* GetRecord() const override;
    [[nodiscard]] STargetRef GetMapTarget() const override;
    // The plate sizes itself by the zoom level in its update.
    void SetZoomLevel(int /*level*/) override {}

    // While shown with a leader: the leader's face, the force's flag colour, the troops (at most
    // 999999) and their style (greyed while a selection locks the plate).
    void Refresh() override;
    // Refresh, then shown.
    void Open() override;
    void Update() override;
    void Draw() override;
    // The second pass: the parts' second passes and the mission mark.
    void DrawPass() override;

    float scale = 1.0f;
    CBattleDouinButaiPlateKaoWin facePlate;
    CIconFlagMapShuurakuWin flagIcon;
    CGunzeiHeiryokuNumWin troopNumber;
    CCmnString statusText;
    CBattlePrtButaiNumBase troopBox;
    CMrkTargetNinmuWin missionMark;
    GunzeiInfoRef ref;
    CPrimSprt back;
    CPrimSprt spare;
    CPrimSprt stateMark;
    // 0-58, advancing by 2 each frame.
    std::int32_t blinkCounter = 0;
    // The base's selectionLock is the selection-lock flag, its ending flag the no-draw flag.

    // The route length of a recovering army to its target, kept while the hour and the army's
    // node stay the same.
    struct SRouteCache {
        std::int32_t army = -1;
        std::int32_t hour = -1;
        std::int32_t node = -1;
        std::int32_t length = 0;
    };
    SRouteCache routeCache;

protected:
    [[nodiscard]] const char* PlateName() const override;
    [[nodiscard]] int PlateColour() const override;

private:
    void UpdateStatusText();
    void UpdateMissionMark();
};
