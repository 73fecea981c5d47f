/*
 * Reads packs out of archive entries and checks the index before keeping it, so later lookups only
 * compare i with the count. Load keeps a whole entry by way of Adopt, and GetItem then points into
 * it; OpenIndex keeps just the index, and LoadItem fetches single items through entry_. Release
 * drops all of this state, and runs before new bytes are stored.
 */
#include "app/archive_pack.h"

#include <cstring>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/system/allocator.h"

namespace {

constexpr std::size_t kPairSize = 8;

std::uint32_t LoadU32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// The count and index lie in headerSize bytes; every item inside an entry of entrySize bytes.
bool CheckIndex(const std::uint8_t* bytes, std::size_t headerSize, std::uint64_t entrySize) {
    if (bytes == nullptr || headerSize < 4) return false;
    const std::uint32_t count = LoadU32(bytes);
    // Three items need 3 * 8 + 4 = 28 bytes. The product is 64-bit, so a huge count cannot wrap
    // into a small size.
    if (count == 0 || static_cast<std::uint64_t>(count) * kPairSize + 4 > headerSize) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t offset = LoadU32(bytes + 4 + kPairSize * i);
        const std::uint64_t size = LoadU32(bytes + 8 + kPairSize * i);
        // The first test keeps the subtraction from going below zero. In an entry of 110 bytes,
        // offset 100 with size 20 is refused, as only 10 bytes remain.
        if (offset > entrySize || size > entrySize - offset) return false;
    }
    return true;
}

}  // namespace

bool CheckPackImage(const void* bytes, std::size_t size) {
    return CheckIndex(static_cast<const std::uint8_t*>(bytes), size, size);
}

CArchivePack::~CArchivePack() { Release(); }

// Has no range check of its own: callers compare i with GetCount first, which is 0 while bytes_ is
// null.
std::uint32_t CArchivePack::Word(std::size_t at) const { return LoadU32(bytes_ + at); }

bool CArchivePack::Load(int entry) {
    Release();
    const std::uint32_t size = GetArchiveEntrySize(entry);
    void* bytes = LoadArchiveEntry(entry, nullptr, 0, 0);
    if (bytes == nullptr) return false;
    // On refusal Adopt has taken nothing, so the block is still this method's to free.
    if (!Adopt(bytes, size, nullptr, true)) {
        GameHeapFree(bytes);
        return false;
    }
    // Set after Adopt, whose Release puts entry_ back to -1.
    entry_ = entry;
    return true;
}

bool CArchivePack::OpenIndex(int entry) {
    Release();
    const std::uint32_t entrySize = GetArchiveEntrySize(entry);
    std::uint8_t countBytes[4];
    if (entrySize < 4 || LoadArchiveEntry(entry, countBytes, 0, 4) == nullptr) return false;
    const std::uint32_t count = LoadU32(countBytes);
    const std::uint64_t indexSize = static_cast<std::uint64_t>(count) * kPairSize + 4;
    if (count == 0 || indexSize > entrySize) return false;
    // Sized for the index alone; the items are checked against the entry's size, not against this
    // block.
    auto* bytes = static_cast<std::uint8_t*>(GameHeapAlloc(16, indexSize));
    if (bytes == nullptr) return false;
    // The count is read again with the index: it must not have changed.
    if (LoadArchiveEntry(entry, bytes, 0, indexSize) == nullptr || LoadU32(bytes) != count ||
        !CheckIndex(bytes, indexSize, entrySize)) {
        GameHeapFree(bytes);
        return false;
    }
    bytes_ = bytes;
    size_ = indexSize;
    entry_ = entry;
    allocator_ = nullptr;
    owns_ = true;
    indexOnly_ = true;
    return true;
}

bool CArchivePack::Adopt(void* bytes, std::size_t size, vhgl::IMemoryAllocator* allocator, bool owns) {
    // Checked before Release, so a refused image leaves the current pack in place and the bytes
    // with the caller.
    if (!CheckPackImage(bytes, size)) return false;
    Release();
    bytes_ = static_cast<std::uint8_t*>(bytes);
    size_ = size;
    allocator_ = allocator;
    owns_ = owns;
    indexOnly_ = false;
    return true;
}

std::uint32_t CArchivePack::GetCount() const { return bytes_ != nullptr ? Word(0) : 0; }

std::uint32_t CArchivePack::GetItemSize(std::uint32_t i) const {
    // Item i has its offset at 4 + 8 * i and its size at 8 + 8 * i; for item 2 these are bytes 20
    // and 24.
    return i < GetCount() ? Word(8 + kPairSize * i) : 0;
}

const void* CArchivePack::GetItem(std::uint32_t i) const {
    // An index-only pack holds no item bytes, so an offset would point outside the block.
    if (indexOnly_ || i >= GetCount()) return nullptr;
    return bytes_ + Word(4 + kPairSize * i);
}

void* CArchivePack::LoadItem(std::uint32_t i, void* buffer) {
    // Bytes adopted directly have entry_ -1 and no archive entry to read from.
    if (i >= GetCount() || entry_ < 0) return nullptr;
    const std::uint32_t offset = Word(4 + kPairSize * i);
    const std::uint32_t size = Word(8 + kPairSize * i);
    if (size == 0) return nullptr;
    // Remembers a block allocated here, so that a failed read never frees the caller's buffer.
    void* made = nullptr;
    if (buffer == nullptr) {
        made = GameHeapAlloc(16, size);
        if (made == nullptr) return nullptr;
        buffer = made;
    }
    if (LoadArchiveEntry(entry_, buffer, offset, size) == nullptr) {
        GameHeapFree(made);
        return nullptr;
    }
    return buffer;
}

void CArchivePack::Release() {
    if (bytes_ != nullptr && owns_) {
        if (allocator_ != nullptr) {
            allocator_->Free(bytes_);
        } else {
            GameHeapFree(bytes_);
        }
    }
    // Clearing the pointer makes a repeated Release do nothing, as when the destructor follows an
    // explicit call.
    bytes_ = nullptr;
    size_ = 0;
    entry_ = -1;
    allocator_ = nullptr;
    owns_ = false;
    indexOnly_ = false;
}
