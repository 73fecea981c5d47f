#include "data/social_record.h"

RecordKind CSocialRecord::GetKind() const { return RecordKind::SocialRecord; }

bool CSocialRecord::IsValid() const { return id < kCount; }

void CSocialRecord::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CSocialRecord::Serialize(CArchive& archive) { return SerializeExtra(archive); }
