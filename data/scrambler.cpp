#include "data/scrambler.h"

#include <bit>
#include <cstring>

#include "platform/vectors.h"

namespace {

// The stream is worked out in interleaved lanes, one for each byte of a block of 32-bit words,
// and every lane moves on by the block's length at once, so that no lane waits on another. The
// lanes are kept by the byte's place in its word, so that a word's key is the top bytes of four
// lanes side by side; it is added to (or taken from) the word with the processor's byte-wise
// vector arithmetic, which carries nothing between the bytes. A block is two vectors of words,
// as wide as the processor's vectors.
constexpr std::size_t kVectorsPerBlock = 2;

// The generator moved on by n steps at once: state * multiplier + increment.
struct Jump {
    std::uint32_t multiplier = 1;
    std::uint32_t increment = 0;
};

constexpr Jump Then(Jump first, Jump second) {
    return {first.multiplier * second.multiplier, first.increment * second.multiplier + second.increment};
}

constexpr Jump JumpOf(std::size_t steps) {
    // By squaring: the jump of 1, 2, 4, ... steps for each bit of the count.
    Jump jump;
    Jump power{kScrambleMultiplier, kScrambleIncrement};
    for (; steps != 0; steps >>= 1) {
        if ((steps & 1) != 0) jump = Then(jump, power);
        power = Then(power, power);
    }
    return jump;
}

constexpr std::uint32_t StateAt(std::size_t position) {
    const Jump jump = JumpOf(position);
    return kScrambleSeed * jump.multiplier + jump.increment;
}

// Four, eight or sixteen 32-bit words, worked on side by side, and the same vectors as bytes.
using Words4 = std::uint32_t __attribute__((vector_size(16)));
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
#if defined(__x86_64__) || defined(__i386__)
using Words8 = std::uint32_t __attribute__((vector_size(32)));
using Bytes32 = std::uint8_t __attribute__((vector_size(32)));
using Words16 = std::uint32_t __attribute__((vector_size(64)));
using Bytes64 = std::uint8_t __attribute__((vector_size(64)));
#endif

std::uint8_t Combine(bool add, std::uint8_t byte, std::uint8_t key) {
    return static_cast<std::uint8_t>(add ? byte + key : byte - key);
}

// The bytes from `position` of the stream on. The state before a byte is that after the bytes
// before it: the state of byte n is the generator's state after n + 1 steps from the seed.
template <bool Add, class Words, class Bytes>
[[gnu::always_inline]] inline void Apply(std::size_t position, void* bytes, std::size_t size) {
    constexpr std::size_t kWordsPerVector = sizeof(Words) / 4;
    constexpr std::size_t kLanes = 4 * kWordsPerVector * kVectorsPerBlock;
    constexpr Jump kBlockJump = JumpOf(kLanes);
    static_assert(sizeof(Words) == sizeof(Bytes), "one vector seen as words and as bytes");
    if (bytes == nullptr) return;
    auto* p = static_cast<std::uint8_t*>(bytes);
    if (std::endian::native != std::endian::little || size < kLanes) {
        ScrambleStream stream(StateAt(position));
        for (std::size_t i = 0; i < size; ++i) p[i] = Combine(Add, p[i], stream.Next());
        return;
    }
    // lanes[k][v][j]: the state for byte k of word kWordsPerVector * v + j of the block.
    Words lanes[4][kVectorsPerBlock];
    std::uint32_t state = StateAt(position);
    for (std::size_t n = 0; n < kLanes; ++n) {
        state = state * kScrambleMultiplier + kScrambleIncrement;
        const std::size_t word = n / 4;
        lanes[n % 4][word / kWordsPerVector][word % kWordsPerVector] = state;
    }
    // The block's eight lanes are held in registers through the loop (the table above is indexed
    // only where it is filled and in the tail).
    static_assert(kVectorsPerBlock == 2, "two vectors to a block");
    Words a0 = lanes[0][0], a1 = lanes[1][0], a2 = lanes[2][0], a3 = lanes[3][0];
    Words b0 = lanes[0][1], b1 = lanes[1][1], b2 = lanes[2][1], b3 = lanes[3][1];
    // The lanes are taken by reference: a vector passed by value to the lambda, which has none of
    // the enclosing function's vector target, would be passed in another way than the caller holds it.
    const auto combine = [p](std::size_t at, const Words& k0, const Words& k1, const Words& k2, const Words& k3) {
        Bytes data;
        std::memcpy(&data, p + at, sizeof(Bytes));
        const Words key = (k0 >> 24) | (k1 >> 16 & 0xFF00u) | (k2 >> 8 & 0xFF0000u) | (k3 & 0xFF000000u);
        Bytes keyBytes;
        std::memcpy(&keyBytes, &key, sizeof(Bytes));
        // Byte by byte, modulo 256.
        if constexpr (Add) {
            data += keyBytes;
        } else {
            data -= keyBytes;
        }
        std::memcpy(p + at, &data, sizeof(Bytes));
    };
    std::size_t done = 0;
    for (; done + kLanes <= size; done += kLanes) {
        combine(done, a0, a1, a2, a3);
        combine(done + sizeof(Bytes), b0, b1, b2, b3);
        a0 = a0 * kBlockJump.multiplier + kBlockJump.increment;
        a1 = a1 * kBlockJump.multiplier + kBlockJump.increment;
        a2 = a2 * kBlockJump.multiplier + kBlockJump.increment;
        a3 = a3 * kBlockJump.multiplier + kBlockJump.increment;
        b0 = b0 * kBlockJump.multiplier + kBlockJump.increment;
        b1 = b1 * kBlockJump.multiplier + kBlockJump.increment;
        b2 = b2 * kBlockJump.multiplier + kBlockJump.increment;
        b3 = b3 * kBlockJump.multiplier + kBlockJump.increment;
    }
    lanes[0][0] = a0;
    lanes[1][0] = a1;
    lanes[2][0] = a2;
    lanes[3][0] = a3;
    lanes[0][1] = b0;
    lanes[1][1] = b1;
    lanes[2][1] = b2;
    lanes[3][1] = b3;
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
[[gnu::target("avx2")]] void ApplyWide(bool add, std::size_t position, void* bytes, std::size_t size) {
    if (add) {
        Apply<true, Words8, Bytes32>(position, bytes, size);
    } else {
        Apply<false, Words8, Bytes32>(position, bytes, size);
    }
}

[[gnu::target("avx512f,avx512bw")]] void ApplyWidest(bool add, std::size_t position, void* bytes, std::size_t size) {
    if (add) {
        Apply<true, Words16, Bytes64>(position, bytes, size);
    } else {
        Apply<false, Words16, Bytes64>(position, bytes, size);
    }
}

#endif

template <bool Add>
void Dispatch(std::size_t position, void* bytes, std::size_t size) {
#ifdef ZOREL_SCRAMBLE_WIDE
    const platform::VectorWidth width = platform::UsableVectorWidth();
    if (width == platform::VectorWidth::Widest) {
        ApplyWidest(Add, position, bytes, size);
        return;
    }
    if (width == platform::VectorWidth::Wide) {
        ApplyWide(Add, position, bytes, size);
        return;
    }
#endif
    Apply<Add, Words4, Bytes16>(position, bytes, size);
}

}  // namespace

void ScrambleBytes(void* bytes, std::size_t size) { Dispatch<true>(0, bytes, size); }

void UnscrambleBytes(void* bytes, std::size_t size) { Dispatch<false>(0, bytes, size); }

void UnscrambleBytesFrom(std::size_t position, void* bytes, std::size_t size) {
    Dispatch<false>(position, bytes, size);
}
