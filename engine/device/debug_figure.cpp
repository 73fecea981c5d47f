#include "engine/device/debug_figure.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/vertex_decl.h"
#include "engine/system/system.h"

namespace vhgl {
namespace {

// The device's primitive code of a triangle list.
constexpr std::uint32_t kTriangleListCode = 3;
constexpr float kPi = 3.14159265358979f;
// The largest buffer the allocators and the streams can describe.
constexpr std::uint64_t kMaxBufferBytes = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

constexpr S_DX9_VERTEX_ELEMENT kPlaneElements[] = {
    {0, 0, kElementFloat3, 0, kUsagePosition, 0},
    {0, 12, kElementFloat3, 0, kUsageNormal, 0},
    {0, 24, kElementUByte4Norm, 0, kUsageColor, 0},
    {0, 28, kElementFloat2, 0, kUsageTexCoord, 0},
};

constexpr S_DX9_VERTEX_ELEMENT kSphereElements[] = {
    {0, 0, kElementFloat3, 0, kUsagePosition, 0},
    {0, 12, kElementFloat3, 0, kUsageNormal, 0},
    {0, 24, kElementUByte4Norm, 0, kUsageColor, 0},
};

std::int32_t RaisedSlices(std::int32_t slices) { return slices < kFigureMinSlices ? kFigureMinSlices : slices; }
std::int32_t RaisedStacks(std::int32_t stacks) { return stacks < kFigureMinStacks ? kFigureMinStacks : stacks; }

void SetColor(std::uint8_t out[4], std::uint32_t color) { std::memcpy(out, &color, sizeof color); }

void BuildPlaneVertices(void* memory, std::uint32_t color, float width, float height) {
    const float x = width * 0.5f;
    const float y = height * 0.5f;
    struct S_CORNER {
        float x, y, u, v;
    };
    const S_CORNER corners[kFigurePlaneVertexCount] = {
        {-x, y, 0.0f, 0.0f}, {-x, -y, 0.0f, 1.0f}, {x, -y, 1.0f, 1.0f},
        {x, y, 1.0f, 0.0f},  {-x, y, 0.0f, 0.0f},  {x, -y, 1.0f, 1.0f},
    };
    auto* vertices = static_cast<S_FIGURE_PLANE_VERTEX*>(memory);
    for (std::uint32_t i = 0; i < kFigurePlaneVertexCount; ++i) {
        S_FIGURE_PLANE_VERTEX& v = vertices[i];
        v.position[0] = corners[i].x;
        v.position[1] = corners[i].y;
        v.position[2] = 0.0f;
        v.normal[0] = 0.0f;
        v.normal[1] = 0.0f;
        v.normal[2] = 1.0f;
        SetColor(v.color, color);
        v.texCoord[0] = corners[i].u;
        v.texCoord[1] = corners[i].v;
    }
}

void SetSphereVertex(S_FIGURE_SPHERE_VERTEX& v, float nx, float ny, float nz, float radius, std::uint32_t color) {
    v.normal[0] = nx;
    v.normal[1] = ny;
    v.normal[2] = nz;
    v.position[0] = nx * radius;
    v.position[1] = ny * radius;
    v.position[2] = nz * radius;
    SetColor(v.color, color);
}

void BuildSphereVertices(void* memory, std::uint32_t color, float radius, std::int32_t slices, std::int32_t stacks) {
    auto* v = static_cast<S_FIGURE_SPHERE_VERTEX*>(memory);
    SetSphereVertex(*v++, 0.0f, 1.0f, 0.0f, radius, color);
    for (std::int32_t i = 1; i < stacks; ++i) {
        const float phi = static_cast<float>(i) * kPi / static_cast<float>(stacks);
        for (std::int32_t j = 0; j < slices; ++j) {
            const float theta = static_cast<float>(j) * 2.0f * kPi / static_cast<float>(slices);
            float nx = std::cos(theta) * std::sin(phi);
            float ny = std::cos(phi);
            float nz = std::sin(theta) * std::sin(phi);
            const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (length > 0.0f) {
                nx /= length;
                ny /= length;
                nz /= length;
            }
            SetSphereVertex(*v++, nx, ny, nz, radius, color);
        }
    }
    SetSphereVertex(*v, 0.0f, -1.0f, 0.0f, radius, color);
}

void BuildSphereIndices(void* memory, std::int32_t slices, std::int32_t stacks) {
    auto* out = static_cast<std::uint32_t*>(memory);
    const auto s = static_cast<std::uint32_t>(slices);
    const auto t = static_cast<std::uint32_t>(stacks);
    auto triangle = [&out](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        *out++ = a;
        *out++ = b;
        *out++ = c;
    };
    for (std::uint32_t j = 0; j < s; ++j) triangle(0, (j + 1) % s + 1, j + 1);
    for (std::uint32_t k = 0; k + 2 < t; ++k) {
        for (std::uint32_t j = 0; j < s; ++j) {
            const std::uint32_t a = k * s + j + 1;
            const std::uint32_t b = k * s + (j + 1) % s + 1;
            triangle(a, b, a + s);
            triangle(b, b + s, a + s);
        }
    }
    const std::uint32_t bottom = s * (t - 1) + 1;
    const std::uint32_t lastRing = s * (t - 2) + 1;
    for (std::uint32_t j = 0; j < s; ++j) triangle(bottom, lastRing + j, lastRing + (j + 1) % s);
}

// A static stream of bytes filled by fill: from a scratch block when there is a scratch
// allocator, otherwise through a lock of the whole (empty) stream.
template <class Stream, class Create, class Fill>
Stream* MakeStaticStream(IMemoryAllocator* scratch, std::uint32_t bytes, Create create, Fill fill) {
    if (scratch != nullptr) {
        void* block = scratch->Alloc(static_cast<std::int32_t>(bytes), kFigureTag);
        if (block == nullptr) return nullptr;
        fill(block);
        Stream* stream = create(block);
        scratch->Free(block);
        return stream;
    }
    Stream* stream = create(nullptr);
    if (stream == nullptr) return nullptr;
    void* data = stream->Lock(0, 0, 0);
    if (data == nullptr) {
        stream->Release();
        return nullptr;
    }
    fill(data);
    if (!stream->Unlock()) {
        stream->Release();
        return nullptr;
    }
    return stream;
}

}  // namespace

std::uint64_t FigureSphereVertexCount(std::int32_t slices, std::int32_t stacks) {
    const auto s = static_cast<std::uint64_t>(RaisedSlices(slices));
    const auto t = static_cast<std::uint64_t>(RaisedStacks(stacks));
    return s * (t - 1) + 2;
}

std::uint64_t FigureSphereIndexCount(std::int32_t slices, std::int32_t stacks) {
    const auto s = static_cast<std::uint64_t>(RaisedSlices(slices));
    const auto t = static_cast<std::uint64_t>(RaisedStacks(stacks));
    const std::uint64_t ring = s * (t - 1);  // below 2^62
    return ring > std::numeric_limits<std::uint64_t>::max() / 6 ? std::numeric_limits<std::uint64_t>::max() : 6 * ring;
}

// ---------------------------------------------------------------------------------------------
// The figures

CFigureBase::CFigureBase(CDX9GraphicsDevice* device, IMemoryAllocator* allocator, std::uint32_t color)
    : device_(device), allocator_(allocator), color_(color) {
    SetRefCount(1);
    device_->AddRef();
}

CFigureBase::~CFigureBase() {
    if (indexStream_ != nullptr) indexStream_->Release();
    if (vertexStream_ != nullptr) vertexStream_->Release();
    if (declaration_ != nullptr) device_->ReleaseDeviceResource(declaration_);
    indexStream_ = nullptr;
    vertexStream_ = nullptr;
    declaration_ = nullptr;
    device_->Release();
}

void CFigureBase::OnLastRelease() {
    IMemoryAllocator* allocator = allocator_;
    this->~CFigureBase();
    allocator->Free(this);
}

CFigurePlane::~CFigurePlane() = default;

CFigureSphere::~CFigureSphere() = default;

bool CFigurePlane::Draw() {
    if (device_->GetBoundVertexDeclaration() != declaration_) device_->SetVertexDeclaration(declaration_);
    device_->SetVertexStream(0, vertexStream_, sizeof(S_FIGURE_PLANE_VERTEX), 0);
    device_->Draw(kTriangleListCode, 0, kFigurePlaneVertexCount);
    return true;
}

bool CFigureSphere::Draw() {
    device_->SetIndexStream(indexStream_);
    if (device_->GetBoundVertexDeclaration() != declaration_) device_->SetVertexDeclaration(declaration_);
    device_->SetVertexStream(0, vertexStream_, sizeof(S_FIGURE_SPHERE_VERTEX), 0);
    const auto vertices = static_cast<std::uint32_t>(FigureSphereVertexCount(slices_, stacks_));
    const auto indices = static_cast<std::uint32_t>(FigureSphereIndexCount(slices_, stacks_));
    device_->DrawIndexed(kTriangleListCode, 0, vertices, 0, indices);
    return true;
}

// Builds figures in allocator memory: the constructors are the figures' own.
struct S_FIGURE_BUILDER {
    template <class Figure>
    static Figure* Allocate(CDX9GraphicsDevice* device, IMemoryAllocator* allocator, std::uint32_t color) {
        if (device == nullptr || allocator == nullptr) return nullptr;
        void* memory = allocator->Alloc(static_cast<std::int32_t>(sizeof(Figure)), kFigureTag);
        if (memory == nullptr) return nullptr;
        return new (memory) Figure(device, allocator, color);
    }

