#include "data/gunzei.h"

RecordKind CGunzei::GetKind() const { return RecordKind::Gunzei; }

bool CGunzei::IsValid() const { return id < kCount; }

void CGunzei::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CGunzei::Serialize(CArchive& archive) { return SerializeExtra(archive); }
