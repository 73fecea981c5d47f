// The figure table (see figure_manager.h).
#include "stage/overlay/figure_manager.h"

#include <cstring>
#include <initializer_list>

#include "engine/device/debug_figure.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "engine/scene/scene.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/vertex_input.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"
#include "render/scene_shader.h"
#include "stage/core/shader_input.h"
#include "stage/scenery/stage_resource.h"
#include "stage/scenery/stage_shaders.h"

namespace {

constexpr vhgl::S_ALLOC_TAG kFigureBlockTag{44, 0};
constexpr std::uint32_t kFigureAlphaGreater = 4;
constexpr std::uint32_t kFigureCullClockwise = 2;
// The first shader's material: the colour given and taken from the vertices, the specular and
// emissive terms given; the second's: only the colour.
constexpr std::uint32_t kFigureFirstMaterialFlags = 0x1133;
constexpr std::uint32_t kFigureSecondMaterialFlags = 0x33;
// Fills the third and fourth rows of the first shader's material block, and is the same for every
// figure whatever its colour.
constexpr float kFigureGlow[4] = {0.02f, 0.02f, 0.02f, 0.2f};
constexpr std::uint32_t kFigurePulsePeriodMs = 1000;
// The constant-colour library's forms: its second environment multiplies in the vertices'
// colour (a plane's colour is baked into them), its second feature the texture of stage 0.
constexpr std::uint32_t kFigureColouredVariant = 1;
constexpr std::uint32_t kFigurePlainFeature = 0;
constexpr std::uint32_t kFigureTexturedFeature = 1;

// The comparison is exact, alpha included, because a plane's colour is baked into its vertices. A
// NaN component never equals itself, so such a colour has its plane built anew on each add.
bool SameColor(const vhgl::S_VECTOR4& a, const vhgl::S_VECTOR4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// A plane's texture coordinate sits at byte 28 of its vertex.
const vhgl::S_VERTEX_INPUT& FigureTexturedInput() {
    static const vhgl::S_VERTEX_INPUT input = MakeVertexInput(1, 0, {{28, 1, 128, 0, 0, 0}});
    return input;
}
const vhgl::S_VERTEX_INPUT& FigurePlainInput() {
    static const vhgl::S_VERTEX_INPUT input{};
    return input;
}

bool FigureKindIn(std::int32_t kind, std::initializer_list<std::int32_t> kinds) {
    for (std::int32_t k : kinds) {
        if (k == kind) return true;
    }
    return false;
}

}  // namespace

CFigureManager::CFigureManager() {
    for (SFigureRecordEx& entry : figures) ResetEntry(entry);
}

CFigureManager::~CFigureManager() = default;

// The white is written after the general initialisation, so an unused entry ends up opaque white
// whatever colour that step leaves.
void CFigureManager::ResetEntry(SFigureRecordEx& entry) {
    InitFigureRecordEx(entry);
    entry.color = vhgl::S_VECTOR4{1.0f, 1.0f, 1.0f, 1.0f};
}

// May be called again without Release: the block is then kept and only the table is emptied. It
// returns true even when no block could be had; AddPlane then records figures without a plane, and
// DrawEntry draws nothing for them.
bool CFigureManager::Setup(CStageResource* stageResources) {
    resources = stageResources;
    if (figureBlock == nullptr) {
        vhgl::IMemoryAllocator* source = vhgl::GetDefaultAllocator();
        figureBlock = source != nullptr ? source->Alloc(kHeapBytes, kFigureBlockTag) : nullptr;
        if (figureBlock != nullptr) {
            // The allocator is remembered so that Release returns the block to the one that gave
            // it.
            figureBlockSource = source;
            if (!figureHeap.InitHeap(figureBlock, static_cast<std::size_t>(kHeapBytes), kHeapAlignShift,
                                     kHeapMinimumShift, kHeapClasses)) {
                // After a failed heap set-up both pointers are null again, so a later Setup makes
                // a new attempt.
                source->Free(figureBlock);
                figureBlock = nullptr;
                figureBlockSource = nullptr;
            }
        }
    }
    // A plane left from an earlier set-up would point into the heap just laid.
    for (SFigureRecordEx& entry : figures) {
        // The plane is released before its record is reset, as the record holds the pointer to it.
        // All entries are walked, not just the first count, because planes outlive the count.
        if (entry.plane != nullptr) (void)entry.plane->Release();
        ResetEntry(entry);
    }
    count = 0;
    // Until other values are set, ApplyPassLight multiplies the light's colour by zero.
    passLightVector = vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
    passLightScale = 0.0f;
    NoteStageStep("CFigureManager::Setup");
    return true;
}

// The order is fixed: planes, then heap, then block. Pointers are nulled on the way, so a second
// call finds nothing left to do.
void CFigureManager::Release() {
    // Every plane goes back to the heap before the heap lets its block go.
    for (SFigureRecordEx& entry : figures) {
        // Walks the whole table: Draw sets count to 0 but leaves the planes in their slots for
        // reuse.
        if (entry.plane != nullptr) (void)entry.plane->Release();
        entry.plane = nullptr;
    }
    count = 0;
    if (figureBlock != nullptr) {
        figureHeap.DetachHeap();
        if (figureBlockSource != nullptr) figureBlockSource->Free(figureBlock);
        figureBlock = nullptr;
        figureBlockSource = nullptr;
    }
    // Tested only after the memory has gone back, so a Setup that was given no resources is still
    // undone. The step is noted just when resources were held.
    if (resources == nullptr) return;
    resources = nullptr;
    NoteStageStep("CFigureManager::Release");
}

// Fills the next slot of the table for this frame. Slots keep their plane from frame to frame, so
// a caller that adds the same colours in the same order creates nothing new; a figure that moves
// to another slot takes over that slot's plane and pulse start.
void CFigureManager::AddPlane(const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& scale,
                              const vhgl::S_VECTOR4& color, std::int32_t pulseMode, std::int32_t blendSelect,
                              const vhgl::CDX9TexContext* texture, std::int32_t textureIndex,
                              const vhgl::S_MATRIX& rotation) {
    // A full table drops the figure silently.
    if (count >= kCapacity) return;
    SFigureRecordEx& entry = figures[count];
    // Only kind and colour decide whether the old plane will do; position, scale, rotation and
    // texture are applied at draw time. A slot left without a plane tries to create one again
    // here.
    const bool keepPlane = entry.plane != nullptr && entry.kind == kPlaneKind && SameColor(entry.color, color);
    if (!keepPlane) {
        if (entry.plane != nullptr) (void)entry.plane->Release();
        entry.plane = nullptr;
        vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
        // Without a heap the plane would come from the general allocator: it is left out then.
        if (device != nullptr && figureHeap.HasHeap()) {
            entry.plane = vhgl::CreateFigurePlane(device, &figureHeap, PackColor(color), 1.0f, 1.0f, nullptr);
        }
    }
    if (pulseMode == kFadePulse || pulseMode == kClockPulse) {
        // The start time is taken only when the slot's mode changes, so adding the figure again
        // each frame does not restart it. For example, a slot first filled at 5000 ms and again at
        // 5250 ms keeps 5000. The test must come before the mode is overwritten.
        if (pulseMode != entry.pulseMode) entry.pulseStart = NowMs();
        entry.pulseMode = pulseMode;
    } else {
        // Any other mode value is stored as no pulse, so a pulse mode set later in this slot
        // counts as a change and takes a new start.
        entry.pulseMode = kNoPulse;
        entry.pulseStart = 0;
    }
    // The slot's old colour, kind and pulse mode were needed above, so the record is overwritten
    // only from here on.
    entry.position = position;
    entry.scale = scale;
    entry.color = color;
    entry.texture = texture;
    entry.textureIndex = textureIndex;
    entry.rotation = rotation;
    entry.blendSelect = blendSelect;
    entry.kind = kPlaneKind;
    ++count;
}

// Changes the pass's records in place, so it must run once for each filling of them: two calls
// with a scale of 0.5 would leave a quarter of the colour. The ambient light is set to zero even
// when the pass has no light record.
void CFigureManager::ApplyPassLight(vhgl::CSceneContext* pass) {
    if (pass == nullptr) return;
    // The pass's light is the first record of its first group (direction, then colour).
    if (pass->GroupCapacity(0) > 0 && pass->records != nullptr) {
        float light[8];
        std::memcpy(light, pass->records, sizeof light);
        light[0] = passLightVector.x;
        light[1] = passLightVector.y;
        light[2] = passLightVector.z;
        light[3] = passLightVector.w;
        for (int i = 4; i < 8; ++i) light[i] *= passLightScale;
        std::memcpy(pass->records, light, sizeof light);
    }
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    pass->SetAmbientLight(none);
}

// Uses up the table: figures have to be added before this call in every frame. Without the reset
// of count the table would fill up and AddPlane would refuse further figures.
void CFigureManager::Draw(vhgl::CDX9GraphicsDevice* device) {
    if (visible != 0 && device != nullptr) DrawTable(device);
    // Refilled every frame, drawn or not.
    count = 0;
}

void CFigureManager::DrawTable(vhgl::CDX9GraphicsDevice* device) {
    device->SetDefaultRenderStates();
    device->SetAlphaBlendEnable(0, 1);
    device->SetAlphaTestEnable(1);
    device->SetAlphaTest(kFigureAlphaGreater, 0);
    device->SetCullMode(kFigureCullClockwise);
    device->SetDepthTest(1);
    // Read before any figure can change the blend mode; it serves the figures with blendSelect 0
    // and is put back at the end.
    const std::uint32_t passBlend = device->States().blendWord;
    // One clock reading serves the whole table, so all figures of a frame are computed for the
    // same moment.
    const std::uint32_t now = NowMs();

    for (const int kind : {kFirstShaderKind, kSecondShaderKind}) {
        vhgl::CShader* shader =
            resources != nullptr ? StageShaderOf(resources->shaderSlots[static_cast<std::size_t>(kind)]) : nullptr;
        // A missing figure shader ends the drawing for this frame.
        if (shader == nullptr) break;
        const bool first = kind == kFirstShaderKind;
        SelectViewShader(shader);
        shader->MarkAllTexturesDirty();
        (void)shader->SetSkinning(0, 0, 0, 0);
        if (shader->stateManager != nullptr && shader->stateManager->GetPassEnvironment() != nullptr) {
            shader->stateManager->SetShaderContextFog(shader->stateManager->GetPassEnvironment()->fog);
        }
        // Variant 1 exists only when the library has more than one environment, hence the count
        // test.
        if (!first && shader->file != nullptr && shader->file->DimensionCount(vhgl::kDimensionEnvironment) > 1) {
            (void)shader->SelectVariant(kFigureColouredVariant);
        }
        if (shader->GetPassCount() > 0 && shader->BeginPass(0)) {
            // With match true it draws the listed kinds, with false all the others. Figures go out
            // in the order they were added, which matters where blended ones overlap.
            const auto drawKinds = [&](std::initializer_list<std::int32_t> kinds, bool match) {
                for (std::uint32_t i = 0; i < count; ++i) {
                    const SFigureRecordEx& entry = figures[i];
                    if (FigureKindIn(entry.kind, kinds) != match) continue;
                    DrawEntry(shader, entry, first, now, passBlend, device);
                }
            };
            device->SetDepthTest(0);
            if (first) {
                drawKinds({2, 3, 4}, true);
                device->SetDepthTest(1);
                // Kind 5 and the planes are left to the second shader, so each figure falls in
                // exactly one of the four groups. What AddPlane stores is drawn in the last of
                // them.
                drawKinds({2, 3, 4, 5, kPlaneKind}, false);
            } else {
                drawKinds({5}, true);
                device->SetDepthTest(1);
                drawKinds({kPlaneKind}, true);
            }
            shader->EndPass();
        }
        shader->EndPasses();
    }
    // The last figure may have left its own blend mode set. This also runs when a missing shader
    // ended the loop early.
    device->SetBlendMode(passBlend);
}

// Texture, variant, blend mode, material and matrix are all set before Commit, and the plane is
// drawn after it.
void CFigureManager::DrawEntry(vhgl::CShader* shader, const SFigureRecordEx& entry, bool firstShader,
                               std::uint32_t nowMs, std::uint32_t passBlend,
                               vhgl::CDX9GraphicsDevice* device) const {
    // A texture index outside its set draws the figure untextured.
    const bool textured = entry.texture != nullptr && entry.textureIndex >= 0 &&
                          static_cast<std::uint32_t>(entry.textureIndex) < entry.texture->GetCount();
    if (textured) {
        const auto index = static_cast<std::uint32_t>(entry.textureIndex);
        SetShaderInput(shader, FigureTexturedInput(), const_cast<vhgl::CDX9TexContext*>(entry.texture), 0);
        shader->material.textures[0].textureIndex = static_cast<std::uint16_t>(index);
    } else {
        SetShaderInput(shader, FigurePlainInput(), nullptr, 0);
    }
    // Chosen for each figure, since textured and untextured ones may alternate within one pass.
    if (!firstShader && shader->file != nullptr && shader->file->DimensionCount(vhgl::kDimensionFeature) > 1) {
        (void)shader->SelectSubVariant(textured ? kFigureTexturedFeature : kFigurePlainFeature);
        shader->RefreshVariant();
    }

    // A blendSelect other than 0 or 1 keeps the mode the previous figure left.
    if (entry.blendSelect == 0) {
        device->SetBlendMode(passBlend);
    } else if (entry.blendSelect == 1) {
        device->SetBlendMode(kFigureBlendMode);
    }

    if (firstShader) {
        const float opacity = PulsedOpacity(entry, nowMs);
        const float block[4][4] = {{1.0f, 1.0f, 1.0f, opacity},
                                   {entry.color.x, entry.color.y, entry.color.z, opacity},
                                   {kFigureGlow[0], kFigureGlow[1], kFigureGlow[2], kFigureGlow[3]},
                                   {kFigureGlow[0], kFigureGlow[1], kFigureGlow[2], kFigureGlow[3]}};
        (void)shader->SetMaterialFlags(kFigureFirstMaterialFlags, block);
    } else {
        // White, because the figure's colour already comes from the vertices and would otherwise
        // be multiplied in twice.
        const float block[4][4] = {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {}, {}};
        (void)shader->SetMaterialFlags(kFigureSecondMaterialFlags, block);
    }
    if (shader->stateManager != nullptr) shader->stateManager->SetShaderMatrixParameter(0, WorldMatrix(entry));
    (void)shader->Commit();
    if (entry.plane != nullptr) (void)entry.plane->Draw();
}

// The wave is a V over one second: full alpha at 0 ms, half at 250, zero at 500, full again at
// 1000. The fade mode counts from the entry's own start and reaches zero; the clock mode follows
// the common clock and stays between 0.3 and 0.7 times alpha plus 0.3, so 0.3 to 1.0 for alpha 1.
float CFigureManager::PulsedOpacity(const SFigureRecordEx& entry, std::uint32_t nowMs) const {
    const float c3 = entry.color.w;
    const auto wave = [c3](std::uint32_t ms) {
        // The remainder is taken as an integer first; a large millisecond count turned into a
        // float would lose its low digits.
        const float phase = static_cast<float>(ms % kFigurePulsePeriodMs) / static_cast<float>(kFigurePulsePeriodMs);
        return (phase < 0.5f ? 0.5f - phase : phase - 0.5f) * 2.0f * c3;
    };
    // The unsigned difference stays right when the clock wraps: start 4294967200 and now 100 give
    // 196.
    if (entry.pulseMode == kFadePulse) return wave(nowMs - entry.pulseStart);
    if (entry.pulseMode == kClockPulse) return wave(nowMs) * 0.7f + 0.3f;
    return c3;
}

// Scales, then turns, then places the figure, for row vectors with the translation in the fourth
// row. Kinds 2 to 4 are only placed.
vhgl::S_MATRIX CFigureManager::WorldMatrix(const SFigureRecordEx& entry) {
    vhgl::S_MATRIX world = vhgl::MatrixIdentity();
    // Kinds above the plane's get the identity, without even their position.
    if (entry.kind > kPlaneKind) return world;
    const vhgl::S_VECTOR4& sc = entry.scale;
    vhgl::S_VECTOR4 s{1.0f, 1.0f, 1.0f, 1.0f};
    bool turned = false;
    switch (entry.kind) {
    // Only this kind scales the w column too; a scale.w of 0.5 gives it the factor 1 that the
    // other kinds have.
    case 0: s = vhgl::S_VECTOR4{2.0f * sc.x, 2.0f * sc.y, 2.0f * sc.z, 2.0f * sc.w}; break;
    case 1: s = vhgl::S_VECTOR4{sc.x, sc.y, sc.z, 1.0f}; break;
    case 2:
    case 3:
    case 4: break;
    case 5:
    case 6:
    case kPlaneKind:
        s = vhgl::S_VECTOR4{sc.x, sc.y, sc.z, 1.0f};
        turned = true;
        break;
    default: break;
    }
    const float factors[4] = {s.x, s.y, s.z, s.w};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) world.m[row][column] *= factors[column];
    }
    // The scale is on the left, so it acts along the figure's own axes before the turn.
    if (turned) world = vhgl::MatrixMultiply(world, entry.rotation);
    // Written after the multiplication, so the rotation does not turn the position, and any
    // translation inside the rotation matrix is replaced.
    world.m[3][0] = entry.position.x;
    world.m[3][1] = entry.position.y;
    world.m[3][2] = entry.position.z;
    return world;
}

