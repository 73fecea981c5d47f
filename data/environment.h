// The settings object: the system block, whose screen values are the ones the application reads
// from and writes to the settings store, and the 512-byte "Play Config" block of play options
// that travels in the system data file.
#pragma once

#include <array>
#include <cstdint>

#include "app/screen_settings.h"

class CArchive;

class CEnvironment {
public:
    static constexpr std::uint32_t kSystemBlockSize = 128;
    static constexpr std::uint32_t kSystemReservedSize = 116;
    static constexpr std::uint32_t kPlayConfigSize = 512;

    // Play options by byte: the screen-edge scrolling (0 off, 1-3 its speed, larger as 3), three
    // sound volume levels and the film volume (0-9), the opening
    // seen, one bit per help topic shown, the relationship screen's switches, 100 track numbers
    // (-1 none) and the films' voice language.
    static constexpr std::uint32_t kEdgeScroll = 0;
    static constexpr std::uint32_t kVolumeLevels = 2;
    static constexpr std::uint32_t kFilmVolume = 5;
    static constexpr std::uint32_t kOpeningSeen = 6;
    static constexpr std::uint32_t kHelpShownBits = 7;
    static constexpr std::uint32_t kRelationSwitches = 20;
    static constexpr std::uint32_t kTrackList = 26;
    static constexpr std::uint32_t kFilmVoice = 249;
    // Nonzero: a tactic of the player's units shows its effect and voice without the cut-in.
    static constexpr std::uint32_t kTacticCutInsOff = 229;
    // Nonzero (the default): the map screen shows its guidance line.
    static constexpr std::uint32_t kGuidanceShown = 230;
    // Interface options E and F (0-3, read capped at 3): who chooses a city's new facility and
    // who chooses its new technology.
    static constexpr std::uint32_t kHouseChoiceMode = 250;
    static constexpr std::uint32_t kTechChoiceMode = 251;
    // The unlock bytes of the faces of the content-pack officers 850-898 (faces 1019-1067) and of
    // the alternative faces 1100-1129 (nonzero: unlocked).
    static constexpr std::uint32_t kFaceUnlocks = 250;
    static constexpr std::uint32_t kFaceUnlockCount = 49;
    static constexpr std::uint32_t kAltFaceUnlocks = kFaceUnlocks + kFaceUnlockCount;
    static constexpr std::uint32_t kAltFaceUnlockCount = 30;
    // The story events' record flags: one byte each, 1 once the event's record has been seen.
    static constexpr std::uint32_t kEventRecordFlags = 400;
    static constexpr std::uint32_t kEventRecordFlagCount = 100;

    // The play options at their defaults. The screen values keep what the record holds: it
    // starts at 1280 x 720 in a window with quality 1, and the application fills it from the
    // settings store at start-up.
    CEnvironment();
    virtual ~CEnvironment();
    CEnvironment(const CEnvironment&) = delete;
    CEnvironment& operator=(const CEnvironment&) = delete;

    // The screen values of the system block: the one record of the screen size and mode that
    // the application, the settings screens and the size getters (app/screen_settings.h) share.
    [[nodiscard]] ScreenSettings& Screen() { return screen_; }
    [[nodiscard]] const ScreenSettings& Screen() const { return screen_; }

    // Unlock flag n of those faces; false out of range.
    [[nodiscard]] bool IsFaceUnlocked(int n) const { return Flag(kFaceUnlocks, kFaceUnlockCount, n); }
    [[nodiscard]] bool IsAltFaceUnlocked(int n) const { return Flag(kAltFaceUnlocks, kAltFaceUnlockCount, n); }

    // Every play option back to its default.
    void ResetPlayConfig();
    // The tag "Play Config", the 512 bytes (byte 511 first in the swapped modes), the tag "End".
    // False when a tag does not match; a wrong first tag leaves the options as they were.
    [[nodiscard]] bool SerializePlayConfig(CArchive& archive);

    // The rest of the system block, kept zero.
    std::array<std::uint8_t, kSystemReservedSize> systemReserved{};
    std::array<std::uint8_t, kPlayConfigSize> playConfig{};

private:
    [[nodiscard]] bool Flag(std::uint32_t first, std::uint32_t count, int n) const {
        return n >= 0 && static_cast<std::uint32_t>(n) < count && playConfig[first + static_cast<std::uint32_t>(n)] != 0;
    }

    ScreenSettings screen_;
};

// The one settings object, built on first use and destroyed at exit.
[[nodiscard]] CEnvironment& GetEnvironment();
