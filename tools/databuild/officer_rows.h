// Writers of the scenario rows of the officer side, each from a plain structure with the row's
// fields in row order to the packed little-endian bytes that the game's readers take:
//   officers 430 bytes, behaviour plans 6, face sets 4;
// and the face-set change table, a typed table of 28 columns with one row per officer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct SkillPair {
    std::int8_t skill = -1;      // 0-19; others are skipped by the reader
    std::uint8_t level = 0;      // 0-9
};

struct IntimacyPair {
    std::int16_t officerId = -1;
    std::int8_t value = 0;
};

struct KizunaSlot {
    std::int16_t partnerId = -1;
    std::uint8_t kizunaId = 255;
};

struct ReputeEntry {
    std::uint8_t code = 255;
    std::int16_t value = 0;
};

// One officer of the scenario's officer table.
struct BushouScenarioRow {
    std::uint8_t kind = 255;
    std::uint8_t sex = 255;
    std::uint8_t profileNumber = 255;
    std::uint8_t profileCodeA = 255;
    std::uint8_t profileCodeB = 255;
    std::uint8_t birthplace = 255;
    std::uint16_t birthYear = 0;
    std::uint16_t secondYear = 0;
    std::uint16_t thirdYear = 0;
    std::uint8_t profileFlag = 255;
    std::array<std::uint8_t, 4> baseAbility{1, 1, 1, 1};
    std::array<std::uint8_t, 3> aptitude{255, 255, 255};
    std::int16_t auxId = -1;
    std::uint8_t juushinSkillId = 255;
    std::uint8_t compatibility = 0;
    std::int16_t familyHeadId = -1;
    std::int16_t fatherId = -1;
    std::int16_t motherId = -1;
    std::uint8_t profileCodeE = 255;
    std::uint8_t profileCodeF = 255;
    std::array<std::uint8_t, 3> profileSwitch{};
    std::uint8_t profileCodeG = 1;
    std::uint8_t profileCodeH = 1;
    std::uint8_t profileCodeI = 255;
    std::int16_t faceSetId = -1;
    std::array<std::int16_t, 3> spouseId{-1, -1, -1};
    std::int16_t swornGroupId = -1;
    std::int16_t linkedId4 = -1;
    std::array<ReputeEntry, 3> repute{};
    std::uint8_t rankId = 255;
    std::uint8_t state = 255;
    std::uint8_t gauge = 0;
    std::uint16_t merit = 0;
    std::int16_t serviceStartYear = 0;
    std::uint8_t gundanId = 255;
    std::uint8_t cityId = 255;
    std::uint8_t scenarioFlag = 0;
    std::int16_t partnerId = -1;
    std::uint8_t condition = 0;  // a row that names no condition is a healthy officer
    std::uint16_t dayMark = 0;
    std::uint8_t profileCodeD = 255;
    std::array<SkillPair, 20> skills{};
    std::array<IntimacyPair, 50> ownIntimacy{};     // his intimacy toward others
    std::array<IntimacyPair, 50> othersIntimacy{};  // others' intimacy toward him
    std::array<KizunaSlot, 5> kizuna{};
};

struct BehaviorPlanRow {
    std::uint8_t planKind = 255;
    std::uint16_t planValue = 0;
    std::array<std::uint8_t, 2> planByte{};
    std::uint8_t planCode = 255;
};

struct KaoSetRow {
    std::array<std::int16_t, 2> portraitId{-1, -1};
};

inline constexpr std::size_t kBushouScenarioRowSize = 430;
inline constexpr std::size_t kBehaviorPlanRowSize = 6;
inline constexpr std::size_t kKaoSetRowSize = 4;

// Each appends its row's bytes to out.
void AppendBushouScenarioRow(const BushouScenarioRow& row, std::string* out);
void AppendBehaviorPlanRow(const BehaviorPlanRow& row, std::string* out);
void AppendKaoSetRow(const KaoSetRow& row, std::string* out);

// One officer of the face-set change table, in column order.
struct FaceSetChangeRow {
    std::uint16_t officerId = 0;
    std::uint8_t rankOrPostOn = 0;
    std::uint16_t rankThreshold = 0xFFFF;
    std::uint8_t post1 = 0xFF;
    std::uint8_t post2 = 0xFF;
    std::uint8_t lesserOn = 0;
    std::uint16_t lesserRankThreshold = 0xFFFF;
    std::int16_t yearThreshold = -1;
    std::uint8_t postThreshold = 0xFF;
    std::uint8_t appearanceOn = 0;
    std::uint8_t ageOn = 0;
    std::uint16_t ageThreshold = 0;
    std::uint8_t ageBelow = 0;
    std::uint8_t holderOn = 0;
    std::array<std::int16_t, 14> faceSet{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The typed table image of the face-set change table. False when it cannot be built.
[[nodiscard]] bool FaceSetChangeTableImage(const std::vector<FaceSetChangeRow>& rows, std::string* image);

}  // namespace databuild
