#include "data/bushou.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <type_traits>

#include "app/archive.h"
#include "data/game.h"
#include "data/kao_set.h"
#include "data/bushou_kao.h"
#include "text/text_getters.h"

namespace {

constexpr int kRankCount = 82;
constexpr int kStateCount = 8;
constexpr int kGundanCount = 120;
constexpr int kCityCount = 60;
constexpr int kLocationKindCount = 7;
constexpr int kNinmujouCount = 3160;
constexpr int kPostCount = 20;
constexpr int kKizunaCount = 100;
constexpr int kMeritMax = 60000;
constexpr int kReputeLimit = 5000;
constexpr int kDeadState = 5;
constexpr int kDeadPost = 17;

// An ability byte as the rules read it: 1-100 whatever is stored.
int AbilityValue(std::uint8_t stored) { return std::clamp<int>(stored, 1, 100); }

// An officer id field: the id when below 1300, else none.
int OfficerIdOrNone(std::int16_t stored) {
    const auto value = static_cast<std::uint16_t>(stored);
    return value < CBushou::kCount ? value : -1;
}

int IdBelow(int stored, int count) { return stored >= 0 && stored < count ? stored : -1; }

bool InRange(int n, int count) { return n >= 0 && n < count; }

bool Writes(const CArchive& archive) {
    return archive.Mode() == ArchiveMode::Write || archive.Mode() == ArchiveMode::WriteSwapped;
}

template <typename T, std::size_t N>
void Transfer8(CArchive& archive, std::array<T, N>& values) {
    static_assert(sizeof(T) == 1);
    TransferRun(archive, values);
}

template <std::size_t N>
void Transfer16(CArchive& archive, std::array<std::int16_t, N>& values) {
    TransferRun(archive, values);
}

// A face id of a registered officer as read from a save: a value with its top bit set reads as
// 0, one of 1400 or more as 1399.
std::int16_t SavedFaceId(std::uint16_t stored) {
    if ((stored & 0x8000u) != 0) return 0;
    return static_cast<std::int16_t>(std::min<int>(stored, CKaoSet::kPortraitCount - 1));
}

}  // namespace

CBushou::CBushou() { ClearWithId(-1); }

CBushou::~CBushou() {
    runtimeWord = 0;
    lastRankId = 255;
}

RecordKind CBushou::GetKind() const { return RecordKind::Bushou; }

// The full name is not empty when either part is not; asking for the parts keeps the shared
// ring of composed names untouched.
bool CBushou::IsValid() const {
    return id < kCount && (GetBushouFamilyName(id)[0] != '\0' || GetBushouGivenName(id)[0] != '\0');
}

void CBushou::Clear() { ClearWithId(id < kCount ? id : -1); }

void CBushou::ClearWithId(int newId) {
    ClearWithIdKeepingRelations(newId);
    acquaintance.fill(0);
    intimacyMark.Overwrite().fill(0);
    intimacy.fill(0);
}

void CBushou::ClearUnstreamedWithId(int newId) {
    id = newId >= 0 && newId < kCount ? static_cast<std::uint16_t>(newId) : kNoId16;
    intimacyTotal = 0;
    post = 255;
    runtimeWord = 0;
    lastRankId = 255;
    writing = 0;
}

