// Scenario table rows of the forces, force colours, formations, gates, corps, towns and the
// scenario header: one plain structure per row with its fields in row order, packed into the
// little-endian bytes that the game's readers take. Rows of one table follow each other without
// gaps, so a table's rows are the concatenation of the images.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace databuild {

// A (partner force, value) pair of the force row.
struct ForcePairRow {
    std::uint8_t partner = 0xFF;
    std::uint8_t value = 0;
};

// 203 bytes.
struct ForceRow {
    std::uint8_t colorId = 0xFF;
    std::uint8_t scenarioTitleCode = 0xFF;
    std::uint8_t titleCode = 0xFF;
    std::uint16_t rulerId = 0xFFFF;
    std::array<std::uint16_t, 3> juushinId{0xFFFF, 0xFFFF, 0xFFFF};
    std::uint8_t cityRefA = 0xFF;
    std::uint8_t cityRefB = 0xFF;
    std::uint8_t cityRefC = 0xFF;
    std::uint8_t miscCodeA = 0;
    std::uint8_t miscCodeC = 0;
    std::uint16_t coalitionValue = 0;
    std::uint16_t miscValue = 0;
    std::array<ForcePairRow, 20> firstAgreements{};   // partner and periods
    std::array<ForcePairRow, 20> secondAgreements{};  // partner and periods
    std::array<ForcePairRow, 20> relationLevels{};    // partner and level 0-10
    std::uint8_t miscCodeE = 0;
    std::uint8_t miscCodeF = 0;
    std::uint8_t cityRefD = 0xFF;
    std::array<std::uint8_t, 60> perForceCode{};
};

// 6 bytes: red, green, blue of each colour.
struct ForceColorRow {
    std::array<std::uint8_t, 3> baseColor{};
    std::array<std::uint8_t, 3> color{};
};

// 30 bytes.
struct FormationRow {
    std::array<std::uint8_t, 30> value{};
};

// 9 bytes.
struct GateRow {
    std::uint8_t scenarioCode = 0xFF;
    std::uint8_t forceId = 0xFF;
    std::uint16_t maxDurability = 0;
    std::array<std::uint8_t, 5> code{0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
};

// 9 bytes.
struct GundanRow {
    std::uint8_t forceId = 0xFF;
    std::uint16_t leaderId = 0xFFFF;
    std::array<std::uint16_t, 3> juushinId{0xFFFF, 0xFFFF, 0xFFFF};
};

// 13 bytes.
struct TownRow {
    std::uint8_t scenarioCode = 0xFF;
    std::uint16_t scenarioWord = 0xFFFF;
    std::array<std::uint8_t, 4> scenarioCityId{0xFF, 0xFF, 0xFF, 0xFF};
    std::uint8_t townCode = 0;  // a row that names no state is a town still to be discovered
    std::uint8_t cityId = 0xFF;
    std::array<std::uint8_t, 4> share{};
};

template <std::size_t N>
constexpr std::array<std::uint16_t, N> NoOfficers() {
    std::array<std::uint16_t, N> words{};
    words.fill(0xFFFF);
    return words;
}

// 165 bytes.
struct ScenarioRow {
    std::uint8_t id = 0xFF;
    std::uint8_t codeA = 0xFF;
    std::uint8_t codeB = 0xFF;
    std::uint8_t ageSwitch = 0;
    std::uint8_t codeC = 0xFF;
    std::uint8_t codeD = 0xFF;
    std::uint16_t valueA = 0;       // the start year, signed
    std::uint8_t codeE = 0;         // the start month 0-11
    std::array<std::uint8_t, 60> bytesA{};
    std::uint16_t valueB = 0xFFFF;  // the special officer, 940-942 or none
    std::uint16_t valueC = 0xFFFF;
    std::uint16_t valueD = 0xFFFF;
    std::uint8_t codeF = 0xFF;
    std::uint8_t codeG = 0xFF;
    std::uint8_t codeH = 0xFF;
    // The scenario's two tables of 20 officers (13 + 27 words); an entry not named is none.
    std::array<std::uint16_t, 13> valuesA = NoOfficers<13>();
    std::array<std::uint16_t, 27> valuesB = NoOfficers<27>();
    std::array<std::uint8_t, 7> options{};
};

[[nodiscard]] std::string ForceRowImage(const ForceRow& row);
[[nodiscard]] std::string ForceColorRowImage(const ForceColorRow& row);
[[nodiscard]] std::string FormationRowImage(const FormationRow& row);
[[nodiscard]] std::string GateRowImage(const GateRow& row);
[[nodiscard]] std::string GundanRowImage(const GundanRow& row);
[[nodiscard]] std::string TownRowImage(const TownRow& row);
[[nodiscard]] std::string ScenarioRowImage(const ScenarioRow& row);

}  // namespace databuild
