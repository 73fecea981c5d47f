// The scrambling of save slots: each byte of a part of the file has the next byte of a
// pseudo-random stream added (modulo 256); restoring subtracts it. The stream comes from a
// generator of its own, restarted at one fixed seed for every part, so the game's shared random
// sequence is never disturbed by a save or a load.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::uint32_t kScrambleSeed = 0x5A4F5245u;
inline constexpr std::uint32_t kScrambleMultiplier = 1664525u;
inline constexpr std::uint32_t kScrambleIncrement = 1013904223u;

// The byte stream: a 32-bit linear congruential generator, each step giving its top byte.
class ScrambleStream {
public:
    explicit ScrambleStream(std::uint32_t seed = kScrambleSeed) : state_(seed) {}
    [[nodiscard]] std::uint8_t Next() {
        state_ = state_ * kScrambleMultiplier + kScrambleIncrement;
        return static_cast<std::uint8_t>(state_ >> 24);
    }

private:
    std::uint32_t state_;
};

// Add or subtract the stream from its start over the bytes; null or 0 bytes do nothing.
void ScrambleBytes(void* bytes, std::size_t size);
void UnscrambleBytes(void* bytes, std::size_t size);
// The same with the stream from its byte `position` on, so that a part can be restored piece by
// piece: the pieces in turn give what the whole part at once gives.
void UnscrambleBytesFrom(std::size_t position, void* bytes, std::size_t size);