    static bool BuildPlane(CFigurePlane* plane, float width, float height, IMemoryAllocator* scratch) {
        CDX9GraphicsDevice* device = plane->device_;
        const std::uint32_t bytes = kFigurePlaneVertexCount * sizeof(S_FIGURE_PLANE_VERTEX);
        plane->vertexStream_ = MakeStaticStream<CDX9VertexStream>(
            scratch, bytes, [&](const void* data) { return device->CreateVertexStream(data, bytes, 0); },
            [&](void* memory) { BuildPlaneVertices(memory, plane->color_, width, height); });
        if (plane->vertexStream_ == nullptr) return false;
        plane->declaration_ = device->GetVertexDeclaration(kPlaneElements, std::size(kPlaneElements));
        return plane->declaration_ != nullptr;
    }

    static bool BuildSphere(CFigureSphere* sphere, float radius, std::int32_t slices, std::int32_t stacks,
                            IMemoryAllocator* scratch) {
        CDX9GraphicsDevice* device = sphere->device_;
        const std::int32_t s = sphere->slices_ = RaisedSlices(slices);
        const std::int32_t t = sphere->stacks_ = RaisedStacks(stacks);
        // Counts whose buffers the allocators cannot describe are refused before anything is
        // sized from them.
        const std::uint64_t vertexCount = FigureSphereVertexCount(s, t);
        const std::uint64_t indexCount = FigureSphereIndexCount(s, t);
        if (vertexCount > kMaxBufferBytes / sizeof(S_FIGURE_SPHERE_VERTEX) ||
            indexCount > kMaxBufferBytes / sizeof(std::uint32_t)) {
            return false;
        }
        const std::uint64_t vertexBytes = vertexCount * sizeof(S_FIGURE_SPHERE_VERTEX);
        const std::uint64_t indexBytes = indexCount * sizeof(std::uint32_t);

        const auto vbytes = static_cast<std::uint32_t>(vertexBytes);
        sphere->vertexStream_ = MakeStaticStream<CDX9VertexStream>(
            scratch, vbytes, [&](const void* data) { return device->CreateVertexStream(data, vbytes, 0); },
            [&](void* memory) { BuildSphereVertices(memory, sphere->color_, radius, s, t); });
        if (sphere->vertexStream_ == nullptr) return false;

        sphere->declaration_ = device->GetVertexDeclaration(kSphereElements, std::size(kSphereElements));
        if (sphere->declaration_ == nullptr) return false;

        const auto ibytes = static_cast<std::uint32_t>(indexBytes);
        sphere->indexStream_ = MakeStaticStream<CDX9IndexStream>(
            scratch, ibytes,
            [&](const void* data) { return device->CreateIndexStream(data, ibytes, kIndexFormat32, 0); },
            [&](void* memory) { BuildSphereIndices(memory, s, t); });
        return sphere->indexStream_ != nullptr;
    }
};

CFigurePlane* CreateFigurePlane(CDX9GraphicsDevice* device, IMemoryAllocator* allocator, std::uint32_t color,
                                float width, float height, IMemoryAllocator* scratch) {
    CFigurePlane* plane = S_FIGURE_BUILDER::Allocate<CFigurePlane>(device, ResolveAllocator(allocator), color);
    if (plane == nullptr) return nullptr;
    if (!S_FIGURE_BUILDER::BuildPlane(plane, width, height, scratch)) {
        plane->Release();
        return nullptr;
    }
    return plane;
}

CFigureSphere* CreateFigureSphere(CDX9GraphicsDevice* device, IMemoryAllocator* allocator, std::uint32_t color,
                                  float radius, std::int32_t slices, std::int32_t stacks, IMemoryAllocator* scratch) {
    CFigureSphere* sphere = S_FIGURE_BUILDER::Allocate<CFigureSphere>(device, ResolveAllocator(allocator), color);
    if (sphere == nullptr) return nullptr;
    if (!S_FIGURE_BUILDER::BuildSphere(sphere, radius, slices, stacks, scratch)) {
        sphere->Release();
        return nullptr;
    }
    return sphere;
}

}  // namespace vhgl
