// The editor's random numbers (random officers, faces and names, the fields an import leaves
// open): one generator, seeded each time the registered officers' menu is entered. Tests seed it
// themselves.
#pragma once

#include <cstdint>

class CEditorRandom {
public:
    void Seed(std::uint32_t seed) { state_ = seed; }
    // 0..32767.
    [[nodiscard]] int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t state_ = 1;
};

[[nodiscard]] CEditorRandom& GetEditorRandom();
// Seeds the generator from the platform's counter.
void SeedEditorRandomFromCounter();
