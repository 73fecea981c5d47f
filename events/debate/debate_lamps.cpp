// The hall's four lamps: their figures, and the effect and loop each shows by its state.
#include <cstddef>
#include <cstdint>

#include "battle/figures/unit_model_manager.h"
#include "events/debate/debate_hall.h"
#include "events/debate/debate_manager.h"
#include "events/match/match_camera.h"
#include "events/match/match_effects.h"
#include "events/match/match_entry.h"
#include "sound/sound_entry.h"

namespace zessen {

namespace {

constexpr int kLampModel = 391;
constexpr int kLampAnimation = 459;
constexpr int kCourtyardLampModel = 390;
constexpr int kCourtyardLampAnimation = 458;
// The loop sounds from above the lamp.
constexpr float kLampSoundRise = 200.0f;

// Lamp points are relative to the hall, so the scene origin's x and z are added; the lamp's own
// height is used as it is.
vhgl::S_VECTOR4 LampWorldPoint(int lamp, int kind) {
    const SHallPoint p = GetLampPoint(lamp, kind);
    return {kMatchSceneOrigin[0] + p.x, p.y, kMatchSceneOrigin[2] + p.z, 1.0f};
}

}  // namespace

// Fills the lamps that have no figure yet, so a repeated call makes no duplicates. When the slots
// run out, the remaining lamps stay at -1.
void CManager::SetupLamps() {
    figures::CUnitModelManager* manager = AreDebateFiguresShown() ? figures::GetUnitModelManager() : nullptr;
    if (manager == nullptr) return;
    const int kind = g_CurrentDebateRequest.kind;
    for (std::size_t i = 0; i < lampFigures.size(); ++i) {
        if (lampFigures[i] >= 0) continue;
        const int slot = manager->FindFreeSlot();
        if (slot < 0) return;
        const int model = kind == 3 ? kCourtyardLampModel : kLampModel;
        const int texture = kind == 3 ? kCourtyardLampAnimation : kLampAnimation;
        if (figures::CreateOneOnOneFigure(slot, model, texture, LampWorldPoint(static_cast<int>(i), kind), 0.0f, 0, 0) != nullptr)
            lampFigures[i] = slot;
    }
}

// The slots are cleared even without a manager, so that SetupLamps can fill them again.
void CManager::ReleaseLampFigures() {
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    for (int& slot : lampFigures) {
        if (slot >= 0 && manager != nullptr) manager->DestroyFigureAt(slot);
        slot = -1;
    }
}

// Brings effects and loops in line with lampStates, which UpdateLamps computes just before calling
// this.
void CManager::ShowLampStates(bool negotiation) {
    if (!AreDebateFiguresShown()) return;
    const int kind = g_CurrentDebateRequest.kind;
    for (std::size_t i = 0; i < lampStates.size(); ++i) {
        const int state = lampStates[i];
        const vhgl::S_VECTOR4 at = LampWorldPoint(static_cast<int>(i), kind);
        SEffectAttachment& effect = lampEffects[i];
        const int wanted = GetLampEffect(state, kind);
        // A lamp whose effect is already the wanted one is left alone, so it does not restart at
        // every update of the points.
        if (effect.kind != wanted) {
            ReleaseAttachments(&effect, 1);
            if (wanted >= 0) (void)StartAttachedEffect(&effect, 1, wanted, -1, -1, at, {0.0f, 0.0f, 1.0f, 1.0f}, false);
        }
        std::uint32_t& loop = lampSounds[i];
        if (LampKeepsSound(state, kind, negotiation)) {
            // A zero handle means that no loop sounds, so a lamp that keeps its sound does not
            // start a second one.
            if (loop == 0) (void)PlaySe3D(kLampLoopSound, at.x, at.y + kLampSoundRise, at.z, &loop);
        } else if (loop != 0) {
            (void)StopSe(loop, 0);
            loop = 0;
        }
    }
}

// Loops and effects end first, then the figures; the cleared handles let the lamps be set up again
// for the next debate.
void CManager::ReleaseLamps() {
    for (std::uint32_t& loop : lampSounds) {
        if (loop != 0) (void)StopSe(loop, 0);
        loop = 0;
    }
    ReleaseAttachments(lampEffects.data(), lampEffects.size());
    ReleaseLampFigures();
}

}  // namespace zessen
