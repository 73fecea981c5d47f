// The billboard component: which sprite image a far figure shows (its troop type's row for its
// action, turned by where it faces against the camera), the frame of that image's animation at
// the billboard's clock, and the one record it writes into the image's segment.
#include <cmath>
#include <cstdint>

#include "battle/battle_records.h"
#include "battle/figures/billboard_sprites.h"
#include "battle/figures/figure_action.h"
#include "battle/figures/figure_components.h"
#include "battle/figures/figure_math.h"
#include "battle/figures/figure_model.h"
#include "engine/scene/motion_data.h"

// Type 0 is also the answer for a negative kind and for one that neither test accepts.
int BillboardTroopType(int troopKind) {
    if (troopKind < 0) return 0;
    if (IsHeikaType1(troopKind)) return 1;
    if (IsHeikaType2(troopKind)) return 2;
    return 0;
}

int BillboardRowBase(int troopType, int actionKind) {
    // The bases are multiples of twelve, which leaves room for a direction of 0-11 to be added:
    // type 1 attacking in direction 5 is image 84 + 5 = 89.
    constexpr int kRows[3][4] = {{0, 12, 24, 48}, {60, 72, 84, 120}, {132, 144, 156, 180}};
    const int type = troopType == 1 || troopType == 2 ? troopType : 0;
    if (actionKind >= 1 && actionKind <= 3) return kRows[type][actionKind];
    if (actionKind == 0 || actionKind == 4 || actionKind == 5 || type != 2) return kRows[type][0];
    // Bow troops doing anything else show the riders' waiting row.
    return 60;
}

// These rows do not follow the order of the action kinds: dead is row 2, and attacking is row 3,
// or 5 for troop type 1.
int BillboardAnimationRow(int troopType, int actionKind) {
    switch (actionKind) {
        case 1: return 1;
        case 2: return troopType == 1 ? 5 : 3;
        case 3: return 2;
        default: return 0;
    }
}

int BillboardDirection(int cameraSector, float yaw) {
    // Scaling by 1000 keeps three decimals of the facing when it is cut to whole numbers.
    const auto fx = static_cast<int>(std::sin(yaw) * 1000.0f);
    const auto fz = static_cast<int>(std::cos(yaw) * 1000.0f);
    const int facing = DirectionSector(fx, fz);
    // The 18 is half a turn plus a full one: a figure facing the camera's own sector gets 6. The
    // second modulo keeps the result in 0-11 even if the difference falls below -18.
    return ((cameraSector - facing + 18) % 12 + 12) % 12;
}

std::array<float, 4> BillboardHighlightColour(const std::array<std::uint8_t, 6>& highlight) {
    constexpr std::array<std::array<float, 4>, 4> kColours = {{
        {2.4f, 12.0f, 4.8f, 1.0f},
        {2.4f, 4.8f, 12.0f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {0.1f, 0.1f, 0.1f, 1.0f},
    }};
    // The first set entry wins, so lower slots take precedence; slots 4 and 5 have no colour in
    // the table and give plain white.
    for (std::size_t i = 0; i < highlight.size(); ++i) {
        if (highlight[i] == 0) continue;
        return i < kColours.size() ? kColours[i] : std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f};
    }
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

void CUnitMdBillboard::RegisterBillboard(CBillboardDrawList& list) {
    // Only far figures are listed, so far and the cull flags must be decided before this call.
    if (status == nullptr || status->far == 0) return;
    if ((status->cullFlags & (kFigureCullOutside | kFigureCullHidden)) != 0) return;
    (void)list.Add(this);
}

namespace {

// Reads the status without a test, so callers check it first. The troop type and action kind go
// back to the caller, which needs them for the animation row.
int BillboardImageOf(const CUnitMdBillboard& b, int sector, int* troopType, int* actionKind) {
    *troopType = BillboardTroopType(b.status->troopKind);
    *actionKind = b.action != nullptr ? b.action->GetActionKind() : 0;
    const float yaw = b.position != nullptr ? b.position->angles.y : 0.0f;
    return BillboardRowBase(*troopType, *actionKind) + b.DirectionFor(sector, yaw);
}

}  // namespace

// Keeps the last result, since the sector and yaw often stay the same between the reserving and
// the writing call.
int CUnitMdBillboard::DirectionFor(int sector, float yaw) const {
    // A yaw that is not a number never equals the kept one and is worked out each time.
    if (sector != directionSector_ || !(yaw == directionYaw_)) {
        direction_ = BillboardDirection(sector, yaw);
        directionSector_ = sector;
        directionYaw_ = yaw;
    }
    return direction_;
}

// The image is worked out again when the record is written, so the reservation matches only if
// sector, yaw, troop kind and action kind stay the same in between.
bool CUnitMdBillboard::ReserveRecord(int sector, CBillboardSpriteSet& sprites) {
    if (status == nullptr || status->side < 0 || status->side > 1) return false;
    int type = 0;
    int kind = 0;
    return sprites.ReserveInstance(status->side, BillboardImageOf(*this, sector, &type, &kind));
}

bool CUnitMdBillboard::MakeRecord(int sector, const CBillboardAnimationManager* animations, SBillboardRecord* record,
                                  int* image) const {
    if (status == nullptr || status->side < 0 || status->side > 1) return false;
    int type = 0;
    int kind = 0;
    *image = BillboardImageOf(*this, sector, &type, &kind);
    const int row = BillboardAnimationRow(type, kind);
    // A dead figure's animation does not wrap round to its start.
    const bool wrap = kind != kFigureActionDead;
    // The motion's length, or two seconds without one.
    float length = 120.0f;
    if (motion != nullptr) {
        vhgl::CMotionData2* const* handle = motion->GetHandle();
        if (handle != nullptr && FigureMotionHasData(*handle)) length = FigureMotionLength(*handle);
    }
    // Row 0 of image 0 sets the frame count for all images. With 30 frames, a length of 120 and
    // the clock at 60, the frame time is 15.
    const CBillboardAnimation* first = animations != nullptr ? animations->Get(0) : nullptr;
    const float rowLength = first != nullptr ? static_cast<float>(first->RowLength(0)) : 0.0f;
    const float frameTime = length > 0.0f ? std::trunc(rowLength * billboardClock / length) : 0.0f;
    const CBillboardAnimation* own = animations != nullptr ? animations->Get(*image) : nullptr;
    const SBillboardFrame* frame = FindBillboardFrame(own, row, *image % kBillboardDirections, frameTime, wrap);
    const vhgl::S_VECTOR4 at = position != nullptr ? position->position : vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
    record->position = {at.x, at.y + 20.0f, at.z, 1.0f};
    record->colour = BillboardHighlightColour(status->highlight);
    // Without a matching frame the record is still made, with zero frame values.
    record->frame = {0.0f, 0.0f};
    if (frame != nullptr) record->frame = {static_cast<float>(frame->values[0]), static_cast<float>(frame->values[1])};
    return true;
}

bool CUnitMdBillboard::WriteRecord(int sector, CBillboardSpriteSet& sprites, const CBillboardAnimationManager* animations) {
    SBillboardRecord record;
    int image = 0;
    if (!MakeRecord(sector, animations, &record, &image)) return false;
    // The status can be read here because MakeRecord has already refused a null one and a side
    // other than 0 or 1.
    return sprites.AppendRecord(status->side, image, record);
}
