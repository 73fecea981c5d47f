/*
 * Builds an effect system inside its allocator's memory and passes loading, instancing and drawing
 * on to the effect library, lending out its block pool and draw context. Effects made here have
 * their containers pointed at the system's own camera. Filling a display list is bracketed:
 * BeginDisplayList holds a reference to the list as the current one until EndDisplayList closes
 * and drops it. Creation and last release share a process-wide count of live systems, which
 * decides when the shared tables go.
 */
#include "engine/effect/effect_system.h"

#include <new>

#include "engine/effect/attachment_service.h"
#include "engine/effect/block_pool.h"
#include "engine/effect/effect_display_list.h"
#include "engine/effect/effect_object.h"
#include "engine/effect/effect_random.h"
#include "engine/effect/effect_shader_sets.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"
#include "platform/sync.h"

namespace vhgl {

namespace {

// Raised and lowered under the global resource lock.
int gLiveSystems = 0;

}  // namespace

int LiveEffectSystems() { return gLiveSystems; }

CEffectSystem::CEffectSystem() {
    InitDrawContext(&drawContext_);
    SetFixedFunctionShader(&drawContext_, &fixedShader_);
    drawContext_.writePointer = nullptr;
    drawContext_.vertexCapacity = 0;
    drawContext_.verticesUsed = 0;
}

CEffectSystem::~CEffectSystem() = default;

CEffectSystem* CreateEffectSystem(CDX9GraphicsDevice* device, const S_EFFECT_SYSTEM_SETTINGS* settings,
                                  IMemoryAllocator* allocator) {
    if (device == nullptr || settings == nullptr) return nullptr;
    if (allocator == nullptr) allocator = GetDefaultAllocator();
    if (allocator == nullptr) return nullptr;
    void* memory = allocator->AllocAlignedZero(static_cast<std::int32_t>(sizeof(CEffectSystem)), 16, kEffectTag);
    if (memory == nullptr) return nullptr;
    auto* system = new (memory) CEffectSystem();
    GetGlobalResourceLock().Enter();
    // The reference and the live count are set before the first step that can fail: from here on a
    // failure calls Release, and OnLastRelease lowers the count again.
    system->SetRefCount(1);
    ++gLiveSystems;
    GetGlobalResourceLock().Leave();
    // Must be set before any Release, because OnLastRelease frees the object through it.
    system->allocator_ = allocator;
    // The first live system makes the shared registration table.
    if (GetRegistrationTable() == nullptr || !BindDrawContext(&system->drawContext_, device)) {
        system->Release();
        return nullptr;
    }
    if (settings->poolBytes != 0) {
        system->blockPool_ = CreateBlockPool(allocator, settings->poolBytes);
        if (system->blockPool_ == nullptr) {
            system->Release();
            return nullptr;
        }
    }
    if (!AcquireEffectLock()) {
        system->Release();
        return nullptr;
    }
    // Set only once the lock is held, so a system that failed earlier does not give back a share
    // it never took.
    system->lockShared_ = true;
    FillEffectShaderTypeSets();
    CCamera camera;
    camera.SetLookAt({0, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 0}, 0.0f, 0.7853982f, 1.0f, 10.0f, 1.0f, 1.0f);
    system->SetCamera(camera);
    return system;
}

void CEffectSystem::OnLastRelease() {
    GetGlobalResourceLock().Enter();
    // Decided under the lock and kept in a local, as the attachment service is released after the
    // lock is left.
    const bool last = --gLiveSystems == 0;
    // The last system gives back the shared registration table and the attachment service.
    if (last) ReleaseRegistrationTable();
    GetGlobalResourceLock().Leave();
    if (last) ReleaseAttachmentService();
    if (blockPool_ != nullptr) DestroyBlockPool(blockPool_);
    blockPool_ = nullptr;
    if (lockShared_) ReleaseEffectLock();
    ReleaseDrawContext(&drawContext_);
    // Copied out first: the destructor ends the life of the member that names the allocator.
    IMemoryAllocator* allocator = allocator_;
    this->~CEffectSystem();
    allocator->Free(this);
}

void CEffectSystem::PointContainersAtCamera(CEffectObject* object) {
    for (std::uint32_t i = 0; i < object->GetContainerCount(); ++i) {
        object->GetContainer(i)->SetAttachment(kSystemCameraSlot, &camera_);
    }
}

CEffectObject* CEffectSystem::LoadEffect(IInputStream* stream, S_DX9_GD_TEX_CTX_LIST* textures,
                                         IMemoryAllocator* allocator) {
    CEffectObject* object = LoadEffectFile(stream, allocator, blockPool_);
    if (object == nullptr) return nullptr;
    PointContainersAtCamera(object);
    object->SetTextures(textures);
    return object;
}

CEffectObject* CEffectSystem::InstantiateEffect(CEffectObject* prototype, IMemoryAllocator* allocator) {
    CEffectObject* object = Instantiate(prototype, allocator, blockPool_);
    if (object == nullptr) return nullptr;
    PointContainersAtCamera(object);
    return object;
}

CDX9EffectDisplayList* CEffectSystem::CreateDisplayList(std::uint32_t bucketCount, std::uint32_t itemCapacity,
                                                        std::uint32_t bufferCount, IMemoryAllocator* allocator,
                                                        std::uint32_t vertexCapacity, std::uintptr_t unused) {
    // Four vertices an item: 100 items give 400 vertices.
    if (vertexCapacity == 0) vertexCapacity = 4 * itemCapacity;
    if (allocator == nullptr) allocator = GetDefaultAllocator();
    return CreateEffectDisplayList(drawContext_.device, bucketCount, itemCapacity, vertexCapacity, bufferCount,
                                   allocator, unused);
}

bool CEffectSystem::BeginDisplayList(CDX9EffectDisplayList* list, const S_CAMERA* camera, const void* fog,
                                     const CSceneContext* scene) {
    if (list == nullptr || camera == nullptr) return false;
    // A refused begin leaves the current list and its reference as they were.
    if (!list->BeginBuffer(1, camera, fog, scene)) return false;
    // The new reference is taken before the old one is dropped, so beginning the list that is
    // already current cannot destroy it.
    list->AddRef();
    if (currentList_ != nullptr) currentList_->Release();
    currentList_ = list;
    return true;
}

void CEffectSystem::EndDisplayList() {
    if (currentList_ == nullptr) return;
    // The buffer is closed while the reference is still held, since the Release after it may be
    // the last.
    currentList_->EndBuffer(&drawContext_);
    currentList_->Release();
    currentList_ = nullptr;
}

bool CEffectSystem::DrawDisplayList(CDX9EffectDisplayList* list, IEffectShader* shader, const CSceneContext* scene,
                                    int a, const S_CAMERA* camera) {
    if (list == nullptr) return false;
    return list->DrawBuffer(&drawContext_, shader, scene, a, camera, true, true, 0);
}

void CEffectSystem::SetCamera(const S_CAMERA& parameters) {
    const CCamera built(parameters);
    // Only the S_CAMERA part is assigned and camera_ stays at its address, so containers pointing
    // at it need no new attachment.
    static_cast<S_CAMERA&>(camera_) = static_cast<const S_CAMERA&>(built);
}

}  // namespace vhgl
