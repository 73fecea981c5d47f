// A list of record ids of fixed capacity, kept in place: no allocation, so building it cannot
// fail halfway and clearing it costs nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "data/data_object.h"

template <std::size_t Capacity>
class RecordIdList {
public:
    static constexpr std::size_t kCapacity = Capacity;

    // Appends an id; false (and nothing stored) when the list is full.
    [[nodiscard]] bool Add(std::uint16_t id) {
        if (size_ >= Capacity) return false;
        ids_[size_++] = id;
        return true;
    }
    // Puts an id in before the first larger one, so that a list kept this way stays in id order;
    // false (and nothing stored) when the list is full.
    [[nodiscard]] bool AddInIdOrder(std::uint16_t id) {
        if (size_ >= Capacity) return false;
        std::size_t at = size_;
        while (at > 0 && ids_[at - 1] > id) {
            ids_[at] = ids_[at - 1];
            --at;
        }
        ids_[at] = id;
        ++size_;
        return true;
    }
    // Takes every entry of the id out, keeping the order of the others; true when one was there.
    bool Remove(std::uint16_t id) {
        std::size_t kept = 0;
        for (std::size_t n = 0; n < size_; ++n)
            if (ids_[n] != id) ids_[kept++] = ids_[n];
        const bool found = kept != size_;
        size_ = kept;
        return found;
    }
    // True when the id is listed.
    [[nodiscard]] bool Contains(std::uint16_t id) const {
        for (std::size_t n = 0; n < size_; ++n)
            if (ids_[n] == id) return true;
        return false;
    }
    void Clear() { size_ = 0; }

    [[nodiscard]] std::size_t Size() const { return size_; }
    [[nodiscard]] bool Empty() const { return size_ == 0; }
    // The id at a position; none past the end.
    [[nodiscard]] std::uint16_t At(std::size_t index) const { return index < size_ ? ids_[index] : kNoId16; }

    [[nodiscard]] const std::uint16_t* begin() const { return ids_.data(); }
    [[nodiscard]] const std::uint16_t* end() const { return ids_.data() + size_; }

private:
    std::array<std::uint16_t, Capacity> ids_{};
    std::size_t size_ = 0;
};
