/*
 * Holds the state of one city: its stocks, soldiers, development, facilities, defences and techs.
 * A record is first filled by ReadCityScenarioRecord; Serialize then carries only part of the
 * fields, so the rest must already be there from the scenario. Stored values may lie outside their
 * limits after a transfer, which is why many getters limit what they return and the Add and Sub
 * methods bring the old value into range before moving it. Those methods return the new value, not
 * the amount moved.
 */
#include "data/city.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "app/archive.h"
#include "data/record_text.h"
#include "data/transfer_each.h"
#include "data/city_taikyuu.h"
#include "data/policy_write.h"
#include "text/text_tables.h"

namespace {

// The city id is added to these bases: city 3 has its name in text 5253 and its reading in text
// 5313.
constexpr int kCityNameText = 5250;
constexpr int kCityReadingText = 5310;
constexpr int kHouseKindCount = 40;
constexpr int kTechCount = 100;
constexpr int kCorpsCount = 120;
constexpr int kOfficerCount = 1300;

// The stored value taken into its range, moved by d, and stored back within the range.
template <typename Field>
int Shift(Field& field, long long d, int max) {
    // Both ends are limited because some fields are signed: -50 stored counts as 0, so adding 20
    // gives 20.
    const long long start = std::clamp<long long>(field, 0, max);
    const long long result = std::clamp<long long>(start + d, 0, max);
    field = static_cast<Field>(result);
    return static_cast<int>(result);
}

// The unsigned cast makes a negative id large, so -1 and ids from 1300 up both come back as -1.
int OfficerOrNone(std::int16_t officer) {
    return static_cast<std::uint16_t>(officer) < kOfficerCount ? officer : -1;
}

// A slot number out of range and a kind of 40 or more both read as -1, so callers cannot tell them
// apart.
int HouseKind(const std::array<std::uint8_t, CCity::kHouseSlots>& slots, unsigned n) {
    if (n >= slots.size()) return -1;
    return slots[n] < kHouseKindCount ? slots[n] : -1;
}

// The level is returned as stored, with no upper limit; a slot out of range has level 0.
int HouseLevel(const std::array<std::uint8_t, CCity::kHouseSlots>& slots, unsigned n) {
    return n < slots.size() ? slots[n] : 0;
}

int StepTimer(std::uint8_t& timer) {
    const int value = std::min<int>(timer, CCity::kTimerMax);
    // A timer at 0 stays there; a plain decrement would wrap the byte to 255. One above the limit
    // first drops to kTimerMax and then loses one.
    timer = static_cast<std::uint8_t>(value > 0 ? value - 1 : 0);
    return timer;
}

}  // namespace

CCity::CCity() { SetDefaults(); }

RecordKind CCity::GetKind() const { return RecordKind::City; }

bool CCity::IsValid() const { return id < kCount; }

// Does not touch the id, which Clear checks separately, so a city keeps its place when it is
// reset.
void CCity::SetDefaults() {
    region = 0xFF;
    province = 0xFF;
    specialFlag = 0;
    neighbourCityId.fill(kNoId8);
    battleStageId = kNoId8;
    gundanId = kNoId8;
    policyKind = 0;
    policyTarget.fill(-1);
    policyAmount = 0;
    policySubKind = 0;
    policyByte = 0;
    policyDueDay = 0;
    taishuId = -1;
    juushinId.fill(-1);
    ninmujouId.fill(-1);
    kin = hyourou = tamiJinkou = heiJinkou = fushouhei = 0;
    troopPool.fill(0);
    troopPoolTimer.fill(0);
    troopPool2.fill(0);
    troopPool2Timer.fill(0);
    minshin = 0;
    hanei = 0xFF;
    shougyou = nougyou = bunka = 0;
    // The lists hold pointers because a list of the arrays themselves would hold copies, and fill
    // would not reach the members.
    for (auto* kinds : {&shougyouHouseId, &nougyouHouseId, &bunkaHouseId, &extraHouseId}) kinds->fill(kNoId8);
    for (auto* levels : {&shougyouHouseLevel, &nougyouHouseLevel, &bunkaHouseLevel, &extraHouseLevel}) levels->fill(0);
    yariJukuren = kibaJukuren = yumiJukuren = extraWord = 0;
    taikyuu.fill(0);
    kindId.fill(kNoId8);
    kindValue.fill(0);
    techId.fill(kNoId8);
    techDone.fill(0);
    // Serialize has no line of its own for the officer lists or runtimeCount, so a reset city
    // starts with both empty.
    for (BushouIdList& list : officerLists) list.Clear();
    runtimeCount = 0;
    writing = 0;
}

