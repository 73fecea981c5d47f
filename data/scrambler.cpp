#include "data/scrambler.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

// The stream is worked out in kLanes interleaved lanes: lane j holds the generator's state for
// byte j of each block of kLanes bytes, and every lane moves on by kLanes steps at once. The
// lanes do not wait on each other, and each block is added to (or taken from) the bytes as
// 64-bit words, byte by byte without carries between them.
constexpr std::size_t kLanes = 16;
constexpr std::uint32_t kMultiplier = 1664525u;
constexpr std::uint32_t kIncrement = 1013904223u;

// The generator moved on by n steps at once: state * multiplier + increment.
struct Jump {
    std::uint32_t multiplier = 1;
    std::uint32_t increment = 0;
};

constexpr Jump JumpOf(std::size_t steps) {
    Jump jump;
    for (std::size_t i = 0; i < steps; ++i) {
        jump.multiplier *= kMultiplier;
        jump.increment = jump.increment * kMultiplier + kIncrement;
    }
    return jump;
}

constexpr Jump kBlockJump = JumpOf(kLanes);

constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Each byte of a plus (or minus) the same byte of b, modulo 256.
std::uint64_t AddBytes(std::uint64_t a, std::uint64_t b) { return ((a & kLowBits) + (b & kLowBits)) ^ ((a ^ b) & kHighBits); }
std::uint64_t SubtractBytes(std::uint64_t a, std::uint64_t b) {
    return ((a | kHighBits) - (b & kLowBits)) ^ ((a ^ ~b) & kHighBits);
}

std::uint8_t Combine(bool add, std::uint8_t byte, std::uint8_t key) {
    return static_cast<std::uint8_t>(add ? byte + key : byte - key);
}

template <bool Add>
void Apply(void* bytes, std::size_t size) {
    if (bytes == nullptr) return;
    auto* p = static_cast<std::uint8_t*>(bytes);
    if (std::endian::native != std::endian::little || size < kLanes) {
        ScrambleStream stream;
        for (std::size_t i = 0; i < size; ++i) p[i] = Combine(Add, p[i], stream.Next());
        return;
    }
    std::array<std::uint32_t, kLanes> lanes{};
    std::uint32_t state = kScrambleSeed;
    for (std::uint32_t& lane : lanes) {
        state = state * kMultiplier + kIncrement;
        lane = state;
    }
    std::size_t done = 0;
    for (; done + kLanes <= size; done += kLanes) {
        std::array<std::uint8_t, kLanes> key;
        for (std::size_t j = 0; j < kLanes; ++j) {
            key[j] = static_cast<std::uint8_t>(lanes[j] >> 24);
            lanes[j] = lanes[j] * kBlockJump.multiplier + kBlockJump.increment;
        }
        for (std::size_t w = 0; w < kLanes; w += 8) {
            std::uint64_t word;
            std::uint64_t keyWord;
            std::memcpy(&word, p + done + w, 8);
            std::memcpy(&keyWord, key.data() + w, 8);
            word = Add ? AddBytes(word, keyWord) : SubtractBytes(word, keyWord);
            std::memcpy(p + done + w, &word, 8);
        }
    }
    // Lane j now holds the state of byte done + j, so the lanes also cover the short tail.
    for (std::size_t i = done; i < size; ++i) p[i] = Combine(Add, p[i], static_cast<std::uint8_t>(lanes[i - done] >> 24));
}

}  // namespace

void ScrambleBytes(void* bytes, std::size_t size) { Apply<true>(bytes, size); }

void UnscrambleBytes(void* bytes, std::size_t size) { Apply<false>(bytes, size); }
