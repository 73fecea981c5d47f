// Scenario table rows of the master tables (items, troop types, building kinds, tactics,
// domestic combinations, quests, rank classes, bonds, key-retainer skills, acquaintance dates,
// court ranks and town kinds): one plain structure per row with its fields in row order,
// packed into the little-endian bytes that the game's readers take.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace databuild {

// 24 bytes.
struct ItemRow {
    // The members stand in row order, but the structure in memory is not the row: alignment
    // usually puts a gap before itemValue, so the bytes have to come from ItemRowImage and not
    // from a plain memory copy.
    std::uint8_t itemKind = 0xFF;
    std::uint8_t gearA = 0xFF;
    std::uint8_t gearB = 0xFF;
    std::uint8_t codeD = 0;
    std::uint8_t itemType = 0xFF;
    // Signed, unlike the other 16-bit fields of this row: -2 is packed as FE FF.
    std::int16_t itemValue = 0;
    std::uint8_t skillId = 0xFF;
    std::uint8_t skillLevel = 0;
    std::uint8_t codeE = 0;
    std::uint16_t valueA = 0;
    std::uint8_t codeF = 0;
    std::uint8_t codeG = 0;
    std::uint8_t codeH = 0;
    std::uint16_t valueB = 0xFFFF;
    std::uint8_t holderPlace = 0xFF;
    // Packed at offsets 18 and 19, with prevOwnerId right behind it at 20 and 21.
    std::uint16_t ownerId = 0xFFFF;
    std::uint16_t prevOwnerId = 0xFFFF;
    std::uint8_t codeI = 0xFF;
    std::uint8_t holdState = 0;
};

// 26 bytes.
struct HeikaRow {
    // The array's length is part of the row's size: these ten bytes put valueA at offset 10.
    std::array<std::uint8_t, 10> attr{};
    std::uint16_t valueA = 0;
    std::uint16_t valueB = 0;
    std::uint16_t valueC = 0;
    std::uint8_t codeA = 0xFF;
    std::uint8_t codeB = 0xFF;
    std::uint16_t valueD = 0;
    std::uint8_t codeC = 0;
    std::uint8_t codeD = 0;
    std::uint16_t valueE = 0;
    std::uint16_t valueF = 0;
};

// 5 bytes.
struct HouseRow {
    // All five values are spelled out because an initializer with fewer would leave the remaining
    // bytes 0, the second one included.
    std::array<std::uint8_t, 5> attr{0xFF, 0xFF, 0, 0, 0};
};

// 62 bytes.
struct TacticsRow {
    std::uint8_t tacticCost = 0;
    std::uint16_t valueA = 0;
    std::uint16_t valueB = 0;
    std::uint8_t codeA = 0xFF;
    std::uint8_t codeB = 0xFF;
    std::uint8_t codeC = 0xFF;
    std::uint16_t valueC = 0;
    std::uint16_t valueD = 0;
    // Takes 47 of the row's 62 bytes, all 0 until they are filled.
    std::array<std::uint8_t, 47> param{};
    std::uint16_t valueE = 0xFFFF;
    std::uint8_t codeD = 0xFF;
};

// 8 bytes.
struct NaiseiComboRow {
    std::uint8_t codeA = 0;
    std::uint8_t codeB = 0;
    // A row left at its defaults packs as 00 00 FF FF 00 00 FF FF.
    std::uint16_t valueA = 0xFFFF;
    std::uint16_t valueB = 0;
    std::uint16_t valueC = 0xFFFF;
};

// 81 bytes in nine groups.
struct QuestRow {
    std::array<std::uint8_t, 14> bytesA{};
    std::array<std::int16_t, 2> wordsA{};
    std::array<std::uint8_t, 4> bytesB{};
    std::array<std::int16_t, 10> wordsB{};
    // bytesC and bytesD are neighbours in the row as well, 17 bytes without a word between them.
    std::array<std::uint8_t, 5> bytesC{};
    std::array<std::uint8_t, 12> bytesD{};
    std::array<std::int16_t, 5> wordsC{};
    std::array<std::uint8_t, 4> bytesE{};
    std::array<std::int16_t, 4> wordsD{};
};

// 2 bytes.
struct KaikyuuRow {
    // Low byte first in the row: 500 becomes F4 01.
    std::uint16_t meritThreshold = 0;
};

// 2 bytes.
struct KizunaRow {
    std::uint8_t bondState = 0xFF;
    std::uint8_t bondGrade = 0xFF;
};

// 1 byte.
struct JuushinSkillRow {
    std::uint8_t value = 0xFF;
};

// 8 bytes.
struct MenshikiRow {
    // -1 has the same two bytes as 0xFFFF, so an untouched row is packed as eight FF bytes.
    std::int16_t year = -1;
    std::int16_t month = -1;
    std::uint16_t officerA = 0xFFFF;
    std::uint16_t officerB = 0xFFFF;
};

// 8 bytes.
struct RankRow {
    std::uint16_t valueA = 0;
    std::uint8_t rankKind = 0;
    std::uint8_t rankLevel = 0;
    std::uint8_t rankLevel2 = 0;
    std::uint8_t codeA = 0;
    std::uint16_t valueB = 0;
};

// 11 bytes.
struct TownKindRow {
    std::uint8_t codeA = 0xFF;
    std::uint8_t codeB = 0xFF;
    // Needs four-byte alignment in memory, so the structure is usually larger than its 11 packed
    // bytes.
    std::uint32_t valueA = 0;
    std::uint32_t valueB = 0;
    std::uint8_t codeC = 0xFF;
};

// The results are binary: zero bytes belong to them, so their length is size() and they must not
// be handled as C strings.
[[nodiscard]] std::string ItemRowImage(const ItemRow& row);
[[nodiscard]] std::string HeikaRowImage(const HeikaRow& row);
[[nodiscard]] std::string HouseRowImage(const HouseRow& row);
[[nodiscard]] std::string TacticsRowImage(const TacticsRow& row);
[[nodiscard]] std::string NaiseiComboRowImage(const NaiseiComboRow& row);
[[nodiscard]] std::string QuestRowImage(const QuestRow& row);
[[nodiscard]] std::string KaikyuuRowImage(const KaikyuuRow& row);
[[nodiscard]] std::string KizunaRowImage(const KizunaRow& row);
[[nodiscard]] std::string JuushinSkillRowImage(const JuushinSkillRow& row);
[[nodiscard]] std::string MenshikiRowImage(const MenshikiRow& row);
[[nodiscard]] std::string RankRowImage(const RankRow& row);
[[nodiscard]] std::string TownKindRowImage(const TownKindRow& row);

}  // namespace databuild
