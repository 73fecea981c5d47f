// The shadow scene (see shadow_scene.h).
#include "render/shadow_scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "app/archive_pack.h"
#include "app/game_heap.h"
#include "app/screen_settings.h"
#include "battle/battle_records.h"
#include "battle/figures/unit_model_system.h"
#include "battle/figures/figure_shadows.h"
#include "battle/figures/unit_main_model.h"
#include "battle/war_mode.h"
#include "engine/channel/shadow_map_channel.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/io/input_stream.h"
#include "engine/scene/model_data.h"
#include "engine/scene/model_instance.h"
#include "engine/scene/scene.h"
#include "engine/scene/submesh_drawer.h"
#include "engine/shader/decorated_shader.h"
#include "engine/shader/global_shader_parameters.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/shadow_map_shader.h"
#include "engine/shader/shadow_mapper.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"
#include "events/debate/debate_frame.h"
#include "events/duel/duel_frame.h"
#include "library/social/social_wnd.h"
#include "render/display_list_mgr.h"
#include "render/scene_shader.h"
#include "render/stage_render_set.h"
#include "render/view_module.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/objects/stage_model_object.h"

namespace {

ShadowScene* g_shadowScene = nullptr;
// The targets belong to this module and not to a ShadowScene object: CreateShadowTargets fills the
// empty slots, ShadowScene::ReleaseTargets drops them, and ApplyShadowTargets chooses which of
// them the display-list manager gets.
vhgl::CDX9Texture* g_shadowTexture = nullptr;
vhgl::CDX9Texture* g_shadowDummy = nullptr;
vhgl::CDX9Surface* g_shadowDepth = nullptr;
// Set once RenderShadowMaps has cleared the targets with the shadow quality off, so that the clear
// is not repeated every frame. Creating or releasing the targets resets it.
bool g_shadowTargetsCleared = false;
// Held from ShadowScene::Init to ShadowScene::Release, which gives it back.
vhgl::S_GLOBAL_SHADER_PARAMETERS* g_shadowParameters = nullptr;
bool g_shadowSceneCreationFails = false;

constexpr std::uint32_t kShadowNodeTag = 44;
// AddFigure and AddCaster put their nodes into the last bucket, so the casters of a run are
// ordered by shader key and by the order they were added in, not by distance.
constexpr std::uint32_t kShadowCoordinatorBuckets = 2;
constexpr std::uint32_t kShadowSceneHeapClasses = 16;
constexpr float kShadowBoxPad = 1.0f;
// The shadow job's light record: the sun of the view's pass 2.
constexpr int kShadowSunPass = 2;
// The reach of the casters everywhere the rules below do not shorten it.
constexpr float kShadowReachFar = 202000.0f;
// The longest the frame waits for a shadow job it sent (a worker that never answers must not hold
// the game).
constexpr std::uint32_t kShadowJobWaitMs = 2000;

// Device codes: comparisons and stencil operations are library indices (the platform's value - 1).
constexpr std::uint32_t kShadowCompareLessEqual = 3;
constexpr std::uint32_t kShadowCompareGreater = 4;
constexpr std::uint32_t kShadowCompareAlways = 7;
constexpr std::uint32_t kShadowStencilKeep = 0;
constexpr std::uint32_t kShadowFillSolid = 3;
constexpr std::uint32_t kShadowShadeGouraud = 2;
constexpr std::uint32_t kShadowCullNone = 1;
constexpr std::uint32_t kShadowCullClockwise = 2;
constexpr std::uint32_t kShadowBlendDefault = 0x554400;
constexpr std::uint32_t kShadowClearAll = 15;

vhgl::S_VECTOR4 ShadowPoint(float x, float y, float z) { return vhgl::S_VECTOR4{x, y, z, 1.0f}; }

// The box whose rows are the half extents along the placing matrix's axes, and whose translation
// is its centre placed by the matrix.
vhgl::S_MATRIX ShadowBoxToMatrix(const ShadowScene::SFrustumBox& box) {
    // A box from -3 to 5 along x has the half extent 4 and the centre 1. Row 0 then becomes the
    // placement's x axis times 4, so the matrix carries the cube from -1 to 1 onto the placed box.
    const float hx = 0.5f * (box.maximum.x - box.minimum.x);
    const float hy = 0.5f * (box.maximum.y - box.minimum.y);
    const float hz = 0.5f * (box.maximum.z - box.minimum.z);
    vhgl::S_VECTOR4 centre = ShadowPoint(0.5f * (box.maximum.x + box.minimum.x), 0.5f * (box.maximum.y + box.minimum.y),
                                         0.5f * (box.maximum.z + box.minimum.z));
    vhgl::S_MATRIX out = vhgl::MatrixIdentity();
    // A box without a placement is taken as already standing in the target space.
    const vhgl::S_MATRIX place = box.placement != nullptr ? *box.placement : vhgl::MatrixIdentity();
    const float half[3] = {hx, hy, hz};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out.m[r][c] = place.m[r][c] * half[r];
        out.m[r][3] = 0.0f;
    }
    // The centre has w = 1, so it picks up the placement's translation as well as its rotation;
    // the half extents above take the rotation part only.
    centre = vhgl::Vec4Transform(centre, place);
    out.m[3][0] = centre.x;
    out.m[3][1] = centre.y;
    out.m[3][2] = centre.z;
    out.m[3][3] = 1.0f;
    return out;
}

// The frustum box of a camera out to `far`, padded by one unit on every side.
void BuildShadowFrustumBox(ShadowScene::SFrustumBox& box, const vhgl::S_CAMERA& camera, float far,
                           const vhgl::S_MATRIX* placement) {
    // The field of view is the vertical one, the width following from the aspect. At 90 degrees t
    // is 1, so a reach of 100 and an aspect of 2 give h = 101 and w = 201.
    const float t = std::tan(camera.fieldOfView * 0.5f);
    const float h = t * far + kShadowBoxPad;
    const float w = camera.aspect * t * far + kShadowBoxPad;
    // The camera looks down negative z, hence the range from -far to -nearClip. The pad widens x
    // and y only. The box keeps the far plane's width over its whole depth, so it encloses the
    // frustum.
    box.minimum = vhgl::S_VECTOR4{-w, -h, -far, 1.0f};
    box.maximum = vhgl::S_VECTOR4{w, h, -camera.nearClip, 1.0f};
    // Only the pointer is kept: the matrix must outlive the box, which is why the callers pass an
    // entry of the member array viewToWorld.
    box.placement = placement;
    box.words[0] = box.words[1] = box.words[2] = 0;
}

