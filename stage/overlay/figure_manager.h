// The figure table of the map: flat figures (planes of a colour, optionally textured) that parts of
// the stage ask for during a frame, drawn once in a scene pass of their own after the stage's
// passes and then emptied. An entry keeps its plane while its colour stays the same, so a figure
// shown every frame allocates nothing; the planes come from a private heap of 256 KiB.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/system/allocator.h"
#include "engine/system/math_types.h"
#include "stage/core/stage_base.h"
#include "stage/stage_records.h"

class CStageResource;
namespace vhgl {
class CDX9GraphicsDevice;
class CDX9TexContext;
class CSceneContext;
class CShader;
}  // namespace vhgl

class CFigureManager : public CStageBase {
public:
    static constexpr std::uint32_t kCapacity = 256;
    static constexpr std::int32_t kNoKind = -1;
    static constexpr std::int32_t kHeapBytes = 262144;
    static constexpr std::int32_t kPlaneKind = 7;
    // The blend mode a figure of blend select 1 draws with.
    static constexpr std::uint32_t kFigureBlendMode = 0x220000;
    // The stage shader kinds of the two figure shaders, in draw order.
    static constexpr int kFirstShaderKind = 13;
    static constexpr int kSecondShaderKind = 12;
    // Pulse modes: none, a fade measured from the entry's start, a pulse with the clock.
    static constexpr std::int32_t kNoPulse = -1;
    static constexpr std::int32_t kFadePulse = 0;
    static constexpr std::int32_t kClockPulse = 1;
    // The heap laid over the block: 16-byte alignment, minimum block 4, 16 free-list classes.
    static constexpr int kHeapAlignShift = 4;
    static constexpr int kHeapMinimumShift = 4;
    static constexpr int kHeapClasses = 16;

    CFigureManager();
    virtual ~CFigureManager();

    // Takes the heap's block and lays the heap over it, every entry back to its start; true.
    bool Setup(CStageResource* stageResources);
    // Every plane let go, the heap detached and its block given back.
    void Release();
    // Appends one plane figure; nothing when the table is full.
    void AddPlane(const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& scale, const vhgl::S_VECTOR4& color,
                  std::int32_t pulseMode, std::int32_t blendSelect, const vhgl::CDX9TexContext* texture,
                  std::int32_t textureIndex, const vhgl::S_MATRIX& rotation);
    // The figures' light into the pass's light record and the scene's ambient light cleared.
    void ApplyPassLight(vhgl::CSceneContext* pass);
    // Draws the table (unless hidden) and empties it.
    void Draw(vhgl::CDX9GraphicsDevice* device);

    // The opacity an entry draws with at a time in milliseconds (its pulse applied).
    [[nodiscard]] float PulsedOpacity(const SFigureRecordEx& entry, std::uint32_t nowMs) const;
    // The entry's world matrix by its kind.
    [[nodiscard]] static vhgl::S_MATRIX WorldMatrix(const SFigureRecordEx& entry);
    // Each of c0..c3 times 255, truncated: c0 | c1 << 8 | c2 << 16 | c3 << 24.
    [[nodiscard]] static std::uint32_t PackColor(const vhgl::S_VECTOR4& color);
    // Milliseconds of the system clock; 0 without the system object.
    [[nodiscard]] static std::uint32_t NowMs();
    // An entry as the table starts it: at the origin, scale and colour 1, untextured, unturned,
    // no pulse, no plane, empty.
    static void ResetEntry(SFigureRecordEx& entry);

    void* figureBlock = nullptr;
    // The allocator figureBlock came from, to give it back to.
    vhgl::IMemoryAllocator* figureBlockSource = nullptr;
    vhgl::CMemoryAllocator figureHeap;
    CStageResource* resources = nullptr;
    std::array<SFigureRecordEx, kCapacity> figures{};
    // Entries filled since the last draw.
    std::uint32_t count = 0;
    // While 0 the draw shows nothing (the map-target selections set it).
    std::uint8_t visible = 1;
    vhgl::S_VECTOR4 passLightVector{0.0f, 0.0f, 0.0f, 1.0f};
    float passLightScale = 0.0f;

private:
    void DrawTable(vhgl::CDX9GraphicsDevice* device);
    void DrawEntry(vhgl::CShader* shader, const SFigureRecordEx& entry, bool firstShader, std::uint32_t nowMs,
                   std::uint32_t passBlend, vhgl::CDX9GraphicsDevice* device) const;
};
