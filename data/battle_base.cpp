/*
 * Holds the data of one battle: units, commanders and values per side, the taikyuu of its camps
 * and a tally per unit slot. Getters answer a neutral value for a bad side or slot, and many also
 * bring the stored value into range, because Serialize loads fields unchecked. Out-of-range input
 * is dropped by some setters and stored as none by others, while the adders clamp. The first camps
 * live in the record itself; later ones are passed on to the city or gate that placeId names.
 * Fields outside the save are zeroed on reset and after reading.
 */
#include "data/battle_base.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "app/archive.h"
#include "data/game.h"
#include "data/map_side.h"
#include "data/transfer_each.h"

namespace {

constexpr int kUnitCount = 1000;
constexpr int kOfficerCount = 1300;
constexpr int kKindCount = 40;
constexpr int kNoValue = 0xFF;
constexpr int kValueMax = 100;
constexpr int kWordMax = 0xFFFF;

// The cast makes a negative side huge, so it fails the same test as 2 and above.
bool IsSide(int side) { return static_cast<unsigned>(side) < CBattleBase::kSides; }

std::size_t Side(int side) { return static_cast<std::size_t>(side); }

// The index is already unsigned here, so a negative number passed by a caller arrives huge and
// fails as well.
bool IsSlot(int side, unsigned n, std::size_t count) { return IsSide(side) && n < count; }

// 255 stays none; anything else reads at most 100.
int ReadValue(std::uint8_t v) { return v == kNoValue ? kNoValue : std::min<int>(v, kValueMax); }

// Takes 0-100 or the none mark 255. Anything else, such as 101 or -1, leaves the field as it was.
void StoreValue(std::uint8_t& field, int v) {
    if (v == kNoValue || static_cast<unsigned>(v) <= static_cast<unsigned>(kValueMax)) field = static_cast<std::uint8_t>(v);
}

// Drops what does not fit instead of wrapping it: 65536 would otherwise be stored as 0.
void StoreWord(std::uint16_t& field, int v) {
    if (static_cast<unsigned>(v) <= static_cast<unsigned>(kWordMax)) field = static_cast<std::uint16_t>(v);
}

// Order and widths here fix the 13 bytes of a tally. ReadTallyInPlace and kTallyBytes repeat them,
// so the three must change together. musicCue is not moved.
void TransferTally(CArchive& archive, BattleTally& t) {
    archive.Transfer32(t.total);
    archive.Transfer16(t.countA);
    archive.Transfer16(t.countB);
    archive.Transfer16(t.countC);
    archive.Transfer8(t.mark);
    archive.Transfer16(t.amount);
}

// A tally's bytes in the stream, as TransferTally moves them.
constexpr std::uint32_t kTallyBytes = 4 + 2 + 2 + 2 + 1 + 2;

// The same fields from their bytes where they lie, in the machine's byte order: the 20 tallies of
// each of the 500 battles are read at every load, and a local cursor stays in a register where
// the archive's own would go back to memory after every byte stored into the record.
const std::uint8_t* ReadTallyInPlace(const std::uint8_t* at, BattleTally& t) {
    // Copied bytewise because the source may be unaligned: tallies follow each other every 13
    // bytes, and the amount starts at offset 11.
    std::memcpy(&t.total, at, 4);
    std::memcpy(&t.countA, at + 4, 2);
    std::memcpy(&t.countB, at + 6, 2);
    std::memcpy(&t.countC, at + 8, 2);
    t.mark = at[10];
    std::memcpy(&t.amount, at + 11, 2);
    return at + kTallyBytes;
}

}  // namespace

CBattleBase::CBattleBase() { SetDefaults(); }

RecordKind CBattleBase::GetKind() const { return RecordKind::BattleBase; }

bool CBattleBase::IsValid() const { return false; }

// Does not touch the id, which Clear handles itself.
void CBattleBase::SetDefaults() {
    value = 0;
    for (auto& units : butaiId) units.fill(-1);
    commanderId.fill(-1);
    code.fill(kNoId8);
    taikyuu.fill(0);
    byteA = kNoId8;
    placeId = -1;
    sideValue.fill(kNoId8);
    commonValue = kNoId8;
    for (auto& kinds : kindId) kinds.fill(kNoId8);
    for (auto& bytes : kindByte) bytes.fill(0);
    for (auto& words : wordA) words.fill(0);
    for (auto& words : wordB) words.fill(0);
    flagByte.fill(0);
    sideAmount.fill(0);
    wordC = 0;
    byteC = kNoId8;
    for (auto& slots : tally) slots.fill(BattleTally{});
    ClearUnsaved();
}

