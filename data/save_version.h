// The version of the save stream being read. The record transfer routines test it to skip the
// fields that older streams lack; every write uses the current layout.
#pragma once

#include <cstdint>

inline constexpr std::int32_t kCurrentSaveVersion = 14;

// 14 unless a stream of another version is being read.
extern std::int32_t LoadedSaveVersion;
