// The boundary of the battle area: a faint grey band laid along the four edges of the area the
// stage's battle record gives (its width and depth in cells, centred in the stage's grid), lighter
// on its outer side. The heights along the edges are sampled once a battle, every quarter cell;
// the band is written into a quad batch each frame, facing the camera, and drawn by the battle
// root's draw step. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "battle/war_projectiles.h"

class CBattleAreaLineManager {
public:
    static constexpr int kSamplesPerEdge = 1024;
    static constexpr float kHeightLift = 50.0f;
    static constexpr float kSampleOffset = 4.0f;
    static constexpr float kNearBand = 32.0f;
    static constexpr float kFarBand = 64.0f;
    static constexpr std::uint32_t kInnerColour = 0x10404040u;
    static constexpr std::uint32_t kOuterColour = 0x30606060u;
    // The edges: near z, far z, near x, far x.
    static constexpr int kEdges = 4;

    // One quarter cell of an edge: where it runs along the edge, and the heights half the band
    // inside and outside at its two ends.
    struct SSample {
        float from = 0.0f;
        float to = 0.0f;
        float innerFrom = 0.0f;
        float outerFrom = 0.0f;
        float innerTo = 0.0f;
        float outerTo = 0.0f;
    };
    struct SEdge {
        // The edge line's x (edges along z) or z (edges along x), and the inward direction (+1, -1).
        float line = 0.0f;
        float inward = 1.0f;
        bool alongX = true;
        std::vector<SSample> samples;
    };
    // The area's world bounds.
    struct SArea {
        float minX = 0.0f;
        float maxX = 0.0f;
        float minZ = 0.0f;
        float maxZ = 0.0f;
    };

    // The batch's room for a battle (once).
    void Open();
    // The samples and the batch let go (the battle's end).
    void Release();
    // Once a frame: the samples taken the first time (nothing for a stage above 89), then the band
    // written into the batch.
    void Update();
    // The batch drawn when the samples are taken.
    void Draw();

    [[nodiscard]] bool IsBuilt() const { return built_ != 0; }
    [[nodiscard]] const SEdge& Edge(int e) const { return edges_[static_cast<std::size_t>(e)]; }
    [[nodiscard]] const SArea& Area() const { return area_; }
    [[nodiscard]] const CArrowLine& Batch() const { return batch_; }
    // The band's width: 32 while the battle camera is at its closest, else 64.
    [[nodiscard]] static float BandWidth();

private:
    void BuildEdgeSamples();

    std::uint8_t built_ = 0;
    std::array<SEdge, kEdges> edges_{};
    SArea area_{};
    CArrowLine batch_;
};