// Puts x in the lowest byte and w in the highest, truncating: {1, 0.5, 0, 1} gives 255, 127, 0 and
// 255, that is 0xFF007FFF.
std::uint32_t CFigureManager::PackColor(const vhgl::S_VECTOR4& color) {
    // Values outside 0..1 (and NaN) are held to the byte's range before the truncation.
    const auto byte = [](float c) {
        const float v = c * 255.0f;
        if (!(v > 0.0f)) return std::uint32_t{0};
        return v >= 255.0f ? std::uint32_t{255} : static_cast<std::uint32_t>(v);
    };
    return byte(color.x) | byte(color.y) << 8 | byte(color.z) << 16 | byte(color.w) << 24;
}

// Milliseconds of the system counter, or 0 without a system or a frequency. The 32-bit result
// wraps after about 49.7 days, so times should be compared by unsigned difference. With 10,000,000
// ticks a second, 25,000,000 ticks give 2000 + 500 = 2500.
std::uint32_t CFigureManager::NowMs() {
    const vhgl::CDX9System* system = vhgl::GetSystem();
    if (system == nullptr) return 0;
    const std::uint64_t frequency = system->GetTickFrequency();
    if (frequency == 0) return 0;
    const std::uint64_t ticks = vhgl::GetSystemTicks();
    // Whole seconds and the rest apart, so that a long-running counter does not overflow.
    return static_cast<std::uint32_t>(ticks / frequency * 1000 + ticks % frequency * 1000 / frequency);
}
