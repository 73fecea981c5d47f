#include "data/tactics.h"

RecordKind CTactics::GetKind() const { return RecordKind::Tactics; }

bool CTactics::IsValid() const { return id < kCount; }

void CTactics::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CTactics::Serialize(CArchive& archive) { return SerializeExtra(archive); }
