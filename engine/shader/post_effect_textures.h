// What flows into a post effect's passes: the texture list (texture keys to the textures standing
// for them), the texture creator (three shared textures and a pool of work textures that post
// effects share) and the parameter container (one set of exposed values, user textures and
// private textures per post effect and view).
#pragma once

#include <cstdint>

#include "engine/system/resource.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9Texture;
class CPostEffect;
class IMemoryAllocator;
struct S_DX9_GD_TEX_CTX;

inline constexpr std::uint32_t kPostEffectFreeKey = 0x7FFFFFFFu;

struct S_PE_LIST_ENTRY {
    std::uint32_t key = kPostEffectFreeKey;
    const char* name = nullptr;
    const char* semantic = nullptr;
    std::uint32_t nameHash = 0;
    std::uint32_t semanticHash = 0;
    CDX9Texture* texture = nullptr;
};

class CPostEffectTextureList final : public CResource {
public:
    // Built in place with one reference; the entries lie directly behind it.
    explicit CPostEffectTextureList(std::uint32_t capacity);
    void OnLastRelease() override;

    // The entry of the key takes the texture (or a new entry does); false when the list is full.
    bool Set(std::uint32_t key, CDX9Texture* texture, const char* name, const char* semantic);
    // The entry whose semantic is "INPUT_SCENE" takes the texture.
    [[nodiscard]] bool SetInput(CDX9Texture* texture);
    // The previous texture of the key's entry (its reference is dropped), or null.
    CDX9Texture* ReplaceByKey(std::uint32_t key, CDX9Texture* texture);
    [[nodiscard]] CDX9Texture* Find(std::int32_t key) const;
    [[nodiscard]] CDX9Texture* FindBySemantic(std::uint32_t semanticHash) const;
    [[nodiscard]] const S_PE_LIST_ENTRY* EntryBySemantic(std::uint32_t semanticHash) const;
    [[nodiscard]] std::uint32_t Capacity() const { return capacity_; }
    [[nodiscard]] std::uint32_t InUse() const { return inUse_; }
    [[nodiscard]] const S_PE_LIST_ENTRY& Entry(std::uint32_t i) const { return entries_[i]; }

private:
    ~CPostEffectTextureList() override;
    IMemoryAllocator* allocator_ = nullptr;
    std::uint32_t capacity_ = 0;
    S_PE_LIST_ENTRY* entries_ = nullptr;
    std::uint32_t inUse_ = 0;
};

class IPostEffectTextureCreator : public CResource {
public:
    virtual void ResetUsage();
    virtual void EndTextureCreation();
    // A texture with one reference for the caller, or null.
    [[nodiscard]] virtual CDX9Texture* Create(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                                              std::uint8_t srgb, std::uint8_t renderTarget, std::uint8_t plain,
                                              std::uint32_t kind) = 0;
    // A pooled texture of that size and format, not marked and without a reference.
    [[nodiscard]] virtual CDX9Texture* Find(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                                            std::uint8_t srgb) = 0;

protected:
    ~IPostEffectTextureCreator() override = default;
};

struct S_PE_CREATOR_SLOT {
    CDX9Texture* texture = nullptr;
    std::uint32_t flags = 0;  // bit 0: in use by the post effect being built
};

class CPostEffectTextureCreator final : public IPostEffectTextureCreator {
public:
    void OnLastRelease() override;
    void ResetUsage() override;
    CDX9Texture* Create(std::uint32_t width, std::uint32_t height, std::uint32_t format, std::uint8_t srgb,
                        std::uint8_t renderTarget, std::uint8_t plain, std::uint32_t kind) override;
    CDX9Texture* Find(std::uint32_t width, std::uint32_t height, std::uint32_t format, std::uint8_t srgb) override;
    // Kinds 0-2: the shared slot; kind 3: a free pool slot, else pool slot 0.
    void SetSlotTexture(CDX9Texture* texture, std::uint32_t kind);