void CCity::Clear() {
    if (id >= kCount) id = kNoId8;
    SetDefaults();
}

bool CCity::Serialize(CArchive& archive) {
    // Region, province, neighbours, battle stage, facility kinds and tech ids are not transferred
    // here. They come from the scenario row, so a save read into a record without that row leaves
    // them at their defaults.
    archive.Transfer8(gundanId);
    archive.Transfer8(policyKind);
    TransferEach(archive, policyTarget);
    archive.Transfer16(policyAmount);
    // The policy's byte goes before its sub-kind.
    archive.Transfer8(policyByte);
    archive.Transfer8(policySubKind);
    archive.Transfer16(policyDueDay);
    archive.Transfer16(taishuId);
    TransferEach(archive, juushinId);
    TransferEach(archive, ninmujouId);
    archive.Transfer32(kin);
    archive.Transfer32(hyourou);
    archive.Transfer32(tamiJinkou);
    archive.Transfer32(heiJinkou);
    archive.Transfer32(fushouhei);
    TransferEach(archive, troopPool);
    TransferEach(archive, troopPoolTimer);
    TransferEach(archive, troopPool2);
    TransferEach(archive, troopPool2Timer);
    archive.Transfer16(minshin);
    archive.Transfer8(hanei);
    archive.Transfer16(shougyou);
    // Only levels travel, slot by slot; they match the right facility only while the kinds from
    // the scenario keep their slots.
    TransferEach(archive, shougyouHouseLevel);
    archive.Transfer16(nougyou);
    TransferEach(archive, nougyouHouseLevel);
    archive.Transfer16(bunka);
    TransferEach(archive, bunkaHouseLevel);
    TransferEach(archive, extraHouseLevel);
    archive.Transfer16(yariJukuren);
    archive.Transfer16(kibaJukuren);
    archive.Transfer16(yumiJukuren);
    archive.Transfer16(extraWord);
    TransferEach(archive, taikyuu);
    TransferEach(archive, kindId);
    TransferEach(archive, kindValue);
    TransferEach(archive, techDone);

    // Raised only around SerializeExtra and lowered again whatever the result, which is why the
    // result waits in a local.
    writing = IsArchiveWriting(archive) ? 1 : 0;
    const bool result = SerializeExtra(archive);
    writing = 0;
    return result;
}

int CCity::GetId() const { return id < kCount ? id : -1; }

int CCity::GetGundanId() const { return gundanId < kCorpsCount ? gundanId : -1; }

int CCity::GetPolicyTarget(unsigned n) const {
    // A slot out of range gives 0, while an unset target gives -1, so 0 alone does not prove that
    // a target was set.
    if (n >= policyTarget.size()) return 0;
    return std::clamp<std::int32_t>(policyTarget[n], -1, kPolicyTargetMax);
}

void CCity::SetPolicy(int kind, const std::array<std::int32_t, 5>& targets, int amount, int subKind, int today) {
    // The targets are passed with the same upper limit that GetPolicyTarget applies when it reads
    // them back.
    WriteCouncilPolicy(*this, kind, 4, targets, kPolicyTargetMax, amount, subKind, today);
}

int CCity::GetTaishuId() const { return OfficerOrNone(taishuId); }

int CCity::GetJuushinId(unsigned n) const { return n < juushinId.size() ? OfficerOrNone(juushinId[n]) : -1; }

