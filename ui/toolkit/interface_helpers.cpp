/*
 * Holds self-contained arithmetic for list cursors, screen mapping, fixed layout rows and a
 * front-to-back buffer. The functions share no state; only the screen mapping reads anything from
 * outside, the current screen size.
 */
#include "ui/toolkit/interface_helpers.h"

#include <array>

#include "app/screen_settings.h"

bool StepIndexBack(int& index, int count, bool wrap) {
    if (count <= 0) return false;
    if (index != 0) {
        --index;
        return true;
    }
    // In a list of one the last index is also the current one, so wrapping changes nothing and the
    // result is false.
    if (!wrap || count - 1 == index) return false;
    index = count - 1;
    return true;
}

bool StepIndexForward(int& index, int count, bool wrap) {
    if (count <= 0) return false;
    // With a count of 5, index 3 moves to 4; from 4 the step gives 0 with wrap and false without.
    if (index < count - 1) {
        ++index;
        return true;
    }
    if (!wrap || index == 0) return false;
    index = 0;
    return true;
}

void MapDesignRectToScreen(const SDesignPoint& point, const SDesignPoint& size, SDesignPoint* pointOut,
                           SDesignPoint* sizeOut, bool contain) {
    const auto w = static_cast<float>(GetScreenWidth());
    const auto h = static_cast<float>(GetScreenHeight());
    const bool tall = h / w >= 0.5625f;
    float s = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // On a 1024 x 768 screen, covering scales by 768 / 720 and moves x by about -170.7, cropping
    // both sides; contain scales by 0.8 and leaves 96 units above and below.
    if (tall != contain) {
        s = h / 720.0f;
        offsetX = (w - 1280.0f * s) / 2.0f;
    } else {
        s = w / 1280.0f;
        offsetY = (h - 720.0f * s) / 2.0f;
    }
    // The offset applies to the point only, and either output may be null.
    if (pointOut != nullptr) *pointOut = SDesignPoint{point.x * s + offsetX, point.y * s + offsetY};
    if (sizeOut != nullptr) *sizeOut = SDesignPoint{size.x * s, size.y * s};
}

void RoundTripIntPoint(SIntPoint* point) {
    if (point == nullptr) return;
    // Single precision holds whole numbers exactly up to 16777216, so 16777217 comes back as
    // 16777216.
    point->x = static_cast<std::int32_t>(static_cast<float>(point->x));
    point->y = static_cast<std::int32_t>(static_cast<float>(point->y));
}

bool GetHeroChartRectInt(int row, SIntRect* out) {
    struct Row {
        float x, y, width, height;
    };
    static constexpr std::array<Row, 4> kRows = {{
        {0.0f, 0.0f, 1280.0f, 76.0f},
        {0.0f, 0.0f, 1280.0f, 76.0f},
        {131.0f, 20.0f, 256.0f, 52.0f},
        {1046.0f, 20.0f, 186.0f, 48.0f},
    }};
    if (out == nullptr || row < 0 || row >= static_cast<int>(kRows.size())) return false;
    const Row& r = kRows[static_cast<std::size_t>(row)];
    *out = SIntRect{static_cast<std::int32_t>(r.x), static_cast<std::int32_t>(r.y), static_cast<std::int32_t>(r.width),
                    static_cast<std::int32_t>(r.height)};
    return true;
}

void* LinearBuffer::Alloc(std::size_t n) {
    // Checking n against capacity first keeps capacity - n from wrapping below zero, and used + n
    // is never formed, so a huge n cannot overflow.
    if (base == nullptr || n > capacity || used > capacity - n) return nullptr;
    void* at = base + used;
    used += n;
    return at;
}
