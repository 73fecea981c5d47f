/*
 * Holds one unit's state in a field battle and reaches through to the unit's own record for its
 * soldiers, officers and troop kinds. Those methods go through GetButai, which turns butaiId into
 * a pointer into the game data, and answer 0 or -1 when no unit is named. Changes to the counts
 * therefore land in the shared CButai record and are not part of what Serialize transfers here.
 * The constructor and Clear share SetDefaults, which leaves the record's own id alone.
 */
#include "data/battle_butai.h"

#include <algorithm>
#include <cstddef>

#include "app/archive.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/transfer_each.h"

namespace {

constexpr int kButaiKindCount = 40;

// Kind 39 is returned as it is; 40 and above become -1.
int KindOrNone(std::uint8_t kind) { return kind < kButaiKindCount ? kind : -1; }

// The unit's value taken at most max, moved by d, stored within 0..max and returned.
int Shift(std::uint16_t& field, long long d, int max) {
    // A stored value above max is cut to max before d is applied: 31000 with d = -500 and max
    // 30000 gives 29500, where the uncut sum would end at 30000. The sum is made in long long so
    // that no int d can overflow it.
    const long long start = std::min<long long>(field, max);
    field = static_cast<std::uint16_t>(std::clamp<long long>(start + d, 0, max));
    return field;
}

// One track takes 21 bytes, so the twelve take 252 of the record's 779. The order of the calls is
// the save layout.
void TransferTrack(CArchive& archive, BattleButaiTrack& track) {
    TransferEach(archive, track.state);
    archive.Transfer32(track.valueA);
    archive.Transfer32(track.valueB);
    TransferEach(archive, track.marks);
    archive.Transfer32(track.weight);
    archive.Transfer8(track.tail);
}

}  // namespace

CBattleButai::CBattleButai() { SetDefaults(); }

RecordKind CBattleButai::GetKind() const { return RecordKind::BattleButai; }

// Judged by the unit it names and not by its own id, so a cleared record is out of use until
// butaiId is set.
bool CBattleButai::IsValid() const { return butaiId < CButai::kCount; }

