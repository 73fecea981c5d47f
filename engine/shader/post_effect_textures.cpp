// The post-effect texture list, texture creator and parameter container.
#include "engine/shader/post_effect_textures.h"

#include <cstring>
#include <new>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/shader/post_effect.h"
#include "engine/shader/post_effect_internal.h"
#include "engine/shader/post_effect_shader.h"
#include "engine/shader/shader_hash.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

// Record size rounded up to a multiple of 8, so a payload this far behind an 8-byte aligned record
// is aligned too. A 44-byte record would give 48. The capacity sum, AddValue and the payload
// accesses must all use this same offset.
constexpr std::uint32_t kValueHeader = (sizeof(S_PE_VALUE) + 7) & ~7u;
constexpr std::uint32_t kTexturesInputSceneHash = HashName("INPUT_SCENE");

// 12 gives 16, while 16 and 0 stay as they are.
std::uint32_t Round8(std::uint32_t n) { return (n + 7u) & ~7u; }

}  // namespace

// --- texture list --------------------------------------------------------------------------

CPostEffectTextureList::CPostEffectTextureList(std::uint32_t capacity)
    : capacity_(capacity), entries_(reinterpret_cast<S_PE_LIST_ENTRY*>(this + 1)) {
    // The entries lie directly behind the object, so whoever places a list must provide room for
    // capacity_ entries after it. The initial reference belongs to the creator.
    SetRefCount(1);
    for (std::uint32_t i = 0; i < capacity_; ++i) new (entries_ + i) S_PE_LIST_ENTRY();
}

CPostEffectTextureList::~CPostEffectTextureList() {
    for (std::uint32_t i = 0; i < capacity_; ++i) {
        if (entries_[i].texture != nullptr) entries_[i].texture->Release();
        entries_[i].texture = nullptr;
    }
}

// Runs the destructor but frees nothing; the memory stays with whoever supplied it, unlike the
// creator and the container below, which free themselves.
void CPostEffectTextureList::OnLastRelease() { this->~CPostEffectTextureList(); }

// Updates the entry that already has the key, otherwise takes the next one at inUse_. With
// capacity 2, keys 7 and 9 fill the list, a second Set for 7 rewrites its entry, and key 4 returns
// false with nothing changed.
bool CPostEffectTextureList::Set(std::uint32_t key, CDX9Texture* texture, const char* name, const char* semantic) {
    S_PE_LIST_ENTRY* entry = nullptr;
    for (std::uint32_t i = 0; i < capacity_ && entry == nullptr; ++i) {
        if (entries_[i].key == key) entry = &entries_[i];
    }
    if (entry == nullptr) {
        if (inUse_ >= capacity_) return false;
        entry = &entries_[inUse_++];
        entry->key = key;
    }
    entry->name = name;
    entry->semantic = semantic;
    // The hashes must follow the strings, since SetInput and EntryBySemantic compare hashes only.
    entry->nameHash = HashName(name);
    entry->semanticHash = HashName(semantic);
    pe::Hold(entry->texture, texture);
    return true;
}

// Swaps the texture of the first entry with the input-scene semantic and leaves its key and names
// alone. False means the list has no such entry.
bool CPostEffectTextureList::SetInput(CDX9Texture* texture) {
    for (std::uint32_t i = 0; i < capacity_; ++i) {
        if (entries_[i].semanticHash == kTexturesInputSceneHash) {
            pe::Hold(entries_[i].texture, texture);
            return true;
        }
    }
    return false;
}

// Null comes back both for an unknown key and for an entry that had no texture, so the result
// alone does not tell whether the replacement took place.
CDX9Texture* CPostEffectTextureList::ReplaceByKey(std::uint32_t key, CDX9Texture* texture) {
    for (std::uint32_t i = 0; i < capacity_; ++i) {
        if (entries_[i].key != key) continue;
        CDX9Texture* previous = entries_[i].texture;
        // The new reference is taken before the old one is dropped; otherwise replacing a texture
        // with itself could destroy it in between.
        if (texture != nullptr) texture->AddRef();
        entries_[i].texture = texture;
        // The caller gets the previous texture back without a reference of its own; the texture
        // stays alive through whoever else holds it (the functor's level records).
        if (previous != nullptr) previous->Release();
        return previous;
    }
    return nullptr;
}

