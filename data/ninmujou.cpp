/*
 * Stores one mission letter and guards access to its fields. Setters keep stored values in range,
 * while getters check again, because Serialize fills the fields without range checks. The grade is
 * not stored but worked out from the id.
 */
#include "data/ninmujou.h"

#include <algorithm>

#include "app/archive.h"

namespace {

constexpr int kOfficerCount = 1300;
// The grade of each position in a block of nine.
constexpr int kGradeOfPosition[9] = {0, 0, 1, 2, 2, 3, 3, 4, 4};

}  // namespace

RecordKind CNinmujou::GetKind() const { return RecordKind::Ninmujou; }

void CNinmujou::Clear() {
    if (id >= kCount) id = kNoId16;
    letterKind = 0xFF;
    targetWord.fill(-1);
    letterValue = -1;
    letterWordA = -1;
    goalWord.fill(-1);
    letterByte = -1;
    letterWordB = -1;
    letterFlag = 0;
    bushouId.fill(-1);
}

bool CNinmujou::Serialize(CArchive& archive) {
    // The order of transfers is the save layout: 23 bytes up to letterFlag, then 60 officer words,
    // 143 in all.
    archive.Transfer8(letterKind);
    TransferRun(archive, targetWord);
    archive.Transfer32(letterValue);
    archive.Transfer16(letterWordA);
    TransferRun(archive, goalWord);
    archive.Transfer8(letterByte);
    archive.Transfer16(letterWordB);
    archive.Transfer8(letterFlag);
    TransferRun(archive, bushouId);
    return SerializeExtra(archive);
}

int CNinmujou::GetTargetWord(int i) const {
    if (i < 0 || i > 3) return -1;
    // Any negative stored word reads as -1, the same answer as for a bad slot.
    return std::max<int>(targetWord[static_cast<std::size_t>(i)], -1);
}

void CNinmujou::SetTargetWord(int i, int value) {
    if (i < 0 || i > 3) return;
    // Clamps where the other setters ignore: 40000 is stored as 32767 and -7 as -1.
    targetWord[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::clamp(value, -1, 32767));
}

int CNinmujou::GetLetterValue() const { return std::clamp(letterValue, -1, 65535); }

void CNinmujou::SetLetterValue(int value) {
    // A value out of range leaves the old one in place, with no sign to the caller.
    if (value >= -1 && value <= 65535) letterValue = value;
}

void CNinmujou::SetLetterWordA(int value) {
    if (value >= -1 && value <= 32767) letterWordA = static_cast<std::int16_t>(value);
}

void CNinmujou::SetGoalWord(int i, int value) {
    if (i >= 0 && i <= 1 && value >= -1 && value <= 32767) goalWord[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(value);
}

void CNinmujou::SetLetterByte(int value) {
    if (value >= -1 && value <= 127) letterByte = static_cast<std::int8_t>(value);
}

int CNinmujou::GetBushouId(int i) const {
    if (i < 0 || i >= kSlotCount) return -1;
    // An empty slot holds -1, which becomes 65535 here and so fails the officer limit.
    const auto officer = static_cast<std::uint16_t>(bushouId[static_cast<std::size_t>(i)]);
    return officer < kOfficerCount ? officer : -1;
}

int CNinmujou::GetGrade() const {
    if (id >= kFreeBlockStart) return -1;
    // The blocks of cities, forces and corps start at multiples of nine, so the remainder of the
    // whole id is the position: letter 545 has position 5 and grade 3.
    return kGradeOfPosition[id % 9];
}