// The inverse of a look-at view: the rotation transposed and the translation -(R^T t).
vhgl::S_MATRIX ShadowViewInverse(const vhgl::S_MATRIX& view) {
    // Valid for a rotation plus a translation only; a view with scale in it would need a general
    // inverse. With no rotation and a view translation of (0, 0, -10), the result places the eye
    // at (0, 0, 10).
    vhgl::S_MATRIX out = vhgl::MatrixIdentity();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out.m[r][c] = view.m[c][r];
    }
    for (int c = 0; c < 3; ++c) {
        out.m[3][c] = -(view.m[3][0] * out.m[0][c] + view.m[3][1] * out.m[1][c] + view.m[3][2] * out.m[2][c]);
    }
    return out;
}

// A higher cgQuality means less drawing here: 0 and 1 render shadows, 2 and above do not.
bool ShadowQualityOff() { return GetScreenSettings().cgQuality >= 2; }

// The relationship screen stands over the map: no shadows then.
bool ShadowsSuppressed() { return IsSocialWndShown(); }

// A view out of range falls back to view 0 instead of indexing past the array; the methods of
// ShadowScene clamp their own index the same way.
CView& ShadowView(std::uint32_t view) { return GetViewSet().views[view < kShadowViews ? view : 0]; }

// Clears the caller's pointer too, so a second call does nothing and CreateShadowTargets sees an
// empty slot to fill.
void DropShadowTexture(vhgl::CDX9Texture*& texture) {
    if (texture != nullptr) (void)texture->Release();
    texture = nullptr;
}

// The techniques whose shaders draw a figure into a shadow map, and a crowd group's copies.
constexpr std::uint32_t kShadowFigureTechnique = 47;
constexpr std::uint32_t kShadowCopiesTechnique = 52;

std::uint32_t ShadowListReadBuffer();

// The node drawing a figure's model in a shadow pass: the draw items of its list 0, placed by its
// node matrices, with the scene's shadow shader for figures (every pass of it). A crowd group's
// object draws its copies of the buffer being read, each placed by its own matrix, with the
// shader of the instanced casters.
void DrawShadowFigure(void* primitive, vhgl::CScene& scene, const vhgl::S_SG_INSTANCE_RUN* instances,
                      const void* item) {
    (void)instances;
    (void)item;
    // The node carries its model untyped. The cast holds because AddFigure hands this function to
    // AddNode together with a CUnitMainModelObject.
    auto* model = static_cast<CUnitMainModelObject*>(primitive);
    const vhgl::CModelData* data = model != nullptr ? model->attach.first.modelData : nullptr;
    // A shadow pass opens no pass of the scene: the shaders' state manager is the device's.
    vhgl::CShaderStateManager* manager =
        scene.stateManager != nullptr ? scene.stateManager : vhgl::PeekShaderStateManager();
    if (data == nullptr || data->meshGroups == nullptr || data->submeshes == nullptr || scene.device == nullptr ||
        manager == nullptr || model->attach.first.nodeMatrices == nullptr) {
        return;
    }
    vhgl::S_SUBMESH_DRAW_STATE state;
    if (model->crowdCopies) {
        // A crowd group keeps its copies per display buffer. The count, the first copy and the
        // context's drawSet all take the same index, so that they describe the same frame.
        const std::uint32_t b = ShadowListReadBuffer() % 3;
        const CUnitMainModelObject::SCopies& run = model->copies[b];
        if (model->instanceContext == nullptr || run.count == 0) return;
        model->instanceContext->drawSet = static_cast<std::uint8_t>(b);
        // The draw state holds 16-bit numbers. Clamping makes 70000 copies draw as 65535, where a
        // plain cast would wrap to 4464.
        state.instanceCount[0] = static_cast<std::uint16_t>(std::min<std::uint32_t>(run.count, 0xFFFF));
        state.firstInstance[0] = static_cast<std::uint16_t>(std::min<std::uint32_t>(run.first, 0xFFFF));
    }
    vhgl::CShader* shader = scene.shaders[model->crowdCopies ? kShadowCopiesTechnique : kShadowFigureTechnique];
    if (shader == nullptr) return;
    SelectShader(scene, shader);
    vhgl::CSubmeshDrawer drawer(scene.device, manager);
    const vhgl::S_MESH_GROUP_TABLE& table = *data->meshGroups;
    // List 0 is a run of neighbouring groups: a first of 4 and a count of 3 draw the groups 4, 5
    // and 6.
    for (std::uint32_t g = 0; g < table.listCount[0]; ++g) {
        const vhgl::S_MESH_GROUP& group = table.groups[table.listFirst[0] + g];
        for (std::uint32_t b = 0; b < group.BindingCount(); ++b) {
            const vhgl::S_MATERIAL_BINDING& binding = group.bindings[b];
            const vhgl::S_SUBMESH_DRAW_ITEM item{0, 0, static_cast<std::uint16_t>(binding.submeshCount),
                                                 binding.submeshes};
            const std::uint32_t passes = shader->GetPassCount();
            // EndPass pairs only with a BeginPass that succeeded, so a refused pass is skipped
            // whole. EndPasses stands outside the loop and runs once per binding, whether or not a
            // pass was drawn.
            for (std::uint32_t pass = 0; pass < passes; ++pass) {
                if (!shader->BeginPass(pass)) continue;
                drawer.pass = pass;
                drawer.DrawSubmeshes(shader, *model, item, state);
                shader->EndPass();
            }
            shader->EndPasses();
        }
    }
}


// The node drawing a stage model in a shadow pass: its item with the shader of the posed casters,
// or, for an instancing object, the run's copies with the shader of the instanced casters.
void DrawShadowStageModel(void* primitive, vhgl::CScene& scene, const vhgl::S_SG_INSTANCE_RUN* instances,
                          const void* item) {
    auto* model = static_cast<CStageModelObject*>(primitive);
    if (model == nullptr) return;
    // The model's instance context decides this, not the node's mode, which does not reach this
    // function.
    const bool instanced = model->instanceContext != nullptr;
    vhgl::CShader* shader = scene.shaders[instanced ? kShadowCopiesTechnique : kShadowFigureTechnique];
    if (shader == nullptr) return;
    // The item is the material binding that the sorted primitive carries; it is null when the
    // model handed no primitives and is drawn whole.
    DrawStageModelShadow(scene, *model, *shader, instances, static_cast<const vhgl::S_MATERIAL_BINDING*>(item));
}

// ---- what the shadow scene uses of the display-list manager

constexpr std::uint32_t kShadowListBuffers = kDisplayListBuffers;
// The shadow display lists of a view: split 0's, then those of a later split.
constexpr std::uint32_t kShadowSplitLists[2][4] = {{11, 13, 15, 17}, {12, 14, 16, 18}};

// Without a manager the answer is 0, which is still a valid index for the per-buffer arrays.
std::uint32_t ShadowListReadBuffer() {
    const CDisplayListMgr* lists = GetDisplayListMgr();
    return lists != nullptr ? lists->ReadBuffer() : 0;
}

