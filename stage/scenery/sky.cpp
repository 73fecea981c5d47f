/*
 * Builds and draws a stage's sky from back to front: a background strip across the screen, a
 * textured dome, a second dome of horizon haze and three sun sprites. Setup makes the device
 * objects; Update then advances the fade between two sky states and refills the background strip
 * from the current view. Draw puts down the current dome, the incoming one over it, the haze and
 * the sun. DrawDome also computes the matrices DrawSun uses, so the dome has to come first. Device
 * streams can be dropped and rebuilt on their own, while the sun's texture packs and the vertex
 * declarations stay.
 */
#include "stage/scenery/sky.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/texture_context.h"
#include "engine/device/vertex_decl.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/vertex_input.h"
#include "engine/system/matrix.h"
#include "march/map_math.h"
#include "render/scene_shader.h"
#include "render/stage_render_set.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/render_helpers.h"
#include "stage/core/shader_input.h"
#include "stage/core/stage.h"
#include "stage/core/stage_allocator.h"
#include "stage/core/stage_position.h"
#include "stage/scenery/stage_environment.h"
#include "stage/scenery/stage_resource.h"
#include "stage/scenery/stage_shaders.h"
#include "stage/terrain/stage_desc.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegrees = kPi / 180.0f;
// Radians between rings, about 2.08 degrees.
constexpr float kRingStep = 0.036361f;
// 60 degrees, subtracted from every ring's angle, so the last ring lies 60 degrees below the
// horizon.
constexpr float kLowestElevation = 1.0472f;
// 10 degrees of azimuth per column.
constexpr float kColumnStep = 0.174533f;
// The texture's fade from the horizon's row and the haze's from opaque, radians.
constexpr float kTextureFade = 0.174533f;
constexpr float kHazeFade = 0.0349066f;
// The haze dome and the sun sprites are scaled slightly smaller than the textured dome, so they
// lie inside it and pass the less-or-equal depth test against it.
constexpr float kHazeScale = 0.99f;
constexpr float kSunScales[kSunSprites] = {0.98f, 0.98f, 0.99f};
// Degrees of elevation a sprite may span, the upper limit applied in SunSpriteHeight.
constexpr float kSunMaxHeight = 80.0f;
// cos(55 degrees) squared: sprite 1 keeps its size for a view 55 degrees down on a sun 55 up.
constexpr float kSunSquashBase = 0.3289899f;
// Clip-space depth just short of the far plane at 1, so the background is not clipped away yet
// lies behind nearly everything else.
constexpr float kBackgroundDepth = 0.9999f;

// The sky's shader (the constant-colour library) and its two forms: the colour alone, and the
// colour times stage 0's texture.
constexpr std::uint32_t kSkyShaderKind = 9;
constexpr std::uint32_t kPlainFeature = 0;
constexpr std::uint32_t kTexturedFeature = 1;
constexpr std::uint32_t kSkyMaterialFlags = 0x33;
constexpr std::uint32_t kBackgroundMaterialFlags = 2;
constexpr std::uint32_t kSkyTriangleStrip = 4;
constexpr std::uint32_t kDepthLessEqual = 3;
constexpr std::uint32_t kTextureStages = 16;
constexpr std::uint32_t kSkyWhite = 0xFFFFFFFFu;
// Strip order over the corners BuildSunSpriteVertices writes (0 and 1 the top edge, 2 and 3 the
// bottom): triangles 1-0-3 and 0-3-2 fill the quad.
constexpr std::uint16_t kSunStripOrder[4] = {1, 0, 3, 2};

// The colour sits in a stream of its own, so one set of dome positions can be drawn with either
// the opaque colours or the horizon fade by changing stream 1 alone.
const vhgl::S_DX9_VERTEX_ELEMENT kDomeElements[] = {
    {0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0},
    {0, 12, vhgl::kElementHalf2, 0, vhgl::kUsageTexCoord, 0},
    {1, 0, vhgl::kElementColor, 0, vhgl::kUsageColor, 0},
};
const vhgl::S_DX9_VERTEX_ELEMENT kBackgroundElements[] = {
    {0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0},
    {0, 12, vhgl::kElementColor, 0, vhgl::kUsageColor, 0},
};

struct SHazeRow {
    float r, g, b, a;
};
struct SStateRow {
    float r, g, b, a;
    std::int32_t texture;
    SHazeRow haze;
};
// Each row holds the dome's colour, its entry in the sky texture pack and the haze's colour. The
// row number is the state index given to SetSkyState.
constexpr SStateRow kStates[kSkyStateCount] = {
    {1, 1, 1, 1, 0, {0.01f, 0.01f, 0.01f, 0.75f}},
    {1, 1, 1, 1, 0, {1, 1, 1, 1}},
    {1, 1, 1, 1, 1, {0.5f, 0.5f, 0.5f, 0.75f}},
    {1, 1, 1, 1, kSkyNoTexture, {1, 1, 1, 0.75f}},
    {1, 1, 1, 1, 2, {1, 1, 0.25f, 1}},
    {1, 1, 1, 1, 3, {0.5f, 0.5f, 0.15f, 0.75f}},
    {1, 1, 0.25f, 1, kSkyNoTexture, {0.5f, 0.5f, 0.1f, 0.75f}},
    {1, 1, 1, 1, 4, {0, 0, 0, 0}},
};

