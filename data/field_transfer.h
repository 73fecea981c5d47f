// Moving arrays of fields through an archive: every element from index 0 with the width of its
// type, the whole array in one run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/archive.h"

template <typename T, std::size_t N>
void TransferFields(CArchive& archive, std::array<T, N>& values) {
    TransferRun(archive, values);
}

// True in the writing modes (0 and 2).
[[nodiscard]] inline bool IsArchiveWriting(const CArchive& archive) {
    return archive.Mode() == ArchiveMode::Write || archive.Mode() == ArchiveMode::WriteSwapped;
}
