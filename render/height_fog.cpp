// The height fog and its sea clouds (see height_fog.h).
#include "render/height_fog.h"

#include <cmath>
#include <cstring>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/render_targets.h"
#include "app/screen_settings.h"
#include "engine/device/debug_figure.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "engine/io/input_stream.h"
#include "engine/scene/scene.h"
#include "engine/shader/accessory_support.h"
#include "engine/shader/decorated_shader_make.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/standard_shader.h"
#include "engine/system/system.h"
#include "render/pfx_manager.h"
#include "render/view_set.h"
#include "ui/prims/draw_context.h"
#include "ui/texture_pack.h"

// The fog shaders' own block is the library fog shader's.
template <>
struct vhgl::SDecoratedDeclarations<CHeightFogShaderMiddle> {
    static const S_PARAMETER_RANGE* Get() { return &kHeightFogDeclaration; }
};
template <>
struct vhgl::SDecoratedDeclarations<CHeightFogShaderMiddleMask> {
    static const S_PARAMETER_RANGE* Get() { return &kHeightFogDeclaration; }
};

CHeightFogShaderMiddle::~CHeightFogShaderMiddle() = default;
CHeightFogShaderMiddleMask::~CHeightFogShaderMiddleMask() = default;

namespace {

// A shader library's first four bytes.
constexpr char kFogLibraryMagic[4] = {'L', 'H', 'S', 'V'};
constexpr std::uint32_t kFogFigureColour = 0xFFFFFFFFu;
constexpr float kFogPlaneSize = 2.0f;
constexpr float kFogSphereRadius = 1.0f;
constexpr std::int32_t kFogSphereSlices = 36;
constexpr std::int32_t kFogSphereStacks = 18;
constexpr std::uint32_t kFogClearAll = vhgl::kClearColor | vhgl::kClearDepth | vhgl::kClearStencil;
constexpr std::uint32_t kFogMaskClearColour = 0xFF000000u;
constexpr std::uint32_t kFogWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kFogSolidFill = 3;
constexpr std::uint32_t kFogAddressWrap = 0;
constexpr std::uint32_t kFogAddressClamp = vhgl::kAddressCodeClamp;
constexpr float kFogBlurCoefficient = 10.0f;
constexpr std::uint32_t kFogBlurDirections = 15;

// Null when there is no target set, the index is out of range, or the entry's first texture is
// absent or of another class. Callers must allow for null.
vhgl::CDX9Texture* FogRenderTexture(int index) {
    RenderTargetSet* set = GetRenderTargetSet();
    if (set == nullptr || index < 0 || index >= kRenderTargetEntryCount) return nullptr;
    return dynamic_cast<vhgl::CDX9Texture*>(set->entries[static_cast<std::size_t>(index)].textures[0]);
}

// The pointer leads into the texture itself, so it is good only while that texture lives.
const vhgl::S_DX9_GD_TEX_CTX* FogRenderEntry(int index) {
    vhgl::CDX9Texture* texture = FogRenderTexture(index);
    return texture != nullptr ? &texture->entry : nullptr;
}

// The low byte holds two four-bit address codes and both get `code`, while the high byte is kept:
// with code 2, 0x1234 becomes 0x1222. The code must fit in four bits. The entry belongs to the
// texture, so the setting stays for whoever samples it next.
void SetFogAddressing(vhgl::S_DX9_GD_TEX_CTX* entry, std::uint32_t code) {
    if (entry == nullptr) return;
    entry->sampler.address = static_cast<std::uint16_t>((entry->sampler.address & 0xFF00u) | code | code << 4);
}

// Render texture `index` as the only colour target over the device's depth surface, cleared.
bool PushFogTarget(vhgl::CDX9GraphicsDevice* device, int index, std::uint32_t colour) {
    vhgl::CDX9Texture* texture = FogRenderTexture(index);
    vhgl::CDX9Surface* surface = texture != nullptr ? texture->GetSurface(0) : nullptr;
    // After a true result the caller owes the device one PopRenderTargets. After false the passes
    // return at once without popping.
    if (device == nullptr || surface == nullptr) return false;
    return device->PushRenderTargetsWithDepth(&surface, device->GetBackBufferDepth(), 1, true, kFogClearAll, colour,
                                              1.0f, 0);
}

// The states every mask pass draws with: depth writes as asked, target 1's colour on and its alpha
// off, blending on.
void SetFogPassStates(vhgl::CDX9GraphicsDevice* device, bool depthWrite) {
    device->SetDepthWrite(depthWrite ? 1 : 0);
    device->SetColorWriteEnable(1, 1, 0);
    device->SetAlphaBlendEnable(0, 1);
}

// The library of an archive entry made into a shader of class T, or null (no entry, no library,
// or no shader). The buffer goes back to the game heap either way.
template <class T>
vhgl::CShader* LoadFogShader(int entry) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    vhgl::IMemoryAllocator* resources = vhgl::GetDefaultAllocator();
    std::uint32_t size = 0;
    void* bytes = LoadArchiveData(entry, &size);
    if (bytes == nullptr) return nullptr;
    vhgl::CShader* shader = nullptr;
    vhgl::CByteArrayInputStream stream;
    if (device != nullptr && resources != nullptr && stream.Open(bytes, 0, size)) {
        vhgl::CShaderFile* file = vhgl::CreateShaderFile(&stream, resources, resources);
        if (file != nullptr) {
            // The first four bytes are checked before a shader is made. A file that fails the
            // check never reaches the maker, so its reference has to be given back here.
            if (std::memcmp(file->MainPart(), kFogLibraryMagic, sizeof kFogLibraryMagic) == 0) {
                // The maker takes over the file's reference.
                shader = vhgl::CreateDecoratedShader<T>(device, file, resources);
            } else {
                (void)file->Release();
            }
        }
        // The stream was opened on the archive buffer, so it lets go of the buffer before the
        // buffer is freed below.
        stream.Reset();
    }
    GameHeapFree(bytes);
    return shader;
}

