// The gate's name plate that floats over it while the map camera is close, and the balloon that
// the pointer over a gate opens: its owner, its name and its durability, with a gauge while the
// gate's place shows one. The map screen holds one plate per gate; the map's balloon manager holds
// the one balloon. Main thread only.
#pragma once

#include <cstdint>

#include "screens/mapinfo/city_ref.h"
#include "screens/on_map_plates.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/toolkit/bar_controls.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/text_label.h"

class CGate;

inline constexpr int kGatePlateWidth = 96;
inline constexpr int kGatePlateHeight = 44;
inline constexpr int kGateBalloonWidth = 160;
inline constexpr int kGateBalloonHeight = 68;
// A balloon without a gauge is this much shorter.
inline constexpr int kGateBalloonGaugeRoom = 12;

// The gate's place shows a durability gauge (either of its flag bits 0 and 1 set); false for a
// gate id outside 0-19.
[[nodiscard]] bool IsGateGaugeShown(int gateId);
// The shown durability and its maximum, both read within 0-5000, the durability at most the
// maximum.
struct SGateDurability {
    int current = 0;
    int maximum = 0;
};
[[nodiscard]] SGateDurability GetGateShownDurability(const CGate& gate);
// The gauge's value for the gate: the shown durability over the maximum; false (value left as it
// is) for a maximum of 0.
bool GetGateGaugeValue(const CGate& gate, float* value);

class COnMapGateInfoWinBase : public CStrategyInfoWindow {
public:
    using CCmnWindow::Setup;
    // Set up once: id -1, (0, 0, 96, 44) on layer 2, the flag and the name placed, hidden.
    bool Setup();
    bool Init() { return Setup(); }
    void ClearEntryList() {}

    // The gate shown (an id outside 0-19: none), resolved at once.
    void SetRecord(int gateId);
    [[nodiscard]] int GateId() const { return ref.gateId; }
    [[nodiscard]] const void* GetRecord() const override;
    // The gate's place; none without a gate.
    [[nodiscard]] STargetRef GetMapTarget() const override;
    // The plate keeps its size at every zoom level.
    void SetZoomLevel(int /*level*/) override {}

    // While shown: the flag colour of the gate's force, the name and its style, the width 96.
    void Refresh() override;
    void Open() override;
    void Update() override;
    void Draw() override;
    void DrawPass() override;

    CIconFlagMapShuurakuWin flagIcon;
    CCmnString nameLabel;
    GateInfoRef ref;
    CPrimStretch3 back;
    CCmnBarWin gauge;
    std::int32_t pulse = 0;
    std::uint8_t highlight = 0;
    // The base's ending flag is the hidden flag.

protected:
    [[nodiscard]] const char* PlateName() const override;
    [[nodiscard]] int PlateColour() const override;
};

class CBalloonGateInfoWinBase : public CCmnWindow {
public:
    CBalloonGateInfoWinBase();
    // Set up once on its layer of the current frame (id 373, 160 x 68), hidden.
    bool Init();
    // The gate shown (an id outside 0-19: none), resolved, and the balloon laid out.
    void SetGate(int gateId);
    // Id 373, 160 x 68, or 160 x 56 without a gate or a gauge; the position kept.
    void Layout();
    void Refresh() { Layout(); }
    void Open() override;
    void Update() override;
    void Draw() override;

    CCmnBarWin gauge;
    GateInfoRef ref;
    CPrimStretch9 frame;
    SForceFlagPrims flag;
    CPrimSprt second;
    CTextLabel name;
    CTextLabel caption;
    CTextLabel value;
    // Its slot of the map's balloon table.
    int balloonSlot = -1;
    char valueText[16] = {};
};
