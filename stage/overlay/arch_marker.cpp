// The arcs over the map (see arch_marker.h).
#include "stage/overlay/arch_marker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "app/game_heap.h"
#include "data/city.h"
#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/vertex_decl.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/matrix.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "platform/gfx/types.h"
#include "render/scene_shader.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/objects/artificial_object.h"
#include "stage/scenery/stage_resource.h"
#include "stage/scenery/stage_shaders.h"

namespace {

constexpr float kArchPi = 3.14159265358979f;
// Below this a difference counts as none (the arc then heads along +z).
constexpr float kArchTinyStep = 1.1920929e-5f;
// The core band's half-width is the eye's distance to the point it looks at over this; the rims
// run from the core's edge out to this times its half-width.
constexpr float kArchWidthDivisor = 300.0f;
constexpr float kArchRimFactor = 1.3f;
// The ends are lifted off the ground by one unit; the apex rises a quarter of the arc's length
// over the higher end, at most this.
constexpr float kArchEndLift = 1.0f;
constexpr float kArchRiseShare = 0.25f;
constexpr float kArchMaxRise = 5000.0f;
constexpr std::uint32_t kArchSegments = CArchMarker::kSamples - 1;
constexpr std::uint32_t kArchAlphaStep = 51;
constexpr std::uint32_t kArchAlphaRamp = 5;
// Cities and road nodes in range.
constexpr int kArchCities = 60;
constexpr int kArchNodes = 2500;

// Device codes of the draw.
constexpr std::uint32_t kArchTriangleList = 3;
constexpr std::uint32_t kArchAlphaGreater = 4;
// The markers' material: the diffuse and ambient colours from the vertex.
constexpr std::uint32_t kArchMaterialFlags = 0x22;
constexpr std::uint32_t kArchVariant = 0;
constexpr std::uint32_t kArchSubVariant = 1;

// The kinds' colours as (c1, c2, c3): the core band's, then the rims'.
struct SArchKindColors {
    std::uint8_t core[3];
    std::uint8_t rim[3];
};
constexpr SArchKindColors kArchKindColors[CArchMarker::kKinds] = {
    {{54, 214, 57}, {19, 73, 20}},     {{128, 255, 128}, {255, 255, 128}}, {{54, 214, 57}, {19, 73, 20}},
    {{167, 167, 167}, {67, 67, 67}},   {{128, 255, 128}, {255, 255, 55}},  {{230, 53, 30}, {255, 255, 255}},
    {{229, 34, 34}, {255, 255, 255}},  {{27, 226, 27}, {255, 255, 255}},
};

const vhgl::S_DX9_VERTEX_ELEMENT kArchElements[] = {
    {0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0},
    {0, 12, vhgl::kElementColor, 0, vhgl::kUsageColor, 0},
};

std::uint32_t ArchColorWord(const std::uint8_t c[3]) {
    return std::uint32_t{c[0]} << 16 | std::uint32_t{c[1]} << 8 | std::uint32_t{c[2]};
}

// An angle brought into [-pi, pi).
float ArchWrapAngle(float a) {
    while (a >= kArchPi) a -= 2.0f * kArchPi;
    while (a < -kArchPi) a += 2.0f * kArchPi;
    return a;
}

// The world position an object's matrix places it at.
vhgl::S_VECTOR4 ArchObjectPosition(const CArtificialObject& object) {
    const vhgl::S_MATRIX& m = object.GetMatrix(0);
    return vhgl::S_VECTOR4{m.m[3][0], m.m[3][1], m.m[3][2], m.m[3][3]};
}

// The city object a place's city stands for, through the city's own node; null when the place
// names no city 0-59 or the city has no object on the map.
const CArtificialObject* ArchCityObjectOf(const CPlaceFunc* place) {
    if (place == nullptr) return nullptr;
    const CCity* city = place->GetCity();
    const int id = city != nullptr ? city->GetId() : -1;
    if (id < 0 || id >= kArchCities) return nullptr;
    const CNode* node = GetNode(static_cast<std::uint32_t>(id));
    return node != nullptr ? CityObjectOfPlace(node->GetTarget()) : nullptr;
}

// The building object at the road node a place is bound to; null without one.
const CArtificialObject* ArchNodeObjectOf(const CPlaceFunc* place) {
    if (place == nullptr || place->nodeIndex < 0 || place->nodeIndex >= kArchNodes) return nullptr;
    const CNode* node = GetNode(static_cast<std::uint32_t>(place->nodeIndex));
    return node != nullptr ? BuildingObjectOfPlace(node->GetTarget()) : nullptr;
}

// The eye's distance to the point the current view looks at.
float ArchViewDistance() {
    const CView& view = GetMainView();
    const float dx = view.eye.x - view.target.x;
    const float dy = view.eye.y - view.target.y;
    const float dz = view.eye.z - view.target.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The index pattern of the quads: quad q draws (4q, 4q+1, 4q+2) and (4q+2, 4q+1, 4q+3).
void ArchFillQuadIndices(std::uint16_t* out, std::uint32_t quads) {
    for (std::uint32_t q = 0; q < quads; ++q) {
        const auto base = static_cast<std::uint16_t>(4 * q);
        std::uint16_t* i = out + 6 * q;
        i[0] = base;
        i[1] = static_cast<std::uint16_t>(base + 1);
        i[2] = static_cast<std::uint16_t>(base + 2);
        i[3] = static_cast<std::uint16_t>(base + 2);
        i[4] = static_cast<std::uint16_t>(base + 1);
        i[5] = static_cast<std::uint16_t>(base + 3);
    }
}

}  // namespace

std::uint32_t CArchMarker::CoreColor(int kind) {
    return kind >= 0 && kind < kKinds ? ArchColorWord(kArchKindColors[kind].core) : 0;
}

std::uint32_t CArchMarker::RimColor(int kind) {
    return kind >= 0 && kind < kKinds ? ArchColorWord(kArchKindColors[kind].rim) : 0;
}

std::uint32_t CArchMarker::SampleAlpha(std::uint32_t n) {
    const std::uint32_t fromEnd = n <= kArchSegments ? kArchSegments - n : 0;
    return kArchAlphaStep * std::min({n, fromEnd, kArchAlphaRamp});
}

vhgl::CDX9VertexDeclaration* CArchMarker::CreateVertexDeclaration() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    return device != nullptr ? device->GetVertexDeclaration(kArchElements, std::size(kArchElements)) : nullptr;
}

