// Moves every element of a fixed array through an archive, from index 0, each with the
// transfer of its width.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/archive.h"

template <typename T, std::size_t N>
void TransferEach(CArchive& archive, std::array<T, N>& values) {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4, "a field of 8, 16 or 32 bits");
    for (T& value : values) {
        if constexpr (sizeof(T) == 1) {
            archive.Transfer8(value);
        } else if constexpr (sizeof(T) == 2) {
            archive.Transfer16(value);
        } else {
            archive.Transfer32(value);
        }
    }
}

// True in the two writing modes.
[[nodiscard]] inline bool IsArchiveWriting(const CArchive& archive) {
    return archive.Mode() == ArchiveMode::Write || archive.Mode() == ArchiveMode::WriteSwapped;
}
