#include "data/behavior_plan.h"

RecordKind CBehaviorPlan::GetKind() const { return RecordKind::BehaviorPlan; }

bool CBehaviorPlan::IsValid() const { return id < kCount; }

void CBehaviorPlan::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CBehaviorPlan::Serialize(CArchive& archive) { return SerializeExtra(archive); }
