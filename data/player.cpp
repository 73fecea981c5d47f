/*
 * Keeps the single player record: its defaults, its save body, and checked access to the purse,
 * city levels, day stamps and references. Serialize moves the fields raw, so a loaded value may
 * lie outside its range; several getters therefore clamp it or answer -1. Setters mostly drop a
 * bad value silently, but the purse and day stamp A are clamped instead. The fields are public,
 * and code that reads them directly bypasses these checks.
 */
#include "data/player.h"

#include <algorithm>

#include "app/archive.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/field_transfer.h"
#include "data/kizuna.h"
#include "data/save_version.h"

namespace {

// The stream version from which the body carries the first-promotion flag.
constexpr std::int32_t kPromotionFlagVersion = 12;

// Returns int so that -1 cannot be mistaken for an unsigned 16-bit id.
int OfficerOrNone(std::uint16_t id) { return id < CBushou::kCount ? id : -1; }

bool IsWord(int v) { return v >= 0 && v <= 0xFFFF; }

}  // namespace

RecordKind CPlayer::GetKind() const { return RecordKind::Player; }

bool CPlayer::IsValid() const { return true; }

void CPlayer::Clear() {
    // The assignment below replaces the whole object, unsaved fields included, so the id has to be
    // carried across it.
    const std::uint16_t keptId = id;
    *this = CPlayer(Defaults{});
    id = keptId;
}

bool CPlayer::Serialize(CArchive& archive) {
    const bool write = IsArchiveWriting(archive);
    // Marks the record while its body is written; a read sets it to 0.
    writing = write ? 1 : 0;
    archive.Transfer16(bushouId);
    archive.Transfer32(money);
    TransferFields(archive, cityLevel);
    TransferFields(archive, kizunaWithPlayer);
    // The stamps travel in the order B, A, D, C. The four arrays have the same size, so swapping
    // two lines would exchange their contents without any failure.
    TransferFields(archive, dayStampB);
    TransferFields(archive, dayStampA);
    TransferFields(archive, dayStampD);
    TransferFields(archive, dayStampC);
    TransferFields(archive, markedBushou);
    TransferFields(archive, hundredFlags);
    archive.Transfer16(playerWordA);
    TransferFields(archive, bushouRefA);
    TransferFields(archive, bushouRefB);
    archive.Transfer16(playerWordB);
    TransferFields(archive, perCityWord);
    archive.Transfer16(playerWordC);
    TransferFields(archive, playerWordsD);
    archive.Transfer16(counterA);
    archive.Transfer16(counterB);
    TransferFields(archive, playerCodes);
    archive.Transfer8(actionMarker);
    archive.Transfer16(workValueA);
    archive.Transfer16(workValueB);
    archive.Transfer16(workValueC);
    archive.Transfer16(playerWordE);
    archive.Transfer16(playerWordF);
    archive.Transfer16(playerWordG);
    archive.Transfer16(playerWordH);
    archive.Transfer16(playerWordI);
    archive.Transfer8(playerCodeA);
    TransferFields(archive, playerList);
    // LoadedSaveVersion must hold the stream's version before this call. An older stream has no
    // byte here, and reading one would shift every later field by a byte.
    if (LoadedSaveVersion >= kPromotionFlagVersion) {
        archive.Transfer8(playerCodeB);
    } else {
        playerCodeB = 0;
    }
    archive.Transfer8(playerCodeC);
    archive.Transfer8(playerCodeD);
    archive.Transfer16(playerWordJ);
    archive.Transfer16(playerWordK);
    archive.Transfer16(playerWordL);
    archive.Transfer16(bushouRefC);
    archive.Transfer16(bushouRefD);
    archive.Transfer16(playerWordM);
    archive.Transfer16(playerWordN);
    archive.Transfer32(playerLong);
    archive.Transfer8(playerCodeE);
    TransferFields(archive, playerBytesA);
    TransferFields(archive, playerBytesB);
    archive.Transfer16(playerWordO);
    archive.Transfer8(playerCodeF);
    archive.Transfer16(playerWordP);
    archive.Transfer16(playerWordQ);
    archive.Transfer8(playerCodeG);
    archive.Transfer16(playerWordR);
    archive.Transfer8(playerCodeH);
    archive.Transfer8(playerCodeI);
    archive.Transfer8(requestFlag);
    // Dropped before the extra data, so SerializeExtra runs with the mark at 0.
    writing = 0;
    return SerializeExtra(archive);
}

std::int32_t CPlayer::GetMoney() const { return std::clamp(money, 0, kMoneyMax); }

std::int32_t CPlayer::AddMoney(std::int64_t n) {
    // Starts from the clamped purse, so a negative stored amount counts as 0. With 499000 in the
    // purse, adding 2000 gives 500000, and the rest is lost.
    money = static_cast<std::int32_t>(std::clamp<std::int64_t>(GetMoney() + n, 0, kMoneyMax));
    return money;
}

