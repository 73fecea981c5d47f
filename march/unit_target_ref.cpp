/*
 * Decides whether a reference counts as a unit by looking its object up through the getter of its
 * kind and then testing the kind and the index.
 */
#include "march/unit_target_ref.h"

#include <cstdint>

#include "march/target_ref.h"

namespace {

constexpr std::int16_t kUnitCount = 1000;

// The object the reference names, found through its kind's table; null for none.
const void* ObjectOf(const STargetRef& ref) {
    switch (ref.Kind()) {
        case TargetKind::Officer: return ref.GetOfficerPtr();
        case TargetKind::Place: return ref.GetPlace();
        case TargetKind::Army: return ref.GetArmy();
        case TargetKind::Force: return ref.GetForcePtr();
        case TargetKind::GraphNode: return ref.GetNodePtr();
        case TargetKind::RoadLink: return ref.GetRoutePtr();
        case TargetKind::None: break;
    }
    return nullptr;
}

}  // namespace

bool IsUnitTargetRef(const STargetRef& ref) {
    if (ObjectOf(ref) == nullptr || ref.Kind() == TargetKind::Place) return false;
    // An index of 32768 or more turns negative as a signed value, so the lower bound rejects it.
    // 999 passes and 1000 does not.
    const auto number = static_cast<std::int16_t>(ref.Index());
    return number >= 0 && number < kUnitCount;
}
