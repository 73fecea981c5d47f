/*
 * Builds texture contexts and the lists behind them, takes them apart on last release, and looks
 * up tagged parameter blocks. CreateTexContextList lays a list, its entries and its parameter area
 * out in one allocation, links it at the head of the device's chain, then makes a context whose
 * slots point at those entries. The context takes over the list's creation reference, so its own
 * last release drops the list too. The chain links change under the device lock.
 */
#include "engine/device/texture_context.h"

#include <cassert>
#include <cstddef>
#include <limits>
#include <new>

#include "engine/device/graphics_device.h"
#include "platform/gfx/device.h"

namespace vhgl {
namespace {

// The allocator takes its size as a signed 32-bit integer, so the 64-bit sums below are held
// against 2147483647 before the cast.
constexpr std::uint64_t kLargestAllocation = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

std::uint16_t BlockKey(const std::uint8_t* block) { return static_cast<std::uint16_t>(block[0] | block[1] << 8); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lists

S_DX9_GD_TEX_CTX_LIST::~S_DX9_GD_TEX_CTX_LIST() = default;

void S_DX9_GD_TEX_CTX_LIST::OnLastRelease() {
    CDX9GraphicsDevice* device = GetGraphicsDevice();
    assert(device != nullptr && "a texture list outlived its device");
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        if (entries[i].platformTexture != nullptr) entries[i].platformTexture->Release();
        entries[i].platformTexture = nullptr;
    }
    device->LockDevice();
    // Without a previous list this one is either the head or not linked at all; the comparison
    // leaves the head alone in the second case.
    if (previous != nullptr) {
        previous->next = next;
    } else if (device->TexContextLists() == this) {
        device->TexContextLists() = next;
    }
    if (next != nullptr) next->previous = previous;
    previous = nullptr;
    next = nullptr;
    device->UnlockDevice();
    IMemoryAllocator* allocator = device->GetAllocator();
    this->~S_DX9_GD_TEX_CTX_LIST();
    allocator->Free(this);
}

// ---------------------------------------------------------------------------------------------
// Contexts

CDX9TexContext::~CDX9TexContext() = default;

void CDX9TexContext::OnLastRelease() {
    CDX9GraphicsDevice* device = GetGraphicsDevice();
    assert(device != nullptr && "a texture context outlived its device");
    S_DX9_GD_TEX_CTX_LIST* list = list_;
    list_ = nullptr;
    if (list != nullptr) list->Release();
    IMemoryAllocator* allocator = device->GetAllocator();
    this->~CDX9TexContext();
    allocator->Free(this);
}

// Walks the blocks from the entry's first one until the key matches, a block has its last flag
// set, or the area ends. With duplicate keys the first block wins. On failure *data and *size are
// left untouched, and either pointer may be null.
bool CDX9TexContext::FindParameter(std::uint32_t index, const CDX9GraphicsDevice* device, std::uint16_t key,
                                   const std::uint32_t** data, std::uint32_t* size) const {
    const S_DX9_GD_TEX_CTX* entry = GetEntry(index);
    if (entry == nullptr || entry->parameters == nullptr || list_ == nullptr || list_->area == nullptr) return false;
    // The walk never leaves the pack's area, whatever its blocks claim.
    const std::uint8_t* block = entry->parameters;
    const std::uint8_t* const begin = list_->area;
    const std::uint8_t* const end = begin + list_->areaSize;
    // An entry put in through SetEntry from another list has its blocks outside this area, so it
    // reads as having none.
    if (block < begin || block >= end) return false;
    while (static_cast<std::size_t>(end - block) >= kParameterBlockHeaderSize) {
        // The size byte counts 32-bit words: 3 means 12 payload bytes, and the next block then
        // starts 16 bytes on.
        const std::uint32_t payload = std::uint32_t{block[2]} * 4;
        if (static_cast<std::size_t>(end - block) < kParameterBlockHeaderSize + payload) return false;
        if (BlockKey(block) == key) {
            if (data != nullptr) *data = reinterpret_cast<const std::uint32_t*>(block + kParameterBlockHeaderSize);
            if (size != nullptr) *size = payload;
            return true;
        }
        if (block[3] != 0) return false;
        block += kParameterBlockHeaderSize + payload;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Creation on the device

CDX9TexContext* CDX9GraphicsDevice::CreateTexContextList(std::uint32_t entryCount, std::uint32_t entries,
                                                         std::uint32_t areaSize) {
    // entries sizes the list, entryCount the context's slots; with entries 0 there is no list and
    // every slot starts null.
    S_DX9_GD_TEX_CTX_LIST* list = nullptr;
    if (entries != 0) {
        static_assert(sizeof(S_DX9_GD_TEX_CTX_LIST) % alignof(S_DX9_GD_TEX_CTX) == 0);
        // Widened first, since a 32-bit product could wrap to a small size that passes the check.
        const std::uint64_t entryBytes = std::uint64_t{entries} * sizeof(S_DX9_GD_TEX_CTX);
        const std::uint64_t bytes = sizeof(S_DX9_GD_TEX_CTX_LIST) + entryBytes + areaSize;
        if (bytes > kLargestAllocation) return nullptr;
        void* memory = allocator_->AllocZero(static_cast<std::int32_t>(bytes), kDeviceTag);
        if (memory == nullptr) return nullptr;
        list = new (memory) S_DX9_GD_TEX_CTX_LIST();
        auto* base = static_cast<std::byte*>(memory) + sizeof(S_DX9_GD_TEX_CTX_LIST);
        list->entries = reinterpret_cast<S_DX9_GD_TEX_CTX*>(base);
        for (std::uint32_t i = 0; i < entries; ++i) new (&list->entries[i]) S_DX9_GD_TEX_CTX();
        list->entryCount = entries;
        list->area = areaSize != 0 ? reinterpret_cast<std::uint8_t*>(base + entryBytes) : nullptr;
        list->areaSize = areaSize;
        (void)CSafeResource::LockedAddRef(*list);

        LockDevice();
        list->next = texContextLists_;
        if (texContextLists_ != nullptr) texContextLists_->previous = list;
        texContextLists_ = list;
        UnlockDevice();
    }

    static_assert(sizeof(CDX9TexContext) % alignof(S_DX9_GD_TEX_CTX*) == 0);
    const std::uint64_t bytes = sizeof(CDX9TexContext) + std::uint64_t{entryCount} * sizeof(S_DX9_GD_TEX_CTX*);
    void* memory =
        bytes <= kLargestAllocation ? allocator_->AllocZero(static_cast<std::int32_t>(bytes), kDeviceTag) : nullptr;
    if (memory == nullptr) {
        // Drops the creation reference; the last release also takes the list out of the device's
        // chain again.
        if (list != nullptr) list->Release();
        return nullptr;
    }
    auto* context = new (memory) CDX9TexContext();
    context->SetRefCount(1);
    context->count_ = entryCount;
    context->list_ = list;
    context->entries_ = reinterpret_cast<S_DX9_GD_TEX_CTX**>(static_cast<std::byte*>(memory) + sizeof(CDX9TexContext));
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        // Entry gives null past the list's end: with 5 slots over 3 entries, slots 3 and 4 start
        // empty.
        context->entries_[i] = list != nullptr ? list->Entry(i) : nullptr;
    }
    return context;
}

}  // namespace vhgl
