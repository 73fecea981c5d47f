#include "data/menshiki.h"

RecordKind CMenshiki::GetKind() const { return RecordKind::Menshiki; }

bool CMenshiki::IsValid() const { return id < kCount; }

void CMenshiki::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CMenshiki::Serialize(CArchive& archive) { return SerializeExtra(archive); }