// Binds a made shader into the technique table; the slot (64 when the table is full, and the
// shader is then dropped: nobody could give its slot back).
std::int32_t BindFogShader(std::int32_t technique, vhgl::CShader* shader) {
    const std::uint32_t slot = AddTechniqueShader(technique, shader);
    if (slot >= kTechniqueSlots) {
        (void)shader->Release();
        // The full-table value is kept apart from -1, which means that nothing was bound. Init
        // carries on with it, and DrawLayer then draws nothing for that slot.
        return static_cast<std::int32_t>(kNoTechniqueSlot);
    }
    const TechniqueShaderTable& table = GetTechniqueShaderTable();
    if (table.scene != nullptr) table.scene->SetPassShader(static_cast<std::uint32_t>(technique), shader);
    return static_cast<std::int32_t>(slot);
}

// The range check turns away both -1 and the full-table value 64, so a slot field can be passed in
// whatever its state.
vhgl::CShader* FogSlotShader(std::int32_t slot) {
    if (slot < 0 || slot >= static_cast<std::int32_t>(kTechniqueSlots)) return nullptr;
    return GetTechniqueShaderTable().shader[static_cast<std::size_t>(slot)];
}

// Takes the field by reference and leaves it at -1, so a second release of the same field does
// nothing.
void ReleaseFogSlot(std::int32_t& slot) {
    if (slot == -1) return;
    // A slot of a full table never held the shader: only the field goes back.
    if (slot >= 0 && slot < static_cast<std::int32_t>(kTechniqueSlots)) RemoveTechniqueShader(static_cast<std::uint32_t>(slot));
    slot = -1;
}

