/*
 * Keeps one item, whose data falls into two parts: the scenario row fills every field but the id
 * and the writing mark, while the save body carries just the place, owner and state fields.
 * Loading a save therefore leaves the fixed data as the scenario set it.
 */
#include "data/item.h"

#include "app/archive.h"
#include "data/bushou.h"
#include "data/field_transfer.h"
#include "data/record_text.h"

namespace {
constexpr int kItemNameText = 16023;
constexpr int kItemText2 = 16423;
constexpr int kItemText3 = 16823;
}  // namespace

RecordKind CItem::GetKind() const { return RecordKind::Item; }

bool CItem::IsValid() const { return id < kCount; }

void CItem::Clear() {
    if (id >= kCount) id = kNoId16;
    itemKind = gearA = gearB = kNoId8;
    codeD = 0;
    itemType = kNoId8;
    itemValue = 0;
    skillId = kNoId8;
    skillLevel = 0;
    codeE = 0;
    valueA = 0;
    codeF = codeG = codeH = 0;
    valueB = kNoId16;
    holderPlace = kNoId8;
    ownerId = prevOwnerId = kNoId16;
    codeI = kNoId8;
    holdState = 0;
    writing = 0;
}

bool CItem::Serialize(CArchive& archive) {
    // The mark is up only during the five transfers below and is down again before SerializeExtra
    // runs.
    writing = IsArchiveWriting(archive) ? 1 : 0;
    archive.Transfer8(holderPlace);
    archive.Transfer16(ownerId);
    archive.Transfer16(prevOwnerId);
    archive.Transfer8(codeI);
    archive.Transfer8(holdState);
    writing = 0;
    return SerializeExtra(archive);
}

bool CItem::ReadScenarioRow(CArchive& archive) {
    if (!archive.IsReading()) return false;
    Clear();
    archive.Transfer8(itemKind);
    archive.Transfer8(gearA);
    archive.Transfer8(gearB);
    archive.Transfer8(codeD);
    archive.Transfer8(itemType);
    archive.Transfer16(itemValue);
    archive.Transfer8(skillId);
    archive.Transfer8(skillLevel);
    archive.Transfer8(codeE);
    archive.Transfer16(valueA);
    archive.Transfer8(codeF);
    archive.Transfer8(codeG);
    archive.Transfer8(codeH);
    archive.Transfer16(valueB);
    // From here the row repeats the five fields of the save body in the same order: 17 bytes of
    // fixed data and these 7 make the 24 of kRowSize.
    archive.Transfer8(holderPlace);
    archive.Transfer16(ownerId);
    archive.Transfer16(prevOwnerId);
    archive.Transfer8(codeI);
    archive.Transfer8(holdState);
    return SerializeExtra(archive) && !archive.Failed();
}

// An ownerId of kNoId16 fails the range test too, so no owner and a bad owner both give -1.
int CItem::GetOwnerId() const { return ownerId < CBushou::kCount ? ownerId : -1; }

const char* CItem::GetName() const { return RecordGameText(kItemNameText, id, kCount); }
const char* CItem::GetText2() const { return RecordGameText(kItemText2, id, kCount); }
const char* CItem::GetText3() const { return RecordGameText(kItemText3, id, kCount); }
