// Packs of items inside archive entries: a 32-bit item count N, N pairs (32-bit offset, 32-bit
// size) counted from the start of the entry, then the items. A pack is loaded whole, or only
// its count and index so that single items can be read from the archive on their own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vhgl {
class IMemoryAllocator;
}

// The pack image of size bytes checks: a nonzero count whose index fits, and every item inside.
[[nodiscard]] bool CheckPackImage(const void* bytes, std::size_t size);

class CArchivePack {
public:
    CArchivePack() = default;
    // Release.
    ~CArchivePack();
    CArchivePack(const CArchivePack&) = delete;
    CArchivePack& operator=(const CArchivePack&) = delete;

    // The whole entry; false (nothing kept) when it cannot be loaded or is not a pack.
    [[nodiscard]] bool Load(int entry);
    // Only the count and the index of the entry; false (nothing kept) for a count of 0, an index
    // beyond the entry or an item outside it.
    [[nodiscard]] bool OpenIndex(int entry);

    // 0 when nothing is loaded.
    [[nodiscard]] std::uint32_t GetCount() const;
    // 0 for an index out of range.
    [[nodiscard]] std::uint32_t GetItemSize(std::uint32_t i) const;
    // The item inside a pack loaded whole; null when the pack is index-only or i is out of range.
    [[nodiscard]] const void* GetItem(std::uint32_t i) const;
    // Reads item i from the archive into buffer (null: a new game-heap block of its size, which
    // the caller frees with GameHeapFree). Null on failure.
    [[nodiscard]] void* LoadItem(std::uint32_t i, void* buffer);
    // Frees the bytes when owned (through their allocator, or the game heap); entry -1.
    void Release();

    // Takes bytes loaded elsewhere (whole pack); the pack owns them when owns is set and then
    // frees them through the allocator (null: the game heap). False (nothing taken) when they do
    // not check.
    [[nodiscard]] bool Adopt(void* bytes, std::size_t size, vhgl::IMemoryAllocator* allocator, bool owns);

    [[nodiscard]] int Entry() const { return entry_; }
    [[nodiscard]] bool IsIndexOnly() const { return indexOnly_; }
    [[nodiscard]] const void* Bytes() const { return bytes_; }

private:
    [[nodiscard]] std::uint32_t Word(std::size_t at) const;

    std::uint8_t* bytes_ = nullptr;
    std::size_t size_ = 0;
    int entry_ = -1;
    vhgl::IMemoryAllocator* allocator_ = nullptr;
    bool owns_ = false;
    bool indexOnly_ = false;
};