// The pass environment of the fog's draws: the pass's own when one is set, else view 0's draw
// camera with nothing else. (The manager always hands out an environment, its own with a stand-in
// camera when no pass set one: the fog would be placed by that camera's depths.)
class FogPassEnvironment {
public:
    // Installs an environment only when the pass has none. Otherwise manager_ becomes null, which
    // tells the destructor that there is nothing of its own to take away.
    explicit FogPassEnvironment(vhgl::CShaderStateManager* manager) : manager_(manager) {
        if (manager_ == nullptr || manager_->HasPassEnvironment()) {
            manager_ = nullptr;
            return;
        }
        environment_.camera = &GetViewSet().drawCameras[0];
        // The manager is given the address of a member, so this object must stay in scope until
        // the draws are done.
        manager_->SetPassEnvironment(&environment_);
    }
    ~FogPassEnvironment() {
        if (manager_ != nullptr) manager_->SetPassEnvironment(nullptr);
    }
    // A copy would clear the manager's environment when it died, while the first object still
    // relied on it.
    FogPassEnvironment(const FogPassEnvironment&) = delete;
    FogPassEnvironment& operator=(const FogPassEnvironment&) = delete;

private:
    vhgl::CShaderStateManager* manager_;
    vhgl::S_PASS_ENVIRONMENT environment_;
};

// The screen size is read at each call, so the sprite follows a change of resolution.
void SetFogScreenSprite(CPrimSprt& sprite) {
    sprite.left = 0.0f;
    sprite.top = 0.0f;
    sprite.right = static_cast<float>(GetScreenWidth());
    sprite.bottom = static_cast<float>(GetScreenHeight());
}

}  // namespace

// Scale lies on the diagonal and position in the last row; the w of either is not read. On the
// sphere of radius 1 the scale gives the half-axes: scale (5, 2, 5) at (10, 0, 3) covers x from 5
// to 15 and y from -2 to 2.
vhgl::S_MATRIX FogVolumeMatrix(const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& scale) {
    vhgl::S_MATRIX m{{{scale.x, 0, 0, 0}, {0, scale.y, 0, 0}, {0, 0, scale.z, 0}, {0, 0, 0, 1}}};
    m.m[3][0] = position.x;
    m.m[3][1] = position.y;
    m.m[3][2] = position.z;
    return m;
}

CHeightFogRenderer::~CHeightFogRenderer() { Release(); }

bool CHeightFogRenderer::Init(vhgl::IMemoryAllocator* heap) {
    // Drops whatever an earlier Init made, so calling Init again does not leak figures, slots or
    // textures.
    Release();
    allocator = heap;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    // Without a figure the draws that need it draw nothing; the set-up goes on.
    plane = vhgl::CreateFigurePlane(device, allocator, kFogFigureColour, kFogPlaneSize, kFogPlaneSize, nullptr);
    sphere = vhgl::CreateFigureSphere(device, allocator, kFogFigureColour, kFogSphereRadius, kFogSphereSlices,
                                      kFogSphereStacks, nullptr);

    vhgl::CShader* middle = LoadFogShader<CHeightFogShaderMiddle>(kFogMiddleShaderEntry);
    // A missing shader or texture pack ends the set-up with false, and what was made so far stays
    // in the fields until Release. A full technique table is no failure: it only leaves the slot
    // at 64.
    if (middle == nullptr) return false;
    middleSlot = BindFogShader(kFogMiddleTechnique, middle);
    vhgl::CShader* middleMask = LoadFogShader<CHeightFogShaderMiddleMask>(kFogMiddleMaskShaderEntry);
    if (middleMask == nullptr) return false;
    middleMaskSlot = BindFogShader(kFogMiddleMaskTechnique, middleMask);
    vhgl::CShader* mask = LoadFogShader<vhgl::CStandardShader>(kFogMaskShaderEntry);
    if (mask == nullptr) return false;
    maskSlot = BindFogShader(kFogMaskTechnique, mask);

    seaCloudTextures = LoadTexturePackFromArchive(kSeaCloudEntry);
    if (seaCloudTextures == nullptr) return false;

    // The layers hold the running offsets and the params hold the settings. DrawClouds copies the
    // speeds from params to layers, so a speed is to be changed in the params.
    cloudLayers[0] = SCloudLayer{};
    cloudLayers[1] = SCloudLayer{};
    cloudParams[0] = SCloudParams{0.0015f, 0.0f, 127, 1.0f};
    cloudParams[1] = SCloudParams{-0.003f, 0.0f, 127, 1.0f};
    return true;
}