vhgl::CShadowMapper* ShadowListMapper(std::uint32_t b) {
    const CDisplayListMgr* lists = GetDisplayListMgr();
    return lists != nullptr ? lists->shadowMappers[b % kShadowListBuffers] : nullptr;
}

void ShadowListSetTargets(vhgl::CDX9Texture* texture, vhgl::CDX9Surface* depth) {
    if (CDisplayListMgr* lists = GetDisplayListMgr(); lists != nullptr) lists->SetShadowTarget(texture, depth);
}

// The second update's view of the manager: its channel, result and mapper of the write buffer,
// all null unless a write is active (a refused write submits nothing).
struct SShadowJobParts {
    CDisplayListMgr* lists = nullptr;
    std::uint32_t buffer = 0;
    vhgl::CUniformShadowMapChannel* channel = nullptr;
    vhgl::CShadowMapChannelResult* result = nullptr;
    vhgl::CShadowMapper* mapper = nullptr;
    // A partial set counts as none: the callers test this before they touch the channel, the
    // result or the mapper.
    [[nodiscard]] bool Complete() const { return channel != nullptr && result != nullptr && mapper != nullptr; }
};

SShadowJobParts ShadowJobParts() {
    SShadowJobParts parts;
    parts.lists = WritingDisplayListMgr();
    if (parts.lists == nullptr) return parts;
    // The index is read once, so that the result and the mapper belong to one buffer. ShadowScene
    // uses the same index for its jobPending flag.
    parts.buffer = parts.lists->WriteBuffer();
    parts.channel = parts.lists->shadowChannel;
    parts.result = parts.lists->shadowResults[parts.buffer];
    parts.mapper = parts.lists->shadowMappers[parts.buffer];
    return parts;
}

// Copies the sorted runs of one view's coordinators into that view's two caster lists of the write
// buffer. The figures go with a snapshot of their skinning, the stage models without one; both
// take their working room from the same scratch block of the buffer.
void ShadowListCopyCasters(std::uint32_t view, CUnitShadowSceneCoordinator& units, CStgShadowSceneCoordinator& stage) {
    CDisplayListMgr* lists = WritingDisplayListMgr();
    if (lists == nullptr) return;
    const std::uint32_t w = lists->WriteBuffer();
    if (CDisplayListMgr::SDisplayListBase* list = lists->List(view, kUnitShadowCasterList); list != nullptr) {
        CopyCoordinatorWithSkinning(w, units, lists->workScratch[w], *list, lists->skinSnapshots[w]);
    }
    if (CDisplayListMgr::SDisplayListBase* list = lists->List(view, kStageShadowCasterList); list != nullptr) {
        CopyCoordinatorToList(w, stage, lists->workScratch[w], *list);
    }
}

