#include "data/scrambler.h"

#include <bit>
#include <cstring>

namespace {

// The stream is worked out in kLanes interleaved lanes, one for each byte of a block of kWords
// 32-bit words, and every lane moves on by kLanes steps at once, so that no lane waits on another.
// The lanes are kept by the byte's place in its word, so that a word's key is the top bytes of
// four lanes side by side; it is added to (or taken from) the word byte by byte, without carries
// between the bytes.
constexpr std::size_t kWords = 8;
constexpr std::size_t kLanes = 4 * kWords;

// The generator moved on by n steps at once: state * multiplier + increment.
struct Jump {
    std::uint32_t multiplier = 1;
    std::uint32_t increment = 0;
};

constexpr Jump JumpOf(std::size_t steps) {
    Jump jump;
    for (std::size_t i = 0; i < steps; ++i) {
        jump.multiplier *= kScrambleMultiplier;
        jump.increment = jump.increment * kScrambleMultiplier + kScrambleIncrement;
    }
    return jump;
}

constexpr Jump kBlockJump = JumpOf(kLanes);

// Four 32-bit words, worked on side by side.
using Words = std::uint32_t __attribute__((vector_size(16)));
constexpr std::size_t kWordsPerVector = 4;
constexpr std::size_t kVectors = kWords / kWordsPerVector;
static_assert(kWords % kWordsPerVector == 0);

constexpr std::uint32_t kLowBits = 0x7F7F7F7Fu;
constexpr std::uint32_t kHighBits = 0x80808080u;

std::uint8_t Combine(bool add, std::uint8_t byte, std::uint8_t key) {
    return static_cast<std::uint8_t>(add ? byte + key : byte - key);
}

template <bool Add>
[[gnu::always_inline]] inline void Apply(void* bytes, std::size_t size) {
    if (bytes == nullptr) return;
    auto* p = static_cast<std::uint8_t*>(bytes);
    if (std::endian::native != std::endian::little || size < kLanes) {
        ScrambleStream stream;
        for (std::size_t i = 0; i < size; ++i) p[i] = Combine(Add, p[i], stream.Next());
        return;
    }
    // lanes[k][v][j]: the state for byte k of word 4 * v + j of the block.
    Words lanes[4][kVectors];
    std::uint32_t state = kScrambleSeed;
    for (std::size_t n = 0; n < kLanes; ++n) {
        state = state * kScrambleMultiplier + kScrambleIncrement;
        const std::size_t word = n / 4;
        lanes[n % 4][word / kWordsPerVector][word % kWordsPerVector] = state;
    }
    std::size_t done = 0;
    for (; done + kLanes <= size; done += kLanes) {
        for (std::size_t v = 0; v < kVectors; ++v) {
            Words words;
            std::memcpy(&words, p + done + 16 * v, 16);
            const Words key = (lanes[0][v] >> 24) | (lanes[1][v] >> 24 << 8) | (lanes[2][v] >> 24 << 16) |
                              (lanes[3][v] & 0xFF000000u);
            // Byte by byte, modulo 256: the low seven bits of each byte, then its top bit.
            if constexpr (Add) {
                words = ((words & kLowBits) + (key & kLowBits)) ^ ((words ^ key) & kHighBits);
            } else {
                words = ((words | kHighBits) - (key & kLowBits)) ^ ((words ^ ~key) & kHighBits);
            }
            std::memcpy(p + done + 16 * v, &words, 16);
        }
        for (auto& row : lanes) {
            for (Words& lane : row) lane = lane * kBlockJump.multiplier + kBlockJump.increment;
        }
    }
    // The lanes now hold the states of the bytes from `done` on, which covers the short tail.
    for (std::size_t i = done; i < size; ++i) {
        const std::size_t word = (i - done) / 4;
        const std::uint32_t lane = lanes[(i - done) % 4][word / kWordsPerVector][word % kWordsPerVector];
        p[i] = Combine(Add, p[i], static_cast<std::uint8_t>(lane >> 24));
    }
}

#if defined(__x86_64__) || defined(__i386__)
// The same work with the wider vectors and multiplies of processors that have them, chosen when
// the program runs.
#define ZOREL_SCRAMBLE_WIDE 1
[[gnu::target("avx2")]] void ApplyWide(bool add, void* bytes, std::size_t size) {
    if (add) {
        Apply<true>(bytes, size);
    } else {
        Apply<false>(bytes, size);
    }
}

bool HasWideVectors() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#endif

template <bool Add>
void Dispatch(void* bytes, std::size_t size) {
#ifdef ZOREL_SCRAMBLE_WIDE
    if (HasWideVectors()) {
        ApplyWide(Add, bytes, size);
        return;
    }
#endif
    Apply<Add>(bytes, size);
}

}  // namespace

void ScrambleBytes(void* bytes, std::size_t size) { Dispatch<true>(bytes, size); }

void UnscrambleBytes(void* bytes, std::size_t size) { Dispatch<false>(bytes, size); }
