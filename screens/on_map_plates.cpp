// The plates: their records and map targets, their sizes by zoom level and their drawing.
#include "screens/on_map_plates.h"

#include <cstring>

#include "data/bushou.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "rules/city_values.h"
#include "rules/gunzei_rules.h"
#include "rules/record_ids.h"
#include "rules/town.h"
#include "stage/overlay/balloon_manager.h"
#include "text/big5_text.h"
#include "ui/sprites/map_info_painters.h"
#include "ui/toolkit/icon_controls.h"

namespace {

// The size of the plain plates.
constexpr SViewSize kPlateOtherSize{96, 24};
constexpr int kPlateBlinkPeriod = 60;
// The journey's highlight reaches from 8 left of the plate to its right end (16 past the name).
constexpr int kJourneyHighlightLeft = 8;
constexpr int kJourneyHighlightRise = 2;
// The journey plate's children.
constexpr SViewRect kJourneyFlagRect{8, 2, 20, 24};
// The width of 80 is a starting value; Refresh replaces it with the measured width of the name.
constexpr SViewRect kJourneyNameRect{32, 4, 80, 20};
constexpr int kJourneyNameEffect = 2;

// Folds an empty name into null, so that users of the result have one case of "no name" to test.
const char* PlateRecordName(const char* name) { return name != nullptr && name[0] != '\0' ? name : nullptr; }

// The leader of the journey, while his id is below 1300.
const CBushou* JourneyLeader(const CGunzei* army) {
    // A missing army yields -1 and so falls out through the same range test as an invalid leader
    // id; callers must expect null.
    const int leader = army != nullptr ? army->GetLeaderId() : -1;
    return leader >= 0 && leader < static_cast<int>(CBushou::kCount) ? &GetGameData().bushous[static_cast<std::size_t>(leader)] : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The base

CStrategyInfoWindow::CStrategyInfoWindow() {
    layer = kOnMapPlateLayer;
    visible = 0;
    width = kPlateOtherSize.width;
    height = kPlateOtherSize.height;
}

// Leaves the plate enabled but inactive and hidden; Open is what shows it.
bool CStrategyInfoWindow::Init() {
    layer = kOnMapPlateLayer;
    SetEnabled(true);
    SetActive(false);
    SetVisible(false);
    SetHovered(false);
    SetPressed(false);
    return true;
}

void CStrategyInfoWindow::Open() {
    SetVisible(true);
    SetActive(true);
}

void CStrategyInfoWindow::Close() {
    SetVisible(false);
    SetActive(false);
}

// The base plate has one size at every level. A derived plate with a width of its own must restore
// it after this call.
void CStrategyInfoWindow::SetZoomLevel(int /*level*/) {
    width = kPlateOtherSize.width;
    height = kPlateOtherSize.height;
}

void CStrategyInfoWindow::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const char* name = PlateName();
    // A compact label shows the first character of the name.
    char first[4] = {};
    if (compact_ && name != nullptr) {
        // Copies two bytes for a Big5 character and one otherwise. The test on name[1] keeps a
        // lone lead byte at the end from counting as a pair, and the zero-filled buffer supplies
        // the terminator. The buffer is declared outside this block because name points into it
        // until the paint call.
        const std::size_t bytes = IsBig5LeadByte(static_cast<unsigned char>(name[0])) && name[1] != '\0' ? 2 : 1;
        std::memcpy(first, name, bytes);
        name = first;
    }
    PaintOnMapPlate(&prims, {static_cast<float>(at.x), static_cast<float>(at.y)},
                    {static_cast<float>(width), static_cast<float>(height)}, PlateColour(), name, IsHovered(),
                    selectionLock != 0);
    QueueOnMapPlate(&prims);
}

// ---------------------------------------------------------------------------------------------
// The travelling officer

const void* COnMapBushouInfoWinBase::GetRecord() const {
    // An id outside the army table, such as -1, gives null. The result is untyped, so the users
    // below cast it back to CGunzei.
    return armyId_ >= 0 && armyId_ < CGunzei::kCount ? &GetGameData().gunzeis[static_cast<std::size_t>(armyId_)] : nullptr;
}

STargetRef COnMapBushouInfoWinBase::GetMapTarget() const {
    STargetRef ref;
    ref.SetGunzei(static_cast<const CGunzei*>(GetRecord()));
    return ref;
}

const char* COnMapBushouInfoWinBase::PlateName() const {
    const CBushou* leader = JourneyLeader(static_cast<const CGunzei*>(GetRecord()));
    return leader != nullptr ? PlateRecordName(leader->GetFullName()) : nullptr;
}

COnMapBushouInfoWinBase::COnMapBushouInfoWinBase() { PlaceChildren(); }

// The rectangles are offsets from the plate's corner. The children keep this object's address as
// their parent, so the plate must not move in memory, and they copy the layer as it is now, so a
// later change of layer needs another call.
void COnMapBushouInfoWinBase::PlaceChildren() {
    const auto child = [this](CCmnControl& control, const SViewRect& rect) {
        control.x = rect.x;
        control.y = rect.y;
        control.width = rect.width;
        control.height = rect.height;
        control.parent = this;
        control.layer = layer;
    };
    child(flag, kJourneyFlagRect);
    child(name, kJourneyNameRect);
    name.SetEnabled(true);
    name.label.glyphSize = kNameGlyph;
    name.label.colourSlot = kNameSlot;
    name.label.effectColourSlot = kNameOutline;
    name.label.effect = kJourneyNameEffect;
    name.SetText("");
}

bool COnMapBushouInfoWinBase::Setup() {
    // The highlight blinks from its start in every game, whatever an earlier game left.
    blinkCounter = 0;
    (void)Init();
    // Id, rectangle and layer are set before PlaceChildren, which copies the layer to the flag and
    // the name.
    SetIdAndRect(-1, SViewRect{0, 0, kSetupWidth, kSetupHeight});
    layer = kOnMapPlateLayer;
    SetActive(false);
    PlaceChildren();
    SetVisible(false);
    return true;
}

void COnMapBushouInfoWinBase::Refresh() {
    CStrategyInfoWindow::Refresh();
    // A plate of the pool may have shown another journey: without a leader it shows nothing.
    const CGunzei* army = static_cast<const CGunzei*>(GetRecord());
    const CBushou* leader = JourneyLeader(army);
    // A leader implies an army, since JourneyLeader returns null without one; the army pointer
    // therefore needs no test of its own here.
    if (leader != nullptr)
        flag.SetFlagFromOfficer(army->GetLeaderId());
    else
        flag.SetFlag(-1, nullptr);
    name.SetText(leader != nullptr ? leader->GetFullName() : "");
    name.label.colourSlot = selectionLock != 0 ? kLockedNameSlot : kNameSlot;
    CTextLabel measure;
    measure.glyphSize = kNameGlyph;
    measure.colourSlot = kNameSlot;
    measure.effectColourSlot = kNameOutline;
    // Measures the text the control really holds, so this must come after SetText. The plate's
    // width follows from the result, with the fraction of a pixel dropped.
    measure.SetText(name.GetText());
    STextSize size;
    measure.Measure(&size);
    name.width = static_cast<int>(size.width);
    width = kNameLeft + name.width + kNameRight;
}

void COnMapBushouInfoWinBase::Open() {
    // Refreshing first means the plate becomes visible with the current leader's flag, name and
    // width.
    Refresh();
    CStrategyInfoWindow::Open();
}

void COnMapBushouInfoWinBase::SetZoomLevel(int level) {
    // The base call resets the width to 96, which would undo the fit to the name made by Refresh;
    // only the height is taken from it.
    const int kept = width;
    CStrategyInfoWindow::SetZoomLevel(level);
    width = kept;
}

void COnMapBushouInfoWinBase::Update() {
    flag.Update();
    name.Update();
    // Applied on every update, so a locked plate is hidden again even if Open has just shown it.
    if (selectionLock != 0) SetVisible(false);
    // Runs 0, 2, ..., 58 and back to 0, a cycle of 30 updates. It advances while the plate is
    // unlit too, so a highlight may appear in mid-cycle.
    blinkCounter = (blinkCounter + 2) % kPlateBlinkPeriod;
}

bool COnMapBushouInfoWinBase::IsLit() const {
    const STargetRef& selected = GetBalloonManager().selected;
    // The kind is checked before the army is fetched, so a selection of another kind simply leaves
    // the plate unlit.
    const CGunzeiFunc* army = selected.Kind() == TargetKind::Army ? selected.GetArmy() : nullptr;
    return army != nullptr && static_cast<int>(army->GetIndex()) == armyId_;
}

void COnMapBushouInfoWinBase::Draw() {
    if (!IsVisible()) return;
    // The highlight is queued ahead of the flag and the name. For a name 48 wide the right end is
    // 32 + 48 + 16 = 96, and the highlight is 104 wide because it starts 8 further left. The base
    // Draw is not called, so the plain plate is not painted.
    if (IsLit()) {
        const SViewPoint at = GetAbsolutePosition(*this);
        const int right = name.x + name.width + kNameRight;
        SetOnMapInfoPlate(&highlight,
                          {static_cast<float>(at.x - kJourneyHighlightLeft), static_cast<float>(at.y - kJourneyHighlightRise)},
                          static_cast<float>(right + kJourneyHighlightLeft), blinkCounter);
        QueueControlPrims(&highlight);
    }
    flag.Draw();
    name.Draw();
}

int COnMapBushouInfoWinBase::PlateColour() const { return GetGunzeiForceColor(static_cast<const CGunzei*>(GetRecord())); }