void ShadowListDraw(std::uint32_t r, std::uint32_t view, std::uint32_t split, vhgl::CScene& scene) {
    const CDisplayListMgr* lists = GetDisplayListMgr();
    if (lists == nullptr) return;
    // Split 0 draws the lists 11, 13, 15 and 17. Any later split draws 12, 14, 16 and 18, so a
    // split 2 would draw the same lists as split 1.
    for (const std::uint32_t index : kShadowSplitLists[split == 0 ? 0 : 1]) {
        if (const CDisplayListMgr::SDisplayListBase* list = lists->List(view, index); list != nullptr) {
            list->DrawSolidAndBlended(scene, r);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Coordinators

template <class T>
void CShadowSceneCoordinator<T>::Draw(vhgl::CScene& scene) {
    // The two flags read in opposite senses: a nonzero cullOn culls clockwise faces in the opaque
    // run, while a nonzero cullKeep turns culling off for the translucent one. An empty run leaves
    // the cull mode as it was.
    vhgl::CDX9GraphicsDevice* device = scene.device;
    if (this->OpaqueCount() > 0) {
        if (device != nullptr) device->SetCullMode(cullOn != 0 ? kShadowCullClockwise : kShadowCullNone);
        vhgl::CSceneCoordinatorBase::DrawRun(scene, this->OpaqueRun(), this->OpaqueCount(), false);
    }
    if (this->TranslucentCount() > 0) {
        if (device != nullptr) device->SetCullMode(cullKeep != 0 ? kShadowCullNone : kShadowCullClockwise);
        vhgl::CSceneCoordinatorBase::DrawRun(scene, this->TranslucentRun(), this->TranslucentCount(), true);
    }
}

// Draw is defined in this source file and not in the header, so a coordinator for another model
// type needs its own instantiation here to link.
template class CShadowSceneCoordinator<CUnitMainModelObject>;
template class CShadowSceneCoordinator<CStageModelObject>;

// With no buckets, BucketCount() - 1 would wrap to 4294967295, so a coordinator without them takes
// nothing. A figure hands over no primitive group and is therefore sorted as one primitive of key
// 0 in the opaque run.
bool CUnitShadowSceneCoordinator::AddFigure(CUnitMainModelObject* body) {
    if (body == nullptr || BucketCount() == 0) return false;
    return AddNode(body, &DrawShadowFigure, BucketCount() - 1, vhgl::kDrawNodeOpaque, nullptr, nullptr);
}

// Unlike a figure, a stage model hands its primitive group over, so its primitives are sorted one
// by one by their shader slots. The null test has to come first because Of takes the model by
// reference.
bool CStgShadowSceneCoordinator::AddCaster(CStageModelObject* model, std::uint32_t mode, const float* colour,
                                           const void* instance) {
    if (model == nullptr || BucketCount() == 0) return false;
    return AddNode(model, &DrawShadowStageModel, BucketCount() - 1, mode, colour, instance,
                   vhgl::SSceneModelPrimitives<CStageModelObject>::Of(*model));
}

// ---------------------------------------------------------------------------------------------
// The scene

ShadowScene::ShadowScene() {
    std::memset(static_cast<void*>(&nodeArea), 0, sizeof nodeArea);
}

ShadowScene::~ShadowScene() { Release(); }

// Starts with Release, so it can be called again on a scene in use. Release also drops the shadow
// targets, which is why CreateShadowTargets has to run after this and not before.
void ShadowScene::Init() {
    Release();
    // The heap: without room its allocations go to the library's default allocator.
    heapBlock = GameHeapAlloc(16, kShadowHeapBytes + 32);
    void* allocatorMemory = GameHeapAlloc(16, sizeof(vhgl::CMemoryAllocator));
    if (allocatorMemory != nullptr) allocator = ::new (allocatorMemory) vhgl::CMemoryAllocator();
    if (allocator != nullptr && heapBlock != nullptr) {
        (void)allocator->InitHeap(heapBlock, static_cast<std::int32_t>(kShadowHeapBytes), 4, 4,
                                  kShadowSceneHeapClasses);
    }
    // The scene's own allocator serves only if its heap was set up. ReleaseBuffers makes the same
    // choice again to free the node stack, so the two conditions must stay alike or the stack
    // would go back to the wrong allocator.
    vhgl::IMemoryAllocator* from = allocator != nullptr && allocator->HasHeap()
                                       ? static_cast<vhgl::IMemoryAllocator*>(allocator)
                                       : vhgl::GetDefaultAllocator();

    g_shadowParameters = vhgl::GetGlobalShaderParameters(nullptr);
    // The range is applied only when it differs from the defaults, so a repeated Init does not
    // touch the parameters without need.
    if (g_shadowParameters != nullptr &&
        (g_shadowParameters->depthNear != kShadowNearDefault || g_shadowParameters->depthFar != kShadowFarDefault)) {
        vhgl::SetDepthRange(*g_shadowParameters, kShadowNearDefault, kShadowFarDefault);
        vhgl::ApplyDepthRange(*g_shadowParameters);
    }

    if (from != nullptr) {
        nodeStack = static_cast<std::uint32_t*>(from->AllocAlignedZero(
            static_cast<std::int32_t>((kShadowNodeStackWords + 1) * sizeof(std::uint32_t)), 16,
            vhgl::S_ALLOC_TAG{kShadowNodeTag, 0}));
    }
    // The area begins at the second word of the allocation, which is what the extra word above is
    // for. nodeStack keeps the address of the first word because that is the one Free needs.
    if (nodeStack != nullptr) {
        nodeCapacity = kShadowNodeStackWords;
        nodeArea.begin = nodeStack + 1;
        nodeArea.write = nodeArea.begin;
        nodeArea.used = 0;
        nodeArea.capacity = kShadowNodeStackWords;
    }
    // The coordinators of all views share the one node area, so how much room a coordinator finds
    // depends on where the area's write position stands. GatherCasters puts that position back
    // after each split.
    for (std::uint32_t v = 0; v < kShadowViews; ++v) {
        (void)unitCoordinators[v].Setup(from, kShadowCoordinatorBuckets, kShadowCoordinatorEntries,
                                        kShadowCoordinatorStates);
        (void)stageCoordinators[v].Setup(from, kShadowCoordinatorBuckets, kShadowCoordinatorEntries,
                                         kShadowCoordinatorStates);
        unitCoordinators[v].UseNodeStack(nodeStack != nullptr ? &nodeArea : nullptr);
        stageCoordinators[v].UseNodeStack(nodeStack != nullptr ? &nodeArea : nullptr);
    }

    CView& view = ShadowView(0);
    // Gives the first job a reach before any shadow settings have been read: SetUpShadowJob builds
    // its box from the boxFar it finds and only then replaces it.
    boxFar = view.farClip;
    viewToWorld[0] = ShadowViewInverse(view.rolledView);
    BuildShadowFrustumBox(frustumBox, view, boxFar, &viewToWorld[0]);

    splitMatrix = vhgl::MatrixIdentity();
    casterLinkCount = 0;
    perView = {};
    casterLinks = {};
    overflowLink = {};
    jobPending = {};

    // The records follow a 16-byte head whose first word is their count. shaderTable points past
    // the head, so Release has to step back 16 bytes to get the block it frees. If the heap has no
    // room the table stays null, and the loading and releasing of shaders do nothing.
    void* table = GameHeapAlloc(16, 16 + kShadowShaderCount * sizeof(SShadowShaderRecord));
    if (table != nullptr) {
        *static_cast<std::uint32_t*>(table) = kShadowShaderCount;
        shaderTable = reinterpret_cast<SShadowShaderRecord*>(static_cast<std::uint8_t*>(table) + 16);
        for (std::uint32_t k = 0; k < kShadowShaderCount; ++k) ::new (&shaderTable[k]) SShadowShaderRecord();
    }
}

// True says only that the pack was loaded. A shader that could not be made shows as null in its
// record and does not change the result.
bool ShadowScene::LoadShaders() {
    CArchivePack pack;
    if (!pack.Load(kShadowShaderEntry)) return false;
    LoadShadersFrom(pack);
    pack.Release();
    return true;
}

void ShadowScene::LoadShadersFrom(const CArchivePack& pack) {
    if (shaderTable == nullptr) return;
    const CDisplayListMgr* lists = GetDisplayListMgr();
    // The shaders of one load share the parameter block of a single mapper, that of the buffer
    // being written at the time of the call. Without a manager they are created with no block and
    // no mapper.
    vhgl::CShadowMapper* mapper = lists != nullptr ? lists->shadowMappers[lists->WriteBuffer()] : nullptr;
    for (std::uint32_t k = 0; k < kShadowShaderCount; ++k) {
        SShadowShaderRecord& record = shaderTable[k];
        // The first record that already has a shader ends the loop, so a second call after a full
        // load registers nothing twice. ReleaseShaders has to empty the records before a new set
        // can be loaded.
        if (record.shader != nullptr) break;
        // An item the pack does not hold reads as no library.
        record.shader = CreateShadowShader(pack.GetItem(k), pack.GetItemSize(k), mapper);
        // A shader the table refuses gets a slot outside 0 to kTechniqueSlots - 1; ReleaseShaders
        // and ReapplyShadowTechniques both test for that range.
        record.slot = static_cast<std::int32_t>(AddTechniqueShader(kShadowShaderTechniques[k], record.shader));
        record.technique = kShadowShaderTechniques[k];
    }
    // The instanced variant is selected on the last record of the table by position. A shader
    // appended to kShadowShaderTechniques would take this selection over from the present last
    // one.
    if (shaderTable[kShadowShaderCount - 1].shader != nullptr) {
        (void)shaderTable[kShadowShaderCount - 1].shader->SelectVariant(kShadowInstancedVariantKey);
    }
}

void ShadowScene::ReleaseShaders() {
    if (shaderTable == nullptr) return;
    for (std::uint32_t k = 0; k < kShadowShaderCount; ++k) {
        SShadowShaderRecord& record = shaderTable[k];
        if (record.shader != nullptr) {
            // The table holds the reference it took; a shader it refused is still ours.
            if (record.slot >= 0 && record.slot < static_cast<std::int32_t>(kTechniqueSlots)) {
                RemoveTechniqueShader(static_cast<std::uint32_t>(record.slot));
            } else {
                (void)record.shader->Release();
            }
        }
        // Emptying the record makes a second call harmless and lets LoadShadersFrom fill it again.
        record = SShadowShaderRecord{};
    }
}

void ShadowScene::ReleaseTargets() {
    // The manager lets go of the targets first, so that it never points at a surface whose
    // reference has just been given up.
    ShadowListSetTargets(nullptr, nullptr);
    if (g_shadowDepth != nullptr) (void)g_shadowDepth->Release();
    g_shadowDepth = nullptr;
    DropShadowTexture(g_shadowTexture);
    DropShadowTexture(g_shadowDummy);
    g_shadowTargetsCleared = false;
}

void ShadowScene::ReleaseBuffers() {
    // Chooses the allocator as Init did, which works only while the scene's heap is still
    // attached; Release therefore calls this before it takes the allocator down.
    vhgl::IMemoryAllocator* from = allocator != nullptr && allocator->HasHeap()
                                       ? static_cast<vhgl::IMemoryAllocator*>(allocator)
                                       : vhgl::GetDefaultAllocator();
    // The coordinators lose their pointer to the shared node area before the stack under it is
    // freed.
    for (std::uint32_t v = 0; v < kShadowViews; ++v) {
        unitCoordinators[v].ReleaseBuffers();
        stageCoordinators[v].ReleaseBuffers();
        unitCoordinators[v].UseNodeStack(nullptr);
        stageCoordinators[v].UseNodeStack(nullptr);
    }
    if (nodeStack != nullptr && from != nullptr) from->Free(nodeStack);
    nodeStack = nullptr;
    nodeCapacity = 0;
    nodeUsed = 0;
    std::memset(static_cast<void*>(&nodeArea), 0, sizeof nodeArea);
}

// Runs from Init, from DestroyShadowScene and from the destructor, so it has to stand being
// repeated: pointers are set to null as their objects go. The order is fixed by who uses what:
// shaders, then buffers, then the allocator they came from, and last the block that allocator's
// heap lies in.
void ShadowScene::Release() {
    ReleaseTargets();
    if (shaderTable != nullptr) {
        ReleaseShaders();
        GameHeapFree(reinterpret_cast<std::uint8_t*>(shaderTable) - 16);
        shaderTable = nullptr;
    }
    ReleaseBuffers();
    if (g_shadowParameters != nullptr) vhgl::ReleaseGlobalShaderParameters(g_shadowParameters);
    g_shadowParameters = nullptr;
    // RenderShadowMaps leaves its mapper set as the scene's pass listener. It is taken off here,
    // but only if it is one of the shadow mappers, so that a listener set by someone else stays.
    if (vhgl::CScene* scene = GetViewSet().scene; scene != nullptr && scene->passListener != nullptr) {
        for (std::uint32_t i = 0; i < kShadowListBuffers; ++i) {
            if (scene->passListener == ShadowListMapper(i)) scene->SetPassListener(nullptr);
        }
    }
    if (allocator != nullptr) {
        // The allocator was constructed in place in a block of the game heap, so its destructor is
        // called by hand and the block returned separately. The heap is detached first because its
        // memory is a block of its own, freed below.
        allocator->DetachHeap();
        allocator->~CMemoryAllocator();
        GameHeapFree(allocator);
        allocator = nullptr;
    }
    GameHeapFree(heapBlock);
    heapBlock = nullptr;
    jobPending = {};
}

void ShadowScene::AddCasterLink(const void* caster) {
    // Once the table is full, further casters all overwrite the one overflow entry and the count
    // stays at kShadowCasterLinks, so a crowded frame loses links but writes nothing past the
    // array.
    SShadowCasterLink& link = casterLinkCount < kShadowCasterLinks ? casterLinks[casterLinkCount] : overflowLink;
    link.word = 0;
    link.caster = caster;
    if (casterLinkCount < kShadowCasterLinks) ++casterLinkCount;
}

// ---------------------------------------------------------------------------------------------
// The steps of a frame

void ShadowScene::PrepareView(std::uint32_t view) {
    const std::uint32_t a = view < kShadowViews ? view : 0;
    // The links describe one view's job at a time; they are emptied here and filled again by
    // SetUpShadowJob.
    casterLinks = {};
    overflowLink = {};
    casterLinkCount = 0;
    CView& source = ShadowView(a);
    // In spite of its name, lightCamera holds the viewer's camera and not one standing at the
    // light. Only the S_CAMERA part is copied from the view; the matrices are brought up to date
    // before rolledView is inverted below.
    static_cast<vhgl::S_CAMERA&>(lightCamera) = static_cast<const vhgl::S_CAMERA&>(source);
    lightCamera.SetClipPlanes(source.nearClip, source.farClip);
    (void)lightCamera.UpdateMatrices(false, false);
    viewToWorld[a] = ShadowViewInverse(lightCamera.rolledView);
    SetUpShadowJob(a, lightCamera);
}

void ShadowScene::SetUpShadowJob(std::uint32_t view, vhgl::CCamera& camera) {
    const std::uint32_t a = view < kShadowViews ? view : 0;
    const SShadowJobParts parts = ShadowJobParts();
    // Without an active write no job goes out and jobPending stays as it is, so GatherCasters has
    // nothing of this call to wait for.
    if (!parts.Complete()) return;
    // A job of this buffer that nobody waited for (no gathering at quality 2 or under the
    // relationship screen) is finished before its result is written again: its signal must not
    // answer the wait for the new one.
    if (jobPending[parts.buffer]) {
        (void)parts.result->event.Wait(kShadowJobWaitMs);
        jobPending[parts.buffer] = false;
    }
    // A refused frame returns with jobPending false, which keeps GatherCasters from waiting for a
    // job that was never sent.
    if (!parts.channel->BeginShadowFrame(*parts.mapper, parts.result)) return;
    vhgl::CUniformShadowMapChannel& channel = *parts.channel;

    BuildShadowFrustumBox(frustumBox, camera, boxFar, &viewToWorld[a]);
    (void)channel.AddLeadingEntry(ShadowBoxToMatrix(frustumBox));
    // Set after the box is built, so the shadowFar read here is the reach of the next job's box,
    // not of this one. As boxFar is shared by the views, the next job may be the other view's.
    boxFar = perView[a].shadowFar;

    // The unit figures' casters, then, unless the one-on-one figures hold the scene alone, the
    // stage's (the worker keeps no caster of id 0).
    std::uint32_t id = 1;
    // Receives the figures one by one and gives each a link and an id. Link and id advance
    // together: the first caster takes link 0 and id 1, the fifth link 4 and id 5, until the link
    // table is full. Every figure handed in counts for the job, drawn or not; the drawn flag is
    // tested only when the casters are gathered.
    struct SJobCasters final : figures::IFigureShadowRenderer {
        ShadowScene* scene = nullptr;
        vhgl::CUniformShadowMapChannel* channel = nullptr;
        std::uint32_t* id = nullptr;
        void QueueShadowCaster(const figures::SFigureShadowCaster& caster) override {
            scene->AddCasterLink(caster.body);
            (void)channel->AddCaster(caster.box, (*id)++);
        }
    } job;
    job.scene = this;
    job.channel = &channel;
    job.id = &id;
    (void)figures::QueueFigureShadowCasters(ShadowView(a).eye, ShadowCasterDistance(), job);
    if (!IsUnitModelOneOnOneMode()) {
        // The collection writes into the scene's own array, whose size limits how many stage
        // casters a job can have. The count is cleared first because the collection is used again
        // for each job.
        stageCasters.entries = stageCasterEntries.data();
        stageCasters.capacity = static_cast<std::uint32_t>(stageCasterEntries.size());
        stageCasters.count = 0;
        GetStage().CollectShadowCasters(stageCasters);
        for (std::uint32_t k = 0; k < stageCasters.count; ++k) {
            // The link points into stageCasterEntries, so it names the right caster only until the
            // next job collects the stage again.
            AddCasterLink(&stageCasterEntries[k]);
            (void)channel.AddCaster(stageCasterEntries[k].box, id++);
        }
    }

    // Without a stage render set the sun's direction and colour stay zero, and the job is sent all
    // the same.
    vhgl::S_VECTOR4 sun[2] = {};
    if (const StageRenderSet* set = GetStageRenderSet(); set != nullptr) {
        const SPassLight& pass = set->passLights.lights[a][kShadowSunPass];
        sun[0] = vhgl::S_VECTOR4{pass.direction[0], pass.direction[1], pass.direction[2], pass.direction[3]};
        sun[1] = vhgl::S_VECTOR4{pass.color[0], pass.color[1], pass.color[2], pass.color[3]};
    }
    channel.SubmitShadowJob(static_cast<const vhgl::S_CAMERA*>(&camera), sun, 1);
    // Set only once the job is out. If it were set without a job, the next wait on this buffer
    // could hold the frame for the full 2000 ms.
    jobPending[parts.buffer] = true;
}

void ShadowScene::GatherCasters(std::uint32_t view) {
    const std::uint32_t a = view < kShadowViews ? view : 0;
    if (ShadowsSuppressed() || ShadowQualityOff()) {
        // The coordinators hold a frame's casters only until they are submitted: without a gather
        // the lists must not get the figures of an earlier frame, which may be gone by now.
        for (vhgl::CSceneCoordinatorBase* coordinator :
             {static_cast<vhgl::CSceneCoordinatorBase*>(&unitCoordinators[a]), static_cast<vhgl::CSceneCoordinatorBase*>(&stageCoordinators[a])}) {
            vhgl::CoordinatorSort::Reset(*coordinator);
            vhgl::CoordinatorSort::Sort(*coordinator);
        }
        return;
    }
    const SShadowJobParts parts = ShadowJobParts();
    if (!parts.Complete()) return;
    // Only a job that went out is waited for, and not for ever.
    if (!jobPending[parts.buffer]) return;
    // Cleared before the wait, so a job that timed out is not waited for a second time when this
    // buffer is next written.
    jobPending[parts.buffer] = false;
    const platform::WaitResult waited = parts.result->event.Wait(kShadowJobWaitMs);
    // A timeout does not end the gathering; only a wait that failed does. After a timeout it is
    // ApplyShadowMapResult that accepts or refuses the result, and its refusal returns as well.
    if (waited != platform::WaitResult::Signalled && waited != platform::WaitResult::TimedOut) return;
    vhgl::CShadowMapper* mapper = parts.mapper;
    if (!parts.channel->ApplyShadowMapResult(*mapper, *parts.result)) return;

    // The same test as in SetUpShadowJob, so that a stage left out of the job is not drawn into
    // its map either.
    const bool exclusive = IsUnitModelOneOnOneMode();
    const vhgl::S_VECTOR4 eye = ShadowView(a).eye;
    const float reach = ShadowCasterDistance();
    const std::uint32_t splits = mapper->splitCount;
    for (std::uint32_t i = 0; i < splits; ++i) {
        // Each view has one coordinator of each kind: a later split of view 0 uses view 1's.
        const std::uint32_t c = a + i < kShadowViews ? a + i : kShadowViews - 1;
        CUnitShadowSceneCoordinator& unitC = unitCoordinators[c];
        CStgShadowSceneCoordinator& stageC = stageCoordinators[c];
        // The area's position is noted before a split takes its nodes and put back after the sort,
        // so each split starts with the same room.
        const vhgl::S_SG_COMMAND_AREA mark = nodeArea;
        // Reset opens the coordinator's collection and Sort turns it into the runs, so casters
        // have to be added between the two.
        vhgl::CoordinatorSort::Reset(unitC);
        vhgl::CoordinatorSort::Reset(stageC);
        struct SSplitCasters final : figures::IFigureShadowRenderer {
            CUnitShadowSceneCoordinator* coordinator = nullptr;
            // Passes on only figures marked as drawn, whereas the job counted the others too.
            // AddFigure's result is ignored: a figure that finds no room is simply left out of the
            // map.
            void QueueShadowCaster(const figures::SFigureShadowCaster& caster) override {
                if (caster.drawn) (void)coordinator->AddFigure(caster.body);
            }
        } split;
        split.coordinator = &unitC;
        (void)figures::QueueFigureShadowCasters(eye, reach, split);
        if (!exclusive && GetStage().groundLoaded != 0) GetStage().AddShadowCasters(stageC);
        vhgl::CoordinatorSort::Sort(stageC);
        vhgl::CoordinatorSort::Sort(unitC);
        nodeArea = mark;
    }
}

void ShadowScene::SubmitCasters(std::uint32_t view) {
    const std::uint32_t a = view < kShadowViews ? view : 0;
    ShadowListCopyCasters(a, unitCoordinators[a], stageCoordinators[a]);
}

void ShadowScene::ReapplyShadowTechniques() {
    vhgl::CScene* scene = GetViewSet().scene;
    if (scene == nullptr || shaderTable == nullptr) return;
    // Goes by what the technique table holds now, not by the shader pointer and technique in the
    // scene's own records. A record without a valid slot, or a slot without a valid technique,
    // leaves the scene's pass shader untouched.
    const TechniqueShaderTable& table = GetTechniqueShaderTable();
    for (std::uint32_t k = 0; k < kShadowShaderCount; ++k) {
        const std::int32_t slot = shaderTable[k].slot;
        if (slot < 0 || slot >= static_cast<std::int32_t>(kTechniqueSlots)) continue;
        const std::int32_t technique = table.techniqueIndex[static_cast<std::size_t>(slot)];
        if (technique < 0 || technique >= static_cast<std::int32_t>(kViewTechniqueCount)) continue;
        scene->SetPassShader(static_cast<std::uint32_t>(technique), table.shader[static_cast<std::size_t>(slot)]);
    }
}

bool ShadowScene::RenderShadowMaps(std::uint32_t view) {
    const std::uint32_t a = view < kShadowViews ? view : 0;
    if (ShadowsSuppressed()) return false;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    vhgl::CScene* scene = GetViewSet().scene;
    if (ReadingDisplayListMgr() == nullptr) return false;
    // Drawing uses the mapper and lists of the read buffer, while PrepareView, GatherCasters and
    // SubmitCasters work on the write buffer.
    const std::uint32_t r = ShadowListReadBuffer();
    vhgl::CShadowMapper* mapper = ShadowListMapper(r);
    if (device == nullptr || scene == nullptr || mapper == nullptr) return false;
    // Taken before the passes change the device and applied again at the end. A return added
    // between the two would leave the shadow states on for the drawing that follows.
    vhgl::S_DX9_RENDER_STATE saved;
    saved.Assign(device);
    bool rendered = false;
    // With the quality off no caster is drawn. Each split's target is still attached and detached
    // with the mapper as listener, and the result is true even when no split could be attached.
    if (ShadowQualityOff()) {
        if (!g_shadowTargetsCleared) {
            ClearShadowTargets();
            g_shadowTargetsCleared = true;
        }
        scene->SetPassListener(mapper);
        for (std::uint32_t i = 0; i < mapper->splitCount; ++i) {
            if (RenderShadowSplit(*mapper, i)) scene->DetachPassTarget();
        }
        rendered = true;
    } else {
        ReapplyShadowTechniques();
        SViewSettings& settings = perView[a];
        // The range is set only when it differs from the one in force, which may have been left by
        // the other view or by Init.
        if (g_shadowParameters != nullptr &&
            (g_shadowParameters->depthNear != settings.shadowNear || g_shadowParameters->depthFar != settings.shadowFar)) {
            vhgl::SetDepthRange(*g_shadowParameters, settings.shadowNear, settings.shadowFar);
            vhgl::ApplyDepthRange(*g_shadowParameters);
        }
        scene->SetPassListener(mapper);
        vhgl::SetDepthBias(*mapper, settings.biasScale, settings.biasOffset);
        // The caster lists are drawn only if view 0 or view 1 has fullHeight set. Otherwise each
        // split is attached and detached without casters, and the function still returns true if
        // at least one could be attached.
        const bool anyFullHeight = GetViewSet().views[0].fullHeight != 0 || GetViewSet().views[1].fullHeight != 0;
        for (std::uint32_t i = 0; i < mapper->splitCount; ++i) {
            if (!RenderShadowSplit(*mapper, i)) continue;
            rendered = true;
            if (anyFullHeight) {
                vhgl::SetDepthBias(*mapper, mapper->slopeScale, mapper->depthBias);
                ShadowListDraw(r, a, i, *scene);
            }
            scene->DetachPassTarget();
        }
        // The near and far settings last for one rendering of the view: whoever wants other values
        // has to set them again each time. The bias settings are kept.
        settings.shadowNear = kShadowNearDefault;
        settings.shadowFar = kShadowFarDefault;
    }
    saved.Apply(device);
    return rendered;
}

// Sends view 0's job early, so that the worker can run while the frame goes on; FinishFrameShadows
// collects it. That call must come later in the same write, since both find the job by the write
// buffer.
void StartFrameShadows() {
    if (ShadowScene* shadows = GetShadowScene(); shadows != nullptr) shadows->PrepareView(0);
}

void FinishFrameShadows(bool secondView) {
    ShadowScene* shadows = GetShadowScene();
    if (shadows == nullptr) return;
    // Each view is submitted right after its gathering, because the next view's gathering takes
    // its nodes from the same area. View 1 can be prepared only now: both views use the one result
    // and mapper of the write buffer, so view 0's job has to be collected first.
    shadows->GatherCasters(0);
    shadows->SubmitCasters(0);
    if (!secondView) return;
    shadows->PrepareView(1);
    shadows->GatherCasters(1);
    shadows->SubmitCasters(1);
}

bool DrawFrameShadows(std::uint32_t view) {
    ShadowScene* shadows = GetShadowScene();
    return shadows != nullptr && shadows->RenderShadowMaps(view);
}

// ---------------------------------------------------------------------------------------------
// The global scene

ShadowScene* GetShadowScene() { return g_shadowScene; }

// Only constructs the object; its heap, coordinators and shader table come with Init. An existing
// scene counts as success and is left as it is.
bool CreateShadowScene() {
    if (g_shadowScene != nullptr) return true;
    void* block = g_shadowSceneCreationFails ? nullptr : GameHeapAlloc(16, sizeof(ShadowScene));
    if (block == nullptr) return false;
    g_shadowScene = ::new (block) ShadowScene();
    return true;
}

void DestroyShadowScene() {
    if (g_shadowScene == nullptr) return;
    // The manager drops the targets while the scene still exists. The destructor runs Release once
    // more, which finds its pointers already null; it is called by hand because the object was
    // constructed in a game heap block.
    ShadowListSetTargets(nullptr, nullptr);
    g_shadowScene->ReleaseTargets();
    g_shadowScene->ReleaseShaders();
    g_shadowScene->Release();
    g_shadowScene->~ShadowScene();
    GameHeapFree(g_shadowScene);
    g_shadowScene = nullptr;
}

// Makes CreateShadowScene behave as if the game heap had no room, until it is switched back. A
// scene that already exists is not affected.
void SetShadowSceneCreationFails(bool fails) { g_shadowSceneCreationFails = fails; }

vhgl::CShader* CreateShadowShader(const void* data, std::uint32_t size, vhgl::CShadowMapper* mapper) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    vhgl::IMemoryAllocator* allocator = vhgl::GetDefaultAllocator();
    // Less than 4 bytes cannot even hold a 32-bit word, so it is refused along with null data,
    // which is how an item the pack lacks arrives here.
    if (device == nullptr || allocator == nullptr || data == nullptr || size < 4) return nullptr;
    vhgl::CByteArrayInputStream stream;
    if (!stream.Open(data, 0, size)) return nullptr;
    // The reader refuses bytes without the shader-library magic.
    vhgl::CShaderFile* file = vhgl::CreateShaderFile(&stream, allocator, allocator);
    stream.Reset();
    if (file == nullptr) return nullptr;
    vhgl::S_SHADER_PARAMETER_BLOCK* const blocks[1] = {mapper != nullptr ? mapper->shadowParams : nullptr};
    // The block count is 1 only if the mapper has parameters; otherwise it is 0 and the null in
    // the array is not counted as a block.
    vhgl::CShader* shader = vhgl::CreateDecoratedShader<vhgl::CShadowMapShader>(
        device, file, allocator, mapper != nullptr && blocks[0] != nullptr ? 1u : 0u, blocks, true);
    // The cast holds because the shader was created just above as a CShadowMapShader. A mapper
    // without a parameter block is attached as well.
    if (shader != nullptr && mapper != nullptr) static_cast<vhgl::CShadowMapShader*>(shader)->SetShadowMapper(mapper);
    return shader;
}

// Fills only the slots that are empty, so after a partial failure it can be called again and keeps
// what it already has. The targets are not handed to the display-list manager here;
// ApplyShadowTargets has to follow. No path after the lock returns before the unlock.
bool CreateShadowTargets() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return false;
    device->LockDevice();
    if (g_shadowTexture == nullptr) {
        g_shadowTexture =
            device->CreateTextureWithSurfaces(kShadowMapWidth, kShadowMapHeight, 1, vhgl::kFormatCodeR32F, 0, 0);
    }
    if (g_shadowDummy == nullptr) {
        g_shadowDummy = device->CreateTextureWithSurfaces(kShadowDummySize, kShadowDummySize, 1, vhgl::kFormatCodeR32F, 0, 0);
    }
    g_shadowTargetsCleared = false;
    // Success means the map and its depth surface. A missing dummy texture does not make the call
    // fail.
    bool ok = g_shadowTexture != nullptr;
    if (ok && g_shadowDepth == nullptr) {
        // Made in the map's own size, since Direct3D 9 wants a depth surface at least as large as
        // the render target it is used with.
        platform::gfx::Surface* native =
            device->CreateD3DSurface(kShadowMapWidth, kShadowMapHeight, vhgl::kFormatCodeD24S8, 0, 0);
        if (native != nullptr) {
            g_shadowDepth = device->CreateSurfaceObject(kShadowMapWidth, kShadowMapHeight, vhgl::kFormatCodeD24S8, 0, 0,
                                                        native, device->RenderTargetSurfaces(), true);
        }
    }
    ok = ok && g_shadowDepth != nullptr;
    if (ok) {
        // The maps are read texel for texel: no filtering.
        for (vhgl::CDX9Texture* texture : {g_shadowTexture, g_shadowDummy}) {
            if (texture == nullptr) continue;
            texture->entry.sampler.filter = 0;
            texture->entry.sampler.mipFilter = 0;
        }
    }
    device->UnlockDevice();
    return ok;
}

void ApplyShadowTargets() {
    // The manager keeps what it is given, so this has to run again when the quality setting
    // crosses 2 or the targets are created anew. With the quality off it gets the small dummy and
    // no depth surface.
    if (!ShadowQualityOff()) {
        ShadowListSetTargets(g_shadowTexture, g_shadowDepth);
    } else {
        ShadowListSetTargets(g_shadowDummy, nullptr);
    }
}

vhgl::CDX9Texture* GetShadowTexture() { return g_shadowTexture; }
vhgl::CDX9Texture* GetShadowDummyTexture() { return g_shadowDummy; }
vhgl::CDX9Surface* GetShadowDepthSurface() { return g_shadowDepth; }
bool AreShadowTargetsCleared() { return g_shadowTargetsCleared; }

// ---------------------------------------------------------------------------------------------
// Caster distance, states and the passes

float ShadowCasterDistance() {
    // The first rule that fits decides: duel, then debate, then war, then the stage camera's zoom.
    // The active duel comes first and so has the full reach even if a war is running.
    if (g_DuelSceneActive) return kShadowReachFar;
    // A debate in a mode other than 0 does not get the full reach here and falls through to the
    // war and zoom rules.
    if (g_DebateSceneActive && GetStrategyWinMgr().m_DebateMode == 0) return kShadowReachFar;
    if (IsWarRunning()) {
        const CViewModuleBase* module = GetCurrentViewModule();
        if (module == nullptr) return kShadowReachFar;
        if (module->IsClosestView()) {
            const CWarMode* war = GetWarMode();
            // Without a war mode object the index is -1, which goes through the same kind test as
            // a real stage: 5000 if it is of that kind, else 15000.
            const int stage = war != nullptr ? war->stageIndex : -1;
            return IsStageIndexKind27(stage) ? 5000.0f : 15000.0f;
        }
        // The tests run from the nearest view to the farthest, so a module that answers to two of
        // them gets the shorter reach. One that answers to none gets the full one.
        if (module->IsLowView()) return 15000.0f;
        if (module->IsMiddleView()) return 30000.0f;
        if (module->IsHighView()) return 80000.0f;
        if (module->IsTopView()) return 100000.0f;
        return kShadowReachFar;
    }
    switch (GetStage().cameraCtrl.ZoomLevel()) {
        case 0:
            return 8000.0f;
        case 1:
            return 20000.0f;
        default:
            return kShadowReachFar;
    }
}

void SetShadowRenderStates() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return;
    device->SetDepthFunc(kShadowCompareLessEqual);
    // Tests that are switched off still get their functions set, so a split starts from the same
    // states whatever was drawn before it.
    device->SetStencilFunc(kShadowCompareAlways, 0, 0xFFFFFFFFu);
    device->SetAlphaBlendEnable(0, 0);
    device->SetAlphaTestEnable(0);
    device->SetColorWriteEnable(0, 1, 1);
    device->SetDepthWrite(1);
    device->SetDepthTest(1);
    device->SetScissorTestEnable(0);
    device->SetStencilEnable(0);
    device->SetFillMode(kShadowFillSolid);
    device->SetBlendMode(kShadowBlendDefault);
    device->SetAlphaTest(kShadowCompareGreater, 0);
    device->SetShadeMode(kShadowShadeGouraud);
    device->SetStencilOps(kShadowStencilKeep, kShadowStencilKeep, kShadowStencilKeep);
    device->SetStencilWriteMask(0xFFFFFFFFu);
    device->SetCullMode(kShadowCullClockwise);
}

