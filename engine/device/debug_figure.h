// Debug figures: two ready-made meshes for helpers and markers, a flat rectangle and a sphere, each
// built once into a static vertex stream (the sphere also into a static 32-bit index stream) with
// its colour baked into the vertices, and drawn with one call on the device they were built for.
#pragma once

#include <cstdint>

#include "engine/system/allocator.h"
#include "engine/system/resource.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9IndexStream;
class CDX9VertexDeclaration;
class CDX9VertexStream;

// The allocation tag of figures and of their scratch blocks.
inline constexpr S_ALLOC_TAG kFigureTag{kAllocCategoryDebug, 0};

// The plane's vertex, 36 bytes: position, normal, colour (bytes red, green, blue, alpha), texture
// coordinate.
struct S_FIGURE_PLANE_VERTEX {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float texCoord[2];
};
static_assert(sizeof(S_FIGURE_PLANE_VERTEX) == 36);

// The sphere's vertex, 28 bytes: position, normal, colour.
struct S_FIGURE_SPHERE_VERTEX {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
};
static_assert(sizeof(S_FIGURE_SPHERE_VERTEX) == 28);

inline constexpr std::uint32_t kFigurePlaneVertexCount = 6;
inline constexpr std::int32_t kFigureMinSlices = 3;
inline constexpr std::int32_t kFigureMinStacks = 2;
// What the fifth slot of both figures answers.
inline constexpr std::uint32_t kFigureKind = 3;

// The sphere's counts, slices and stacks raised to their minimums first: s x (t - 1) + 2 vertices
// and 6 x s x (t - 1) indices.
[[nodiscard]] std::uint64_t FigureSphereVertexCount(std::int32_t slices, std::int32_t stacks);
[[nodiscard]] std::uint64_t FigureSphereIndexCount(std::int32_t slices, std::int32_t stacks);

class CFigureBase : public CResource {
public:
    // Runs the destructor and gives the memory back to the figure's allocator.
    void OnLastRelease() override;
    // Draws the figure on its device; true.
    virtual bool Draw() = 0;
    // Both figures answer kFigureKind.
    [[nodiscard]] virtual std::uint32_t GetKind() const = 0;

    [[nodiscard]] CDX9GraphicsDevice* GetDevice() const { return device_; }
    [[nodiscard]] IMemoryAllocator* GetAllocator() const { return allocator_; }
    [[nodiscard]] CDX9VertexDeclaration* GetVertexDeclaration() const { return declaration_; }
    [[nodiscard]] CDX9VertexStream* GetVertexStream() const { return vertexStream_; }
    [[nodiscard]] CDX9IndexStream* GetIndexStream() const { return indexStream_; }
    // Bytes red, green, blue, alpha in memory (red in the low byte).
    [[nodiscard]] std::uint32_t GetColor() const { return color_; }

protected:
    CFigureBase(CDX9GraphicsDevice* device, IMemoryAllocator* allocator, std::uint32_t color);
    // Releases the streams, the declaration (through the device) and the device reference.
    ~CFigureBase() override;

    CDX9GraphicsDevice* device_ = nullptr;  // one reference held
    IMemoryAllocator* allocator_ = nullptr;
    CDX9VertexDeclaration* declaration_ = nullptr;
    CDX9VertexStream* vertexStream_ = nullptr;
    CDX9IndexStream* indexStream_ = nullptr;
    std::uint32_t color_ = 0xFF000000u;

    friend struct S_FIGURE_BUILDER;
};

class CFigurePlane final : public CFigureBase {
public:
    // Binds the declaration and the stream (stride 36) and draws the two triangles.
    bool Draw() override;
    [[nodiscard]] std::uint32_t GetKind() const override { return kFigureKind; }

private:
    friend struct S_FIGURE_BUILDER;
    using CFigureBase::CFigureBase;
    ~CFigurePlane() override;
};

class CFigureSphere final : public CFigureBase {
public:
    // Binds the index stream, the declaration and the stream (stride 28) and draws every triangle.
    bool Draw() override;
    [[nodiscard]] std::uint32_t GetKind() const override { return kFigureKind; }

    // As built (raised to at least 3 slices and 2 stacks).
    [[nodiscard]] std::int32_t GetSlices() const { return slices_; }
    [[nodiscard]] std::int32_t GetStacks() const { return stacks_; }

private:
    friend struct S_FIGURE_BUILDER;
    using CFigureBase::CFigureBase;
    ~CFigureSphere() override;

    std::int32_t slices_ = kFigureMinSlices;
    std::int32_t stacks_ = kFigureMinStacks;
};

// A w x h rectangle in the XY plane facing +Z, centred on the origin. allocator null: the system's
// current allocator; scratch null: the stream is filled through a lock instead of from a scratch
// block. Null on any failure.
[[nodiscard]] CFigurePlane* CreateFigurePlane(CDX9GraphicsDevice* device, IMemoryAllocator* allocator,
                                              std::uint32_t color, float width, float height,
                                              IMemoryAllocator* scratch);
// A sphere of that radius around the origin, slices raised to at least 3 and stacks to at least 2.
// Null on any failure, and for counts whose buffers would not fit the allocators' sizes.
[[nodiscard]] CFigureSphere* CreateFigureSphere(CDX9GraphicsDevice* device, IMemoryAllocator* allocator,
                                                std::uint32_t color, float radius, std::int32_t slices,
                                                std::int32_t stacks, IMemoryAllocator* scratch);

}  // namespace vhgl
