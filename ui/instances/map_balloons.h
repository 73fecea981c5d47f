// The map's twelve balloon windows as the map screen's balloon manager attaches them: for each,
// the frame it is built in, its control id, its size and its window layer, in the manager's order
// (which is also the order of its window table). Six balloons share control id 307, so a balloon
// is always reached through its own window, never looked up by id.
#pragma once

#include <array>
#include <cstdint>

class CCmnWindow;

// How a balloon window is framed.
enum class EMapBalloonFrame : std::uint8_t {
    // Set up once inside its transform bracket (the set control before it on its layer, the
    // reset control after it), then only shown and hidden.
    kInit,
    // Set up once; it owns its two transform controls, which join no layer list, and runs them
    // itself around its update, draw, draw pass and input.
    kInitOwnControls,
    // A plain window without transform controls.
    kPlain,
};

struct SMapBalloonRow {
    const char* shows = "";
    EMapBalloonFrame frame = EMapBalloonFrame::kPlain;
    std::int32_t id = -1;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t layer = 2;
};

inline constexpr int kMapBalloonCount = 12;
inline constexpr int kMapBalloonLayer = 2;

// The slots, in attach order.
inline constexpr int kMapBalloonCity = 0;
inline constexpr int kMapBalloonTown = 1;
inline constexpr int kMapBalloonGate = 2;
inline constexpr int kMapBalloonRegion = 3;
inline constexpr int kMapBalloonArmy = 4;
inline constexpr int kMapBalloonOfficer = 5;
inline constexpr int kMapBalloonAppointment = 6;
inline constexpr int kMapBalloonCityWork = 7;
inline constexpr int kMapBalloonTraining = 8;
inline constexpr int kMapBalloonDiplomacy = 9;
inline constexpr int kMapBalloonCouncil = 10;
inline constexpr int kMapBalloonDiplomacyCity = 11;

inline constexpr std::array<SMapBalloonRow, kMapBalloonCount> kMapBalloonRows{{
    {"city", EMapBalloonFrame::kInit, 307, 188, 192, kMapBalloonLayer},
    {"town", EMapBalloonFrame::kInit, 370, 208, 272, kMapBalloonLayer},
    {"gate", EMapBalloonFrame::kInit, 373, 160, 68, kMapBalloonLayer},
    {"region", EMapBalloonFrame::kPlain, 306, 66, 36, kMapBalloonLayer},
    {"army", EMapBalloonFrame::kInit, 338, 188, 180, kMapBalloonLayer},
    {"officer", EMapBalloonFrame::kInit, 305, 158, 84, kMapBalloonLayer},
    {"appointment", EMapBalloonFrame::kInitOwnControls, 308, 326, 156, kMapBalloonLayer},
    {"city work", EMapBalloonFrame::kInit, 307, 184, 108, kMapBalloonLayer},
    {"training", EMapBalloonFrame::kInit, 307, 290, 108, kMapBalloonLayer},
    {"diplomacy", EMapBalloonFrame::kInit, 307, 310, 108, kMapBalloonLayer},
    {"council", EMapBalloonFrame::kInit, 307, 516, 172, kMapBalloonLayer},
    {"diplomacy city", EMapBalloonFrame::kInit, 307, 440, 166, kMapBalloonLayer},
}};

// The row of a slot; a slot outside 0-11 reads as a row of id -1 and size 0 x 0.
[[nodiscard]] const SMapBalloonRow& GetMapBalloonRow(int slot);

// A balloon's shape from its row: its control id, the rectangle (0, 0, width, height) and its
// layer. Its constructor gives it the layer (so that an Init frame's set control joins that
// layer) and its set-up the id and rectangle; nothing changes for a slot outside 0-11.
void ApplyMapBalloonRow(CCmnWindow& window, int slot);
