// Stand-in until the unit figures' motions are built (see provisional_heiki_motion.h).
#include "battle/provisional_heiki_motion.h"

#include <array>
#include <cstddef>

#include "battle/figures/unit_model_manager.h"
#include "battle/war_heiki.h"
#include "battle/war_objects.h"

namespace {

struct SHeikiMotion {
    int action = 0;
    float time = 0.0f;
};

std::array<SHeikiMotion, 25> gHeikiMotions{};

// The steps an attack motion plays before the figure stands at rest again.
constexpr float kHeikiAttackSteps = 30.0f;

bool HeikiMotionIndexOk(int entry) { return entry >= 0 && entry < static_cast<int>(gHeikiMotions.size()); }

}  // namespace

void StartHeikiFigureAction(int entry, int action) {
    if (!HeikiMotionIndexOk(entry)) return;
    gHeikiMotions[static_cast<std::size_t>(entry)] = {action, 0.0f};
    // The figure shows the action too (its own motion ends back at rest).
    if (const CWarHeikiManager* weapons = GetWarHeikiManager())
        figures::PlayFigureAction(weapons->entries[static_cast<std::size_t>(entry)].figure, action);
}

int GetHeikiFigureAction(int entry) { return HeikiMotionIndexOk(entry) ? gHeikiMotions[static_cast<std::size_t>(entry)].action : 0; }

float GetHeikiFigureMotionTime(int entry) {
    return HeikiMotionIndexOk(entry) ? gHeikiMotions[static_cast<std::size_t>(entry)].time : 0.0f;
}

void StepHeikiFigureMotion(int entry, std::uint32_t elapsed) {
    if (!HeikiMotionIndexOk(entry)) return;
    SHeikiMotion& m = gHeikiMotions[static_cast<std::size_t>(entry)];
    if (m.action != 2) return;
    m.time += static_cast<float>(elapsed);
    if (m.time >= kHeikiAttackSteps) m = SHeikiMotion{};
}

void ResetHeikiFigureMotions() { gHeikiMotions.fill(SHeikiMotion{}); }
