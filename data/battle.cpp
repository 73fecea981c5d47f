/*
 * Resets, transfers and gives checked access to the record of a battle in progress. The
 * constructor and Clear share SetDefaults, and Serialize moves the tables in one fixed order, with
 * the same code for reading and writing. Positions are stored as the bit patterns of floats in
 * 32-bit integer fields, so a save carries them exactly. The mission getters read the timer
 * records and widen their bytes with the sign, so a stored 255 comes back as -1.
 */
#include "data/battle.h"

#include <algorithm>
#include <bit>

#include "app/archive.h"
#include "data/game.h"
#include "data/transfer_each.h"

namespace {

constexpr std::uint8_t kNone8 = 0xFF;

// Bytes 0, 1 and 5 are left alone, so SetDefaults assigns a fresh record first to zero them as
// well.
void ResetGroupMarks(BattleGroupRecord& group) {
    group.members.fill(kNone8);
    group.wordA = 0;
    for (std::size_t i : {2u, 3u, 4u, 6u}) group.bytes[i] = kNone8;
    group.wordB = 0;
    group.marks.fill(kNone8);
}

// The runtime bytes are skipped, so after a read they still hold what they held before.
void TransferSide(CArchive& archive, BattleSideRecord& side) {
    TransferEach(archive, side.marks);
    archive.Transfer16(side.wordA);
    TransferEach(archive, side.bytes);
    archive.Transfer16(side.wordB);
}

void TransferGroup(CArchive& archive, BattleGroupRecord& group) {
    archive.Transfer8(group.number);
    TransferEach(archive, group.members);
    archive.Transfer16(group.wordA);
    TransferEach(archive, group.bytes);
    archive.Transfer16(group.wordB);
    TransferEach(archive, group.marks);
    TransferEach(archive, group.values);
}

void TransferPlan(CArchive& archive, BattlePlanRecord& plan) {
    archive.Transfer8(plan.head);
    archive.Transfer8(plan.kind);
    archive.Transfer16(plan.word);
    archive.Transfer32(plan.valueA);
    // Saves carry this value twice; reading keeps the second copy.
    archive.Transfer32(plan.valueB);
    archive.Transfer32(plan.valueB);
    TransferEach(archive, plan.bytes);
}

void TransferEntry(CArchive& archive, BattleEntryRecord& entry) {
    TransferEach(archive, entry.values);
    archive.Transfer8(entry.target);
    archive.Transfer8(entry.owner);
    archive.Transfer16(entry.word);
}

void TransferTask(CArchive& archive, BattleTaskRecord& task) {
    TransferEach(archive, task.head);
    TransferEach(archive, task.values);
}

void TransferTimer(CArchive& archive, BattleTimerRecord& timer) {
    archive.Transfer16(timer.id);
    archive.Transfer8(timer.state);
    archive.Transfer8(timer.next);
    archive.Transfer8(timer.markA);
    archive.Transfer16(timer.word);
    archive.Transfer8(timer.markB);
    TransferEach(archive, timer.values);
    TransferEach(archive, timer.tail);
}

}  // namespace

CBattle::CBattle() { SetDefaults(); }

RecordKind CBattle::GetKind() const { return RecordKind::Battle; }

bool CBattle::IsValid() const { return false; }

// Leaves the id alone; Clear settles it before calling this.
void CBattle::SetDefaults() {
    headerValue1 = -1;
    headerBytes = {kNone8, 0, 0, kNone8, kNone8, 0};
    headerValue2 = 0;
    headerWords.fill(0);
    headerValues.fill(0);
    headerWords2.fill(0);
    headerValue3 = 0;
    headerBytes2.fill(0);
    headerValues2.fill(0);
    cells.fill(0);
    for (BattleSideRecord& side : sides) {
        side = BattleSideRecord{};
        side.marks.fill(kNone8);
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        groups[i] = BattleGroupRecord{};
        groups[i].number = static_cast<std::uint8_t>(i);
        ResetGroupMarks(groups[i]);
    }
    plans.fill(BattlePlanRecord{});
    for (unsigned i = 0; i < kEntryCount; ++i) ClearEntry(i);
    for (unsigned i = 0; i < kTaskCount; ++i) {
        // ClearTask does not touch head bytes 2 and 3, so the fresh record is needed first.
        // ClearEntry replaces its whole record and needs no such step.
        tasks[i] = BattleTaskRecord{};
        ClearTask(i);
    }
    timers.fill(BattleTimerRecord{});
    writing = 0;
}

