// The scenario source: lines that do not parse are refused with their line, a refused source
// leaves the tables as they were, and every table of the pack has its record count of rows.
#include "tools/databuild/scenario_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>


namespace {

TEST(ScenarioSource, LinesThatDoNotParseAreRefusedWithTheirLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;  // a part of the error
    };
    // Numeric cases mostly take the first value past a limit, such as 8 for 0-7 or 60 for 0-59, so
    // a limit moved by one shows up. Blank and comment lines count towards the line number:
    // "\n\nforce" is refused at src:3.
    const Case cases[] = {
        {"unknown kind", "castle 1 kin=3", "src:1: unknown kind castle"},
        {"unknown field", "# a comment\ncity 1 kin=3 gold=4", "src:2: unknown field gold"},
        {"value out of range", "officer 2 state=8", "src:1: state: 8 is out of range 0-7"},
        {"id reference out of range", "city 0 taishuId=1300", "taishuId: 1300 is out of range 0-1299"},
        {"value out of its type", "city 0 hanei=256", "hanei: 256 is out of range 0-255"},
        {"record id out of range", "city 60 kin=1", "src:1: city id: 60 is out of range 0-59"},
        {"negative record id", "gate -1", "gate id: -1 is out of range 0-19"},
        {"none as a record id", "gate none", "gate id: none is not a record id"},
        {"no record id", "\n\nforce", "src:3: force without a record id"},
        {"not a number", "city 3 kin=12x", "kin: \"12x\" is not a number"},
        {"empty value", "city 3 kin=", "kin: \"\" is not a number"},
        {"not an assignment", "city 3 kin", "\"kin\" is not field=value"},
        {"field given twice", "city 3 kin=1 kin=2", "field kin given twice"},
        {"record given twice", "city 3 kin=1\ncity 3 hanei=1", "src:2: city 3 given twice"},
        {"too many values", "city 3 juushinId=1,2,3,4", "juushinId: more than 3 values"},
        {"a value of a list out of range", "city 3 neighbourCityId=1,60", "60 is out of range 0-59"},
        {"not a pair", "force 0 relationLevels=1", "\"1\" is not a pair a:b"},
        {"a pair out of range", "force 0 relationLevels=1:11", "11 is out of range 0-10"},
    };
    for (const Case& c : cases) {
        // A new source for each case: many of them name city 3, and a record kept from an earlier
        // case would be refused as given twice before the fault meant here is reached.
        databuild::ScenarioSource source;
        std::string error;
        EXPECT_FALSE(source.Parse(c.text, "src", &error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

// The rows of a table of the pack, by item.
struct TableView {
    // These stay 0, and row0 empty, when the item is not in the pack or does not fit it, so a
    // broken pack fails the comparisons instead of being read past its end.
    std::uint16_t rows = 0;
    std::uint16_t stride = 0;
    std::string row0;
};

// Gives 0 when the four bytes do not all lie inside the string. The bytes are copied because an
// offset in the pack need not be aligned.
std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// The table image of a pack item: a 32-bit count, then (offset, size) pairs.
TableView Table(const std::string& pack, std::uint32_t item) {
    TableView view;
    if (item >= Le32(pack, 0)) return view;
    // The pair of item 1, for example, has its offset at byte 12 and its size at byte 16.
    const std::uint32_t at = Le32(pack, 4 + 8 * std::size_t{item});
    const std::uint32_t size = Le32(pack, 8 + 8 * std::size_t{item});
    // The 16 bytes are the part of the image's head read below: rows at 8, stride at 10, and the
    // first row's offset at 12.
    if (std::size_t{at} + size > pack.size() || size < 16) return view;
    const std::string image = pack.substr(at, size);
    std::memcpy(&view.rows, image.data() + 8, 2);
    std::memcpy(&view.stride, image.data() + 10, 2);
    // This offset counts from the start of the image, not of the pack.
    const std::uint32_t row0 = Le32(image, 12);
    if (std::size_t{row0} + view.stride <= image.size()) view.row0 = image.substr(row0, view.stride);
    return view;
}

TEST(ScenarioSource, EveryTableHasItsRecordCountOfRows) {
    databuild::ScenarioSource source;
    std::string error;
    // Parse adds to what the source already holds: the records of "a" and "c" both go into the one
    // pack. A comment may also follow a record on its line.
    ASSERT_TRUE(source.Parse("city 0 kin=3000   # the first city\n\nscenarioFlag 0 set=1\n", "a", &error)) << error;
    // A refused source leaves what was read before.
    EXPECT_FALSE(source.Parse("city 1 kin=5\ncity 0 kin=1\n", "b", &error));
    // City 1 also stood in the refused "b", on a good line ahead of the repeated city 0. Had that
    // line been kept, this one would be refused as given twice.
    ASSERT_TRUE(source.Parse("city 1 kin=5\n", "c", &error)) << error;
    std::string pack;
    ASSERT_TRUE(source.PackImage(&pack, &error)) << error;

    struct Count {
        std::uint32_t item;
        std::uint16_t rows;
        std::uint16_t stride;
    };
    // The source names only two cities and one flag, yet the row counts are full: item 1 has 60
    // rows, one for each city id from 0 to 59.
    const Count counts[] = {
        {0, 1, 165},   {1, 60, 114},  {2, 20, 9},    {3, 300, 13},  {4, 30, 11},   {5, 60, 203},
        {6, 120, 9},   {7, 1300, 430}, {8, 400, 24}, {9, 40, 5},    {10, 40, 26},  {11, 300, 62},
        {12, 40, 5},   {13, 20, 3},   {14, 50, 6},   {15, 30, 8},   {16, 100, 81}, {17, 9, 2},
        {18, 100, 2},  {19, 70, 6},   {20, 100, 3},  {21, 20, 1},   {22, 1200, 4}, {23, 90, 39},
        {24, 512, 8},  {25, 82, 8},   {26, 100, 1},  {27, 4, 2},    {28, 10, 30},
    };
    for (const Count& c : counts) {
        const TableView view = Table(pack, c.item);
        EXPECT_EQ(view.rows, c.rows) << "item " << c.item;
        EXPECT_EQ(view.stride, c.stride) << "item " << c.item;
    }
    const TableView cities = Table(pack, 1);
    std::int32_t kin = 0;
    ASSERT_EQ(cities.row0.size(), 114u);
    // kin is a four-byte value at byte 20 of a city's row; the size asserted before keeps this
    // copy inside the row.
    std::memcpy(&kin, cities.row0.data() + 20, 4);
    EXPECT_EQ(kin, 3000);
    // Rows of item 26 are one byte wide, and the first holds the 1 set by scenarioFlag 0 in "a".
    EXPECT_EQ(Table(pack, 26).row0, std::string(1, '\1'));
}

}  // namespace