// Gives things back in the reverse order of Init. Each field returns to its empty value, so this
// can run after a partial Init, and again from the destructor.
void CHeightFogRenderer::Release() {
    if (seaCloudTextures != nullptr) (void)seaCloudTextures->Release();
    seaCloudTextures = nullptr;
    ReleaseFogSlot(maskSlot);
    ReleaseFogSlot(middleMaskSlot);
    ReleaseFogSlot(middleSlot);
    if (sphere != nullptr) (void)sphere->Release();
    sphere = nullptr;
    if (plane != nullptr) (void)plane->Release();
    plane = nullptr;
    allocator = nullptr;
}

// Has to run before the fog layers are drawn, since DrawLayer samples the cloud and blur textures
// filled here.
void CHeightFogRenderer::DrawMasks() {
    // The blurred mask is read by layer B alone: while that layer is hidden, or has no shader to
    // draw with, nothing would show of the two passes that make it.
    if (maskSlot != -1 && LayerDraws(volumeSet.fogLayerB, middleMaskSlot)) {
        DrawVolumeMask();
        DrawBlurredMask();
    }
    // Must come last. The volume mask and the clouds share one render texture, so the blur has to
    // read the mask before the clouds clear it and draw over it.
    DrawClouds();
}

// A layer is invisible when its alpha or the height of its band is about zero. The absolute
// difference is used, so a band from 20 down to 10 still counts, while one from 10 to 10 does not.
bool CHeightFogRenderer::LayerShows(const SFogLayer& layer) {
    return std::fabs(layer.colour[3]) > kFogEpsilon && std::fabs(layer.bandEnd - layer.bandStart) > kFogEpsilon;
}

bool CHeightFogRenderer::LayerDraws(const SFogLayer& layer, std::int32_t slot) {
    return LayerShows(layer) && FogSlotShader(slot) != nullptr;
}

void CHeightFogRenderer::DrawVolumeMask() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (!PushFogTarget(device, kFogCloudRenderTexture, kFogMaskClearColour)) return;
    SetFogPassStates(device, true);
    // The target is already cleared at this point, so without a shader the blur still reads an
    // even mask with no volumes in it.
    vhgl::CShader* shader = FogSlotShader(maskSlot);
    if (shader != nullptr && shader->stateManager != nullptr) {
        // Lives in this block so that the environment covers every volume's draw and is gone
        // before the targets are popped.
        FogPassEnvironment environment(shader->stateManager);
        if (shader->Activate()) {
            (void)shader->BeginPass(0);
            for (int k = 0; k < kFogVolumes; ++k) {
                vhgl::S_VECTOR4& position = volumeSet.positions[k];
                vhgl::S_VECTOR4& scale = volumeSet.scales[k];
                // A volume without width or height is no volume.
                if (scale.x <= 0.0f || scale.y <= 0.0f) continue;
                shader->MarkAllTexturesDirty();
                // These are references, so the w values are written into volumeSet itself.
                // FogVolumeMatrix does not use them.
                scale.w = 1.0f;
                position.w = 1.0f;
                // Each volume sets its own matrix and then commits it, because the draw that
                // follows uses the committed values.
                shader->stateManager->SetShaderMatrixParameter(0, FogVolumeMatrix(position, scale));
                (void)shader->Commit();
                if (sphere != nullptr) (void)sphere->Draw();
            }
            shader->EndPass();
            shader->EndPasses();
        }
    }
    // Reached on every path after a successful push, with or without a shader, so the target stack
    // stays balanced.
    device->PopRenderTargets();
}

