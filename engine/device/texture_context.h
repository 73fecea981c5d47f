// Texture context lists and texture contexts. A texture pack is read into one list: its entries
// (one per texture, each bindable to a sampler stage) and the pack's parameter-block area, in one
// zero-filled allocation. A texture context names the entries of a list and holds one reference
// to it; game code binds a context's entries by index.
#pragma once

#include <cstdint>

#include "engine/device/texture.h"
#include "engine/system/resource.h"

namespace vhgl {

class CDX9GraphicsDevice;

// The list's count changes under the global resource lock.
struct S_DX9_GD_TEX_CTX_LIST final : public CSafeResource {
    S_DX9_GD_TEX_CTX_LIST() = default;
    ~S_DX9_GD_TEX_CTX_LIST() override;

    // Releases every entry's stand-in texture, leaves the device's list under the device lock and
    // gives the memory back.
    void OnLastRelease() override;

    [[nodiscard]] S_DX9_GD_TEX_CTX* Entry(std::uint32_t index) const {
        return index < entryCount ? &entries[index] : nullptr;
    }

    S_DX9_GD_TEX_CTX_LIST* previous = nullptr;  // the device's texture-context-list list
    S_DX9_GD_TEX_CTX_LIST* next = nullptr;
    std::uint32_t entryCount = 0;
    S_DX9_GD_TEX_CTX* entries = nullptr;  // behind the list
    // The parameter-block area, behind the entries, and its size (every block walk stays inside).
    std::uint8_t* area = nullptr;
    std::uint32_t areaSize = 0;

private:
    friend class CDX9GraphicsDevice;
};

class CDX9TexContext final : public CResource {
public:
    CDX9TexContext() = default;
    ~CDX9TexContext() override;

    [[nodiscard]] std::uint32_t GetCount() const { return count_; }
    [[nodiscard]] S_DX9_GD_TEX_CTX_LIST* GetList() const { return list_; }
    // Entry index of the list, or null.
    [[nodiscard]] S_DX9_GD_TEX_CTX* GetEntry(std::uint32_t index) const {
        return index < count_ ? entries_[index] : nullptr;
    }
    // Points slot index at an entry of another list (or at none); the slot holds no reference of
    // its own, so the owner of the entry outlives it. Nothing for an index out of range.
    void SetEntry(std::uint32_t index, S_DX9_GD_TEX_CTX* entry) {
        if (index < count_) entries_[index] = entry;
    }

    // Whether entry index has a tagged parameter block with the key; *data receives its payload,
    // *size its size in bytes. The device is not used.
    [[nodiscard]] bool FindParameter(std::uint32_t index, const CDX9GraphicsDevice* device, std::uint16_t key,
                                     const std::uint32_t** data, std::uint32_t* size) const;

    // Drops the list reference and gives the memory back.
    void OnLastRelease() override;

private:
    friend class CDX9GraphicsDevice;

    std::uint32_t count_ = 0;
    S_DX9_GD_TEX_CTX_LIST* list_ = nullptr;
    S_DX9_GD_TEX_CTX** entries_ = nullptr;  // count_ pointers, behind the context
};

// Bytes of a tagged parameter block's header.
inline constexpr std::uint32_t kParameterBlockHeaderSize = 4;

}  // namespace vhgl
