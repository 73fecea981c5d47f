// The record sizes of the event scripts' conditions and entry actions: one table each, read by the
// runner when it checks a loaded set, by the steppers, by the pack builder and by the tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

struct EventRecordSize {
    std::int32_t code;
    std::int32_t bytes;
};

// The group codes: all-of with subject binding, per-officer all, per-officer any. A group record
// is 16 bytes and its body of W words (word 3).
inline constexpr std::int32_t kConditionAllOf = 99997;
inline constexpr std::int32_t kConditionEveryOf = 99998;
inline constexpr std::int32_t kConditionAnyOf = 99999;
inline constexpr std::int32_t kConditionGroupHeader = 16;

[[nodiscard]] constexpr bool IsConditionGroup(std::int32_t code) {
    return code == kConditionAllOf || code == kConditionEveryOf || code == kConditionAnyOf;
}

// The condition kinds in the order they are tried; the group sizes are their headers.
inline constexpr std::array<EventRecordSize, 135> kEventConditionSizes{{
    {0, 20},     {10, 20},    {20, 20},    {30, 12},    {40, 16},    {200, 12},   {210, 8},    {220, 8},
    {221, 12},   {300, 20},   {310, 12},   {330, 16},   {340, 16},   {350, 8},    {400, 16},   {410, 16},
    {420, 20},   {421, 24},   {430, 16},   {450, 12},   {460, 20},   {470, 24},   {480, 24},   {490, 28},
    {500, 24},   {510, 24},   {520, 24},   {525, 24},   {530, 12},   {540, 16},   {600, 12},   {605, 20},
    {606, 16},   {607, 20},   {610, 16},   {620, 16},   {630, 16},   {635, 12},   {640, 12},   {650, 12},
    {660, 20},   {670, 16},   {679, 20},   {680, 24},   {690, 24},   {695, 24},   {696, 20},   {697, 16},
    {700, 12},   {710, 12},   {730, 24},   {735, 24},   {736, 20},   {740, 12},   {745, 16},   {746, 16},
    {750, 20},   {760, 12},   {770, 16},   {780, 16},   {790, 20},   {800, 16},   {810, 16},   {815, 16},
    {830, 16},   {840, 12},   {860, 20},   {900, 16},   {910, 12},   {920, 16},   {925, 16},   {930, 20},
    {940, 20},   {950, 20},   {960, 20},   {970, 20},   {980, 20},   {1070, 24},  {990, 20},   {995, 20},
    {1000, 20},  {1010, 20},  {1020, 24},  {1030, 16},  {1050, 16},  {1060, 16},  {1090, 20},  {1080, 16},
    {1240, 16},  {1250, 16},  {1410, 20},  {1420, 16},  {1430, 16},  {1450, 8},   {1451, 28},  {1452, 12},
    {1453, 24},  {1455, 12},  {1456, 12},  {1457, 12},  {1458, 12},  {1459, 12},  {1460, 12},  {1470, 12},
    {1480, 8},   {1486, 8},   {1485, 12},  {1490, 16},  {2000, 12},  {2010, 12},  {1501, 12},  {1500, 12},
    {1510, 20},  {1520, 20},  {1530, 20},  {1540, 12},  {1550, 20},  {1560, 12},  {1570, 16},  {1580, 12},
    {1590, 12},  {1595, 12},  {1600, 16},  {1610, 12},  {1620, 12},  {1625, 8},   {1630, 8},   {1640, 12},
    {1690, 16},  {1691, 16},  {1692, 24},  {1693, 8},   {99997, 16}, {99998, 16}, {99999, 16},
}};

// The entry actions in the order they are offered (the second kind under 991 is never reached and
// is left out).
inline constexpr std::array<EventRecordSize, 38> kEventActionSizes{{
    {0, 16},    {10, 16},   {20, 12},   {30, 8},    {100, 8},   {110, 8},   {600, 20},  {630, 12},
    {640, 12},  {650, 12},  {660, 12},  {750, 24},  {874, 12},  {986, 12},  {987, 12},  {990, 12},
    {991, 12},  {993, 12},  {994, 12},  {1295, 16}, {1600, 8},  {1610, 12}, {1630, 12}, {1620, 12},
    {2000, 8},  {2010, 8},  {2020, 4},  {1700, 12}, {1710, 8},  {1720, 8},  {1760, 8},  {1770, 8},
    {1790, 8},  {1800, 8},  {1780, 8},  {1730, 4},  {1740, 4},  {1750, 4},
}};

// The size of a code's record, 0 for a code that no kind has.
[[nodiscard]] constexpr int EventConditionBytes(std::int32_t code) {
    for (const EventRecordSize& e : kEventConditionSizes)
        if (e.code == code) return e.bytes;
    return 0;
}
[[nodiscard]] constexpr int EventActionBytes(std::int32_t code) {
    for (const EventRecordSize& e : kEventActionSizes)
        if (e.code == code) return e.bytes;
    return 0;
}

// One record of a set: its words read little-endian at byte offsets; a word past the set reads 0.
struct EventRecordView {
    std::span<const std::uint8_t> set;
    std::int64_t at = 0;

    [[nodiscard]] std::uint32_t U(int byteOffset) const {
        const auto p = static_cast<std::size_t>(at) + static_cast<std::size_t>(byteOffset);
        if (at < 0 || p + 4 > set.size()) return 0;
        std::uint32_t v = 0;
        std::memcpy(&v, set.data() + p, 4);
        return v;
    }
    [[nodiscard]] std::int32_t I(int byteOffset) const { return static_cast<std::int32_t>(U(byteOffset)); }
    [[nodiscard]] std::int32_t Code() const { return I(0); }
    [[nodiscard]] bool Negated() const { return U(4) != 0; }
};
