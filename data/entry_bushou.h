// A registered officer as the officer editor keeps him (officer ids 700-849), or an officer of
// additional content (850-898). New games copy the registered ones into the officer records.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CBushou;

class CEntryBushou : public CDataObject {
public:
    static constexpr std::uint16_t kIdLimit = 1300;
    static constexpr int kFirstRegisteredId = 700;
    static constexpr int kRegisteredCount = 150;
    static constexpr int kFirstContentId = 850;
    static constexpr int kContentCount = 49;
    static constexpr std::uint32_t kBodySize = 1118;
    // The face of an officer whose own face may not be shown.
    static constexpr int kFallbackFaceId = 1130;
    static constexpr int kYearLimit = 350;

    CEntryBushou();

    [[nodiscard]] RecordKind GetKind() const override;
    // A registered officer's id with a family name that is not empty.
    [[nodiscard]] bool IsValid() const override;
    void Clear() override;
    // 1118 bytes: the six texts at their full widths, then the profile.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    // Each empties its field and copies as much of the text as fits (4, 24, 12 or 1000 bytes),
    // never half a character.
    void SetFamilyName(const char* text);
    void SetGivenName(const char* text);
    void SetSecondName(const char* text);
    void SetNameReading(const char* text);
    void SetSecondNameReading(const char* text);
    void SetProfileText(const char* text);

    // His face when it may be shown, else face 1130.
    [[nodiscard]] int GetFaceId() const;
    void SetBirthYear(int value);        // 0..350, else ignored
    void SetThirdYear(int value);        // 0..350, else ignored
    [[nodiscard]] int GetAbility(int n) const;  // 1-100; 0 for n out of 0-3
    void SetAbility(int n, int value);   // 1..100, else ignored
    [[nodiscard]] int GetAptitude(int n) const;
    [[nodiscard]] int GetSkillLevel(int n) const;
    // 0 the spouse, 1 the sworn group, 2 the grudge target.
    [[nodiscard]] int GetLinkedId(int n) const;
    [[nodiscard]] int GetReputeCode(int n) const;
    // Family name then given name, cut to 8 bytes, in a ring of five buffers.
    [[nodiscard]] const char* GetFullName() const;

    std::int16_t id = -1;
    char familyName[5] = {};
    char givenName[5] = {};
    char nameReading[25] = {};
    char secondName[5] = {};
    char secondNameReading[13] = {};
    char profileText[1001] = {};
    std::uint8_t sex = 255;
    std::int16_t faceId = -1;
    std::uint8_t profileCodeB = 255;
    std::uint8_t birthplace = 255;
    std::uint16_t birthYear = 0;
    std::uint16_t thirdYear = 0;
    std::array<std::uint8_t, 4> ability{};
    std::array<std::uint8_t, 3> aptitude{};
    std::int16_t tacticId = -1;
    std::array<std::uint8_t, 20> skillLevel{};
    std::uint8_t skillId = 255;
    std::uint8_t juushinSkillId = 255;
    std::int16_t familyHeadId = -1;
    std::int16_t fatherId = -1;
    std::int16_t motherId = -1;
    std::int16_t spouseId = -1;
    std::int16_t swornGroupId = -1;
    std::int16_t linkedId4 = -1;
    std::uint8_t profileCodeE = 255;
    std::uint8_t profileCodeF = 255;
    std::array<std::uint8_t, 3> profileSwitch{};
    std::uint8_t profileCodeG = 1;
    std::uint8_t profileCodeH = 1;
    std::array<std::uint8_t, 3> reputeCode{};
    std::int16_t compatibilityModelId = -1;
    // The running number a record read from a file receives (below 1300), by which the lists tell
    // apart records that have no officer id yet; not saved.
    std::uint16_t serial = 0;
};

// Copies one registered officer into his officer record (whose id must be 700-849), his text
// record and his face set. False, changing nothing, when either is missing or the entry is not
// in use.
[[nodiscard]] bool ApplyEntryToBushou(const CEntryBushou* entry, CBushou* officer);

// Copies every registered officer of the editor data into the game; an officer whose entry does
// not apply is left cleared as a registered officer without texts. Returns how many applied.
int ApplyEntryBushouToGame();
