// The settings screens' working record: 28 numbers filled from the game's option bytes, the
// screen values of the settings object and its play options, edited by the settings pages and
// written back when a settings dialog closes. Each field's source and write-back rule is one row
// of a table. Main thread only.
#pragma once

#include <array>
#include <cstdint>

class CEnvironment;
struct GameStateBlock;

inline constexpr int kConfigFieldCount = 28;

enum EConfigField : int {
    kCfgGameOption0 = 0,  // 0-6 the game options
    kCfgScreenWidth = 7,
    kCfgScreenHeight = 8,
    kCfgScreenMode = 9,
    kCfgGraphicsQuality = 10,
    kCfgFilmQuality = 11,
    kCfgDisplayA = 12,
    kCfgDisplayAMinus1 = 13,
    kCfgDisplayB = 14,
    kCfgSwitchC = 15,
    kCfgMusicVolume = 16,
    kCfgSeVolume = 17,
    kCfgVoiceVolume = 18,
    kCfgFilmVolume = 19,
    kCfgLevel = 20,
    kCfgFlag21 = 21,
    kCfgFlag22 = 22,
    kCfgOptionD = 23,
    kCfgFlag24 = 24,
    kCfgVoiceOption = 25,
    kCfgOptionE = 26,
    kCfgOptionF = 27,
};

// Where a field comes from.
enum class EConfigSource : std::uint8_t { kGameOption, kScreen, kPlayConfig };
// The screen values by the index a kScreen row names.
enum EConfigScreenValue : int { kScreenWidthInEffect, kScreenHeightInEffect, kScreenModeValue, kScreenCg, kScreenFilm };
// How a field is read and written back.
enum class EConfigRule : std::uint8_t {
    kRaw,        // as it stands, both ways
    kCapped,     // at most `high`, both ways
    kClamped,    // within low-high, both ways
    kReadOnly,   // clamped within low-high when read, never written back
    kMinusOne,   // the byte less one, never written back
    kIsZero,     // 1 when the byte is 0; the byte is 1 when the field is 0
    kIsOne,      // 1 when the byte is 1; the byte is 1 when the field is not 0
};

struct SConfigFieldRule {
    EConfigSource source;
    std::uint16_t index;  // option number, screen value or Play Config byte
    EConfigRule rule;
    std::int16_t low;
    std::int16_t high;
};

extern const std::array<SConfigFieldRule, kConfigFieldCount> g_ConfigFieldRules;

struct SConfigSettings {
    // From the game's option bytes and the settings object.
    void Load(const GameStateBlock& game, const CEnvironment& environment);
    // Writes back every writable field by its rule.
    void Apply(GameStateBlock& game, CEnvironment& environment) const;
    // The same on the game and the settings object of the process; Apply also lets the stage and
    // the render targets take the graphics quality.
    void Load();
    void Apply() const;

    std::array<std::int32_t, kConfigFieldCount> field{};
};