const SStateRow& StateRow(std::int32_t index) {
    // An index outside the table falls back to row 0, so callers always get a valid row.
    return kStates[index >= 0 && index < kSkyStateCount ? index : 0];
}

// An angle brought into [-pi, pi).
float WrapAngle(float a) {
    while (a >= kPi) a -= 2.0f * kPi;
    while (a < -kPi) a += 2.0f * kPi;
    return a;
}

// Elevation and azimuth in radians to a point on the unit sphere: y is up, azimuth 0 points along
// +z and a quarter turn along +x. The sun's turn in DrawDome relies on the same convention.
void UnitSpherePoint(float elevation, float azimuth, float out[3]) {
    out[0] = std::sin(azimuth) * std::cos(elevation);
    out[1] = std::sin(elevation);
    out[2] = std::cos(azimuth) * std::cos(elevation);
}

// The dome's and the sprites' one texture input: the coordinate at byte 12 of the vertex.
const vhgl::S_VERTEX_INPUT& TexturedInput() {
    static const vhgl::S_VERTEX_INPUT input = MakeVertexInput(1, 0, {{12, 1, 128, 0, 0, 0}});
    return input;
}
const vhgl::S_VERTEX_INPUT& EmptyInput() {
    static const vhgl::S_VERTEX_INPUT input{};
    return input;
}

// The shader handed a texture of a pack (its entry `index` sampled on stage 0) in its textured
// form, or no texture in its plain form. The vertex input stays as it is: the entry is chosen by
// the material's stage texture, not by moving the coordinates' offset in the vertex.
void UseSkyTexture(vhgl::CShader* shader, vhgl::CDX9TexContext* pack, std::uint32_t index) {
    if (pack != nullptr) {
        SetShaderInput(shader, TexturedInput(), pack, 0);
        shader->material.textures[0].textureIndex = static_cast<std::uint16_t>(index);
        (void)shader->SelectSubVariant(kTexturedFeature);
    } else {
        SetShaderInput(shader, EmptyInput(), nullptr, 0);
        (void)shader->SelectSubVariant(kPlainFeature);
    }
}

void SetWorldMatrix(vhgl::CShader* shader, const vhgl::S_MATRIX& world) {
    (void)shader->SetSkinning(0, 0, 0, 0);
    if (shader->stateManager != nullptr) shader->stateManager->SetShaderMatrixParameter(0, world);
}

void SetFog(vhgl::CShader* shader, bool on) {
    if (shader->stateManager != nullptr) shader->stateManager->SetFogAllowed(on);
}

// One draw in the first pass of the shader's technique.
template <typename DrawCall>
void DrawFirstPass(vhgl::CShader* shader, const DrawCall& draw) {
    // With no passes nothing is drawn and EndPasses is not called. Otherwise EndPasses runs even
    // if BeginPass fails, while EndPass is paired with a successful BeginPass.
    if (shader->GetPassCount() == 0) return;
    if (shader->BeginPass(0)) {
        (void)shader->Commit();
        draw();
        shader->EndPass();
    }
    shader->EndPasses();
}

template <typename T>
void ReleaseSkyRef(T*& object) {
    // Clearing the pointer makes a repeated release harmless, which Release relies on:
    // ReleaseStreams and ReleaseSun both go through the sun's streams.
    if (object != nullptr) (void)object->Release();
    object = nullptr;
}

vhgl::CDX9VertexStream* MakeStream(vhgl::CDX9GraphicsDevice* device, const void* data, std::uint32_t bytes,
                                   bool dynamic) {
    return device->CreateVertexStream(data, bytes, vhgl::MakeStreamUsage(dynamic ? vhgl::kStreamKindDynamic : 0, 0));
}

