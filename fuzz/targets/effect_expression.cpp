// Effect expression streams walked by the load check as it walks the streams of a loaded block.
// The input: a word naming the type (its value modulo 6), a word giving the context's size in
// bytes (all ones for the owner's context), then the block; the expression starts at the block's
// first word. The check must stay inside the block whatever the words say, give the same answer
// twice, and report an expression length inside the block.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/effect/effect_expression.h"
#include "fuzz/fuzz_target.h"

namespace {

int Run(const std::uint8_t* data, std::size_t size) {
    if (size < 8 || size > (1u << 20)) return 0;
    std::uint32_t typeWord = 0;
    std::uint32_t contextWord = 0;
    std::memcpy(&typeWord, data, 4);
    std::memcpy(&contextWord, data + 4, 4);
    const auto type = static_cast<vhgl::ExprType>(typeWord % 6);
    const std::int64_t context = contextWord == UINT32_MAX ? -1 : std::int64_t{contextWord};
    // The block exactly as large as the bytes given, so that a read past it is seen.
    const std::size_t bytes = size - 8;
    std::vector<std::uint32_t> block((bytes + 3) / 4);
    if (bytes != 0) std::memcpy(block.data(), data + 8, bytes);
    const auto* begin = reinterpret_cast<const std::uint8_t*>(block.data());
    const std::uint8_t* end = begin + bytes;
    std::uint32_t words = 0;
    const bool accepted = vhgl::CheckExpression(type, begin, end, block.data(), &words, context);
    ZOREL_FUZZ_CHECK(accepted == vhgl::CheckExpression(type, begin, end, block.data(), nullptr, context));
    if (accepted) ZOREL_FUZZ_CHECK(words >= 1 && 4 * std::uint64_t{words} <= bytes);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(effect_expression, nullptr, Run)
