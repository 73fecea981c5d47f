/*
 * Collects ranges of 2-D prims and draws them through one context that remembers the device state
 * it last set. Ranges are queued by address, not copied, so their prims must stay in place until
 * the flush. A flush saves the device state, sets a base state, lets each prim of the matching key
 * draw itself and return the next one, and then restores what it saved. The state setters skip the
 * device when the cached value matches, so the cache has to be cleared whenever the device is
 * changed behind it.
 */
#include "ui/prims/draw_context.h"

#include <algorithm>
#include <cstring>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/device/graphics_device.h"
#include "engine/device/shader_object.h"
#include "engine/device/texture.h"
#include "platform/gfx/shader_program.h"
#include "ui/prims/prim.h"

Prim2DContext* g_Prim2DContext = nullptr;

namespace {

// Pixel index to the device's pixel mode (indexes 4-12 select pixel shader index - 4).
constexpr std::uint32_t kPixelModes[4] = {3, 4, 1, 0};
constexpr std::uint32_t kPixelModeShader = vhgl::kStageModePixelShader;

// What one blend index sets: the word goes to SetBlendMode, colour and alpha are the write
// enables, and alphaTest switches the alpha test. A row with alpha 0 leaves the target's alpha
// unwritten.
struct SBlendRow {
    std::uint32_t word;
    std::uint8_t colour;
    std::uint8_t alpha;
    std::uint8_t alphaTest;
};
// Row 0 is the base state that ResetDrawStates returns to. The row count must equal kNoBlendIndex,
// the bound that SetBlendIndex checks.
constexpr SBlendRow kBlendRows[12] = {
    {0x554400, 1, 1, 1}, {0x114400, 1, 1, 1}, {0x114422, 1, 1, 1}, {0x998800, 1, 1, 1},
    {0x118800, 1, 1, 1}, {0x004400, 1, 1, 0}, {0x001100, 0, 1, 0}, {0x001100, 0, 1, 1},
    {0x554400, 1, 0, 1}, {0x111100, 1, 1, 1}, {0x004400, 1, 1, 1}, {0x001100, 0, 0, 0},
};

// Depth-function index to the device's comparison code (0 always; 1-6 as they stand).
constexpr std::uint32_t kCompareAlways = 7;
constexpr std::uint32_t kCompareGreater = 4;
constexpr std::uint32_t kFillSolid = 3;
constexpr std::uint32_t kShadeGouraud = 2;

// Assembled byte by byte, so the address needs no alignment.
std::uint32_t ReadWord(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// A missing shader or constant table yields handle 0, which lets MakeShaders look up names without
// checking each shader.
std::uint32_t ConstantHandle(const vhgl::CDX9ShaderConstTable* shader, const char* name) {
    if (shader == nullptr || shader->constantTable == nullptr) return 0;
    return shader->constantTable->GetConstantByName(0, name);
}

template <class T>
void ReleaseSlot(T*& slot) {
    if (slot != nullptr) slot->Release();
    // Emptying the slot lets Release run twice, as it does when the destructor follows
    // ReleasePrim2DContext.
    slot = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The shader pack

bool ReadShaderPack(const void* bytes, std::size_t size, SShaderPackSlot (&slots)[kShaderPackPrograms]) {
    for (SShaderPackSlot& slot : slots) slot = SShaderPackSlot{};
    constexpr std::size_t kTableBytes = kShaderPackPrograms * 8;
    if (bytes == nullptr || size < kTableBytes) return false;
    const auto* base = static_cast<const std::uint8_t*>(bytes);
    for (int k = 0; k < kShaderPackPrograms; ++k) {
        // The second word of pair k lies at k * 8 + 4, so program 2 has its offset at byte 20.
        const std::size_t offset = ReadWord(base + k * 8 + 4);
        // An offset under 88 would point into the table itself, and one past the end would make
        // size - offset wrap round. A bad program costs only its own slot; the loop goes on.
        if (offset < kTableBytes || offset >= size) continue;
        const std::size_t length = platform::gfx::ShaderProgramSize(base + offset, size - offset);
        if (length == 0 || length > size - offset) continue;
        platform::gfx::ShaderProgram program;
        if (!platform::gfx::ReadShaderProgram(base + offset, length, &program)) continue;
        // The first two programs are vertex shaders. Checking the stage here keeps a program from
        // being handed to the wrong create call in MakeShaders.
        const auto stage = k < 2 ? platform::gfx::ShaderStage::Vertex : platform::gfx::ShaderStage::Pixel;
        if (program.stage != stage) continue;
        slots[k] = SShaderPackSlot{offset, length};
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The context

Prim2DContext::Prim2DContext() = default;

Prim2DContext::~Prim2DContext() { Release(); }

void Prim2DContext::Init() {
    EmptyDrawList();
    LoadShaders();
    heapBlock_ = GameHeapAlloc(16, kPrim2DHeapBlock);
    if (heapBlock_ != nullptr) {
        auto address = reinterpret_cast<std::uintptr_t>(heapBlock_);
        // Rounds up to a multiple of 16, so an address ending in 8 moves on by 8. The shift is at
        // most 15 bytes and the block has 32 to spare. heapBlock_ keeps the unrounded address, the
        // one that must be freed.
        address = (address + 15) & ~std::uintptr_t{15};
        if (!heap_.InitHeap(reinterpret_cast<void*>(address), kPrim2DHeapSize, 4, 4, 16)) {
            GameHeapFree(heapBlock_);
            heapBlock_ = nullptr;
        }
    }
}

void Prim2DContext::LoadShaders() {
    const std::uint32_t size = GetArchiveEntrySize(kShaderPackEntry);
    void* pack = size != 0 ? LoadArchiveEntry(kShaderPackEntry, nullptr, 0, 0) : nullptr;
    if (pack == nullptr) return;
    MakeShaders(pack, size);
    GameHeapFree(pack);
}

void Prim2DContext::MakeShaders(const void* pack, std::size_t size) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    SShaderPackSlot slots[kShaderPackPrograms];
    // Without a device or a readable table the shaders already held stay in use.
    if (device != nullptr && ReadShaderPack(pack, size, slots)) {
        const auto* base = static_cast<const std::uint8_t*>(pack);
        const auto make = [&](int k, auto create) {
            // An empty slot gives a null shader, which SetPixelIndex replaces with pixel index 0.
            return slots[k].size != 0 ? create(base + slots[k].offset, slots[k].size) : nullptr;
        };
        const auto vertex = [&](const void* b, std::size_t n) { return device->CreateVertexShader(b, n); };
        const auto pixel = [&](const void* b, std::size_t n) { return device->CreatePixelShader(b, n); };
        ReleaseSlot(transformShader_);
        ReleaseSlot(secondVertexShader_);
        transformShader_ = make(0, vertex);
        secondVertexShader_ = make(1, vertex);
        for (int i = 0; i < kPrim2DPixelShaders; ++i) {
            ReleaseSlot(pixelShaders_[i]);
            pixelShaders_[i] = make(2 + i, pixel);
        }
        // Handles belong to the shaders just made, so they are looked up again after each load.
        // Pixel shaders 4 and 6 are the ones that pixel indexes 8 and 10 select.
        matHandle_ = ConstantHandle(transformShader_, "mat");
        screenSizeHandle_ = ConstantHandle(transformShader_, "ScreenSize");
        secondMatHandle_ = ConstantHandle(secondVertexShader_, "mat");
        alphaMaskParam_ = ConstantHandle(pixelShaders_[4], "alpha_mask_param");
        gaussBlurDir_ = ConstantHandle(pixelShaders_[6], "gauss_blur_dir");
        gaussBlurKeisuu_ = ConstantHandle(pixelShaders_[6], "gauss_blur_keisuu");
    }
}

void Prim2DContext::Release() {
    if (heapBlock_ != nullptr) {
        // The heap lives inside the block, so it is reset and detached before the block goes back.
        heap_.Reset();
        heap_.DetachHeap();
        GameHeapFree(heapBlock_);
        heapBlock_ = nullptr;
    }
    for (vhgl::CDX9HLPixelShader*& shader : pixelShaders_) ReleaseSlot(shader);
    ReleaseSlot(transformShader_);
    ReleaseSlot(secondVertexShader_);
    matHandle_ = screenSizeHandle_ = secondMatHandle_ = 0;
    alphaMaskParam_ = gaussBlurDir_ = gaussBlurKeisuu_ = 0;
}

// ---------------------------------------------------------------------------------------------
// The draw list

void Prim2DContext::QueuePrims(CPrim* first, std::size_t length, std::int32_t key) {
    if (length == 0 || first == nullptr) return;
    // The list has 2048 entries; stopping at 2047 ranges leaves room for the null entry written
    // after the last one.
    if (count_ >= kDrawListMaxRanges) {
        ++droppedRanges_;
        return;
    }
    // The length is in bytes and must end exactly where the last prim ends, because the flush
    // compares addresses for equality.
    list_[writePos_] = SDrawListEntry{first, reinterpret_cast<const std::byte*>(first) + length, key};
    ++writePos_;
    ++count_;
    list_[writePos_].first = nullptr;
}

CPrim* CPrimRangeRun::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) {
    for (const SDrawListEntry& range : ranges) {
        for (CPrim* p = range.first; p != nullptr && p != range.end;) p = p->Draw(device, context);
    }
    return Next();
}

// With 5 ranges queued and from 3, entries 3 and 4 move out and entry 3 becomes the end mark. The
// entries still point at the same prims, which must outlive the new holder's drawing.
void Prim2DContext::TakeRangesFrom(int from, std::vector<SDrawListEntry>* out) {
    if (out == nullptr || from < 0 || from >= count_) return;
    out->insert(out->end(), list_ + from, list_ + count_);
    writePos_ = from;
    count_ = from;
    list_[from].first = nullptr;
}

void Prim2DContext::FlushDrawList(std::int32_t key, std::int32_t depthMode) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    vhgl::S_DX9_RENDER_STATE saved;
    saved.Assign(device);
    bool remaining = false;
    if (count_ > 0) {
        // On this path remaining stays false, so the whole list is emptied below.
        if (device == nullptr || !device->Begin2D()) {
            // Every undrawn range of every key is dropped.
            for (int i = 0; i < count_; ++i) {
                if (list_[i].first != nullptr) ++droppedRanges_;
            }
        } else {
            ResetDrawStates(device, depthMode);
            for (int i = 0; i < count_; ++i) {
                SDrawListEntry& entry = list_[i];
                if (entry.first == nullptr) continue;
                if (entry.key != key) {
                    // Ranges of other keys keep their place, and drawn ones stay as null entries
                    // that still count towards the limit. With keys -1, 8, -1, flushing -1 leaves
                    // a count of 3; flushing 8 then empties the list.
                    remaining = true;
                    continue;
                }
                // Each Draw must return the address of the following prim; one that steps over the
                // end would keep the loop running.
                CPrim* p = entry.first;
                while (p != entry.end) p = p->Draw(device, this);
                entry.first = nullptr;
                ++drawnRanges_;
            }
            ResetDrawStates(device, depthMode);
            // The device keeps its 2-D vertex program from flush to flush: a transform that a
            // range left on must not reach the next flush, whose cache starts without one.
            ResetTransform(device);
            device->End2D();
        }
        // The saved state applied below bypasses the cache, so nothing cached may survive the
        // flush.
        ClearStateCache();
    }
    if (!remaining) EmptyDrawList();
    saved.Apply(device);
}

void Prim2DContext::EmptyDrawList() {
    writePos_ = 0;
    count_ = 0;
    list_[0].first = nullptr;
    ClearStateCache();
}

// The values set here lie outside the valid indexes, so the next setter reaches the device. This
// only forgets a bound transform and does not unbind it, which is why the flush calls
// ResetTransform first.
void Prim2DContext::ClearStateCache() {
    pixelIndex_ = kNoPixelIndex;
    blendIndex_ = kNoBlendIndex;
    depthFunc_ = kNoDepthFunc;
    texture_ = nullptr;
    transformBound_ = 0;
}

// ---------------------------------------------------------------------------------------------
// States

void Prim2DContext::ResetDrawStates(vhgl::CDX9GraphicsDevice* device, std::int32_t depthMode) {
    if (device == nullptr) return;
    device->SetAlphaBlendEnable(0, 1);
    device->SetAlphaTest(kCompareGreater, 0);
    // Mode 1 does not touch depth write and test, so they stay as the device has them.
    if (depthMode != 1) {
        device->SetDepthWrite(1);
        device->SetDepthTest(1);
    }
    device->SetStencilEnable(0);
    device->SetFillMode(kFillSolid);
    device->SetShadeMode(kShadeGouraud);
    device->SetAlphaTestEnable(1);
    device->SetScissorTestEnable(0);
    // Blend and pixel states are cached and sent only when they differ; the states above have no
    // cache and are sent each time.
    if (blendIndex_ != 0) {
        device->SetColorWriteEnable(0, 1, 1);
        device->SetAlphaTestEnable(1);
        device->SetBlendMode(kBlendRows[0].word);
        blendIndex_ = 0;
    }
    if (pixelIndex_ != 0) {
        device->SetTextureStageMode(kPixelModes[0], nullptr);
        pixelIndex_ = 0;
    }
    SetDepthFunc(device, 3);
}

// Indexes 4 to 12 pick shaders 0 to 8. An index of 13 or more changes only the cache, so the next
// valid index is sent again.
void Prim2DContext::SetPixelIndex(vhgl::CDX9GraphicsDevice* device, std::uint32_t index) {
    if (index == pixelIndex_) return;
    if (index < 4) {
        device->SetTextureStageMode(kPixelModes[index], nullptr);
    } else if (index < kNoPixelIndex) {
        // A shader the pack did not give draws as pixel index 0.
        vhgl::CDX9HLPixelShader* shader = pixelShaders_[index - 4];
        device->SetTextureStageMode(shader != nullptr ? kPixelModeShader : kPixelModes[0], shader);
    }
    pixelIndex_ = index;
}

void Prim2DContext::SetBlendIndex(vhgl::CDX9GraphicsDevice* device, std::uint32_t index) {
    if (index == blendIndex_) return;
    if (index < kNoBlendIndex) {
        const SBlendRow& row = kBlendRows[index];
        device->SetColorWriteEnable(0, row.colour, row.alpha);
        device->SetAlphaTestEnable(row.alphaTest);
        device->SetBlendMode(row.word);
    }
    blendIndex_ = index;
}

void Prim2DContext::SetDepthFunc(vhgl::CDX9GraphicsDevice* device, std::uint32_t index) {
    if (index == depthFunc_) return;
    if (index < kNoDepthFunc) device->SetDepthFunc(index == 0 ? kCompareAlways : index);
    depthFunc_ = index;
}

void Prim2DContext::ApplyTransform(vhgl::CDX9GraphicsDevice* device, float offsetX, float offsetY, float alpha,
                                   float scale) {
    // The shader is bound once, but its constants are uploaded on every call, so successive
    // transforms can differ.
    if (transformBound_ == 0) {
        device->Set2DVertexShader(transformShader_);
        transformBound_ = 1;
    }
    const vhgl::CDX9Surface* target = device->CurrentColor(0);
    const float w = target != nullptr ? static_cast<float>(target->width) : 0.0f;
    const float h = target != nullptr ? static_cast<float>(target->height) : 0.0f;
    // Factors and offsets that take pixels to the range -1 to 1, with y turned over: at width
    // 1280, x 640 gives 640 * 2 / 1280 - 1 = 0. Without a target the factors are 0, which avoids
    // dividing by zero.
    const vhgl::S_VECTOR4 screenSize{w > 0.0f ? 2.0f / w : 0.0f, h > 0.0f ? -2.0f / h : 0.0f, -1.0f, 1.0f};
    (void)device->SetVertexShaderVectorArray(screenSizeHandle_, &screenSize, 1);
    vhgl::S_MATRIX mat{};
    mat.m[0][0] = scale;
    mat.m[1][1] = scale;
    mat.m[2][2] = 1.0f;
    // Keeps the centre fixed while scaling: at width 1280 and scale 2 the shift is -640, so x 640
    // becomes 1280 - 640 = 640. The offset is scaled too, so 10 moves prims by 20.
    mat.m[3][0] = offsetX * scale - (w / 2.0f) * (scale - 1.0f);
    mat.m[3][1] = offsetY * scale - (h / 2.0f) * (scale - 1.0f);
    // This element carries the alpha factor, so the matrix is not an ordinary affine one unless
    // alpha is 1.
    mat.m[3][3] = alpha;
    (void)device->SetVertexShaderMatrix(matHandle_, mat);
}

void Prim2DContext::ResetTransform(vhgl::CDX9GraphicsDevice* device) {
    if (transformBound_ == 0) return;
    device->Set2DVertexShader(nullptr);
    transformBound_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Start-up, shutdown and the frame

bool CreatePrim2DContext() {
    if (g_Prim2DContext != nullptr) return true;
    Prim2DContext* context = GameNew<Prim2DContext>();
    if (context == nullptr) return false;
    // The global is set before Init, so code that Init calls can already reach the context.
    // Missing shaders or heap do not make start-up fail.
    g_Prim2DContext = context;
    context->Init();
    return true;
}

void ReleasePrim2DContext() {
    if (g_Prim2DContext == nullptr) return;
    g_Prim2DContext->Release();
    GameDelete(g_Prim2DContext);
    g_Prim2DContext = nullptr;
}

void FlushPrim2DList() {
    if (g_Prim2DContext != nullptr) g_Prim2DContext->FlushDrawList(kDrawKeyDefault, 0);
}

void ResetPrim2DContext() {
    if (g_Prim2DContext != nullptr) g_Prim2DContext->EmptyDrawList();
}

// ---------------------------------------------------------------------------------------------
// Drawing

float ClampPrimDepth(float depth) { return std::clamp(depth, 0.0f, 0.9999f); }

void DrawPrimRect(vhgl::CDX9GraphicsDevice* device, float left, float top, float right, float bottom, float uvLeft,
                  float uvTop, float uvRight, float uvBottom, std::uint32_t colour, float depth) {
    // Corners run top-left, top-right, bottom-left, bottom-right, and the UVs must keep the same
    // order. The device is used unchecked, so callers must pass a real one.
    const float positions[8] = {left, top, right, top, left, bottom, right, bottom};
    const float uvs[8] = {uvLeft, uvTop, uvRight, uvTop, uvLeft, uvBottom, uvRight, uvBottom};
    const std::uint32_t colours[4] = {colour, colour, colour, colour};
    device->DrawQuad2D(positions, uvs, colours, ClampPrimDepth(depth));
}
