// Writes the scenario rows of the cities, city technologies, terrain kinds, battle building
// kinds, battle stages and the two-byte master records (algorithm types, bonds): each from a
// plain structure with the row's fields in row order to its packed little-endian bytes, as
// the scenario tables hold them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace databuild {

// A facility or technology slot: the kind (or technology) and its level (or done flag).
struct SlotPair {
    std::uint8_t id = 0xFF;
    std::uint8_t value = 0;
};

// 114 bytes.
struct CityRow {
    std::uint8_t region = 0xFF;
    std::uint8_t province = 0xFF;
    std::uint8_t specialFlag = 0;
    std::array<std::uint8_t, 7> neighbourCityId{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::uint8_t battleStageId = 0xFF;
    std::uint8_t gundanId = 0xFF;
    std::int16_t taishuId = -1;
    std::array<std::int16_t, 3> juushinId{-1, -1, -1};
    std::int32_t kin = 0;
    std::int32_t hyourou = 0;
    std::int32_t tamiJinkou = 0;
    std::int32_t heiJinkou = 0;
    std::uint16_t minshin = 0;
    std::uint8_t hanei = 0;
    std::uint16_t shougyou = 0;
    std::uint16_t nougyou = 0;
    std::uint16_t bunka = 0;
    std::uint16_t yariJukuren = 0;
    std::uint16_t kibaJukuren = 0;
    std::uint16_t yumiJukuren = 0;
    std::uint16_t extraWord = 0;
    std::array<SlotPair, 4> shougyouHouse{};
    std::array<SlotPair, 4> nougyouHouse{};
    std::array<SlotPair, 4> bunkaHouse{};
    std::array<SlotPair, 4> extraHouse{};
    std::array<std::uint8_t, 5> kindId{0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::array<SlotPair, 12> tech{};
};

// 3 bytes.
struct CityTechRow {
    std::uint8_t effectKind = 0xFF;
    std::uint16_t effectValue = 0;
};

// 5 bytes.
struct ChikeiRow {
    std::array<std::uint8_t, 5> terrainValue{0, 0, 0xFF, 0xFF, 0xFF};
};

// 3 bytes.
struct BattleHouseKindRow {
    std::uint16_t value = 0;
    std::uint8_t level = 1;
};

// 39 bytes.
struct BattleStageRow {
    // Entry 0 the stage's kind, 1 its setting, 2 the number of walls and gates, 3-10 the states
    // that camps 0-7 start with (0xFF: the stage gives the camp none).
    std::array<std::uint8_t, 12> stageByte{0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::array<std::int32_t, 5> stageValue{-1, -1, -1, -1, -1};
    std::array<std::uint8_t, 3> stageFlag{0, 0xFF, 0xFF};
    std::array<std::uint16_t, 2> stageWord{1, 1};
};

// 2 bytes: the algorithm types' two parameters, or a bond's two bytes.
struct IdPairRow {
    std::uint8_t first = 0xFF;
    std::uint8_t second = 0xFF;
};

inline constexpr std::size_t kCityRowBytes = 114;
inline constexpr std::size_t kCityTechRowBytes = 3;
inline constexpr std::size_t kChikeiRowBytes = 5;
inline constexpr std::size_t kBattleHouseKindRowBytes = 3;
inline constexpr std::size_t kBattleStageRowBytes = 39;
inline constexpr std::size_t kIdPairRowBytes = 2;

// Each appends the row's bytes to *out.
void AppendCityRow(const CityRow& row, std::string* out);
void AppendCityTechRow(const CityTechRow& row, std::string* out);
void AppendChikeiRow(const ChikeiRow& row, std::string* out);
void AppendBattleHouseKindRow(const BattleHouseKindRow& row, std::string* out);
void AppendBattleStageRow(const BattleStageRow& row, std::string* out);
void AppendIdPairRow(const IdPairRow& row, std::string* out);

}  // namespace databuild
