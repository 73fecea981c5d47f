/*
 * Fills a plan from its scenario row in a fixed field order, while saving passes on only the base
 * class's extra data.
 */
#include "data/behavior_plan.h"

#include "app/archive.h"

RecordKind CBehaviorPlan::GetKind() const { return RecordKind::BehaviorPlan; }

// The unsigned cast turns -1 into 65535, so one comparison rejects negative ids too.
bool CBehaviorPlan::IsValid() const { return static_cast<std::uint16_t>(id) < kCount; }

void CBehaviorPlan::Clear() {
    if (static_cast<std::uint16_t>(id) >= kCount) id = -1;
    planKind = 255;
    planValue = 0;
    planByte = {0, 0};
    planCode = 255;
}

bool CBehaviorPlan::Serialize(CArchive& archive) { return SerializeExtra(archive); }

bool ReadBehaviorPlanScenarioRecord(CArchive& archive, int id, CBehaviorPlan& record) {
    // Set before Clear, which keeps 0-49 and turns 50 into -1.
    record.id = static_cast<std::int16_t>(id);
    record.Clear();
    archive.Transfer8(record.planKind);
    archive.Transfer16(record.planValue);
    TransferRun(archive, record.planByte);
    archive.Transfer8(record.planCode);
    return record.SerializeExtra(archive) && !archive.Failed();
}
