/*
 * Keeps one troop type record: ReadScenarioRow resets it, fills its fields in stream order and
 * ends with SerializeExtra, while Serialize hands straight over to SerializeExtra and moves no
 * field itself.
 */
#include "data/heika.h"

#include "app/archive.h"
#include "data/field_transfer.h"
#include "data/record_text.h"

namespace {
// The three bases lie 40 apart, matching kCount, so each kind of text has a run of 40 entries.
constexpr int kHeikaNameText = 17223;
constexpr int kHeikaText2 = 17263;
constexpr int kHeikaText3 = 17303;
}  // namespace

RecordKind CHeika::GetKind() const { return RecordKind::Heika; }

bool CHeika::IsValid() const { return id < kCount && GetName()[0] != '\0'; }

void CHeika::Clear() {
    if (id >= kCount) id = kNoId8;
    attr.fill(0);
    attr[0] = kNoId8;
    attr[4] = kNoId8;
    valueA = valueB = valueC = 0;
    codeA = codeB = kNoId8;
    valueD = 0;
    codeC = codeD = 0;
    valueE = valueF = 0;
}

bool CHeika::Serialize(CArchive& archive) { return SerializeExtra(archive); }

bool CHeika::ReadScenarioRow(CArchive& archive) {
    if (!archive.IsReading()) return false;
    Clear();
    // The order of these transfers is the row layout: 10 attribute bytes, then 16 bytes of values
    // and codes, 26 in all as in kRowSize.
    TransferFields(archive, attr);
    archive.Transfer16(valueA);
    archive.Transfer16(valueB);
    archive.Transfer16(valueC);
    archive.Transfer8(codeA);
    archive.Transfer8(codeB);
    archive.Transfer16(valueD);
    archive.Transfer8(codeC);
    archive.Transfer8(codeD);
    archive.Transfer16(valueE);
    archive.Transfer16(valueF);
    return SerializeExtra(archive) && !archive.Failed();
}

const char* CHeika::GetName() const { return RecordGameText(kHeikaNameText, id, kCount); }
const char* CHeika::GetText2() const { return RecordGameText(kHeikaText2, id, kCount); }
const char* CHeika::GetText3() const { return RecordGameText(kHeikaText3, id, kCount); }
