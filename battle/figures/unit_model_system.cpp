#include "battle/figures/unit_model_system.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "app/game_heap.h"
#include "battle/figures/billboard_sprites.h"
#include "battle/figures/figure_components.h"
#include "battle/figures/figure_draw.h"
#include "battle/figures/figure_kinds.h"
#include "battle/figures/figure_math.h"
#include "battle/figures/figure_model.h"
#include "battle/figures/figure_resources.h"
#include "battle/figures/flag_textures.h"
#include "battle/figures/instanced_crowds.h"
#include "battle/figures/model_ops.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/battle_records.h"
#include "data/game.h"
#include "engine/device/graphics_device.h"
#include "render/display_list_mgr.h"
#include "render/scratch_block.h"
#include "render/stage_render_set.h"
#include "render/view.h"
#include "render/view_passes.h"
#include "render/view_set.h"

namespace {

using CFigureCullList = figures::CFigureList;

// What the system keeps beside its five objects: the model section's queue, the frame's three
// cull lists and the state of the sections made at the load.
struct SUnitModelSystemState {
    CUnitModelOpQueue opQueue;
    std::array<CFigureCullList, 3> cull{};
    CBillboardDrawList billboards;
    CInstancedSection crowds;
    CClothDrawSection cloth;
    bool created = false;
    bool sectionsLoaded = false;
    bool clothBuffers = false;
    int viewSector = 0;
};

std::unique_ptr<SUnitModelSystemState> g_unitModelSystem;

// The models whose texture lists the flag and piece slots start from.
constexpr int kUnitFlagModelLarge = 53;
constexpr int kUnitFlagModelSmall = 54;
constexpr int kUnitFlagModelPiece = 55;

}  // namespace

void CreateUnitModelSystem() {
    if (!g_unitModelSystem) {
        g_unitModelSystem = std::make_unique<SUnitModelSystemState>();
        g_unitModelSystem->crowds.InitInstancedSection();
        g_unitModelSystem->cloth.InitClothDrawSection();
    }
    g_unitModelSystem->created = true;
    (void)figures::CreateUnitModelManager(GetGameHeap());
    CreateFigureResourceSet();
    CreateBillboardSpriteSet();
    CreateBillboardAnimationManager();
    CreateFlagTextureManager();
}

bool LoadUnitModelResources() {
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    if (manager == nullptr || !g_unitModelSystem) return false;
    if (!manager->HasPool() && !manager->InitFigurePool(GetGameHeap())) return false;
    g_unitModelSystem->sectionsLoaded = true;
    if (!g_unitModelSystem->crowds.LoadInstancedSection() || !g_unitModelSystem->cloth.LoadClothDrawSection()) return false;
    // Loading the cloth draw section leaves the one-on-one scenes' flag clear.
    manager->SetOneOnOne(false);
    if (CFigureResourceSet* set = GetFigureResourceSet(); set != nullptr && !set->HasHeaps()) (void)set->CreateFigureHeaps();
    if (CBillboardSpriteSet* sprites = GetBillboardSpriteSet()) (void)sprites->LoadBillboardSpriteSet();
    if (CBillboardAnimationManager* animations = GetBillboardAnimationManager()) (void)animations->LoadBillboardAnimations();
    return true;
}

bool SetupUnitModelOpQueue() {
    if (!g_unitModelSystem) return false;
    return g_unitModelSystem->opQueue.HasChannels() || g_unitModelSystem->opQueue.CreateChannels();
}

bool SetupClothDrawBuffers() {
    if (!g_unitModelSystem) return false;
    g_unitModelSystem->clothBuffers = g_unitModelSystem->cloth.SetupClothDrawBuffers();
    return g_unitModelSystem->clothBuffers;
}

bool CreateUnitModelDeviceResources() {
    CFigureResourceSet* set = GetFigureResourceSet();
    if (set == nullptr) return false;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (!set->LoadCommonModels(device) || !set->LoadCommonTextures(device) || !set->LoadCommonMotions()) return false;
    for (int model : kCrowdModels) {
        if (!g_unitModelSystem || !g_unitModelSystem->crowds.LoadInstanceResource(model)) return false;
    }
    CFlagTextureManager* flags = GetFlagTextureManager();
    if (flags == nullptr) return false;
    flags->InitSlots();
    // The slots' textures are painted on the device; a run without one has none to paint.
    if (device != nullptr && !flags->InitFlagTextures(set->GetTexture(kUnitFlagModelLarge), set->GetTexture(kUnitFlagModelSmall),
                                                      set->GetTexture(kUnitFlagModelPiece))) {
        return false;
    }
    return true;
}

