// The post-effect manager: the screen-space finishing of the 3-D scenes of the map, the battle
// field and the one-on-one events. It holds the post-effect parameter manager (tone mapping,
// bloom, depth of field, light shafts), the height fog, and the four scene-look tables the scenes
// choose their looks from. One exists while the strategy frame is entered: its background set-up
// makes it in the game heap and sets it up, its leave releases and deletes it.
#pragma once

#include <cstdint>

#include "app/xls_binary.h"
#include "engine/system/allocator.h"
#include "render/height_fog.h"
#include "render/pfx_manager.h"

// The scene-look tables' archive entries.
inline constexpr int kToneTableEntry = 30;
inline constexpr int kShaftTableEntry = 31;
inline constexpr int kFogTableEntry = 29;
inline constexpr int kFogModelTableEntry = 28;

// The tables' heap: 256 KiB in a block of 256 KiB + 32 from the game heap.
inline constexpr std::size_t kPostEffectTableBlock = 262176;
inline constexpr std::size_t kPostEffectTableHeap = 262144;
// The allocation tag of the table images.
inline constexpr std::uint32_t kPostEffectTableTag = 44;

// Scene-look tables hold integers scaled by this.
inline constexpr float kLookScale = 0.0001f;

// The looks' rows of the tone and light-shaft tables.
inline constexpr std::uint32_t kLookMap = 0;
inline constexpr std::uint32_t kLookDuel = 1;
inline constexpr std::uint32_t kLookDebate = 2;
inline constexpr std::uint32_t kLookBattleField = 3;

class CPostEffectManager {
public:
    CPostEffectManager() = default;
    virtual ~CPostEffectManager();
    CPostEffectManager(const CPostEffectManager&) = delete;
    CPostEffectManager& operator=(const CPostEffectManager&) = delete;

    // The tables' heap and images, the height fog, then the parameter manager; false at the first
    // failure (a missing table entry, a game heap without room, a failed fog or parameter set-up),
    // with what was built left for Release. Releases an earlier set-up first.
    [[nodiscard]] bool Init();
    void Release();

    // A tone-table row into the record (elements 12 and 13 left as they are); false, the record
    // untouched, for a row beyond the table.
    [[nodiscard]] bool ReadToneRow(SToneRecord& record, std::uint32_t row) const;
    [[nodiscard]] bool ReadShaftRow(SLightShaftRecord& record, std::uint32_t row) const;
    // A fog-table row; zeros without the table or beyond it.
    void ReadFogRow(SFogLayer& layer, std::uint32_t row) const;
    // Layer B from the fog table's row and the ten volumes of the fog-model table's set.
    void ReadFogVolumes(SFogVolumeSet& set, std::uint32_t fogRow, std::uint32_t volumeSet) const;
    // Takes the record for the next frame's light shafts; false before Init.
    bool SetLightShaftRecord(const SLightShaftRecord& record);
    // A scene's look: the technique selector, the tone row and the light-shaft row (the rows only
    // read while not set up).
    void SetLook(std::uint32_t row, std::uint16_t selector);

    // Frame draw: the new look's parameters, then the post effect.
    void ApplyPostEffects();
    // Frame draw: the fog masks and both fog layers, the device's render states kept.
    void DrawHeightFog();

    [[nodiscard]] bool IsInitialised() const { return initialised; }

    CVHGLPfxManager pfx;
    vhgl::CMemoryAllocator tableHeap;
    void* tableBlock = nullptr;
    CXLSBinary toneTable;
    CXLSBinary shaftTable;
    CXLSBinary fogTable;
    CXLSBinary fogModelTable;
    CHeightFogRenderer heightFog;
    bool initialised = false;
    bool toneDirty = false;
    bool shaftDirty = false;
    SToneRecord toneRecord;
    SLightShaftRecord shaftRecord;

private:
    [[nodiscard]] bool LoadTable(int entry, CXLSBinary& table, void*& image);
    void* toneImage_ = nullptr;
    void* shaftImage_ = nullptr;
    void* fogImage_ = nullptr;
    void* fogModelImage_ = nullptr;
};