// Taking more than is there is not refused: SubGold(500) with 300 in stock stores and returns 0. A
// caller that needs the full amount must compare it with the stock first.
int CCity::AddGold(int d) { return Shift(kin, d, kStockMax); }
// The widening comes before the minus, here and in the other Sub methods, because negating the
// lowest int would overflow.
int CCity::SubGold(int d) { return Shift(kin, -static_cast<long long>(d), kStockMax); }
int CCity::AddFood(int d) { return Shift(hyourou, d, kStockMax); }
int CCity::SubFood(int d) { return Shift(hyourou, -static_cast<long long>(d), kStockMax); }
int CCity::AddTamiJinkou(int d) { return Shift(tamiJinkou, d, kStockMax); }
// Limits only the returned number; the stored one stays as it is until the next Add or Sub.
int CCity::GetHeiJinkou() const { return std::clamp<std::int32_t>(heiJinkou, 0, kSoldierMax); }
int CCity::AddHeiJinkou(int d) { return Shift(heiJinkou, d, kSoldierMax); }
int CCity::SubHeiJinkou(int d) { return Shift(heiJinkou, -static_cast<long long>(d), kSoldierMax); }

int CCity::GetTroopPool(unsigned n) const {
    return n < kPoolCount ? std::clamp<std::int32_t>(troopPool[n], 0, kSoldierMax) : 0;
}
// A pool number out of range changes nothing and returns 0, the same answer as for an emptied
// pool.
int CCity::AddTroopPool(unsigned n, int d) { return n < kPoolCount ? Shift(troopPool[n], d, kSoldierMax) : 0; }
int CCity::GetTroopPoolTimer(unsigned n) const {
    return n < kPoolCount ? std::min<int>(troopPoolTimer[n], kTimerMax) : 0;
}
// Unlike the getter, this writes the timer back, so each call uses up one step.
int CCity::StepTroopPoolTimer(unsigned n) { return n < kPoolCount ? StepTimer(troopPoolTimer[n]) : 0; }

int CCity::GetTroopPool2(unsigned n) const {
    return n < kPoolCount ? std::clamp<std::int32_t>(troopPool2[n], 0, kSoldierMax) : 0;
}
int CCity::AddTroopPool2(unsigned n, int d) { return n < kPoolCount ? Shift(troopPool2[n], d, kSoldierMax) : 0; }
int CCity::GetTroopPool2Timer(unsigned n) const {
    return n < kPoolCount ? std::min<int>(troopPool2Timer[n], kTimerMax) : 0;
}
int CCity::StepTroopPool2Timer(unsigned n) { return n < kPoolCount ? StepTimer(troopPool2Timer[n]) : 0; }

int CCity::AddMinshin(int d) { return Shift(minshin, d, kMinshinMax); }
int CCity::SubMinshin(int d) { return Shift(minshin, -static_cast<long long>(d), kMinshinMax); }
int CCity::GetShougyou() const { return std::min<int>(shougyou, kDevelopMax); }
int CCity::AddShougyou(int d) { return Shift(shougyou, d, kDevelopMax); }
int CCity::SubShougyou(int d) { return Shift(shougyou, -static_cast<long long>(d), kDevelopMax); }
int CCity::AddNougyou(int d) { return Shift(nougyou, d, kDevelopMax); }
int CCity::SubNougyou(int d) { return Shift(nougyou, -static_cast<long long>(d), kDevelopMax); }
int CCity::AddBunka(int d) { return Shift(bunka, d, kDevelopMax); }
int CCity::SubBunka(int d) { return Shift(bunka, -static_cast<long long>(d), kDevelopMax); }

// A bad slot gives kind -1 but level 0, here and in the three pairs below; test the kind to learn
// whether a slot holds a facility.
int CCity::GetShougyouHouseId(unsigned n) const { return HouseKind(shougyouHouseId, n); }
int CCity::GetShougyouHouseLevel(unsigned n) const { return HouseLevel(shougyouHouseLevel, n); }
int CCity::GetNougyouHouseId(unsigned n) const { return HouseKind(nougyouHouseId, n); }
int CCity::GetNougyouHouseLevel(unsigned n) const { return HouseLevel(nougyouHouseLevel, n); }
int CCity::GetBunkaHouseId(unsigned n) const { return HouseKind(bunkaHouseId, n); }
int CCity::GetBunkaHouseLevel(unsigned n) const { return HouseLevel(bunkaHouseLevel, n); }
int CCity::GetExtraHouseId(unsigned n) const { return HouseKind(extraHouseId, n); }
int CCity::GetExtraHouseLevel(unsigned n) const { return HouseLevel(extraHouseLevel, n); }

