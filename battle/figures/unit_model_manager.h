// The unit-figure manager: every unit figure lives in one of 15660 table slots, addressed by its
// slot index. The figures' storage comes from a pool laid out once from the work arena; the
// active list keeps the live figures in creation order for the per-frame passes; a figure
// destroyed while the frame's update runs is only marked and is freed at the next update's
// sweep. The creation operations turn officers, units, ships, flags, pieces and townsfolk into
// creation records. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "battle/figures/figure_kinds.h"
#include "battle/figures/figure_lists.h"
#include "battle/figures/figure_model.h"
#include "battle/figures/section_heap.h"
#include "battle/figures/unit_main_model.h"
#include "engine/system/math_types.h"
#include "render/scratch_block.h"

class CWorkArena;

namespace figures {

inline constexpr int kFigureSlots = 15660;
// The model section's heap (of a block 32 bytes larger).
inline constexpr std::size_t kUnitModelHeapBytes = 1560576;
// The frame's linear block of each display buffer: the node matrices of the frame's figures drawn
// as models (and the duel figures' palettes, one matrix a sharing crowd figure) come from it. It
// holds the budget's 800 near bodies of 68 nodes with their weapons (the demo's castle battle
// takes 1,195,648 bytes at most).
inline constexpr int kFigureFrameBlocks = 3;
inline constexpr std::uint32_t kFigureFrameBlockBytes = 4u << 20;
// Officer ids the figures know.
inline constexpr int kFigureOfficerLimit = 1300;

using CFigureList = SFigurePointerList<CUnitDataBase, kFigureSlots>;

// The figure parameter classes (status `paramIndex` 0-19): each row scales the nodes of a
// figure's hierarchy, 80 entries of (v, v, v, 1); row 6 halves its z.
inline constexpr int kFigureParamClasses = 20;
inline constexpr int kFigureParamNodes = 80;
using SFigureNodeParams = std::array<std::array<float, 4>, kFigureParamNodes>;
// The value of a class; 0 outside 0-19.
[[nodiscard]] float GetUnitModelParam(int paramIndex);

class CUnitModelManager {
public:
    CUnitModelManager();
    ~CUnitModelManager();
    CUnitModelManager(const CUnitModelManager&) = delete;
    CUnitModelManager& operator=(const CUnitModelManager&) = delete;

    // The pool of 15660 slots of the largest kind from the arena, chained in address order, the
    // model objects' pool and the model section's heap; false when the arena has no room.
    [[nodiscard]] bool InitFigurePool(CWorkArena& arena);
    // Every figure goes and the pool back to the arena.
    void ReleaseFigurePool();
    [[nodiscard]] bool HasPool() const { return pool_ != nullptr; }

    // A figure of the record's kind in the record's slot, set up and started; null when no
    // storage, slot or kind serves.
    [[nodiscard]] CUnitDataBase* CreateFigure(const SUnitFigureDesc& desc);
    // The kind's class in the free list's head slot, in the active list and the table; null for
    // an empty pool, a kind above 13, a slot outside the table, or a slot that holds a figure.
    [[nodiscard]] CUnitDataBase* AllocFigure(int kind, int slot);
    // Marks the figure while deletion is deferred; otherwise resets and frees it.
    void DestroyFigure(CUnitDataBase* figure);
    void FreeFigure(int kind, int slot, CUnitDataBase* figure);
    // Nothing for -1 or an empty slot.
    void DestroyFigureAt(int slot);
    // The lowest empty slot; -1 when all are used.
    [[nodiscard]] int FindFreeSlot() const;
    // Every marked figure, in slot order, reset and freed.
    void SweepMarkedFigures();
    // Every figure, the first of the active list each time.
    void ReleaseAllFigures();
    [[nodiscard]] CUnitDataBase* GetFigure(int slot) const;

    // The frame's figure passes: the sweep, the deferral on and each figure's motion choice;
    // the attached figures following their nodes and each figure's animation step; the
    // deferral off.
    void BeginFigureFrame();
    void AdvanceFigures(float speed);
    void EndFigureFrame() { defer_ = 0; }
    // Crews on their ships' nodes (hidden while a node cannot be read).
    void FollowAttachedNodes();

