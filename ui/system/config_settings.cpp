/*
 * Copies settings between their stores and a flat array of numbers, with one table row per number
 * saying where it lives and how it is converted. Load passes each source value through ReadByRule;
 * Apply passes each number through WriteByRule, skips those that are not to be written and stores
 * the rest as bytes. The forms without arguments work on the process's own game and settings, and
 * that Apply also hands the graphics quality on to the stage and the render targets.
 */
#include "ui/system/config_settings.h"

#include <algorithm>

#include "app/render_targets.h"
#include "app/screen_settings.h"
#include "data/environment.h"
#include "data/game.h"
#include "stage/core/stage.h"

namespace {

using R = EConfigRule;
using S = EConfigSource;

constexpr SConfigFieldRule Option(int n) { return {S::kGameOption, static_cast<std::uint16_t>(n), R::kRaw, 0, 255}; }
constexpr SConfigFieldRule Play(int byte, R rule, int low, int high) {
    return {S::kPlayConfig, static_cast<std::uint16_t>(byte), rule, static_cast<std::int16_t>(low),
            static_cast<std::int16_t>(high)};
}
constexpr SConfigFieldRule Screen(int value, R rule, int low, int high) {
    return {S::kScreen, static_cast<std::uint16_t>(value), rule, static_cast<std::int16_t>(low),
            static_cast<std::int16_t>(high)};
}

int ReadScreen(const ScreenSettings& s, int value) {
    switch (value) {
        case kScreenWidthInEffect: return s.width;
        case kScreenHeightInEffect: return s.height;
        case kScreenModeValue: return s.screenMode;
        case kScreenCg: return s.cgQuality;
        default: return s.filmMode;
    }
}

void WriteScreen(ScreenSettings& s, int value, int v) {
    const auto byte = static_cast<std::uint8_t>(v);
    switch (value) {
        case kScreenCg: s.cgQuality = byte; break;
        case kScreenFilm: s.filmMode = byte; break;
        default: break;  // the size and mode change only through the screen-mode dialog
    }
}

// A volume byte of 12 is capped to 9. Byte 0 of Play Config feeds two fields, so a 3 there gives 3
// in the capped one and 2 in the one less one.
int ReadByRule(const SConfigFieldRule& r, int raw) {
    switch (r.rule) {
        case R::kRaw: return raw;
        case R::kCapped: return std::min<int>(raw, r.high);
        case R::kClamped:
        case R::kReadOnly: return std::clamp<int>(raw, r.low, r.high);
        case R::kMinusOne: return raw - 1;
        case R::kIsZero: return raw == 0 ? 1 : 0;
        case R::kIsOne: return raw == 1 ? 1 : 0;
    }
    return raw;
}

// The byte to store, or -1 when the field is not written back.
int WriteByRule(const SConfigFieldRule& r, int v) {
    // Written values are never negative, which leaves -1 free to mean "skip". kIsZero inverts
    // again on the way out: byte 0 loads as 1 and is stored as 0, while byte 5 loads as 0 and
    // comes back as 1.
    switch (r.rule) {
        case R::kRaw: return std::clamp(v, 0, 255);
        case R::kCapped:
        case R::kClamped: return std::clamp<int>(v, std::max<int>(r.low, 0), r.high);
        // The field less one shares its byte with display option A, so only the latter may write
        // it.
        case R::kReadOnly:
        case R::kMinusOne: return -1;
        case R::kIsZero: return v == 0 ? 1 : 0;
        case R::kIsOne: return v != 0 ? 1 : 0;
    }
    return -1;
}

}  // namespace

// Rows are found by field number, so their order must be that of EConfigField. A row missing from
// the end would be zero-filled, which means a raw rule on game option 0, and Apply would then
// overwrite that option with the last field.
const std::array<SConfigFieldRule, kConfigFieldCount> g_ConfigFieldRules = {{
    Option(0), Option(1), Option(2), Option(3), Option(4), Option(5), Option(6),
    Screen(kScreenWidthInEffect, R::kReadOnly, kScreenMinWidth, kScreenMaxWidth),
    Screen(kScreenHeightInEffect, R::kReadOnly, kScreenMinHeight, kScreenMaxHeight),
    Screen(kScreenModeValue, R::kReadOnly, 0, 1),
    Screen(kScreenCg, R::kCapped, 0, 2),
    Screen(kScreenFilm, R::kCapped, 0, 2),
    Play(0, R::kCapped, 0, 3),     // display option A
    Play(0, R::kMinusOne, 0, 0),   // display option A less one
    Play(1, R::kCapped, 0, 3),     // message auto-advance
    Play(227, R::kIsZero, 0, 1),   // interface switch C
    Play(2, R::kCapped, 0, 9),     // music volume
    Play(3, R::kCapped, 0, 9),     // sound-effect volume
    Play(4, R::kCapped, 0, 9),     // voice volume
    Play(5, R::kCapped, 0, 9),     // film volume
    Play(228, R::kClamped, 85, 100),
    Play(229, R::kIsOne, 0, 1),
    Play(230, R::kIsZero, 0, 1),
    Play(231, R::kRaw, 0, 255),    // interface option D
    Play(248, R::kCapped, 0, 1),
    Play(249, R::kCapped, 0, 1),   // voice option
    Play(250, R::kCapped, 0, 3),   // interface option E
    Play(251, R::kCapped, 0, 3),   // interface option F
}};

void SConfigSettings::Load(const GameStateBlock& game, const CEnvironment& environment) {
    for (int i = 0; i < kConfigFieldCount; ++i) {
        const SConfigFieldRule& r = g_ConfigFieldRules[static_cast<std::size_t>(i)];
        int raw = 0;
        switch (r.source) {
            case S::kGameOption: raw = game.option[r.index]; break;
            case S::kScreen: raw = ReadScreen(environment.Screen(), r.index); break;
            case S::kPlayConfig: raw = environment.playConfig[r.index]; break;
        }
        field[static_cast<std::size_t>(i)] = ReadByRule(r, raw);
    }
}

void SConfigSettings::Apply(GameStateBlock& game, CEnvironment& environment) const {
    for (int i = 0; i < kConfigFieldCount; ++i) {
        const SConfigFieldRule& r = g_ConfigFieldRules[static_cast<std::size_t>(i)];
        // A byte can change even when nothing was edited: 60 in Play Config byte 228 loads as 85
        // and is stored as 85.
        const int v = WriteByRule(r, field[static_cast<std::size_t>(i)]);
        if (v < 0) continue;
        switch (r.source) {
            case S::kGameOption: game.option[r.index] = static_cast<std::uint8_t>(v); break;
            case S::kScreen: WriteScreen(environment.Screen(), r.index, v); break;
            case S::kPlayConfig: environment.playConfig[r.index] = static_cast<std::uint8_t>(v); break;
        }
    }
}

void SConfigSettings::Load() { Load(GetGameData().state, GetEnvironment()); }

void SConfigSettings::Apply() const {
    // Comes first because the stage call below is given no value, so the new quality must already
    // be in the settings.
    Apply(GetGameData().state, GetEnvironment());
    // The write-back limits only the stored byte, not the field, so the range is enforced again
    // here.
    const int quality = std::clamp(field[kCfgGraphicsQuality], 0, 2);
    GetStage().ApplyGraphicsQuality();
    RenderTargetQuality& targets = GetRenderTargetQuality();
    if (targets.managerExists) {
        targets.quality = quality;
        // Counts each Apply that finds a manager, even when the quality is the same as before.
        ++targets.switches;
    }
}
