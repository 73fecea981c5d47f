// Scenes and light contexts. A scene holds the device, the table from the shader names models use
// to shader objects, and between BeginPass and EndPass one open pass: a camera copy, the fog and
// the lights in force, which it hands to the shader state manager. A light context is a block of
// light records in four groups and an ambient colour; one lights the pass (a base context, mode
// 0) and others can be switched in while it is open (base, or additive: mode 1).
#pragma once

#include <cstdint>

#include "engine/scene/camera.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/resource.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CModelData;
class CShader;
class IMemoryAllocator;
struct S_DX9_GD_TEX_CTX;

// The capacity and count words: groups 0-3 in bits 0-3, 4-7, 8-11 and 12-14, the ambient record
// in bit 15, the mode in bits 25-31 (counts only).
inline constexpr std::uint32_t kContextAmbientBit = 1u << 15;
[[nodiscard]] constexpr std::uint32_t ContextCapacityWord(std::uint32_t g0, std::uint32_t g1, std::uint32_t g2,
                                                          std::uint32_t g3, bool ambient) {
    return (g0 & 15) | (g1 & 15) << 4 | (g2 & 15) << 8 | (g3 & 7) << 12 | (ambient ? kContextAmbientBit : 0);
}

class CSceneContext final : public CResource {
public:
    void OnLastRelease() override;

    void SetLightGroup0(std::uint32_t n, const void* records) { SetGroup(0, n, records); }
    void SetLightGroup1(std::uint32_t n, const void* records) { SetGroup(1, n, records); }
    void SetLightGroup2(std::uint32_t n, const void* records) { SetGroup(2, n, records); }
    void SetLightGroup3(std::uint32_t n, const void* records) { SetGroup(3, n, records); }
    void SetAmbientLight(const float color[4]);
    // Counts and addresses of the four groups and the ambient colour (zero without one).
    void GetLights(S_PASS_ENVIRONMENT& out) const;

    [[nodiscard]] std::uint32_t Mode() const { return counts >> 25; }
    [[nodiscard]] std::uint32_t GroupCount(std::uint32_t group) const;
    [[nodiscard]] std::uint32_t GroupCapacity(std::uint32_t group) const;
    [[nodiscard]] const std::uint8_t* Group(std::uint32_t group) const;
    [[nodiscard]] bool HasAmbient() const { return (counts & kContextAmbientBit) != 0; }

    IMemoryAllocator* allocator = nullptr;
    std::uint8_t* records = nullptr;
    std::uint32_t capacity = 0;
    std::uint32_t counts = 0;

private:
    friend CSceneContext* CreateSceneContext(std::uint32_t capacityWord, IMemoryAllocator* allocator);
    CSceneContext() { SetRefCount(1); }
    ~CSceneContext() override;
    void SetGroup(std::uint32_t group, std::uint32_t n, const void* records);
};

[[nodiscard]] CSceneContext* CreateSceneContext(std::uint32_t capacityWord, IMemoryAllocator* allocator);

// Fills a 64-byte group-1 record (bytes 0-15 stay).
void InitLightRecord64(void* record, std::uint32_t a, std::uint32_t b, const float position[3], const float color[3],
                       float c, float d, std::uint32_t e);
// The last four floats of a 64-byte record: an attenuation that reaches `value` at `distance`.
void SetLightAttenuation(void* record, float distance, float value);

class CScene;
class IScenePassTarget;

// Told when a scene's pass opens and closes (the shadow mapper is one).
class IScenePassListener : public CResource {
public:
    virtual void OnPassBegin(CScene& scene) = 0;
    virtual void OnPassEnd(CScene& scene) = 0;
    // What a shadow-receiving shader asks of the pass's listener in its Activate and texture
    // preparation: its receiver set-up, the shadow maps and the jitter texture (none here).
    virtual void SetupReceiverShader(CShader& shader) { (void)shader; }
    [[nodiscard]] virtual const S_DX9_GD_TEX_CTX* ShadowMapContext(std::uint32_t i) const {
        (void)i;
        return nullptr;
    }
    [[nodiscard]] virtual const S_DX9_GD_TEX_CTX* JitterContext() const { return nullptr; }
};