CArchMarker::CArchMarker() = default;
CArchMarker::~CArchMarker() = default;

bool CArchMarker::Setup(CStageResource* stageResources, vhgl::CDX9VertexDeclaration* declaration) {
    resources = stageResources;
    // A set-up again without a release lets the reference it was given before go.
    if (vertexDeclaration != nullptr) {
        if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice()) (void)device->ReleaseDeviceResource(vertexDeclaration);
    }
    vertexDeclaration = declaration;
    quadCount = 0;
    lockCount = 0;
    writeCursor = nullptr;
    streamLocked_ = false;
    (void)Create();
    setUp_ = true;
    NoteStageStep("CArchMarker::Setup");
    return true;
}

void CArchMarker::Release() {
    if (streamLocked_ && vertexStream != nullptr) (void)vertexStream->Unlock();
    streamLocked_ = false;
    writeCursor = nullptr;
    lockCount = 0;
    quadCount = 0;
    if (vertexDeclaration != nullptr) {
        if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice()) (void)device->ReleaseDeviceResource(vertexDeclaration);
        vertexDeclaration = nullptr;
    }
    if (vertexStream != nullptr) (void)vertexStream->Release();
    if (indexStream != nullptr) (void)indexStream->Release();
    vertexStream = nullptr;
    indexStream = nullptr;
    ownCopy_ = {};
    resources = nullptr;
    if (setUp_) NoteStageStep("CArchMarker::Release");
    setUp_ = false;
}