void ClearShadowTargets() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return;
    for (vhgl::CDX9Texture* texture : {g_shadowTexture, g_shadowDummy}) {
        vhgl::CDX9Surface* surface = texture != nullptr ? texture->GetSurface(0) : nullptr;
        if (surface == nullptr) continue;
        vhgl::CDX9Surface* const targets[1] = {surface};
        // The push itself does the clearing: all colour bits set give 1.0 in the float texture,
        // the same value as the cleared depth. Nothing is drawn before the pop, and a push that
        // failed must not be popped, hence the continue.
        if (!device->PushRenderTargetsWithDepth(targets, nullptr, 1, true, kShadowClearAll, 0xFFFFFFFFu, 1.0f, 0)) {
            continue;
        }
        device->PopRenderTargets();
    }
}

// On success the split's target stays attached, and the caller draws into it and then calls
// DetachPassTarget. On failure the function detaches by itself, so the caller must not;
// RenderShadowMaps follows this in both of its branches.
bool RenderShadowSplit(vhgl::CShadowMapper& mapper, std::uint32_t split) {
    SetShadowRenderStates();
    vhgl::CScene* scene = GetViewSet().scene;
    if (scene == nullptr) return false;
    if (!scene->AttachPassTarget(&mapper, nullptr, split, 0)) {
        scene->DetachPassTarget();
        return false;
    }
    // Published only once the split is attached, so a refused split leaves the matrix of the one
    // before in place. After the last split it holds that split's matrix.
    if (ShadowScene* shadows = GetShadowScene(); shadows != nullptr) shadows->splitMatrix = mapper.lightViewProjection;
    if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice(); device != nullptr) {
        device->SetColorWriteEnable(0, 1, 1);
    }
    return true;
}
