#include "data/ninmujou.h"

RecordKind CNinmujou::GetKind() const { return RecordKind::Ninmujou; }

bool CNinmujou::IsValid() const { return id < kCount; }

void CNinmujou::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CNinmujou::Serialize(CArchive& archive) { return SerializeExtra(archive); }
