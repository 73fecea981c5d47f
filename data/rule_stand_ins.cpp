/*
 * Accepts faces from 0 up to the portrait count, for any officer.
 */
#include "data/rule_stand_ins.h"

#include "data/game.h"

bool IsKaoIdAvailable(int faceId, int /*officerId*/) { return faceId >= 0 && faceId < CKaoSet::kPortraitCount; }