void CHeightFogRenderer::DrawBlurredMask() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (!PushFogTarget(device, kFogBlurRenderTexture, kFogWhite)) return;
    SetFogPassStates(device, false);
    vhgl::CDX9Texture* mask = FogRenderTexture(kFogCloudRenderTexture);
    // Clamped, so that blur samples past the edge of the screen repeat the border instead of
    // bringing in the opposite side.
    SetFogAddressing(mask != nullptr ? &mask->entry : nullptr, kFogAddressClamp);
    blurSprite.texture = mask != nullptr ? &mask->entry : nullptr;
    blurSprite.uvLeft = 0.0f;
    blurSprite.uvTop = 0.0f;
    blurSprite.uvRight = 1.0f;
    blurSprite.uvBottom = 1.0f;
    SetFogScreenSprite(blurSprite);
    blurSprite.SetPixelIndex(kPixelIndexGaussBlur);
    blurSprite.SetScaleMode(0);
    blurSprite.SetHidden(false);
    blurSprite.direction = kFogBlurDirections;
    blurSprite.coefficient = kFogBlurCoefficient;
    if (g_Prim2DContext != nullptr) {
        // Queued and flushed while the blur texture is still the target. Flushed after the pop,
        // the sprite would land in whatever target came before.
        g_Prim2DContext->QueuePrims(&blurSprite, sizeof blurSprite, kFogDrawKey);
        g_Prim2DContext->FlushDrawList(kFogDrawKey, 0);
    }
    device->PopRenderTargets();
}

void CHeightFogRenderer::AdvanceClouds() {
    for (int k = 0; k < 2; ++k) {
        SCloudLayer& layer = cloudLayers[k];
        const float size = cloudParams[k].size;
        // The step is per call and not per unit of time, so the drift follows how often DrawClouds
        // runs.
        layer.offsetX += layer.speedX;
        layer.offsetY += layer.speedY;
        // When either offset reaches the size in either direction, both go back to zero. With size
        // 1 and speed 0.003, an offset of 0.999 becomes 1.002 and is reset. At size 1 the jump
        // hardly shows, since a wrapped texture looks the same at 1 as at 0.
        if (layer.offsetX <= -size || layer.offsetX >= size || layer.offsetY <= -size || layer.offsetY >= size) {
            layer.offsetX = 0.0f;
            layer.offsetY = 0.0f;
        }
    }
}

void CHeightFogRenderer::DrawClouds() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (!PushFogTarget(device, kFogCloudRenderTexture, kFogWhite)) return;
    SetFogPassStates(device, false);
    vhgl::CDX9Texture* target = FogRenderTexture(kFogCloudRenderTexture);
    // DrawBlurredMask leaves this same texture clamped, so wrapping is put back here before the
    // fog layers sample it.
    SetFogAddressing(target != nullptr ? &target->entry : nullptr, kFogAddressWrap);
    for (int k = 0; k < 2; ++k) {
        // Copied at every draw, so a change to the params takes effect at once.
        cloudLayers[k].speedX = cloudParams[k].speedX;
        cloudLayers[k].speedY = cloudParams[k].speedY;
    }
    vhgl::S_DX9_GD_TEX_CTX* cloud = seaCloudTextures != nullptr ? seaCloudTextures->GetEntry(0) : nullptr;
    for (int k = 0; k < 2; ++k) {
        SetFogAddressing(cloud, kFogAddressWrap);
        CPrimSprt& sprite = cloudSprites[k];
        const SCloudLayer& layer = cloudLayers[k];
        const float size = cloudParams[k].size;
        // The window into the cloud texture is `size` wide and starts at the offset. With offset
        // 0.25 and size 1 it runs from 0.25 to 1.25, and the part past 1 relies on the wrap
        // addressing set above.
        sprite.uvLeft = layer.offsetX;
        sprite.uvTop = layer.offsetY;
        sprite.uvRight = layer.offsetX + size;
        sprite.uvBottom = layer.offsetY + size;
        SetFogScreenSprite(sprite);
        sprite.texture = cloud;
        // Only the low byte of the alpha is used: 127 stays 127, but 256 would become 0.
        sprite.colour = WithAlpha(sprite.colour, static_cast<std::uint32_t>(cloudParams[k].alpha) & 0xFFu);
        sprite.SetHidden(false);
    }
    // The sprites already hold their coordinates, so this step shows only in the next draw.
    AdvanceClouds();
    if (g_Prim2DContext != nullptr) {
        // Both sprites go in with one call, as the size is that of the whole array.
        g_Prim2DContext->QueuePrims(&cloudSprites[0], sizeof cloudSprites, kFogDrawKey);
        g_Prim2DContext->FlushDrawList(kFogDrawKey, 0);
    }
    device->PopRenderTargets();
}