void CBushou::ClearWithIdKeepingRelations(int newId) {
    id = newId >= 0 && newId < kCount ? static_cast<std::uint16_t>(newId) : kNoId16;
    kind = 255;
    sex = 255;
    faceSetId = -1;
    profileNumber = 255;
    profileCodeA = 255;
    profileCodeB = 255;
    birthplace = 255;
    birthYear = 0;
    secondYear = 0;
    thirdYear = 0;
    profileFlag = 255;
    baseAbility.fill(1);
    ability.fill(1);
    abilityExp.fill(0);
    aptitude.fill(255);
    auxId = -1;
    skillLevel.fill(0);
    profileCodeD = 255;
    juushinSkillId = 255;
    compatibility = 0;
    familyHeadId = -1;
    fatherId = -1;
    motherId = -1;
    spouseId.fill(-1);
    swornGroupId = -1;
    linkedId4 = -1;
    profileCodeE = 255;
    profileCodeF = 255;
    profileSwitch.fill(0);
    profileCodeG = 1;
    profileCodeH = 1;
    reputeCode.fill(255);
    repute.fill(0);
    intimacyTotal = 0;
    rankId = 255;
    state = 255;
    gauge = 0;
    merit = 0;
    merit2 = 0;
    serviceStartYear = 0;
    gundanId = 255;
    cityId = 255;
    locationKind = 255;
    presentCityId = 255;
    gunzeiOrButaiId = -1;
    behaviorId = -1;
    ninmujouId = -1;
    missionValue.fill(-1);
    missionProgress = 0;
    missionByte.fill(0);
    workKind = 0;
    scenarioFlag = 0;
    memberId.fill(-1);
    partnerId = -1;
    condition = 255;
    profileCodeI = 255;
    dayMark = 0;
    post = 255;
    kizunaPartnerId.fill(-1);
    kizunaId.fill(255);
    auxCityId = 255;
    auxByte = 0;
    runtimeWord = 0;
    lastRankId = 255;
    writing = 0;
}

bool CBushou::Serialize(CArchive& archive) {
    archive.Transfer8(kind);
    const bool registered = kind == kRegisteredKind;
    if (registered) archive.Transfer8(sex);
    archive.Transfer16(faceSetId);
    if (registered) {
        // The face of each picture variant travels with a registered officer, whose face set is
        // his own.
        std::int16_t faces[2] = {-1, -1};
        if (Writes(archive)) {
            faces[0] = static_cast<std::int16_t>(GetBushouKaoId(this, 0));
            faces[1] = static_cast<std::int16_t>(GetBushouKaoId(this, 1));
        }
        archive.Transfer16(faces[0]);
        archive.Transfer16(faces[1]);
        if (archive.IsReading() && !archive.Failed()) {
            const auto set = static_cast<std::uint16_t>(faceSetId);
            if (set < CKaoSet::kCount) {
                CKaoSet& kaoSet = GetGameData().kaoSets[set];
                kaoSet.portraitId[0] = SavedFaceId(static_cast<std::uint16_t>(faces[0]));
                kaoSet.portraitId[1] = SavedFaceId(static_cast<std::uint16_t>(faces[1]));
            }
        }
        archive.Transfer8(profileNumber);
        archive.Transfer8(profileCodeA);
        archive.Transfer8(profileCodeB);
        archive.Transfer8(birthplace);
        archive.Transfer16(birthYear);
        archive.Transfer16(secondYear);
        archive.Transfer16(thirdYear);
        archive.Transfer8(profileFlag);
        Transfer8(archive, baseAbility);
    }
    Transfer8(archive, ability);
    Transfer8(archive, abilityExp);
    Transfer8(archive, aptitude);
    archive.Transfer16(auxId);
    Transfer8(archive, skillLevel);
    if (registered) {
        archive.Transfer8(profileCodeD);
        archive.Transfer8(juushinSkillId);
        archive.Transfer8(compatibility);
        archive.Transfer16(familyHeadId);
        archive.Transfer16(fatherId);
        archive.Transfer16(motherId);
    }
    Transfer16(archive, spouseId);
    archive.Transfer16(swornGroupId);
    archive.Transfer16(linkedId4);
    if (registered) {
        archive.Transfer8(profileCodeE);
        archive.Transfer8(profileCodeF);
        Transfer8(archive, profileSwitch);
        archive.Transfer8(profileCodeG);
        archive.Transfer8(profileCodeH);
        Transfer8(archive, reputeCode);
    }
    Transfer16(archive, repute);
    Transfer8(archive, acquaintance);
    // A read changes the raw values that a row of marks in its short form is filled from.
    if (archive.IsReading()) intimacyMark.Settle();
    Transfer8(archive, intimacy);
    archive.Transfer8(rankId);
    archive.Transfer8(state);
    archive.Transfer8(gauge);
    archive.Transfer16(merit);
    archive.Transfer16(merit2);
    archive.Transfer16(serviceStartYear);
    archive.Transfer8(gundanId);
    archive.Transfer8(cityId);
    archive.Transfer8(locationKind);
    archive.Transfer8(presentCityId);
    archive.Transfer16(gunzeiOrButaiId);
    archive.Transfer16(behaviorId);
    archive.Transfer16(ninmujouId);
    Transfer16(archive, missionValue);
    archive.Transfer16(missionProgress);
    Transfer8(archive, missionByte);
    archive.Transfer8(workKind);
    archive.Transfer8(scenarioFlag);
    Transfer16(archive, memberId);
    archive.Transfer16(partnerId);
    archive.Transfer8(condition);
    if (registered) archive.Transfer8(profileCodeI);
    archive.Transfer16(dayMark);
    Transfer16(archive, kizunaPartnerId);
    Transfer8(archive, kizunaId);
    archive.Transfer8(auxCityId);
    archive.Transfer8(auxByte);

    writing = Writes(archive) ? 1 : 0;
    const bool result = SerializeExtra(archive);
    writing = 0;
    return result;
}

