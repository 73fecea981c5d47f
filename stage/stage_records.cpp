/*
 * Gives the stage's small records their starting values; the plain structs among them hold
 * indeterminate values until these functions run.
 */
#include "stage/stage_records.h"

#include "engine/system/matrix.h"

void ResetStageScratchRecord(SStageWorkRecord& record) { record = SStageWorkRecord{}; }

void SetStageObjectRef(SStageObjectRef& ref, CArtificialObject* object) {
    ref.object = object;
    // The kind is derived from the pointer, so the two agree as long as references are set through
    // here.
    ref.kind = object != nullptr ? SStageObjectRef::kKindObject : SStageObjectRef::kKindNone;
}

void InitFigureRecord(SFigureRecord& record) {
    record.position = {0.0f, 0.0f, 0.0f, 1.0f};
    record.scale = {1.0f, 1.0f, 1.0f, 1.0f};
    record.color = {0.0f, 0.0f, 0.0f, 0.0f};
    record.texture = nullptr;
    record.textureIndex = 0;
    record.rotation = vhgl::MatrixIdentity();
}

void InitFigureRecordEx(SFigureRecordEx& record) {
    // Fills the inherited part first; the lines below set only the added fields.
    InitFigureRecord(record);
    record.pulseMode = -1;
    record.pulseStart = 0;
    record.plane = nullptr;
    record.kind = -1;
    record.blendSelect = 0;
}