void ReleaseClothDrawBuffers() {
    if (!g_unitModelSystem) return;
    g_unitModelSystem->cloth.ReleaseClothDrawBuffers();
    g_unitModelSystem->clothBuffers = false;
}

void ReleaseUnitModelOpQueue() {
    if (g_unitModelSystem) g_unitModelSystem->opQueue.ReleaseChannels();
}

void ReleaseUnitModelResources() {
    if (CFlagTextureManager* flags = GetFlagTextureManager()) flags->ReleaseFlagTextures();
    if (g_unitModelSystem) {
        g_unitModelSystem->crowds.ReleaseAllGroups();
        g_unitModelSystem->cloth.ReleaseClothDrawSection();
    }
    if (CBillboardAnimationManager* animations = GetBillboardAnimationManager()) animations->ReleaseBillboardAnimations();
    if (CBillboardSpriteSet* sprites = GetBillboardSpriteSet()) sprites->ReleaseBillboardSpriteSet();
    if (CFigureResourceSet* set = GetFigureResourceSet()) set->DestroyFigureHeaps();
    if (g_unitModelSystem) {
        g_unitModelSystem->crowds.ReleaseInstancedSection();
        g_unitModelSystem->sectionsLoaded = false;
    }
    if (figures::CUnitModelManager* manager = figures::GetUnitModelManager()) manager->ReleaseFigurePool();
}

void DestroyUnitModelSystem() {
    DestroyFlagTextureManager();
    DestroyBillboardAnimationManager();
    DestroyBillboardSpriteSet();
    DestroyFigureResourceSet();
    figures::DestroyUnitModelManager();
    g_unitModelSystem.reset();
}

void PrepareUnitFlagText() {
    if (CFlagTextureManager* flags = GetFlagTextureManager()) flags->PrepareFlagText();
}

void RenderUnitFlagTextures() {
    if (CFlagTextureManager* flags = GetFlagTextureManager()) (void)flags->RenderFlagTextures();
}

bool IsUnitModelSystemCreated() { return g_unitModelSystem && g_unitModelSystem->created; }

bool SetUpUnitModelSystem() {
    CreateUnitModelSystem();
    if (!LoadUnitModelResources()) return false;
    // Without worker channels (a run without the engine's workers) the figures' model work is
    // only not handed on; the set-up goes on.
    (void)SetupUnitModelOpQueue();
    (void)SetupClothDrawBuffers();
    if (!CreateUnitModelDeviceResources()) return false;
    if (CFigureResourceSet* set = GetFigureResourceSet()) (void)set->BindAllModels(GetViewSet().scene);
    if (CBillboardSpriteSet* sprites = GetBillboardSpriteSet()) {
        sprites->ClearBillboardSpriteSet();
        (void)sprites->BuildBillboardSpriteSet(kBillboardSetUpScale);
    }
    return true;
}

void TearDownUnitModelSystem() {
    if (CBillboardSpriteSet* sprites = GetBillboardSpriteSet()) sprites->ClearBillboardSpriteSet();
    if (figures::CUnitModelManager* manager = figures::GetUnitModelManager()) manager->ReleaseAllFigures();
    if (CFigureResourceSet* set = GetFigureResourceSet()) set->ReleaseFigureResources();
    ReleaseClothDrawBuffers();
    ReleaseUnitModelOpQueue();
    ReleaseUnitModelResources();
    DestroyUnitModelSystem();
}

// ---- the frame ----
float UnitModelSpeedFactor(int clockSpeed, bool oneOnOne) {
    if (oneOnOne || clockSpeed <= 0) return 1.0f;
    return clockSpeed == 1 ? 2.0f : 4.0f;
}

