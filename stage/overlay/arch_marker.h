// The arcs over the map: coloured ribbons that leap from one place to another along a parabola,
// fading in and out at their ends, a core band with a rim band on each side coloured by the arc's
// kind. The balloons open the marker each frame, add the arcs they want and close it; the stage's
// marker pass draws what was added once and empties the list. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/system/math_types.h"
#include "stage/core/stage_base.h"

class CPlaceFunc;
class CStageResource;
namespace vhgl {
class CDX9GraphicsDevice;
class CDX9IndexStream;
class CDX9VertexDeclaration;
class CDX9VertexStream;
}  // namespace vhgl

class CArchMarker : public CStageBase {
public:
    static constexpr std::uint32_t kMaxQuads = 1024;
    static constexpr std::uint32_t kQuadsPerArc = 60;
    static constexpr std::uint32_t kSamples = 21;
    static constexpr std::int32_t kVertexBytes = 65536;
    static constexpr std::int32_t kIndexBytes = 12288;
    static constexpr std::uint32_t kStride = 16;
    // The stage shader kind the arcs draw with (the constant-colour shader).
    static constexpr int kShaderKind = 12;
    static constexpr int kKinds = 8;
    // The kind of an arc from a city to a road node.
    static constexpr int kNodeArcKind = 2;
    // How far above their computed heights the arcs are drawn.
    static constexpr float kDrawLift = 10.0f;

    struct SVertex {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        // alpha << 24 | c1 << 16 | c2 << 8 | c3
        std::uint32_t color = 0;
    };

    // A kind's colours (c1, c2, c3 as they go into the colour word), no alpha; 0 for a kind
    // outside 0-7.
    [[nodiscard]] static std::uint32_t CoreColor(int kind);
    [[nodiscard]] static std::uint32_t RimColor(int kind);
    // The alpha of sample point n (0-20) of an arc: 51 x min(n, 20 - n, 5).
    [[nodiscard]] static std::uint32_t SampleAlpha(std::uint32_t n);

    // The declaration of the marker's vertices (position, three floats at 0; an A8R8G8B8 colour at
    // 12) from the graphics device; null without one. The caller hands its reference to Setup.
    [[nodiscard]] static vhgl::CDX9VertexDeclaration* CreateVertexDeclaration();

    CArchMarker();
    virtual ~CArchMarker();

    // The stage's set-up: the resources and the vertex declaration kept (the marker takes over
    // the declaration's reference), then Create.
    bool Setup(CStageResource* stageResources, vhgl::CDX9VertexDeclaration* declaration);
    // The vertex declaration and both streams let go (an open lock closed first).
    void Release();
    // The dynamic vertex stream and the index stream with the quads' pattern; false without a
    // device or when a stream cannot be made.
    bool Create();
    // Nested: the first level empties the list and locks the vertex stream (without a stream the
    // marker writes into its own copy, which nothing draws; when the lock fails nothing is written).
    void Begin();
    // The last level unlocks the vertex stream; an End without a Begin does nothing.
    void End();
    // An arc between the city objects of two places' cities (a town's is its home city), reached
    // through the cities' own nodes; nothing without room for 60 quads, for a missing place, or a
    // place of no city 0-59 or one whose city has no object.
    void AddCityArc(const CPlaceFunc* placeA, const CPlaceFunc* placeB, int kind);
    // From a place's city, as above, to the building object at the target's road node (a node
    // number of 0-2499), always kind 2.
    void AddNodeArc(const CPlaceFunc* place, const CPlaceFunc* target);
    // Writes 60 quads from one position to the other; false (nothing written) outside Begin and
    // End, without room for 60 more quads, or for a kind outside 0-7.
    bool BuildArc(const vhgl::S_VECTOR4& from, const vhgl::S_VECTOR4& to, int kind);
    // Draws the quads written (when both streams exist) and empties the list.
    void Draw(vhgl::CDX9GraphicsDevice* device);

    // The vertices written since Begin (for tests and the draw without a device).
    [[nodiscard]] const SVertex* Vertices() const { return writeCursor; }

    CStageResource* resources = nullptr;
    std::uint32_t quadCount = 0;
    vhgl::CDX9VertexStream* vertexStream = nullptr;
    vhgl::CDX9IndexStream* indexStream = nullptr;
    // The start of the locked vertex stream (or of the marker's own copy without a device); the
    // writes go on at quadCount x 4.
    SVertex* writeCursor = nullptr;
    vhgl::CDX9VertexDeclaration* vertexDeclaration = nullptr;
    std::int32_t lockCount = 0;

private:
    // Where Begin pointed writeCursor: the locked stream or the own copy.
    bool streamLocked_ = false;
    std::vector<SVertex> ownCopy_;
    bool setUp_ = false;
};
