// The display-list manager: the one object through which what the game puts into a frame's 3-D
// scene goes from the frame's second update (the writer) to its drawing (the reader) and to the
// shadow-map worker. It keeps three buffers. Each frame the writer takes a free buffer that is
// not being read, the stage, the army markers, the unit figures and the shadow scene copy what
// their coordinators gathered into that buffer's display lists, and the manager copies the
// cameras of the view set and the fog and light blocks of the stage render set into it; the
// reader then takes the newest finished buffer and draws from it.
//
// The manager also owns the three shadow mappers and the shadow-map worker channel with one
// result per buffer, a work scratch per buffer for everything that is copied (display-list
// copies, skinning snapshots), and a pool of stage model objects per buffer.
//
// The coordinators hand their frame as sorted runs of draw items (render/scene_coordinator.h);
// a list keeps, per buffer, a copy of each run (the node and primitive of each place) and a copy of
// the nodes themselves, the runs' pointers moved onto the copied nodes, so that a buffer still
// draws what was submitted into it after the coordinator has begun its next frame.
//
// One instance, reached through GetDisplayListMgr, built during start-up after the view set and
// before the stage render set. The four protocol operations take the manager's lock; everything
// else runs on the main thread.
#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/camera.h"
#include "engine/scene/model_object.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/allocator.h"
#include "render/scene_coordinator.h"
#include "render/scratch_block.h"
#include "render/stage_render_set.h"
#include "stage/objects/stage_model_object.h"

namespace vhgl {
class CDX9CriticalSection;
class CDX9Surface;
class CDX9Texture;
class CModelObject;
class CShadowMapChannelResult;
class CShadowMapper;
class CUniformShadowMapChannel;
class CClothModelObject;
struct S_MESH_GROUP;
}  // namespace vhgl

// The model kinds of the lists that the unit figures, the stage's cloth and the event scenes add
// (their own subsystems define them; here they only name the lists).
class CUnitMainModelObject;
class CStageClothModelObject;
namespace event_match {
class CModelObject;
}  // namespace event_match

inline constexpr std::uint32_t kDisplayListBuffers = 3;
inline constexpr std::uint32_t kDisplayListViews = 2;
inline constexpr std::uint32_t kDisplayListsPerView = 20;
inline constexpr std::uint32_t kDisplayListFogs = 6;
inline constexpr std::uint32_t kDisplayListAmbients = 16;
inline constexpr std::uint32_t kPooledStageObjects = 1024;
inline constexpr std::uint32_t kWorkScratchBytes = 2u << 20;
inline constexpr std::uint32_t kListHeapBytes = 3u << 20;
// The allocation category of the lists, the mappers and the channel.
inline constexpr std::uint32_t kDisplayListCategory = 44;

// The lists the game submits into (the same numbers for both views).
inline constexpr std::uint32_t kStageModelList = 7;       // the stage's objects
inline constexpr std::uint32_t kStageNatureList = 8;      // the stage's nature models
inline constexpr std::uint32_t kUnitShadowCasterList = 11;
inline constexpr std::uint32_t kStageShadowCasterList = 13;


// A copy of the skinning rows a model object held for one of its mesh groups when the buffer was
// written (four floats a row), taken from the buffer's work scratch.
struct SSkinningSnapshot {
    const float (*rows)[4] = nullptr;
    std::uint32_t rowCount = 0;
    const vhgl::CModelObject* model = nullptr;
    const vhgl::S_MESH_GROUP* part = nullptr;
    SSkinningSnapshot* next = nullptr;
};

class CDisplayListMgr {
public:
    // The per-buffer pointers and counts of one display list. A run holds the node pointers of
    // the coordinator's sorted run in drawing order, pointing into the list's copy of the nodes.
    struct SDisplayListBase {
        virtual ~SDisplayListBase() = default;
        SDisplayListBase() = default;
        SDisplayListBase(const SDisplayListBase&) = delete;
        SDisplayListBase& operator=(const SDisplayListBase&) = delete;