void SortFiguresForCull(const vhgl::S_FRUSTUM& frustum, const vhgl::S_VECTOR4& camera) {
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    if (manager == nullptr || !g_unitModelSystem) return;
    for (CFigureCullList& list : g_unitModelSystem->cull) list.StartAppending();
    for (int i = 0; CUnitDataBase* figure = manager->ActiveList().At(i); ++i) {
        CUnitMdModelBase* model = figure->GetModelComponent();
        CUnitMdStatusBase* status = figure->GetStatusComponent();
        const vhgl::S_VECTOR4& at = figure->GetPositionComponent()->position;
        model->UpdateDistance(at, camera);
        model->TestView(frustum, *status, at);
        if (status->figureIndex < 0) continue;
        if (status->troopKind >= 0 && status->troopKind < 40 && IsHeikaType1(status->troopKind)) {
            (void)g_unitModelSystem->cull[0].Add(figure);
        } else if ((status->cullFlags & kFigureCullHidden) == 0) {
            (void)g_unitModelSystem->cull[model->GetDistanceByte() < 15 ? 1 : 2].Add(figure);
        }
    }
}

void DecideFiguresNearOrFar(const vhgl::S_VECTOR4& camera) {
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    if (manager == nullptr || !g_unitModelSystem) return;
    for (const CFigureCullList& list : g_unitModelSystem->cull) {
        for (int i = 0; CUnitDataBase* figure = list.At(i); ++i) {
            const vhgl::S_VECTOR4& at = figure->GetPositionComponent()->position;
            const float dx = at.x - camera.x;
            const float dy = at.y - camera.y;
            const float dz = at.z - camera.z;
            figure->GetStatusComponent()->DecideFar(std::sqrt(dx * dx + dy * dy + dz * dz),
                                                    figure->GetModelComponent()->GetDistanceByte(), manager->Budget());
        }
    }
}

void CullUnitModels(const vhgl::S_MATRIX& viewProjection, const vhgl::S_VECTOR4& camera) {
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    if (manager == nullptr) return;
    manager->Budget() = kFigureModelBudget;
    vhgl::S_FRUSTUM frustum{};
    vhgl::BuildFrustum(frustum, viewProjection, false, vhgl::kFrustumDepthZeroToOne);
    SortFiguresForCull(frustum, camera);
    DecideFiguresNearOrFar(camera);
}

CUnitDataBase* GetCullListFigure(int list, int n) {
    if (!g_unitModelSystem || list < 0 || list > 2) return nullptr;
    return g_unitModelSystem->cull[static_cast<std::size_t>(list)].At(n);
}

void UpdateUnitModels() {
    if (StageRenderSet* renderSet = GetStageRenderSet(); renderSet != nullptr) renderSet->Update();
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    if (manager == nullptr || !manager->HasPool()) return;
    manager->BeginFigureFrame();
    // The frame's nodes are taken anew from the block of the buffer this frame fills: the
    // workers finished with it when it was last filled, and its draw is done.
    const int buffer = UnitModelDisplayBuffer();
    manager->ResetFrameBlock(buffer);
    if (g_unitModelSystem) g_unitModelSystem->billboards.StartAppending();
    const CView& view = GetMainView();
    CullUnitModels(view.viewProjection, view.eye);
    // Each figure takes or gives back its body for the frame: the near ones join the model draw
    // list, the far ones the billboard list.
    CModelDrawList& models = manager->ModelDrawList();
    models.StartAppending();
    for (int i = 0; CUnitDataBase* figure = manager->ActiveList().At(i); ++i) {
        figure->GetModelComponent()->RegisterForDraw(models);
        if (g_unitModelSystem) figure->GetBillboardComponent()->RegisterBillboard(g_unitModelSystem->billboards);
    }
    // The model work of the frame: on the worker channels, in three steps that each end with the
    // work of the step before done; without channels every body's nodes are computed here.
    if (g_unitModelSystem && g_unitModelSystem->opQueue.HasChannels()) {
        RunModelJobs();
        DispatchUnitModelJobs();
        FlushModelChannels();
        manager->AdvanceFigures(UnitModelSpeedFactor(GetGameData().state.speed, manager->IsOneOnOne()));
    } else {
        // The bodies' nodes under the figures' poses and in their motions at the frame's time,
        // as the channels would give them, in the stores reserved as the channels' frame does,
        // parents before the figures that hang on them (they were made first); then the figures
        // move on.
        SScratchBlock& block = manager->FrameBlock(buffer);
        for (int i = 0; CUnitMdModelBase* model = manager->ModelDrawList().At(i); ++i) (void)model->ReserveNodeMatrices(block);
        for (int i = 0; CUnitMdModelBase* model = manager->ModelDrawList().At(i); ++i) model->AttachToParent();
        for (int i = 0; CUnitDataBase* figure = manager->ActiveList().At(i); ++i) {
            CUnitMdModelBase* model = figure->GetModelComponent();
            if (model->HasBodyObject()) model->ComputeHierarchyNow(*figure->GetPositionComponent());
        }
        for (int i = 0; CUnitMdModelBase* model = manager->ModelDrawList().At(i); ++i) model->FollowLink();
        if (g_unitModelSystem) g_unitModelSystem->crowds.PoseGroupsNow(buffer, block);
        manager->AdvanceFigures(UnitModelSpeedFactor(GetGameData().state.speed, manager->IsOneOnOne()));
    }
    manager->EndFigureFrame();
}

