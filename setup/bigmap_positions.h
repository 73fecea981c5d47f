// Where the 60 cities stand on the land map of the set-up atlas: one 36 x 36 box per city, by
// city id, in the map's own 1920 x 1080 frame. The big map places its markers and buttons by it,
// the minimap carries it over to its smaller land, and the demo-data builder frames the cities on
// both lands it paints.
#pragma once

#include <array>

struct SBigmapCityBox {
    int x;
    int y;
    int width;
    int height;
};

inline constexpr int kBigmapWidth = 1920;
inline constexpr int kBigmapHeight = 1080;

inline constexpr std::array<SBigmapCityBox, 60> kBigmapCityBoxes = {{
    {1557, 36, 36, 36}, {1371, 68, 36, 36}, {1399, 160, 36, 36}, {1273, 72, 36, 36}, {1184, 107, 36, 36},  // 0-4
    {1053, 153, 36, 36}, {913, 78, 36, 36}, {822, 134, 36, 36}, {672, 156, 36, 36}, {577, 62, 36, 36},  // 5-9
    {1594, 233, 36, 36}, {1475, 272, 36, 36}, {1377, 327, 36, 36}, {1266, 221, 36, 36}, {1124, 268, 36, 36},  // 10-14
    {1000, 300, 36, 36}, {873, 238, 36, 36}, {787, 283, 36, 36}, {633, 322, 36, 36}, {512, 227, 36, 36},  // 15-19
    {1558, 397, 36, 36}, {1456, 434, 36, 36}, {1344, 474, 36, 36}, {1226, 383, 36, 36}, {1105, 434, 36, 36},  // 20-24
    {961, 496, 36, 36}, {867, 383, 36, 36}, {750, 443, 36, 36}, {613, 476, 36, 36}, {456, 261, 36, 36},  // 25-29
    {1514, 562, 36, 36}, {1393, 603, 36, 36}, {1283, 649, 36, 36}, {1184, 555, 36, 36}, {1050, 598, 36, 36},  // 30-34
    {947, 644, 36, 36}, {819, 569, 36, 36}, {689, 596, 36, 36}, {561, 637, 36, 36}, {445, 562, 36, 36},  // 35-39
    {1054, 368, 36, 36}, {1386, 747, 36, 36}, {1263, 799, 36, 36}, {1131, 715, 36, 36}, {1018, 768, 36, 36},  // 40-44
    {908, 799, 36, 36}, {757, 702, 36, 36}, {656, 761, 36, 36}, {531, 795, 36, 36}, {421, 704, 36, 36},  // 45-49
    {1432, 873, 36, 36}, {1314, 935, 36, 36}, {1225, 974, 36, 36}, {1090, 878, 36, 36}, {972, 915, 36, 36},  // 50-54
    {861, 969, 36, 36}, {739, 878, 36, 36}, {595, 907, 36, 36}, {487, 980, 36, 36}, {638, 972, 36, 36},  // 55-59
}};

// The minimap's land (488 x 340) shows the same land smaller and a little wider around it. A
// point of the big map goes over to it by one scale and offset per axis, those that put city 59's
// box corner at (161, 291) and city 0's at (409, 30); the rounding is to the nearest pixel.
struct SMinimapPoint {
    int x;
    int y;
};
inline constexpr SMinimapPoint kMinimapCity59{161, 291};
inline constexpr SMinimapPoint kMinimapCity0{409, 30};

namespace bigmap_detail {
// v carried from [from0, from1] over to [to0, to1], rounded to the nearest whole number.
[[nodiscard]] constexpr int CarryOver(int v, int from0, int from1, int to0, int to1) {
    long long num = static_cast<long long>(to0) * (from1 - from0) + static_cast<long long>(v - from0) * (to1 - to0);
    long long den = from1 - from0;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return static_cast<int>(num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den));
}
}  // namespace bigmap_detail

// A point of the big map's frame on the minimap's land.
[[nodiscard]] constexpr SMinimapPoint BigmapToMinimap(int x, int y) {
    const SBigmapCityBox& a = kBigmapCityBoxes[59];
    const SBigmapCityBox& b = kBigmapCityBoxes[0];
    return {bigmap_detail::CarryOver(x, a.x, b.x, kMinimapCity59.x, kMinimapCity0.x),
            bigmap_detail::CarryOver(y, a.y, b.y, kMinimapCity59.y, kMinimapCity0.y)};
}
// The other way: a point of the minimap's land in the big map's frame.
[[nodiscard]] constexpr SMinimapPoint MinimapToBigmap(int x, int y) {
    const SBigmapCityBox& a = kBigmapCityBoxes[59];
    const SBigmapCityBox& b = kBigmapCityBoxes[0];
    return {bigmap_detail::CarryOver(x, kMinimapCity59.x, kMinimapCity0.x, a.x, b.x),
            bigmap_detail::CarryOver(y, kMinimapCity59.y, kMinimapCity0.y, a.y, b.y)};
}
// The corner of city c's marker on the minimap (its big-map box's corner carried over); (0, 0)
// outside 0-59.
[[nodiscard]] constexpr SMinimapPoint MinimapCityPoint(int city) {
    if (city < 0 || city >= static_cast<int>(kBigmapCityBoxes.size())) return {0, 0};
    const SBigmapCityBox& box = kBigmapCityBoxes[static_cast<std::size_t>(city)];
    return BigmapToMinimap(box.x, box.y);
}
