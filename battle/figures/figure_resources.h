// The figure resource set: the models, textures and motions every unit figure draws from, by
// number. 392 model slots, 592 texture slots (the texture lookup maps a figure's texture id to
// its slot; the colour variants are composites of a variant over its base) and 345 motion
// slots, and the two heaps that hold the model and motion data. The common figures are read
// when the strategy frame sets up; the one-on-one scenes add and drop their own.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/system/allocator.h"

namespace vhgl {
class CDX9GraphicsDevice;
class CDX9TexContext;
class CModelData;
class CMotionData2;
class CScene;
}  // namespace vhgl

class CArchivePack;

// The figures drawn many at once (the far figures' sprites, the crowds) take their copies'
// records on this stream of their instanced models, a set of instance buffers per display buffer.
inline constexpr std::uint16_t kFigureInstanceStream = 12;
inline constexpr std::uint32_t kFigureInstanceSets = 3;

// A reference the figures hold let go and forgotten (nothing for null).
template <class T>
void ReleaseFigureRef(T*& resource) {
    if (resource != nullptr) (void)resource->Release();
    resource = nullptr;
}

inline constexpr int kFigureModelSlotCount = 392;
inline constexpr int kFigureTextureSlotCount = 592;
inline constexpr int kFigureMotionSlotCount = 345;

// Archive entries of the common figures.
inline constexpr int kFigureModelFirstEntry = 37;     // models 0-85
inline constexpr int kFigureCommonModels = 86;
inline constexpr int kFigurePlaneEntry = 124;         // the billboard plane, into models 86-277
inline constexpr int kFigureBillboardModels = 192;
inline constexpr int kFigureTextureFirstEntry = 125;  // textures 0-85
inline constexpr int kFigureHorseVariantPack = 212;   // textures 86-93
inline constexpr int kFigureOfficerVariantFirstPack = 213;  // 213-232: textures 94-173
inline constexpr int kFigureOfficerVariantPacks = 20;
inline constexpr int kFigureSpriteFirstPack = 235;    // 235-250: the billboard sprites 174-365
inline constexpr int kFigureSpritePacks = 16;
inline constexpr int kFigureSpritesPerPack = 12;
inline constexpr int kFigureSpriteFirstSlot = 174;
inline constexpr int kFigureMotionPack = 233;         // motions 0-154
inline constexpr int kFigureCommonMotions = 155;

// A participant of a duel or a debate: his motion set (0-2) and column.
struct SOneOnOneParticipant {
    int motionSet = 0;
    int column = 0;
};

// The texture slot of a figure's texture id (the variants resolve to their composites); -1 for
// an id outside the slots.
[[nodiscard]] int FigureTextureSlot(int textureId);

class CFigureResourceSet {
public:
    CFigureResourceSet();
    ~CFigureResourceSet();
    CFigureResourceSet(const CFigureResourceSet&) = delete;
    CFigureResourceSet& operator=(const CFigureResourceSet&) = delete;

    // The model and motion heaps (2 MiB and 8 MiB of the game heap); false when a block cannot
    // be had (nothing is kept).
    [[nodiscard]] bool CreateFigureHeaps();
    void DestroyFigureHeaps();
    [[nodiscard]] bool HasHeaps() const { return modelBlock_ != nullptr; }

