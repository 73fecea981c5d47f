/*
 * Takes one effect slot from set-up to release. Setup gives a slot without an instance its kind
 * and matrix, Start hands it the instance, and Update, Submit and Retire then carry it along until
 * Reset lets the instance go. The submitted flag ties these together: while it is set, Update does
 * not advance the effect and IsFinished stays false, so ClearSubmitted must come before the effect
 * can move on or end. A persistent slot survives a plain Reset hidden but still taken, ready for
 * another Start.
 */
#include "render/effect_slot.h"

#include "engine/effect/effect_container.h"
#include "engine/effect/effect_display_list.h"
#include "engine/effect/effect_object.h"
#include "engine/effect/effect_system.h"
#include "engine/scene/camera.h"
#include "engine/system/matrix.h"
#include "events/one_on_one_scene.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

// The effect parameters the slot sets on every container.
constexpr int kSlotDetailParameter = 4;
constexpr int kSlotOverrideAParameter = 6;
constexpr int kSlotOverrideBParameter = 7;
constexpr int kSlotOverrideCParameter = 1;
constexpr int kSlotPreRollSteps = 10;
constexpr float kSlotPreRollStep = 0.1f;

// A null object means no calls, so Stop and the matrix setters can use this without checking for
// an instance. Empty container places are skipped.
template <class F>
void EachContainer(vhgl::CEffectObject* object, F&& f) {
    if (object == nullptr) return;
    for (std::uint32_t i = 0; i < object->GetContainerCount(); ++i) {
        if (vhgl::CEffectContainer* c = object->GetContainer(i)) f(*c);
    }
}

}  // namespace

bool EffectSlotsResubmit() {
    if (g_OneOnOneSceneActive) return true;
    const CStillBgWinMgr* stillBg = GetStillBgWinMgr();
    return stillBg != nullptr && stillBg->switchPending;
}

namespace {

std::uint64_t g_slotChanges = 0;

}  // namespace

std::uint64_t EffectSlotChangeCount() { return g_slotChanges; }

CEffectSlot::CEffectSlot() : worldMatrix(vhgl::MatrixIdentity()) {}

void CEffectSlot::ClearOverrides() {
    overrideAOn = false;
    overrideBOn = false;
    overrideCOn = false;
}

// The instance must already be gone, since nothing here releases it. Clearing the owner makes
// IsOwnedBy fail for the old handle, which is how an owner learns that it lost the slot.
void CEffectSlot::Free() {
    flags &= ~kEffectSlotReleaseRequested;
    kind = kFreeEffectKind;
    ++g_slotChanges;
    layer = kFreeEffectLayer;
    detailLevel = 3;
    visible = false;
    oneShot = true;
    owner = nullptr;
}

// Gives back the reference that Start took. The null pointer afterwards is what lets Setup and
// Start accept the slot again.
void CEffectSlot::ReleaseInstance() {
    if (effect == nullptr) return;
    (void)effect->Release();
    effect = nullptr;
}

void CEffectSlot::Setup(int newKind, const vhgl::S_MATRIX& matrix, int newLayer, bool isOneShot, bool isHighLayer,
                        bool hasPreRoll, CEffectSlot** ownerHandle) {
    if (newKind > kEffectKindCount - 1 || effect != nullptr) return;
    // Layer 3 becomes 8 for a high-layer kind and layer 9 becomes 0 for any other. Retire and
    // Submit compare against this adjusted layer, not the one asked for.
    if (isHighLayer) {
        if (newLayer <= 7) newLayer = 8;
    } else if (newLayer > 7) {
        newLayer = 0;
    }
    kind = newKind;
    ++g_slotChanges;
    layer = newLayer;
    oneShot = isOneShot;
    highLayer = isHighLayer;
    preRoll = hasPreRoll;
    owner = ownerHandle;
    detailLevel = 3;
    visible = true;
    worldMatrix = matrix;
    // A start message has to be set after Setup, which clears it, and before Start, which sends
    // it. The slot keeps only the pointer, so the message must live until then.
    startMessage = nullptr;
}

bool CEffectSlot::Start(vhgl::CEffectObject* instance) {
    if (instance == nullptr || effect != nullptr) return false;
    effect = instance;
    visible = true;
    EachContainer(effect, [&](vhgl::CEffectContainer& c) {
        c.matrix = worldMatrix;
        // The container follows the slot's matrix, not any parent it was attached to.
        c.parent = nullptr;
        c.node = 0;
        c.Restart();
        c.SetActive(true);
    });
    // Persistent effects are warmed up so that they do not appear from nothing. Pre-roll adds 10
    // steps of 0.1, or 1.0 of effect time, and each container takes all its steps before the next
    // one begins.
    if (!oneShot) {
        EachContainer(effect, [](vhgl::CEffectContainer& c) { c.WarmUp(); });
        if (preRoll) {
            EachContainer(effect, [](vhgl::CEffectContainer& c) {
                for (int i = 0; i < kSlotPreRollSteps; ++i) c.Advance(kSlotPreRollStep);
            });
        }
    }
    SendStartMessage();
    return true;
}

// The slot's own message goes first, if its container exists. Container 0 then gets an all-zero
// message whether or not there was one.
void CEffectSlot::SendStartMessage() {
    if (effect == nullptr) return;
    if (startMessage != nullptr) {
        if (vhgl::CEffectContainer* c = effect->GetContainer(startMessage->container)) {
            c->SendPartMessage(startMessage->effect, startMessage->code, startMessage->valueA, startMessage->valueB,
                               this);
        }
    }
    if (vhgl::CEffectContainer* first = effect->GetContainer(0)) first->SendPartMessage(0, 0, 0, 0, this);
}