int CCity::AddYariJukuren(int d) { return Shift(yariJukuren, d, kJukurenMax); }
int CCity::SubYariJukuren(int d) { return Shift(yariJukuren, -static_cast<long long>(d), kJukurenMax); }
void CCity::SetKibaJukuren(int v) {
    // A value out of range is ignored and the old one stays, whereas AddKibaJukuren stops at the
    // limit. The cast rejects negative values too.
    if (static_cast<unsigned>(v) <= static_cast<unsigned>(kJukurenMax)) kibaJukuren = static_cast<std::uint16_t>(v);
}
int CCity::AddKibaJukuren(int d) { return Shift(kibaJukuren, d, kJukurenMax); }
int CCity::SubKibaJukuren(int d) { return Shift(kibaJukuren, -static_cast<long long>(d), kJukurenMax); }
void CCity::SetYumiJukuren(int v) {
    if (static_cast<unsigned>(v) <= static_cast<unsigned>(kJukurenMax)) yumiJukuren = static_cast<std::uint16_t>(v);
}
int CCity::AddYumiJukuren(int d) { return Shift(yumiJukuren, d, kJukurenMax); }
int CCity::SubYumiJukuren(int d) { return Shift(yumiJukuren, -static_cast<long long>(d), kJukurenMax); }

int CCity::GetTaikyuu(unsigned n) const {
    // A city may use fewer slots than the array has; those past its own count read as 0 whatever
    // is stored.
    if (n >= kTaikyuuSlots || static_cast<int>(n) >= GetCityTaikyuuCountById(id)) return 0;
    // The lower of the city's own limit and the general maximum applies.
    const int ceiling = std::min(GetCityTaikyuuLimitById(id), kTaikyuuMax);
    return std::max(std::min<int>(taikyuu[n], ceiling), 0);
}

int CCity::SetTaikyuu(unsigned n, int v) {
    if (n >= kTaikyuuSlots) return 0;
    // A slot the city does not use gets a ceiling of 0, so any value written there is stored as 0.
    const int ceiling = static_cast<int>(n) < GetCityTaikyuuCountById(id) ? GetCityTaikyuuLimitById(id) : 0;
    // Returns what was really stored: with a ceiling of 800, asking for 1000 stores and returns
    // 800, and a negative v gives 0.
    const int stored = std::clamp(std::min(v, ceiling), 0, kTaikyuuMax);
    taikyuu[n] = static_cast<std::uint16_t>(stored);
    return stored;
}

int CCity::AddTaikyuu(unsigned n, int d) {
    // Starts from the limited value, not the raw one: 700 stored under a limit of 500, moved by
    // -100, gives 400.
    const long long moved = static_cast<long long>(GetTaikyuu(n)) + d;
    // Limited while still 64 bits wide, because the sum may not fit the int that SetTaikyuu takes.
    static_cast<void>(SetTaikyuu(n, static_cast<int>(std::clamp<long long>(moved, 0, kTaikyuuMax))));
    return GetTaikyuu(n);
}

int CCity::SubTaikyuu(unsigned n, int d) {
    const long long moved = static_cast<long long>(GetTaikyuu(n)) - d;
    // SetTaikyuu applies the city's own limit on top of this one. The value is then read back, so
    // a slot out of range returns 0.
    static_cast<void>(SetTaikyuu(n, static_cast<int>(std::clamp<long long>(moved, 0, kTaikyuuMax))));
    return GetTaikyuu(n);
}

int CCity::GetTechId(unsigned n) const {
    if (n >= kTechSlots) return -1;
    // Tech ids of 100 or more count as no tech.
    return techId[n] < kTechCount ? techId[n] : -1;
}

