// An officer (bushou) record: his identity and profile from the scenario, his abilities, skills
// and relations to every other officer, and his running state in the game.
//
// Ids 0-699 are the historical officers, 700-849 the registered officers of the editor (kind 4,
// whose profile travels whole in the save) and 850-898 the officers of additional content.
// Getters read a stored value out of its range as none (-1) or 0; adders clamp and return what
// they stored; range-testing setters store nothing out of range unless noted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "data/data_object.h"
#include "data/relation_mark_row.h"

class CBushou : public CDataObject {
public:
    static constexpr std::uint16_t kCount = 1300;
    // Officers that the acquaintance bits and the intimacy tables cover.
    static constexpr int kRelationCount = 1000;
    static constexpr int kSkillCount = 20;
    // The kind of a registered officer.
    static constexpr std::uint8_t kRegisteredKind = 4;
    // Save body sizes: a registered officer carries his profile.
    static constexpr std::uint32_t kBodySize = 1253;
    static constexpr std::uint32_t kRegisteredBodySize = 1293;
    // Bytes of one officer in the scenario's officer table.
    static constexpr std::uint32_t kScenarioRowSize = 430;

    // Cleared with no id.
    CBushou();
    // Leaves the runtime word at 0 and the last seen rank at none.
    ~CBushou() override;
    CBushou(const CBushou&) = default;
    CBushou& operator=(const CBushou&) = default;

    [[nodiscard]] RecordKind GetKind() const override;
    // In use: an id below 1300 with a full name that is not empty.
    [[nodiscard]] bool IsValid() const override;
    // Every field to its default, keeping the id (an id of 1300 or more becomes none).
    void Clear() override;
    // 1293 bytes for a registered officer, 1253 for any other kind; the kind travels first and
    // decides which. A registered officer's two face ids go to his face set when read.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    // Clears to the defaults and gives the record this id.
    void ClearWithId(int newId);
    // The same but for his acquaintances, intimacy and relation marks, which keep their bytes.
    void ClearWithIdKeepingRelations(int newId);
    // Gives the record this id and clears only what neither a saved game's stream nor his
    // scenario row sets (his standing total, post and runtime values), for a record whose whole
    // row and then the stream are read over it.
    void ClearUnstreamedWithId(int newId);

    [[nodiscard]] int GetId() const;
    [[nodiscard]] int GetBaseAbility(int n) const;  // 1-100; 0 for n out of 0-3
    [[nodiscard]] int GetAbility(int n) const;      // 1-100; 0 for n out of 0-3
    [[nodiscard]] int GetSkillLevel(int n) const;   // 0-9; 0 for n of 20 or more
    int AddSkillLevel(int n, int delta);
    void SetCompatibility(int value);               // 0-149, else ignored
    // Slot 0-2 the spouses, 3 the sworn group, 4 the grudge target.
    [[nodiscard]] int GetLinkedBushouId(int n) const;
    int AddRepute(int n, int delta);
    int SubRepute(int n, int delta);
    [[nodiscard]] bool KnowsBushou(int n) const;
    void SetKnowsBushou(int n, bool flag);
    [[nodiscard]] int GetIntimacyRaw(int n) const;
    [[nodiscard]] int GetIntimacy(int n) const;
    void SetIntimacyMark(int n, int value);
    // Stores the raw intimacy toward officer n (0-999) as given.
    void SetIntimacyRaw(int n, std::int8_t value);
    [[nodiscard]] int GetIntimacyTotal() const;
    [[nodiscard]] int GetRankId() const;
    [[nodiscard]] int GetState() const;
    [[nodiscard]] int GetGauge() const;
    void SetGauge(int value);
    int AddGauge(int delta);
    int SubGauge(int delta);
    [[nodiscard]] int GetMerit() const;
    int AddMerit(int delta);
    [[nodiscard]] int GetMerit2() const;
    int AddMerit2(int delta);
    int SubMerit2(int delta);
    [[nodiscard]] int GetServiceStartYear() const;
    [[nodiscard]] int GetGundanId() const;
    [[nodiscard]] int GetCityId() const;
    [[nodiscard]] int GetLocationKind() const;
    void SetLocationKind(int value);                // 0-6, anything else stores none
    [[nodiscard]] int GetPresentCityId() const;
    void SetPresentCityId(int value);               // below 60, anything else stores none
    void SetGunzeiOrButaiId(int value);
    [[nodiscard]] int GetNinmujouId() const;
    [[nodiscard]] int GetMissionValue(int n) const;
    void SetMissionValue(int n, int value);         // -1..32767, else ignored
    [[nodiscard]] int GetMissionProgress() const;
    void SetMissionProgress(int value);             // 0..60000, else ignored
    [[nodiscard]] int GetMemberId(int n) const;
    [[nodiscard]] int GetPartnerId() const;
    void SetCondition(int value);                   // 0-2, anything else stores none
    [[nodiscard]] int GetDayMark() const;
    void SetDayMark(int value);                     // 0..65535, else ignored
    [[nodiscard]] int GetPost() const;
    [[nodiscard]] int GetKizunaPartnerId(int n) const;
    [[nodiscard]] int GetKizunaId(int n) const;
    [[nodiscard]] int GetAuxCityId() const;
    [[nodiscard]] int GetAuxByte() const;
    // States 0-4, and dead (5) unless his post code is 17.
    [[nodiscard]] bool IsActive() const;
    [[nodiscard]] bool IsServing() const;
    [[nodiscard]] bool IsState4() const;

