/*
 * Stores lights in contexts and runs the passes of a scene that uses them. Opening a pass copies
 * the camera, points the scene's pass environment at the records of a base context and hands the
 * environment's address to the shader state manager; later changes to it are followed by a
 * refresh. While the pass is open, contexts can be switched: a base replaces the lights in force,
 * an additive one adds to those of the pass context. Separately, model bindings are resolved from
 * name hashes to shader indexes, and drawing picks a shader by stride and bias.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/scene/model_data.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_hash.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"
#include "platform/sync.h"

namespace vhgl {

namespace {

constexpr S_ALLOC_TAG kSceneTag{kAllocCategoryScene, 0};
constexpr std::uint32_t kGroupShift[4] = {0, 4, 8, 12};
// Group 3 has only three bits, because bit 15 of the word is the ambient flag.
constexpr std::uint32_t kGroupMask[4] = {15, 15, 15, 7};

std::uint32_t Field(std::uint32_t word, std::uint32_t group) { return (word >> kGroupShift[group]) & kGroupMask[group]; }

// Bytes the records need at full capacity: the four groups in order, then 16 for the ambient
// colour if it has room reserved.
std::size_t RecordArea(std::uint32_t capacity) {
    std::size_t bytes = 0;
    for (std::uint32_t g = 0; g < 4; ++g) bytes += std::size_t{Field(capacity, g)} * kLightRecordBytes[g];
    return bytes + ((capacity & kContextAmbientBit) != 0 ? 16 : 0);
}

// Reference changes under the global resource lock.
void ReleaseLocked(CResource* r) {
    if (r != nullptr) (void)CSafeResource::LockedRelease(*r);
}

}  // namespace

// ---- light contexts

CSceneContext::~CSceneContext() = default;

void CSceneContext::OnLastRelease() {
    // The object lives at the end of its own block, so the members are copied out before the
    // destructor ends their lifetime. The block's start, not this, is what was allocated and must
    // be freed.
    IMemoryAllocator* a = allocator;
    std::uint8_t* block = records;
    this->~CSceneContext();
    a->Free(block);
}

CSceneContext* CreateSceneContext(std::uint32_t capacityWord, IMemoryAllocator* allocator) {
    if (allocator == nullptr) allocator = GetDefaultAllocator();
    if (allocator == nullptr) return nullptr;
    // Rounded up to a multiple of 16 so that the object placed behind the records keeps the
    // block's alignment: 40 bytes become 48.
    const std::size_t area = (RecordArea(capacityWord) + 15) & ~std::size_t{15};
    auto* block = static_cast<std::uint8_t*>(
        allocator->AllocAlignedZero(static_cast<std::int32_t>(area + sizeof(CSceneContext)), 16, kSceneTag));
    if (block == nullptr) return nullptr;
    // The constructor sets the reference count to 1, and that reference belongs to the caller.
    auto* c = new (block + area) CSceneContext();
    c->allocator = allocator;
    c->records = block;
    c->capacity = capacityWord;
    return c;
}

std::uint32_t CSceneContext::GroupCount(std::uint32_t group) const { return Field(counts, group); }
std::uint32_t CSceneContext::GroupCapacity(std::uint32_t group) const { return Field(capacity, group); }

const std::uint8_t* CSceneContext::Group(std::uint32_t group) const {
    // Offsets follow the capacities, not the counts, so a group's address stays the same however
    // many records are set. Group 4 is the position after all four groups, where the ambient
    // colour lies.
    std::size_t at = 0;
    for (std::uint32_t g = 0; g < group && g < 4; ++g) at += std::size_t{Field(capacity, g)} * kLightRecordBytes[g];
    return records + at;
}

void CSceneContext::SetGroup(std::uint32_t group, std::uint32_t n, const void* source) {
    // Records beyond the capacity are dropped: 5 offered to a group with room for 3 stores 3. With
    // a count of 0 the source is not read, so it may be null.
    const std::uint32_t count = std::min(n, GroupCapacity(group));
    if (count > 0) std::memcpy(const_cast<std::uint8_t*>(Group(group)), source, std::size_t{count} * kLightRecordBytes[group]);
    // Replaces only this group's bits; the other counts, the ambient flag and the mode stay.
    counts = (counts & ~(kGroupMask[group] << kGroupShift[group])) | (count << kGroupShift[group]);
}

void CSceneContext::SetAmbientLight(const float color[4]) {
    // Without reserved room the colour would land beyond the record area, so the call is ignored.
    if ((capacity & kContextAmbientBit) == 0) return;
    std::memcpy(const_cast<std::uint8_t*>(Group(4)), color, 16);
    counts |= kContextAmbientBit;
}

// Hands out addresses into this context's block, not copies, so the context must outlive their
// use. Fog, camera and listener in the environment are left alone.
void CSceneContext::GetLights(S_PASS_ENVIRONMENT& out) const {
    for (std::uint32_t g = 0; g < 4; ++g) {
        out.lightCounts[g] = GroupCount(g);
        out.lights[g] = Group(g);
    }
    if (HasAmbient()) std::memcpy(out.ambient, Group(4), 16);
    else std::fill(std::begin(out.ambient), std::end(out.ambient), 0.0f);
}

void InitLightRecord64(void* record, std::uint32_t a, std::uint32_t b, const float position[3], const float color[3],
                       float c, float d, std::uint32_t e) {
    auto* p = static_cast<std::uint8_t*>(record);
    // The arguments are not in byte order: e ends at byte 28, d at 44 and c at 60.
    const std::uint32_t words[4] = {4, a, b, e};
    std::memcpy(p + 16, words, 16);
    std::memcpy(p + 32, color, 12);
    std::memcpy(p + 44, &d, 4);
    std::memcpy(p + 48, position, 12);
    std::memcpy(p + 60, &c, 4);
}

void SetLightAttenuation(void* record, float distance, float value) {
    const float d2 = distance * distance;
    // The terms are constant, linear and quadratic, followed by the squared distance. For value
    // 0.1 at distance 10 the quadratic term is 0.9 / (100 x 0.1) = 0.09, and 1 / (1 + 0.09 x 100)
    // gives 0.1. Neither argument may be 0, since both are divided by.
    const float set[4] = {1.0f, 0.0f, (1.0f - value) / (d2 * value), d2};
    std::memcpy(static_cast<std::uint8_t*>(record) + 48, set, 16);
}

// ---- scenes

CScene::~CScene() = default;

CScene* CreateScene(CDX9GraphicsDevice* device, IMemoryAllocator* allocator) {
    if (allocator == nullptr) allocator = GetDefaultAllocator();
    if (allocator == nullptr) return nullptr;
    void* memory = allocator->AllocAlignedZero(static_cast<std::int32_t>(sizeof(CScene)), 16, kSceneTag);
    if (memory == nullptr) return nullptr;
    auto* scene = new (memory) CScene();
    scene->allocator = allocator;
    scene->device = device;
    // The scene holds its own reference on the device until its last release. A null device is
    // accepted.
    if (device != nullptr) (void)CSafeResource::LockedAddRef(*device);
    return scene;
}

void CScene::OnLastRelease() {
    SetPassListener(nullptr);
    for (CShader*& s : shaders) {
        if (s != nullptr) (void)s->Release();
        s = nullptr;
    }
    // Stops before the extra entry 256: that one is borrowed from the device by DrawShader, which
    // takes no reference.
    for (std::uint32_t i = 0; i < kSceneShaderCount; ++i) {
        if (drawShaders[i] != nullptr) (void)drawShaders[i]->Release();
        drawShaders[i] = nullptr;
    }
    ReleaseLocked(device);
    IMemoryAllocator* a = allocator;
    this->~CScene();
    a->Free(this);
}

void CScene::SetShaderId(std::uint32_t index, const char* name) {
    // Stores the hash that BindModelShaders compares with a binding's name hash; an index out of
    // range is ignored.
    if (index < kSceneShaderCount) shaderIds[index] = HashName(name, kShaderIdNameLength);
}

void CScene::SetPassShader(std::uint32_t index, CShader* shader) {
    if (index >= kSceneShaderCount) return;
    // The active shader may be the one about to be replaced, so it is deactivated before a release
    // could destroy it.
    if (activeShader != nullptr) {
        activeShader->Deactivate();
        activeShader = nullptr;
    }
    // Taking the new reference first keeps a shader alive when it replaces itself.
    if (shader != nullptr) (void)shader->AddRef();
    if (shaders[index] != nullptr) (void)shaders[index]->Release();
    shaders[index] = shader;
}

CShader* CScene::DrawShader(std::uint32_t k) {
    drawShaders[kSceneShaderCount] = device != nullptr ? static_cast<CShader*>(device->GetOverrideShader()) : nullptr;
    // Computed in 64 bits so a large k cannot wrap back into the table. Stride 1 and bias 0 turn k
    // = 5 into entry 5; stride 0 and bias 256 turn every k into entry 256.
    const std::uint64_t index = std::uint64_t{k} * shaderStride + shaderBias;
    // Index 256 is allowed because the table has one entry more than kSceneShaderCount.
    return index <= kSceneShaderCount ? drawShaders[index] : nullptr;
}

void CScene::Refresh() {
    if (stateManager != nullptr) stateManager->SetPassEnvironment(&lights);
}

bool CScene::BeginPass(const S_CAMERA& passCamera, const S_FOG_PARAM* fog, CSceneContext* context) {
    // All refusals come before any reference is taken or state is changed, so a false result
    // leaves the scene as it was.
    if (passContext != nullptr || context == nullptr || context->Mode() != 0) return false;
    CShaderStateManager* manager = PeekShaderStateManager();
    if (manager == nullptr) return false;
    (void)CSafeResource::LockedAddRef(*manager);
    stateManager = manager;
    (void)context->AddRef();
    // The environment points at this copy, so the caller's camera need not outlive the call.
    camera = passCamera;
    context->GetLights(lights);
    if (fog != nullptr) lights.fog = *fog;
    else lights.fog.mode = 0;
    lights.camera = &camera;
    lights.listener = passListener;  // the receivers' shadow mapper, or null
    passContext = context;
    currentContext = context;
    Refresh();
    shaderStride = 1;
    shaderBias = 0;
    // The listener is called last, when the context, the lights and the draw settings are in
    // place.
    if (passListener != nullptr) passListener->OnPassBegin(*this);
    return true;
}

void CScene::EndPass() {
    if (activeShader != nullptr) {
        activeShader->Deactivate();
        activeShader = nullptr;
    }
    // Must run while the pass context and state manager are still set: removing an additive
    // context clears lights through the one and restores the ambient colour from the other.
    if (currentContext != nullptr && currentContext->Mode() == 1) RemoveAdditive(currentContext);
    if (passContext != nullptr) (void)passContext->Release();
    passContext = nullptr;
    currentContext = nullptr;
    if (stateManager != nullptr) {
        // Cleared only if the manager still uses this scene's environment, so one installed since
        // by someone else stays.
        if (stateManager->GetPassEnvironment() == &lights) stateManager->SetPassEnvironment(nullptr);
        ReleaseLocked(stateManager);
    }
    stateManager = nullptr;
    if (passListener != nullptr) passListener->OnPassEnd(*this);
    passMark = 0;
}

bool CScene::AttachPassTarget(IScenePassTarget* target, CResource* object, std::uint32_t argument, std::uint32_t bias) {
    if (passTarget != nullptr || target == nullptr) return false;
    // When the manager is not using this scene's environment, the scene installs its own with the
    // target's camera, so shaders have a view to draw from.
    if (CShaderStateManager* manager = PeekShaderStateManager();
        manager != nullptr && manager->GetPassEnvironment() != &lights) {
        camera = target->TargetCamera();
        lights.camera = &camera;
        manager->SetPassEnvironment(&lights);
    }
    // Only the first user begins the target; later ones just raise the count. A failed begin
    // leaves the count at 0 and the target unattached.
    if (target->useCount == 0 && !target->BeginTarget(device, argument)) return false;
    ++target->useCount;
    if (target->owner != nullptr) target->owner->currentTarget = target;
    (void)target->AddRef();
    passTarget = target;
    if (object != nullptr) {
        (void)object->AddRef();
        passObject = object;
        // With stride 0 every k gives entry 256, the override shader.
        shaderStride = 0;
        shaderBias = kSceneShaderCount;
    } else {
        shaderStride = 1;
        shaderBias = bias;
    }
    targetMark = 0xFFFFFFFFu;
    targetMarkShort = 0x0101;
    return true;
}

void CScene::DetachPassTarget() {
    if (passTarget == nullptr) return;
    if (activeShader != nullptr) {
        activeShader->Deactivate();
        activeShader = nullptr;
    }
    IScenePassTarget* target = passTarget;
    // Cleared before the target is ended, so code called from EndTarget already sees no target
    // attached to this scene.
    passTarget = nullptr;
    // With two scenes attached, the first detach takes the count from 2 to 1 and leaves the target
    // running; the second ends it.
    if (target->useCount > 0 && --target->useCount == 0) {
        target->EndTarget(device);
        // The owner may have moved on to another target, and that one must not be cleared.
        if (target->owner != nullptr && target->owner->currentTarget == target) target->owner->currentTarget = nullptr;
    }
    (void)target->Release();
    if (passObject != nullptr) {
        shaderStride = 1;
        (void)passObject->Release();
        passObject = nullptr;
    }
    shaderBias = 0;
    targetMark = 0;
    targetMarkShort = 0;
}

void CScene::SetPassListener(IScenePassListener* listener) {
    // The new listener is referenced before the old one is released, so setting the same one again
    // is harmless.
    if (listener != nullptr) (void)listener->AddRef();
    if (passListener != nullptr) (void)passListener->Release();
    passListener = listener;
}

void CScene::RemoveAdditive(CSceneContext* additive) {
    for (std::uint32_t g = 0; g < 4; ++g) {
        // Only the groups this context filled are emptied again.
        if (additive->GroupCount(g) != 0 && stateManager != nullptr) stateManager->SetSecondLights(g, 0, nullptr);
    }
    if (additive->HasAmbient() && passContext != nullptr) {
        // The ambient colour is read afresh from the pass context instead of subtracting the
        // additive one, so rounding cannot build up. This works because SwitchSceneContext puts
        // additive contexts only on top of the pass context.
        S_PASS_ENVIRONMENT pass;
        passContext->GetLights(pass);
        std::memcpy(lights.ambient, pass.ambient, 16);
        Refresh();
    }
}

void CScene::InstallBase(CSceneContext* context, CSceneContext* current) {
    bool changed = false;
    for (std::uint32_t g = 0; g < 4; ++g) {
        // A group empty in both contexts needs no change. One that only the old context filled is
        // still written, with count 0, or its lights would stay in force.
        if (context->GroupCount(g) == 0 && current->GroupCount(g) == 0) continue;
        lights.lightCounts[g] = context->GroupCount(g);
        lights.lights[g] = context->Group(g);
        changed = true;
    }
    if (context->HasAmbient() || current->HasAmbient()) {
        if (context->HasAmbient()) std::memcpy(lights.ambient, context->Group(4), 16);
        else std::fill(std::begin(lights.ambient), std::end(lights.ambient), 0.0f);
        changed = true;
    }
    if (changed) Refresh();
}

void CScene::AddAdditive(CSceneContext* additive) {
    for (std::uint32_t g = 0; g < 4; ++g) {
        if (additive->GroupCount(g) != 0 && stateManager != nullptr) {
            // Second lights go straight to the manager and not into the scene's environment, so
            // they need no refresh; the ambient sum below does.
            stateManager->SetSecondLights(g, additive->GroupCount(g), additive->Group(g));
        }
    }
    if (additive->HasAmbient()) {
        float ambient[4];
        std::memcpy(ambient, additive->Group(4), 16);
        // Added per channel without a clamp: 0.2 from the pass and 0.3 from the additive context
        // make 0.5.
        for (int c = 0; c < 4; ++c) lights.ambient[c] += ambient[c];
        Refresh();
    }
}

void CScene::SwitchSceneContext(CSceneContext* context) {
    CSceneContext* current = currentContext;
    // Without an open pass there is no current context, so the call does nothing. The new context
    // gets no reference here; the caller must keep it alive until it is switched away or the pass
    // ends.
    if (context == current || context == nullptr || current == nullptr) return;
    if (context->Mode() == 0) {
        if (current->Mode() == 1) {
            // Once the additive lights are gone, the pass context is what remains in force. If
            // that is also the one asked for, nothing has to be installed.
            RemoveAdditive(current);
            current = passContext;
            if (context == current) {
                currentContext = context;
                return;
            }
        }
        InstallBase(context, current);
    } else if (context->Mode() == 1) {
        // Additive lights always rest on the pass context, so another base is first swapped back,
        // and a previous additive context is removed rather than stacked.
        if (current->Mode() == 0 && current != passContext) InstallBase(passContext, current);
        else if (current->Mode() == 1) RemoveAdditive(current);
        AddAdditive(context);
    } else {
        return;
    }
    currentContext = context;
}

bool CScene::BindModelShaders(CModelData* model, bool bindAll) {
    if (model == nullptr || model->meshGroups == nullptr) return true;
    bool result = true;
    const S_MESH_GROUP_TABLE& table = *model->meshGroups;
    auto find = [&](std::uint32_t hash) -> int {
        // The lowest index wins if two entries share a hash.
        for (std::uint32_t i = 0; i < kSceneShaderCount; ++i) {
            if (shaderIds[i] == hash) return static_cast<int>(i);
        }
        return -1;
    };
    for (std::uint32_t list = 0; list < 2; ++list) {
        for (std::uint32_t g = 0; g < table.listCount[list]; ++g) {
            S_MESH_GROUP& group = table.groups[table.listFirst[list] + g];
            for (std::uint32_t b = 0; b < group.BindingCount(); ++b) {
                S_MATERIAL_BINDING& binding = group.bindings[b];
                int index = find(binding.nameHash);
                // The callback gets one chance to register the name, which is why the search is
                // repeated after it.
                if (index < 0 && missingShaderCallback != nullptr) {
                    missingShaderCallback(binding.nameHash, list, missingShaderUserWord);
                    index = find(binding.nameHash);
                }
                // Written even when it is -1, so no index from an earlier bind survives. The loop
                // then goes on, and the remaining bindings are still resolved.
                binding.shaderIndex = static_cast<std::int16_t>(index);
                if (index < 0) {
                    result = false;
                    continue;
                }
                CShader* shader = shaders[index];
                if (shader == nullptr) {
                    result = false;
                    continue;
                }
                // Without bindAll, bindings of the second list get their shader index but their
                // parameters stay unresolved.
                if (!bindAll && list != 0) continue;
                // Each submesh's parameter set: its handles resolved by the shader.
                for (std::uint32_t k = 0; k < binding.submeshCount; ++k) {
                    const std::uint32_t set = model->submeshes->records[binding.submeshes[k]].parameterSet;
                    if (model->shaderParamSets == nullptr || set >= model->shaderParamSets->count) continue;
                    S_MODEL_PARAMETER_SET& params = model->shaderParamSets->records[set];
                    // Inside this block the vector hides the loop counter of the same name.
                    std::vector<S_MATERIAL_PARAMETER> list(params.count);
                    for (std::uint32_t p = 0; p < params.count; ++p) {
                        // The shader works with -1 for an unresolved handle, while the model
                        // stores 16 unsigned bits. Writing back narrows the result, so -1 is
                        // stored as 65535.
                        list[p].handle = params.parameters[p].handle == kParameterUnresolved ? -1 : params.parameters[p].handle;
                        list[p].name = params.parameters[p].name != nullptr ? params.parameters[p].name : "";
                    }
                    shader->ResolveMaterialParameters(list.data(), params.count);
                    for (std::uint32_t p = 0; p < params.count; ++p) {
                        params.parameters[p].handle = static_cast<std::uint16_t>(list[p].handle);
                    }
                }
            }
        }
    }
    return result;
}

}  // namespace vhgl
