/*
 * Provides integer vector maths on the map's x and z plane, along with small helpers for node
 * lists, blinking, fading and screen picking. Directions are vectors scaled to kDirectionLength:
 * DirectionBetween and DotOfDirections go through NormalizeIntVector, which combines
 * IntVectorLength with ScaleIntVector. Products are widened to 64 bits before they are divided
 * back down. The remaining helpers are independent of one another.
 */
#include "march/map_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/screen_settings.h"
#include "engine/scene/camera.h"
#include "engine/system/math_types.h"
#include "engine/system/matrix.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "stage/objects/model_resource.h"

// Caps the result, since two large components can give a diagonal longer than 32 bits can hold.
std::int32_t IntVectorLength(SIntVector v) {
    const std::int64_t length = StraightLength(v.x, v.z);
    return length > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(length);
}

void ScaleIntVector(SIntVector* out, SIntVector v, std::int32_t numerator, std::int32_t denominator) {
    // A zero denominator yields a vector along positive x, so normalizing a vector of length zero
    // still gives a usable direction.
    if (numerator == 0 || denominator == 0) {
        *out = {numerator, 0};
        return;
    }
    const SIntVector scaled{static_cast<std::int32_t>(static_cast<std::int64_t>(v.x) * numerator / denominator),
                            static_cast<std::int32_t>(static_cast<std::int64_t>(v.z) * numerator / denominator)};
    // Division truncates towards zero, so a small vector can vanish: (3, 1) scaled by 1/10 becomes
    // (0, 0). The code below then picks a unit step on the longer axis, here (1, 0), with ties
    // going to z. If v itself is zero, out is not written, so the caller must have initialised it.
    if (scaled.x != 0 || scaled.z != 0) {
        *out = scaled;
        return;
    }
    const std::int64_t xx = static_cast<std::int64_t>(v.x) * v.x;
    const std::int64_t zz = static_cast<std::int64_t>(v.z) * v.z;
    if (xx > zz && v.x != 0) {
        *out = {1, 0};
    } else if (v.z != 0) {
        *out = {0, 1};
    }
}

SIntVector NormalizeIntVector(SIntVector v) {
    SIntVector out{};
    ScaleIntVector(&out, v, kDirectionLength, IntVectorLength(v));
    return out;
}

SIntVector DirectionBetween(SIntVector a, SIntVector b) {
    if (a == b) return {kDirectionLength, 0};
    return NormalizeIntVector({b.x - a.x, b.z - a.z});
}

// Both inputs are normalized first, so the result reflects the angle between them and not their
// lengths.
std::int64_t DotOfDirections(SIntVector u, SIntVector v) {
    const SIntVector a = NormalizeIntVector(u);
    const SIntVector b = NormalizeIntVector(v);
    return static_cast<std::int64_t>(a.x) * b.x + static_cast<std::int64_t>(a.z) * b.z;
}

// Divides the circle into twelve sectors of 30 degrees. The bounds are tangents of 15, 45 and 75
// degrees times 1000, and negative x adds half a turn. (100, 0) has slope 0 and gives 3, while
// (-100, 0) gives 3 + 6 = 9.
int DirectionSector(SIntVector v) {
    constexpr std::int64_t kBounds[] = {-3732, -1000, -268, 268, 1000, 3732, 2147483647};
    std::int64_t slope = 0;
    if (v.x == 0) {
        slope = v.z > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
    } else {
        slope = static_cast<std::int64_t>(v.z) * 1000 / v.x;
    }
    int i = 0;
    while (i < 6 && slope > kBounds[i]) ++i;
    return v.x >= 0 ? i : (i + 6) % 12;
}

// Multiplies the vectors as complex numbers, with 32768 standing for 1. Turning (100, 0) by (0,
// 32768) gives (0, 100).
SIntVector RotateIntVector(SIntVector a, SIntVector b) {
    return {static_cast<std::int32_t>((static_cast<std::int64_t>(b.x) * a.x - static_cast<std::int64_t>(b.z) * a.z) / 32768),
            static_cast<std::int32_t>((static_cast<std::int64_t>(a.x) * b.z + static_cast<std::int64_t>(b.x) * a.z) / 32768)};
}