    // His texts, by his id (an id of 1300 or more gives the empty text). The full name shares
    // the ring of five buffers of GetBushouName; the full second name has a ring of its own.
    [[nodiscard]] const char* GetFamilyName() const;
    [[nodiscard]] const char* GetNameReading() const;
    [[nodiscard]] const char* GetGivenName() const;
    [[nodiscard]] const char* GetGivenNameReading() const;
    [[nodiscard]] const char* GetSecondName() const;
    [[nodiscard]] const char* GetSecondNameReading() const;
    [[nodiscard]] const char* GetFullName() const;
    [[nodiscard]] const char* GetFullReading() const;
    [[nodiscard]] const char* GetFullSecondName() const;
    // The same texts in the highlight markup, all in one shared 32-byte buffer: each call
    // overwrites the result of the one before.
    [[nodiscard]] const char* GetMarkedFamilyName() const;
    [[nodiscard]] const char* GetMarkedNameReading() const;
    [[nodiscard]] const char* GetMarkedGivenName() const;
    [[nodiscard]] const char* GetMarkedGivenNameReading() const;
    [[nodiscard]] const char* GetMarkedSecondName() const;
    [[nodiscard]] const char* GetMarkedSecondNameReading() const;
    [[nodiscard]] const char* GetMarkedFullName() const;
    [[nodiscard]] const char* GetMarkedFullReading() const;
    [[nodiscard]] const char* GetMarkedFullSecondName() const;