int CCity::GetTechDone(unsigned n) const { return n < kTechSlots ? techDone[n] : 0; }

void CCity::SetTechDone(unsigned n, std::uint8_t v) {
    // The value is stored unchecked; only the slot is tested.
    if (n < kTechSlots) techDone[n] = v;
}

// The test keeps an invalid id from reaching a text that belongs to something else.
const char* CCity::GetName() const { return id < kCount ? GetGameText(kCityNameText + id) : EmptyText(); }

const char* CCity::GetNameReading() const {
    return id < kCount ? GetGameText(kCityReadingText + id) : EmptyText();
}

const char* CCity::GetMarkedName() const {
    // One buffer serves all cities, so a second call overwrites the first city's name.
    static char buffer[32];
    std::size_t length = 0;
    buffer[0] = '\0';
    AppendBig5Text(buffer, sizeof buffer, &length, "\033CL\033EM");
    // The name is cut so that the closing markup always fits.
    AppendBig5Text(buffer, sizeof buffer, &length, GetName(), 2);
    // These are the two bytes that the name above was told to leave free.
    AppendBig5Text(buffer, sizeof buffer, &length, "\033R");
    return buffer;
}

bool ReadCityScenarioRecord(CArchive& archive, int id, CCity& record) {
    // The id must be in place before Clear, which keeps a valid one and puts defaults into the
    // fields that the row does not carry, such as the policy and the troop pools.
    record.id = static_cast<unsigned>(id) < CCity::kCount ? static_cast<std::uint8_t>(id) : kNoId8;
    record.Clear();
    // This layout is not that of Serialize: the order differs and fields such as region and
    // neighbours occur only here, so a change to one does not carry over to the other.
    archive.Transfer8(record.region);
    archive.Transfer8(record.province);
    archive.Transfer8(record.specialFlag);
    TransferEach(archive, record.neighbourCityId);
    archive.Transfer8(record.battleStageId);
    archive.Transfer8(record.gundanId);
    archive.Transfer16(record.taishuId);
    TransferEach(archive, record.juushinId);
    archive.Transfer32(record.kin);
    archive.Transfer32(record.hyourou);
    archive.Transfer32(record.tamiJinkou);
    archive.Transfer32(record.heiJinkou);
    archive.Transfer16(record.minshin);
    archive.Transfer8(record.hanei);
    archive.Transfer16(record.shougyou);
    archive.Transfer16(record.nougyou);
    archive.Transfer16(record.bunka);
    archive.Transfer16(record.yariJukuren);
    archive.Transfer16(record.kibaJukuren);
    archive.Transfer16(record.yumiJukuren);
    archive.Transfer16(record.extraWord);
    // Each facility slot is its kind followed by its level.
    for (auto [kinds, levels] : {std::pair{&record.shougyouHouseId, &record.shougyouHouseLevel},
                                 std::pair{&record.nougyouHouseId, &record.nougyouHouseLevel},
                                 std::pair{&record.bunkaHouseId, &record.bunkaHouseLevel},
                                 std::pair{&record.extraHouseId, &record.extraHouseLevel}}) {
        for (std::size_t slot = 0; slot < CCity::kHouseSlots; ++slot) {
            // Kind and level alternate, so two whole-array transfers would mix them up. The
            // pointers make the values land in the record itself.
            archive.Transfer8((*kinds)[slot]);
            archive.Transfer8((*levels)[slot]);
        }
    }
    // The row has no kindValue, which stays at the 0 from Clear.
    TransferEach(archive, record.kindId);
    for (std::size_t slot = 0; slot < CCity::kTechSlots; ++slot) {
        // The tech slots alternate in the same way, id and then state.
        archive.Transfer8(record.techId[slot]);
        archive.Transfer8(record.techDone[slot]);
    }
    // Both tests are needed: the first gives the record's own verdict, the second catches an
    // archive that failed at some point in the row.
    const bool result = record.SerializeExtra(archive);
    return result && !archive.Failed();
}