std::int32_t CPlayer::SubMoney(std::int64_t n) {
    // Taking 300 from a purse of 200 leaves 0 and does not report the shortfall, so a caller that
    // needs the full price must compare with GetMoney first.
    money = static_cast<std::int32_t>(std::clamp<std::int64_t>(GetMoney() - n, 0, kMoneyMax));
    return money;
}

int CPlayer::GetCityLevel(unsigned c) const {
    if (c >= cityLevel.size()) return 0;
    // The two failures differ: a stored level of 7 reads as -1, while a city out of range reads as
    // 0.
    return cityLevel[c] < kCityLevelLimit ? cityLevel[c] : -1;
}

void CPlayer::SetCityLevel(unsigned c, int v) {
    // The cast makes a negative level huge, so one comparison rejects both ends.
    if (c < cityLevel.size() && static_cast<unsigned>(v) < kCityLevelLimit) cityLevel[c] = static_cast<std::uint8_t>(v);
}

int CPlayer::GetKizunaWithPlayer(unsigned n) const {
    if (n >= kOfficerSlots) return -1;
    // A stored byte that is not below CKizuna::kCount means no bond.
    return kizunaWithPlayer[n] < CKizuna::kCount ? kizunaWithPlayer[n] : -1;
}

int CPlayer::GetDayStampA(unsigned n) const { return n < kOfficerSlots ? dayStampA[n] : 0; }
int CPlayer::GetDayStampB(unsigned n) const { return n < kOfficerSlots ? dayStampB[n] : 0; }
int CPlayer::GetDayStampC(unsigned n) const { return n < kOfficerSlots ? dayStampC[n] : 0; }
int CPlayer::GetDayStampD(unsigned n) const { return n < kOfficerSlots ? dayStampD[n] : 0; }

void CPlayer::SetDayStampA(unsigned n, int v) {
    // Clamps rather than ignores: -5 is stored as 0 and 70000 as 65535.
    if (n < kOfficerSlots) dayStampA[n] = static_cast<std::uint16_t>(std::clamp(v, 0, 0xFFFF));
}

void CPlayer::SetDayMark0(int v) {
    if (static_cast<unsigned>(v) <= 0xFFFFu) playerWordsD[0] = static_cast<std::uint16_t>(v);
}

void CPlayer::SetDayMark3(int v) {
    if (static_cast<unsigned>(v) <= 0xFFFFu) playerWordsD[3] = static_cast<std::uint16_t>(v);
}

bool CPlayer::TestHundredFlag(unsigned n) const {
    if (n >= 100) return false;
    // Flag 13 is bit 5 of byte 1. The 13 bytes hold 104 bits, and the test above shuts out the
    // four spare ones.
    return (hundredFlags[n / 8] >> (n % 8)) & 1;
}

// An index out of range and an empty reference both give -1, so callers cannot tell them apart.
int CPlayer::GetBushouRefA(unsigned i) const { return i < bushouRefA.size() ? OfficerOrNone(bushouRefA[i]) : -1; }
int CPlayer::GetBushouRefB(unsigned i) const { return i < bushouRefB.size() ? OfficerOrNone(bushouRefB[i]) : -1; }

void CPlayer::SetCounterA(int v) {
    if (IsWord(v)) counterA = static_cast<std::uint16_t>(v);
}

void CPlayer::SetCounterB(int v) {
    if (IsWord(v)) counterB = static_cast<std::uint16_t>(v);
}

int CPlayer::GetPlayerCode(unsigned i) const { return i < playerCodes.size() ? playerCodes[i] : 0; }

void CPlayer::SetWorkValueA(int v) {
    // 9999 is stored, but 10000 leaves the earlier value standing.
    if (v >= 0 && v <= kWorkValueMax) workValueA = static_cast<std::uint16_t>(v);
}

void CPlayer::SetWorkValueB(int v) {
    if (v >= 0 && v <= kWorkValueMax) workValueB = static_cast<std::uint16_t>(v);
}

void CPlayer::SetWorkValueC(int v) {
    if (v >= 0 && v <= kWorkValueMax) workValueC = static_cast<std::uint16_t>(v);
}

int CPlayer::GetPlayerList(unsigned i) const { return i < playerList.size() ? playerList[i] : 0; }

int CPlayer::GetPlayerCodeD() const { return playerCodeD < 5 ? playerCodeD : -1; }

int CPlayer::GetBushouRefC() const { return OfficerOrNone(bushouRefC); }
int CPlayer::GetBushouRefD() const { return OfficerOrNone(bushouRefD); }

void CPlayer::SetRuntimeCounter(int v) {
    // The transfers in Serialize skip this counter, so they leave its old value in place; Clear
    // sets it back to 0.
    if (IsWord(v)) runtimeCounter = static_cast<std::uint16_t>(v);
}
