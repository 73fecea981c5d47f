// A list of record pointers of fixed capacity that a candidate holds: it never owns the records,
// and copying one list into another copies the pointers one by one without allocating.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

template <class T, std::size_t N>
class CRecordList {
public:
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] static constexpr std::size_t capacity() { return N; }
    [[nodiscard]] T* operator[](std::size_t i) const { return items_[i]; }
    [[nodiscard]] T* front() const { return size_ == 0 ? nullptr : items_[0]; }
    [[nodiscard]] T* const* begin() const { return items_.data(); }
    [[nodiscard]] T* const* end() const { return items_.data() + size_; }
    [[nodiscard]] T** begin() { return items_.data(); }
    [[nodiscard]] T** end() { return items_.data() + size_; }
    void clear() { size_ = 0; }
    // False when the list is full.
    bool push_back(T* item) {
        if (size_ == N) return false;
        items_[size_++] = item;
        return true;
    }
    void CopyFrom(const CRecordList& other) {
        size_ = other.size_;
        for (std::size_t i = 0; i < size_; ++i) items_[i] = other.items_[i];
    }
    // As many of the list's entries as fit.
    void AssignFrom(const std::vector<T*>& list) {
        clear();
        for (T* item : list)
            if (!push_back(item)) break;
    }
    [[nodiscard]] std::vector<T*> ToVector() const { return std::vector<T*>(begin(), end()); }

private:
    std::array<T*, N> items_{};
    std::size_t size_ = 0;
};