void CEffectSlot::Reset(bool force) {
    ClearOverrides();
    if (effect != nullptr) {
        EachContainer(effect, [](vhgl::CEffectContainer& c) {
            c.SetActive(false);
            c.Restart();
        });
        ReleaseInstance();
    }
    // A persistent slot only hides here and keeps its kind, layer and owner, so TestVisibility can
    // ask for a new instance later. One-shot slots, force and a pending release request go on to
    // Free.
    if (!oneShot && !force && !IsReleaseRequested()) {
        visible = false;
        return;
    }
    Free();
}

void CEffectSlot::ResetIdle(bool force) {
    if (effect == nullptr) Reset(force);
}

void CEffectSlot::Stop() {
    // Two walks, so every container is inactive before the first one restarts.
    EachContainer(effect, [](vhgl::CEffectContainer& c) { c.SetActive(false); });
    EachContainer(effect, [](vhgl::CEffectContainer& c) { c.Restart(); });
}

void CEffectSlot::FadeOut() {
    if (effect == nullptr) return;
    EachContainer(effect, [](vhgl::CEffectContainer& c) { c.FadeOut(); });
    fading = true;
}

void CEffectSlot::SetMatrix(const vhgl::S_MATRIX& matrix) {
    worldMatrix = matrix;
    EachContainer(effect, [&](vhgl::CEffectContainer& c) { c.matrix = worldMatrix; });
}

// Replaces only the translation row, so the rotation and scale of the last matrix stay.
void CEffectSlot::SetPosition(const vhgl::S_VECTOR4& position) {
    worldMatrix.m[3][0] = position.x;
    worldMatrix.m[3][1] = position.y;
    worldMatrix.m[3][2] = position.z;
    worldMatrix.m[3][3] = position.w;
    EachContainer(effect, [&](vhgl::CEffectContainer& c) { c.matrix = worldMatrix; });
}

bool CEffectSlot::IsFinished() const {
    // A persistent slot waiting without an instance is not finished; only a free one is.
    if (effect == nullptr) return IsFree();
    if (IsSubmitted()) return false;
    return effect->IsFinished();
}

void CEffectSlot::Update(float frameTime) {
    if (effect == nullptr) return;
    if (IsFinished()) {
        Stop();
        ReleaseInstance();
        return;
    }
    if (IsSubmitted() || !visible) return;
    // Setup's level 3 reaches the effect as 2, and a negative level as 0.
    const int detail = detailLevel < 0 ? 0 : (detailLevel > 2 ? 2 : detailLevel);
    EachContainer(effect, [&](vhgl::CEffectContainer& c) {
        c.SetParameter(kSlotDetailParameter, static_cast<float>(detail));
        if (overrideAOn) c.SetParameter(kSlotOverrideAParameter, overrideA);
        if (overrideBOn) c.SetParameter(kSlotOverrideBParameter, overrideB);
        if (overrideCOn) c.SetParameter(kSlotOverrideCParameter, overrideC);
        c.Advance(frameTime);
    });
}

// Tests only the slot's origin, not the extent of the effect. The point is visible when clip x, y
// and z all lie within -w to w: with w 4, an x of 3 passes and an x of 5 fails. A negative w
// always fails.
bool CEffectSlot::TestVisibility(const vhgl::S_CAMERA& camera, bool noCullA, bool noCullB) {
    if (noCullA || noCullB) {
        visible = true;
    } else {
        const float* p = worldMatrix.m[3];
        const vhgl::S_MATRIX& vp = camera.viewProjection;
        float clip[4];
        for (int c = 0; c < 4; ++c) {
            clip[c] = p[0] * vp.m[0][c] + p[1] * vp.m[1][c] + p[2] * vp.m[2][c] + p[3] * vp.m[3][c];
        }
        const float w = clip[3];
        visible = -w <= clip[0] && clip[0] <= w && -w <= clip[1] && clip[1] <= w && -w <= clip[2] && clip[2] <= w;
    }
    detailLevel = 2;
    return visible && effect == nullptr;
}

void CEffectSlot::Retire(int forLayer) {
    if (layer != forLayer) return;
    if ((effect != nullptr && !IsFree() && IsFinished()) || !visible) Reset(false);
    // If the Reset above freed the slot, the request flag is already clear and this is skipped. A
    // fading slot waits until its effect has finished; any other waits only until it is no longer
    // submitted.
    if (IsReleaseRequested()) {
        if (fading) {
            if (IsFinished()) Reset(false);
        } else if (!IsSubmitted()) {
            Reset(false);
        }
    }
    if (effect == nullptr && !IsFree() && !visible) {
        ClearOverrides();
        if (oneShot) Free();
    }
}

void CEffectSlot::Submit(vhgl::CEffectSystem* system, int forLayer) {
    if (layer != forLayer || effect == nullptr || IsFree() || !visible || system == nullptr) return;
    if (IsSubmitted() && !EffectSlotsResubmit()) return;
    if (vhgl::CDX9EffectDisplayList* list = system->CurrentList()) list->RegisterEffectObject(effect);
    flags |= kEffectSlotSubmitted;
}

void StopEffectSlot(CEffectSlot* slot, bool fade, bool release) {
    if (slot == nullptr) return;
    if (slot->effect != nullptr && !slot->IsFree()) {
        if (fade) {
            slot->FadeOut();
        } else if (slot->IsSubmitted()) {
            slot->flags |= kEffectSlotReleaseRequested;
        } else {
            slot->Stop();
        }
        if (release) slot->flags |= kEffectSlotReleaseRequested;
    }
    // Reached by slots waiting without an instance. For a persistent one, release acts as force:
    // true frees it now, false leaves it taken but hidden.
    if (slot->effect == nullptr && !slot->IsFree()) slot->ResetIdle(release);
}
