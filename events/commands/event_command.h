// A command record of a story event's command script and the dispatcher that carries it out.
//
// A record is a run of little-endian 32-bit words: word 0 the command code, the operand words
// after it. Every code has one fixed record size (4 to 48 bytes) and no length field, so a reader
// that does not know a code cannot step over it. `kEventCommandSizes` is the one table of every
// code and its size: the dispatcher, the pack builder and the tests all read it.
//
// A handler is a plain function over the record and the running event (`EventCommandScope`);
// each family of commands lists its handlers by code in its own file (command_families.h). A code
// of the size table that no family lists does nothing and keeps its size. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

struct EventContext;
struct CommandRunner;

// One code of the table and its record size in bytes, the code word included.
struct EventCommandSize {
    std::int32_t code;
    std::int32_t bytes;
};

inline constexpr std::size_t kEventCommandCount = 263;
// Every command code in ascending order with its record size.
inline constexpr std::array<EventCommandSize, kEventCommandCount> kEventCommandSizes{{
    {0, 4}, {10, 8}, {20, 16}, {30, 24}, {40, 16}, {50, 32},
    {60, 12}, {70, 8}, {80, 16}, {90, 16}, {100, 28}, {110, 24},
    {120, 16}, {130, 4}, {140, 4}, {150, 8}, {160, 4}, {170, 16},
    {180, 32}, {190, 4}, {200, 4}, {210, 8}, {220, 20}, {230, 8},
    {240, 4}, {250, 8}, {260, 4}, {270, 20}, {280, 12}, {290, 12},
    {300, 20}, {310, 28}, {320, 12}, {330, 36}, {340, 12}, {350, 8},
    {360, 12}, {370, 16}, {380, 20}, {390, 20}, {400, 12}, {410, 8},
    {420, 4}, {430, 8}, {440, 12}, {450, 8}, {460, 8}, {470, 12},
    {510, 8}, {520, 20}, {530, 12}, {540, 36}, {550, 8}, {560, 8},
    {570, 36}, {580, 28}, {590, 32}, {600, 20}, {610, 32}, {620, 20},
    {630, 8}, {640, 12}, {650, 12}, {660, 16}, {670, 12}, {680, 4},
    {690, 8}, {700, 8}, {710, 8}, {720, 12}, {730, 8}, {740, 28},
    {750, 12}, {760, 12}, {770, 12}, {780, 12}, {790, 12}, {800, 12},
    {810, 24}, {820, 24}, {830, 28}, {840, 16}, {850, 16}, {860, 20},
    {870, 28}, {880, 16}, {890, 20}, {900, 8}, {910, 28}, {920, 24},
    {930, 28}, {940, 20}, {950, 16}, {960, 16}, {970, 32}, {980, 28},
    {990, 12}, {1000, 12}, {1010, 12}, {1020, 20}, {1030, 16}, {1040, 44},
    {1050, 12}, {1060, 16}, {1070, 12}, {1080, 12}, {1090, 12}, {1100, 12},
    {1110, 8}, {1120, 8}, {1130, 8}, {1140, 4}, {1150, 4}, {1160, 12},
    {1170, 12}, {1180, 12}, {1190, 12}, {1200, 4}, {1210, 4}, {1220, 28},
    {1230, 8}, {1240, 20}, {1250, 4}, {1260, 20}, {1270, 12}, {1280, 8},
    {1290, 24}, {1300, 24}, {1310, 24}, {1320, 24}, {1330, 12}, {1340, 20},
    {1350, 8}, {1360, 8}, {1380, 4}, {1390, 36}, {1400, 20}, {1410, 8},
    {1420, 8}, {1430, 8}, {1440, 4}, {1450, 16}, {1460, 12}, {1470, 16},
    {1480, 28}, {1490, 8}, {1500, 16}, {1510, 24}, {1520, 24}, {1540, 8},
    {1550, 8}, {1560, 32}, {1570, 16}, {1580, 12}, {1590, 28}, {1600, 12},
    {1610, 8}, {1620, 4}, {1630, 16}, {1640, 20}, {1650, 12}, {1660, 12},
    {1670, 12}, {1680, 8}, {1690, 8}, {1700, 8}, {1710, 12}, {1720, 16},
    {1730, 8}, {1740, 20}, {1750, 16}, {1760, 4}, {1770, 8}, {1780, 4},
    {1790, 8}, {1800, 12}, {1810, 12}, {1820, 16}, {1830, 12}, {1840, 12},
    {1850, 12}, {1860, 16}, {1870, 12}, {1880, 16}, {1890, 16}, {1900, 16},
    {1910, 12}, {1920, 12}, {1930, 12}, {1940, 8}, {1950, 8}, {1960, 12},
    {1970, 20}, {1980, 12}, {1990, 12}, {2000, 12}, {2010, 8}, {2020, 8},
    {2030, 20}, {2040, 8}, {2050, 8}, {2060, 8}, {2070, 12}, {2080, 12},
    {2090, 12}, {2100, 12}, {2110, 12}, {2120, 16}, {2130, 16}, {2140, 16},
    {2150, 28}, {2160, 28}, {2170, 28}, {2180, 24}, {2190, 28}, {2200, 20},
    {2210, 8}, {2220, 16}, {2230, 12}, {2240, 12}, {2250, 12}, {2260, 16},
    {2270, 12}, {2280, 24}, {2290, 16}, {2300, 24}, {2310, 12}, {2320, 48},
    {2330, 24}, {2340, 24}, {2350, 24}, {2360, 28}, {2370, 4}, {2380, 12},
    {2390, 32}, {2400, 12}, {2410, 12}, {2420, 8}, {2430, 8}, {2440, 16},
    {2450, 24}, {2460, 12}, {2470, 28}, {2480, 28}, {2490, 40}, {2500, 28},
    {2510, 28}, {2520, 12}, {2530, 4}, {2540, 32}, {2560, 4}, {10000, 8},
    {10010, 16}, {10020, 16}, {10030, 20}, {10040, 28}, {10050, 24}, {10060, 28},
    {10070, 28}, {10080, 8}, {10090, 8}, {10100, 8}, {99999, 4},
}};