float EyeDistance(const vhgl::S_VECTOR4& a, const vhgl::S_VECTOR4& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A temporary build buffer from the stage's scratch memory (given back when it goes), or from the
// heap when the stage has none to spare.
class CScratchBuffer {
public:
    explicit CScratchBuffer(std::uint32_t bytes) {
        CStageAllocator* allocator = GetStageAllocator();
        if (allocator != nullptr) {
            scratch_ = &allocator->scratchA;
            // The fill level is noted before taking memory, and the destructor puts it back.
            // Buffers that share the scratch must therefore end in the reverse order of their
            // creation, or a later one's memory is given out while still in use.
            mark_ = scratch_->used;
            data_ = scratch_->Take(bytes);
        }
        // Reached with no allocator or when Take had no room. Clearing scratch_ keeps the
        // destructor from rewinding scratch this buffer never took from.
        if (data_ == nullptr) {
            scratch_ = nullptr;
            own_ = std::make_unique<std::uint8_t[]>(bytes);
            data_ = own_.get();
        }
    }
    ~CScratchBuffer() {
        if (scratch_ != nullptr) scratch_->used = mark_;
    }
    // A copy would rewind the scratch a second time.
    CScratchBuffer(const CScratchBuffer&) = delete;
    CScratchBuffer& operator=(const CScratchBuffer&) = delete;
    template <typename T>
    [[nodiscard]] T* As() const {
        return static_cast<T*>(data_);
    }

private:
    SStageScratch* scratch_ = nullptr;
    std::uint32_t mark_ = 0;
    void* data_ = nullptr;
    std::unique_ptr<std::uint8_t[]> own_;
};

// A colour byte from a value 0-1.
std::uint32_t ColorByte(float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The states and the meshes

SSkyState SkyStateDome(std::int32_t index) {
    const SStateRow& row = StateRow(index);
    return SSkyState{{row.r, row.g, row.b, row.a}, row.texture};
}

std::array<float, 4> SkyStateHaze(std::int32_t index) {
    const SHazeRow& h = StateRow(index).haze;
    return {h.r, h.g, h.b, h.a};
}

// Ring 0 is the top and the last ring the bottom. The ring 29 steps above the last lies at 29 x
// 0.036361 - 1.0472 = 0.00727 radians, just over the horizon.
float SkyDomeElevation(std::uint32_t ring) {
    return static_cast<float>(kSkyDomeRings - 1 - ring) * kRingStep - kLowestElevation;
}

// Fills kSkyDomeRings x kSkyDomeColumns entries in both arrays, row by row from the top ring.
// BuildSkyDomeIndices assumes this layout, so the two must change together.
void BuildSkyDomeVertices(SSkyVertex* vertices, std::uint32_t* horizonColors) {
    for (std::uint32_t i = 0; i < kSkyDomeRings; ++i) {
        const float a = SkyDomeElevation(i);
        // The texture row is 1 below the horizon, falls to 0 over the first 10 degrees above it
        // and stays 0 up to the top. At 5 degrees it is 0.5.
        const float v = a < 0.0f ? 1.0f : a < kTextureFade ? 1.0f - a / kTextureFade : 0.0f;
        std::uint32_t alpha = 0;
        if (a <= 0.0f) {
            // The haze is opaque up to the horizon and gone 2 degrees above it. At 0.00727 radians
            // the alpha is 255 x (1 - 0.00727 / 0.0349066) = 201.9, stored as 201.
            alpha = 255;
        } else if (a < kHazeFade) {
            alpha = static_cast<std::uint32_t>(255.0f * (1.0f - a / kHazeFade));
        }
        for (std::uint32_t j = 0; j < kSkyDomeColumns; ++j) {
            SSkyVertex& out = vertices[i * kSkyDomeColumns + j];
            const float b = WrapAngle(static_cast<float>(j) * kColumnStep);
            UnitSpherePoint(a, b, out.position);
            // u runs from 5 at column 0 down to 0 at the last column, five texture widths across
            // the dome.
            const float u = (1.0f - static_cast<float>(j) / static_cast<float>(kSkyDomeColumns - 1)) * 5.0f;
            out.uv[0] = FloatToHalf(u);
            out.uv[1] = FloatToHalf(v);
            // White with the fade in the alpha byte, leaving the haze's tint to the material
            // colour.
            horizonColors[i * kSkyDomeColumns + j] = alpha << 24 | 0x00FFFFFFu;
        }
    }
}

// Writes one triangle strip over all rings and returns the number of indices. With R rings and C
// columns that is 4(R - 1)(C - 1) + 2(R - 2). The array's size is not checked, so the caller's
// buffer must hold that many, and every vertex number must fit 16 bits.
std::uint32_t BuildSkyDomeIndices(std::uint16_t* indices) {
    std::uint32_t n = 0;
    const auto push = [&](std::uint32_t index) { indices[n++] = static_cast<std::uint16_t>(index); };
    for (std::uint32_t i = 0; i + 1 < kSkyDomeRings; ++i) {
        const std::uint32_t r = kSkyDomeColumns * i;
        for (std::uint32_t c = 0; c + 1 < kSkyDomeColumns; ++c) {
            // Four indices per quad, so with C columns the first is C, 0, C + 1, 1. The next quad
            // starts by repeating the last two, which costs two zero-area triangles and keeps the
            // winding the same from quad to quad.
            push(r + kSkyDomeColumns + c);
            push(r + c);
            push(r + kSkyDomeColumns + 1 + c);
            push(r + 1 + c);
        }
        if (i + 2 < kSkyDomeRings) {
            push(indices[n - 1]);
            push(r + 2 * kSkyDomeColumns - 1);
        }
    }
    return n;
}

// Gives the sprite's height in degrees. Sprites other than 1 use their stage size as it is; sprite
// 1 is flattened as the view looks more steeply down and as the sun stands higher. A sprite number
// out of range gives 0.
float SunSpriteHeight(std::uint32_t sprite, const SStageSunParams& sun, const vhgl::S_VECTOR4& eye,
                      const vhgl::S_VECTOR4& target) {
    if (sprite >= kSunSprites) return 0.0f;
    float h = sun.size[sprite];
    if (sprite == 1) {
        // How steeply the view looks down; an eye on the point it looks at looks level.
        const float d = EyeDistance(eye, target);
        // The limit of 1 guards against rounding, since asin of anything larger is not a number.
        // The absolute value makes looking up count like looking down.
        const float sine = d > 0.0f ? std::min(std::fabs(eye.y - target.y) / d, 1.0f) : 0.0f;
        const float p = std::asin(sine);
        // With a level view and the sun on the horizon both cosines are 1, so the size grows by 1
        // / 0.32899, about 3.04: 10 degrees become 30.4, and 30 would become 91.2 but is clamped
        // to 80.
        h = sun.size[1] * std::cos(p) * std::cos(sun.elevation * kDegrees) / kSunSquashBase;
    }
    return std::clamp(h, 0.0f, kSunMaxHeight);
}

// Width, height and elevation are in degrees. The quad is centred on azimuth 0, and the matrix
// from DrawDome later turns it towards the light.
void BuildSunSpriteVertices(SSkyVertex out[4], float width, float height, float elevation) {
    // The lower edge. With elevation 30 and height 10 it is 25, and row 0 lies at 35.
    const float e = elevation - height * 0.5f;
    for (std::uint32_t r = 0; r < 2; ++r) {
        for (std::uint32_t c = 0; c < 2; ++c) {
            SSkyVertex& v = out[r * 2 + c];
            const float el = (static_cast<float>(1 - r) * height + e) * kDegrees;
            const float az = WrapAngle((static_cast<float>(c) * width - width * 0.5f) * kDegrees);
            UnitSpherePoint(el, az, v.position);
            v.uv[0] = FloatToHalf(static_cast<float>(1 - c));
            v.uv[1] = FloatToHalf(static_cast<float>(1 - r));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Life

CSky::CSky() = default;
CSky::~CSky() = default;

// Results of the single builds are ignored: without a device, or with a stream missing, set-up
// still returns true and the draws skip what is not there.
bool CSky::Setup(CStageDesc& desc, CStageResource& resources) {
    NoteStageStep("CSky::Setup");
    desc_ = &desc;
    resources_ = &resources;
    if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice()) {
        // Made once and kept through a device reset, so a repeated Setup does not take another
        // declaration.
        if (domeDeclaration_ == nullptr) {
            domeDeclaration_ = device->GetVertexDeclaration(kDomeElements, std::size(kDomeElements));
        }
        (void)BuildDome();
        (void)BuildDomeIndices();
        if (backgroundDeclaration_ == nullptr) {
            backgroundDeclaration_ = device->GetVertexDeclaration(kBackgroundElements, std::size(kBackgroundElements));
        }
        (void)CreateBackgroundStream();
        (void)BuildSun(true);
    }
    horizontalScale = 130000.0f;
    verticalScale = 800000.0f;
    currentIndex = 0;
    targetIndex = -1;
    blend = 0.0f;
    SetSkyState(0);
    // SetSkyState has just cleared the blend. Setting it to 1 makes the first Update take state 0
    // over at once instead of fading to it over many frames.
    blend = 1.0f;
    setUp_ = true;
    return true;
}

// Starts a fade from the state last completed. A call during a running fade drops the earlier
// target and starts again from currentIndex. An index outside the table changes nothing.
void CSky::SetSkyState(int index) {
    if (index < 0 || index >= kSkyStateCount) return;
    targetIndex = index;
    blend = 0.0f;
    // Both are read afresh from the table, which also undoes the alpha values a previous fade left
    // in them.
    current = SkyStateDome(currentIndex);
    target = SkyStateDome(index);
}

// Ends the sky's use of the stage. With desc_ and resources_ cleared, the draw methods return
// early until Setup runs again.
void CSky::Release() {
    ReleaseStreams();
    ReleaseSun();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    for (vhgl::CDX9VertexDeclaration** declaration : {&domeDeclaration_, &backgroundDeclaration_}) {
        if (*declaration != nullptr && device != nullptr) (void)device->ReleaseDeviceResource(*declaration);
        *declaration = nullptr;
    }
    desc_ = nullptr;
    resources_ = nullptr;
    if (setUp_) NoteStageStep("CSky::Release");
    setUp_ = false;
}

// Drops the vertex and index streams but not the sun's texture packs, so BuildSun(false) can
// rebuild the sprites without reading the archive.
void CSky::ReleaseStreams() {
    ReleaseSkyRef(domeVertices_);
    ReleaseSkyRef(plainColors_);
    ReleaseSkyRef(horizonColors_);
    ReleaseSkyRef(domeIndices_);
    ReleaseSkyRef(backgroundStream_);
    for (std::uint32_t k = 0; k < kSunSprites; ++k) {
        ReleaseSkyRef(sunVertices_[k]);
        ReleaseSkyRef(sunColors_[k]);
        ReleaseSkyRef(sunIndices_[k]);
    }
}

void CSky::ReleaseSun() {
    for (std::uint32_t k = 0; k < kSunSprites; ++k) {
        ReleaseSkyRef(sunPacks[k]);
        ReleaseSkyRef(sunVertices_[k]);
        ReleaseSkyRef(sunColors_[k]);
        ReleaseSkyRef(sunIndices_[k]);
    }
}

void CSky::ReleaseDeviceResources() { ReleaseStreams(); }

// The counterpart of ReleaseDeviceResources. A failed sun does not affect the result; the dome,
// its indices and the background do.
bool CSky::RecreateDeviceResources() {
    const bool dome = BuildDome();
    const bool indices = BuildDomeIndices();
    const bool background = CreateBackgroundStream();
    (void)BuildSun(false);
    return dome && indices && background;
}

// ---------------------------------------------------------------------------------------------
// Device objects

bool CSky::BuildDome() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    ReleaseSkyRef(domeVertices_);
    ReleaseSkyRef(plainColors_);
    ReleaseSkyRef(horizonColors_);
    domeVertexCount = 0;
    if (device == nullptr) return false;
    // The set-up runs on the loader thread, whose stack is small: the mesh is built in scratch memory.
    constexpr std::uint32_t kVertexBytes = sizeof(SSkyVertex) * kSkyDomeVertexCount;
    constexpr std::uint32_t kColorBytes = 4 * kSkyDomeVertexCount;
    const CScratchBuffer buffer(kVertexBytes + 2 * kColorBytes);
    auto* vertices = buffer.As<SSkyVertex>();
    // One block holds the vertices, then the horizon colours, then the white ones. The offsets
    // must match the size requested above.
    auto* horizon = reinterpret_cast<std::uint32_t*>(buffer.As<std::uint8_t>() + kVertexBytes);
    std::uint32_t* plain = horizon + kSkyDomeVertexCount;
    BuildSkyDomeVertices(vertices, horizon);
    std::fill_n(plain, kSkyDomeVertexCount, kSkyWhite);
    domeVertices_ = MakeStream(device, vertices, kVertexBytes, false);
    plainColors_ = MakeStream(device, plain, kColorBytes, false);
    horizonColors_ = MakeStream(device, horizon, kColorBytes, false);
    // All three streams or none: a partial set is released and the count stays 0, so DrawDome
    // finds null streams and skips the dome.
    if (domeVertices_ == nullptr || plainColors_ == nullptr || horizonColors_ == nullptr) {
        ReleaseSkyRef(domeVertices_);
        ReleaseSkyRef(plainColors_);
        ReleaseSkyRef(horizonColors_);
        return false;
    }
    domeVertexCount = kSkyDomeVertexCount;
    return true;
}

bool CSky::BuildDomeIndices() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    ReleaseSkyRef(domeIndices_);
    domeIndexCount = 0;
    if (device == nullptr) return false;
    // Two bytes per index. kSkyDomeIndexCount must be at least what BuildSkyDomeIndices writes, so
    // check it when the rings or columns change.
    const CScratchBuffer buffer(2 * kSkyDomeIndexCount);
    auto* indices = buffer.As<std::uint16_t>();
    const std::uint32_t n = BuildSkyDomeIndices(indices);
    domeIndices_ = device->CreateIndexStream(indices, n * 2, vhgl::kIndexFormat16, vhgl::MakeStreamUsage(0, 0));
    if (domeIndices_ == nullptr) return false;
    domeIndexCount = n;
    return true;
}

// Created empty and dynamic, because UpdateBackground rewrites all its vertices each time it runs.
bool CSky::CreateBackgroundStream() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    ReleaseSkyRef(backgroundStream_);
    if (device == nullptr) return false;
    backgroundStream_ = MakeStream(device, nullptr, sizeof(SBackgroundVertex) * kSkyBackgroundVertices, true);
    return backgroundStream_ != nullptr;
}

// With load set, the texture packs are read again; without it, the packs already held are reused
// and the streams alone are rebuilt.
bool CSky::BuildSun(bool load) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return false;
    const SStageSunParams& sun = GetStageEnvironment().currentSun;
    for (std::uint32_t k = 0; k < kSunSprites; ++k) {
        if (load) {
            ReleaseSkyRef(sunPacks[k]);
            if (k == 0) {
                const std::uint32_t size = GetArchiveEntrySize(kSunEntry);
                void* data = size != 0 ? LoadArchiveEntry(kSunEntry, nullptr, 0, 0) : nullptr;
                if (data != nullptr) {
                    sunPacks[k] = LoadTextureFromMemory(data, size, false);
                    // The archive entry's memory belongs to this method and is freed once the
                    // texture call returns, whether or not it produced a pack.
                    GameHeapFree(data);
                }
            } else {
                sunPacks[k] = LoadTextureEntry(kSunSubEntry, false);
            }
        }
        // Stops at the first sprite without a pack, so the sprites after it are not built in this
        // call. DrawSun skips any sprite that lacks a pack or stream.
        if (sunPacks[k] == nullptr) return false;
        ReleaseSkyRef(sunVertices_[k]);
        ReleaseSkyRef(sunColors_[k]);
        ReleaseSkyRef(sunIndices_[k]);
        const std::uint32_t colors[4] = {kSkyWhite, kSkyWhite, kSkyWhite, kSkyWhite};
        sunVertices_[k] = MakeStream(device, nullptr, sizeof(SSkyVertex) * 4, true);
        sunColors_[k] = MakeStream(device, colors, sizeof colors, false);
        sunIndices_[k] =
            device->CreateIndexStream(kSunStripOrder, sizeof kSunStripOrder, vhgl::kIndexFormat16, vhgl::MakeStreamUsage(0, 0));
        // Starts as a square; DrawSun rewrites the height to suit the view before the sprite is
        // shown.
        WriteSunSprite(k, sun.size[k], sun.size[k], sun.elevation);
    }
    return true;
}

