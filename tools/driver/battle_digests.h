// Digests of a battle as the save writes it: the driver's battle checks print them, and the
// headless twins of the castle scenes compare two runs by them.
#pragma once

#include <cstddef>
#include <cstdint>

// FNV-1a over the bytes, 64 bits.
[[nodiscard]] std::uint64_t BattleDigest(const std::uint8_t* bytes, std::size_t size);
// The battle record, its battle base and the twenty battle unit records as the save writes them;
// 0 when they do not serialise.
[[nodiscard]] std::uint64_t DigestBattleRecords();
// The whole game's save body; 0 when it does not save.
[[nodiscard]] std::uint64_t DigestGame();
