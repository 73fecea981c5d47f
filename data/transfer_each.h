// Moves every element of a fixed array through an archive, from index 0, each with the width of
// its type, the whole array in one run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/archive.h"

template <typename T, std::size_t N>
void TransferEach(CArchive& archive, std::array<T, N>& values) {
    TransferRun(archive, values);
}

// True in the two writing modes.
[[nodiscard]] inline bool IsArchiveWriting(const CArchive& archive) {
    return archive.Mode() == ArchiveMode::Write || archive.Mode() == ArchiveMode::WriteSwapped;
}