// Negative keys stand for no texture. Without the early return, -1 would be compared as
// 0xFFFFFFFF. The result carries no added reference.
CDX9Texture* CPostEffectTextureList::Find(std::int32_t key) const {
    if (key < 0) return nullptr;
    for (std::uint32_t i = 0; i < capacity_; ++i) {
        if (entries_[i].key == static_cast<std::uint32_t>(key)) return entries_[i].texture;
    }
    return nullptr;
}

// Entries with the free key are skipped even if their hash matches. The pointer leads into the
// list's own storage, so a later Set on that key changes what it shows.
const S_PE_LIST_ENTRY* CPostEffectTextureList::EntryBySemantic(std::uint32_t semanticHash) const {
    for (std::uint32_t i = 0; i < capacity_; ++i) {
        if (entries_[i].key != kPostEffectFreeKey && entries_[i].semanticHash == semanticHash) return &entries_[i];
    }
    return nullptr;
}

CDX9Texture* CPostEffectTextureList::FindBySemantic(std::uint32_t semanticHash) const {
    const S_PE_LIST_ENTRY* entry = EntryBySemantic(semanticHash);
    return entry != nullptr ? entry->texture : nullptr;
}

// --- texture creator -----------------------------------------------------------------------

void IPostEffectTextureCreator::ResetUsage() {}
void IPostEffectTextureCreator::EndTextureCreation() {}

// Object and slots share one allocation. Slots 0 to 2 are addressed directly by kind, and the pool
// starts at slot 3: a poolSize of 8 gives 11 slots with the pool in 3 to 10. The caller owns the
// first reference.
CPostEffectTextureCreator* CreatePostEffectTextureCreator(IMemoryAllocator* allocator, CDX9GraphicsDevice* device,
                                                          std::uint32_t poolSize) {
    allocator = ResolveAllocator(allocator);
    // The limit is tested before the size is computed, which keeps the sum small enough for the
    // 32-bit casts. A poolSize of 0 is accepted and means nothing is pooled.
    if (allocator == nullptr || device == nullptr || poolSize > 4096) return nullptr;
    const std::uint32_t size =
        static_cast<std::uint32_t>(sizeof(CPostEffectTextureCreator) + (poolSize + 3) * sizeof(S_PE_CREATOR_SLOT));
    void* memory = allocator->AllocZero(static_cast<std::int32_t>(size), kPostEffectTag);
    if (memory == nullptr) return nullptr;
    auto* creator = new (memory) CPostEffectTextureCreator();
    creator->SetRefCount(1);
    creator->allocator_ = allocator;
    device->AddRef();
    creator->device_ = device;
    creator->poolSize_ = poolSize;
    creator->slots_ = reinterpret_cast<S_PE_CREATOR_SLOT*>(creator + 1);
    for (std::uint32_t i = 0; i < poolSize + 3; ++i) new (creator->slots_ + i) S_PE_CREATOR_SLOT();
    return creator;
}

// Slot textures are released first and the device last, so the device reference is still held
// while they go.
CPostEffectTextureCreator::~CPostEffectTextureCreator() {
    for (std::uint32_t i = 0; slots_ != nullptr && i < poolSize_ + 3; ++i) {
        if (slots_[i].texture != nullptr) slots_[i].texture->Release();
        slots_[i].texture = nullptr;
    }
    if (device_ != nullptr) device_->Release();
}

void CPostEffectTextureCreator::OnLastRelease() {
    // The member cannot be read once the destructor has run, so the allocator is copied out first.
    IMemoryAllocator* allocator = allocator_;
    this->~CPostEffectTextureCreator();
    allocator->Free(this);
}

// Bit 0 marks a slot as taken. Clearing it keeps the textures, so a later Create with equal
// properties hands them out again; call this only when the earlier users are done with their
// contents.
void CPostEffectTextureCreator::ResetUsage() {
    for (std::uint32_t i = 0; i < poolSize_ + 3; ++i) slots_[i].flags &= ~1u;
}

// Returns the first pool slot whose texture agrees in all four properties; nothing larger or
// similar is accepted. With free set, taken slots are passed over.
S_PE_CREATOR_SLOT* CPostEffectTextureCreator::Match(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                                                    std::uint8_t srgb, bool free) {
    for (std::uint32_t i = 3; i < poolSize_ + 3; ++i) {
        S_PE_CREATOR_SLOT& slot = slots_[i];
        const CDX9Texture* t = slot.texture;
        if (t == nullptr || (free && (slot.flags & 1u) != 0)) continue;
        if (t->entry.width == width && t->entry.height == height && t->entry.FormatCode() == format &&
            pe::FirstSurfaceSrgb(t) == srgb) {
            return &slot;
        }
    }
    return nullptr;
}

