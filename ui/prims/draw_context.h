// The 2-D draw context: the one object through which everything the interface draws in 2-D
// reaches the graphics device. It owns the shaders of the 2-D prims (read from the shader pack,
// archive entry 1), the per-frame draw list into which views and windows queue the ranges of their
// prims, a cache of the device states that prims change (so that a run of like prims changes
// nothing on the device and the device's quad batch is drawn only where a state really changes),
// and a 512 KiB heap that it lends to the information-list windows.
//
// Ranges are drawn in the order queued, each by the flush of its key: ordinary drawing queues
// under key -1, which every frame flushes several times; some screens flush keys 8, 9 and 10 at
// fixed points of their drawing. A flush that leaves nothing undrawn, and the end of every frame,
// empty the list. Main thread only, inside the frame's drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/system/allocator.h"
#include "ui/prims/prim.h"

namespace vhgl {
class CDX9GraphicsDevice;
class CDX9HLPixelShader;
class CDX9HLVertexShader;
struct S_DX9_GD_TEX_CTX;
}  // namespace vhgl


inline constexpr int kDrawListEntries = 2048;
inline constexpr int kDrawListMaxRanges = 2047;
inline constexpr int kPrim2DPixelShaders = 9;
inline constexpr std::int32_t kDrawKeyDefault = -1;

// "None cached" values of the state cache.
inline constexpr std::uint32_t kNoPixelIndex = 13;
inline constexpr std::uint32_t kNoBlendIndex = 12;
inline constexpr std::uint32_t kNoDepthFunc = 7;

// Pixel indexes that select the parameterised pixel shaders.
inline constexpr std::uint32_t kPixelIndexUntextured = 3;
inline constexpr std::uint32_t kPixelIndexAlphaMask = 8;  // pixel shader 4
inline constexpr std::uint32_t kPixelIndexGlass = 9;      // pixel shader 5
inline constexpr std::uint32_t kPixelIndexGaussBlur = 10;  // pixel shader 6

// The heap lent to the information lists: 524288 bytes in a block of 524320.
inline constexpr std::size_t kPrim2DHeapBlock = 524320;
inline constexpr std::size_t kPrim2DHeapSize = 524288;

// The shader pack (archive entry 1): 11 pairs of 32-bit little-endian words; the second word of
// pair k is the offset from the start of the entry of program k: 0 the transform vertex shader,
// 1 the second vertex shader, 2-10 pixel shaders 0-8.
inline constexpr int kShaderPackEntry = 1;
inline constexpr int kShaderPackPrograms = 11;

// One program of the pack: where it lies inside the entry. A slot whose offset is bad, or whose
// bytes are not one whole program container of the right stage, is empty (size 0).
struct SShaderPackSlot {
    std::size_t offset = 0;
    std::size_t size = 0;
};
// Checks every offset and program container of a shader pack; false when the pack's own table does
// not fit (every slot empty then).
[[nodiscard]] bool ReadShaderPack(const void* bytes, std::size_t size, SShaderPackSlot (&slots)[kShaderPackPrograms]);

struct SDrawListEntry {
    CPrim* first = nullptr;  // null: drawn (or the end of the list)
    const void* end = nullptr;
    std::int32_t key = 0;
};

// Ranges taken off the draw list and queued again as one entry: drawing it draws every range in
// the order held, as the list itself would have drawn them one after another under one key.
class CPrimRangeRun final : public CPrim {
public:
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return this + 1; }

    std::vector<SDrawListEntry> ranges;
};

class Prim2DContext {
public:
    Prim2DContext();
    ~Prim2DContext();
    Prim2DContext(const Prim2DContext&) = delete;
    Prim2DContext& operator=(const Prim2DContext&) = delete;

    // Empties the list, clears the state cache, loads the shaders and takes the heap's block from
    // the game heap (no block when it has no room).
    void Init();
    // Loads entry 1 and makes the shaders of every good slot; nothing without the entry.
    void LoadShaders();
    // The shaders of every good slot of a shader pack held in memory (the ones before released).
    void MakeShaders(const void* pack, std::size_t size);
    // Frees the heap's blocks, gives its block back and releases the shaders.
    void Release();

    // Appends a range of prims (length in bytes); ignored for length 0 or when 2047 ranges are
    // queued (counted in DroppedRanges).
    void QueuePrims(CPrim* first, std::size_t length, std::int32_t key);
    // Moves the entries queued from index `from` on to the end of `out`, in list order, and
    // shortens the list to `from` entries (nothing for an index outside the list).
    void TakeRangesFrom(int from, std::vector<SDrawListEntry>* out);
    // Draws, in list order, every undrawn range of exactly this key (depth mode 1 leaves depth
    // test and write off).
    void FlushDrawList(std::int32_t key, std::int32_t depthMode);
    // The frame loop's end: the list emptied and the state cache cleared, whatever is undrawn.
    void EmptyDrawList();
    void ClearStateCache();