// Whose current target a pass target is while a scene uses it.
struct S_PASS_TARGET_OWNER {
    IScenePassTarget* currentTarget = nullptr;
};

// A render target a scene draws its passes into (the shadow mapper's): begun with the device when
// its first scene attaches it, ended when its last one detaches it.
class IScenePassTarget : public IScenePassListener {
public:
    virtual bool BeginTarget(CDX9GraphicsDevice* device, std::uint32_t argument) = 0;
    virtual void EndTarget(CDX9GraphicsDevice* device) = 0;
    // The camera the target is drawn from (taken when no pass of the scene lights the shaders).
    [[nodiscard]] virtual const S_CAMERA& TargetCamera() const = 0;

    std::uint32_t useCount = 0;
    S_PASS_TARGET_OWNER* owner = nullptr;
};

using MissingShaderCallback = void (*)(std::uint32_t nameHash, std::uint32_t group, std::uintptr_t userWord);

inline constexpr std::uint32_t kSceneShaderCount = 256;

class CScene final : public CSafeResource {
public:
    void OnLastRelease() override;

    void SetShaderId(std::uint32_t index, const char* name);
    void SetPassShader(std::uint32_t index, CShader* shader);
    // False when a pass is open, the context is null or not a base context, or there is no shader
    // state manager. A null fog keeps the last fog's values with mode 0.
    bool BeginPass(const S_CAMERA& camera, const S_FOG_PARAM* fog, CSceneContext* context);
    void EndPass();
    void SwitchSceneContext(CSceneContext* context);
    // Attaches a render target to draw into: false when one is attached or the target cannot
    // begin. With a pass object (held while attached) every primitive is drawn with the override
    // shader (entry 256); without one the draw shaders are offset by the bias.
    bool AttachPassTarget(IScenePassTarget* target, CResource* passObject, std::uint32_t argument, std::uint32_t bias);
    void DetachPassTarget();
    // Holds the listener (null clears) that hears of every pass begun and ended.
    void SetPassListener(IScenePassListener* listener);
    // Resolves the shader names of both mesh-group lists; true when every one resolved.
    bool BindModelShaders(CModelData* model, bool bindAll);
    // The shader a primitive is drawn with: entry k x stride + bias; entry 256 is the device's
    // override shader, refreshed here.
    [[nodiscard]] CShader* DrawShader(std::uint32_t k);

    IMemoryAllocator* allocator = nullptr;
    CDX9GraphicsDevice* device = nullptr;
    std::uint32_t shaderIds[kSceneShaderCount] = {};
    CShader* shaders[kSceneShaderCount] = {};
    CShader* activeShader = nullptr;
    CShader* drawShaders[kSceneShaderCount + 1] = {};
    std::uint32_t shaderStride = 1;
    std::uint32_t shaderBias = 0;
    S_CAMERA camera = {};
    CSceneContext* passContext = nullptr;
    S_PASS_ENVIRONMENT lights;  // the lights, ambient, fog and camera of the open pass
    CShaderStateManager* stateManager = nullptr;
    CSceneContext* currentContext = nullptr;
    CResource* passObject = nullptr;
    IScenePassListener* passListener = nullptr;
    IScenePassTarget* passTarget = nullptr;
    std::uint32_t targetMark = 0;        // all ones while a target is attached
    std::uint16_t targetMarkShort = 0;   // 0x0101 while a target is attached
    std::uint8_t passMark = 0;           // the owner's mark for the open pass; cleared when it ends
    MissingShaderCallback missingShaderCallback = nullptr;
    std::uintptr_t missingShaderUserWord = 0;

private:
    friend CScene* CreateScene(CDX9GraphicsDevice* device, IMemoryAllocator* allocator);
    CScene() { SetRefCount(1); }
    ~CScene() override;
    void InstallBase(CSceneContext* context, CSceneContext* current);
    void RemoveAdditive(CSceneContext* additive);
    void AddAdditive(CSceneContext* additive);
    void Refresh();
};

[[nodiscard]] CScene* CreateScene(CDX9GraphicsDevice* device, IMemoryAllocator* allocator);

}  // namespace vhgl
