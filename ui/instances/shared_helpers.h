// Small helpers shared across the program: float and angle helpers of the map and battle code,
// the table of system messages and the defaults of two small argument records.
#pragma once

#include <array>
#include <cstdint>

class CBushou;
class CPrimStretch3;
class CPrimStretch9;
class CStrategyWinMgr;

namespace vhgl {
class CEffectContainer;
}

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

// The dialog button bars: an entry of the two-button bar (the bar, then its buttons 1 and 2), of
// the three-button bar, and button 1 of the one-button bar, truncated to integers. An entry the
// bar lacks gives an empty rectangle.
void GetLayoutRectI(int entry, std::int32_t (&out)[4]);
void GetLayoutRectI3(int entry, std::int32_t (&out)[4]);
void GetLayoutRectI1(std::int32_t (&out)[4]);

// Shows the text with the map camera on the city (0-59; any other place moves nothing), the
// camera put back afterwards; during a running battle only the text. Plain: the speakers are
// cleared first (ShowMessage), else the current speakers stay (ShowMessageWait). The text is cut
// to 256 bytes on a character boundary.
void ShowMessageAtCity(int place, const char* text, bool plain);

// The strategy screen's display switch D2 or its override flag is set.
[[nodiscard]] bool IsMapSwitchD2OrOverride(const CStrategyWinMgr& screen);

// The value to every effect of the set, in order (none: nothing).
void SetEffectSetParam(vhgl::CEffectContainer* set, float value);

// A 3-slice's four screen sizes and its slices in the atlas (the first three: the prim keeps
// three) and the atlas size; a 9-slice's six of each and the atlas size.
void SetPrimRect4(CPrimStretch3* prim, const float (&rect)[4], const float (&size)[2]);
void SetPrimRect6(CPrimStretch9* prim, const float (&rect)[6], const float (&size)[2]);
