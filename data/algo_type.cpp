/*
 * Resets, checks and transfers a two-byte record; Clear leaves an id within the table alone, so
 * the record keeps its place.
 */
#include "data/algo_type.h"

#include "app/archive.h"

RecordKind CAlgoType::GetKind() const { return RecordKind::AlgoType; }

bool CAlgoType::IsValid() const { return id < kCount; }

void CAlgoType::Clear() {
    if (id >= kCount) id = kNoId8;
    valueA = 0xFF;
    valueB = 0xFF;
}

bool CAlgoType::Serialize(CArchive& archive) {
    archive.Transfer8(valueA);
    archive.Transfer8(valueB);
    return SerializeExtra(archive);
}
