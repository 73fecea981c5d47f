/*
 * Keeps the battle's unit figures in fixed storage and runs their per-frame passes. A figure is
 * reached in two ways: through the slot table by index, and through the active list in passes that
 * visit the live ones. Its storage comes from a free list threaded through one arena block, so
 * creation and destruction during play take nothing from the arena. InitFigurePool must succeed
 * before a figure can be made. A frame then runs BeginFigureFrame, AdvanceFigures and
 * EndFigureFrame; between the first and the last, DestroyFigure marks figures and leaves the
 * freeing to the next sweep.
 */
#include "battle/figures/unit_model_manager.h"

#include <algorithm>
#include <new>

#include "app/work_arena.h"
#include "battle/figures/figure_math.h"
#include "battle/figures/figure_model.h"

namespace figures {

namespace {

CUnitModelManager* g_unitModelManager = nullptr;
// Kept because DestroyUnitModelManager takes no arena and must return the block to the one it came
// from.
CWorkArena* g_unitModelManagerArena = nullptr;

constexpr int kFigureLastKind = 13;
constexpr std::size_t kFigurePoolSlack = 32;
constexpr std::array<float, kFigureParamClasses> kFigureParamValues = {0.5f,   1.0f,  0.6f,  100.0f, 0.0025f, 245.0f, 245.0f,
                                                                      1.75f,  0.525f, 1.75f, 0.5f,   0.25f,   1.0f,   1.0f,
                                                                      50.0f, 35.0f, 0.03125f, 0.09375f, 5.0f, 1.0f};
constexpr int kFigureParamHalfDepthRow = 6;

}  // namespace

// Gives the plain value, so class 6 yields 245 although its node rows hold a z of 122.5. An index
// out of range gives 0 here, whereas GetNodeParams falls back to row 0, whose value is 0.5.
float GetUnitModelParam(int paramIndex) {
    return paramIndex >= 0 && paramIndex < kFigureParamClasses ? kFigureParamValues[static_cast<std::size_t>(paramIndex)] : 0.0f;
}

CUnitModelManager::CUnitModelManager() {
    active_.Clear();
    for (int r = 0; r < kFigureParamClasses; ++r) {
        const float v = kFigureParamValues[static_cast<std::size_t>(r)];
        // Row 5 becomes (245, 245, 245, 1) and row 6 (245, 245, 122.5, 1).
        const float z = r == kFigureParamHalfDepthRow ? v / 2.0f : v;
        params_[static_cast<std::size_t>(r)].fill({v, v, z, 1.0f});
    }
}

const SFigureNodeParams& CUnitModelManager::GetNodeParams(int paramIndex) const {
    const bool known = paramIndex >= 0 && paramIndex < kFigureParamClasses;
    return params_[known ? static_cast<std::size_t>(paramIndex) : 0u];
}

// The record is rewritten on every call, so a reference from an earlier call for the same buffer
// sees the new zoom.
const SFigureNodeParams& CUnitModelManager::LargeFlagNodeParams(int buffer, float zoom) {
    const std::size_t b = buffer < 0 || buffer >= static_cast<int>(largeFlagParams_.size()) ? 0u : static_cast<std::size_t>(buffer);
    largeFlagParams_[b].fill({zoom, zoom, zoom, 1.0f});
    return largeFlagParams_[b];
}

CUnitModelManager::~CUnitModelManager() { ReleaseFigurePool(); }

bool CUnitModelManager::InitFigurePool(CWorkArena& arena) {
    // A repeated call starts afresh: figures from an earlier pool are destroyed and its memory
    // returned before anything new is taken.
    ReleaseFigurePool();
    active_.Clear();
    slotSize_ = FigureSlotSize();
    block_ = arena.ArenaAllocAligned(16, slotSize_ * kFigureSlots + kFigurePoolSlack);
    if (block_ == nullptr) {
        slotSize_ = 0;
        return false;
    }
    arena_ = &arena;
    // The model objects' slots with the figures' (the figures drawn as models take theirs), and
    // the frame blocks the figures take their nodes from.
    frameBlock_ = arena.ArenaAllocAligned(16, std::size_t{kFigureFrameBlockBytes} * kFigureFrameBlocks);
    // The heap comes last in the chain, so a failure has the object pool and the two blocks to
    // give back. pool_ is still null at this point, which keeps HasPool false after a failed call.
    if (frameBlock_ == nullptr || !objectPool_.Init(arena) || !modelHeap_.Create(arena, kUnitModelHeapBytes)) {
        objectPool_.Release();
        if (frameBlock_ != nullptr) arena.ArenaFree(frameBlock_);
        frameBlock_ = nullptr;
        arena.ArenaFree(block_);
        block_ = nullptr;
        arena_ = nullptr;
        slotSize_ = 0;
        return false;
    }
    pool_ = static_cast<std::uint8_t*>(block_);
    // Each free slot's first word names the next free slot, in address order.
    for (int i = 0; i < kFigureSlots; ++i) {
        // The last slot stores null, which ends the chain and later tells AllocFigure that the
        // pool is used up.
        void* next = i + 1 < kFigureSlots ? pool_ + slotSize_ * static_cast<std::size_t>(i + 1) : nullptr;
        *reinterpret_cast<void**>(pool_ + slotSize_ * static_cast<std::size_t>(i)) = next;
    }
    freeHead_ = pool_;
    // The one allocation is cut into equal parts of 4,194,304 bytes: block 1 starts at that
    // offset, block 2 at 8,388,608. Each starts with nothing used.
    for (int b = 0; b < kFigureFrameBlocks; ++b) {
        frameBlocks_[static_cast<std::size_t>(b)] =
            SScratchBlock{static_cast<std::uint8_t*>(frameBlock_) + std::size_t{kFigureFrameBlockBytes} * static_cast<std::size_t>(b), 0,
                          kFigureFrameBlockBytes};
    }
    frameBlockPeak_ = 0;
    defer_ = 0;
    budget_ = kFigureModelBudget;
    return true;
}

void CUnitModelManager::ReleaseFigurePool() {
    if (pool_ != nullptr) {
        // Deferral is off while the figures go, so a DestroyFigure reached in that time would free
        // at once instead of leaving a mark in memory about to be returned.
        const std::uint8_t defer = defer_;
        defer_ = 0;
        ReleaseAllFigures();
        defer_ = defer;
    }
    table_.fill(nullptr);
    freeSlotHint_ = 0;
    marked_ = 0;
    // The objects first: their buffers and cloth go back to the heap before it goes.
    objectPool_.Release();
    modelHeap_.Release();
    frameBlocks_.fill(SScratchBlock{});
    if (arena_ != nullptr && frameBlock_ != nullptr) arena_->ArenaFree(frameBlock_);
    frameBlock_ = nullptr;
    if (arena_ != nullptr && block_ != nullptr) arena_->ArenaFree(block_);
    block_ = nullptr;
    arena_ = nullptr;
    pool_ = nullptr;
    freeHead_ = nullptr;
    slotSize_ = 0;
    active_.Clear();
}

// The checks come before any change, so a refused call leaves the pool, list and table as they
// were. The slot is an index into the table and says nothing about the storage: the first figure
// made for slot 500 still gets the first piece of the pool.
CUnitDataBase* CUnitModelManager::AllocFigure(int kind, int slot) {
    if (freeHead_ == nullptr || kind < 0 || kind > kFigureLastKind) return nullptr;
    // A slot that holds a figure is refused: writing over it would leave the old figure in the
    // active list with no slot to reach it by.
    if (slot < 0 || slot >= kFigureSlots || table_[static_cast<std::size_t>(slot)] != nullptr) return nullptr;
    void* storage = freeHead_;
    // The link must be read before construction, because the figure is built over the word that
    // holds it.
    freeHead_ = *static_cast<void**>(storage);
    CUnitDataBase* figure = ConstructFigureKind(kind, storage);
    if (!active_.Add(figure)) {
        figure->~CUnitDataBase();
        *static_cast<void**>(storage) = freeHead_;
        freeHead_ = storage;
        return nullptr;
    }
    // Entered after the active list has accepted the figure, so the failure path has no table
    // entry to undo. freeSlotHint_ can stay, since filling a slot never breaks its rule.
    table_[static_cast<std::size_t>(slot)] = figure;
    return figure;
}

CUnitDataBase* CUnitModelManager::CreateFigure(const SUnitFigureDesc& desc) {
    CUnitDataBase* figure = AllocFigure(desc.kind, desc.slot);
    if (figure == nullptr) return nullptr;
    // The figure is already in the table and the active list when Setup runs.
    figure->Setup(desc);
    figure->Start();
    return figure;
}

void CUnitModelManager::DestroyFigure(CUnitDataBase* figure) {
    if (figure == nullptr) return;
    if (defer_ != 0) {
        // Counted on the first mark alone, so destroying a figure twice in a frame adds one. Until
        // the sweep it keeps its slot, and GetFigure still returns it.
        if (figure->deletionMark == 0) ++marked_;
        figure->deletionMark = 1;
        return;
    }
    CUnitMdStatusBase* status = figure->GetStatusComponent();
    // Both are read before ResetComponents, after which the status need not name the slot any
    // more.
    const int kind = status->figureKind;
    const int slot = status->figureIndex;
    // The frame's draw list forgets it (the late update may still walk the list).
    (void)modelDraws_.Remove(figure->GetModelComponent());
    figure->ResetComponents();
    FreeFigure(kind, slot, figure);
}

void CUnitModelManager::FreeFigure(int /*kind*/, int slot, CUnitDataBase* figure) {
    if (figure == nullptr) return;
    (void)active_.Remove(figure);
    if (slot >= 0 && slot < kFigureSlots && table_[static_cast<std::size_t>(slot)] == figure) {
        table_[static_cast<std::size_t>(slot)] = nullptr;
        // With the hint at 40, freeing slot 12 lowers it to 12, while freeing slot 90 leaves it at
        // 40.
        freeSlotHint_ = std::min(freeSlotHint_, slot);
    } else {
        // The status no longer names the slot (it was cleared): find the figure in the table.
        for (auto& entry : table_)
            if (entry == figure) entry = nullptr;
        // The search does not note which slot it emptied, so the hint returns to 0, a start that
        // holds for any table.
        freeSlotHint_ = 0;
    }
    // The figure's address serves as the start of its slot, so the CUnitDataBase part must lie at
    // the beginning of every kind's object. The slot goes to the head of the chain and is the next
    // one handed out.
    void* storage = figure;
    figure->~CUnitDataBase();
    *static_cast<void**>(storage) = freeHead_;
    freeHead_ = storage;
}

void CUnitModelManager::DestroyFigureAt(int slot) {
    if (slot < 0 || slot >= kFigureSlots) return;
    DestroyFigure(table_[static_cast<std::size_t>(slot)]);
}

// Finds a slot without reserving it: two calls with no AllocFigure between them give the same
// answer.
int CUnitModelManager::FindFreeSlot() const {
    for (int i = freeSlotHint_; i < kFigureSlots; ++i) {
        if (table_[static_cast<std::size_t>(i)] == nullptr) {
            freeSlotHint_ = i;
            return i;
        }
    }
    // With a full table the hint stands past the end, so further searches return -1 without a walk
    // until FreeFigure lowers it.
    freeSlotHint_ = kFigureSlots;
    return -1;
}

void CUnitModelManager::SweepMarkedFigures() {
    // The sweep runs before the frame's draw list is rebuilt.
    modelDraws_.Clear();
    if (marked_ == 0) return;
    // Zeroed before the walk, so a mark made during it counts towards the next sweep.
    marked_ = 0;
    for (int i = 0; i < kFigureSlots; ++i) {
        CUnitDataBase* figure = table_[static_cast<std::size_t>(i)];
        if (figure == nullptr || figure->deletionMark == 0) continue;
        const int kind = figure->GetStatusComponent()->figureKind;
        figure->ResetComponents();
        FreeFigure(kind, i, figure);
    }
}

void CUnitModelManager::ReleaseAllFigures() {
    modelDraws_.Clear();
    // The loop ends because FreeFigure takes the figure out of the active list, bringing another
    // to the front.
    while (CUnitDataBase* figure = active_.At(0)) {
        CUnitMdStatusBase* status = figure->GetStatusComponent();
        const int kind = status->figureKind;
        int slot = status->figureIndex;
        // An index that does not lead back to this figure becomes -1, which sends FreeFigure to
        // its search of the whole table.
        if (slot < 0 || slot >= kFigureSlots || table_[static_cast<std::size_t>(slot)] != figure) slot = -1;
        figure->ResetComponents();
        FreeFigure(kind, slot, figure);
    }
}

CUnitDataBase* CUnitModelManager::GetFigure(int slot) const {
    return slot >= 0 && slot < kFigureSlots ? table_[static_cast<std::size_t>(slot)] : nullptr;
}

SScratchBlock& CUnitModelManager::FrameBlock(int buffer) {
    return frameBlocks_[buffer >= 0 && buffer < kFigureFrameBlocks ? static_cast<std::size_t>(buffer) : 0u];
}

void CUnitModelManager::ResetFrameBlock(int buffer) {
    SScratchBlock& block = FrameBlock(buffer);
    // The peak must be taken before the count is cleared, or this frame's use would be lost.
    frameBlockPeak_ = std::max(frameBlockPeak_, block.used);
    block.used = 0;
}

std::uint32_t CUnitModelManager::FrameBlockPeak() const {
    // Blocks not yet reset count too: a stored peak of 250 with 100, 300 and 200 in use gives 300.
    for (const SScratchBlock& block : frameBlocks_) frameBlockPeak_ = std::max(frameBlockPeak_, block.used);
    return frameBlockPeak_;
}

void CUnitModelManager::BeginFigureFrame() {
    SweepMarkedFigures();
    // From here to EndFigureFrame destroyed figures stay in the active list, so the passes that
    // walk it by index do not have entries removed under them.
    defer_ = 1;
    for (int i = 0; CUnitDataBase* figure = active_.At(i); ++i) {
        CUnitMdActionBase* action = figure->GetActionComponent();
        action->SelectMotion();
        action->StartMotion(*figure->GetMotionComponent(), false);
    }
}

void CUnitModelManager::AdvanceFigures(float speed) {
    FollowAttachedNodes();
    // In one-on-one mode the speed passed in is ignored and the step is 1.
    const float step = oneOnOne_ != 0 ? 1.0f : speed;
    for (int i = 0; CUnitDataBase* figure = active_.At(i); ++i)
        figure->GetActionComponent()->Advance(*figure->GetMotionComponent(), *figure->GetBillboardComponent(), step);
}

void CUnitModelManager::FollowAttachedNodes() {
    for (int i = 0; CUnitDataBase* figure = active_.At(i); ++i) {
        CUnitMdModelBase* model = figure->GetModelComponent();
        if (model->parent == nullptr || !model->FollowsParentNode()) continue;
        CUnitMdStatusBase* status = figure->GetStatusComponent();
        vhgl::S_MATRIX node{};
        if (!model->parent->HasBodyObject() || !model->parent->GetNodeMatrix(model->parentNode, &node)) {
            // Not lasting: the first later pass that can read the node clears it again. Figures
            // skipped above keep their flag untouched.
            status->hidden = 1;
            continue;
        }
        status->hidden = 0;
        CUnitMdPositionBase* position = figure->GetPositionComponent();
        vhgl::S_VECTOR4 angles = MatrixToAngles(node);
        angles.y += position->GetHeadingOffset();
        angles.w = 1.0f;
        // The position is the matrix's fourth row: a node with 10, 2, -5 there puts the figure at
        // (10, 2, -5).
        figure->SetPose(vhgl::S_VECTOR4{node.m[3][0], node.m[3][1], node.m[3][2], 1.0f}, angles);
        figure->GetBillboardComponent()->TakePoseFrom(*position);
    }
}

CUnitModelManager* GetUnitModelManager() { return g_unitModelManager; }

// Makes the manager without its figure pool, which InitFigurePool takes separately.
bool CreateUnitModelManager(CWorkArena& arena) {
    if (g_unitModelManager != nullptr) return true;
    void* block = arena.ArenaAllocAligned(16, sizeof(CUnitModelManager));
    if (block == nullptr) return false;
    g_unitModelManager = ::new (block) CUnitModelManager();
    g_unitModelManagerArena = &arena;
    return true;
}

const float* FigureNodeParams(CUnitDataBase& figure, int buffer, float zoom) {
    CUnitModelManager* manager = GetUnitModelManager();
    if (manager == nullptr) return nullptr;
    CUnitMdStatusBase* status = figure.GetStatusComponent();
    if (status->figureKind == 9) {
        // The cast is unchecked and relies on kind 9 being built with this model class.
        auto* piece = static_cast<CUnitMdModelKomaTex*>(figure.GetModelComponent());
        return piece->PieceNodeParams(buffer, status->GetPieceScale());
    }
    constexpr int kLargeFlagKind = 7;
    constexpr int kZoomedClass = 7;
    // Both must match: a kind 7 figure of class 6 gets the shared row 6. The two sevens belong to
    // separate numberings.
    if (status->figureKind == kLargeFlagKind && status->paramIndex == kZoomedClass)
        return manager->LargeFlagNodeParams(buffer, zoom)[0].data();
    return manager->GetNodeParams(status->paramIndex)[0].data();
}

void DestroyUnitModelManager() {
    if (g_unitModelManager == nullptr) return;
    // An object built by placement new needs its destructor called by hand, and before its block
    // is freed, since the destructor still uses the members to return the pool.
    g_unitModelManager->~CUnitModelManager();
    g_unitModelManagerArena->ArenaFree(g_unitModelManager);
    g_unitModelManager = nullptr;
    g_unitModelManagerArena = nullptr;
}

}  // namespace figures