bool CArchMarker::Create() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return false;
    if (vertexStream == nullptr) {
        vertexStream = device->CreateVertexStream(nullptr, kVertexBytes, vhgl::MakeStreamUsage(vhgl::kStreamKindDynamic, 0));
    }
    if (indexStream == nullptr) {
        // The pattern is built in a block of the game heap's work area, given back once the
        // stream holds it (the marker's own buffer when the heap has no room).
        void* block = GameHeapAlloc(16, kIndexBytes);
        std::vector<std::uint16_t> fallback;
        auto* indices = static_cast<std::uint16_t*>(block);
        if (indices == nullptr) {
            fallback.resize(kIndexBytes / 2);
            indices = fallback.data();
        }
        ArchFillQuadIndices(indices, kMaxQuads);
        indexStream = device->CreateIndexStream(indices, kIndexBytes, vhgl::kIndexFormat16, vhgl::MakeStreamUsage(0, 0));
        GameHeapFree(block);
    }
    return vertexStream != nullptr && indexStream != nullptr;
}

void CArchMarker::Begin() {
    if (lockCount == 0) {
        quadCount = 0;
        writeCursor = nullptr;
        streamLocked_ = false;
        if (vertexStream != nullptr) {
            writeCursor = static_cast<SVertex*>(vertexStream->Lock(0, 0, platform::gfx::kLockDiscard));
            streamLocked_ = writeCursor != nullptr;
        } else {
            ownCopy_.resize(kMaxQuads * 4);
            writeCursor = ownCopy_.data();
        }
    }
    ++lockCount;
}

void CArchMarker::End() {
    if (lockCount <= 0) return;
    if (--lockCount > 0) return;
    if (streamLocked_) {
        (void)vertexStream->Unlock();
        streamLocked_ = false;
        writeCursor = nullptr;
    }
}

void CArchMarker::AddCityArc(const CPlaceFunc* placeA, const CPlaceFunc* placeB, int kind) {
    if (quadCount + kQuadsPerArc >= kMaxQuads) return;
    const CArtificialObject* a = ArchCityObjectOf(placeA);
    const CArtificialObject* b = ArchCityObjectOf(placeB);
    if (a == nullptr || b == nullptr) return;
    (void)BuildArc(ArchObjectPosition(*a), ArchObjectPosition(*b), kind);
}

void CArchMarker::AddNodeArc(const CPlaceFunc* place, const CPlaceFunc* target) {
    if (quadCount + kQuadsPerArc >= kMaxQuads) return;
    const CArtificialObject* a = ArchCityObjectOf(place);
    const CArtificialObject* b = ArchNodeObjectOf(target);
    if (a == nullptr || b == nullptr) return;
    (void)BuildArc(ArchObjectPosition(*a), ArchObjectPosition(*b), kNodeArcKind);
}