    // The base state of 2-D prims.
    void ResetDrawStates(vhgl::CDX9GraphicsDevice* device, std::int32_t depthMode);
    void SetPixelIndex(vhgl::CDX9GraphicsDevice* device, std::uint32_t index);
    void SetBlendIndex(vhgl::CDX9GraphicsDevice* device, std::uint32_t index);
    void SetDepthFunc(vhgl::CDX9GraphicsDevice* device, std::uint32_t index);
    // Binds the transform vertex shader: prims after it move by the offset and scale about the
    // screen centre, their alpha scaled.
    void ApplyTransform(vhgl::CDX9GraphicsDevice* device, float offsetX, float offsetY, float alpha, float scale);
    void ResetTransform(vhgl::CDX9GraphicsDevice* device);

    // Reads.
    [[nodiscard]] int RangeCount() const { return count_; }
    [[nodiscard]] const SDrawListEntry& Entry(int i) const { return list_[i]; }
    [[nodiscard]] std::uint32_t CachedPixelIndex() const { return pixelIndex_; }
    [[nodiscard]] std::uint32_t CachedBlendIndex() const { return blendIndex_; }
    [[nodiscard]] std::uint32_t CachedDepthFunc() const { return depthFunc_; }
    [[nodiscard]] const vhgl::S_DX9_GD_TEX_CTX* CachedTexture() const { return texture_; }
    void SetCachedTexture(const vhgl::S_DX9_GD_TEX_CTX* texture) { texture_ = texture; }
    [[nodiscard]] bool IsTransformBound() const { return transformBound_ != 0; }
    [[nodiscard]] vhgl::CDX9HLVertexShader* TransformShader() const { return transformShader_; }
    [[nodiscard]] vhgl::CDX9HLPixelShader* PixelShader(int i) const { return pixelShaders_[i]; }
    [[nodiscard]] std::uint32_t AlphaMaskParam() const { return alphaMaskParam_; }
    [[nodiscard]] std::uint32_t GaussBlurDir() const { return gaussBlurDir_; }
    [[nodiscard]] std::uint32_t GaussBlurKeisuu() const { return gaussBlurKeisuu_; }
    [[nodiscard]] vhgl::CMemoryAllocator& Heap() { return heap_; }
    [[nodiscard]] bool HasHeapBlock() const { return heapBlock_ != nullptr; }

    // Statistics since the context was made: ranges the list turned away or a failed 2-D begin
    // dropped, ranges and flushes drawn.
    [[nodiscard]] std::uint64_t DroppedRanges() const { return droppedRanges_; }
    [[nodiscard]] std::uint64_t DrawnRanges() const { return drawnRanges_; }
    void ResetStatistics() { droppedRanges_ = drawnRanges_ = 0; }

private:
    vhgl::CDX9HLVertexShader* transformShader_ = nullptr;
    vhgl::CDX9HLVertexShader* secondVertexShader_ = nullptr;
    vhgl::CDX9HLPixelShader* pixelShaders_[kPrim2DPixelShaders] = {};
    std::uint32_t alphaMaskParam_ = 0;
    std::uint32_t gaussBlurDir_ = 0;
    std::uint32_t gaussBlurKeisuu_ = 0;
    SDrawListEntry list_[kDrawListEntries];
    int writePos_ = 0;
    int count_ = 0;
    std::uint32_t pixelIndex_ = kNoPixelIndex;
    std::uint32_t blendIndex_ = kNoBlendIndex;
    std::uint32_t depthFunc_ = kNoDepthFunc;
    const vhgl::S_DX9_GD_TEX_CTX* texture_ = nullptr;
    std::uint8_t transformBound_ = 0;
    std::uint32_t matHandle_ = 0;
    std::uint32_t screenSizeHandle_ = 0;
    std::uint32_t secondMatHandle_ = 0;
    void* heapBlock_ = nullptr;
    vhgl::CMemoryAllocator heap_;
    std::uint64_t droppedRanges_ = 0;
    std::uint64_t drawnRanges_ = 0;
};

// The one context; null before CreatePrim2DContext and after ReleasePrim2DContext.
extern Prim2DContext* g_Prim2DContext;

// Start-up's step: the context from the game heap (16-byte aligned), made and initialised on the
// first call; later calls do nothing. False when the game heap has no room for it.
bool CreatePrim2DContext();
// Shutdown's step: Release, then the context destroyed and given back; nothing without one.
void ReleasePrim2DContext();

// The frame's flush of key -1 (depth mode 0) and the frame loop's end; nothing without a context.
void FlushPrim2DList();
void ResetPrim2DContext();

// One quad of one colour: corners from the rectangle (left, top, right, bottom), the UV rectangle
// likewise, the depth clamped to 0..0.9999.
void DrawPrimRect(vhgl::CDX9GraphicsDevice* device, float left, float top, float right, float bottom, float uvLeft,
                  float uvTop, float uvRight, float uvBottom, std::uint32_t colour, float depth);
[[nodiscard]] float ClampPrimDepth(float depth);
