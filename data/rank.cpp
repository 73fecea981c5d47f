/*
 * Resets a rank record, reads it from a scenario row and caps its levels when they are asked for.
 */
#include "data/rank.h"

#include <algorithm>

#include "app/archive.h"

RecordKind CRank::GetKind() const { return RecordKind::Rank; }

bool CRank::IsValid() const { return id < kCount; }

void CRank::Clear() {
    if (id >= kCount) id = kNoId8;
    valueA = 0;
    rankKind = rankLevel = rankLevel2 = codeA = 0;
    valueB = 0;
}

bool CRank::Serialize(CArchive& archive) { return SerializeExtra(archive); }

bool CRank::ReadScenarioRow(CArchive& archive) {
    if (!archive.IsReading()) return false;
    Clear();
    // The order is the row's layout: 2 + 1 + 1 + 1 + 1 + 2 = 8 bytes.
    archive.Transfer16(valueA);
    archive.Transfer8(rankKind);
    archive.Transfer8(rankLevel);
    archive.Transfer8(rankLevel2);
    archive.Transfer8(codeA);
    archive.Transfer16(valueB);
    return SerializeExtra(archive) && !archive.Failed();
}

// The cap applies to the result alone: a stored 12 reads as 10 here and stays 12 in the field.
int CRank::GetLevel() const { return std::min(rankLevel, kLevelMax); }

int CRank::GetLevel2() const { return std::min(rankLevel2, kLevelMax); }