bool IsWithinReach(const CTargetFunc* a, const CTargetFunc* b, std::int32_t reachA, std::int32_t reachB) {
    if (a == nullptr || b == nullptr) return false;
    std::int32_t ax = 0, az = 0, bx = 0, bz = 0;
    a->GetPosition(&ax, &az);
    b->GetPosition(&bx, &bz);
    const std::int64_t dx = static_cast<std::int64_t>(bx) - ax;
    const std::int64_t dz = static_cast<std::int64_t>(bz) - az;
    const std::int64_t reach = static_cast<std::int64_t>(reachA) + reachB;
    // Compares squares to avoid a root. Touching is not enough: reaches of 300 and 200 fail at
    // offsets 300 and 400, as 250000 is not below 250000.
    return dx * dx + dz * dz < reach * reach;
}

// The list is chosen by the graph's element index, not the node id, so removal must be given the
// same node.
void AddArmyToNodeList(const CNode* node, CGunzeiFunc* army) {
    if (node == nullptr) return;
    CNodeManager& graph = GetNodeManager();
    (void)graph.ArmiesPerElement().AddTail(graph.GetElementIndex(node), army);
}

void RemoveArmyFromNodeList(const CNode* node, CGunzeiFunc* army) {
    if (node == nullptr) return;
    CNodeManager& graph = GetNodeManager();
    (void)graph.ArmiesPerElement().RemoveValue(graph.GetElementIndex(node), army);
}

// Reflects at both ends so no motion is lost: with maximum 100, value 95 and step 10 reach 105,
// which becomes 95 and falling.
std::int16_t SBlinkOscillator::Step(std::int16_t step) {
    std::int32_t v = value;
    if (!falling) {
        v += step;
        if (v >= maximum) {
            v = 2 * maximum - v;
            falling = true;
        }
    } else {
        v -= step;
        if (v <= 0) {
            v = -v;
            falling = false;
        }
    }
    value = static_cast<std::int16_t>(v);
    // A step larger than the range can reflect past the opposite end, so the returned value is
    // clamped while the stored one is not. The maximum must not be negative.
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, 0, maximum));
}

// A zero length counts as a finished fade. Halfway through, 127.5 is cut to 127 in both
// directions.
std::uint8_t GetFigureFadeAlpha(bool fadingOut, std::uint16_t counter, std::uint16_t length) {
    if (length == 0) return fadingOut ? 0 : 255;
    const float r = static_cast<float>(counter) / static_cast<float>(length);
    if (r >= 1.0f) return fadingOut ? 0 : 255;
    if (r <= 0.0f) return fadingOut ? 255 : 0;
    return static_cast<std::uint8_t>(255.0f * (fadingOut ? 1.0f - r : r));
}

// Tests against the screen rectangle enclosing the four projected corners, so a turned square also
// accepts points just outside its outline.
bool IsPointInProjectedSquare(std::int32_t x, std::int32_t y, const vhgl::S_VECTOR4& centre, float yaw,
                              float halfSize, const vhgl::CCamera& camera) {
    const float halfWidth = static_cast<float>(GetScreenWidth()) * 0.5f;
    const float halfHeight = static_cast<float>(GetScreenHeight()) * 0.5f;
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    const float corners[4][2] = {{-halfSize, -halfSize}, {halfSize, -halfSize}, {halfSize, halfSize}, {-halfSize, halfSize}};
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float minY = minX;
    float maxY = maxX;
    for (const auto& corner : corners) {
        // The square's z axis turned onto the yaw's direction (sin, cos).
        const vhgl::S_VECTOR4 world{centre.x + corner[0] * c + corner[1] * s, centre.y,
                                    centre.z - corner[0] * s + corner[1] * c, 1.0f};
        const vhgl::S_VECTOR4 h = vhgl::Vec4Transform(world, camera.viewProjection);
        const float px = h.x / h.w * halfWidth + halfWidth;
        // Screen y grows downwards, hence the negated sign.
        const float py = -h.y / h.w * halfHeight + halfHeight;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    return fx >= minX && fx <= maxX && fy >= minY && fy <= maxY;
}

vhgl::CModelData* GetDayEntry(std::int32_t day) {
    const CModelResource* registry = GetModelResource();
    // The last id is itself valid, so the upper test is exclusive of it.
    if (registry == nullptr || day < 0 || day > kLastStageModelId) return nullptr;
    return registry->models[static_cast<std::size_t>(day)];
}