namespace {

// Step 5: each model's node stores reserved from the frame's block, then, unless its body found
// no room, its pose at rest on the least loaded channel (a body too large for a channel, or a
// crowd sharing its group's, is posed elsewhere).
class CSkeletonJobs final : public IUnitModelJobList {
public:
    CSkeletonJobs(const CModelDrawList& list, SScratchBlock& block) {
        for (int i = 0; CUnitMdModelBase* model = list.At(i); ++i) {
            if (!model->ReserveNodeMatrices(block) || !model->DefersModelWork()) continue;
            jobs_.push_back(model);
        }
    }
    [[nodiscard]] int Count() const override { return static_cast<int>(jobs_.size()); }
    std::uint32_t Enqueue(int i, int channel, CUnitModelOpQueue& queue) override {
        CUnitMdModelBase* model = jobs_[static_cast<std::size_t>(i)];
        model->SetChannel(channel, false);
        model->EnqueueSkeleton(queue);
        return model->GetNodeCount();
    }

private:
    std::vector<CUnitMdModelBase*> jobs_;
};

// The deepest chain of attached figures whose order is kept (a rider on a mount on a ship).
constexpr int kFigureAttachDepth = 3;

CModelDrawList* FrameModels() {
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    return manager != nullptr ? &manager->ModelDrawList() : nullptr;
}

}  // namespace

void RunModelJobs() {
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    if (!g_unitModelSystem || manager == nullptr) return;
    CUnitModelOpQueue& queue = g_unitModelSystem->opQueue;
    const int buffer = UnitModelDisplayBuffer();
    SScratchBlock& block = manager->FrameBlock(buffer);
    CSkeletonJobs jobs(manager->ModelDrawList(), block);
    DistributeModelJobs(jobs, queue);
    // The crowds' groups: one skeleton each for all its figures, the channels in turn.
    // A frame without groups hands nothing more on.
    if (g_unitModelSystem->crowds.EnqueueGroupSkeletons(queue, buffer, block) > 0) queue.SubmitAll();
}

void DispatchUnitModelJobs() {
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    if (!g_unitModelSystem || manager == nullptr) return;
    CUnitModelOpQueue& queue = g_unitModelSystem->opQueue;
    // The skeletons are done once the channels take the next buffer.
    queue.SubmitAll();
    for (int i = 0; CUnitDataBase* figure = manager->ActiveList().At(i); ++i) {
        const CUnitMdPositionBase& position = *figure->GetPositionComponent();
        figure->GetModelComponent()->TakePose(position);
        figure->GetBillboardComponent()->TakePoseFrom(position);
    }
    // An attached model follows its parent's channel, so that its parent's nodes are computed
    // before its own on the same worker; the others go to the least loaded one. The models are
    // taken by their depth under their parents, so that a parent always has its channel of this
    // frame when its children come, wherever it stands in the list.
    const CModelDrawList& models = manager->ModelDrawList();
    // Each body hangs under its parent's, its cloth re-bound when that changed, before the cloth
    // steps below.
    for (int i = 0; CUnitMdModelBase* model = models.At(i); ++i) model->AttachToParent();
    queue.loads.fill(0);
    const auto depth = [](const CUnitMdModelBase* model) {
        int d = 0;
        for (const CUnitMdModelBase* p = model->parent; p != nullptr && p->bodyObject != nullptr && d < kFigureAttachDepth; p = p->parent) ++d;
        return d;
    };
    for (int level = 0; level <= kFigureAttachDepth; ++level) {
        for (int i = 0; CUnitMdModelBase* model = models.At(i); ++i) {
            if (depth(model) != level) continue;
            if (!model->DefersModelWork()) {
                // A crowd sharing its group's object queues nothing; a skeleton too large for a
                // channel is computed here.
                if (model->HasBodyObject() && (model->modelFlags & kModelSharesInstance) == 0 && model->status != nullptr) {
                    if (CUnitDataBase* owner = model->status->owner) model->ComputeHierarchyNow(*owner->GetPositionComponent());
                }
                continue;
            }
            const int least = queue.LeastLoadedChannel();
            model->SetChannel(least, true);
            const int channel = model->GetChannel() >= 0 && model->GetChannel() < kUnitModelChannels ? model->GetChannel() : least;
            model->SetChannel(channel, false);
            queue.SetChannel(channel);
            queue.loads[static_cast<std::size_t>(channel)] += model->GetNodeCount();
            model->EnqueueHierarchy(queue);
        }
    }
    queue.SetChannel(kUnitModelChannels);
    queue.SubmitAll();
    g_unitModelSystem->crowds.SubmitInstancedModels(queue, UnitModelDisplayBuffer());
}

