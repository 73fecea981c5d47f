/*
 * Answers formation questions as though each unit stood alone.
 */
#include "battle/ai/provisional_joint_formation.h"

const CWarUnit* GetJointFormationCentre(const CWarUnit* unit) { return unit; }

bool IsActiveJointFormationMember(const CWarUnit* /*unit*/) { return false; }
