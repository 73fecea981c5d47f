// Small helpers shared across the program: float and angle helpers of the map and battle code,
// the table of system messages and the defaults of two small argument records.
#pragma once

#include <array>
#include <cstdint>

class CBushou;

[[nodiscard]] float AbsF(float value);
// The angle brought into [-pi, pi): below -pi a full turn is added, at or above pi one taken.
[[nodiscard]] float WrapAngle(float angle);

struct SPoint3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
// The heading from one point to the other on the ground (y is ignored), from the +z axis toward
// +x; 0 when the two lie (almost) on one spot.
[[nodiscard]] float GetYawBetween(const SPoint3& from, const SPoint3& to);
// Rotation about the z axis, rows (c, s, 0, 0), (-s, c, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1).
void MakeRotationZ(std::array<float, 16>& out, float angle);

// The system message of the id (0-399); the empty text for an id without one.
[[nodiscard]] const char* GetSystemMessage(int id);

// The argument record of an intimacy change, with its defaults.
struct SIntimacyChange {
    CBushou* officer = nullptr;
    CBushou* other = nullptr;
    std::int32_t kind = 0;
    std::int32_t amount = 0;
    std::uint8_t flagA = 1;
    std::int32_t value = 0;
    std::int32_t valueB = 3;
    std::int32_t valueC = 3;
    std::int32_t valueD = 0;
    std::uint8_t flagB = 1;
};

// A slot record of the one-on-one event screens.
struct SEventSlotRecord {
    std::array<std::int32_t, 11> words{};
};
// First word 0, the next two -1, the other eight 0.
void InitEventSlotRecord(SEventSlotRecord* record);