void FlushModelChannels() {
    CModelDrawList* models = FrameModels();
    if (!g_unitModelSystem || models == nullptr) return;
    CUnitModelOpQueue& queue = g_unitModelSystem->opQueue;
    queue.SubmitAll();
    for (int i = 0; CUnitMdModelBase* model = models->At(i); ++i)
        if (model->DefersModelWork()) model->MarkNodesValid();
    queue.SubmitAll();
    for (int i = 0; CUnitMdModelBase* model = models->At(i); ++i) model->FollowLink();
}

int ComputeViewSector(const vhgl::S_VECTOR4& eye, const vhgl::S_VECTOR4& target) {
    return DirectionSector((static_cast<double>(target.x) - eye.x) * 32768.0, (static_cast<double>(target.z) - eye.z) * 32768.0);
}

int GetUnitModelViewSector() { return g_unitModelSystem ? g_unitModelSystem->viewSector : 0; }

int UnitModelDisplayBuffer() {
    // The update fills the buffer that the late update then lists: the one the frame's write
    // takes.
    const CDisplayListMgr* lists = GetDisplayListMgr();
    return lists != nullptr ? static_cast<int>(lists->UpdateBuffer()) : 0;
}

CClothDrawSection* GetClothDrawSection() { return g_unitModelSystem ? &g_unitModelSystem->cloth : nullptr; }

void BuildUnitModelDrawLists(const CView& view) {
    if (!g_unitModelSystem) return;
    g_unitModelSystem->crowds.ReleaseUnusedGroups();
    const int sector = ComputeViewSector(view.eye, view.target);
    g_unitModelSystem->viewSector = sector;
    // The figures drawn as models go to the solid and the fading coordinators of the buffer
    // being written; the frame's sprites follow; the coordinators then go to its display lists.
    CClothDrawSection& cloth = g_unitModelSystem->cloth;
    const int buffer = UnitModelDisplayBuffer();
    cloth.BeginBuffer(buffer);
    // The crowds' objects take their batches' buffers; their figures place their copies while
    // the lists are built, and the copies are written once the lists end.
    g_unitModelSystem->crowds.BindInstanceBuffers(buffer);
    cloth.BeginLists();
    if (figures::CUnitModelManager* manager = figures::GetUnitModelManager(); manager != nullptr)
        cloth.AddFigureModels(manager->ModelDrawList(), buffer, IsUnitModelOneOnOneMode());
    BuildFrameBillboards(sector);
    cloth.EndLists();
    g_unitModelSystem->crowds.WriteInstanceBuffers(buffer);
    g_unitModelSystem->crowds.ResetInstanceBuffers(buffer);
    cloth.SubmitCoordinators();
}

