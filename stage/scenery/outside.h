// The area around the playable map: flat calm water over seventeen rectangles at one height,
// fading out as the camera climbs.
#pragma once

#include <array>
#include <cstdint>

#include "stage/core/stage_base.h"

class CStageDesc;
class CStageResource;
namespace vhgl {
class CDX9GraphicsDevice;
class CDX9IndexStream;
class CDX9TexContext;
class CDX9VertexDeclaration;
class CDX9VertexStream;
}  // namespace vhgl

inline constexpr std::uint32_t kOutsideRectCount = 17;
inline constexpr std::uint32_t kOutsideVertexCount = kOutsideRectCount * 4;
inline constexpr std::uint32_t kOutsideIndexCount = kOutsideRectCount * 4 + (kOutsideRectCount - 1) * 2;
// Up to this distance from what it looks at the camera sees the outside water whole; from the
// far one on not at all.
inline constexpr float kOutsideFullDistance = 48000.0f;
inline constexpr float kOutsideGoneDistance = 156600.0f;

// x0, z0, x1, z1 in world units.
struct SOutsideRect {
    float x0 = 0.0f;
    float z0 = 0.0f;
    float x1 = 0.0f;
    float z1 = 0.0f;
};

// Position, the normal as four halves (0, 1, 0, 0) and the colour (white).
struct SOutsideVertex {
    float position[3];
    std::uint16_t normal[4];
    std::uint32_t color;
};
static_assert(sizeof(SOutsideVertex) == 24);

using OutsideRects = std::array<SOutsideRect, kOutsideRectCount>;

// The description's outside list (in blocks) in world units; entries past the list stay empty.
[[nodiscard]] OutsideRects OutsideRectsOf(const CStageDesc& desc);
// The outside water's height: the level of a coarse water byte of 3.
[[nodiscard]] float OutsideWaterHeight(const CStageDesc& desc);
// Every rectangle a quad at height h, all of them one triangle strip joined by repeated indices.
void BuildOutsideMesh(const OutsideRects& rects, float h, SOutsideVertex vertices[kOutsideVertexCount],
                      std::uint16_t indices[kOutsideIndexCount]);
// How much of the water's alpha the camera's distance to what it looks at leaves: 1 up to
// kOutsideFullDistance, falling evenly to 0 at kOutsideGoneDistance.
[[nodiscard]] float OutsideFade(float cameraDistance);

class COutside : public CStageBase {
public:
    COutside();
    virtual ~COutside();

    // The rectangles from the terrain's outside list, the mesh built, both flags set. True.
    bool Setup(CStageDesc& desc, CStageResource& resources);
    // The declaration and both streams made again (also on a device reset).
    void BuildMesh();
    // The streams and the declaration let go (also on a device loss).
    void Release();
    void Draw(vhgl::CDX9GraphicsDevice* device);

    [[nodiscard]] const OutsideRects& Rects() const { return rects_; }
    [[nodiscard]] vhgl::CDX9VertexStream* VertexStream() const { return vertexStream_; }
    [[nodiscard]] vhgl::CDX9IndexStream* IndexStream() const { return indexStream_; }
    [[nodiscard]] std::uint32_t VertexCount() const { return vertexCount_; }
    [[nodiscard]] std::uint32_t IndexCount() const { return indexCount_; }

    // Drawn only while set: on the land map while the camera is near (the detail selection
    // writes it every frame); a battle map clears both.
    std::uint8_t enabled = 0;
    std::uint8_t allowed = 0;

private:
    void ReleaseMesh();

    CStageDesc* desc_ = nullptr;
    CStageResource* resources_ = nullptr;
    OutsideRects rects_{};
    vhgl::CDX9VertexDeclaration* declaration_ = nullptr;
    vhgl::CDX9VertexStream* vertexStream_ = nullptr;
    vhgl::CDX9IndexStream* indexStream_ = nullptr;
    // The reflection's target as the water shader reads it, while it draws.
    vhgl::CDX9TexContext* reflection_ = nullptr;
    std::uint32_t vertexCount_ = 0;
    std::uint32_t indexCount_ = 0;
    bool setUp_ = false;
};
