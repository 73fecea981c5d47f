#include "data/player.h"

RecordKind CPlayer::GetKind() const { return RecordKind::Player; }

bool CPlayer::IsValid() const { return id < kCount; }

void CPlayer::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CPlayer::Serialize(CArchive& archive) { return SerializeExtra(archive); }
