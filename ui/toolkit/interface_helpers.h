// Small helpers of the interface: the list-cursor steps of lists, tabs and pages, the mapping of
// the 1280 x 720 design space onto the screen, and a few one-liners other parts of the game use.
#pragma once

#include <cstddef>
#include <cstdint>

// One step back (forward); at the end the index wraps when wrap is set. True when the index
// changed; a count of 0 leaves it as it is.
[[nodiscard]] bool StepIndexBack(int& index, int count, bool wrap);
[[nodiscard]] bool StepIndexForward(int& index, int count, bool wrap);

struct SDesignPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// The design rectangle on the screen: covering it (cropped at the sides of screens narrower than
// 16:9), or with contain fitting inside it.
void MapDesignRectToScreen(const SDesignPoint& point, const SDesignPoint& size, SDesignPoint* pointOut,
                           SDesignPoint* sizeOut, bool contain);

struct SIntPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Each coordinate through single precision and back (truncating); nothing for null.
void RoundTripIntPoint(SIntPoint* point);

struct SIntRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Row 0-3 of the hero-story chart's layout; false (out untouched) for any other row.
bool GetHeroChartRectInt(int row, SIntRect* out);

// A buffer handed out front to back.
struct LinearBuffer {
    // base + used, and used grows by n; null (nothing changes) when it does not fit.
    [[nodiscard]] void* Alloc(std::size_t n);

    unsigned char* base = nullptr;
    std::size_t used = 0;
    std::size_t capacity = 0;
};