void CSky::WriteSunSprite(std::uint32_t sprite, float width, float height, float elevation) {
    vhgl::CDX9VertexStream* stream = sunVertices_[sprite];
    if (stream == nullptr) return;
    SSkyVertex vertices[4];
    BuildSunSpriteVertices(vertices, width, height, elevation);
    // If the lock fails, the sprite keeps the vertices written before.
    void* out = stream->Lock(0, sizeof vertices, 0);
    if (out == nullptr) return;
    std::memcpy(out, vertices, sizeof vertices);
    (void)stream->Unlock();
}

// ---------------------------------------------------------------------------------------------
// The frame

void CSky::Update() {
    if (targetIndex >= 0) {
        // The fade advances 0.01 per call, so it takes about a hundred calls and follows the frame
        // rate, not the clock. The outgoing dome's alpha falls as the incoming one's rises.
        if (blend < 1.0f) {
            current.color[3] = 1.0f - blend;
            target.color[3] = blend;
            blend += 0.01f;
        } else {
            // The target becomes the current state and the blend returns to 0, which makes Draw
            // stop drawing the second dome.
            current = target;
            currentIndex = targetIndex;
            targetIndex = -1;
            blend = 0.0f;
        }
    }
    UpdateBackground();
}

// Places the background's corners in the world by taking screen corners back through the view.
// They fit the view as it is at this moment, so the camera must already be set for the frame; if
// it moves afterwards, the strip no longer lines up with the screen.
void CSky::UpdateBackground() {
    if (backgroundStream_ == nullptr) return;
    // No path between here and Unlock may return early, or the stream stays locked.
    void* out = backgroundStream_->Lock(0, 0, 0);
    if (out == nullptr) return;
    CView& view = GetMainView();
    view.UpdateMatrices();
    vhgl::S_MATRIX inverse{};
    // A view-projection that cannot be inverted leaves the corners in clip coordinates, so the
    // arithmetic below still has a usable matrix.
    if (!vhgl::MatrixInverse(inverse, view.viewProjection)) inverse = vhgl::MatrixIdentity();
    // Two bands, split at height 0.75, in one strip. The repeated middle pair gives zero-area
    // triangles between them, and 1.01 reaches slightly past the screen's edge.
    constexpr float kCorners[kSkyBackgroundVertices][2] = {{-1.01f, 1.01f}, {1.01f, 1.01f}, {-1.01f, 0.75f},
                                                           {1.01f, 0.75f},  {-1.01f, 0.75f}, {1.01f, 0.75f},
                                                           {-1.01f, -1.01f}, {1.01f, -1.01f}};
    const std::array<float, 3> sky = GetStageRenderSetSkyColor();
    const float f = GetViewSetSkyWeight();
    const std::uint32_t r = ColorByte(sky[0]);
    const std::uint32_t g = ColorByte(sky[1]);
    const std::uint32_t b = ColorByte(sky[2]);
    // Weight 1 gives the base colour and 0 the dark one; a result outside 0-255 is limited. For
    // red 200 at weight 0.5 the dark value is 50, so the top gets 25 + 100 = 125.
    const auto mixed = [f](std::uint32_t dark, std::uint32_t base) {
        const float v = static_cast<float>(dark) * (1.0f - f) + static_cast<float>(base) * f;
        return std::min<std::uint32_t>(static_cast<std::uint32_t>(std::max(v, 0.0f)), 255);
    };
    // Red and green darken to a quarter but blue to two thirds, so the top edge turns bluer as the
    // weight falls.
    const std::uint32_t topColor = 0xFF000000u | mixed(r >> 2, r) << 16 | mixed(g >> 2, g) << 8 | mixed(2 * b / 3, b);
    const std::uint32_t baseColor = 0xFF000000u | r << 16 | g << 8 | b;
    for (std::uint32_t i = 0; i < kSkyBackgroundVertices; ++i) {
        const vhgl::S_VECTOR4 clip{kCorners[i][0], kCorners[i][1], kBackgroundDepth, 1.0f};
        const vhgl::S_VECTOR4 world = vhgl::Vec4Transform(clip, inverse);
        // The perspective divide; a w of 0 is replaced by 1 to avoid dividing by zero.
        const float w = world.w != 0.0f ? world.w : 1.0f;
        SBackgroundVertex& v = background_[i];
        v.position[0] = world.x / w;
        v.position[1] = world.y / w;
        v.position[2] = world.z / w;
        // The first two vertices are the top edge, so the colour changes within the upper band and
        // the lower band is uniform.
        v.color = i < 2 ? topColor : baseColor;
    }
    std::memcpy(out, background_.data(), sizeof background_);
    (void)backgroundStream_->Unlock();
    backgroundVertexCount = kSkyBackgroundVertices;
}