void CBattle::Clear() {
    if (id >= kCount) id = kNoId16;
    SetDefaults();
}

// The parts add up to kSaveBytes: header 144, cells 65536, sides 2 x 14, groups 50 x 42, plans 8 x
// 52, entries 25 x 20, tasks 25 x 32 and timers 3 x 20 make 69584. Adding, dropping or moving a
// field shifts the bytes after it, and existing saves no longer read correctly.
bool CBattle::Serialize(CArchive& archive) {
    archive.Transfer16(headerValue1);
    TransferEach(archive, headerBytes);
    archive.Transfer32(headerValue2);
    TransferEach(archive, headerWords);
    TransferEach(archive, headerValues);
    TransferEach(archive, headerWords2);
    archive.Transfer32(headerValue3);
    TransferEach(archive, headerBytes2);
    TransferEach(archive, headerValues2);
    TransferEach(archive, cells);
    for (BattleSideRecord& side : sides) TransferSide(archive, side);
    for (BattleGroupRecord& group : groups) TransferGroup(archive, group);
    for (BattlePlanRecord& plan : plans) TransferPlan(archive, plan);
    for (BattleEntryRecord& entry : entries) TransferEntry(archive, entry);
    for (BattleTaskRecord& task : tasks) TransferTask(archive, task);
    for (BattleTimerRecord& timer : timers) TransferTimer(archive, timer);

    // Raised only around SerializeExtra, so code reached from there can tell writing from reading;
    // it is lowered again whatever the result.
    writing = IsArchiveWriting(archive) ? 1 : 0;
    const bool result = SerializeExtra(archive);
    writing = 0;
    return result;
}

int CBattle::ExtraOperation() const { return 0; }

void CBattle::ClearGroup(int side, unsigned n) {
    // A negative side becomes a huge unsigned number, so one comparison rejects both ends.
    if (static_cast<unsigned>(side) >= 2 || n >= kGroupsPerSide) return;
    // Groups of both sides lie in one row: group 3 of side 1 is 25 + 3 = 28.
    ResetGroupMarks(groups[static_cast<std::size_t>(side) * kGroupsPerSide + n]);
}

void CBattle::ClearEntry(unsigned n) {
    if (n >= kEntryCount) return;
    entries[n] = BattleEntryRecord{};
    entries[n].owner = kNone8;
}

// Records 20-24 belong to neither side's range and are not handed out here. The slot found is not
// reserved: until its owner is set, another call returns the same index.
int CBattle::FindFreeSlot(int side) const {
    if (static_cast<unsigned>(side) >= 2) return -1;
    const std::size_t first = static_cast<std::size_t>(side) * kEntriesPerSide;
    for (std::size_t i = first; i < first + kEntriesPerSide; ++i) {
        if (entries[i].owner == kNone8) return static_cast<int>(i);
    }
    return -1;
}

// The time limit, values[1], outlives this reset, so it means something only while the state is
// not idle.
void CBattle::ClearTimer(unsigned n) {
    if (n >= kTimerCount) return;
    BattleTimerRecord& timer = timers[n];
    timer.id = -1;
    timer.state = kTimerIdle;
    timer.next = 11;
    timer.markA = kNone8;
    timer.markB = kNone8;
    timer.word = 0;
    timer.values[0] = 0;
    timer.tail[0] = 0;
}

int CBattle::CountTimersNotIn4() const {
    return static_cast<int>(
        std::count_if(timers.begin(), timers.end(), [](const BattleTimerRecord& t) { return t.state != kTimerIdle; }));
}

void CBattle::ClearTask(unsigned n) {
    if (n >= kTaskCount) return;
    BattleTaskRecord& task = tasks[n];
    task.head[0] = static_cast<std::uint8_t>(n);
    task.head[1] = 0;
    // Values 0-5 are the two points of GetWarGroupPointA and GetWarGroupPointB. A cleared task
    // gives both as (0, 0, 0, 1), which differs from the all-zero answer for a bad row.
    std::fill(task.values.begin(), task.values.begin() + 6, 0);
    task.values[6] = -1;
}

namespace {
// Reinterprets the bits and does not convert the number: 1.0 is kept as 0x3F800000.
float BattleFloat(std::int32_t bits) { return std::bit_cast<float>(bits); }
std::int32_t BattleBits(float v) { return std::bit_cast<std::int32_t>(v); }

void ReadPoint(const std::int32_t* values, float out[4]) {
    for (int i = 0; i < 3; ++i) out[i] = BattleFloat(values[i]);
    out[3] = 1.0f;
}
}  // namespace

