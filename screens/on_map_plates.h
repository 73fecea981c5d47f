// The information plates over the strategic map: one over each city, town, gate and army, and
// one over the player's officer while he travels. The map screen holds every plate by value,
// places the ones in view each frame and asks a plate for the record it shows and for that
// record's map target. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "march/target_ref.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

// The base of the five plates: the record a plate shows and its map target.
class CStrategyInfoWindow : public CCmnWindow {
public:
    // The game record the plate shows (a city, town, gate or army record); null when none.
    [[nodiscard]] virtual const void* GetRecord() const = 0;
    // The map target of that record; none when there is no record or no object for it.
    [[nodiscard]] virtual STargetRef GetMapTarget() const = 0;

    // Set up once with the screen.
    bool Init() { return true; }
    // Shows the record again.
    virtual void Refresh() {}

    // Placement order: set by the placement each frame, smaller in front.
    float depthKey = 0.0f;
    // Neither hovered nor pointed while set (a map-target selection runs).
    std::uint8_t selectionLock = 0;
    // Set by the end-of-game pass.
    std::uint8_t ending = 0;
    // The map target of the record shown.
    STargetRef target;
};

class COnMapCityInfoWinBase : public CStrategyInfoWindow {
public:
    void SetRecord(int cityId) { cityId_ = cityId; }
    [[nodiscard]] const void* GetRecord() const override;
    [[nodiscard]] STargetRef GetMapTarget() const override;
    [[nodiscard]] int CityId() const { return cityId_; }
    // Taken down with the screen: a sub-control hidden, the cached drawing released.
    void HideSubControl() {}
    void ReleaseCachedBuffers() {}

    // The second lock byte of a city plate.
    std::uint8_t selectionLock2 = 0;
    // The plate's two command buttons (the selection runs' plate buttons).
    std::array<CCmnButton, 2> cmdButtons{};

private:
    int cityId_ = -1;
};

class COnMapTownInfoWinBase : public CStrategyInfoWindow {
public:
    void SetRecord(int townId) { townId_ = townId; }
    [[nodiscard]] const void* GetRecord() const override;
    [[nodiscard]] STargetRef GetMapTarget() const override;
    [[nodiscard]] int TownId() const { return townId_; }

private:
    int townId_ = -1;
};

class COnMapGateInfoWinBase : public CStrategyInfoWindow {
public:
    void SetRecord(int gateId) { gateId_ = gateId; }
    [[nodiscard]] const void* GetRecord() const override;
    [[nodiscard]] STargetRef GetMapTarget() const override;
    [[nodiscard]] int GateId() const { return gateId_; }

private:
    int gateId_ = -1;
};

class COnMapGunzeiInfoWinBase : public CStrategyInfoWindow {
public:
    void SetRecord(int armyId) { armyId_ = armyId; }
    [[nodiscard]] const void* GetRecord() const override;
    [[nodiscard]] STargetRef GetMapTarget() const override;
    [[nodiscard]] int ArmyId() const { return armyId_; }
    void HideSubControl() {}
    void ReleaseCachedBuffers() {}

private:
    int armyId_ = -1;
};

// The plate over the player's officer while he travels: it shows his party's army record.
class COnMapBushouInfoWinBase : public CStrategyInfoWindow {
public:
    void SetRecord(int armyId) { armyId_ = armyId; }
    [[nodiscard]] const void* GetRecord() const override;
    [[nodiscard]] STargetRef GetMapTarget() const override;

    // Keeps the plate shown while set.
    std::uint8_t visibilityHold = 0;

private:
    int armyId_ = -1;
};

// The town plates the preparation step found this frame; the screen empties it after placing them.
[[nodiscard]] std::vector<COnMapTownInfoWinBase*>& GetTownPlateList();
