// The effect system: the entry object of the effect engine. It loads effect files and makes
// playing instances, creates effect display lists, fills one display-list buffer per drawing layer
// and frame and draws it. It owns what all effects share: the block pool of particle pages, the
// effect draw context with the fixed-function effect shader, a camera that effect parts may follow,
// and a share of the process-wide effect lock.
#pragma once

#include <cstdint>

#include "engine/effect/effect_draw_context.h"
#include "engine/effect/effect_fixed_shader.h"
#include "engine/scene/camera.h"
#include "engine/system/resource.h"

namespace vhgl {

class CDX9EffectDisplayList;
class CDX9GraphicsDevice;
class CEffectObject;
class CSceneContext;
class IInputStream;
class IMemoryAllocator;
struct S_DX9_GD_TEX_CTX_LIST;
struct S_EFFECT_BLOCK;

struct S_EFFECT_SYSTEM_SETTINGS {
    std::uint32_t poolBytes;  // 0: no block pool
};

// The attachment slot of every container that points at the system's camera.
inline constexpr int kSystemCameraSlot = 1;

class CEffectSystem final : public CSafeResource {
public:
    void OnLastRelease() override;

    [[nodiscard]] CEffectObject* LoadEffect(IInputStream* stream, S_DX9_GD_TEX_CTX_LIST* textures,
                                            IMemoryAllocator* allocator);
    [[nodiscard]] CEffectObject* InstantiateEffect(CEffectObject* prototype, IMemoryAllocator* allocator);
    // A vertex capacity of 0 means four vertices an item; a null allocator the system's default.
    [[nodiscard]] CDX9EffectDisplayList* CreateDisplayList(std::uint32_t bucketCount, std::uint32_t itemCapacity,
                                                           std::uint32_t bufferCount, IMemoryAllocator* allocator,
                                                           std::uint32_t vertexCapacity, std::uintptr_t unused);
    [[nodiscard]] bool BeginDisplayList(CDX9EffectDisplayList* list, const S_CAMERA* camera, const void* fog,
                                        const CSceneContext* scene);
    void EndDisplayList();
    bool DrawDisplayList(CDX9EffectDisplayList* list, IEffectShader* shader, const CSceneContext* scene, int a,
                         const S_CAMERA* camera);
    void SetCamera(const S_CAMERA& parameters);

    [[nodiscard]] CDX9EffectDisplayList* CurrentList() const { return currentList_; }
    [[nodiscard]] S_EFFECT_BLOCK* BlockPool() const { return blockPool_; }
    [[nodiscard]] S_EFFECT_DRAW_CONTEXT* DrawContext() { return &drawContext_; }
    [[nodiscard]] CCamera* Camera() { return &camera_; }

private:
    friend CEffectSystem* CreateEffectSystem(CDX9GraphicsDevice*, const S_EFFECT_SYSTEM_SETTINGS*, IMemoryAllocator*);
    CEffectSystem();
    ~CEffectSystem() override;
    void PointContainersAtCamera(CEffectObject* object);

    IMemoryAllocator* allocator_ = nullptr;
    CDX9EffectDisplayList* currentList_ = nullptr;
    S_EFFECT_BLOCK* blockPool_ = nullptr;
    S_EFFECT_DRAW_CONTEXT drawContext_{};
    CDX9FixedFuncEffectShader fixedShader_;
    CCamera camera_;
    bool lockShared_ = false;
};

[[nodiscard]] CEffectSystem* CreateEffectSystem(CDX9GraphicsDevice* device, const S_EFFECT_SYSTEM_SETTINGS* settings,
                                                IMemoryAllocator* allocator);
// The number of live effect systems.
[[nodiscard]] int LiveEffectSystems();

}  // namespace vhgl