// Kinds 0 to 2 return the fixed slot's texture and ignore the size and format, kind 3 goes through
// the pool, kind 4 makes a new texture each time, and other kinds give null. The caller must
// release whatever is returned.
CDX9Texture* CPostEffectTextureCreator::Create(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                                               std::uint8_t srgb, std::uint8_t renderTarget, std::uint8_t plain,
                                               std::uint32_t kind) {
    if (kind <= 2) {
        CDX9Texture* t = slots_[kind].texture;
        if (t != nullptr) t->AddRef();
        return t;
    }
    if (kind == 3) {
        if (S_PE_CREATOR_SLOT* slot = Match(width, height, format, srgb, true)) {
            slot->flags |= 1u;
            slot->texture->AddRef();
            return slot->texture;
        }
        CDX9Texture* t = device_->CreateTextureWithSurfaces(width, height, 1, format, 0, srgb);
        // The pool takes its own reference here, while the creation reference goes to the caller.
        // With an empty pool the call does nothing and the caller is the sole owner.
        if (t != nullptr) SetSlotTexture(t, 3);
        return t;
    }
    if (kind == 4) {
        // Kind 4 textures are not entered in the pool, so Find and ResetUsage do not see them.
        if (renderTarget != 0) return device_->CreateTextureWithSurfaces(width, height, 1, format, 0, srgb);
        return device_->CreateTexture(width, height, 1, format, plain != 0 ? 1 : 0);
    }
    return nullptr;
}

// Only looks: the slot is not marked as taken and no reference is added, so a following Create may
// hand out the same texture.
CDX9Texture* CPostEffectTextureCreator::Find(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                                             std::uint8_t srgb) {
    S_PE_CREATOR_SLOT* slot = Match(width, height, format, srgb, true);
    return slot != nullptr ? slot->texture : nullptr;
}

void CPostEffectTextureCreator::SetSlotTexture(CDX9Texture* texture, std::uint32_t kind) {
    if (kind <= 2) {
        pe::Hold(slots_[kind].texture, texture);
        return;
    }
    if (kind != 3 || poolSize_ == 0) return;
    S_PE_CREATOR_SLOT* slot = nullptr;
    for (std::uint32_t i = 3; i < poolSize_ + 3 && slot == nullptr; ++i) {
        if (slots_[i].texture == nullptr) slot = &slots_[i];
    }
    // The taken bit is not considered, so each further overflow replaces slot 3 again. The pool
    // loses track of the old texture, which lives on through any other holder's reference.
    if (slot == nullptr) slot = &slots_[3];  // a full pool gives up its first slot
    pe::Hold(slot->texture, texture);
    slot->flags |= 1u;
}

// --- parameter container -------------------------------------------------------------------