// ---------------------------------------------------------------------------------------------
// Drawing

bool CSky::DomeInView() const {
    if (desc_ == nullptr) return false;
    // The land map measures the camera's own distance, a battle map the distance from eye to
    // target. Beyond the limit the dome and haze are skipped, though DrawSun does not ask.
    if (desc_->isBattleStage == 0) return GetStage().cameraCtrl.distance <= kSkyLandDomeDistance;
    const CView& view = GetMainView();
    return EyeDistance(view.eye, view.target) <= kSkyBattleDomeDistance;
}

// The order matters because the layers are blended: the incoming dome goes over the current one,
// then the haze, then the sun.
void CSky::Draw(vhgl::CDX9GraphicsDevice* device, bool reflection) {
    DrawDome(device, current, false);
    if (blend > 0.0f) DrawDome(device, target, false);
    const std::array<float, 4> from = SkyStateHaze(currentIndex);
    const std::array<float, 4> to = targetIndex >= 0 ? SkyStateHaze(targetIndex) : from;
    SSkyState haze;
    // The tint moves with the blend while the alpha stays the current state's. Halfway from state
    // 0 to state 1 red is 0.01 + 0.99 x 0.5 = 0.505 and alpha remains 0.75.
    for (int i = 0; i < 3; ++i) haze.color[i] = from[i] + (to[i] - from[i]) * blend;
    haze.color[3] = from[3];
    haze.texture = kSkyNoTexture;
    DrawDome(device, haze, true);
    DrawSun(device, reflection);
}

