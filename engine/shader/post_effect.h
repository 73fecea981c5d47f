// Post effects: full-screen image passes run on the rendered scene. The post-effect system (one
// per process) keeps the chain of functor creators, the shared pass vertex programs and the
// screen quad; a post effect is built from one post-effect shader file and owns its shader,
// textures, techniques and functors in one allocation; a technique is an ordered list of passes,
// each executed by a functor whose class is chosen by the type name in the file.
#pragma once

#include <cstdint>
#include <new>

#include "engine/device/graphics_device.h"
#include "engine/shader/post_effect_vertex_shader.h"
#include "engine/shader/shader_hash.h"
#include "engine/system/resource.h"

namespace vhgl {

class CDX9Texture;
class CPostEffect;
class CPostEffectParamContainer;
class CPostEffectShader;
class CPostEffectTextureList;
class IInputStream;
class IMemoryAllocator;
class IPostEffectTextureCreator;

inline constexpr std::uint32_t kPostEffectNoTechnique = 0x7FFFFFFFu;

class CPostEffectFunctor : public CResource {
public:
    // The memory belongs to the post effect: only the destructor runs.
    void OnLastRelease() override;
    [[nodiscard]] virtual bool Run(CPostEffectParamContainer* container, CDX9GraphicsDevice* device,
                                   CPostEffectShader* shader) = 0;
    [[nodiscard]] virtual bool CreateResources(CPostEffect* effect, CPostEffectShader* shader,
                                               IPostEffectTextureCreator* creator, CDX9GraphicsDevice* device);
    virtual void Reset();
    virtual void SetArguments(const float* arguments);

    // Takes a reference to the list.
    void SetTextureList(CPostEffectTextureList* list);
    [[nodiscard]] CPostEffectTextureList* TextureList() const { return list_; }

    std::uint32_t technique = 0x7FFFFFFFu;
    std::uint32_t pass = 0x7FFFFFFFu;
    std::uint8_t options[4] = {255, 255, 255, 255};

protected:
    CPostEffectFunctor() = default;
    // Drops the texture-list reference.
    ~CPostEffectFunctor() override;

    CPostEffectTextureList* list_ = nullptr;
};

// Run is Prepare, Draw, Finish, stopping at the first false; Draw is the plain pass.
class CPostEffectFunctorDefault : public CPostEffectFunctor {
public:
    bool Run(CPostEffectParamContainer* container, CDX9GraphicsDevice* device, CPostEffectShader* shader) override;
    [[nodiscard]] virtual bool Draw(CPostEffectParamContainer* container, CDX9GraphicsDevice* device,
                                    CPostEffectShader* shader);
    [[nodiscard]] virtual bool Prepare(CPostEffectParamContainer* container, CDX9GraphicsDevice* device,
                                       CPostEffectShader* shader);
    [[nodiscard]] virtual bool Finish(CPostEffectParamContainer* container, CDX9GraphicsDevice* device,
                                      CPostEffectShader* shader);

    CPostEffectFunctorDefault() = default;

protected:
    // The plain pass begun (BeginPassForFunctor by default), with the derived values written by
    // DeriveValues after the container went to the shader.
    [[nodiscard]] bool DefaultDraw(CPostEffectParamContainer* container, CDX9GraphicsDevice* device,
                                   CPostEffectShader* shader, bool begun);
    virtual void DeriveValues(CPostEffectParamContainer* container);
};

class IPostEffectFunctorCreator {
public:
    virtual ~IPostEffectFunctorCreator() = default;
    // The functor built in the memory with a count of 0; null for another hash or no memory.
    [[nodiscard]] virtual CPostEffectFunctor* Create(void* memory, std::uint32_t hash) = 0;
    // The functor's size, 0 for another hash.
    [[nodiscard]] virtual std::uint32_t GetSize(std::uint32_t hash) = 0;
    [[nodiscard]] virtual IPostEffectFunctorCreator* GetNext() = 0;
    virtual void SetNext(IPostEffectFunctorCreator* next) = 0;
};

template <class T>
class CPostEffectFunctorCreator final : public IPostEffectFunctorCreator {
public:
    explicit CPostEffectFunctorCreator(const char* typeName) : typeName_(typeName), hash_(HashName(typeName)) {}
    CPostEffectFunctor* Create(void* memory, std::uint32_t hash) override {
        if (hash != hash_ || memory == nullptr) return nullptr;
        return new (memory) T();
    }
    std::uint32_t GetSize(std::uint32_t hash) override { return hash == hash_ ? sizeof(T) : 0; }
    IPostEffectFunctorCreator* GetNext() override { return next_; }
    void SetNext(IPostEffectFunctorCreator* next) override { next_ = next; }
    [[nodiscard]] const char* TypeName() const { return typeName_; }
    [[nodiscard]] std::uint32_t TypeHash() const { return hash_; }

private:
    const char* typeName_;
    std::uint32_t hash_;
    IPostEffectFunctorCreator* next_ = nullptr;
};

// The twelve built-in creators in registration order, with their type names.
inline constexpr std::uint32_t kBuiltInFunctorCreators = 12;
[[nodiscard]] IPostEffectFunctorCreator* BuiltInFunctorCreator(std::uint32_t index);
[[nodiscard]] const char* BuiltInFunctorTypeName(std::uint32_t index);

class CPostEffectTechnique final : public CResource {
public:
    // Built in place with one reference; the functor array lies directly behind it.
    CPostEffectTechnique(std::uint32_t index, std::uint32_t passCount);
    void OnLastRelease() override;
    // Every functor runs in order inside one saved device state; false when any failed.
    [[nodiscard]] bool Run(CPostEffectParamContainer* container, CDX9GraphicsDevice* device,
                           CPostEffectShader* shader);