CPostEffectParamContainer* CPostEffect::CreateParamContainer(std::uint32_t extraBytes) {
    CPostEffectSystem* system = GetPostEffectSystem();
    const CPostEffectShader& shader = *shader_;
    // The sum is kept in 64 bits so that large sizes cannot wrap before the limit check. It must
    // reserve space for every value the loops below add, or AddValue fails; extraBytes is left
    // over for values added later.
    std::uint64_t capacity = extraBytes;
    std::uint32_t privateCount = 0;
    for (std::uint32_t i = 0; i < shader.ParamCount(); ++i) {
        if (shader.Param(i).exposed != 0) capacity += kValueHeader + Round8(shader.Param(i).size);
    }
    for (std::uint32_t i = 0; i < shader.TextureCount(); ++i) {
        if (shader.Texture(i).kind == 5) capacity += kValueHeader + 8;
        if (shader.Texture(i).kind == 4) ++privateCount;
    }
    const std::uint64_t bindingBytes = std::uint64_t{privateCount} * sizeof(S_PE_CONTAINER_BINDING);
    // Keeps the binding array, which follows the value area, at a multiple of 8 from its start. A
    // sum of 138 becomes 144.
    capacity = (capacity + 7) & ~std::uint64_t{7};
    const std::uint64_t total = sizeof(CPostEffectParamContainer) + capacity + bindingBytes;
    // Above this limit the cast to a signed 32-bit size could turn negative.
    if (total > 0x7FFFFFF0u) return nullptr;
    void* memory = allocator_->AllocZero(static_cast<std::int32_t>(total), kPostEffectTag);
    if (memory == nullptr) return nullptr;
    auto* c = new (memory) CPostEffectParamContainer();
    c->SetRefCount(1);
    c->allocator_ = allocator_;
    // The container keeps its effect alive because SetValue reads parameter descriptions through
    // effect_. It must be set before the defaults are written below; the destructor drops the
    // reference.
    AddRef();
    c->effect_ = this;
    c->area_ = reinterpret_cast<std::uint8_t*>(c + 1);
    c->capacity_ = static_cast<std::uint32_t>(capacity);
    c->bindings_ = reinterpret_cast<S_PE_CONTAINER_BINDING*>(c->area_ + capacity);
    bool ok = true;
    for (std::uint32_t i = 0; i < shader.ParamCount() && ok; ++i) {
        const S_PE_PARAM_RECORD& p = shader.Param(i);
        if (p.exposed == 0) continue;
        S_PE_VALUE* v = c->AddValue(p.size, shader.String(p.name), shader.String(p.semantic), i, p.type,
                                    p.elementCount);
        std::uint32_t size = 0;
        const std::uint8_t* def = shader.GetParamDefault(i, &size);
        // A missing default or one of the wrong size fails the whole creation. Defaults pass
        // through SetValue, so they start out marked as changed.
        ok = v != nullptr && c->SetValue(v, def, size);
    }
    for (std::uint32_t i = 0; i < shader.TextureCount() && ok; ++i) {
        const S_PE_TEXTURE_RECORD& t = shader.Texture(i);
        if (t.kind != 5) continue;
        // The payload is a single pointer, null until SetTextureByName fills it.
        ok = c->AddValue(sizeof(void*), shader.String(t.name), shader.String(t.semantic), i, kPeTypeTexture, 1) !=
             nullptr;
    }
    for (std::uint32_t i = 0; i < shader.TextureCount() && ok; ++i) {
        const S_PE_TEXTURE_RECORD& t = shader.Texture(i);
        if (t.kind != 4) continue;
        // Without a system, an effect that has kind 4 textures gets no container; one without them
        // is unaffected.
        CDX9Texture* target = system != nullptr ? system->CreateTarget(this, i) : nullptr;
        if (target == nullptr) {
            ok = false;
            break;
        }
        S_PE_CONTAINER_BINDING& b = c->bindings_[c->bindingCount_++];
        b.key = i;
        b.texture = target;  // the creation reference
        b.name = shader.String(t.name);
        b.semantic = shader.String(t.semantic);
    }
    if (!ok) {
        // Drops the only reference, which releases the targets bound so far and the effect, then
        // frees the memory.
        c->Release();
        return nullptr;
    }
    return c;
}

CPostEffectParamContainer::~CPostEffectParamContainer() {
    // Counts only bindings that were filled, so a container abandoned halfway through creation is
    // handled too. Texture pointers stored as values hold no reference and are left alone.
    for (std::uint32_t i = 0; i < bindingCount_; ++i) {
        if (bindings_[i].texture != nullptr) bindings_[i].texture->Release();
        bindings_[i].texture = nullptr;
    }
    if (effect_ != nullptr) effect_->Release();
}

void CPostEffectParamContainer::OnLastRelease() {
    IMemoryAllocator* allocator = allocator_;
    this->~CPostEffectParamContainer();
    allocator->Free(this);
}

// Carves the value from the unused end of the area, so existing values do not move and their
// pointers stay valid as long as the container. A 12-byte value takes the header plus 16 bytes. On
// lack of space nothing changes.
S_PE_VALUE* CPostEffectParamContainer::AddValue(std::uint32_t size, const char* name, const char* semantic,
                                                std::uint32_t index, std::uint32_t type, std::uint32_t count) {
    const std::uint64_t need = std::uint64_t{kValueHeader} + Round8(size);
    if (used_ + need > capacity_) return nullptr;
    auto* v = new (area_ + used_) S_PE_VALUE();
    v->nameHash = HashName(name);
    v->semanticHash = HashName(semantic);
    v->index = index;
    v->type = type;
    v->count = count;
    v->size = size;
    std::memset(reinterpret_cast<std::uint8_t*>(v) + kValueHeader, 0, Round8(size));
    // Appending at the tail keeps the order of addition, which decides what FindValue returns when
    // two values share a hash.
    if (first_ == nullptr) {
        first_ = v;
    } else {
        S_PE_VALUE* last = first_;
        while (last->next != nullptr) last = last->next;
        last->next = v;
    }
    used_ += static_cast<std::uint32_t>(need);
    ++valueCount_;
    return v;
}