bool CHeightFogRenderer::DrawFogLayer(const SFogLayer& layer) { return DrawLayer(layer, middleSlot, false); }

bool CHeightFogRenderer::DrawMaskedFogLayer(const SFogLayer& layer) { return DrawLayer(layer, middleMaskSlot, true); }

// The result tells whether the layer is visible by its settings, not whether anything was drawn: a
// visible layer without a shader or device still gives true.
bool CHeightFogRenderer::DrawLayer(const SFogLayer& layer, std::int32_t slot, bool masked) {
    if (!LayerShows(layer)) return false;
    if (slot == -1 || slot == static_cast<std::int32_t>(kNoTechniqueSlot)) return true;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return true;
    // Saved because the fog plane has to be filled whatever mode is in force; the mode is put back
    // at the end.
    const std::uint32_t fillMode = device->States().fillMode;
    device->SetFillMode(kFogSolidFill);
    // The setters below exist only on the fog shader class, so an empty slot or a shader of
    // another class gives null and the draw is skipped.
    auto* shader = dynamic_cast<vhgl::CHeightFogShader*>(FogSlotShader(slot));
    if (shader != nullptr && shader->stateManager != nullptr) {
        FogPassEnvironment environment(shader->stateManager);
        if (shader->Activate()) {
            // The plane only tints the picture, so it must not write its own depth over the
            // scene's.
            device->SetDepthWrite(0);
            device->SetColorWriteEnable(1, 0, 0);
            device->SetAlphaBlendEnable(0, 1);
            (void)shader->GetPassCount();
            (void)shader->BeginPass(0);
            // The textures, fog range and height band all have to be set before Commit, which
            // comes just ahead of the draw.
            shader->SetTextures(FogRenderTexture(kPfxSceneRenderTexture), FogRenderTexture(kPfxDepthRenderTexture));
            (void)shader->SetDistanceFog(true, layer.distanceStart, layer.distanceEnd);
            shader->SetHeightLayer(0, true, layer.bandStart, layer.bandEnd, layer.colour);
            vhgl::PutStageTexture(*shader, vhgl::SamplerStage(*shader, kFogCloudSamplerCode),
                                  FogRenderEntry(kFogCloudRenderTexture));
            // Only the masked shader is given the blurred mask, which DrawMasks makes for layer B
            // alone.
            if (masked) {
                vhgl::PutStageTexture(*shader, vhgl::SamplerStage(*shader, kFogMaskSamplerCode),
                                      FogRenderEntry(kFogBlurRenderTexture));
            }
            (void)shader->Commit();
            if (plane != nullptr) (void)plane->Draw();
            shader->EndPass();
            shader->EndPasses();
            shader->Deactivate();
        }
    }
    // Runs even when no shader was usable, because the fill mode was changed before that was
    // known. Colour writes go to fixed values and not to saved ones.
    device->SetFillMode(fillMode);
    device->SetColorWriteEnable(1, 1, 1);
    return true;
}