void CSky::DrawDome(vhgl::CDX9GraphicsDevice* device, const SSkyState& state, bool haze) {
    // DomeInView is false without a stage description, so desc_ can be used freely below.
    if (device == nullptr || resources_ == nullptr || !DomeInView()) return;
    if (domeVertices_ == nullptr || plainColors_ == nullptr || horizonColors_ == nullptr || domeIndices_ == nullptr) {
        return;
    }
    vhgl::CShader* shader = StageShaderOf(resources_->shaderSlots[kSkyShaderKind]);
    if (shader == nullptr) return;
    SelectViewShader(shader);
    device->SetDefaultRenderStates();
    device->SetDepthTest(1);
    device->SetDepthFunc(kDepthLessEqual);
    device->SetAlphaTestEnable(0);
    device->SetAlphaBlendEnable(0, 1);

    // Kept near the map's middle: the eye's place over the map moves the dome a quarter as far.
    const float x0 = desc_->originX;
    const float z0 = desc_->originZ;
    const float w = static_cast<float>(desc_->cellsX) * desc_->cellWidth;
    const float d = static_cast<float>(desc_->cellsZ) * desc_->cellDepth;
    const float hx = w * 0.5f;
    const float hz = d * 0.5f;
    const CView& view = GetMainView();
    // With the origin at 0 and a width of 400, an eye at 400 puts the dome's centre at 300, one at
    // 200 puts it at 200 and one at 0 puts it at 100. Clamping the eye to the map keeps the centre
    // in that range.
    const float cx = w * 0.25f * (std::clamp(view.eye.x, x0, x0 + w) - hx) / (x0 + w - hx) + hx;
    const float cz = d * 0.25f * (std::clamp(view.eye.z, z0, z0 + d) - hz) / (z0 + d - hz) + hz;
    const std::array<float, 4> light = GetViewSetMainLightDirection();
    // The azimuth of the reversed light direction, so azimuth 0 of the dome and sprites turns to
    // face where the light comes from. A light of x -1 and z 0 gives 90 degrees.
    const vhgl::S_MATRIX turn = vhgl::MatrixRotationAxis(vhgl::S_VECTOR3{0.0f, 1.0f, 0.0f}, std::atan2(-light[0], -light[2]));
    vhgl::S_MATRIX place = vhgl::MatrixIdentity();
    place.m[3][0] = cx;
    place.m[3][1] = domeHeight;
    place.m[3][2] = cz;
    const auto placed = [&](float factor) {
        vhgl::S_MATRIX scale{};
        MatrixScaling(&scale, vhgl::S_VECTOR4{factor * horizontalScale, factor * verticalScale, factor * horizontalScale, 1.0f});
        // Scale, then turn, then move: with the translation last, the scale factors do not
        // multiply the dome's position.
        return vhgl::MatrixMultiply(vhgl::MatrixMultiply(scale, turn), place);
    };
    const vhgl::S_MATRIX world = placed(haze ? kHazeScale : 1.0f);
    // Stored for DrawSun. If this method returned early above, the sprites keep the matrices of
    // the last dome drawn.
    for (std::uint32_t k = 0; k < kSunSprites; ++k) sunMatrices[k] = placed(kSunScales[k]);

    // Fog applies to the haze but not to the textured dome. It is allowed again at the end, so the
    // setting does not leak into later draws.
    SetFog(shader, haze);
    const float colors[4][4] = {{state.color[0], state.color[1], state.color[2], state.color[3]},
                                {state.color[0], state.color[1], state.color[2], state.color[3]},
                                {0, 0, 0, 0},
                                {0, 0, 0, 0}};
    (void)shader->SetMaterialFlags(kSkyMaterialFlags, colors);
    vhgl::CDX9TexContext* sky = resources_->natureSky;
    // A negative entry, one past the pack's end or a missing pack all lead to the plain form,
    // which draws the state's colour alone.
    const bool textured = state.texture >= 0 && sky != nullptr && static_cast<std::uint32_t>(state.texture) < sky->GetCount();
    UseSkyTexture(shader, textured ? sky : nullptr, textured ? static_cast<std::uint32_t>(state.texture) : 0);
    SetWorldMatrix(shader, world);
    device->SetVertexDeclaration(domeDeclaration_);
    device->SetVertexStream(0, domeVertices_, sizeof(SSkyVertex), 0);
    // The haze takes its fade above the horizon from this stream; the other domes are white and
    // opaque here.
    device->SetVertexStream(1, haze ? horizonColors_ : plainColors_, 4, 0);
    device->SetIndexStream(domeIndices_);
    DrawFirstPass(shader, [&] { device->DrawIndexed(kSkyTriangleStrip, 0, domeVertexCount, 0, domeIndexCount); });
    SetFog(shader, true);
}