void BuildFrameBillboards(int sector) {
    if (!g_unitModelSystem) return;
    CBillboardSpriteSet* sprites = GetBillboardSpriteSet();
    if (sprites == nullptr || IsUnitModelOneOnOneMode()) return;
    // The far figures' records: each reserves room in its image's segment, the segments are laid
    // out, then each writes its record there.
    sprites->ClearSpriteBatches();
    const CBillboardDrawList& list = g_unitModelSystem->billboards;
    const auto drawn = [](const CUnitMdBillboardBase* b) {
        return b->status != nullptr && b->status->IsVisible() && b->IsBillboardDrawable();
    };
    for (int i = 0; CUnitMdBillboardBase* b = list.At(i); ++i) {
        if (drawn(b)) (void)b->ReserveRecord(sector, *sprites);
    }
    sprites->LayoutBatches();
    const CBillboardAnimationManager* animations = GetBillboardAnimationManager();
    for (int i = 0; CUnitMdBillboardBase* b = list.At(i); ++i) {
        if (drawn(b)) (void)b->WriteRecord(sector, *sprites, animations);
    }
    sprites->UpdateSpriteCounts(UnitModelDisplayBuffer());
    // Each side's images with copies this frame go to its sprite coordinator.
    CClothDrawSection& cloth = g_unitModelSystem->cloth;
    for (int side = 0; side < kBillboardSides; ++side) {
        for (int row = 0; row < kBillboardSpriteRows; ++row) {
            const CUnitBillboard& b = sprites->Billboard(side, row);
            if (b.drawn > 0 && b.quad != nullptr) (void)cloth.Sprites(side).AddRecord(b.quad, 0, false, nullptr);
        }
    }
}

void DrawUnitModelPasses() {
    if (!g_unitModelSystem || !g_unitModelSystem->cloth.HasDrawBuffers()) return;
    const CDisplayListMgr* lists = ReadingDisplayListMgr();
    vhgl::CScene* scene = GetViewScene();
    if (lists == nullptr || scene == nullptr) return;
    const std::uint32_t b = lists->ReadBuffer();
    const auto hasEntries = [&](std::initializer_list<std::uint32_t> indexes) {
        bool any = false;
        for (std::uint32_t index : indexes) {
            if (const CDisplayListMgr::SDisplayListBase* list = lists->List(0, index)) any = any || list->HasEntries(b);
        }
        return any;
    };
    // A frame without figures opens no pass; one without far figures no sprite pass.
    const bool models = hasEntries({kUnitSolidList, kUnitOtherModelList, kUnitFadingList});
    const bool sprites = hasEntries({kUnitSpriteListSide0, kUnitSpriteListSide1});
    if (!models && !sprites) return;
    CClothDrawSection& cloth = g_unitModelSystem->cloth;
    // The models are lit by the figures' first light context (scene pass 2), the sprites by the
    // second (pass 3, whose nearest point light is dimmed for them).
    if (models && BeginViewPass("units", GetMainView(), nullptr, EPassTarget::Third)) {
        cloth.DrawUnitModelsOpaque(*scene, false);
        cloth.DrawUnitModelsBlended(*scene, false);
        cloth.DrawUnitModelsFading(*scene, false);
        EndViewPass();
    }
    if (sprites && BeginViewPass("unit sprites", GetMainView(), nullptr, EPassTarget::Figure)) {
        cloth.DrawBillboardSides(*scene);
        EndViewPass();
    }
    cloth.MarkUnitModelPassEnd();
}

CInstancedSection* GetInstancedSection() { return g_unitModelSystem ? &g_unitModelSystem->crowds : nullptr; }

int CountFrameBillboards() { return g_unitModelSystem ? g_unitModelSystem->billboards.CountLeading() : 0; }

void SetUnitModelBattleDrawing(bool on) {
    if (figures::CUnitModelManager* manager = figures::GetUnitModelManager()) manager->SetBattleDrawing(on);
}

bool IsUnitModelBattleDrawing() {
    const figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    return manager != nullptr && manager->IsBattleDrawing();
}

void ClearUnitBillboards() {
    if (CBillboardSpriteSet* sprites = GetBillboardSpriteSet()) sprites->ClearBillboardSpriteSet();
}

void RebuildUnitBillboards(float scale) {
    if (CBillboardSpriteSet* sprites = GetBillboardSpriteSet()) (void)sprites->BuildBillboardSpriteSet(scale);
}

void SetUnitModelOneOnOneMode(bool on) {
    if (figures::CUnitModelManager* manager = figures::GetUnitModelManager()) manager->SetOneOnOne(on);
}

bool IsUnitModelOneOnOneMode() {
    const figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    return manager != nullptr && manager->IsOneOnOne();
}