int CBushou::GetId() const { return id < kCount ? id : -1; }

int CBushou::GetBaseAbility(int n) const {
    return InRange(n, 4) ? AbilityValue(baseAbility[static_cast<std::size_t>(n)]) : 0;
}

int CBushou::GetAbility(int n) const {
    return InRange(n, 4) ? AbilityValue(ability[static_cast<std::size_t>(n)]) : 0;
}

int CBushou::GetSkillLevel(int n) const {
    return InRange(n, kSkillCount) ? std::min<int>(skillLevel[static_cast<std::size_t>(n)], 9) : 0;
}

int CBushou::AddSkillLevel(int n, int delta) {
    if (!InRange(n, kSkillCount)) return 0;
    const int level = std::clamp(GetSkillLevel(n) + delta, 0, 9);
    skillLevel[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(level);
    return level;
}

void CBushou::SetCompatibility(int value) {
    if (InRange(value, 150)) compatibility = static_cast<std::uint8_t>(value);
}

int CBushou::GetLinkedBushouId(int n) const {
    switch (n) {
        case 0:
        case 1:
        case 2: return OfficerIdOrNone(spouseId[static_cast<std::size_t>(n)]);
        case 3: return OfficerIdOrNone(swornGroupId);
        case 4: return OfficerIdOrNone(linkedId4);
        default: return -1;
    }
}

int CBushou::AddRepute(int n, int delta) {
    if (!InRange(n, 3)) return 0;
    std::int16_t& value = repute[static_cast<std::size_t>(n)];
    const long long sum = static_cast<long long>(std::clamp<int>(value, -kReputeLimit, kReputeLimit)) + delta;
    value = static_cast<std::int16_t>(std::clamp<long long>(sum, -kReputeLimit, kReputeLimit));
    return value;
}

int CBushou::SubRepute(int n, int delta) {
    if (!InRange(n, 3)) return 0;
    std::int16_t& value = repute[static_cast<std::size_t>(n)];
    const long long diff = static_cast<long long>(std::clamp<int>(value, -kReputeLimit, kReputeLimit)) - delta;
    value = static_cast<std::int16_t>(std::clamp<long long>(diff, -kReputeLimit, kReputeLimit));
    return value;
}

bool CBushou::KnowsBushou(int n) const {
    if (!InRange(n, kRelationCount)) return false;
    return (acquaintance[static_cast<std::size_t>(n / 8)] >> (n % 8) & 1) != 0;
}

void CBushou::SetKnowsBushou(int n, bool flag) {
    if (!InRange(n, kRelationCount)) return;
    std::uint8_t& byte = acquaintance[static_cast<std::size_t>(n / 8)];
    const auto bit = static_cast<std::uint8_t>(1u << (n % 8));
    byte = static_cast<std::uint8_t>(flag ? byte | bit : byte & ~bit);
}

int CBushou::GetIntimacyRaw(int n) const {
    return InRange(n, kRelationCount) ? std::max<int>(intimacy[static_cast<std::size_t>(n)], -100) : 0;
}

int CBushou::GetIntimacy(int n) const {
    return InRange(n, kRelationCount) ? std::clamp<int>(intimacyMark.Read()[static_cast<std::size_t>(n)], -100, 100)
                                      : 0;
}

void CBushou::SetIntimacyMark(int n, int value) {
    if (InRange(n, kRelationCount) && value >= -100 && value <= 100) {
        intimacyMark.Write()[static_cast<std::size_t>(n)] = static_cast<std::int8_t>(value);
    }
}

void CBushou::SetIntimacyRaw(int n, std::int8_t value) {
    if (!InRange(n, kRelationCount)) return;
    intimacyMark.Settle();
    intimacy[static_cast<std::size_t>(n)] = value;
}

int CBushou::GetIntimacyTotal() const { return intimacyTotal; }
int CBushou::GetRankId() const { return IdBelow(rankId, kRankCount); }
int CBushou::GetState() const { return IdBelow(state, kStateCount); }
int CBushou::GetGauge() const { return gauge; }

void CBushou::SetGauge(int value) {
    if (InRange(value, 256)) gauge = static_cast<std::uint8_t>(value);
}

int CBushou::AddGauge(int delta) {
    gauge = static_cast<std::uint8_t>(std::clamp<long long>(static_cast<long long>(gauge) + delta, 0, 255));
    return gauge;
}

int CBushou::SubGauge(int delta) {
    gauge = static_cast<std::uint8_t>(std::clamp<long long>(static_cast<long long>(gauge) - delta, 0, 255));
    return gauge;
}

int CBushou::GetMerit() const { return std::min<int>(merit, kMeritMax); }

int CBushou::AddMerit(int delta) {
    merit = static_cast<std::uint16_t>(std::clamp<long long>(static_cast<long long>(GetMerit()) + delta, 0, kMeritMax));
    return merit;
}

int CBushou::GetMerit2() const { return std::min<int>(merit2, kMeritMax); }

int CBushou::AddMerit2(int delta) {
    merit2 = static_cast<std::uint16_t>(std::clamp<long long>(static_cast<long long>(GetMerit2()) + delta, 0, kMeritMax));
    return merit2;
}

int CBushou::SubMerit2(int delta) {
    merit2 = static_cast<std::uint16_t>(std::clamp<long long>(static_cast<long long>(GetMerit2()) - delta, 0, kMeritMax));
    return merit2;
}

int CBushou::GetServiceStartYear() const { return std::clamp<int>(serviceStartYear, -400, 300); }
int CBushou::GetGundanId() const { return IdBelow(gundanId, kGundanCount); }
int CBushou::GetCityId() const { return IdBelow(cityId, kCityCount); }
int CBushou::GetLocationKind() const { return IdBelow(locationKind, kLocationKindCount); }

void CBushou::SetLocationKind(int value) {
    locationKind = InRange(value, kLocationKindCount) ? static_cast<std::uint8_t>(value) : 255;
}

int CBushou::GetPresentCityId() const { return IdBelow(presentCityId, kCityCount); }

void CBushou::SetPresentCityId(int value) {
    presentCityId = InRange(value, kCityCount) ? static_cast<std::uint8_t>(value) : 255;
}

void CBushou::SetGunzeiOrButaiId(int value) { gunzeiOrButaiId = static_cast<std::int16_t>(value); }

int CBushou::GetNinmujouId() const { return IdBelow(static_cast<std::uint16_t>(ninmujouId), kNinmujouCount); }

int CBushou::GetMissionValue(int n) const {
    return InRange(n, 8) ? std::max<int>(missionValue[static_cast<std::size_t>(n)], -1) : -1;
}

void CBushou::SetMissionValue(int n, int value) {
    if (InRange(n, 8) && value >= -1 && value <= 32767) {
        missionValue[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(value);
    }
}

int CBushou::GetMissionProgress() const { return std::min<int>(missionProgress, kMeritMax); }

void CBushou::SetMissionProgress(int value) {
    if (value >= 0 && value <= kMeritMax) missionProgress = static_cast<std::uint16_t>(value);
}

int CBushou::GetMemberId(int n) const {
    return InRange(n, 5) ? OfficerIdOrNone(memberId[static_cast<std::size_t>(n)]) : -1;
}

int CBushou::GetPartnerId() const { return OfficerIdOrNone(partnerId); }

void CBushou::SetCondition(int value) { condition = InRange(value, 3) ? static_cast<std::uint8_t>(value) : 255; }

int CBushou::GetDayMark() const { return dayMark; }

void CBushou::SetDayMark(int value) {
    if (InRange(value, 65536)) dayMark = static_cast<std::uint16_t>(value);
}

int CBushou::GetPost() const { return IdBelow(post, kPostCount); }

int CBushou::GetKizunaPartnerId(int n) const {
    return InRange(n, 6) ? OfficerIdOrNone(kizunaPartnerId[static_cast<std::size_t>(n)]) : -1;
}

int CBushou::GetKizunaId(int n) const {
    return InRange(n, 6) ? IdBelow(kizunaId[static_cast<std::size_t>(n)], kKizunaCount) : -1;
}

int CBushou::GetAuxCityId() const { return IdBelow(auxCityId, kCityCount); }
int CBushou::GetAuxByte() const { return auxByte; }

bool CBushou::IsActive() const {
    if (state < kDeadState) return true;
    return state == kDeadState && post != kDeadPost;
}

bool CBushou::IsServing() const { return state == 3; }
bool CBushou::IsState4() const { return state == 4; }

int CBushou::TextId() const { return id < kCount ? id : -1; }

namespace {

// An officer's scenario row taken where it lies in its archive and read from there, with the
// same transfers in the same order as the archive would give them: the rows of all 1300
// officers are read at every load, and the cursor stays in a register where the archive's own
// would go back to memory after every byte stored into the record. Under a saved game's stream
// the cursor passes over the fields that the stream writes again for every officer.
template <bool UnderStream>
class OfficerRowCursor {
public:
    explicit OfficerRowCursor(const std::uint8_t* bytes) : bytes_(bytes) {}
    template <typename T>
    void Transfer8(T& value) {
        static_assert(sizeof(T) == 1);
        std::memcpy(&value, bytes_ + at_, 1);
        at_ += 1;
    }
    template <typename T>
    void Transfer16(T& value) {
        static_assert(sizeof(T) == 2);
        // The row is in the machine's byte order where the cursor is used.
        std::memcpy(&value, bytes_ + at_, 2);
        at_ += 2;
    }
    void Skip(std::size_t bytes) { at_ += bytes; }
    [[nodiscard]] std::size_t Taken() const { return at_; }

private:
    const std::uint8_t* bytes_;
    std::size_t at_ = 0;
};

// The row's arrays: from the archive as one run each (all or nothing), from the cursor value by
// value.
template <typename T, std::size_t N>
void TransferOfficerRow8(CArchive& in, std::array<T, N>& values) {
    Transfer8(in, values);
}
template <std::size_t N>
void TransferOfficerRow16(CArchive& in, std::array<std::int16_t, N>& values) {
    Transfer16(in, values);
}
template <bool UnderStream, typename T, std::size_t N>
void TransferOfficerRow8(OfficerRowCursor<UnderStream>& in, std::array<T, N>& values) {
    for (T& value : values) in.Transfer8(value);
}
template <bool UnderStream, std::size_t N>
void TransferOfficerRow16(OfficerRowCursor<UnderStream>& in, std::array<std::int16_t, N>& values) {
    for (std::int16_t& value : values) in.Transfer16(value);
}

// A field of the row that a saved game's stream writes again for every officer, whatever his
// kind: read from the archive (a row cut short is read as it stands) and by a cursor for a new
// game, passed over by a cursor under a stream, which leaves the record's value to the stream.
template <typename Field, typename Take>
void TakeUnlessStreamed(CArchive&, Field& field, const Take& take) {
    take(field);
}
template <bool UnderStream, typename Field, typename Take>
void TakeUnlessStreamed(OfficerRowCursor<UnderStream>& in, Field& field, const Take& take) {
    static_assert(std::is_trivially_copyable_v<Field>, "a field or an array of fields, as the row holds it");
    if constexpr (UnderStream) {
        in.Skip(sizeof(Field));
    } else {
        take(field);
    }
}
template <typename Source, typename T>
void Streamed8(Source& in, T& value) {
    TakeUnlessStreamed(in, value, [&in](T& field) { in.Transfer8(field); });
}
template <typename Source, typename T>
void Streamed16(Source& in, T& value) {
    TakeUnlessStreamed(in, value, [&in](T& field) { in.Transfer16(field); });
}
template <typename Source, typename T, std::size_t N>
void StreamedRow8(Source& in, std::array<T, N>& values) {
    TakeUnlessStreamed(in, values, [&in](std::array<T, N>& fields) { TransferOfficerRow8(in, fields); });
}
template <typename Source, std::size_t N>
void StreamedRow16(Source& in, std::array<std::int16_t, N>& values) {
    TakeUnlessStreamed(in, values, [&in](std::array<std::int16_t, N>& fields) { TransferOfficerRow16(in, fields); });
}

// Whether the reader passes over what the stream writes: only a cursor under a stream.
template <typename Source>
constexpr bool kPassesOverStreamed = false;
template <bool UnderStream>
constexpr bool kPassesOverStreamed<OfficerRowCursor<UnderStream>> = UnderStream;

// Each of the row's two groups of intimacy: 50 pairs of an officer (16-bit) and a value (8-bit).
constexpr int kRowIntimacyPairs = 50;

// Intimacy pairs of the row read and not stored: from the archive pair by pair, as it would give
// them, from the cursor all at once.
void PassOverIntimacyPairs(CArchive& in, int pairs) {
    for (int i = 0; i < pairs; ++i) {
        std::int16_t other = -1;
        std::int8_t value = 0;
        in.Transfer16(other);
        in.Transfer8(value);
    }
}
template <bool UnderStream>
void PassOverIntimacyPairs(OfficerRowCursor<UnderStream>& in, int pairs) {
    in.Skip(3 * static_cast<std::size_t>(pairs));
}

// The fields of the row, from the archive or from a cursor over it. Under a saved game's stream
// the row's intimacy pairs are passed over, and a cursor passes over every field the stream writes
// again (the stream decides by his kind which of the others it writes, so those are read).
template <typename Source>
void ReadOfficerRowFields(Source& in, int id, CBushou& record, OfficerRow use) {
    Streamed8(in, record.kind);
    in.Transfer8(record.sex);
    in.Transfer8(record.profileNumber);
    in.Transfer8(record.profileCodeA);
    in.Transfer8(record.profileCodeB);
    in.Transfer8(record.birthplace);
    in.Transfer16(record.birthYear);
    in.Transfer16(record.secondYear);
    in.Transfer16(record.thirdYear);
    in.Transfer8(record.profileFlag);
    TransferOfficerRow8(in, record.baseAbility);
    StreamedRow8(in, record.aptitude);
    Streamed16(in, record.auxId);
    in.Transfer8(record.juushinSkillId);
    in.Transfer8(record.compatibility);
    in.Transfer16(record.familyHeadId);
    in.Transfer16(record.fatherId);
    in.Transfer16(record.motherId);
    in.Transfer8(record.profileCodeE);
    in.Transfer8(record.profileCodeF);
    TransferOfficerRow8(in, record.profileSwitch);
    in.Transfer8(record.profileCodeG);
    in.Transfer8(record.profileCodeH);
    in.Transfer8(record.profileCodeI);
    Streamed16(in, record.faceSetId);
    StreamedRow16(in, record.spouseId);
    Streamed16(in, record.swornGroupId);
    Streamed16(in, record.linkedId4);
    for (std::size_t i = 0; i < 3; ++i) {
        in.Transfer8(record.reputeCode[i]);
        Streamed16(in, record.repute[i]);
    }
    Streamed8(in, record.rankId);
    Streamed8(in, record.state);
    Streamed8(in, record.gauge);
    Streamed16(in, record.merit);
    Streamed16(in, record.serviceStartYear);
    Streamed8(in, record.gundanId);
    Streamed8(in, record.cityId);
    Streamed8(in, record.scenarioFlag);
    Streamed16(in, record.partnerId);
    Streamed8(in, record.condition);
    Streamed16(in, record.dayMark);
    in.Transfer8(record.profileCodeD);

    // Skill pairs (skill number, level): only skills 0-19 with a level of at most 9. The stream
    // writes every level.
    constexpr int kSkillPairs = 20;
    if constexpr (kPassesOverStreamed<Source>) {
        in.Skip(2 * kSkillPairs);
    } else {
        for (int i = 0; i < kSkillPairs; ++i) {
            std::int8_t skill = -1;
            std::uint8_t level = 0;
            in.Transfer8(skill);
            in.Transfer8(level);
            if (skill >= 0 && skill < CBushou::kSkillCount && level <= 9) {
                record.skillLevel[static_cast<std::size_t>(skill)] = level;
            }
        }
    }
    if (use == OfficerRow::UnderStream) {
        PassOverIntimacyPairs(in, 2 * kRowIntimacyPairs);
    } else {
        // His own intimacy toward officers 0-999.
        for (int i = 0; i < kRowIntimacyPairs; ++i) {
            std::int16_t other = -1;
            std::int8_t value = 0;
            in.Transfer16(other);
            in.Transfer8(value);
            if (other >= 0 && other < CBushou::kRelationCount) record.SetIntimacyRaw(other, value);
        }
        // The intimacy of other officers toward him, written into their records.
        for (int i = 0; i < kRowIntimacyPairs; ++i) {
            std::int16_t other = -1;
            std::int8_t value = 0;
            in.Transfer16(other);
            in.Transfer8(value);
            if (other >= 0 && other < CBushou::kCount && id >= 0 && id < CBushou::kRelationCount && value >= -100) {
                GetGameData().bushous[static_cast<std::size_t>(other)].SetIntimacyRaw(id, value);
            }
        }
    }
    // Bond slots 0-4; slot 5 keeps its default. The stream writes all six.
    for (std::size_t i = 0; i < 5; ++i) {
        Streamed16(in, record.kizunaPartnerId[i]);
        Streamed8(in, record.kizunaId[i]);
    }
}

}  // namespace

bool ReadBushouScenarioRecord(CArchive& archive, int id, CBushou& record, OfficerRow use) {
    const std::uint8_t* row = archive.TakeInPlace(CBushou::kScenarioRowSize);
    if (row != nullptr && use == OfficerRow::UnderStream) {
        // Every field the stream does not write comes from the row, but for those of no row.
        record.ClearUnstreamedWithId(id);
        OfficerRowCursor<true> cursor(row);
        ReadOfficerRowFields(cursor, id, record, use);
        assert(cursor.Taken() == CBushou::kScenarioRowSize);
        return record.SerializeExtra(archive) && !archive.Failed();
    }
    if (use == OfficerRow::Whole) {
        record.ClearWithId(id);
    } else {
        record.ClearWithIdKeepingRelations(id);
    }
    if (row != nullptr) {
        OfficerRowCursor<false> cursor(row);
        ReadOfficerRowFields(cursor, id, record, use);
        assert(cursor.Taken() == CBushou::kScenarioRowSize);
    } else {
        // A row cut short: each field the archive still holds, as the archive gives it.
        ReadOfficerRowFields(archive, id, record, use);
    }
    record.ability = record.baseAbility;
    return record.SerializeExtra(archive) && !archive.Failed();
}
