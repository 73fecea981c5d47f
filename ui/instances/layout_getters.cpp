#include "ui/instances/layout_getters.h"

#include <array>
#include <cstddef>
#include <limits>

namespace {

struct SGetterRectF {
    float x;
    float y;
    float width;
    float height;
};

SIntRect GetterTruncated(const SGetterRectF& r) {
    return SIntRect{static_cast<std::int32_t>(r.x), static_cast<std::int32_t>(r.y), static_cast<std::int32_t>(r.width),
                    static_cast<std::int32_t>(r.height)};
}

// The city plate: the plate, two frames it does not read, the flag, the name label, the soldier
// icon and label, the durability gauge, the officer's face frame, the face (twice) and a mark.
constexpr std::array<SGetterRectF, 12> kGetterCityPlate{{
    {0.0f, 0.0f, 200.0f, 44.0f},
    {14.0f, 16.0f, 178.0f, 24.0f},
    {-16.0f, 12.0f, 216.0f, 32.0f},
    {0.0f, 14.0f, 28.0f, 28.0f},
    {30.0f, 18.0f, 40.0f, 20.0f},
    {74.0f, 16.0f, 20.0f, 24.0f},
    {94.0f, 18.0f, 60.0f, 20.0f},
    {0.0f, 0.0f, 124.0f, 12.0f},
    {-31.0f, 13.0f, 30.0f, 30.0f},
    {-29.0f, 15.0f, 26.0f, 26.0f},
    {-29.0f, 15.0f, 26.0f, 26.0f},
    {-2.0f, 12.0f, 32.0f, 32.0f},
}};

// The diplomacy city balloon's entries held so far: the balloon itself (twice) and the
// linked-officer marker. The rest come with the balloon's own layout.
struct SGetterEntry {
    int index;
    SGetterRectF rect;
};
constexpr std::array<SGetterEntry, 3> kGetterGaikouCityBalloon{{
    {0, {0.0f, 0.0f, 440.0f, 166.0f}},
    {1, {0.0f, 0.0f, 440.0f, 166.0f}},
    {21, {306.0f, 53.0f, 48.0f, 24.0f}},
}};
constexpr int kGetterGaikouCityFrom = 24;

constexpr SIntRect kGetterHeroChartPanel1{0, 0, 537, 220};
constexpr SIntRect kGetterHeroChartPanel2{0, 0, 449, 444};

}  // namespace

bool GetCityPlateRect(int index, SIntRect* out) {
    if (out == nullptr || index < 0 || index >= static_cast<int>(kGetterCityPlate.size())) return false;
    *out = GetterTruncated(kGetterCityPlate[static_cast<std::size_t>(index)]);
    return true;
}

bool GetGaikouCityBalloonRect(int index, SIntRect* out) {
    if (out == nullptr) return false;
    for (const SGetterEntry& entry : kGetterGaikouCityBalloon) {
        if (entry.index != index) continue;
        *out = GetterTruncated(entry.rect);
        return true;
    }
    return false;
}

bool GetGaikouCityBalloonRectFrom24(int index, SIntRect* out) {
    if (index > std::numeric_limits<int>::max() - kGetterGaikouCityFrom) return false;
    return GetGaikouCityBalloonRect(index + kGetterGaikouCityFrom, out);
}

bool GetHeroChartRect1(SIntRect* out) {
    if (out == nullptr) return false;
    *out = kGetterHeroChartPanel1;
    return true;
}

bool GetHeroChartRect2(SIntRect* out) {
    if (out == nullptr) return false;
    *out = kGetterHeroChartPanel2;
    return true;
}
