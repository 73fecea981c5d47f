/*
 * Shows a gate on the map in two forms: a plate with flag, name and hover highlight, and a balloon
 * that adds the durability figures. Both hold a GateInfoRef, which has to be resolved through
 * SetRecord or SetGate before the gate's values can appear. The shared helpers turn that record
 * into a force colour, a label style and a gauge, and the gauge shows only while the gate's place
 * is fighting or besieged. The plate copies the record into its controls in Refresh, while the
 * balloon fills its texts in Draw.
 */
#include "screens/mapinfo/gate_plate.h"

#include <algorithm>
#include <cstdio>

#include "data/force.h"
#include "data/game.h"
#include "data/gate.h"
#include "march/target_func.h"
#include "rules/force_names.h"
#include "text/text_tables.h"
#include "ui/instances/map_balloons.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/map_info_painters.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Gates follow other places in one numbering: gate 0 is place 360 and gate 19 is place 379.
constexpr int kGateFirstPlace = 360;
constexpr int kGateDurabilityMax = 5000;
// The plate's parts.
constexpr SViewRect kGatePlateFlag{0, 16, 20, 24};
constexpr SViewRect kGatePlateName{20, 18, 60, 20};
constexpr int kGatePlateRightMargin = 16;
constexpr float kGateGlyph = 20.0f;
constexpr int kGateNameStyle = 9;
constexpr int kGateHighlightStyle = 12;
constexpr int kGateCaptionStyle = 13;
constexpr int kGateOutline = 18;
constexpr int kGateOutlineEffect = 2;
// The hover highlight reaches 16 beyond the flag and the name, 12 below the plate's top.
constexpr float kGateHighlightMargin = 16.0f;
constexpr float kGateHighlightDy = 12.0f;
// The gauge: 144 x 12, 18 above the plate or at (8, 51) in the balloon.
constexpr int kGateGaugeWidth = 144;
constexpr int kGateGaugeHeight = 12;
// The gauge is 12 high, so at -18 it ends 6 above the plate's top edge.
constexpr int kGatePlateGaugeDy = -18;
constexpr SViewPoint kGateBalloonGaugeAt{8, 51};
constexpr int kGatePulseStep = 2;
constexpr int kGatePulsePeriod = 60;
// The balloon: id 373; its frame one unit above and two higher than the window.
constexpr int kGateBalloonId = 373;
constexpr int kGateCaptionText = 833;
constexpr int kGateNameBytes = 63;

// Null for an id outside the gate table, so an unresolved -1 never becomes place 359.
const CPlaceFunc* GatePlace(int gateId) {
    return gateId >= 0 && gateId < static_cast<int>(CGate::kCount)
               ? GetPlaceFunc(static_cast<std::uint32_t>(kGateFirstPlace + gateId))
               : nullptr;
}

// Gives -1 for a missing gate and for a force id outside the table, so callers have one value to
// test for no force.
int GateForce(const CGate* gate) { return gate != nullptr && gate->forceId < CForce::kCount ? gate->forceId : -1; }

// The force is checked before it is used as an index, and a colour outside the colour table also
// becomes -1.
int GateForceColour(const CGate* gate) {
    const int force = GateForce(gate);
    if (force < 0) return -1;
    const int colour = GetGameData().forces[static_cast<std::size_t>(force)].colorId;
    return colour < CForceColor::kCount ? colour : -1;
}

void SetGateLabelStyle(CTextLabel& label, int style) {
    label.glyphSize = kGateGlyph;
    label.colourSlot = style;
    label.effectColourSlot = kGateOutline;
    label.effect = kGateOutlineEffect;
}

// The gauge at the point (relative to its parent), shown exactly while the gate shows one.
void PlaceGateGauge(CCmnBarWin& gauge, const GateInfoRef& ref, const SViewPoint& at, int layer) {
    gauge.x = at.x;
    gauge.y = at.y;
    gauge.width = kGateGaugeWidth;
    gauge.height = kGateGaugeHeight;
    gauge.layer = layer;
    // Checked on each call, so the gauge appears and goes with the fighting, without reopening the
    // window. The record is tested too because the value below is read from it.
    const bool shown = ref.record != nullptr && IsGateGaugeShown(ref.gateId);
    if (shown) (void)GetGateGaugeValue(*ref.record, &gauge.fractions[0]);
    gauge.SetVisible(shown);
}

}  // namespace

// Either flag is enough. A gate without a place shows no gauge.
bool IsGateGaugeShown(int gateId) {
    const CPlaceFunc* place = GatePlace(gateId);
    return place != nullptr && (place->flags & (CPlaceFunc::kFighting | CPlaceFunc::kBesieged)) != 0;
}

