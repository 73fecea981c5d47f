/*
 * Resets a quest record, reads it from a scenario row and finds its name. ReadScenarioRow clears
 * first, then transfers the nine groups in row order.
 */
#include "data/quest.h"

#include "app/archive.h"
#include "data/field_transfer.h"
#include "data/record_text.h"

namespace {
// The text of quest 0; quest 3 has text 18591.
constexpr int kQuestNameText = 18588;
constexpr std::size_t kRenownMinimums = 3;
}  // namespace

RecordKind CQuest::GetKind() const { return RecordKind::Quest; }

bool CQuest::IsValid() const { return id < kCount && GetName()[0] != '\0'; }

void CQuest::Clear() {
    if (id >= kCount) id = kNoId8;
    bytesA.fill(kNoId8);
    wordsA.fill(-1);
    bytesB.fill(kNoId8);
    wordsB.fill(-1);
    // Must follow the fill of wordsB, which would put -1 back.
    for (std::size_t i = 0; i < kRenownMinimums; ++i) wordsB[i] = kRenownUnset;
    bytesC.fill(kNoId8);
    bytesD.fill(kNoId8);
    wordsC.fill(-1);
    bytesE.fill(kNoId8);
    wordsD.fill(-1);
}

bool CQuest::Serialize(CArchive& archive) { return SerializeExtra(archive); }

bool CQuest::ReadScenarioRow(CArchive& archive) {
    if (!archive.IsReading()) return false;
    Clear();
    // The groups' order and widths are the row's layout: 14 + 4 + 4 + 20 + 5 + 12 + 10 + 4 + 8 =
    // 81 bytes.
    TransferFields(archive, bytesA);
    TransferFields(archive, wordsA);
    TransferFields(archive, bytesB);
    TransferFields(archive, wordsB);
    TransferFields(archive, bytesC);
    TransferFields(archive, bytesD);
    TransferFields(archive, wordsC);
    TransferFields(archive, bytesE);
    TransferFields(archive, wordsD);
    // The transfers above are not tested singly; Failed() answers for them all.
    return SerializeExtra(archive) && !archive.Failed();
}

const char* CQuest::GetName() const { return RecordGameText(kQuestNameText, id, kCount); }