        // The seven values of buffer b (modulo 3) set to 0.
        virtual void Clear(std::uint32_t b) = 0;
        virtual void ClearAll() = 0;
        // The solid run (when it has entries): with the opaque states.
        virtual void DrawSolid(vhgl::CScene& scene, std::uint32_t b) const = 0;
        // As DrawSolid, the alpha test first set to pass alpha above 100.
        virtual void DrawSolidAlphaCut(vhgl::CScene& scene, std::uint32_t b) const = 0;
        // The blended run (when it has entries): with the translucent states.
        virtual void DrawBlended(vhgl::CScene& scene, std::uint32_t b) const = 0;
        // As DrawBlended with blending off.
        virtual void DrawBlendedUnblended(vhgl::CScene& scene, std::uint32_t b) const = 0;
        // The solid run, alpha test and blending off.
        virtual void DrawSolidAlt(vhgl::CScene& scene, std::uint32_t b) const = 0;
        // The extra run, alpha test and blending off.
        virtual void DrawExtraAlt(vhgl::CScene& scene, std::uint32_t b) const = 0;
        // DrawSolid, then DrawBlended.
        virtual void DrawSolidAndBlended(vhgl::CScene& scene, std::uint32_t b) const = 0;
        // Whether buffer b holds a solid or a blended entry.
        [[nodiscard]] virtual bool HasEntries(std::uint32_t b) const = 0;

        std::array<vhgl::S_SG_DRAW_ITEM*, kDisplayListBuffers> solidEntries{};
        std::array<vhgl::S_SG_DRAW_ITEM*, kDisplayListBuffers> blendedEntries{};
        std::array<vhgl::S_SG_DRAW_NODE*, kDisplayListBuffers> drawStates{};
        std::array<std::uint32_t, kDisplayListBuffers> solidCount{};
        std::array<std::uint32_t, kDisplayListBuffers> blendedCount{};
        std::array<vhgl::S_SG_DRAW_ITEM*, kDisplayListBuffers> extraEntries{};
        std::array<std::uint32_t, kDisplayListBuffers> extraCount{};
    };

    // The list of one primitive kind (the kind names what its entries draw).
    template <class P>
    struct SDisplayList final : SDisplayListBase {
        void Clear(std::uint32_t b) override;
        void ClearAll() override;
        void DrawSolid(vhgl::CScene& scene, std::uint32_t b) const override;
        void DrawSolidAlphaCut(vhgl::CScene& scene, std::uint32_t b) const override;
        void DrawBlended(vhgl::CScene& scene, std::uint32_t b) const override;
        void DrawBlendedUnblended(vhgl::CScene& scene, std::uint32_t b) const override;
        void DrawSolidAlt(vhgl::CScene& scene, std::uint32_t b) const override;
        void DrawExtraAlt(vhgl::CScene& scene, std::uint32_t b) const override;
        void DrawSolidAndBlended(vhgl::CScene& scene, std::uint32_t b) const override;
        [[nodiscard]] bool HasEntries(std::uint32_t b) const override;
    };

    CDisplayListMgr();
    // Release.
    ~CDisplayListMgr();
    CDisplayListMgr(const CDisplayListMgr&) = delete;
    CDisplayListMgr& operator=(const CDisplayListMgr&) = delete;

    // ---- life cycle

    // Release, then the lock, the pooled object counts zeroed and CreateLists; false when the lock
    // or the lists cannot be had (what was made stays for the next Release).
    [[nodiscard]] bool Init();
    // DestroyLists, the lock dropped, the busy flags cleared, every buffer's copied blocks back to
    // their defaults, every pooled stage object released, the indexes back to 2. The work blocks
    // stay (FreeWorkBlocks gives them back).
    void Release();
    // The three 2 MiB work blocks from the game heap, one per buffer (a block the heap cannot
    // give leaves that buffer's scratch with capacity 0). Blocks held before are given back first.
    void AllocWorkBlock();
    void FreeWorkBlocks();
    // The 3 MiB list block and its allocator, the forty lists (each cleared), the mappers and the
    // channel; false when the block, its heap or a list cannot be had.
    [[nodiscard]] bool CreateLists();
    void DestroyLists();
    // The list of a type 0-19 (the list table) from the list allocator, zero-filled; null for any
    // other type or without room.
    [[nodiscard]] SDisplayListBase* CreateList(std::uint32_t type);
    // One shadow mapper per buffer from the list allocator, its bias set up; false when one cannot
    // be had (the others stay).
    bool CreateShadowMappers();
    // The channel (512, 1, 3, 2) from the list allocator, then one result per buffer (1, 512),
    // stopping at the first failure; false then.
    bool CreateShadowChannel();
    // The shadow-map texture and depth surface to each of the three mappers.
    void SetShadowTarget(vhgl::CDX9Texture* texture, vhgl::CDX9Surface* depthSurface);

