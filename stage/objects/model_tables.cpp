// The model registry's fixed tables: the city layouts' texture-list lengths and index rows, the
// lists of prosperity 0, the city layout of each city, the nature packs, the instance counts and
// the city parts' node-matrix budgets.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "stage/objects/model_resource.h"

namespace {

using Row = std::array<std::int16_t, kCityRowLength>;

constexpr std::array<SCityLayoutLengths, kCityLayouts> kLengths = {{
    {14, 4}, {14, 4}, {14, 4}, {20, 4}, {14, 4}, {12, 4}, {12, 4}, {16, 4}, {14, 4}, {14, 4}, {12, 4}, {18, 4}, {14, 4},
    {22, 4}, {16, 4}, {16, 4}, {16, 4}, {16, 4}, {16, 4}, {16, 4}, {16, 4}, {16, 4}, {14, 4}, {16, 4}, {18, 4}, {20, 4},
}};

constexpr Row MakeRow(std::initializer_list<std::int16_t> values) {
    Row row{};
    for (std::int16_t& v : row) v = -1;
    std::size_t i = 0;
    for (std::int16_t v : values) row[i++] = v;
    return row;
}

// The first layout's rows: the ordinary textures (row 0), their prosperous forms (row 1), the
// mix of the two (row 2), and the part models' two lists, which differ in their first entry.
constexpr SCityLayoutRows kFirstLayout = {{
    MakeRow({2, 3, 4, 5, 6, 7, 19, 20, 21, 22, 23, 24, 29, 30}),
    MakeRow({31, 32, 33, 34, 35, 36, 47, 48, 49, 50, 51, 52, 57, 58}),
    MakeRow({31, 32, 4, 5, 35, 36, 47, 48, 21, 22, 51, 52, 29, 30}),
    MakeRow({8, 0, 9, 10}),
    MakeRow({37, 0, 9, 10}),
}};

// The first layout's winter rows; rows 1 and 2 are the prosperous forms and their mix, as in the
// ordinary rows.
constexpr SCityLayoutRows kFirstWinterLayout = {{
    MakeRow({59, 3, 60, 5, 61, 7, 63, 20, 64, 22, 65, 24, 68, 30}),
    MakeRow({73, 32, 74, 34, 75, 36, 76, 48, 77, 50, 78, 52, 79, 58}),
    MakeRow({73, 32, 60, 5, 75, 36, 76, 48, 64, 22, 78, 52, 68, 30}),
    MakeRow({62, 0, 9, 10}),
    MakeRow({72, 1, 9, 10}),
}};

// The textures of the master list the layouts draw from (the first 136; 136 and up are the
// plain lists').
constexpr std::int16_t kLayoutTextures = 136;

// Layout k's rows after the first: the first layout's pattern moved on by 3k textures, the rows
// longer than 14 continuing it two textures further for each further run of 14; the part rows
// keep their shared entries (0, 9, 10) and move only their first.
constexpr SCityLayoutRows ShiftedLayout(const SCityLayoutRows& first, std::uint32_t k, std::uint32_t length,
                                        std::uint32_t partLength) {
    SCityLayoutRows out{};
    for (std::uint32_t r = 0; r < 5; ++r) {
        for (std::int16_t& v : out.rows[r]) v = -1;
    }
    for (std::uint32_t r = 0; r < 3; ++r) {
        for (std::uint32_t j = 0; j < length; ++j) {
            const int v = first.rows[r][j % 14] + 3 * static_cast<int>(k) + 2 * static_cast<int>(j / 14);
            out.rows[r][j] = static_cast<std::int16_t>(v % kLayoutTextures);
        }
    }
    for (std::uint32_t r = 3; r < 5; ++r) {
        for (std::uint32_t j = 0; j < partLength; ++j) {
            const int v = first.rows[r][j];
            out.rows[r][j] = static_cast<std::int16_t>(j == 0 ? (v + 3 * static_cast<int>(k)) % kLayoutTextures : v);
        }
    }
    return out;
}

constexpr std::array<SCityLayoutRows, kCityLayouts> MakeLayoutRows() {
    std::array<SCityLayoutRows, kCityLayouts> rows{};
    rows[0] = kFirstLayout;
    for (std::uint32_t k = 1; k < kCityLayouts; ++k) rows[k] = ShiftedLayout(kFirstLayout, k, kLengths[k].main, kLengths[k].part);
    return rows;
}

constexpr std::array<SCityLayoutRows, kWinterCityLayouts> MakeWinterRows() {
    std::array<SCityLayoutRows, kWinterCityLayouts> rows{};
    rows[0] = kFirstWinterLayout;
    for (std::uint32_t k = 1; k < kWinterCityLayouts; ++k) {
        rows[k] = ShiftedLayout(kFirstWinterLayout, k, kLengths[k].main, kLengths[k].part);
    }
    return rows;
}

constexpr std::array<SCityLayoutRows, kCityLayouts> kRows = MakeLayoutRows();
constexpr std::array<SCityLayoutRows, kWinterCityLayouts> kWinterRows = MakeWinterRows();

constexpr std::array<std::int16_t, 12> kPlain = {136, 137, 138, 139, 141, 142, 143, 144, 145, 146, 112, 113};
constexpr std::array<std::int16_t, 4> kPlainPart = {140, 0, 100, 101};

constexpr std::array<std::uint8_t, 60> kCityLayoutEntries = {
    0,  2,  0,  2,  4,  4,  4,  6,  8,  8,  2,  2,  12, 12, 10, 10, 10, 12, 14, 18,
    16, 18, 18, 20, 14, 22, 24, 26, 24, 26, 44, 44, 44, 46, 48, 46, 50, 50, 50, 50,
    40, 38, 36, 42, 38, 40, 42, 42, 38, 38, 28, 28, 30, 32, 32, 28, 32, 34, 34, 34,
};

constexpr std::array<std::array<int, 3>, kNatureKinds> kNatureEntries = {{
    {523, 525, 528}, {523, 524, 528}, {523, 529, 530}, {523, 530, 528}, {523, 525, 528}, {523, 530, 524}, {523, 526, 527},
}};

constexpr std::array<std::uint8_t, 11> kPartBudgets = {8, 30, 14, 30, 4, 4, 1, 2, 4, 2, 6};

// Every layout's index stays inside the master list.
constexpr bool RowsInRange() {
    for (const SCityLayoutRows& layout : kRows) {
        for (const Row& row : layout.rows) {
            for (std::int16_t v : row) {
                if (v >= kLayoutTextures) return false;
            }
        }
    }
    return true;
}
static_assert(RowsInRange());

}  // namespace

const std::array<SCityLayoutLengths, kCityLayouts>& CityLayoutLengths() { return kLengths; }
const std::array<SCityLayoutRows, kCityLayouts>& CityLayoutRows() { return kRows; }
const std::array<SCityLayoutRows, kWinterCityLayouts>& WinterCityLayoutRows() { return kWinterRows; }
const std::array<std::int16_t, 12>& PlainCityTextureIndexes() { return kPlain; }
const std::array<std::int16_t, 4>& PlainCityPartTextureIndexes() { return kPlainPart; }
const std::array<std::uint8_t, 60>& CityLayoutEntries() { return kCityLayoutEntries; }
const std::array<std::array<int, 3>, kNatureKinds>& NatureKindEntries() { return kNatureEntries; }
const std::array<std::uint8_t, 11>& CityPartBudgets() { return kPartBudgets; }

std::uint32_t InstanceTableEntry(int id) {
    if (id >= kFirstBuildingModel && id <= 255) return 64;
    if (id >= kFirstBattleBuildingModel && id <= 347) return 64;
    if (id >= 349 && id <= 361) return 64;
    return 0;
}
