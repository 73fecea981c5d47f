// The battle display setting: the one switch of the battle screen the player sets (full or compact
// unit plates) and, once a frame after the camera is known, the layout of the unit plates: which
// units get a plate, where their anchors fall on the screen, overlapping plates pushed apart, how
// fast a plate may follow its unit, each chosen unit handed to one of the 48 unit plates and the
// plates left over closed. The setting lives from the strategy frame's set-up to its leave, so the
// style carries over from one battle to the next. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/system/math_types.h"

class CWarUnit;

inline constexpr int kPlateCandidates = 20;
inline constexpr float kPlateBox = 32.0f;
inline constexpr int kPlatePushLimit = 1000;
inline constexpr float kPlateSlide = 30.0f;
inline constexpr float kPlateCameraCutoff = 30000.0f;

struct SPlateCandidate {
    CWarUnit* unit = nullptr;
    std::array<float, 4> anchor{};
};

struct SPlacedPlate {
    CWarUnit* unit = nullptr;
    std::array<float, 4> anchor{};
    std::array<float, 4> position{};
    // The unit's distance from the camera's eye.
    float eyeDistance = 0.0f;
};

// Pushes overlapping 32 x 32 plate boxes apart, first overlapping pair first, starting over after
// every push: at nearly one distance (under 2000 apart) side by side as their anchors stand,
// otherwise the farther plate above. Stops after the 1001st push; returns the pushes made.
int SeparateOverlappingPlates(SPlacedPlate* plates, int count);

// Where a plate goes this frame: the last position carried along with the camera (last position +
// current projection - last projection) and then at most 30 units towards the new position.
[[nodiscard]] std::array<float, 2> SmoothPlatePosition(const std::array<float, 2>& last, const std::array<float, 2>& lastProjection,
                                                       const std::array<float, 2>& projection, const std::array<float, 2>& wanted);

// A tactic being aimed: its acting unit, its side filter (1 the player's side, 2 the other, else
// both) and its range (0: no filter).
struct SPlateTacticFilter {
    const CWarUnit* actor = nullptr;
    int side = 0;
    float range = 0.0f;
};
// The unit keeps its plate under the filter: the actor and units with a bond assist always; others
// must match the side and stand within range of the actor.
[[nodiscard]] bool PassesPlateTacticFilter(const SPlateTacticFilter& filter, const CWarUnit* unit);

class CWarViewSettings {
public:
    // Built with the battle objects; the style full.
    static CWarViewSettings* Create();
    static void Destroy();

    void TogglePlates();
    // A speech line that has shown its time is emptied (text, timer and duration).
    static void EndFinishedSpeech(const std::array<CWarUnit*, 21>& units);
    void LayoutUnitPlates();
    // The layout's steps.
    int CollectPlateCandidates(std::array<SPlateCandidate, kPlateCandidates>& out);
    int ProjectPlateCandidates(const std::array<SPlateCandidate, kPlateCandidates>& candidates, int count,
                               std::array<SPlacedPlate, kPlateCandidates>& out);
    void SmoothPlatePositions(std::array<SPlacedPlate, kPlateCandidates>& placed, int count);

    float cameraDistance = 0.0f;
    std::uint8_t plateStyle = 1;
};

[[nodiscard]] CWarViewSettings* GetWarViewSettings();
// Projects the point through the matrix to pixels (x, y, depth, w); false when w is 0.
bool ProjectPlatePoint(const vhgl::S_MATRIX& matrix, const std::array<float, 4>& world, std::array<float, 4>& out);
