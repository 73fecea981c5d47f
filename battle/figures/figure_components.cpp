/*
 * Keeps a figure's motion clock, its position and the status that decides whether it is drawn as a
 * model or as a far billboard. SetMotion fixes an end time from the motion's length, and Advance
 * runs the clock up to it. DecideFar weighs kind and distance, then draws on a model budget passed
 * from figure to figure. The flag and piece kinds also hold a texture slot: setting a key acquires
 * it and Clear releases it, whereas Reset only forgets it, so a held slot needs Clear first.
 */
#include "battle/figures/figure_components.h"

#include <cmath>

#include "battle/battle_records.h"
#include "battle/figures/flag_textures.h"
#include "engine/scene/motion_data.h"

float FigureMotionLength(const vhgl::CMotionData2* motion) {
    // A rate that is no number, or so small that the length overflows, plays as a motion of no
    // length rather than feeding a clock that never ends.
    if (motion == nullptr || !(motion->framesPerSecond > 0.0f)) return 0.0f;
    // Lengths count sixtieths of a second: 30 frames at 30 per second give 60 - 1.000715, about
    // 59. A motion without frames comes out below zero.
    const float length = static_cast<float>(motion->frameCount) * 60.0f / motion->framesPerSecond - 1.000715f;
    return std::isfinite(length) ? length : 0.0f;
}

bool FigureMotionHasData(const vhgl::CMotionData2* motion) { return motion != nullptr && motion->frameCount > 0; }

// ---- motion ----
void CUnitMdMotion::Reset() {
    endTime_ = -1.0f;
    handle_ = nullptr;
    time_ = -1.0f;
    spareInt_ = 0;
    spareFloat_ = -1.0f;
}

// The other component shares the handle, and its time is limited to the motion's length without
// wrapping.
void CUnitMdMotion::CopyTo(CUnitMdMotionBase& other) const { other.SetMotionWrapped(handle_, time_, false); }

float CUnitMdMotion::GetLength() const { return handle_ != nullptr ? FigureMotionLength(*handle_) : 0.0f; }

bool CUnitMdMotion::ApplyTime(float* seconds) const {
    if (handle_ == nullptr || !FigureMotionHasData(*handle_)) return false;
    // The clock runs in sixtieths, hence the division. On failure the caller's value is left
    // untouched.
    if (seconds != nullptr) *seconds = time_ / 60.0f;
    return true;
}

// The clock stops at the end, and further forward steps report true again until a new start is
// set.
bool CUnitMdMotion::Advance(float step) {
    time_ += step;
    if (time_ >= endTime_) {
        time_ = endTime_;
        return true;
    }
    return false;
}

void CUnitMdMotion::SetMotion(vhgl::CMotionData2* const* handle, float start, float end) {
    handle_ = handle;
    time_ = start;
    // The handle must be stored first, because GetLength reads it. An end outside 0 to the length,
    // such as the -1 from StartMotion, means the whole motion.
    const float length = GetLength();
    endTime_ = (end >= 0.0f && end <= length) ? end : length;
}

// Sets the clock but leaves the end time that Advance tests as it was.
void CUnitMdMotion::SetMotionWrapped(vhgl::CMotionData2* const* handle, float start, bool wrap) {
    handle_ = handle;
    const float length = GetLength();
    float t = start;
    // Whole lengths are taken off, so 130 in a motion of length 59 becomes 12. The length test
    // keeps the loop from running forever on a motion of no length.
    if (wrap) {
        if (length > 0.0f)
            while (t >= length) t -= length;
    } else if (t > length) {
        t = length;
    }
    time_ = t;
}

// ---- position ----
void CUnitMdPositionBase::Reset() {
    position = {0.0f, 0.0f, 0.0f, 1.0f};
    previousPosition = {0.0f, 0.0f, 0.0f, 1.0f};
    angles = {0.0f, 0.0f, 0.0f, 0.0f};
}

// ---- status ----
void CUnitMdStatusBase::ClearShared() {
    glow = 0;
    highlight.fill(0);
    kept.fill(0);
}

// The start keeps the owner the set-up just wrote (clearing it would leave every live figure
// without one); the end clears it.
void CUnitMdStatusBase::Reset() {
    ClearShared();
    far = 0;
    hidden = 0;
}

void CUnitMdStatusBase::Clear() {
    figureKind = -1;
    figureIndex = -1;
    owner = nullptr;
    ClearShared();
}

// The hidden bit is not asked here, nor far in IsVisible, so neither answer stands for the other.
bool CUnitMdStatusBase::DrawsAsModel() const { return (cullFlags & kFigureCullOutside) == 0 && far == 0; }

bool CUnitMdStatusBase::IsVisible() const { return (cullFlags & (kFigureCullOutside | kFigureCullHidden)) == 0; }

