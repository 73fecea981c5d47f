// A list of map target references (an army's waypoints) and its transfer.
#pragma once

#include <list>

#include "march/target_ref.h"

class CArchive;

using TargetRefList = std::list<STargetRef>;

// The element count (32-bit), then each reference (its 32-bit kind and its index) in list
// order. Reading empties the list first and appends each reference read. A count larger than
// the bytes left can hold, or a reference that fails, fails the archive and leaves the list
// empty. True when the archive has not failed.
[[nodiscard]] bool TransferTargetRefList(CArchive& archive, TargetRefList& list);
// Takes every reference equal to ref (the same kind naming the same thing) off the list, keeping
// the others in order. Ref is a copy, so it may be an element of the list itself.
void RemoveTargetRefs(TargetRefList& list, STargetRef ref);