    // The common figures from the data archive, each step false at the first entry that cannot
    // be read (what was read stays until the release).
    [[nodiscard]] bool LoadCommonModels(vhgl::CDX9GraphicsDevice* device);
    [[nodiscard]] bool LoadCommonTextures(vhgl::CDX9GraphicsDevice* device);
    [[nodiscard]] bool LoadCommonMotions();
    // The three in order; at the first failure everything they took is let go again: false.
    [[nodiscard]] bool LoadCommonFigures(vhgl::CDX9GraphicsDevice* device);
    // Every loaded model bound to the scene's shaders; true when all are.
    [[nodiscard]] bool BindAllModels(vhgl::CScene* scene);
    // The items of an opened pack (".zp" images) into the texture slots from `first` up to `end`,
    // or into the motion slots 0-154; an item that cannot be read leaves its slot empty. The slots
    // filled.
    int ReadVariantPack(CArchivePack& pack, int first, int end);
    int ReadMotionPack(CArchivePack& pack);
    // A duel's figures: the models and textures of the scene's lists from the duel packs (with
    // the animal's and the characters' composites), the horse motions and each participant's duel
    // motions. False when a pack cannot be opened (what could be read stays).
    [[nodiscard]] bool LoadDuelFigures(vhgl::CDX9GraphicsDevice* device, const std::vector<int>& models,
                                       const std::vector<int>& textures, const std::vector<SOneOnOneParticipant>& participants);
    // A debate's figures: the same model and texture packs, the prop of the debate type (3: the
    // brazier, otherwise the candlestick) and each participant's gestures.
    [[nodiscard]] bool LoadDebateFigures(vhgl::CDX9GraphicsDevice* device, int debateType, const std::vector<int>& models,
                                         const std::vector<int>& textures,
                                         const std::vector<SOneOnOneParticipant>& participants);
    // The scene's own slots let go; the common ones stay.
    void ReleaseDuelFigures();
    void ReleaseDebateFigures();
    // Every model, texture and motion dropped.
    void ReleaseFigureResources();

    [[nodiscard]] vhgl::CModelData* GetModel(int n) const;
    [[nodiscard]] vhgl::CMotionData2* GetMotion(int n) const;
    // The texture of a figure's texture id (through the lookup).
    [[nodiscard]] vhgl::CDX9TexContext* GetTexture(int textureId) const;
    [[nodiscard]] vhgl::CDX9TexContext* GetTextureSlot(int slot) const;

    // The slot takes the resource (its reference); an earlier one is dropped. For the loaders
    // and tests.
    void PutModel(int n, vhgl::CModelData* model);
    void PutMotion(int n, vhgl::CMotionData2* motion);
    void PutTexture(int slot, vhgl::CDX9TexContext* texture);
    // The composites of the common variants (horse 502-510, officers and soldiers 511-591), each
    // made only when its base and variant are loaded and its slot is empty.
    void BuildCommonComposites(vhgl::CDX9GraphicsDevice* device);

    [[nodiscard]] vhgl::IMemoryAllocator* ModelHeap() { return &modelHeap_; }
    [[nodiscard]] vhgl::IMemoryAllocator* MotionHeap() { return &motionHeap_; }

private:
    bool LoadModelPack(vhgl::CDX9GraphicsDevice* device, int entry, int first, int last, const std::vector<int>& wanted);
    bool LoadTexturePack(int entry, int first, int last, const std::vector<int>& wanted);
    bool LoadMotionPack(int entry, int first, int last);
    bool LoadParticipantMotions(const std::vector<SOneOnOneParticipant>& participants, bool debate);
    void ReleaseSlots(int firstModel, int lastModel, int firstTexture, int lastTexture, int firstMotion, int lastMotion);
    void BuildComposite(vhgl::CDX9GraphicsDevice* device, int slot, int variant, int base);
    void BuildCavalryComposite(vhgl::CDX9GraphicsDevice* device, int slot, int k);

    std::array<vhgl::CModelData*, kFigureModelSlotCount> models_{};
    std::array<vhgl::CDX9TexContext*, kFigureTextureSlotCount> textures_{};
    std::array<vhgl::CMotionData2*, kFigureMotionSlotCount> motions_{};
    void* modelBlock_ = nullptr;
    void* motionBlock_ = nullptr;
    vhgl::CMemoryAllocator modelHeap_;
    vhgl::CMemoryAllocator motionHeap_;
};

// The set while the unit figures exist; null otherwise.
[[nodiscard]] CFigureResourceSet* GetFigureResourceSet();
void CreateFigureResourceSet();
void DestroyFigureResourceSet();