void CBattleBase::ClearUnsaved() {
    lastFoughtDay = 0;
    lastFoughtTime = 0;
    musicCue.fill(0);
    for (auto& slots : tally)
        for (BattleTally& t : slots) t.musicCue = 0;
}

void CBattleBase::Clear() {
    if (id >= kCount) id = kNoId16;
    SetDefaults();
}

bool CBattleBase::Serialize(CArchive& archive) {
    archive.Transfer16(value);
    for (std::size_t side = 0; side < kSides; ++side) {
        TransferEach(archive, butaiId[side]);
        archive.Transfer16(commanderId[side]);
    }
    TransferEach(archive, code);
    TransferEach(archive, taikyuu);
    archive.Transfer8(byteA);
    archive.Transfer16(placeId);
    TransferEach(archive, sideValue);
    archive.Transfer8(commonValue);
    for (std::size_t side = 0; side < kSides; ++side) {
        TransferEach(archive, kindId[side]);
        TransferEach(archive, kindByte[side]);
        TransferEach(archive, wordA[side]);
        TransferEach(archive, wordB[side]);
    }
    TransferEach(archive, flagByte);
    TransferEach(archive, sideAmount);
    archive.Transfer16(wordC);
    archive.Transfer8(byteC);
    constexpr auto kTallies = static_cast<std::uint32_t>(kSides * kUnitSlots);
    // The tallies are taken as one block, 20 x 13 = 260 bytes, or one by one when no pointer comes
    // back. This branch only fills the record, so a writing archive has to take the other one.
    // Both must consume the same bytes, or the fields that follow would be read from the wrong
    // place.
    if (const std::uint8_t* at = archive.TakeInPlace(kTallies * kTallyBytes)) {
        for (auto& slots : tally) {
            for (BattleTally& t : slots) at = ReadTallyInPlace(at, t);
        }
    } else {
        for (auto& slots : tally) {
            for (BattleTally& t : slots) TransferTally(archive, t);
        }
    }
    // These fields are not in the stream, so loading over a used record would otherwise keep those
    // of the earlier battle. Writing leaves them alone, as the running game still holds them.
    if (archive.IsReading()) ClearUnsaved();
    return SerializeExtra(archive);
}

void CBattleBase::SetValue(int v) { StoreWord(value, v); }

int CBattleBase::GetSideButaiId(int side, unsigned n) const {
    if (!IsSlot(side, n, kUnitSlots)) return -1;
    const std::int16_t unit = butaiId[Side(side)][n];
    // A stored id outside 0-999 is reported as -1, so a caller has just one none value to test
    // for.
    return static_cast<std::uint16_t>(unit) < kUnitCount ? unit : -1;
}

int CBattleBase::GetCommanderId(int side) const {
    if (!IsSide(side)) return -1;
    const std::int16_t officer = commanderId[Side(side)];
    return static_cast<std::uint16_t>(officer) < kOfficerCount ? officer : -1;
}

void CBattleBase::SetCommanderId(int side, int officer) {
    if (!IsSide(side)) return;
    // A bad officer id is not dropped but stored as none, so passing -1 empties the post.
    commanderId[Side(side)] = static_cast<unsigned>(officer) < kOfficerCount ? static_cast<std::int16_t>(officer) : -1;
}

int CBattleBase::GetCode(unsigned n) const {
    if (n >= code.size()) return -1;
    return code[n] < 4 ? code[n] : -1;
}

// Camps past the record's own are the walls of the place, counted from 0 again: camp 9 of a city
// is its wall 1. A gate has a single durability and answers it for any such camp. A place that is
// neither gives 0.
int CBattleBase::GetTaikyuu(unsigned n) const {
    if (n < kOwnTaikyuuSlots) return std::min<int>(taikyuu[n], kTaikyuuMax);
    if (IsCityPlace(placeId)) return GetGameData().cities[static_cast<std::size_t>(placeId)].GetTaikyuu(n - kOwnTaikyuuSlots);
    // Cities and gates share one numbering in placeId, so the first gate's number is taken off to
    // index the gates.
    if (IsGatePlace(placeId)) return GetGameData().gates[static_cast<std::size_t>(placeId - kFirstGatePlaceIndex)].GetDurability();
    return 0;
}

void CBattleBase::SetTaikyuu(unsigned n, int v) {
    // A value outside 0-5000 for a camp of the record's own is not stored: it never reaches the
    // place, whose walls are camps 8-11 only.
    if (n < kOwnTaikyuuSlots) {
        if (static_cast<unsigned>(v) <= static_cast<unsigned>(kTaikyuuMax)) taikyuu[n] = static_cast<std::uint16_t>(v);
        return;
    }
    if (IsCityPlace(placeId)) {
        // The city's answer is discarded; SubTaikyuu learns the outcome by reading the value back.
        static_cast<void>(GetGameData().cities[static_cast<std::size_t>(placeId)].SetTaikyuu(n - kOwnTaikyuuSlots, v));
    } else if (IsGatePlace(placeId)) {
        GetGameData().gates[static_cast<std::size_t>(placeId - kFirstGatePlaceIndex)].SetDurability(v);
    }
}