// Both figures are held to 0 to 5000, and the current one also to the maximum. Stored values of
// 900 and 800 show as 800/800; 6000 and 5200 show as 5000/5000. The text and the gauge both use
// this pair, so they agree.
SGateDurability GetGateShownDurability(const CGate& gate) {
    const int maximum = std::clamp<int>(gate.maxDurability, 0, kGateDurabilityMax);
    const int current = std::clamp<int>(gate.durability, 0, kGateDurabilityMax);
    return {std::min(current, maximum), maximum};
}

// Writes a fraction from 0 to 1, for example 1250 of 5000 gives 0.25. On false the target is left
// untouched.
bool GetGateGaugeValue(const CGate& gate, float* value) {
    const SGateDurability d = GetGateShownDurability(gate);
    // No maximum gives no quotient: the gauge keeps what it showed.
    if (d.maximum <= 0 || value == nullptr) return false;
    *value = static_cast<float>(d.current) / static_cast<float>(d.maximum);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The plate

bool COnMapGateInfoWinBase::Setup() {
    // Each game's plate starts unlit and its highlight pulses from its start, whatever an earlier
    // game left (the pointer over it there, a pulse half done).
    pulse = 0;
    SetHovered(false);
    SetPressed(false);
    SetIdAndRect(-1, SViewRect{0, 0, kGatePlateWidth, kGatePlateHeight});
    layer = kOnMapPlateLayer;
    SetActive(false);
    flagIcon.x = kGatePlateFlag.x;
    flagIcon.y = kGatePlateFlag.y;
    flagIcon.width = kGatePlateFlag.width;
    flagIcon.height = kGatePlateFlag.height;
    flagIcon.layer = layer;
    // With the plate as parent, the flag's position is an offset from the plate's corner; the name
    // and the gauge are tied to it in the same way.
    flagIcon.parent = this;
    nameLabel.SetIdAndRect(-1, kGatePlateName.x, kGatePlateName.y, kGatePlateName.width, kGatePlateName.height);
    nameLabel.SetText("");
    SetGateLabelStyle(nameLabel.label, kGateNameStyle);
    nameLabel.parent = this;
    nameLabel.layer = layer;
    gauge.parent = this;
    gauge.layer = layer;
    gauge.SetVisible(false);
    SetVisible(false);
    return true;
}

// Changes the reference only. The flag, name and target follow at the next Refresh, and an id out
// of range leaves the plate without a record.
void COnMapGateInfoWinBase::SetRecord(int gateId) {
    ref.gateId = gateId;
    ref.Update();
}

const void* COnMapGateInfoWinBase::GetRecord() const { return ref.record; }

// Without a record the default reference is returned, with no gate set.
STargetRef COnMapGateInfoWinBase::GetMapTarget() const {
    STargetRef placeRef;
    if (ref.record != nullptr) placeRef.SetGate(ref.record);
    return placeRef;
}

// Null without a record, unlike the label in Refresh, which gets an empty text.
const char* COnMapGateInfoWinBase::PlateName() const { return ref.record != nullptr ? ref.record->GetName() : nullptr; }

int COnMapGateInfoWinBase::PlateColour() const { return GateForceColour(ref.record); }

void COnMapGateInfoWinBase::Refresh() {
    // Set before the visibility test, so the target follows the record even while the plate is
    // hidden.
    target = GetMapTarget();
    if (!IsVisible()) return;
    flagIcon.colourId = GateForceColour(ref.record);
    nameLabel.SetText(ref.record != nullptr ? ref.record->GetName() : "");
    nameLabel.x = kGatePlateName.x;
    nameLabel.y = kGatePlateName.y;
    nameLabel.width = kGatePlateName.width;
    nameLabel.height = kGatePlateName.height;
    // The label style is set again on each Refresh because the highlight can change between two
    // updates.
    SetGateLabelStyle(nameLabel.label, highlight != 0 ? kGateHighlightStyle : kGateNameStyle);
    // The result is 20 + 60 + 16 = 96, fixed by the name's box and not by the length of the name.
    width = kGatePlateName.x + kGatePlateName.width + kGatePlateRightMargin;
}

void COnMapGateInfoWinBase::Open() {
    // Runs before the base Open, so on a plate still hidden it sets the target and returns; the
    // later Refresh calls from Update fill the rest.
    Refresh();
    CStrategyInfoWindow::Open();
}

void COnMapGateInfoWinBase::Update() {
    if (!IsVisible()) return;
    Refresh();
    nameLabel.Update();
    // Runs 0, 2, up to 58 and back to 0, a cycle of 30 updates. It advances while the plate is
    // visible, hovered or not.
    pulse = (pulse + kGatePulseStep) % kGatePulsePeriod;
    gauge.Update();
}

void COnMapGateInfoWinBase::Draw() {
    if (!IsVisible() || ending != 0) return;
    const SPrimPoint at = ControlOrigin(*this);
    // Hidden by default on each Draw, so the highlight goes as soon as the pointer leaves.
    back.SetHidden(true);
    if (IsHovered()) {
        const float left = at.x - kGateHighlightMargin;
        // The name ends at 20 + 60 = 80, so with 16 added on both sides the highlight is 112 wide.
        const float right = at.x + static_cast<float>(nameLabel.x + nameLabel.width) + kGateHighlightMargin;
        SetOnMapInfoPlate(&back, {left, at.y + kGateHighlightDy}, right - left, pulse);
    }
    QueueControlPrims(&back);
    flagIcon.Draw();
    nameLabel.Draw();
    // The gauge is placed and its visibility decided right before it is drawn, so it matches the
    // gate's state in this frame.
    PlaceGateGauge(gauge, ref, {0, kGatePlateGaugeDy}, layer);
    gauge.Draw();
}

void COnMapGateInfoWinBase::DrawPass() {
    flagIcon.DrawPass();
    nameLabel.DrawPass();
    gauge.DrawPass();
}

// ---------------------------------------------------------------------------------------------
// The balloon

CBalloonGateInfoWinBase::CBalloonGateInfoWinBase() {
    layer = kMapBalloonLayer;
    gauge.parent = this;
}

bool CBalloonGateInfoWinBase::Init() {
    ApplyMapBalloonRow(*this, balloonSlot);
    // The id and size are set after the row is applied, so these values stand whatever the row
    // gives.
    id = kGateBalloonId;
    width = kGateBalloonWidth;
    height = kGateBalloonHeight;
    gauge.parent = this;
    gauge.layer = layer;
    GetWindowLayers().AddView(this);
    SetVisible(false);
    SetActive(false);
    return true;
}

void CBalloonGateInfoWinBase::SetGate(int gateId) {
    ref.gateId = gateId;
    // Has to come before Layout, which picks the height from the resolved record.
    ref.Update();
    Layout();
}

void CBalloonGateInfoWinBase::Layout() {
    id = kGateBalloonId;
    width = kGateBalloonWidth;
    // The room for the gauge is taken off when none is shown. This is the same condition
    // PlaceGateGauge uses, and the two have to stay alike.
    height = ref.record != nullptr && IsGateGaugeShown(ref.gateId) ? kGateBalloonHeight
                                                                   : kGateBalloonHeight - kGateBalloonGaugeRoom;
}

void CBalloonGateInfoWinBase::Open() {
    Layout();
    SetVisible(true);
}

void CBalloonGateInfoWinBase::Update() {
    if (IsVisible()) gauge.Update();
}

void CBalloonGateInfoWinBase::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    // Tested anew here rather than read from the height, so the frame grows or shrinks when
    // fighting starts or ends while the balloon is open.
    const bool withGauge = ref.record != nullptr && IsGateGaugeShown(ref.gateId);
    // The extra 2, with the frame starting 1 higher, makes it reach one unit past the window at
    // top and bottom.
    const float frameHeight = static_cast<float>(withGauge ? kGateBalloonHeight : kGateBalloonHeight - kGateBalloonGaugeRoom) + 2.0f;
    SetBalloonFrame(&frame, {at.x, at.y - 1.0f}, {static_cast<float>(kGateBalloonWidth), frameHeight});
    char forceName[8] = {};
    GetForceNameById(forceName, sizeof forceName, GateForce(ref.record));
    DrawForceFlag(&flag, {at.x + 8.0f, at.y + 5.0f}, GateForceColour(ref.record), forceName, 255);
    second.SetHidden(true);
    QueueControlPrims(&frame);
    QueueControlPrims(&flag);
    const int ax = static_cast<int>(at.x);
    const int ay = static_cast<int>(at.y);
    const char* gateName = ref.record != nullptr ? ref.record->GetName() : "";
    // At most 63 characters of the name.
    char nameText[kGateNameBytes + 1] = {};
    // The name is replaced by an empty text when null, since formatting a null pointer with %s is
    // undefined.
    std::snprintf(nameText, sizeof nameText, "%s", gateName != nullptr ? gateName : "");
    name.SetText(nameText);
    SetGateLabelStyle(name, kGateNameStyle);
    name.Draw(0, -1, ax + 32, ay + 7, 60, 20);
    caption.SetText(GetSystemText(kGateCaptionText));
    SetGateLabelStyle(caption, kGateCaptionStyle);
    caption.Draw(0, -1, ax + 8, ay + 31, 40, 20);
    const SGateDurability d = ref.record != nullptr ? GetGateShownDurability(*ref.record) : SGateDurability{};
    // Both numbers are at most 5000, so the text has nine characters at the longest.
    std::snprintf(valueText, sizeof valueText, "%d/%d", d.current, d.maximum);
    value.SetText(valueText);
    SetGateLabelStyle(value, kGateNameStyle);
    value.anchor = 6;
    // The box runs from 62 to 152, ending level with the gauge's right edge at 8 + 144.
    value.Draw(0, -1, ax + 152 - 90, ay + 31, 90, 20);
    PlaceGateGauge(gauge, ref, kGateBalloonGaugeAt, layer);
    gauge.Draw();
}
