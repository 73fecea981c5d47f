#include "data/scrambler.h"

void ScrambleBytes(void* bytes, std::size_t size) {
    if (bytes == nullptr) return;
    auto* p = static_cast<std::uint8_t*>(bytes);
    ScrambleStream stream;
    for (std::size_t i = 0; i < size; ++i) p[i] = static_cast<std::uint8_t>(p[i] + stream.Next());
}

void UnscrambleBytes(void* bytes, std::size_t size) {
    if (bytes == nullptr) return;
    auto* p = static_cast<std::uint8_t*>(bytes);
    ScrambleStream stream;
    for (std::size_t i = 0; i < size; ++i) p[i] = static_cast<std::uint8_t>(p[i] - stream.Next());
}