    // Saved fields, in declared order.
    std::uint16_t id = kNoId16;
    std::uint8_t kind = 255;                        // 0-10; 4 a registered officer
    std::uint8_t sex = 255;
    std::int16_t faceSetId = -1;                    // face set below 1200
    std::uint8_t profileNumber = 255;               // below 100: also his own figure kind
    std::uint8_t profileCodeA = 255;
    std::uint8_t profileCodeB = 255;                // below 11: his own first gear kind
    std::uint8_t birthplace = 255;                  // 0-47
    std::uint16_t birthYear = 0;
    std::uint16_t secondYear = 0;
    std::uint16_t thirdYear = 0;                    // year of his natural death
    std::uint8_t profileFlag = 255;                 // 1 adds 20 years to his death year
    std::array<std::uint8_t, 4> baseAbility{};      // as the scenario gives them, 1-100
    std::array<std::uint8_t, 4> ability{};          // current, 1-100
    std::array<std::uint8_t, 4> abilityExp{};
    std::array<std::uint8_t, 3> aptitude{};         // one per troop class
    std::int16_t auxId = -1;                        // his tactic, below 300
    std::array<std::uint8_t, kSkillCount> skillLevel{};
    std::uint8_t profileCodeD = 255;                // his signature skill, below 30
    std::uint8_t juushinSkillId = 255;              // key-retainer skill, below 20
    std::uint8_t compatibility = 0;                 // 0-149 on the circle of compatibility
    std::int16_t familyHeadId = -1;
    std::int16_t fatherId = -1;
    std::int16_t motherId = -1;
    std::array<std::int16_t, 3> spouseId{};         // linked slots 0-2
    std::int16_t swornGroupId = -1;                 // linked slot 3
    std::int16_t linkedId4 = -1;                    // linked slot 4, his grudge target
    std::uint8_t profileCodeE = 255;                // 0-3
    std::uint8_t profileCodeF = 255;                // 0-1: 1 dies when defeated
    std::array<std::uint8_t, 3> profileSwitch{};
    std::uint8_t profileCodeG = 1;                  // 0-2
    std::uint8_t profileCodeH = 1;                  // 0-2
    std::array<std::uint8_t, 3> reputeCode{};       // weight 0-4 of each reputation
    std::array<std::int16_t, 3> repute{};           // -5000..5000
    std::array<std::uint8_t, kRelationCount / 8> acquaintance{};  // bit N: he knows officer N
    // Toward officer N, -100..127; changed through SetIntimacyRaw, which fills the row of marks
    // first when it is still in its short form (the marks read the raw values then).
    std::array<std::int8_t, kRelationCount> intimacy{};
    CRelationMarkRow intimacyMark;                                // not saved, -100..100
    std::uint16_t intimacyTotal = 0;                // not saved
    std::uint8_t rankId = 255;                      // court rank below 82
    std::uint8_t state = 255;                       // 0-7
    std::uint8_t gauge = 0;
    std::uint16_t merit = 0;                        // 0-60000
    std::uint16_t merit2 = 0;                       // 0-60000
    std::int16_t serviceStartYear = 0;
    std::uint8_t gundanId = 255;                    // corps below 120
    std::uint8_t cityId = 255;                      // home city below 60
    std::uint8_t locationKind = 255;                // 0-6
    std::uint8_t presentCityId = 255;               // below 60
    std::int16_t gunzeiOrButaiId = -1;              // army or unit, by location kind
    std::int16_t behaviorId = -1;                   // scheduled action below 1000
    std::int16_t ninmujouId = -1;                   // mission letter below 3160
    std::array<std::int16_t, 8> missionValue{};     // -1..32767
    std::uint16_t missionProgress = 0;              // 0-60000
    std::array<std::uint8_t, 2> missionByte{};
    std::uint8_t workKind = 0;                      // the player officer's current city work
    std::uint8_t scenarioFlag = 0;
    std::array<std::int16_t, 5> memberId{};
    std::int16_t partnerId = -1;
    std::uint8_t condition = 255;                   // 0 healthy, 1-2 ill
    std::uint8_t profileCodeI = 255;                // 0-3
    std::uint16_t dayMark = 0;                      // day of his capture
    std::uint8_t post = 255;                        // position code below 20
    std::array<std::int16_t, 6> kizunaPartnerId{};
    std::array<std::uint8_t, 6> kizunaId{};         // bond record below 100
    std::uint8_t auxCityId = 255;
    std::uint8_t auxByte = 0;
    // Runtime only.
    std::uint32_t runtimeWord = 0;
    std::uint8_t lastRankId = 255;                  // the rank the month step last saw
    std::uint8_t writing = 0;                       // set while the record is written to a save

private:
    [[nodiscard]] int TextId() const;
};

// Asks the processor for one of an officer's rows of a thousand relation bytes (his intimacy or
// his marks) ahead of a pass that goes officer by officer: the rows lie a whole record apart, so
// that each would otherwise start with all its lines missing. For a row about to be written,
// Write asks for the lines to be held for writing.
template <bool Write>
inline void PrefetchRelationRow(const std::int8_t* row) {
    constexpr std::size_t kLine = 64;
    for (std::size_t at = 0; at < CBushou::kRelationCount; at += kLine) __builtin_prefetch(row + at, Write ? 1 : 0);
}

// What of an officer's scenario row is read: all of it, for a new game; or what a saved game's
// stream, read next, does not write again. Under the stream his acquaintances, intimacy and
// relation marks keep their bytes (the row's intimacy pairs are passed over: the stream carries
// the first two whole and the resume works out every mark anew), and so does every field the
// stream writes for every officer; the rest is cleared or read as for a new game.
enum class OfficerRow : std::uint8_t { Whole, UnderStream };

// Clears the record with the id and reads its 430-byte scenario image, or under a saved game's
// stream what the stream does not write again. The third group of intimacy pairs writes into the
// other officers of the game data. False when the archive fails.
[[nodiscard]] bool ReadBushouScenarioRecord(CArchive& archive, int id, CBushou& record,
                                            OfficerRow use = OfficerRow::Whole);