    [[nodiscard]] std::uint32_t PoolSize() const { return poolSize_; }
    [[nodiscard]] const S_PE_CREATOR_SLOT& Slot(std::uint32_t i) const { return slots_[i]; }

private:
    friend CPostEffectTextureCreator* CreatePostEffectTextureCreator(IMemoryAllocator* allocator,
                                                                     CDX9GraphicsDevice* device,
                                                                     std::uint32_t poolSize);
    CPostEffectTextureCreator() = default;
    ~CPostEffectTextureCreator() override;
    S_PE_CREATOR_SLOT* Match(std::uint32_t width, std::uint32_t height, std::uint32_t format, std::uint8_t srgb,
                             bool free);

    IMemoryAllocator* allocator_ = nullptr;
    CDX9GraphicsDevice* device_ = nullptr;
    std::uint32_t poolSize_ = 0;
    S_PE_CREATOR_SLOT* slots_ = nullptr;
};

[[nodiscard]] CPostEffectTextureCreator* CreatePostEffectTextureCreator(IMemoryAllocator* allocator,
                                                                        CDX9GraphicsDevice* device,
                                                                        std::uint32_t poolSize);

struct S_PE_VALUE {
    std::uint32_t nameHash = 0;
    std::uint32_t semanticHash = 0;
    std::uint32_t index = 0;
    std::uint32_t type = 0;
    std::uint32_t count = 0;
    std::uint8_t changed = 0;
    S_PE_VALUE* next = nullptr;
    std::uint32_t size = 0;
    [[nodiscard]] std::uint8_t* Data() { return reinterpret_cast<std::uint8_t*>(this + 1); }
};

struct S_PE_CONTAINER_BINDING {
    std::uint32_t key = 0;
    CDX9Texture* texture = nullptr;
    const char* name = nullptr;
    const char* semantic = nullptr;
};

class CPostEffectParamContainer final : public CResource {
public:
    void OnLastRelease() override;

    [[nodiscard]] void* GetValueByName(const char* name, std::uint32_t* size, std::uint32_t* type,
                                       std::uint32_t* count) const;
    [[nodiscard]] void* GetValueBySemantic(const char* semantic, std::uint32_t* size, std::uint32_t* type,
                                           std::uint32_t* count) const;
    bool SetValueByName(const char* name, const void* data, std::uint32_t size);
    bool SetValueBySemantic(const char* semantic, const void* data, std::uint32_t size);
    bool SetValue(S_PE_VALUE* value, const void* data, std::uint32_t size);
    bool SetTextureByName(const char* name, const S_DX9_GD_TEX_CTX* binding);
    bool SwapTextureKeys(std::uint32_t a, std::uint32_t b);

    [[nodiscard]] S_PE_VALUE* FirstValue() const { return first_; }
    [[nodiscard]] std::uint32_t BindingCount() const { return bindingCount_; }
    [[nodiscard]] const S_PE_CONTAINER_BINDING& Binding(std::uint32_t i) const { return bindings_[i]; }
    [[nodiscard]] CPostEffect* Effect() const { return effect_; }

private:
    friend class CPostEffect;
    CPostEffectParamContainer() = default;
    ~CPostEffectParamContainer() override;
    S_PE_VALUE* AddValue(std::uint32_t size, const char* name, const char* semantic, std::uint32_t index,
                         std::uint32_t type, std::uint32_t count);
    [[nodiscard]] S_PE_VALUE* FindValue(std::uint32_t hash, bool semantic) const;

    IMemoryAllocator* allocator_ = nullptr;
    std::uint8_t* area_ = nullptr;
    std::uint32_t capacity_ = 0;
    std::uint32_t valueCount_ = 0;
    std::uint32_t used_ = 0;
    S_PE_VALUE* first_ = nullptr;
    S_PE_CONTAINER_BINDING* bindings_ = nullptr;
    std::uint32_t bindingCount_ = 0;
    CPostEffect* effect_ = nullptr;
};

}  // namespace vhgl
