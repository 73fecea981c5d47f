/*
 * Hands the draw lists of a frame from the side that builds them to the side that draws them,
 * through three buffers that share one set of indices under a lock. A write takes a buffer that is
 * not being read, clears it, fills it with copied draw items, cameras, lights and bone palettes,
 * and publishes it when it ends. A read takes the newest published buffer and keeps it until it
 * ends. Copied items and palettes live in a scratch block for each buffer, rewound at the next
 * write, so pointers into a buffer last only until then. The list objects, shadow mappers and
 * shadow channel share one heap block and must be gone before it is freed.
 */
#include "render/display_list_mgr.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "app/game_heap.h"
#include "engine/channel/shadow_map_channel.h"
#include "engine/device/graphics_device.h"
#include "engine/scene/model_data.h"
#include "engine/scene/scene.h"
#include "engine/shader/shadow_mapper.h"
#include "engine/system/system.h"
#include "render/view_set.h"

namespace {

// Owned here: made by CreateDisplayListMgr, destroyed by ReleaseDisplayListMgr, and null outside
// that span.
CDisplayListMgr* g_displayListMgr = nullptr;

constexpr vhgl::S_ALLOC_TAG kDisplayListTag{kDisplayListCategory, 0};
// The engine's comparison code for "greater" and the alpha cut's reference.
constexpr std::uint32_t kListAlphaGreater = 4;
// On the 0 to 255 scale; the casters' reference below is the same cut as a fraction, 100 / 255 or
// about 0.39.
constexpr std::uint32_t kListAlphaCutReference = 100;
// The list allocator's heap: 16-byte alignment, classes from 16 bytes, 16 free lists.
constexpr int kListHeapAlignmentShift = 4;
constexpr int kListHeapClassShift = 4;
constexpr int kListHeapClasses = 16;
// The shadow mappers' bias: slope scale, depth bias, and the alpha reference of the casters.
constexpr float kListShadowSlopeScale = 1.0f;
constexpr float kListShadowDepthBias = 0.0015f;
constexpr float kListShadowAlphaReference = 100.0f / 255.0f;
// The channel's set-up and each result's.
constexpr vhgl::S_SHADOW_MAP_CHANNEL_DESC kListShadowChannelDesc{512, 1, 3, 2, 0};
constexpr std::uint32_t kListShadowLeadingEntries = 1;
constexpr std::uint32_t kListShadowCasters = 512;
// The passes without point lights, and the one that takes them dimmed.
constexpr std::uint32_t kListEffectPassFirst = 4;
constexpr std::uint32_t kListEffectPassLast = 5;
constexpr std::uint32_t kListFigurePass = 3;
constexpr float kListFigureLightColourScale = 0.01f;
constexpr float kListFigureLightParamScale = 0.25f;
// The state manager's bone palette.
constexpr std::uint32_t kListPaletteRows = 384;

// Holds the manager's lock for a scope (none after Release).
class CListLockScope {
public:
    // A null lock is accepted: the manager has none before Init and after Release, and its methods
    // then run unlocked.
    explicit CListLockScope(vhgl::CDX9CriticalSection* lock) : lock_(lock) {
        if (lock_ != nullptr) lock_->Enter();
    }
    ~CListLockScope() {
        if (lock_ != nullptr) lock_->Leave();
    }
    // A copy would leave the critical section a second time.
    CListLockScope(const CListLockScope&) = delete;
    CListLockScope& operator=(const CListLockScope&) = delete;

private:
    vhgl::CDX9CriticalSection* lock_;
};

// Takes the pointer by reference and nulls it, so releasing the same member twice does nothing the
// second time.
template <class T>
void ReleaseListResource(T*& resource) {
    if (resource != nullptr) (void)resource->Release();
    resource = nullptr;
}

// The states of the list draws; the device skips a value it already holds.
void SetListStates(vhgl::CScene& scene, bool alphaTest, bool blend) {
    vhgl::CDX9GraphicsDevice* device = scene.device;
    if (device == nullptr) return;
    // Primitives batched so far go out first, so that they are drawn under the states they were
    // submitted with.
    device->FlushPrimitiveBatch();
    device->SetAlphaTestEnable(alphaTest ? 1 : 0);
    device->SetAlphaBlendEnable(0, blend ? 1 : 0);
    device->SetDepthTest(1);
}

void DrawListRun(vhgl::CScene& scene, const vhgl::S_SG_DRAW_ITEM* entries, std::uint32_t count) {
    if (entries == nullptr || count == 0) return;
    vhgl::CSceneCoordinatorBase::DrawNodes(scene, entries, count);
}

// A run into the scratch: its items in order; null when there is no room.
vhgl::S_SG_DRAW_ITEM* CopyListRun(const vhgl::S_SG_DRAW_ITEM* run, std::uint32_t count, SScratchBlock& scratch) {
    if (run == nullptr || count == 0) return nullptr;
    auto* copy = static_cast<vhgl::S_SG_DRAW_ITEM*>(
        ScratchAlloc(scratch, static_cast<std::uint32_t>(count * sizeof(vhgl::S_SG_DRAW_ITEM))));
    // The copied items still point at the coordinator's nodes; CopyCoordinatorToList redirects
    // them to its own copies afterwards.
    if (copy != nullptr) std::memcpy(static_cast<void*>(copy), run, count * sizeof(vhgl::S_SG_DRAW_ITEM));
    return copy;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The lists

template <class P>
void CDisplayListMgr::SDisplayList<P>::Clear(std::uint32_t b) {
    b %= kDisplayListBuffers;
    // Only the pointers are forgotten. The memory belongs to the buffer's scratch block, which
    // ResetBuffer rewinds as a whole.
    solidEntries[b] = nullptr;
    blendedEntries[b] = nullptr;
    drawStates[b] = nullptr;
    solidCount[b] = 0;
    blendedCount[b] = 0;
    extraEntries[b] = nullptr;
    extraCount[b] = 0;
}

template <class P>
void CDisplayListMgr::SDisplayList<P>::ClearAll() {
    for (std::uint32_t b = 0; b < kDisplayListBuffers; ++b) Clear(b);
}

template <class P>
void CDisplayListMgr::SDisplayList<P>::DrawSolid(vhgl::CScene& scene, std::uint32_t b) const {
    b %= kDisplayListBuffers;
    // Empty lists return before any state is set, so they cost no flush and leave the device as it
    // was.
    if (solidCount[b] == 0) return;
    SetListStates(scene, true, false);
    DrawListRun(scene, solidEntries[b], solidCount[b]);
}

template <class P>
void CDisplayListMgr::SDisplayList<P>::DrawSolidAlphaCut(vhgl::CScene& scene, std::uint32_t b) const {
    b %= kDisplayListBuffers;
    if (solidCount[b] == 0) return;
    // The comparison and its reference are set first, then DrawSolid switches the test on.
    // DrawSolid itself never sets them and uses whatever the device holds.
    if (scene.device != nullptr) scene.device->SetAlphaTest(kListAlphaGreater, kListAlphaCutReference);
    DrawSolid(scene, b);
}

template <class P>
void CDisplayListMgr::SDisplayList<P>::DrawBlended(vhgl::CScene& scene, std::uint32_t b) const {
    b %= kDisplayListBuffers;
    if (blendedCount[b] == 0) return;
    SetListStates(scene, true, true);
    DrawListRun(scene, blendedEntries[b], blendedCount[b]);
}

template <class P>
void CDisplayListMgr::SDisplayList<P>::DrawBlendedUnblended(vhgl::CScene& scene, std::uint32_t b) const {
    b %= kDisplayListBuffers;
    if (blendedCount[b] == 0) return;
    // Draws the blended run with blending off, so its surfaces are written whole wherever they
    // pass the alpha test.
    SetListStates(scene, true, false);
    DrawListRun(scene, blendedEntries[b], blendedCount[b]);
}

template <class P>
void CDisplayListMgr::SDisplayList<P>::DrawSolidAlt(vhgl::CScene& scene, std::uint32_t b) const {
    b %= kDisplayListBuffers;
    if (solidCount[b] == 0) return;
    // The same run as DrawSolid, but with the alpha test off, so no pixel is cut by its alpha.
    SetListStates(scene, false, false);
    DrawListRun(scene, solidEntries[b], solidCount[b]);
}

template <class P>
void CDisplayListMgr::SDisplayList<P>::DrawExtraAlt(vhgl::CScene& scene, std::uint32_t b) const {
    b %= kDisplayListBuffers;
    // The extra run has its own count, which HasEntries does not look at and CopyCoordinatorToList
    // leaves at zero.
    if (extraCount[b] == 0) return;
    SetListStates(scene, false, false);
    DrawListRun(scene, extraEntries[b], extraCount[b]);
}

template <class P>
void CDisplayListMgr::SDisplayList<P>::DrawSolidAndBlended(vhgl::CScene& scene, std::uint32_t b) const {
    // Solid items go first, so the blended ones mix with what already stands behind them.
    DrawSolid(scene, b);
    DrawBlended(scene, b);
}

template <class P>
bool CDisplayListMgr::SDisplayList<P>::HasEntries(std::uint32_t b) const {
    b %= kDisplayListBuffers;
    // A list that holds only extra entries counts as empty here.
    return solidCount[b] != 0 || blendedCount[b] != 0;
}

namespace {

template <class T>
using TDisplayPrimset = vhgl::S_SG_PRIMSET<T, vhgl::S_SG_PRIMSET_DRAW_STATE>;
using CUnitDisplayList = CDisplayListMgr::SDisplayList<TDisplayPrimset<CUnitMainModelObject>>;
using CStageDisplayList = CDisplayListMgr::SDisplayList<TDisplayPrimset<CStageModelObject>>;
using CStageClothDisplayList = CDisplayListMgr::SDisplayList<TDisplayPrimset<CStageClothModelObject>>;
using CClothDisplayList = CDisplayListMgr::SDisplayList<TDisplayPrimset<vhgl::CClothModelObject>>;
using CEventDisplayList = CDisplayListMgr::SDisplayList<TDisplayPrimset<event_match::CModelObject>>;

// The kind of each list number.
enum class EDisplayListKind : std::uint8_t { Unit, Stage, StageCloth, Cloth, Event };
// Indexed by list number, the same for every view: 0 to 6 are units, 7 to 9 and 13 to 14 stage, 10
// stage cloth, 11 to 12 and 15 to 18 cloth, 19 event. Reordering it changes the type that
// CreateList makes for a number.
constexpr EDisplayListKind kDisplayListKinds[kDisplayListsPerView] = {
    EDisplayListKind::Unit,       EDisplayListKind::Unit,  EDisplayListKind::Unit,  EDisplayListKind::Unit,
    EDisplayListKind::Unit,       EDisplayListKind::Unit,  EDisplayListKind::Unit,  EDisplayListKind::Stage,
    EDisplayListKind::Stage,      EDisplayListKind::Stage, EDisplayListKind::StageCloth, EDisplayListKind::Cloth,
    EDisplayListKind::Cloth,      EDisplayListKind::Stage, EDisplayListKind::Stage, EDisplayListKind::Cloth,
    EDisplayListKind::Cloth,      EDisplayListKind::Cloth, EDisplayListKind::Cloth, EDisplayListKind::Event,
};

template <class L>
CDisplayListMgr::SDisplayListBase* NewDisplayList(vhgl::CMemoryAllocator& allocator) {
    // The block below is asked for with 16-byte alignment, so a list type that needed more must
    // not compile.
    static_assert(alignof(L) <= 16);
    void* memory = allocator.AllocAlignedZero(static_cast<std::int32_t>(sizeof(L)), 16, kDisplayListTag);
    // Built in place in the list heap, so it may not be deleted: DestroyLists calls the destructor
    // and gives the memory back to the allocator.
    return memory != nullptr ? ::new (memory) L() : nullptr;
}

}  // namespace

// The member templates are defined in this source file, so other sources can link only against the
// types instantiated here. A new primitive type needs its own line.
template struct CDisplayListMgr::SDisplayList<TDisplayPrimset<CUnitMainModelObject>>;
template struct CDisplayListMgr::SDisplayList<TDisplayPrimset<CStageModelObject>>;
template struct CDisplayListMgr::SDisplayList<TDisplayPrimset<CStageClothModelObject>>;
template struct CDisplayListMgr::SDisplayList<TDisplayPrimset<vhgl::CClothModelObject>>;
template struct CDisplayListMgr::SDisplayList<TDisplayPrimset<event_match::CModelObject>>;

// ---------------------------------------------------------------------------------------------
// Life cycle

CDisplayListMgr::CDisplayListMgr() { ResetCopiedBlocks(); }

// The work blocks are not part of Release; FreeWorkBlocks has to be called for them, as
// ReleaseDisplayListMgr does.
CDisplayListMgr::~CDisplayListMgr() { Release(); }

bool CDisplayListMgr::Init() {
    // Starting from a released state lets Init be called again. After a failure the parts already
    // made stay until the next Release.
    Release();
    vhgl::CDX9System* system = vhgl::GetSystem();
    lock = system != nullptr ? system->CreateCriticalSection() : nullptr;
    stageObjectCount.fill(0);
    if (lock == nullptr) return false;
    return CreateLists();
}

void CDisplayListMgr::Release() {
    // Lists and shadow objects go while their heap is still attached; DestroyLists frees the block
    // itself at its end.
    DestroyLists();
    ReleaseListResource(lock);
    busy.fill(0);
    writeActive = 0;
    readActive = 0;
    ResetCopiedBlocks();
    ResetStageModelObjects();
    // With all three indices equal there is nothing to read, as BeginRead wants the latest to
    // differ from the last read. The first write takes (2 + 1) % 3 = 0, and publishing it makes
    // the latest 0 against a read index of 2.
    writeIndex = 2;
    readIndex = 2;
    latestIndex = 2;
}

void CDisplayListMgr::AllocWorkBlock() {
    FreeWorkBlocks();
    for (SScratchBlock& block : workScratch) {
        block.base = static_cast<std::uint8_t*>(GameHeapAlloc(16, kWorkScratchBytes));
        block.used = 0;
        // A failed allocation leaves a block of capacity 0 instead of stopping the others.
        block.capacity = block.base != nullptr ? kWorkScratchBytes : 0;
    }
}

void CDisplayListMgr::FreeWorkBlocks() {
    for (SScratchBlock& block : workScratch) {
        if (block.base != nullptr) GameHeapFree(block.base);
        block = SScratchBlock{};
    }
    // The snapshots lie inside the blocks just freed, so their list heads must go too.
    skinSnapshots.fill(nullptr);
}

bool CDisplayListMgr::CreateLists() {
    DestroyLists();
    // One block serves every list and is handed to the list allocator, which also backs the shadow
    // mappers and the channel.
    listHeapBlock = GameHeapAlloc(16, kListHeapBytes);
    if (listHeapBlock == nullptr) return false;
    if (!listAllocator.InitHeap(listHeapBlock, kListHeapBytes, kListHeapAlignmentShift, kListHeapClassShift,
                                kListHeapClasses)) {
        return false;
    }
    for (std::uint32_t i = 0; i < kDisplayListsPerView; ++i) {
        for (std::uint32_t v = 0; v < kDisplayListViews; ++v) {
            lists[v][i] = CreateList(i);
            // Lists made so far stay in the table, and null marks the rest; DestroyLists copes
            // with such a half-filled table.
            if (lists[v][i] == nullptr) return false;
            lists[v][i]->ClearAll();
        }
    }
    (void)CreateShadowMappers();
    (void)CreateShadowChannel();
    // Shadows are optional: the results of the two calls above are dropped, and the lists are
    // usable without them.
    return true;
}

void CDisplayListMgr::DestroyLists() {
    // Results are released before the channel that made them, and all of them before the heap is
    // detached, because they were created with its allocator.
    for (vhgl::CShadowMapChannelResult*& result : shadowResults) ReleaseListResource(result);
    ReleaseListResource(shadowChannel);
    if (vhgl::CScene* scene = GetViewSet().scene; scene != nullptr) {
        for (vhgl::CShadowMapper* mapper : shadowMappers) {
            // The scene may still hold one of these mappers as its listener; without this it would
            // keep a pointer to a released object.
            if (mapper != nullptr && scene->passListener == mapper) scene->SetPassListener(nullptr);
        }
    }
    for (vhgl::CShadowMapper*& mapper : shadowMappers) ReleaseListResource(mapper);
    for (auto& view : lists) {
        for (SDisplayListBase*& list : view) {
            if (list == nullptr) continue;
            list->ClearAll();
            // Counterpart of the placement new in NewDisplayList: destroy first, then return the
            // memory.
            list->~SDisplayListBase();
            listAllocator.Free(list);
            list = nullptr;
        }
    }
    // The allocator lets go of the block before the block is freed, so it never holds freed
    // memory.
    listAllocator.DetachHeap();
    if (listHeapBlock != nullptr) GameHeapFree(listHeapBlock);
    listHeapBlock = nullptr;
}

CDisplayListMgr::SDisplayListBase* CDisplayListMgr::CreateList(std::uint32_t type) {
    // The type is checked before it indexes the kind table, and without a heap nothing can be
    // allocated.
    if (type >= kDisplayListsPerView || !listAllocator.HasHeap()) return nullptr;
    switch (kDisplayListKinds[type]) {
        case EDisplayListKind::Unit:
            return NewDisplayList<CUnitDisplayList>(listAllocator);
        case EDisplayListKind::Stage:
            return NewDisplayList<CStageDisplayList>(listAllocator);
        case EDisplayListKind::StageCloth:
            return NewDisplayList<CStageClothDisplayList>(listAllocator);
        case EDisplayListKind::Cloth:
            return NewDisplayList<CClothDisplayList>(listAllocator);
        case EDisplayListKind::Event:
            return NewDisplayList<CEventDisplayList>(listAllocator);
    }
    return nullptr;
}

bool CDisplayListMgr::CreateShadowMappers() {
    bool all = true;
    for (vhgl::CShadowMapper*& mapper : shadowMappers) {
        ReleaseListResource(mapper);
        mapper = vhgl::CreateShadowMapper(&listAllocator, nullptr);
        if (mapper == nullptr) {
            all = false;
            // One failed mapper does not stop the others; its slot stays null, and users of the
            // array skip it.
            continue;
        }
        vhgl::SetDepthBias(*mapper, kListShadowSlopeScale, kListShadowDepthBias);
        if (mapper->shadowParams != nullptr) {
            const float* old = mapper->shadowParams->parameters[vhgl::kShadowBiasIndex].value;
            // Only the fourth component changes. The first three are carried over from the present
            // value, which is read after SetDepthBias so that its settings are not lost.
            const float v[4] = {old[0], old[1], old[2], kListShadowAlphaReference};
            (void)vhgl::UpdateShaderVectorParameter(*mapper->shadowParams, vhgl::kShadowBiasIndex, v);
        }
        mapper->splitCount = 1;
    }
    return all;
}

bool CDisplayListMgr::CreateShadowChannel() {
    for (vhgl::CShadowMapChannelResult*& result : shadowResults) ReleaseListResource(result);
    ReleaseListResource(shadowChannel);
    shadowChannel = vhgl::CreateShadowMapChannel(kListShadowChannelDesc, &listAllocator);
    if (shadowChannel == nullptr) return false;
    for (vhgl::CShadowMapChannelResult*& result : shadowResults) {
        result = shadowChannel->CreateShadowMapResult(kListShadowLeadingEntries, kListShadowCasters);
        // Results made before the failure, and the channel, are kept until the next creation or
        // DestroyLists.
        if (result == nullptr) return false;
    }
    return true;
}

void CDisplayListMgr::SetShadowTarget(vhgl::CDX9Texture* texture, vhgl::CDX9Surface* depthSurface) {
    // Every mapper gets the same texture and depth surface.
    for (vhgl::CShadowMapper* mapper : shadowMappers) {
        if (mapper != nullptr) (void)mapper->SetTargets(texture, depthSurface);
    }
}

void CDisplayListMgr::ResetCopiedBlocks() {
    // Gives each buffer default fog and ambient light and no pass or point lights, so a read has
    // sound values even when StoreViewState found no render set.
    for (std::uint32_t b = 0; b < kDisplayListBuffers; ++b) {
        for (vhgl::S_FOG_PARAM& description : fog[b]) InitDefaultStageFog(description);
        ambient[b].fill(kDefaultStageAmbient);
        passLights[b] = SPassLights{};
        pointLights[b].Reset();
    }
}

void CDisplayListMgr::ResetStageModelObjects() {
    for (auto& pool : stageObjects) {
        // Objects are released in the whole pool, not just up to the count, since the count starts
        // again at zero with each write.
        for (CStageModelObject& object : pool) object.ReleaseResources();
    }
    stageObjectCount.fill(0);
}

// ---------------------------------------------------------------------------------------------
// The buffer protocol

namespace {

// The buffer a write begun now takes: the one after the last written, or the third while that
// one is being read.
std::uint32_t NextWriteIndex(std::uint32_t writeIndex, std::uint32_t readIndex, bool reading) {
    // Normally the buffers are taken in turn: 0, 1, 2, 0.
    std::uint32_t next = (writeIndex + 1) % kDisplayListBuffers;
    if (reading && next == readIndex % kDisplayListBuffers) {
        // The three indices add up to 3, so taking away the two in use leaves the free one. With 1
        // written last and 2 being read, the next would be 2, which is taken, so 3 - 1 - 2 = 0 is
        // used.
        next = 3 - writeIndex % kDisplayListBuffers - readIndex % kDisplayListBuffers;
    }
    return next;
}

}  // namespace

std::uint32_t CDisplayListMgr::UpdateBuffer() const {
    CListLockScope scope(lock);
    // During a write this is the buffer being filled; otherwise it is a forecast of what
    // BeginWrite would take. The forecast can change when a read ends: with 1 written last and 2
    // being read it is 0, and after EndRead it is 2.
    if (writeActive != 0) return WriteBuffer();
    return NextWriteIndex(writeIndex, readIndex, readActive != 0);
}

bool CDisplayListMgr::BeginWrite() {
    CListLockScope scope(lock);
    const std::uint32_t next = NextWriteIndex(writeIndex, readIndex, readActive != 0);
    // A busy buffer is refused and no index moves, so what is being read is never cleared.
    if (busy[next] == 0) {
        writeIndex = next;
        busy[next] = 1;
        // Clearing waits until the buffer is marked busy. The latest index is not touched, so a
        // reader can go on taking the last finished frame during the write.
        ResetBuffer(next);
        stageObjectCount[next] = 0;
        writeActive = 1;
    }
    return writeActive != 0;
}

void CDisplayListMgr::EndWrite() {
    CListLockScope scope(lock);
    // A refused BeginWrite took no buffer: the one being read stays busy and nothing is published.
    if (writeActive == 0) return;
    busy[writeIndex % kDisplayListBuffers] = 0;
    // This is the moment of publication: BeginRead looks only at the latest index, so a
    // half-written buffer is never offered.
    latestIndex = writeIndex;
    writeActive = 0;
}

bool CDisplayListMgr::BeginRead() {
    CListLockScope scope(lock);
    // A frame is read only once: with no newer one published the two indices are equal and nothing
    // begins. Frames finished between two reads are skipped, since only the newest is kept.
    if (latestIndex != readIndex && busy[latestIndex % kDisplayListBuffers] == 0) {
        readIndex = latestIndex;
        busy[readIndex % kDisplayListBuffers] = 1;
        readActive = 1;
    }
    return readActive != 0;
}

void CDisplayListMgr::EndRead() {
    CListLockScope scope(lock);
    // The read index stays as it is, which is how the next BeginRead knows this frame has been
    // seen.
    readActive = 0;
    busy[readIndex % kDisplayListBuffers] = 0;
}

void CDisplayListMgr::ResetBuffer(std::uint32_t b) {
    b %= kDisplayListBuffers;
    for (auto& view : lists) {
        for (SDisplayListBase* list : view) {
            if (list != nullptr) list->Clear(b);
        }
    }
    // Snapshots and copied runs lie in the scratch, so every pointer to them is dropped together
    // with the rewind below.
    skinSnapshots[b] = nullptr;
    workScratch[b].used = 0;
}

// ---------------------------------------------------------------------------------------------
// Per frame

void CDisplayListMgr::StoreViewState(std::uint32_t b) {
    b %= kDisplayListBuffers;
    const ViewSet& set = GetViewSet();
    for (std::uint32_t v = 0; v < kDisplayListViews; ++v) {
        vhgl::CCamera& camera = cameras[b][v];
        // Only the plain camera part is copied; the matrices are then worked out again in the
        // copy, so the drawing side does not depend on the live view.
        static_cast<vhgl::S_CAMERA&>(camera) = static_cast<const vhgl::S_CAMERA&>(set.views[v]);
        (void)camera.UpdateMatrices(true, true);
    }
    const StageRenderSet* renderSet = GetStageRenderSet();
    // Without a render set the cameras are stored all the same, while fog and lights keep what
    // this buffer held before.
    if (renderSet == nullptr) return;
    for (std::uint32_t v = 0; v < kDisplayListViews; ++v) {
        for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(kFogsPerView); ++k) {
            // The views' fogs lie one after another in a flat array, so fog k of the second view
            // is at kFogsPerView + k.
            fog[b][kFogsPerView * v + k] = renderSet->fog[v][k];
        }
    }
    ambient[b] = renderSet->ambient;
    passLights[b] = renderSet->passLights;
    pointLights[b] = renderSet->pointLights;
}

void CDisplayListMgr::ApplyPassLights(const StageRenderSet& set) {
    // Ambient colours and lights come from the buffer being read, so this belongs between
    // BeginRead and EndRead.
    const std::uint32_t b = readIndex % kDisplayListBuffers;
    const ViewSet& viewSet = GetViewSet();
    const SPointLightPool& pool = pointLights[b];
    // The count is held within 0 and the pool's slots before it is used as a length.
    const std::uint32_t gathered = static_cast<std::uint32_t>(std::clamp(pool.gatheredCount[0], 0, kPointLightSlots));
    for (std::uint32_t i = 0; i < kScenePassCount; ++i) {
        vhgl::CSceneContext* context = viewSet.passContexts[i];
        if (context == nullptr) continue;
        // Groups 2 and 3 are emptied in every pass, so lights set there earlier do not carry over.
        context->SetLightGroup3(0, nullptr);
        context->SetLightGroup2(0, nullptr);
        context->SetAmbientLight(ambient[b][i].data());

        // The pass lights are kept seven a view: pass 7 reads the first of the second view's.
        const std::uint32_t view = i / kPassLightsPerView;
        const std::uint32_t k = i % kPassLightsPerView;
        // A pass has one light or none.
        const std::uint32_t count = set.passLights.counts[view][k] > 0 ? 1u : 0u;
        context->SetLightGroup0(count, &passLights[b].lights[view][k]);

        // Group 1 is emptied rather than left alone, because a context keeps its lights from one
        // frame to the next.
        if ((i >= kListEffectPassFirst && i <= kListEffectPassLast) || gathered == 0) {
            context->SetLightGroup1(0, nullptr);
            continue;
        }
        if (i != kListFigurePass) {
            context->SetLightGroup1(gathered, pool.gathered[0].data());
            continue;
        }
        // The figures' pass: its lights dimmed, as many as the context holds.
        const std::uint32_t n = std::min(gathered, context->GroupCapacity(1));
        std::array<SPointLightRecord, 16> dimmed{};
        // Three limits apply: the lights gathered, the room in the context and the 16 slots of the
        // local array. With 20 gathered and room for 32, 16 are sent.
        const std::uint32_t copies = std::min<std::uint32_t>(n, static_cast<std::uint32_t>(dimmed.size()));
        for (std::uint32_t l = 0; l < copies; ++l) {
            SPointLightRecord& light = dimmed[l];
            // Works on a copy, since the pool's own records also serve the other passes undimmed.
            light = pool.gathered[0][l];
            for (int c = 0; c < 3; ++c) {
                light.color[c] *= kListFigureLightColourScale;
                // For example, a colour of 2.0 becomes 0.02 and a parameter of 100 becomes 25.
                // Only the first three of each are scaled.
                light.params[c] *= kListFigureLightParamScale;
            }
        }
        context->SetLightGroup1(copies, dimmed.data());
    }
}

void CDisplayListMgr::BindSkinningSnapshot(vhgl::CShaderStateManager& manager, const vhgl::CModelObject* model,
                                           const vhgl::S_MESH_GROUP* part) const {
    for (const SSkinningSnapshot* s = skinSnapshots[readIndex % kDisplayListBuffers]; s != nullptr; s = s->next) {
        // Both the model and the part must match, because one model can have several parts with
        // palettes of their own. The newest snapshot comes first, so it wins over an older one for
        // the same pair. Without a match the manager's palette stays as it was.
        if (s->model != model || s->part != part) continue;
        manager.SetPaletteRows(s->rows, s->rowCount);
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// The one manager

bool CreateDisplayListMgr() {
    // An earlier manager is released first, so calling this again replaces it.
    ReleaseDisplayListMgr();
    g_displayListMgr = GameNew<CDisplayListMgr>();
    if (g_displayListMgr == nullptr) return false;
    // Only the scratch blocks are made here; the lock and the lists come with Init, which has to
    // be called separately.
    g_displayListMgr->AllocWorkBlock();
    return true;
}

void ReleaseDisplayListMgr() {
    if (g_displayListMgr == nullptr) return;
    g_displayListMgr->Release();
    // The blocks are freed by hand here, while the manager still exists, because its destructor
    // does not free them.
    g_displayListMgr->FreeWorkBlocks();
    GameDelete(g_displayListMgr);
    g_displayListMgr = nullptr;
}

CDisplayListMgr* GetDisplayListMgr() { return g_displayListMgr; }

CDisplayListMgr* WritingDisplayListMgr() {
    CDisplayListMgr* manager = g_displayListMgr;
    // Gives null outside a write, so a caller needs one check to know both that the manager exists
    // and that its write buffer is open.
    return manager != nullptr && manager->IsWriting() ? manager : nullptr;
}

CDisplayListMgr* ReadingDisplayListMgr() {
    CDisplayListMgr* manager = g_displayListMgr;
    return manager != nullptr && manager->IsReading() ? manager : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Submission helpers

void CopyCoordinatorToList(std::uint32_t b, const vhgl::CSceneCoordinatorBase& coordinator, SScratchBlock& scratch,
                           CDisplayListMgr::SDisplayListBase& list) {
    b %= kDisplayListBuffers;
    // Cleared first, so every early return below leaves the list empty rather than with the runs
    // of an older frame.
    list.Clear(b);
    const vhgl::S_SG_DRAW_ITEM* opaque = coordinator.OpaqueRun();
    const vhgl::S_SG_DRAW_ITEM* translucent = coordinator.TranslucentRun();
    // A missing run counts as zero whatever count the coordinator reports, so the loops below
    // never touch a null run.
    const std::uint32_t solidTake = opaque != nullptr ? coordinator.OpaqueCount() : 0;
    const std::uint32_t blendedTake = translucent != nullptr ? coordinator.TranslucentCount() : 0;
    if (solidTake == 0 && blendedTake == 0) return;

    // The nodes all lie in the coordinator's command area: the span from the first to the end
    // of the last is copied whole.
    std::uintptr_t low = UINTPTR_MAX;
    std::uintptr_t high = 0;
    auto widen = [&](const vhgl::S_SG_DRAW_ITEM* run, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            if (run[i].node == nullptr) continue;
            const auto at = reinterpret_cast<std::uintptr_t>(run[i].node);
            // The lowest node address and the highest node end are tracked over both runs, so one
            // copy can serve both.
            low = std::min(low, at);
            high = std::max(high, at + sizeof(vhgl::S_SG_DRAW_NODE));
        }
    };
    widen(opaque, solidTake);
    widen(translucent, blendedTake);

    // Without room for the nodes nothing of the coordinator is kept.
    if (high <= low) return;
    const std::uintptr_t span = high - low;
    // The scratch takes a 32-bit size; a larger span is refused instead of being cut short by the
    // cast.
    void* copy = span <= UINT32_MAX ? ScratchAlloc(scratch, static_cast<std::uint32_t>(span)) : nullptr;
    if (copy == nullptr) return;
    // Copying one block keeps each node's distance from the start, which is what lets the pointers
    // be moved by simple arithmetic.
    std::memcpy(copy, reinterpret_cast<const void*>(low), span);
    auto* nodes = static_cast<vhgl::S_SG_DRAW_NODE*>(copy);
    vhgl::S_SG_DRAW_ITEM* solid = CopyListRun(opaque, solidTake, scratch);
    vhgl::S_SG_DRAW_ITEM* blended = CopyListRun(translucent, blendedTake, scratch);
    const auto copyBase = reinterpret_cast<std::uintptr_t>(nodes);
    auto moved = [&](const vhgl::S_SG_DRAW_NODE* node) -> vhgl::S_SG_DRAW_NODE* {
        const auto at = reinterpret_cast<std::uintptr_t>(node);
        // A pointer outside the copied span has no counterpart, so it becomes null and a chain
        // ends there.
        if (node == nullptr || at < low || at >= high) return nullptr;
        // With low at 1000 and the copy at 5000, a node at 1064 moves to 5064.
        return reinterpret_cast<vhgl::S_SG_DRAW_NODE*>(copyBase + (at - low));
    };
    auto move = [&](vhgl::S_SG_DRAW_ITEM* run, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const vhgl::S_SG_DRAW_NODE* source = run[i].node;
            run[i].node = moved(source);
            // The bucket chain is read from the coordinator's own node, so a node met twice moves
            // alike.
            if (run[i].node != nullptr) run[i].node->next = moved(source->next);
        }
    };
    // Each run is moved on its own, so one that found no room does not hold back the other.
    if (solid != nullptr) move(solid, solidTake);
    if (blended != nullptr) move(blended, blendedTake);

    list.solidEntries[b] = solid;
    list.blendedEntries[b] = blended;
    // Start of the copied nodes, which both runs now point into.
    list.drawStates[b] = nodes;
    // A section the scratch had no room for is stored empty.
    list.solidCount[b] = solid != nullptr ? solidTake : 0;
    list.blendedCount[b] = blended != nullptr ? blendedTake : 0;
}

// Copies the present bone palettes of the skinned models in a run, so that later animation cannot
// change what the reading side draws. BindSkinningSnapshot finds them again by model and part.
void SnapshotSkinningPalettes(const vhgl::S_SG_DRAW_ITEM* entries, std::uint32_t count, SScratchBlock& scratch,
                              SSkinningSnapshot*& snapshots, SkinnedModelOf modelOf) {
    if (entries == nullptr || modelOf == nullptr) return;
    for (std::uint32_t i = 0; i < count; ++i) {
        const vhgl::S_SG_DRAW_NODE* node = entries[i].node;
        if (node == nullptr || node->primitive == nullptr) continue;
        // A model's primitives next to one another share its snapshot.
        if (i > 0 && entries[i - 1].node == node) continue;
        const vhgl::CModelObject* model = modelOf(node->primitive);
        if (model == nullptr || model->paletteTarget == nullptr) continue;
        const vhgl::CModelData* data = model->attach.first.modelData;
        // The entry index is checked against the first list of mesh groups before it is added to
        // that list's start, so it cannot pick a group of another list.
        if (data == nullptr || data->meshGroups == nullptr || model->entryIndex < 0 ||
            static_cast<std::uint32_t>(model->entryIndex) >= data->meshGroups->listCount[0]) {
            continue;
        }
        const vhgl::S_MESH_GROUP* part = &data->meshGroups->groups[data->meshGroups->listFirst[0] + model->entryIndex];
        // A skinned part holds three rows a palette entry.
        const std::uint32_t rows = std::min<std::uint32_t>(part->paletteSize, kListPaletteRows / 3) * 3;
        if (rows == 0) continue;
        auto* snapshot = static_cast<SSkinningSnapshot*>(ScratchAlloc(scratch, sizeof(SSkinningSnapshot)));
        // Out of scratch: the snapshots made so far stay linked and usable, and the remaining
        // models get none.
        if (snapshot == nullptr) return;
        auto* copy = static_cast<float(*)[4]>(ScratchAlloc(scratch, rows * 16));
        // The record taken just before is not yet linked, so no reader meets a snapshot without
        // rows.
        if (copy == nullptr) return;
        // A row is four floats, 16 bytes, so 120 rows take 1920 bytes.
        std::memcpy(copy, model->paletteTarget, std::size_t{rows} * 16);
        *::new (snapshot) SSkinningSnapshot() = SSkinningSnapshot{copy, rows, model, part, snapshots};
        // Linked in front only once it is complete; its next pointer already holds the former
        // head.
        snapshots = snapshot;
    }
}