    // ---- the buffer protocol (each takes the lock)

    // Takes the next buffer that is not being read and not busy: true while a write is active.
    // False leaves the indexes as they were: the frame's writers then submit nothing.
    [[nodiscard]] bool BeginWrite();
    // Publishes the buffer written (nothing without an active write).
    void EndWrite();
    // Takes the newest published buffer: false when none was finished since the last read or it
    // is busy (the frame then draws no 3-D scene).
    [[nodiscard]] bool BeginRead();
    void EndRead();
    // Every list's buffer b cleared, its snapshots forgotten, its scratch emptied.
    void ResetBuffer(std::uint32_t b);

    [[nodiscard]] bool IsWriting() const { return writeActive != 0; }
    [[nodiscard]] bool IsReading() const { return readActive != 0; }
    [[nodiscard]] std::uint32_t WriteBuffer() const { return writeIndex % kDisplayListBuffers; }
    [[nodiscard]] std::uint32_t ReadBuffer() const { return readIndex % kDisplayListBuffers; }
    // The buffer being written while a write is active, else the one the next BeginWrite takes:
    // what a frame's update prepares for the late update that lists it.
    [[nodiscard]] std::uint32_t UpdateBuffer() const;

    // ---- per frame

    // The cameras of both views, the fog descriptions, ambient colours, pass lights and point
    // lights of the stage render set (when there is one) into buffer b (modulo 3).
    void StoreViewState(std::uint32_t b);
    // The light contexts of the view set's eight passes from buffer readIndex: ambient, the pass's
    // directional light (with the live set's count), and the point lights gathered for view 0
    // except in passes 4 and 5 (pass 3 gets them dimmed).
    void ApplyPassLights(const StageRenderSet& set);
    // The rows of the read buffer's snapshot for the model and part into the state manager's
    // skinning palette, marked changed; nothing when none was taken.
    void BindSkinningSnapshot(vhgl::CShaderStateManager& manager, const vhgl::CModelObject* model,
                              const vhgl::S_MESH_GROUP* part) const;
    // Every pooled stage object released, the counts zeroed.
    void ResetStageModelObjects();

    // The first fog description of view 0 in buffer b (modulo 3).
    [[nodiscard]] const vhgl::S_FOG_PARAM& FirstFog(std::uint32_t b) const { return fog[b % kDisplayListBuffers][0]; }
    [[nodiscard]] SDisplayListBase* List(std::uint32_t view, std::uint32_t index) const {
        return view < kDisplayListViews && index < kDisplayListsPerView ? lists[view][index] : nullptr;
    }

    // ---- fields in the order of the object

