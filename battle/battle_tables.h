// Fixed pointer tables of the battle: tables of 10, 20 and 300 entries that hold their pointers
// from the front and end at the first empty (null) entry. A 20-entry table is followed by one
// more entry that always stays empty, so that a removal moves it into the last place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/system/allocator.h"

namespace battle_table_detail {
template <std::size_t N, class T>
int AddToTable(T** table, T* entry) {
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i] != nullptr) continue;
        table[i] = entry;
        return static_cast<int>(i);
    }
    return static_cast<int>(N);
}
template <std::size_t N, class T>
int CountLeading(T* const* table) {
    std::size_t n = 0;
    while (n < N && table[n] != nullptr) ++n;
    return static_cast<int>(n);
}
}  // namespace battle_table_detail

// The first empty of the 10 entries takes the pointer; its index, or 10 when the table is full.
template <class T>
int AddToTable10(T** table, T* entry) {
    return battle_table_detail::AddToTable<10>(table, entry);
}
// The same for 20 entries (20 when full).
template <class T>
int AddToTable20(T** table, T* entry) {
    return battle_table_detail::AddToTable<20>(table, entry);
}
// The pointer is taken out of the leading entries of a 20-entry table (of 21 places, the last
// always empty) and the entries behind it move one place down in order; false when it was not
// there, and then nothing changes.
template <class T>
bool RemoveFromTable20(T** table, const T* entry) {
    for (std::size_t i = 0; i < 20 && table[i] != nullptr; ++i) {
        if (table[i] != entry) continue;
        for (std::size_t j = i; j < 20; ++j) table[j] = table[j + 1];
        table[20] = nullptr;
        return true;
    }
    return false;
}
// The entries before the first empty one (at most 20, or 300).
template <class T>
[[nodiscard]] int CountLeadingEntries20(T* const* table) {
    return battle_table_detail::CountLeading<20>(table);
}
template <class T>
[[nodiscard]] int CountLeadingEntries300(T* const* table) {
    return battle_table_detail::CountLeading<300>(table);
}

// The array of a battle pool: count + 1 elements from an allocator, filled from the front. A new
// set-up frees the array held before; a full array drops what is appended.
template <class T>
class CBattlePoolArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr std::uint32_t kCategory = 44;
    CBattlePoolArray() = default;
    CBattlePoolArray(const CBattlePoolArray&) = delete;
    CBattlePoolArray& operator=(const CBattlePoolArray&) = delete;
    ~CBattlePoolArray() { Release(); }

    // False (and nothing held) without an allocator, for a negative count or when the
    // allocation fails.
    bool Setup(vhgl::IMemoryAllocator* from, int count) {
        Release();
        if (from == nullptr || count < 0) return false;
        const auto bytes = static_cast<std::int64_t>(sizeof(T)) * (static_cast<std::int64_t>(count) + 1);
        if (bytes > INT32_MAX) return false;
        void* block = from->AllocZero(static_cast<std::int32_t>(bytes), vhgl::S_ALLOC_TAG{kCategory, 0});
        if (block == nullptr) return false;
        items_ = static_cast<T*>(block);
        allocator_ = from;
        capacity_ = count;
        size_ = 0;
        return true;
    }
    void Append(const T& item) {
        if (items_ == nullptr || size_ >= capacity_) return;
        std::memcpy(static_cast<void*>(&items_[size_]), &item, sizeof(T));
        ++size_;
    }
    void Release() {
        if (allocator_ != nullptr && items_ != nullptr) allocator_->Free(items_);
        items_ = nullptr;
        allocator_ = nullptr;
        capacity_ = 0;
        size_ = 0;
    }
    [[nodiscard]] int Size() const { return size_; }
    [[nodiscard]] int Capacity() const { return capacity_; }
    [[nodiscard]] const T* Data() const { return items_; }

private:
    T* items_ = nullptr;
    vhgl::IMemoryAllocator* allocator_ = nullptr;
    int capacity_ = 0;
    int size_ = 0;
};
