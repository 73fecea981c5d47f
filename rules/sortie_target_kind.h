// What a sortie against a target is for the acting officer's force: its kind (50-56, the mission
// kinds of the armies' letters) and its order type (1-4).
#pragma once

class CBushou;
class STargetRef;

// 50 a march to a place that is no city, gate or town of kind 1 (1); 51 an attack on an unowned
// or hostile city or gate (2); 52 a move to a friendly city, gate or town of kind 1 (1); 53 an
// attack on a hostile army (2); 54 on an army of the forces 44-49 (2); 55 on an unowned or hostile
// town of kind 1 (3); 56 joining an army of the own force (4). -1 and -1 for anything else.
void ClassifySortieTarget(const STargetRef& target, const CBushou* officer, int* kind, int* orderType);