float CUnitMdStatusBase::CullRadius() const {
    switch (modelId) {
        case 63: return 200.0f;
        case 64: return 500.0f;
        case 65: return 600.0f;
        case 66: return 1000.0f;
        default: return 60.0f;
    }
}

// A far figure gives one model back, up to the cap, and a near one takes one. At 0 a near figure
// is made far too, so the result depends on the order in which figures are handled.
bool AdjustFigureBudget(bool far, int& budget) {
    if (far) {
        if (budget < kFigureModelBudget) ++budget;
        return true;
    }
    if (budget <= 0) return true;
    --budget;
    return false;
}

// Kinds settled in this switch return at once and leave the budget alone.
void CUnitMdStatusBase::DecideFar(float distance, int distanceByte, int& budget) {
    switch (figureKind) {
        case 2: case 3: case 4: case 12: far = 0; return;
        case 13: far = 1; return;
        case 6: case 7: case 8: case 9: far = 0; return;
        case 10: case 11:
            if (modelId != 38 && modelId != 39) {
                far = 0;
                return;
            }
            break;
        default: break;
    }
    bool isFar = false;
    // Troop type 1 stays a model for longer: at a distance byte of 50 it is still near, while
    // other troops are far from 48 on.
    if (figureKind == 0 || figureKind == 10) isFar = distanceByte >= (IsHeikaType1(troopKind) ? 64 : 48);
    // Kind 10 has its own, much greater limit and does not turn far for being outside the view.
    if (figureKind == 10) {
        if (distance >= 40000.0f) isFar = true;
    } else if (distance >= 5000.0f || (cullFlags & kFigureCullOutside) != 0) {
        isFar = true;
    }
    far = AdjustFigureBudget(isFar, budget) ? 1 : 0;
}

// ---- the flag and piece kinds ----
void CUnitMdKomaStates::Reset() {
    CUnitMdStatusBase::Reset();
    pieceKey = -1;
    pieceSlot = -1;
}

void CUnitMdKomaStates::Clear() {
    CUnitMdStatusBase::Clear();
    // A slot of -1 means none is held, so a second Clear releases nothing.
    if (CFlagTextureManager* flags = GetFlagTextureManager(); flags != nullptr && pieceSlot >= 0) flags->ReleasePiece(pieceSlot);
    pieceKey = -1;
    pieceSlot = -1;
}

void CUnitMdKomaStates::SetPieceKey(int key, int style, int extra, int option) {
    pieceKey = key;
    CFlagTextureManager* flags = GetFlagTextureManager();
    pieceSlot = flags != nullptr ? flags->AcquirePiece(key, style, extra, option) : -1;
}

// Drops the slot number without giving the slot back; Clear does that.
void CUnitMdLargeHataStates::Reset() {
    CUnitMdStatusBase::Reset();
    flagKey = -1;
    flagKey2 = -1;
    flagOption = 0;
    flagSlot = -1;
}

void CUnitMdLargeHataStates::Clear() {
    CUnitMdStatusBase::Clear();
    if (CFlagTextureManager* flags = GetFlagTextureManager(); flags != nullptr && flagSlot >= 0) flags->ReleaseLargeFlag(flagSlot);
    flagKey = -1;
    flagKey2 = -1;
    flagOption = 0;
    flagSlot = -1;
}

void CUnitMdLargeHataStates::SetFlagKey(int key, int key2, int option) {
    CFlagTextureManager* flags = GetFlagTextureManager();
    // A new key gives the old slot back first, so a flag holds one slot at a time.
    if (flags != nullptr && flagSlot >= 0) flags->ReleaseLargeFlag(flagSlot);
    flagKey = key;
    flagKey2 = key2;
    flagOption = option;
    flagSlot = flags != nullptr ? flags->AcquireLargeFlag(key, key2, option != 0) : -1;
}

void CUnitMdSmallHataStates::Reset() {
    CUnitMdStatusBase::Reset();
    flagKey = -1;
    flagSlot = -1;
}

void CUnitMdSmallHataStates::Clear() {
    CUnitMdStatusBase::Clear();
    if (CFlagTextureManager* flags = GetFlagTextureManager(); flags != nullptr && flagSlot >= 0) flags->ReleaseSmallFlag(flagSlot);
    flagKey = -1;
    flagSlot = -1;
}

// Only the first key counts for a small flag. The old slot goes back before the new one is
// acquired, even when the key is the same.
void CUnitMdSmallHataStates::SetFlagKey(int key, int /*key2*/, int /*option*/) {
    CFlagTextureManager* flags = GetFlagTextureManager();
    if (flags != nullptr && flagSlot >= 0) flags->ReleaseSmallFlag(flagSlot);
    flagKey = key;
    flagSlot = flags != nullptr ? flags->AcquireSmallFlag(key) : -1;
}