void CBattleButai::SetDefaults() {
    butaiId = kNoId16;
    headBytes = {0xFF, 0xFF, 0xFF, 100, 100, 100, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    headWords.fill(0);
    // Words 10 to 19 start at -1, while words 0 to 9 and word 20 stay 0.
    std::fill(headWords.begin() + 10, headWords.begin() + 20, std::int16_t{-1});
    headValues.fill(0);
    headFlags.fill(0);
    for (BattleButaiTrack& track : tracks) {
        track = BattleButaiTrack{};
        // The struct's own default for marks is 0, so this fill has to follow the reset above.
        track.marks.fill(0xFF);
    }
    trackByte = 0;
    slotWords.fill(0);
    std::fill(slotWords.begin(), slotWords.begin() + 8, std::int16_t{-1});
    slotBytes.fill(0);
    std::fill(slotBytes.begin(), slotBytes.begin() + 8, std::uint8_t{0xFF});
    facing = -1.0f;
    moveWords.fill(0);
    moveBytes.fill(0);
    doubledWord = 0;
    linkWords.fill(-1);
    orderBytes = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    orderWord = 0;
    orderMarks = {0xFF, 0xFF, 0xFF, 0};
    orderWord2 = 0;
    orderByte = 0xFF;
    pairWords = {0, -1};
    counters.fill(0);
    counterBytes.fill(0);
    counterWords.fill(0);
    tailBytes = {0xFF, 0xFF, 0};
    tailWords.fill(0);
    areaBytes.fill(0);
    runtimeValue.fill(-1);
    missionHighlight = 0;
    writing = 0;
}

void CBattleButai::Clear() {
    if (id >= kCount) id = kNoId16;
    SetDefaults();
}

bool CBattleButai::Serialize(CArchive& archive) {
    archive.Transfer16(butaiId);
    TransferEach(archive, headBytes);
    TransferEach(archive, headWords);
    TransferEach(archive, headValues);
    TransferEach(archive, headFlags);
    for (BattleButaiTrack& track : tracks) TransferTrack(archive, track);
    archive.Transfer8(trackByte);
    TransferEach(archive, slotWords);
    TransferEach(archive, slotBytes);
    archive.Transfer32(facing);
    TransferEach(archive, moveWords);
    TransferEach(archive, moveBytes);
    // Saves carry this word twice; reading keeps the second copy.
    archive.Transfer16(doubledWord);
    archive.Transfer16(doubledWord);
    TransferEach(archive, linkWords);
    TransferEach(archive, orderBytes);
    archive.Transfer16(orderWord);
    TransferEach(archive, orderMarks);
    archive.Transfer16(orderWord2);
    archive.Transfer8(orderByte);
    TransferEach(archive, pairWords);
    TransferEach(archive, counters);
    TransferEach(archive, counterBytes);
    TransferEach(archive, counterWords);
    TransferEach(archive, tailBytes);
    TransferEach(archive, tailWords);
    TransferEach(archive, areaBytes);
    // The mark is not in the stream, so a record that is read into again would otherwise keep its
    // old one.
    if (archive.IsReading()) missionHighlight = 0;

    // Raised only around SerializeExtra and dropped whatever the result; it stays 0 when reading.
    writing = IsArchiveWriting(archive) ? 1 : 0;
    const bool result = SerializeExtra(archive);
    writing = 0;
    return result;
}

int CBattleButai::ExtraOperation() const { return 0; }

// The pointer leads into the game's own unit array, so callers do not own it. It is looked up anew
// on each call, and a changed butaiId takes effect at once.
CButai* CBattleButai::GetButai() { return butaiId < CButai::kCount ? &GetGameData().butais[butaiId] : nullptr; }

const CButai* CBattleButai::GetButai() const {
    return butaiId < CButai::kCount ? &GetGameData().butais[butaiId] : nullptr;
}

int CBattleButai::GetBushouId(unsigned n) const {
    const CButai* unit = GetButai();
    return unit != nullptr ? unit->GetBushouId(n) : -1;
}

int CBattleButai::GetCounter() const {
    const CButai* unit = GetButai();
    return unit != nullptr ? std::min<int>(unit->counter, CButai::kCounterMax) : 0;
}

int CBattleButai::GetTroops() const {
    // The cap applies to the answer only; the unit keeps a larger stored value until a change goes
    // through Shift.
    const CButai* unit = GetButai();
    return unit != nullptr ? std::min<int>(unit->troops, kTroopMax) : 0;
}

int CBattleButai::AddTroops(int d) {
    CButai* unit = GetButai();
    return unit != nullptr ? Shift(unit->troops, d, kTroopMax) : 0;
}

int CBattleButai::SubTroops(int d) {
    CButai* unit = GetButai();
    // d is widened before it is negated, because the lowest int has no positive int counterpart.
    return unit != nullptr ? Shift(unit->troops, -static_cast<long long>(d), kTroopMax) : 0;
}

int CBattleButai::GetWounded() const {
    const CButai* unit = GetButai();
    return unit != nullptr ? std::min<int>(unit->wounded, kTroopMax) : 0;
}

int CBattleButai::AddWounded(int d) {
    CButai* unit = GetButai();
    return unit != nullptr ? Shift(unit->wounded, d, kTroopMax) : 0;
}

int CBattleButai::SubWounded(int d) {
    CButai* unit = GetButai();
    return unit != nullptr ? Shift(unit->wounded, -static_cast<long long>(d), kTroopMax) : 0;
}

int CBattleButai::GetThirdCount() const {
    const CButai* unit = GetButai();
    return unit != nullptr ? std::min<int>(unit->thirdCount, kThirdCountMax) : 0;
}

int CBattleButai::AddThirdCount(int d) {
    CButai* unit = GetButai();
    return unit != nullptr ? Shift(unit->thirdCount, d, kThirdCountMax) : 0;
}

int CBattleButai::SubThirdCount(int d) {
    CButai* unit = GetButai();
    return unit != nullptr ? Shift(unit->thirdCount, -static_cast<long long>(d), kThirdCountMax) : 0;
}

int CBattleButai::RaiseThirdCount(int d, int ceiling) {
    CButai* unit = GetButai();
    if (unit == nullptr) return 0;
    const long long current = std::min<int>(unit->thirdCount, kThirdCountMax);
    // A count already above the ceiling stays where it is for a positive d. From 19000 with d =
    // 500, a ceiling of 19200 gives 19200, and a ceiling of 15000 leaves 19000.
    const long long raised = std::min<long long>(std::max<long long>(ceiling, current), current + d);
    unit->thirdCount = static_cast<std::uint16_t>(std::clamp<long long>(raised, 0, kThirdCountMax));
    return unit->thirdCount;
}

int CBattleButai::GetHeikaId() const {
    const CButai* unit = GetButai();
    return unit != nullptr ? KindOrNone(unit->heikaId) : -1;
}

int CBattleButai::GetKindId2() const {
    const CButai* unit = GetButai();
    return unit != nullptr ? KindOrNone(unit->heikaId2) : -1;
}

int CBattleButai::GetKindId3() const {
    const CButai* unit = GetButai();
    return unit != nullptr ? KindOrNone(unit->kindId3) : -1;
}
