// The two name hashes of the shader code. Shader, parameter, semantic, texture and functor names
// take the 31-based hash; accessory names and accessory option keys take the 27-based one. Both
// read the characters as signed bytes, so names with bytes above 127 hash apart from an unsigned
// reading.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vhgl {

// The bound the scene's shader ids and the model data's names use.
inline constexpr std::size_t kShaderIdNameLength = 33;

// h = the first character; then h += c x 31^(i + 1) for each character c at i = 0, 1, ... up to
// and including the terminating zero, but at most maxLength characters, modulo 2^32. A
// maxLength of 0 gives the first character.
[[nodiscard]] constexpr std::uint32_t HashName(const char* text, std::size_t maxLength) {
    if (text == nullptr) return 0;
    auto h = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(text[0])));
    std::uint32_t m = 1;
    for (std::size_t i = 0; i < maxLength; ++i) {
        const auto c = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(text[i])));
        m *= 31u;
        h += c * m;
        if (text[i] == '\0') break;
    }
    return h;
}

// The same hash over the whole text; 0 for a null text. For "ab" it is a + 31a + 961b.
[[nodiscard]] constexpr std::uint32_t HashName(const char* text) {
    if (text == nullptr) return 0;
    auto h = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(text[0])));
    std::uint32_t m = 1;
    for (const char* p = text; *p != '\0'; ++p) {
        m *= 31u;
        h += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*p))) * m;
    }
    return h;
}

// h = h x 27 + c over the name's characters taken as signed bytes, from 0; 0 for the empty name.
[[nodiscard]] constexpr std::uint32_t HashAccessoryName(const char* name) {
    std::uint32_t h = 0;
    if (name == nullptr) return h;
    for (const char* p = name; *p != '\0'; ++p) {
        h = h * 27u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*p)));
    }
    return h;
}

}  // namespace vhgl
