/*
 * Holds the state of one unit and keeps its amounts within their limits. The Add and Sub methods
 * go through Shift, which stores the new amount and returns it, and officer slots are read through
 * OfficerOrNone. Names are not stored but composed from the leader on each call, in a single
 * buffer that GetName and GetMarkedName share, so either call overwrites the result of the other.
 */
#include "data/butai.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "app/archive.h"
#include "data/record_text.h"
#include "data/transfer_each.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

constexpr int kArmyCount = 1000;
constexpr int kButaiOfficerCount = 1300;
constexpr int kUnitSuffixText = 590;

// The cast makes -1 into 65535, so one comparison turns both empty slots and ids from 1300 up into
// -1.
int OfficerOrNone(std::int16_t officer) {
    return static_cast<std::uint16_t>(officer) < kButaiOfficerCount ? officer : -1;
}

// The stored value taken at most max, moved by d, stored within 0..max and returned.
template <typename Field>
int Shift(Field& field, long long d, int max) {
    // The cap comes before the move: 40000 stored with a limit of 30000, less 1000, gives 29000.
    // The 64-bit sum cannot overflow for an int d.
    const long long start = std::min<long long>(field, max);
    const long long result = std::clamp<long long>(start + d, 0, max);
    field = static_cast<Field>(result);
    return static_cast<int>(result);
}

const char* ComposeName(int leader, const char* markStart, const char* markEnd) {
    static char buffer[32];
    // Emptied first, so a unit without a leader gives an empty string and not the last name
    // composed.
    buffer[0] = '\0';
    if (leader < 0) return buffer;
    std::size_t length = 0;
    AppendBig5Text(buffer, sizeof buffer, &length, markStart);
    // The name is cut so that the closing markup always fits.
    AppendBig5Text(buffer, sizeof buffer, &length, GetBushouName(leader), std::strlen(markEnd));
    AppendBig5Text(buffer, sizeof buffer, &length, markEnd);
    // The suffix follows the closing markup, so only the name is highlighted, and it gets whatever
    // room is left.
    AppendBig5Text(buffer, sizeof buffer, &length, GetSystemText(kUnitSuffixText));
    return buffer;
}

}  // namespace

CButai::CButai() { SetDefaults(); }

RecordKind CButai::GetKind() const { return RecordKind::Butai; }

bool CButai::IsValid() const { return id < kCount; }

void CButai::SetDefaults() {
    gunzeiId = -1;
    cityId = kNoId8;
    // Officer 0 is a valid id, so empty slots must be -1; the zeros of the header's initialiser
    // would name him in each slot.
    bushouId.fill(-1);
    counter = 0;
    troops = 0;
    wounded = 0;
    thirdCount = kThirdCountDefault;
    heikaId = 0;
    heikaId2 = kNoId8;
    kindId3 = kNoKind3;
    memberId.fill(-1);
    extraWord = 0;
    writing = 0;
}

void CButai::Clear() {
    if (id >= kCount) id = kNoId16;
    SetDefaults();
}

bool CButai::Serialize(CArchive& archive) {
    // Order and widths make up the 41 bytes of kSaveBytes, 6 of them for the leader and deputies
    // and 20 for the captives.
    archive.Transfer16(gunzeiId);
    archive.Transfer8(cityId);
    TransferEach(archive, bushouId);
    archive.Transfer8(counter);
    archive.Transfer16(troops);
    archive.Transfer16(wounded);
    archive.Transfer16(thirdCount);
    archive.Transfer8(heikaId);
    archive.Transfer8(heikaId2);
    archive.Transfer8(kindId3);
    TransferEach(archive, memberId);
    archive.Transfer16(extraWord);

    // The flag is up only during SerializeExtra. The result is held in a local so that the flag
    // can be lowered before returning.
    writing = IsArchiveWriting(archive) ? 1 : 0;
    const bool result = SerializeExtra(archive);
    writing = 0;
    return result;
}

int CButai::GetGunzeiId() const { return static_cast<std::uint16_t>(gunzeiId) < kArmyCount ? gunzeiId : -1; }

int CButai::GetBushouId(unsigned n) const { return n < bushouId.size() ? OfficerOrNone(bushouId[n]) : -1; }

void CButai::SetCounter(int v) {
    // As unsigned, a negative v is larger than 180 and is ignored as well.
    if (static_cast<unsigned>(v) <= static_cast<unsigned>(kCounterMax)) counter = static_cast<std::uint8_t>(v);
}

int CButai::AddCounter(int d) { return Shift(counter, d, kCounterMax); }

int CButai::StepCounter() {
    if (counter == 0) return 0;
    // A stored 200 counts as 180 and becomes 179.
    counter = static_cast<std::uint8_t>(std::min<int>(counter, kCounterMax) - 1);
    return counter;
}

// Widened before the minus, since negating the lowest int would overflow.
int CButai::SubTroops(int d) { return Shift(troops, -static_cast<long long>(d), kTroopMax); }

int CButai::AddWounded(int d) { return Shift(wounded, d, kTroopMax); }

int CButai::AddThirdCount(int d) { return Shift(thirdCount, d, kThirdCountMax); }

int CButai::SubThirdCount(int d) { return Shift(thirdCount, -static_cast<long long>(d), kThirdCountMax); }

int CButai::GetMemberId(unsigned n) const { return n < memberId.size() ? OfficerOrNone(memberId[n]) : -1; }

const char* CButai::GetName() const { return ComposeName(GetBushouId(0), "", ""); }

const char* CButai::GetMarkedName() const { return ComposeName(GetBushouId(0), "\033CJ\033EK", "\033R"); }