// Takes no more than is there: 300 less 500 leaves 0. The result is read back after the store, so
// it is what the camp really holds, even if the store was refused.
int CBattleBase::SubTaikyuu(unsigned n, int d) {
    const int current = GetTaikyuu(n);
    SetTaikyuu(n, current - std::min(d, current));
    return GetTaikyuu(n);
}

int CBattleBase::GetSideValue(int side) const { return IsSide(side) ? ReadValue(sideValue[Side(side)]) : 0; }

void CBattleBase::SetSideValue(int side, int v) {
    if (IsSide(side)) StoreValue(sideValue[Side(side)], v);
}

int CBattleBase::GetCommonValue() const { return ReadValue(commonValue); }

void CBattleBase::SetCommonValue(int v) {
    // Unlike SetSideValue, this refuses 255, so a common value once set cannot be returned to none
    // here.
    if (static_cast<unsigned>(v) <= static_cast<unsigned>(kValueMax)) commonValue = static_cast<std::uint8_t>(v);
}

int CBattleBase::GetKindId(int side, unsigned n) const {
    if (!IsSlot(side, n, kKindSlots)) return -1;
    const std::uint8_t kind = kindId[Side(side)][n];
    return kind < kKindCount ? kind : -1;
}

void CBattleBase::SetKindId(int side, unsigned n, int v) {
    if (!IsSlot(side, n, kKindSlots)) return;
    // A kind outside 0-39 empties the slot instead of being ignored.
    kindId[Side(side)][n] = static_cast<unsigned>(v) < kKindCount ? static_cast<std::uint8_t>(v) : kNoId8;
}

int CBattleBase::GetKindByte(int side, unsigned n) const {
    return IsSlot(side, n, kKindSlots) ? kindByte[Side(side)][n] : 0;
}

int CBattleBase::GetWordA(int side, unsigned n) const { return IsSlot(side, n, kKindSlots) ? wordA[Side(side)][n] : 0; }

void CBattleBase::SetWordA(int side, unsigned n, int v) {
    if (IsSlot(side, n, kKindSlots)) wordA[Side(side)][n] = static_cast<std::int16_t>(v);
}

int CBattleBase::GetWordB(int side, unsigned n) const { return IsSlot(side, n, kKindSlots) ? wordB[Side(side)][n] : 0; }

void CBattleBase::SetWordB(int side, unsigned n, int v) {
    if (IsSlot(side, n, kKindSlots)) wordB[Side(side)][n] = static_cast<std::int16_t>(v);
}

// Bytes 3 and 4 of flagByte hold this flag for sides 0 and 1; bytes 5 and 6 hold the second flag
// in the same way.
int CBattleBase::GetSideFlag(int side) const { return IsSide(side) ? flagByte[3 + Side(side)] : 0; }

// Only raises the flag; SetDefaults lowers it again along with the other flag bytes.
void CBattleBase::SetSideFlag(int side) {
    if (IsSide(side)) flagByte[3 + Side(side)] = 1;
}

int CBattleBase::GetSideFlag2(int side) const { return IsSide(side) ? flagByte[5 + Side(side)] : 0; }

int CBattleBase::GetSideAmount(int side) const {
    return IsSide(side) ? std::clamp<std::int32_t>(sideAmount[Side(side)], 0, kSideAmountMax) : 0;
}

void CBattleBase::SetSideAmount(int side, int v) {
    // An amount outside the range is ignored here, whereas AddSideAmount stops at the limit.
    if (IsSide(side) && v >= 0 && v <= kSideAmountMax) sideAmount[Side(side)] = v;
}

int CBattleBase::AddSideAmount(int side, int d) {
    if (!IsSide(side)) return 0;
    // Starts from the clamped reading, so a stored amount out of range is corrected by the next
    // addition. The 64-bit sum keeps a large d from overflowing.
    const long long sum = static_cast<long long>(GetSideAmount(side)) + d;
    sideAmount[Side(side)] = static_cast<std::int32_t>(std::clamp<long long>(sum, 0, kSideAmountMax));
    return sideAmount[Side(side)];
}

int CBattleBase::GetTallyTotal(int side, unsigned n) const {
    return IsSlot(side, n, kUnitSlots) ? std::max<std::int32_t>(tally[Side(side)][n].total, 0) : 0;
}