// The size of a code's record in bytes; 0 for a value that is no command code.
[[nodiscard]] int EventCommandBytes(std::int32_t code);

// Named codes the runner and the builder treat specially.
inline constexpr std::int32_t kEventCommandEnd = 0;          // ends the script run
inline constexpr std::int32_t kEventCommandJump = 10;        // jumps to its block
inline constexpr std::int32_t kEventCommandEndBlock = 99999; // ends the running block

// A view of one record of a loaded script. The bytes stay owned by the script; the record is
// never written through this view.
class EventCommand {
public:
    // The record at `bytes`; `available` bytes may be read from there (at least the record's size
    // when the code is known: the script's load checks this).
    EventCommand(const std::uint8_t* bytes, std::size_t available) : bytes_(bytes), available_(available) {}

    [[nodiscard]] std::int32_t Code() const { return Word(0); }
    // Operand n (0 the first word after the code); 0 past the record's end.
    [[nodiscard]] std::int32_t Operand(int n) const { return n < 0 ? 0 : Word(static_cast<std::size_t>(n) + 1); }
    [[nodiscard]] const std::uint8_t* Bytes() const { return bytes_; }
    [[nodiscard]] std::size_t Available() const { return available_; }

private:
    [[nodiscard]] std::int32_t Word(std::size_t index) const;

    const std::uint8_t* bytes_;
    std::size_t available_;
};

// What a handler may touch of the running event: the event context (officer slots, variables,
// flags, message arguments, ...) and the runner (its current block and block count; a jump
// stores the block number into `runner.currentBlock`).
struct EventCommandScope {
    EventContext& context;
    CommandRunner& runner;
};

// A command's effect. The record is left unchanged.
using EventCommandHandler = void (*)(const EventCommand& record, EventCommandScope& scope);

// One entry of a family's handler list.
struct EventCommandHandlerEntry {
    std::int32_t code;
    EventCommandHandler run;
};

// Carries the record out and returns the address of the record that follows it, or the same
// address for 99999 (the runner dispatches it again until the block's count is used up, which
// ends the block). A value that is no command code writes nothing, ends the script (the runner's
// current block becomes its block count) and returns null.
[[nodiscard]] const std::uint8_t* DispatchEventCommand(const EventCommand& record, EventCommandScope& scope);

// The handler the dispatcher runs for a code: null for a code without an effect (a code of the
// table that no family lists, or no command code at all).
[[nodiscard]] EventCommandHandler FindEventCommandHandler(std::int32_t code);
