#include "battle/screen/order_arrows.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::array<SArrowColour, 6> kArrowColours{{
    {25, 61, 196},
    {196, 25, 25},
    {25, 61, 196},
    {196, 25, 25},
    {222, 152, 27},
    {222, 152, 27},
}};
constexpr float kArrowDegrees = 57.29578f;
constexpr float kArrowStraight = 0.0001f;
constexpr float kArrowZigzagAngle = 0.1f;

struct SArrowDir {
    float x = 0.0f;
    float z = 0.0f;
};

SArrowDir ArrowUnit(float dx, float dz) {
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len <= 0.0f) return {};
    return {dx / len, dz / len};
}

}  // namespace

SArrowColour GetArrowColour(int kind) {
    const int k = ((kind % 6) + 6) % 6;
    return kArrowColours[static_cast<std::size_t>(k)];
}

std::uint8_t GetArrowAlpha(bool faint) { return faint ? 40 : 255; }

SArrowKind GetArrowKind(int playerSide, int unitSide, bool selected, bool hovered) {
    const bool own = (playerSide == 0 || playerSide == 1) && playerSide == unitSide;
    if (selected) return {own ? 4 : 5, false};
    if (hovered) return {own ? 2 : 3, false};
    return {own ? 0 : 1, true};
}

SArrowTurn ClassifyArrowTurn(const SArrowPoint& a, const SArrowPoint& m, const SArrowPoint& c) {
    const SArrowDir toA = ArrowUnit(static_cast<float>(a.x - m.x), static_cast<float>(a.z - m.z));
    const SArrowDir toC = ArrowUnit(static_cast<float>(c.x - m.x), static_cast<float>(c.z - m.z));
    const float dot = std::clamp(toA.x * toC.x + toA.z * toC.z, -1.0f, 1.0f);
    SArrowTurn t;
    t.angle = std::acos(dot) * kArrowDegrees;
    const SArrowDir u = ArrowUnit(static_cast<float>(m.x - a.x), static_cast<float>(m.z - a.z));
    const SArrowDir v = ArrowUnit(static_cast<float>(c.x - a.x), static_cast<float>(c.z - a.z));
    const float cross = u.z * v.x - u.x * v.z;
    t.turn = std::fabs(cross) <= kArrowStraight ? 2 : cross > 0.0f ? 0 : 1;
    return t;
}

std::vector<SArrowPoint> SimplifyArrowPoints(const std::vector<SArrowPoint>& p) {
    const std::size_t n = p.size();
    std::vector<SArrowPoint> q(n + 1);
    std::size_t j = 0;
    float prevAngle = 0.0f;
    int prevTurn = 3;
    bool prevValid = false;
    bool inRun = false;
    bool runHold = false;
    bool cutPending = false;
    int cutCount = 0;
    bool skip = false;
    for (std::size_t i = 2; i < n; ++i) {
        const SArrowPoint& a = p[i - 2];
        const SArrowPoint& c = p[i];
        const SArrowTurn t = ClassifyArrowTurn(a, p[i - 1], c);
        const bool zigzag = prevValid && prevTurn != 2 && t.turn != 2 && t.turn != prevTurn &&
                            std::fabs(prevAngle - t.angle) <= kArrowZigzagAngle;
        if (zigzag) {
            runHold = false;
            if (!inRun) {
                if (j == 1 && t.turn == 0) q[0] = {a.x + (a.x - c.x) / 2, a.z + (a.z - c.z) / 2};
                inRun = true;
                cutPending = false;
                if (i > 2) skip = true;
            }
        } else if (inRun && !runHold && t.turn == 2) {
            runHold = true;
        } else {
            inRun = false;
            runHold = false;
        }
        if (!runHold) {
            prevAngle = t.angle;
            prevTurn = t.turn;
            prevValid = true;
        }
        if (inRun) continue;
        q[j] = a;
        if (skip) {
            skip = false;
            ++j;
            continue;
        }
        bool replaced = false;
        if (cutPending) {
            ++cutCount;
            if (cutCount < 2) {
                ++j;
                continue;
            }
            // The point after a turn is pulled into the corner.
            cutPending = false;
            q[j - 1] = q[j];
            replaced = true;
        }
        if (t.turn == 0 || t.turn == 1) {
            cutPending = true;
            cutCount = 0;
        }
        if (!replaced) ++j;
    }
    if (!inRun && n >= 2) q[j++] = p[n - 2];
    if (n >= 1) q[j++] = p[n - 1];
    q.resize(j);
    return q;
}

int ClampBattleAreaCells(int cells) { return std::clamp(cells, 1, 256); }

// ---------------------------------------------------------------------------------------------
// The leg cache

void CBattleArrowDataBuf::Reset() {
    for (int i = 0; i < kEntries; ++i) ClearEntry(i);
}

void CBattleArrowDataBuf::ClearEntry(int i) {
    if (i < 0 || i >= kEntries) return;
    SEntry& e = entries_[static_cast<std::size_t>(i)];
    for (int k = 0; k < 100; ++k) e.points[static_cast<std::size_t>(k)] = {-1, -1};
    e.inUse = 0;
    e.count = 0;
    e.key = SKey{};
    e.unit = nullptr;
    e.leg = -1;
    e.occupied = 0;
    e.stored = 0;
}

bool CBattleArrowDataBuf::StoreLeg(const CWarUnit* unit, const SKey& key, int leg, const std::vector<SArrowPoint>& points) {
    for (SEntry& e : entries_) {
        if (e.inUse != 0) continue;
        const std::size_t n = std::min(points.size(), static_cast<std::size_t>(kPoints));
        std::copy_n(points.begin(), n, e.points.begin());
        e.count = static_cast<std::int32_t>(n);
        e.inUse = 1;
        e.key = key;
        e.unit = unit;
        e.leg = leg;
        e.occupied = 1;
        e.stored = 1;
        return true;
    }
    return false;
}

const CBattleArrowDataBuf::SEntry* CBattleArrowDataBuf::FindLeg(const CWarUnit* unit, const SKey& key, int leg) const {
    for (const SEntry& e : entries_) {
        if (e.inUse != 0 && e.unit == unit && e.leg == leg && e.key == key) return &e;
    }
    return nullptr;
}

void CBattleArrowDataBuf::ClearUnitLegs(const CWarUnit* unit, int leg) {
    for (int i = 0; i < kEntries; ++i) {
        const SEntry& e = entries_[static_cast<std::size_t>(i)];
        if (e.inUse != 0 && e.unit == unit && e.leg == leg) ClearEntry(i);
    }
}