    [[nodiscard]] const CFigureList& ActiveList() const { return active_; }
    [[nodiscard]] int FigureCount() const { return active_.CountLeading(); }
    [[nodiscard]] bool Defers() const { return defer_ != 0; }
    void SetDefer(bool defer) { defer_ = defer ? 1 : 0; }
    [[nodiscard]] int& Budget() { return budget_; }
    [[nodiscard]] bool IsOneOnOne() const { return oneOnOne_ != 0; }
    void SetOneOnOne(bool on) { oneOnOne_ = on ? 1 : 0; }
    // The figures stand in a battle of battle mode (true) or on the map (false).
    [[nodiscard]] bool IsBattleDrawing() const { return battleDrawing_ != 0; }
    void SetBattleDrawing(bool on) { battleDrawing_ = on ? 1 : 0; }
    [[nodiscard]] std::size_t SlotSize() const { return slotSize_; }
    // The body and weapon objects of the figures drawn as models (8000).
    [[nodiscard]] CUnitModelObjectPool& ObjectPool() { return objectPool_; }
    // The model section's heap, which the bodies and weapons keep their cloth in and the sprite
    // quads their node buffers, from the pool's load to its release; null allocator without it.
    [[nodiscard]] vhgl::IMemoryAllocator* ModelAllocator() { return modelHeap_.Allocator(); }
    [[nodiscard]] const CFigureSectionHeap& ModelHeap() const { return modelHeap_; }
    // The frame's linear block of the display buffer (0-2, any other buffer 0), taken with the
    // pool (capacity 0 without it). The workers write the frame's nodes into it; the draw of that
    // buffer reads them; it is emptied at the start of the next frame that updates the buffer.
    [[nodiscard]] SScratchBlock& FrameBlock(int buffer);
    void ResetFrameBlock(int buffer);
    // The most any frame took of its block since the pool was set up.
    [[nodiscard]] std::uint32_t FrameBlockPeak() const;
    // The frame's figures drawn as models, in the order they registered.
    [[nodiscard]] CModelDrawList& ModelDrawList() { return modelDraws_; }
    // The node scale record of a class (row 0 for a class outside 0-19).
    [[nodiscard]] const SFigureNodeParams& GetNodeParams(int paramIndex) const;
    // The large flags' class-7 record for a display buffer, filled with the camera's zoom: each
    // buffer has its own, so the workers still reading an earlier buffer's keep theirs and the
    // shared row stays as it is.
    [[nodiscard]] const SFigureNodeParams& LargeFlagNodeParams(int buffer, float zoom);

private:
    void* block_ = nullptr;
    CWorkArena* arena_ = nullptr;
    std::uint8_t* pool_ = nullptr;
    void* freeHead_ = nullptr;
    std::size_t slotSize_ = 0;
    std::array<CUnitDataBase*, kFigureSlots> table_{};
    // Every slot of the table before this one holds a figure: the search for the lowest empty
    // slot starts here.
    mutable int freeSlotHint_ = 0;
    // Figures marked for the next sweep since the last one (at least: a marked figure freed
    // another way stays counted); without any the sweep does not walk the table.
    int marked_ = 0;
    std::array<SFigureNodeParams, kFigureParamClasses> params_{};
    std::array<SFigureNodeParams, 3> largeFlagParams_{};
    CFigureList active_;
    CUnitModelObjectPool objectPool_;
    CFigureSectionHeap modelHeap_;
    void* frameBlock_ = nullptr;
    std::array<SScratchBlock, kFigureFrameBlocks> frameBlocks_{};
    mutable std::uint32_t frameBlockPeak_ = 0;
    CModelDrawList modelDraws_;
    int budget_ = kFigureModelBudget;
    std::uint8_t defer_ = 0;
    std::uint8_t oneOnOne_ = 0;
    std::uint8_t battleDrawing_ = 0;
};

// The node scale record the figure's hierarchy is computed with for the display buffer: a map
// piece's own (by its size), a large flag of class 7 the buffer's zoom record, any other its
// class's row. Null for a figure without a manager.
[[nodiscard]] const float* FigureNodeParams(CUnitDataBase& figure, int buffer, float zoom);

// The manager while the unit figures exist; null otherwise.
[[nodiscard]] CUnitModelManager* GetUnitModelManager();
// Made in a block of the arena (none when it has no room: false); a second call keeps the one
// there is.
[[nodiscard]] bool CreateUnitModelManager(CWorkArena& arena);
void DestroyUnitModelManager();

// ---- officers and troops ----
// 38 infantry, 39 cavalry, 38 bow; 63-66 the boats of troop kinds 22-25; 38 otherwise.
[[nodiscard]] int GetTroopFigureModel(int troopKind);
// 0-2 by the officer's build.
[[nodiscard]] int GetOfficerMotionSet(int officer);
// The motion set of a build byte: 7 gives 0; 4, 5 and 6 give 1; others 2.
[[nodiscard]] int MotionSetOfBuild(int build);
// 0-2 by the officer's weapon (the duels).
[[nodiscard]] int GetOfficerWeaponClass(int officer);
[[nodiscard]] int WeaponClassOf(int officer, int weaponKind);
// 86 + his horse kind.
[[nodiscard]] int GetOfficerHorseTexture(int officer);

// ---- creation operations ----
// A creation record of the kind for the slot at the position, turned to the heading (the rest as
// the record starts).
[[nodiscard]] SUnitFigureDesc FigureDescAt(int kind, int slot, const vhgl::S_VECTOR4& position, float heading);
// Into the given slot (the figure, or null).
CUnitDataBase* CreateOfficerFigure(int slot, int officer, int motionSet, const vhgl::S_VECTOR4& position, float heading);
CUnitDataBase* CreateHorseFigure(int slot, int officer, const vhgl::S_VECTOR4& position, float heading);
CUnitDataBase* CreateShipOfficerFigure(int slot, bool flag, int troopKind, int model, int texture,
                                       const vhgl::S_VECTOR4& position, float heading);
CUnitDataBase* CreateOneOnOneFigure(int slot, int model, int texture, const vhgl::S_VECTOR4& position, float heading,
                                    int motionSet, int duelColumn);
CUnitDataBase* CreateLargeFlagFigure(int slot, const vhgl::S_VECTOR4& position, float heading);
CUnitDataBase* CreateSmallFlagFigure(int slot, const vhgl::S_VECTOR4& position, float heading);
CUnitDataBase* CreateKomaFigure(int slot, const vhgl::S_VECTOR4& position, float heading);
// Into the first free slot: the slot chosen, or -1 when the table is full.
int CreateMapUnitFigure(const vhgl::S_VECTOR4& position, int unitId, float heading);
int CreateMapOfficerFigure(const vhgl::S_VECTOR4& position, int officer, float heading);
int CreateMapHorseFigure(const vhgl::S_VECTOR4& position, int paramIndex, float heading);
int CreateShipFigure(const vhgl::S_VECTOR4& position, int shipKind, float heading);
// Unit ids 0-999 only (-1 otherwise, naming no slot).
int CreateMapArmyShipFigure(const vhgl::S_VECTOR4& position, int unitId, float heading);
int CreateCityFlagFigure(const vhgl::S_VECTOR4& position, int a, float heading, int b);
int CreateTownsfolkFigure(const vhgl::S_VECTOR4& position, int kind, float heading);

// ---- per-figure operations by slot (nothing for an empty slot) ----
void SetFigurePose(int slot, const vhgl::S_VECTOR4& position, float heading);
void SetFigureHeading(int slot, float heading);
void SetFigureVisible(int slot, bool visible);
// Nothing for an action above 49.
void PlayFigureAction(int slot, int action);
// Starts a new action, its motion from time 0 (the action playing goes on; nothing above 49).
void StartFigureAction(int slot, int action);
// The action the figure plays, -1 for an empty slot.
[[nodiscard]] int GetFigureAction(int slot);
[[nodiscard]] float GetFigureMotionFrame(int slot);
void SetFlagFigureDesign(int slot, int a, int b, int c);
void AttachFigure(int parentSlot, int childSlot, int node);
void DetachFigure(int slot);
// The wind the figure's cloth is blown by.
void SetFigureWind(int slot, const vhgl::S_VECTOR4& wind);
[[nodiscard]] bool GetFigureNodeMatrix(vhgl::S_MATRIX* out, int slot, int node);
// The ray meets the upright cylinder (radius 450, height 720) standing on the figure: the hit in
// out.
[[nodiscard]] bool HitTestFigure(int slot, vhgl::S_VECTOR4* out, const vhgl::S_VECTOR4& origin,
                                 const vhgl::S_VECTOR4& direction);

}  // namespace figures