bool CArchMarker::BuildArc(const vhgl::S_VECTOR4& from, const vhgl::S_VECTOR4& to, int kind) {
    if (writeCursor == nullptr || lockCount <= 0 || quadCount + kQuadsPerArc > kMaxQuads) return false;
    if (kind < 0 || kind >= kKinds) return false;
    const float w = ArchViewDistance() / kArchWidthDivisor;
    const float r = kArchRimFactor * w;

    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    const bool still = std::fabs(dx) <= kArchTinyStep && std::fabs(dz) <= kArchTinyStep;
    const float heading = still ? 0.0f : ArchWrapAngle(std::atan2(dx, dz));
    float sinG = 0.0f;
    float cosG = 0.0f;
    float sinH = 0.0f;
    float cosH = 0.0f;
    vhgl::SinCos(ArchWrapAngle(heading + kArchPi * 0.5f), &sinG, &cosG);
    vhgl::SinCos(ArchWrapAngle(heading - kArchPi * 0.5f), &sinH, &cosH);

    // The height along the arc: the parabola through (0, y0), (10, apex) and (20, y1).
    const float y0 = from.y + kArchEndLift;
    const float y1 = to.y + kArchEndLift;
    const float dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float apex = std::max(y0, y1) + std::min(length * kArchRiseShare, kArchMaxRise);
    const float half = static_cast<float>(kArchSegments) * 0.5f;
    const float steps = static_cast<float>(kArchSegments);
    const auto height = [&](float n) {
        return y0 * (n - half) * (n - steps) / (half * steps) - apex * n * (n - steps) / (half * half) +
               y1 * n * (n - half) / (steps * half);
    };

    struct SSample {
        float x, y, z;
        std::uint32_t alpha;
    };
    std::array<SSample, kSamples> samples{};
    for (std::uint32_t n = 0; n < kSamples; ++n) {
        const float t = static_cast<float>(n);
        samples[n] = SSample{from.x + t * dx / steps, height(t), from.z + t * dz / steps, SampleAlpha(n)};
    }

    const std::uint32_t core = CoreColor(kind);
    const std::uint32_t rim = RimColor(kind);
    SVertex* out = writeCursor + std::size_t{quadCount} * 4;
    const auto put = [&out](const SSample& p, float s, float c, float width, std::uint32_t color) {
        *out++ = SVertex{p.x + s * width, p.y, p.z + c * width, p.alpha << 24 | color};
    };
    for (std::uint32_t n = 0; n < kArchSegments; ++n) {
        const SSample& p = samples[n];
        const SSample& q = samples[n + 1];
        // The core band between the two sides.
        put(p, sinG, cosG, w, core);
        put(p, sinH, cosH, w, core);
        put(q, sinG, cosG, w, core);
        put(q, sinH, cosH, w, core);
        // The rim outside side g.
        put(p, sinG, cosG, r, rim);
        put(p, sinG, cosG, w, rim);
        put(q, sinG, cosG, r, rim);
        put(q, sinG, cosG, w, rim);
        // The rim outside side h.
        put(p, sinH, cosH, w, rim);
        put(p, sinH, cosH, r, rim);
        put(q, sinH, cosH, w, rim);
        put(q, sinH, cosH, r, rim);
        quadCount += 3;
    }
    return true;
}

void CArchMarker::Draw(vhgl::CDX9GraphicsDevice* device) {
    vhgl::CShader* shader = resources != nullptr ? StageShaderOf(resources->shaderSlots[kShaderKind]) : nullptr;
    if (device != nullptr && shader != nullptr && quadCount > 0 && quadCount <= kMaxQuads && vertexStream != nullptr &&
        indexStream != nullptr) {
        SelectViewShader(shader);
        device->SetDefaultRenderStates();
        device->SetAlphaTestEnable(1);
        device->SetAlphaTest(kArchAlphaGreater, 0);
        device->SetAlphaBlendEnable(0, 1);
        device->SetVertexDeclaration(vertexDeclaration);
        device->SetVertexStream(0, vertexStream, kStride, 0);
        device->SetIndexStream(indexStream);
        shader->MarkAllTexturesDirty();
        (void)shader->SelectVariant(kArchVariant);
        (void)shader->SelectSubVariant(kArchSubVariant);
        const float none[4][4] = {};
        (void)shader->SetMaterialFlags(kArchMaterialFlags, none);
        vhgl::S_MATRIX world = vhgl::MatrixIdentity();
        world.m[3][1] = kDrawLift;
        (void)shader->SetSkinning(0, 0, 0, 0);
        if (shader->stateManager != nullptr) shader->stateManager->SetShaderMatrixParameter(0, world);
        const std::uint32_t passes = shader->GetPassCount();
        for (std::uint32_t pass = 0; pass < passes; ++pass) {
            if (!shader->BeginPass(pass)) continue;
            (void)shader->Commit();
            device->DrawIndexed(kArchTriangleList, 0, quadCount * 4, 0, quadCount * 6);
            shader->EndPass();
        }
        shader->EndPasses();
    }
    if (device != nullptr) {
        device->SetVertexStream(0, nullptr, 0, 0);
        device->SetIndexStream(nullptr);
    }
    quadCount = 0;
}
