// The information plates over the strategic map: the base of the plates over each city, town,
// gate and army (each has a file of its own in screens/mapinfo/) and the plain plate over the
// player's officer while he travels. The map screen holds every plate by value,
// places the ones in view each frame, draws them in its own order and finds the one under the
// pointer itself, so a plate never joins a window layer: opening one only shows it. A plate asks
// its record for what it shows: a frame in the force's flat colour with the place's or the
// army's name, compact over a city at the farther zoom levels. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "march/target_ref.h"
#include "ui/sprites/on_map_plate_painters.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

// The base of the five plates: the record a plate shows and its map target.
class CStrategyInfoWindow : public CCmnWindow {
public:
    CStrategyInfoWindow();

    // The game record the plate shows (a city, town, gate or army record); null when none.
    [[nodiscard]] virtual const void* GetRecord() const = 0;
    // The map target of that record; none when there is no record or no object for it.
    [[nodiscard]] virtual STargetRef GetMapTarget() const = 0;

    // Set up once with the screen: on the on-map information layer, enabled, hidden.
    bool Init();
    // Shown and active (the screen draws it); hidden. Neither touches the window layers.
    void Open() override;
    void Close() override;
    // Takes the record's target again.
    virtual void Refresh() { target = GetMapTarget(); }
    // Queues the plate while it is shown; dimmed while a selection locks it.
    void Draw() override;

    // The plate's size for a zoom level (0-5), which the placement sets before it places it.
    virtual void SetZoomLevel(int level);

    // Placement order: set by the placement each frame, smaller in front.
    float depthKey = 0.0f;
    // Neither hovered nor pointed while set (a map-target selection runs).
    std::uint8_t selectionLock = 0;
    // Set by the end-of-game pass.
    std::uint8_t ending = 0;
    // The map target of the record shown.
    STargetRef target;
    SOnMapPlatePrims prims;

protected:
    // The name shown and the force colour id (-1 none) of the record.
    [[nodiscard]] virtual const char* PlateName() const { return nullptr; }
    [[nodiscard]] virtual int PlateColour() const { return -1; }
    // Only the first character of the name fits.
    bool compact_ = false;
};

// The on-map information layer, which every plate stands on.
inline constexpr int kOnMapPlateLayer = 2;

// The city, town, gate and army plates have files of their own in screens/mapinfo/.

// The plate over an officer who travels alone: it shows his journey's army record, his force's
// flag and his full name, and is as wide as the name needs (32 + the name + 16).
class COnMapBushouInfoWinBase : public CStrategyInfoWindow {
public:
    static constexpr float kNameGlyph = 20.0f;
    static constexpr int kNameLeft = 32;
    static constexpr int kNameRight = 16;
    static constexpr int kNameSlot = 9;
    static constexpr int kLockedNameSlot = 12;
    static constexpr int kNameOutline = 18;
    static constexpr int kSetupWidth = 128;
    static constexpr int kSetupHeight = 28;

    // The flag and the name placed on the plate.
    COnMapBushouInfoWinBase();
    // Set up once with the screen: id -1, (0, 0, 128, 28) on the on-map information layer,
    // inactive; the flag at (8, 2) and the name at (32, 4) as its children; hidden.
    using CCmnWindow::Setup;
    bool Setup();
    void SetRecord(int armyId) { armyId_ = armyId; }
    // The target again; the flag and the name of the journey's leader, the name in the locked
    // colour while a selection locks the plate, and the width for the name.
    void Refresh() override;
    // Refreshed, then shown.
    void Open() override;
    // The zoom's height; the width stays the name's.
    void SetZoomLevel(int level) override;
    [[nodiscard]] const void* GetRecord() const override;
    [[nodiscard]] STargetRef GetMapTarget() const override;
    [[nodiscard]] int ArmyId() const { return armyId_; }
    // The flag and the name run their updates; hidden while a selection locks it; the blink
    // counter advances.
    void Update() override;
    // The pulsing highlight under the plate while it is lit, then the flag and the name.
    void Draw() override;
    // Its journey is the army selected on the map.
    [[nodiscard]] bool IsLit() const;

    // While set, the placement leaves the plate shown or hidden as it is.
    std::uint8_t visibilityHold = 0;
    // 0-58, advancing by 2 each frame.
    std::int32_t blinkCounter = 0;
    CIconFlagSeiryokuWin flag;
    CCmnString name;
    CPrimStretch3 highlight;

protected:
    [[nodiscard]] const char* PlateName() const override;
    [[nodiscard]] int PlateColour() const override;

private:
    void PlaceChildren();
    int armyId_ = -1;
};

// The moves the last spreading of the city labels made (at most 1000).
[[nodiscard]] int GetLastSpreadMoveCount();