void CBattle::SetWarGroupPosition(unsigned row, float x, float y, float z) {
    if (row >= kEntryCount) return;
    entries[row].values[0] = BattleBits(x);
    entries[row].values[1] = BattleBits(y);
    entries[row].values[2] = BattleBits(z);
}

void CBattle::SetWarGroupSide(unsigned row, int side) {
    // The side is cut to a byte, so -1 is stored as 255 and frees the record for FindFreeSlot.
    if (row < kEntryCount) entries[row].owner = static_cast<std::uint8_t>(side);
}

float CBattle::GetWarGroupDirection(unsigned row) const { return row < kEntryCount ? BattleFloat(entries[row].values[3]) : 0.0f; }

void CBattle::GetWarGroupPointA(unsigned row, float out[4]) const {
    // Zeroed first for the bad-row answer; ReadPoint then sets the fourth value to 1, so a caller
    // can tell the two apart by it.
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    if (row < kTaskCount) ReadPoint(&tasks[row].values[0], out);
}

void CBattle::GetWarGroupPointB(unsigned row, float out[4]) const {
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    if (row < kTaskCount) ReadPoint(&tasks[row].values[3], out);
}

namespace {
// A mission's bytes by their meaning; null for a bad mission index.
const BattleTimerRecord* BattleMission(const CBattle& battle, int mission) {
    // Mission n is timer record n: next serves as its kind, markA as its argument and markB as its
    // target.
    return static_cast<unsigned>(mission) < CBattle::kTimerCount ? &battle.timers[static_cast<unsigned>(mission)] : nullptr;
}
int BattleSignedByte(std::uint8_t b) { return static_cast<std::int8_t>(b); }
}  // namespace

int CBattle::GetWarMissionState(int mission) const {
    const BattleTimerRecord* m = BattleMission(*this, mission);
    // The fallbacks for state, kind, argument and target equal a cleared timer's values, so a bad
    // index looks like an idle mission.
    return m != nullptr ? BattleSignedByte(m->state) : 4;
}
int CBattle::GetWarMissionKind(int mission) const {
    const BattleTimerRecord* m = BattleMission(*this, mission);
    return m != nullptr ? BattleSignedByte(m->next) : 11;
}
int CBattle::GetWarMissionArg1(int mission) const {
    const BattleTimerRecord* m = BattleMission(*this, mission);
    return m != nullptr ? BattleSignedByte(m->markA) : -1;
}
int CBattle::GetWarMissionTarget(int mission) const {
    const BattleTimerRecord* m = BattleMission(*this, mission);
    return m != nullptr ? BattleSignedByte(m->markB) : -1;
}
int CBattle::GetWarMissionTimeLimit(int mission) const {
    const BattleTimerRecord* m = BattleMission(*this, mission);
    return m != nullptr ? m->values[1] : 0;
}

int CBattle::GetWarSlotByte(int slot) const {
    return static_cast<unsigned>(slot) < kWarSlotBytes ? BattleSignedByte(headerBytes2[static_cast<unsigned>(slot)]) : -1;
}

int CBattle::TestWarEntryBit(int set, int bit) const {
    if (static_cast<unsigned>(set) >= kWarBitSets || static_cast<unsigned>(bit) >= static_cast<unsigned>(kWarBitsPerSet)) return 0;
    const auto n = static_cast<unsigned>(bit);
    // Gives the masked bit, not 1: bit 10 lies in byte 1 under mask 4, so it answers 4 when set.
    // Compare the result with zero. The 288 bits fill the 36 bytes of a plan exactly.
    return plans[static_cast<unsigned>(set)].bytes[n / 8] & (1u << (n % 8));
}

void CBattle::AddWarPlayerPoints(int amount) {
    if (amount < 0) return;
    // The sum is formed in 64 bits so that a large amount cannot overflow before the cap: 65000 +
    // 1000 stores 65535.
    headerWords[0] = static_cast<std::uint16_t>(std::min<long long>(static_cast<long long>(headerWords[0]) + amount, 65535));
}

void GetWarGroupPosition(unsigned row, float out[4]) {
    // Here the fourth value is 1 for a bad row too, so it cannot be used to detect one.
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = 1.0f;
    if (row < CBattle::kEntryCount) ReadPoint(&GetGameData().battle.entries[row].values[0], out);
}