void CSky::DrawSun(vhgl::CDX9GraphicsDevice* device, bool reflection) {
    if (device == nullptr || resources_ == nullptr) return;
    const SStageSunParams& sun = GetStageEnvironment().currentSun;
    const CView& view = GetMainView();
    bool shown[kSunSprites] = {};
    for (std::uint32_t k = 0; k < kSunSprites; ++k) {
        // The main view and the reflection have separate switches for each sprite.
        shown[k] = (reflection ? sun.showReflection[k] : sun.showMain[k]) != 0;
        // The height depends on the view, so it is written again on each draw, before any sprite
        // is drawn.
        if (shown[k]) WriteSunSprite(k, sun.size[k], SunSpriteHeight(k, sun, view.eye, view.target), sun.elevation);
    }
    for (std::uint32_t k = 0; k < kSunSprites; ++k) {
        if (!shown[k] || sunPacks[k] == nullptr || sunVertices_[k] == nullptr || sunColors_[k] == nullptr ||
            sunIndices_[k] == nullptr) {
            continue;
        }
        vhgl::CShader* shader = StageShaderOf(resources_->shaderSlots[kSkyShaderKind]);
        if (shader == nullptr) return;
        SelectViewShader(shader);
        const float colors[4][4] = {{sun.color[k][0], sun.color[k][1], sun.color[k][2], sun.color[k][3]},
                                    {sun.color[k][0], sun.color[k][1], sun.color[k][2], sun.color[k][3]},
                                    {0, 0, 0, 0},
                                    {0, 0, 0, 0}};
        (void)shader->SetMaterialFlags(kSkyMaterialFlags, colors);
        UseSkyTexture(shader, sunPacks[k], 0);
        SetWorldMatrix(shader, sunMatrices[k]);
        device->SetAlphaBlendEnable(0, 1);
        // The sprites overlap one another, so they leave no depth behind that could hide the next
        // one.
        device->SetDepthWrite(0);
        device->SetVertexDeclaration(domeDeclaration_);
        device->SetVertexStream(0, sunVertices_[k], sizeof(SSkyVertex), 0);
        device->SetVertexStream(1, sunColors_[k], 4, 0);
        device->SetIndexStream(sunIndices_[k]);
        DrawFirstPass(shader, [&] { device->DrawIndexed(kSkyTriangleStrip, 0, 4, 0, 4); });
    }
}