    vhgl::CDX9CriticalSection* lock = nullptr;
    std::array<std::uint8_t, kDisplayListBuffers> busy{};
    std::uint32_t writeIndex = 2;
    std::uint32_t readIndex = 2;
    std::uint32_t latestIndex = 2;
    std::array<std::array<SDisplayListBase*, kDisplayListsPerView>, kDisplayListViews> lists{};
    std::array<SSkinningSnapshot*, kDisplayListBuffers> skinSnapshots{};
    std::array<SScratchBlock, kDisplayListBuffers> workScratch{};
    std::array<std::array<vhgl::CCamera, kDisplayListViews>, kDisplayListBuffers> cameras{};
    std::array<std::array<vhgl::S_FOG_PARAM, kDisplayListFogs>, kDisplayListBuffers> fog{};
    std::array<std::array<std::array<float, 4>, kDisplayListAmbients>, kDisplayListBuffers> ambient{};
    std::array<SPassLights, kDisplayListBuffers> passLights{};
    std::array<SPointLightPool, kDisplayListBuffers> pointLights{};
    vhgl::CUniformShadowMapChannel* shadowChannel = nullptr;
    std::array<vhgl::CShadowMapper*, kDisplayListBuffers> shadowMappers{};
    std::array<vhgl::CShadowMapChannelResult*, kDisplayListBuffers> shadowResults{};
    std::uint8_t writeActive = 0;
    std::uint8_t readActive = 0;
    void* listHeapBlock = nullptr;
    vhgl::CMemoryAllocator listAllocator;
    std::array<std::array<CStageModelObject, kPooledStageObjects>, kDisplayListBuffers> stageObjects;
    std::array<std::uint32_t, kDisplayListBuffers> stageObjectCount{};

private:
    void ResetCopiedBlocks();
};

// ---------------------------------------------------------------------------------------------
// The one manager

// Builds the manager in a block of the game heap (a manager built before is released first) and
// takes its work blocks; false, with no manager, when the heap has no room for it.
[[nodiscard]] bool CreateDisplayListMgr();
// Releases the manager, gives back its work blocks and its block; nothing without one.
void ReleaseDisplayListMgr();
// The manager, or null before CreateDisplayListMgr and after ReleaseDisplayListMgr.
[[nodiscard]] CDisplayListMgr* GetDisplayListMgr();

// ---------------------------------------------------------------------------------------------
// Submission helpers

// The coordinator's current runs into list `list`, buffer b: the opaque run as the solid
// section, the translucent run as the blended one, and, when either holds an entry, a copy of the
// nodes they point at with the copied runs moved onto it. A section the scratch has no room for
// is stored empty (count 0), and so is everything when the nodes find no room.
void CopyCoordinatorToList(std::uint32_t b, const vhgl::CSceneCoordinatorBase& coordinator, SScratchBlock& scratch,
                           CDisplayListMgr::SDisplayListBase& list);
// The model object a run's primitive is (null for one that is none).
using SkinnedModelOf = const vhgl::CModelObject* (*)(const void* primitive);

// For each node whose model object has a skinned drawn mesh group (a nonzero palette size) and a
// palette to read it from: a snapshot of its rows (three a palette entry, at most the 384 the
// shaders take) from the scratch, pushed at the front of the list. Stops where the scratch has no
// more room.
void SnapshotSkinningPalettes(const vhgl::S_SG_DRAW_ITEM* entries, std::uint32_t count, SScratchBlock& scratch,
                              SSkinningSnapshot*& snapshots, SkinnedModelOf modelOf);

// SnapshotSkinningPalettes over both runs, then CopyCoordinatorToList.
template <class P>
void CopyCoordinatorWithSkinning(std::uint32_t b, const vhgl::CSceneCoordinatorTemplate<P>& coordinator,
                                 SScratchBlock& scratch, CDisplayListMgr::SDisplayListBase& list,
                                 SSkinningSnapshot*& snapshots) {
    constexpr SkinnedModelOf modelOf = [](const void* primitive) -> const vhgl::CModelObject* {
        return static_cast<const typename P::Object*>(primitive);
    };
    SnapshotSkinningPalettes(coordinator.OpaqueRun(), coordinator.OpaqueCount(), scratch, snapshots, modelOf);
    SnapshotSkinningPalettes(coordinator.TranslucentRun(), coordinator.TranslucentCount(), scratch, snapshots, modelOf);
    CopyCoordinatorToList(b, coordinator, scratch, list);
}

// The writer's convenience: the manager and its write buffer when a write is active, else null.
[[nodiscard]] CDisplayListMgr* WritingDisplayListMgr();
// The reader's: the manager while a read is active, else null.
[[nodiscard]] CDisplayListMgr* ReadingDisplayListMgr();
