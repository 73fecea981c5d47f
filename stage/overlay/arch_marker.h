// The arcs over the map: coloured ribbons that leap from one place to another along a parabola,
// fading in and out at their ends, a core band with a rim band on each side coloured by the arc's
// kind. The balloons open the marker each frame, add the arcs they want and close it; the stage's
// marker pass draws what was added once and empties the list. Main thread only.
#pragma once

#include <cstdint>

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
    static constexpr std::int32_t kVertexBytes = 65536;
    static constexpr std::int32_t kIndexBytes = 12288;
    static constexpr std::uint32_t kStride = 16;
    // The stage shader kind the arcs draw with (the constant-colour shader).
    static constexpr int kShaderKind = 12;
    static constexpr int kKinds = 8;

    struct SVertex {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        // alpha << 24 | c1 << 16 | c2 << 8 | c3
        std::uint32_t color = 0;
    };

    CArchMarker();
    virtual ~CArchMarker();

    // The stage's set-up: the resources and the vertex declaration kept, then Create.
    bool Setup(CStageResource* stageResources, vhgl::CDX9VertexDeclaration* declaration);
    // The vertex declaration and both streams let go.
    void Release();
    // The dynamic vertex stream and the index stream with the quads' pattern; false without a
    // device or when a stream cannot be made.
    bool Create();
    // Nested: the first level empties the list and locks the vertex stream.
    void Begin();
    void End();
    // An arc between the positions of two places' city objects; nothing without room for 60
    // quads or with a place that is not a city.
    void AddCityArc(const CPlaceFunc* placeA, const CPlaceFunc* placeB, int kind);
    // From a city to the building object of a place's road node, always kind 2.
    void AddNodeArc(const CPlaceFunc* place, const CPlaceFunc* target);
    // Writes 60 quads from one position to the other; true.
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
};