void CSky::DrawBackground(vhgl::CDX9GraphicsDevice* device) {
    // The vertex count is 0 until UpdateBackground has first filled the stream, which keeps its
    // unset contents off the screen.
    if (device == nullptr || resources_ == nullptr || backgroundStream_ == nullptr || backgroundVertexCount == 0) return;
    vhgl::CShader* shader = StageShaderOf(resources_->shaderSlots[kSkyShaderKind]);
    if (shader == nullptr) return;
    SelectViewShader(shader);
    (void)shader->SelectSubVariant(kPlainFeature);
    device->SetDefaultRenderStates();
    device->SetDepthTest(1);
    device->SetDepthFunc(kDepthLessEqual);
    device->SetAlphaTestEnable(0);
    device->SetAlphaBlendEnable(0, 0);
    // Without depth writes the background cannot hide anything drawn after it.
    device->SetDepthWrite(0);
    for (std::uint32_t stage = 0; stage < kTextureStages; ++stage) device->SetTexture(stage, nullptr);
    // The vertices are already world positions, so no further placement is applied.
    SetWorldMatrix(shader, vhgl::MatrixIdentity());
    SetFog(shader, true);
    const float zeros[4][4] = {};
    (void)shader->SetMaterialFlags(kBackgroundMaterialFlags, zeros);
    SetShaderInput(shader, EmptyInput(), nullptr, 0);
    device->SetVertexDeclaration(backgroundDeclaration_);
    device->SetVertexStream(0, backgroundStream_, sizeof(SBackgroundVertex), 0);
    DrawFirstPass(shader, [&] { device->Draw(kSkyTriangleStrip, 0, backgroundVertexCount); });
    SelectViewShader(nullptr);
}

// Replaces the scales Setup puts in place, so it has to be called after Setup to have an effect.
// DrawDome reads them on each draw, and the next one shows the change.
void SetSkyScales(CSky& sky, bool battleMap) {
    sky.horizontalScale = battleMap ? 100000.0f : 380000.0f;
    sky.verticalScale = battleMap ? 120000.0f : 450000.0f;
}
