// G1L sound lists ("_L1G"): a 24-byte header, then one 32-bit stream offset per entry. A music
// file is a list of size 28 with its one stream behind it, always at the same offset, so that
// the list of one music file serves every other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

inline constexpr std::uint32_t kMusicListSize = 28;
inline constexpr std::uint32_t kMusicStreamOffset = 32;

// A list of the given offsets; total is the whole file's size word.
[[nodiscard]] std::vector<std::uint8_t> WriteSoundList(const std::vector<std::uint32_t>& offsets, std::uint32_t total);

// A music file: the list of size 28 whose entry 0 is kMusicStreamOffset, then the stream there.
[[nodiscard]] std::vector<std::uint8_t> WriteMusicFile(const std::vector<std::uint8_t>& stream);

// The archive entry kind "music_list <stream manifest> <stream file>".
[[nodiscard]] bool BuildMusicList(const std::string& demoFolder, const std::vector<std::string>& args,
                                  std::string* bytes, std::string* error);

}  // namespace databuild
