// The stage's shadow lists, the passes of the view set with their pass log, the drawing of a stage
// model object, the season capture and the model colour.
#include "render/view_passes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/scene/model_data.h"
#include "engine/scene/model_instance.h"
#include "engine/scene/scene.h"
#include "engine/scene/submesh_drawer.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/shadow_mapper.h"
#include "platform/gfx/types.h"
#include "render/display_list_mgr.h"
#include "render/scene_coordinator.h"
#include "render/scene_shader.h"
#include "render/view.h"
#include "render/view_set.h"
#include "stage/objects/stage_model_object.h"

namespace {

constexpr std::size_t kPassLogLength = 256;

std::vector<std::string> g_passLog;
std::array<float, 4> g_modelColor = {1.0f, 1.0f, 1.0f, 1.0f};
// The draw functions below only add to these counters; ModelDrawStats hands out the object itself,
// so a caller can read or zero it.
SModelDrawStats g_modelDrawStats;
// The binding kinds whose items run the object's material hook first.
constexpr std::uint16_t kMaterialHookKinds[] = {0, 2};
// Held but not owned: the pointer is handed back just as it was set, so whoever sets it must keep
// the texture alive or set null first.
const vhgl::S_DX9_GD_TEX_CTX* g_seasonCapture = nullptr;

std::array<SStageShadowBuffer, kDisplayListBuffers> g_stageShadowBuffers;

// Only the counts go to zero; old entries stay in storage and are dead because nothing below the
// count covers them. The caster list points into the buffer's own storage, so a copied buffer
// would still point at its source until cleared itself.
void ClearShadowBuffer(SStageShadowBuffer& buffer) {
    buffer.shadow.count = 0;
    buffer.shadowCasters.entries = buffer.casterEntries.data();
    buffer.shadowCasters.capacity = kShadowCasterEntries;
    buffer.shadowCasters.count = 0;
}

// The index wraps, so a buffer number past the end picks an existing buffer instead of reading
// outside the array.
SStageShadowBuffer& ShadowBufferAt(std::uint32_t b) {
    SStageShadowBuffer& buffer = g_stageShadowBuffers[b % kDisplayListBuffers];
    // A buffer never cleared yet lists no casters.
    if (buffer.shadowCasters.entries == nullptr) ClearShadowBuffer(buffer);
    return buffer;
}

// The techniques of the view, by index.

void Note(const std::string& entry) {
    // The oldest entry makes room before the new one goes in, so the log never exceeds 256: the
    // 257th note drops the first.
    if (g_passLog.size() >= kPassLogLength) g_passLog.erase(g_passLog.begin());
    g_passLog.push_back(entry);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The model drawing

namespace {

// The object's draw items of list 0 (only `only` when one is named), each with the shader of its
// technique or, for an instanced draw of `instances` copies, of its technique's instanced form.
// A shadow draw (`shadowManager` set) runs no material hooks and draws with that state manager.
void DrawItems(vhgl::CScene& scene, CStageModelObject& object, const vhgl::CModelData& model, bool instanced,
               std::uint32_t instances, vhgl::CShader* forced = nullptr, std::uint32_t first = 0,
               const vhgl::S_MATERIAL_BINDING* only = nullptr, vhgl::CShaderStateManager* shadowManager = nullptr) {
    vhgl::CSubmeshDrawer drawer(scene.device, shadowManager != nullptr ? shadowManager : scene.stateManager);
    vhgl::S_SUBMESH_DRAW_STATE state;
    if (instanced) {
        // The draw state holds 16-bit counts, so larger values stop at the limit: 70,000 copies
        // become 65,535, where a plain cast would wrap to 4,464.
        state.instanceCount[0] = static_cast<std::uint16_t>(instances > 0xFFFF ? 0xFFFF : instances);
        state.firstInstance[0] = static_cast<std::uint16_t>(first > 0xFFFF ? 0xFFFF : first);
    }
    // Dereferenced without a test: each caller must have checked the mesh groups first, through
    // CanDraw or, for shadows, its own test.
    const vhgl::S_MESH_GROUP_TABLE& table = *model.meshGroups;
    bool drawn = false;
    for (std::uint32_t g = 0; g < table.listCount[0]; ++g) {
        const vhgl::S_MESH_GROUP& group = table.groups[table.listFirst[0] + g];
        for (std::uint32_t b = 0; b < group.BindingCount(); ++b) {
            const vhgl::S_MATERIAL_BINDING& binding = group.bindings[b];
            // The named item is matched by address, not by content, so it has to point into this
            // model's own binding table; a copy of the binding would match nothing and draw
            // nothing.
            if (only != nullptr && &binding != only) continue;
            std::int32_t index = binding.shaderIndex;
            // A technique without an instanced form gives -1 here, which leaves the shader null
            // below, so the item is counted as unbound and skipped. A forced shader bypasses this
            // lookup, so it also draws items that have no technique of their own.
            if (instanced && index >= 0 && forced == nullptr) index = InstancedViewTechnique(static_cast<std::uint32_t>(index));
            vhgl::CShader* shader = forced;
            if (shader == nullptr && index >= 0 && index < static_cast<std::int32_t>(vhgl::kSceneShaderCount))
                shader = scene.shaders[index];
            if (shader == nullptr) {
                ++g_modelDrawStats.unbound;
                continue;
            }
            SelectShader(scene, shader);
            // A binding has one kind and the listed kinds differ, so the hook runs at most once
            // per item. Kinds other than 0 and 2 go straight to PrepareShader, which shadow draws
            // run as well.
            for (const std::uint16_t kind : kMaterialHookKinds) {
                if (shadowManager != nullptr || binding.bindingKind != kind) continue;
                object.ApplyMaterial(*shader, binding);
                ++g_modelDrawStats.materials;
            }
            object.PrepareShader(*shader);
            const vhgl::S_SUBMESH_DRAW_ITEM item{0, 0, static_cast<std::uint16_t>(binding.submeshCount), binding.submeshes};
            const std::uint32_t passes = shader->GetPassCount();
            for (std::uint32_t pass = 0; pass < passes; ++pass) {
                // A pass that does not begin is skipped without an EndPass; EndPasses still runs
                // once for the item, whatever its passes did.
                if (!shader->BeginPass(pass)) continue;
                drawer.pass = pass;
                ++g_modelDrawStats.passes;
                drawer.DrawSubmeshes(shader, object, item, state);
                shader->EndPass();
            }
            shader->EndPasses();
            ++g_modelDrawStats.items;
            drawn = true;
        }
    }
    // The drawer lives for the whole call and sums over all items, so its totals are added once,
    // after the loops. An object counts once per call however many of its items were drawn.
    g_modelDrawStats.draws += drawer.stats.draws + drawer.stats.instancedDraws;
    if (drawn) ++g_modelDrawStats.objects;
}

// Covers the pointers DrawItems relies on, and also asks for a pass context, the field
// BeginViewPass tests before it starts a pass. The shadow draw does without that last condition
// and so makes its own checks.
bool CanDraw(const vhgl::CScene& scene, const vhgl::CModelData* model) {
    return model != nullptr && model->meshGroups != nullptr && model->submeshes != nullptr && scene.device != nullptr &&
           scene.passContext != nullptr && scene.stateManager != nullptr;
}

// The run's copies into the instance buffer the object's ring draws from this frame; how many
// were written.
std::uint32_t WriteInstances(vhgl::CModelInstanceContext& context, const vhgl::S_SG_INSTANCE_RUN& run) {
    if (context.streamCount == 0) return 0;
    // The draw set picks one of three streams, so the copies go into the buffer belonging to the
    // current set.
    vhgl::CDX9VertexStream* stream = context.streams[context.drawSet % 3][0];
    if (stream == nullptr || stream->stride < vhgl::kInstanceMatrixColorBytes) return 0;
    // The smaller of the context's instance count and what the stream can hold: 4,000 bytes at a
    // stride of 100 hold 40, so a count of 50 still gives 40. Copies beyond that are left out.
    const std::uint32_t room = std::min<std::uint32_t>(context.instanceCount, stream->size / stream->stride);
    // The usable nodes are counted first so that the lock covers just their bytes. The write loop
    // skips the same empty nodes and advances only on a written copy, so the buffer has no gaps:
    // five nodes with two empty lock and fill three slots.
    std::uint32_t copies = 0;
    for (std::uint32_t k = 0; k < run.count && copies < room; ++k) {
        if (run.nodes[k] != nullptr && run.nodes[k]->instance != nullptr) ++copies;
    }
    if (copies == 0) return 0;
    // Discard is meant for dynamic buffers only. It gives up the old contents, which is fine
    // because the copies are written again from offset 0.
    const std::uint32_t flags = stream->IsDynamic() ? platform::gfx::kLockDiscard : 0u;
    auto* out = static_cast<std::uint8_t*>(stream->Lock(0, copies * stream->stride, flags));
    if (out == nullptr) return 0;
    std::uint32_t written = 0;
    for (std::uint32_t k = 0; k < run.count && written < copies; ++k) {
        const vhgl::S_SG_DRAW_NODE* node = run.nodes[k];
        // Each node's instance pointer is taken to be an SStageInstance with no check, so runs
        // given to this function must be built from those.
        const auto* copy = node != nullptr ? static_cast<const SStageInstance*>(node->instance) : nullptr;
        if (copy == nullptr) continue;
        const vhgl::S_VECTOR4 colour{copy->colour[0], copy->colour[1], copy->colour[2], copy->colour[3]};
        vhgl::WriteInstanceMatrixColor(out + std::size_t{written} * stream->stride, copy->matrix, &colour);
        ++written;
    }
    (void)stream->Unlock();
    return written;
}

}  // namespace

void DrawStageModelObject(vhgl::CScene& scene, CStageModelObject& object, std::uint32_t instances,
                          const vhgl::S_MATERIAL_BINDING* item) {
    const vhgl::CModelData* model = object.attach.first.modelData;
    if (!CanDraw(scene, model)) return;
    // An instanced object draws what its instance buffer already holds, starting at copy 0;
    // nothing is written here, so the buffer must be filled beforehand. For other objects the
    // instance count is ignored.
    const bool instanced = object.instanceContext != nullptr;
    if (instanced && instances == 0) return;
    DrawItems(scene, object, *model, instanced, instances, nullptr, 0, item);
}

void DrawStageModelInstances(vhgl::CScene& scene, CStageModelObject& object, const vhgl::S_SG_INSTANCE_RUN& run,
                             const vhgl::S_MATERIAL_BINDING* item) {
    const vhgl::CModelData* model = object.attach.first.modelData;
    if (object.instanceContext == nullptr || model == nullptr) return;
    // Each run is written from the start of the buffer, so its draw has to be issued before the
    // next run of the same object is written.
    const std::uint32_t copies = WriteInstances(*object.instanceContext, run);
    if (copies == 0) return;
    g_modelDrawStats.instances += copies;
    if (!CanDraw(scene, model)) return;
    DrawItems(scene, object, *model, true, copies, nullptr, 0, item);
}

void DrawStageModelShadow(vhgl::CScene& scene, CStageModelObject& object, vhgl::CShader& shader,
                          const vhgl::S_SG_INSTANCE_RUN* run, const vhgl::S_MATERIAL_BINDING* item) {
    const vhgl::CModelData* model = object.attach.first.modelData;
    // Shadows can be drawn with no scene pass open, so the scene's state manager may be missing;
    // the shared one then stands in, and without either nothing is drawn.
    vhgl::CShaderStateManager* manager =
        scene.stateManager != nullptr ? scene.stateManager : vhgl::PeekShaderStateManager();
    if (model == nullptr || model->meshGroups == nullptr || model->submeshes == nullptr || scene.device == nullptr ||
        manager == nullptr) {
        return;
    }
    std::uint32_t copies = 0;
    // An instanced object needs a run with at least one usable copy, any other object its node
    // matrices. Past this block a copy count above zero therefore means exactly "instanced".
    if (object.instanceContext != nullptr) {
        if (run == nullptr) return;
        copies = WriteInstances(*object.instanceContext, *run);
        if (copies == 0) return;
        g_modelDrawStats.instances += copies;
    } else if (object.attach.first.nodeMatrices == nullptr) {
        return;
    }
    DrawItems(scene, object, *model, copies > 0, copies, &shader, 0, item, manager);
}

void DrawStageModelCopies(vhgl::CScene& scene, CStageModelObject& object, vhgl::CShader* shader, std::uint32_t first,
                          std::uint32_t count) {
    const vhgl::CModelData* model = object.attach.first.modelData;
    // The copies must already be in the instance buffer; this draws `count` of them from `first`.
    // With a null shader each item uses the instanced form of its own technique.
    if (object.instanceContext == nullptr || count == 0 || !CanDraw(scene, model)) return;
    g_modelDrawStats.instances += count;
    DrawItems(scene, object, *model, true, count, shader, first);
}

// Finds the instanced form by name: a technique "Name" looks for "Name-I", and "Name-S" for
// "Name-SI". An index out of range, an unnamed technique or a name with no instanced partner gives
// -1, which callers must test before indexing.
std::int32_t InstancedViewTechnique(std::uint32_t index) {
    if (index >= kViewTechniqueCount || ViewTechniqueName(index)[0] == '\0') return -1;
    std::string name = ViewTechniqueName(index);
    // An instanced technique carries an "I" at the end of its variant letters.
    name += name.find('-') == std::string::npos ? "-I" : "I";
    for (std::uint32_t i = 0; i < kViewTechniqueCount; ++i) {
        if (name == ViewTechniqueName(i)) return static_cast<std::int32_t>(i);
    }
    return -1;
}

SModelDrawStats& ModelDrawStats() { return g_modelDrawStats; }

// With no display list manager both this and the read side fall back to buffer 0, so writer and
// reader then share one buffer.
SStageShadowBuffer& WriteStageShadowBuffer() {
    const CDisplayListMgr* manager = GetDisplayListMgr();
    return ShadowBufferAt(manager != nullptr ? manager->WriteBuffer() : 0);
}

SStageShadowBuffer& ReadStageShadowBuffer() {
    const CDisplayListMgr* manager = GetDisplayListMgr();
    return ShadowBufferAt(manager != nullptr ? manager->ReadBuffer() : 0);
}

// Clears every buffer, the one being read included, so shadow casters listed but not yet drawn are
// dropped. The shadow buffers are cleared even when there is no manager.
void ResetDisplayLists() {
    if (CDisplayListMgr* manager = GetDisplayListMgr(); manager != nullptr) {
        for (std::uint32_t b = 0; b < kDisplayListBuffers; ++b) manager->ResetBuffer(b);
    }
    for (SStageShadowBuffer& buffer : g_stageShadowBuffers) ClearShadowBuffer(buffer);
}

// ---------------------------------------------------------------------------------------------
// The view set's passes

std::uint32_t ScenePassOf(EPassTarget target) {
    // The numbers are indices into the view set's pass contexts, so they must keep to that array's
    // order.
    switch (target) {
        case EPassTarget::Terrain:
            return 0;
        case EPassTarget::Object:
            return 1;
        case EPassTarget::Third:
            return 2;
        case EPassTarget::Figure:
            return 3;
    }
    return 0;
}

vhgl::CSceneContext* ViewPassContext(EPassTarget target) { return GetViewSet().passContexts[ScenePassOf(target)]; }

vhgl::CScene* GetViewScene() {
    ViewSet& set = GetViewSet();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    // The scene is built on first use and again when the graphics device has been replaced. With
    // no device the existing scene, possibly null, is returned as it is.
    if (device != nullptr && (set.scene == nullptr || set.scene->device != device)) {
        // The cameras are the callers' (a pass may be opened with view 0 itself): the set-up of
        // the scene leaves them as they were.
        const std::array<CView, 2> views = set.views;
        const bool made = InitViewSet();
        set.views = views;
        if (!made) {
            set.Release();
            return nullptr;
        }
        // Reached only after a new scene was made, so the techniques are registered once for each
        // scene.
        RegisterViewTechniques(*set.scene);
    }
    return set.scene;
}

bool BeginViewPass(const char* name, const vhgl::S_CAMERA& camera, const SShadowRecord* shadow, EPassTarget target) {
    // No targets of their own yet: every pass draws to the screen. A pass with a shadow record
    // lets its receivers read the shadow maps drawn from the buffer being read; one without keeps
    // the listener it had (the shadow passes leave theirs, the cleared map at the lowest quality).
    vhgl::CScene* scene = GetViewScene();
    // Fetched after GetViewScene, which may rebuild the view set and with it the contexts.
    vhgl::CSceneContext* context = ViewPassContext(target);
    // Passes do not nest: a pass already open makes this return false. The caller must then not
    // call EndViewPass, which would end the outer pass.
    if (scene == nullptr || context == nullptr || scene->passContext != nullptr) return false;
    if (shadow != nullptr) {
        const CDisplayListMgr* lists = GetDisplayListMgr();
        vhgl::CShadowMapper* mapper = lists != nullptr ? lists->shadowMappers[lists->ReadBuffer()] : nullptr;
        if (mapper != nullptr && scene->passListener != mapper) scene->SetPassListener(mapper);
    }
    if (!scene->BeginPass(camera, nullptr, context)) return false;
    Note(name);
    return true;
}

void EndViewPass() {
    // Reads the scene directly rather than through GetViewScene, so ending a pass never builds a
    // new scene.
    if (vhgl::CScene* scene = GetViewSet().scene; scene != nullptr) scene->EndPass();
}

// Refers to the live log: a later note or a clear can invalidate iterators and references to its
// entries.
const std::vector<std::string>& ScenePassLog() { return g_passLog; }
void ClearScenePassLog() { g_passLog.clear(); }
void NoteScenePass(const std::string& note) { Note(note); }

// ---------------------------------------------------------------------------------------------
// The season capture

const vhgl::S_DX9_GD_TEX_CTX* SeasonCaptureTexture() { return g_seasonCapture; }
void SetSeasonCaptureTexture(const vhgl::S_DX9_GD_TEX_CTX* texture) { g_seasonCapture = texture; }

// ---------------------------------------------------------------------------------------------
// The model colour

void SetModelColor(float r, float g, float b, float a) { g_modelColor = {r, g, b, a}; }
// Refers to the live colour, opaque white until first set; copy it to keep a value across a later
// SetModelColor.
const std::array<float, 4>& ModelColor() { return g_modelColor; }