S_PE_VALUE* CPostEffectParamContainer::FindValue(std::uint32_t hash, bool semantic) const {
    for (S_PE_VALUE* v = first_; v != nullptr; v = v->next) {
        if ((semantic ? v->semanticHash : v->nameHash) == hash) return v;
    }
    return nullptr;
}

namespace {
void* ValueOut(S_PE_VALUE* v, std::uint32_t* size, std::uint32_t* type, std::uint32_t* count) {
    // The outputs are reset before the null check, so a failed lookup leaves defined values
    // instead of stale ones. Each output pointer may be null.
    if (size != nullptr) *size = 0;
    if (type != nullptr) *type = 0x7FFFFFFFu;
    if (count != nullptr) *count = 0;
    if (v == nullptr) return nullptr;
    if (type != nullptr) *type = v->type;
    if (count != nullptr) *count = v->count;
    // A count of 0 means a single element: with 16-byte elements, counts 0 and 1 both give 16 and
    // count 3 gives 48.
    if (size != nullptr) *size = PeTypeElementSize(v->type) * (v->count == 0 ? 1u : v->count);
    // This is the live payload, and writing through it does not set the changed mark that SetValue
    // sets.
    return reinterpret_cast<std::uint8_t*>(v) + kValueHeader;
}
}  // namespace

void* CPostEffectParamContainer::GetValueByName(const char* name, std::uint32_t* size, std::uint32_t* type,
                                                std::uint32_t* count) const {
    return ValueOut(name != nullptr ? FindValue(HashName(name), false) : nullptr, size, type, count);
}

void* CPostEffectParamContainer::GetValueBySemantic(const char* semantic, std::uint32_t* size, std::uint32_t* type,
                                                    std::uint32_t* count) const {
    return ValueOut(semantic != nullptr ? FindValue(HashName(semantic), true) : nullptr, size, type, count);
}

// Texture values are refused because their payload is a pointer, which SetTextureByName writes.
bool CPostEffectParamContainer::SetValue(S_PE_VALUE* value, const void* data, std::uint32_t size) {
    if (value == nullptr || data == nullptr || value->type == kPeTypeTexture) return false;
    S_PE_PARAM_DESC desc;
    // The size must equal the described one exactly, so 12 bytes for a 16-byte parameter are
    // rejected and the old value stays. The second bound keeps the copy inside the payload.
    if (!effect_->Shader()->GetParamDesc(value->index, &desc) || desc.size != size || size > value->size) return false;
    std::memcpy(reinterpret_cast<std::uint8_t*>(value) + kValueHeader, data, size);
    value->changed = 1;
    return true;
}

bool CPostEffectParamContainer::SetValueByName(const char* name, const void* data, std::uint32_t size) {
    return name != nullptr && SetValue(FindValue(HashName(name), false), data, size);
}

bool CPostEffectParamContainer::SetValueBySemantic(const char* semantic, const void* data, std::uint32_t size) {
    return semantic != nullptr && SetValue(FindValue(HashName(semantic), true), data, size);
}

bool CPostEffectParamContainer::SetTextureByName(const char* name, const S_DX9_GD_TEX_CTX* binding) {
    S_PE_VALUE* v = name != nullptr ? FindValue(HashName(name), false) : nullptr;
    if (v == nullptr || v->type != kPeTypeTexture || v->index >= effect_->Shader()->TextureCount()) return false;
    // Copies the pointer itself, not the structure it points to, so the caller must keep the
    // binding alive while the value refers to it. A null binding is stored as null.
    std::memcpy(reinterpret_cast<std::uint8_t*>(v) + kValueHeader, &binding, sizeof binding);
    v->changed = 1;
    return true;
}

// Exchanges the keys and leaves the textures in place, so no reference count changes: after
// swapping 2 and 5, key 2 names the texture that 5 named before.
bool CPostEffectParamContainer::SwapTextureKeys(std::uint32_t a, std::uint32_t b) {
    S_PE_CONTAINER_BINDING* ba = nullptr;
    S_PE_CONTAINER_BINDING* bb = nullptr;
    for (std::uint32_t i = 0; i < bindingCount_; ++i) {
        if (bindings_[i].key == a) ba = &bindings_[i];
        if (bindings_[i].key == b) bb = &bindings_[i];
    }
    // Both entries are located before either key is written, so a missing key leaves the bindings
    // unchanged.
    if (ba == nullptr || bb == nullptr) return false;
    ba->key = b;
    bb->key = a;
    return true;
}

}  // namespace vhgl
