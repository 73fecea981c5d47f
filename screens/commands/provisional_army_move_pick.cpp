/*
 * Keeps one scripted target in a function's static, which the next run uses up and a reset throws
 * away.
 */
#include "screens/commands/provisional_army_move_pick.h"

#include <string>
#include <utility>

#include "app/call_log.h"

namespace {

struct SArmyMovePickScript {
    bool set = false;
    STargetRef target;
};

SArmyMovePickScript& ArmyMovePickScript() {
    static SArmyMovePickScript script;
    return script;
}

}  // namespace

bool RunGunzeiMoveTargetPick(int armyId, const std::vector<int>* group, STargetRef* out) {
    RecordCall("SelectGunzeiIdou " + std::to_string(armyId) + " " + std::to_string(group != nullptr ? group->size() : 0));
    SArmyMovePickScript& script = ArmyMovePickScript();
    // The exchange stands first, so any run clears the script, even one that then fails on its
    // army id. Ids 0 to 999 pass.
    const bool taken = std::exchange(script.set, false) && armyId >= 0 && armyId < 1000;
    if (taken && out != nullptr) *out = script.target;
    return taken;
}

void ScriptGunzeiMoveTarget(const STargetRef& target) {
    ArmyMovePickScript().set = true;
    ArmyMovePickScript().target = target;
}

void ResetGunzeiMoveTargetPick() { ArmyMovePickScript() = SArmyMovePickScript{}; }