    [[nodiscard]] std::uint32_t Index() const { return index_; }
    [[nodiscard]] std::uint32_t PassCount() const { return passCount_; }
    [[nodiscard]] CPostEffectFunctor** Functors() const { return functors_; }

private:
    ~CPostEffectTechnique() override;
    IMemoryAllocator* allocator_ = nullptr;
    std::uint32_t index_ = 0x7FFFFFFFu;
    std::uint32_t passCount_ = 0;
    CPostEffectFunctor** functors_ = nullptr;
};

class CPostEffect final : public CResource {
public:
    void OnLastRelease() override;
    // Runs a technique over the input (or the last one); false for no usable input, a bad index or
    // a failed pass, and then the technique last run stays as it was.
    [[nodiscard]] bool Render(CDX9Texture* input, std::uint32_t technique, CPostEffectParamContainer* container);
    [[nodiscard]] CPostEffectParamContainer* CreateParamContainer(std::uint32_t extraBytes);

    [[nodiscard]] CPostEffectShader* Shader() const { return shader_; }
    [[nodiscard]] CDX9GraphicsDevice* Device() const { return device_; }
    [[nodiscard]] CPostEffectTextureList* TextureList() const { return list_; }
    [[nodiscard]] std::uint32_t TechniqueCount() const { return techniqueCount_; }
    [[nodiscard]] CPostEffectTechnique* Technique(std::uint32_t i) const {
        return i < techniqueCount_ ? techniques_[i] : nullptr;
    }
    [[nodiscard]] std::uint32_t LastTechnique() const { return lastTechnique_; }

private:
    friend class CPostEffectSystem;
    CPostEffect() = default;
    ~CPostEffect() override;

    IMemoryAllocator* allocator_ = nullptr;
    CDX9GraphicsDevice* device_ = nullptr;
    CPostEffectShader* shader_ = nullptr;
    std::uint32_t techniqueCount_ = 0;
    std::uint32_t lastTechnique_ = kPostEffectNoTechnique;
    CPostEffectTechnique** techniques_ = nullptr;
    CPostEffectTextureList* list_ = nullptr;
    std::uint32_t reserved_ = 0;
};

class CPostEffectSystem final : public CResource {
public:
    void OnLastRelease() override;
    // Builds the quad and registers the built-in creators; the result is the quad's.
    [[nodiscard]] bool Reset();
    void RegisterFunctorCreator(IPostEffectFunctorCreator* creator);
    void SetTextureCreator(IPostEffectTextureCreator* creator);
    [[nodiscard]] CPostEffectFunctor* CreateFunctor(void* memory, const char* typeName, std::uint32_t* size);
    [[nodiscard]] std::uint32_t GetFunctorSize(const char* typeName);
    [[nodiscard]] CPostEffect* CreatePostEffect(IInputStream* stream, const std::uint32_t* fixedSize);
    [[nodiscard]] CDX9Texture* CreateTarget(CPostEffect* effect, std::uint32_t textureIndex);

    [[nodiscard]] IPostEffectFunctorCreator* ChainHead() const { return head_; }
    [[nodiscard]] IPostEffectTextureCreator* TextureCreator() const { return creator_; }
    [[nodiscard]] const S_PE_VERTEX_SHADER_CACHE& Cache() const { return cache_; }
    [[nodiscard]] CDX9VertexStream* Quad() const { return quad_; }
    [[nodiscard]] CDX9VertexDeclaration* QuadDeclaration() const { return declaration_; }
    [[nodiscard]] CDX9GraphicsDevice* Device() const { return device_; }

private:
    friend CPostEffectSystem* CreatePostEffectSystem(IMemoryAllocator* allocator, CDX9GraphicsDevice* device);
    CPostEffectSystem() = default;
    ~CPostEffectSystem() override;
    [[nodiscard]] bool BuildTechniques(CPostEffect* effect, std::uint8_t* memory);
    [[nodiscard]] bool BuildShaders(CPostEffect* effect, IInputStream* stream);

    IMemoryAllocator* allocator_ = nullptr;
    CDX9GraphicsDevice* device_ = nullptr;
    IPostEffectTextureCreator* creator_ = nullptr;
    IPostEffectFunctorCreator* head_ = nullptr;
    S_PE_VERTEX_SHADER_CACHE cache_;
    CDX9VertexStream* quad_ = nullptr;
    CDX9VertexDeclaration* declaration_ = nullptr;
};

// The system: the existing one (no reference added), or a new one reset and made current; null
// when the reset fails.
[[nodiscard]] CPostEffectSystem* CreatePostEffectSystem(IMemoryAllocator* allocator, CDX9GraphicsDevice* device);
[[nodiscard]] CPostEffectSystem* GetPostEffectSystem();

// The device states a technique run saves and puts back.
struct S_PE_STATE_SAVE {
    CDX9GraphicsDevice* device = nullptr;
    S_DX9_STATE_CACHE states;
    S_DX9_SURFACE_RECT rect;
};
void SaveDeviceState(S_PE_STATE_SAVE* save, CDX9GraphicsDevice* device);
void RestoreDeviceState(S_PE_STATE_SAVE* save);

}  // namespace vhgl