void CBattleBase::SetTallyTotal(int side, unsigned n, int v) {
    if (IsSlot(side, n, kUnitSlots) && v >= 0) tally[Side(side)][n].total = v;
}

int CBattleBase::AddTallyTotal(int side, unsigned n, int d) {
    if (!IsSlot(side, n, kUnitSlots)) return 0;
    std::int32_t& total = tally[Side(side)][n].total;
    const long long sum = static_cast<long long>(total) + d;
    // Stops at 0 and at the largest 32-bit value: a total of 10 with d = -25 stores 0.
    total = static_cast<std::int32_t>(std::clamp<long long>(sum, 0, std::numeric_limits<std::int32_t>::max()));
    return total;
}

int CBattleBase::GetTallyCountA(int side, unsigned n) const {
    return IsSlot(side, n, kUnitSlots) ? tally[Side(side)][n].countA : 0;
}

void CBattleBase::SetTallyCountA(int side, unsigned n, int v) {
    if (IsSlot(side, n, kUnitSlots)) StoreWord(tally[Side(side)][n].countA, v);
}

int CBattleBase::GetTallyCountB(int side, unsigned n) const {
    return IsSlot(side, n, kUnitSlots) ? tally[Side(side)][n].countB : 0;
}

void CBattleBase::SetTallyCountB(int side, unsigned n, int v) {
    if (IsSlot(side, n, kUnitSlots)) StoreWord(tally[Side(side)][n].countB, v);
}

int CBattleBase::GetTallyCountC(int side, unsigned n) const {
    return IsSlot(side, n, kUnitSlots) ? tally[Side(side)][n].countC : 0;
}

void CBattleBase::SetTallyCountC(int side, unsigned n, int v) {
    if (IsSlot(side, n, kUnitSlots)) StoreWord(tally[Side(side)][n].countC, v);
}

int CBattleBase::GetTallyMark(int side, unsigned n) const {
    return IsSlot(side, n, kUnitSlots) ? tally[Side(side)][n].mark : 0;
}

int CBattleBase::GetTallyAmount(int side, unsigned n) const {
    return IsSlot(side, n, kUnitSlots) ? tally[Side(side)][n].amount : 0;
}

void CBattleBase::SetTallyAmount(int side, unsigned n, int v) {
    if (IsSlot(side, n, kUnitSlots)) StoreWord(tally[Side(side)][n].amount, v);
}

int CBattleBase::AddTallyAmount(int side, unsigned n, int d) {
    if (!IsSlot(side, n, kUnitSlots)) return 0;
    std::uint16_t& amount = tally[Side(side)][n].amount;
    // Saturates instead of wrapping: 65500 + 100 stores 65535.
    amount = static_cast<std::uint16_t>(std::clamp<long long>(static_cast<long long>(amount) + d, 0, kWordMax));
    return amount;
}

int CBattleBase::SubTallyAmount(int side, unsigned n, int d) {
    if (!IsSlot(side, n, kUnitSlots)) return 0;
    std::uint16_t& amount = tally[Side(side)][n].amount;
    // Limits the loss to the stock, so 30 less 50 gives 0. A negative d passes this limit and
    // raises the amount, which is why the upper clamp is needed too. The return value is what
    // remains, not what was taken.
    const int taken = std::min<int>(d, amount);
    amount = static_cast<std::uint16_t>(std::clamp<long long>(static_cast<long long>(amount) - taken, 0, kWordMax));
    return amount;
}

std::int64_t CBattleBase::SumTally(int side) const {
    if (!IsSide(side)) return 0;
    std::int64_t sum = 0;
    // Negative totals count as 0, as in GetTallyTotal. The sum is 64 bits wide because two full
    // totals would already overflow 32.
    for (const BattleTally& t : tally[Side(side)]) sum += std::max<std::int32_t>(t.total, 0);
    return sum;
}

void CBattleBase::ClearTally(int side, unsigned n) {
    // Replaces the whole tally, so the mark and the unsaved musicCue go back to their defaults as
    // well.
    if (IsSlot(side, n, kUnitSlots)) tally[Side(side)][n] = BattleTally{};
}

int CBattleBase::FindButaiSide(int butai) const {
    // Empty slots hold -1, so without this test a search for -1 would find an empty slot and name
    // its side. The answer 2 means not found and must not be used as a side index.
    if (static_cast<unsigned>(butai) >= kUnitCount) return 2;
    for (std::size_t side = 0; side < kSides; ++side) {
        for (std::int16_t unit : butaiId[side]) {
            // Side 0 is searched first and wins if a unit stands in both lists.
            if (unit == butai) return static_cast<int>(side);
        }
    }
    return 2;
}
