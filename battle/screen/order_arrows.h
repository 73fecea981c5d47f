// The battle's order arrows: every unit's planned movement as a translucent band along its path
// and its queued orders, ending in a triangular head (blue for the player's side, red for the
// other, orange while selected, faint unless hovered or selected). Rebuilt each frame into the
// shared marker streams (arrow_marker_buffer.h) and drawn by the battle root's draw step.
//
// The pieces: the arrow kinds and their colours, the straightening of a route's points before its
// band is built (staircase runs become one straight stretch, the point after a turn is pulled into
// the corner), the cache of route legs that spares a path search each frame, the battle area's size
// in cells, and the marker that builds and draws the arrows. Main thread only.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CWarUnit;
namespace vhgl {
class CDX9GraphicsDevice;
}

struct SArrowPoint {
    std::int32_t x = 0;
    std::int32_t z = 0;
    friend bool operator==(const SArrowPoint&, const SArrowPoint&) = default;
};

// The arrow kinds: 0 the player's side, 1 the other side, 2 and 3 the same hovered, 4 and 5 the
// same selected.
struct SArrowColour {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
};
[[nodiscard]] SArrowColour GetArrowColour(int kind);
// The alpha of an arrow: faint (neither hovered nor selected) 40, else 255.
[[nodiscard]] std::uint8_t GetArrowAlpha(bool faint);
// The kind of a unit's arrow: of the player's side (his unit's side 0 or 1 and the unit's own)
// selected 4, hovered 2, else 0 and faint; of the other side 5, 3, else 1 and faint.
struct SArrowKind {
    int kind = 1;
    bool faint = true;
};
[[nodiscard]] SArrowKind GetArrowKind(int playerSide, int unitSide, bool selected, bool hovered);

// The angle at m between m->a and m->c in degrees, and the turn of a -> m -> c: 2 straight, 0 and 1
// the two senses.
struct SArrowTurn {
    float angle = 0.0f;
    int turn = 2;
};
[[nodiscard]] SArrowTurn ClassifyArrowTurn(const SArrowPoint& a, const SArrowPoint& m, const SArrowPoint& c);
[[nodiscard]] std::vector<SArrowPoint> SimplifyArrowPoints(const std::vector<SArrowPoint>& points);
// The same into out, whose storage is kept (out is not points).
void SimplifyArrowPoints(const std::vector<SArrowPoint>& points, std::vector<SArrowPoint>& out);

// A battle area's width or depth in cells: at least 1, at most 256.
[[nodiscard]] int ClampBattleAreaCells(int cells);

// The route legs computed for the units' queued orders, each under its unit, leg index (0-4) and
// its start and end cells; a path search runs only for a leg the cache does not hold.
class CBattleArrowDataBuf {
public:
    static constexpr int kEntries = 100;
    static constexpr int kPoints = 512;

    struct SKey {
        std::int32_t startX = -1;
        std::int32_t startZ = -1;
        std::int32_t endX = -1;
        std::int32_t endZ = -1;
        friend bool operator==(const SKey&, const SKey&) = default;
    };
    struct SEntry {
        std::array<SArrowPoint, kPoints> points{};
        std::int32_t inUse = 0;
        std::int32_t count = 0;
        SKey key;
        const CWarUnit* unit = nullptr;
        std::int32_t leg = -1;
        std::uint8_t occupied = 0;
        std::uint8_t stored = 0;
    };

    CBattleArrowDataBuf() { Reset(); }
    void Reset();
    // Another index is ignored.
    void ClearEntry(int i);
    // Into the first free entry (a leg longer than an entry keeps its first 512 points); false,
    // and nothing stored, when every entry is in use.
    bool StoreLeg(const CWarUnit* unit, const SKey& key, int leg, const std::vector<SArrowPoint>& points);
    [[nodiscard]] const SEntry* FindLeg(const CWarUnit* unit, const SKey& key, int leg) const;
    // Every entry of the unit's leg.
    void ClearUnitLegs(const CWarUnit* unit, int leg);
    [[nodiscard]] const SEntry& Entry(int i) const { return entries_[static_cast<std::size_t>(i)]; }

private:
    std::array<SEntry, kEntries> entries_;
};

// What the arrows are drawn with: an index into the stage's shader table (-1 none).
struct SArrowRenderSettings {
    std::int32_t shader = -1;
};

// Headings of the arrow geometry: atan2(dx, dz) wrapped into [-pi, pi); a direction shorter than
// 0.0000119 on both axes heads 0.
[[nodiscard]] float ArrowHeading(float dx, float dz);
[[nodiscard]] float WrapArrowAngle(float a);

class CBattleArrowMarker {
public:
    static constexpr int kGroups = 300;
    static constexpr std::uint32_t kBatchQuads = 1024;
    static constexpr std::uint32_t kHeads = 256;
    static constexpr std::size_t kPoints = 1016;
    static constexpr int kListUnits = 20;
    static constexpr int kLegs = 5;
    // The counters: band quads, heads and a third counter of batch 1, then of batch 2.
    enum ECounter : std::size_t { kQuads1 = 0, kHeads1, kThird1, kQuads2, kHeads2, kThird2, kCounters };
    using SCounters = std::array<std::uint32_t, kCounters>;
    struct SGroup {
        SCounters start{};
        SCounters end{};
    };
    // The arrow stands this far over the ground, the band edges a little more.
    static constexpr float kLift = 100.0f;

    CBattleArrowMarker();

    // Without render settings nothing is built or drawn.
    void SetRenderSettings(const SArrowRenderSettings* settings) { settings_ = settings; }
    [[nodiscard]] const SArrowRenderSettings* RenderSettings() const { return settings_; }

    // Once a frame: every unit's arrow into the streams (nothing without render settings, without
    // a battle root or while a tactic cut-in plays).
    void BuildArrows();
    // The frame's groups (an open build is closed first): nothing without render settings, while
    // a cut-in plays or with no groups.
    void Draw(vhgl::CDX9GraphicsDevice* device);

    // Nested: the first level zeroes the counters and groups and locks the streams; the last End
    // unlocks them.
    void BeginBuild();
    void EndBuild();
    // The unit's path arrow, and its arrow along its path and queued orders.
    void AddPathArrow(const CWarUnit* unit);
    void AddRouteArrow(const CWarUnit* unit);
    // One group: the points straightened, a band segment between each two and a head at the last
    // (only when every segment fitted); false when a segment or the head did not fit.
    bool EmitArrowGroup(const std::vector<SArrowPoint>& points, int kind, bool faint);
    bool AddArrowSegment(SArrowPoint p0, SArrowPoint p1, const SArrowPoint* previous, const SArrowPoint* next, int kind,
                         bool faint);
    bool AddArrowHead(SArrowPoint tip, SArrowPoint from, int kind, bool faint);

    [[nodiscard]] const SCounters& Counters() const { return counters_; }
    [[nodiscard]] int GroupCount() const { return groupCount_; }
    [[nodiscard]] const SGroup& Group(int g) const { return groups_[static_cast<std::size_t>(g)]; }
    // The units each of the three lists took this frame (tests).
    [[nodiscard]] const std::array<const CWarUnit*, kListUnits + 1>& List(int n) const {
        return lists_[static_cast<std::size_t>(n)];
    }
    // Path searches run by route legs the cache did not hold, since the last BeginBuild at level 0.
    [[nodiscard]] int SearchesThisBuild() const { return searches_; }

    CBattleArrowDataBuf legs;

private:
    // The points of the unit's path from the node nearest its position on, every node but the
    // last.
    void CollectPathPoints(const CWarUnit* unit);
    void AppendRouteLeg(const CWarUnit* unit, SArrowPoint start, SArrowPoint end, int leg);
    void AppendPoint(SArrowPoint p);
    void DrawRange(vhgl::CDX9GraphicsDevice* device, std::uint32_t set, bool heads, std::uint32_t first,
                   std::uint32_t end) const;

    const SArrowRenderSettings* settings_ = nullptr;
    // Seven lists, emptied by every build; the first three hold the units of this frame.
    std::array<std::array<const CWarUnit*, kListUnits + 1>, 7> lists_{};
    float lastEdgeHeight_ = 0.0f;
    // The last N answers of a function of two floats, kept within a group of arrows.
    template <std::size_t N>
    struct TGroupMemo {
        struct SAnswer {
            float a = 0.0f;
            float b = 0.0f;
            float value = 0.0f;
        };
        std::array<SAnswer, N> answers{};
        std::size_t count = 0;
        template <class F>
        float Get(float a, float b, F compute) {
            for (std::size_t i = 0; i < std::min(count, N); ++i)
                if (answers[i].a == a && answers[i].b == b) return answers[i].value;
            const float value = compute(a, b);
            answers[count++ % N] = {a, b, value};
            return value;
        }
    };
    // A segment reads the ground at its start, its end and the point before, which the segments
    // beside it read too; its heading and its reverse are the next segment's headings toward and
    // from its point before.
    TGroupMemo<3> grounds_;
    TGroupMemo<6> headings_;
    // The camera's width scale of the arrows, the same for every segment and head of a group.
    TGroupMemo<1> widthScale_;
    void ForgetGroupMemos() {
        grounds_.count = 0;
        headings_.count = 0;
        widthScale_.count = 0;
    }
    SCounters counters_{};
    std::array<SGroup, kGroups> groups_{};
    int groupCount_ = 0;
    std::array<float, 3> groupStartValues_{};
    int nesting_ = 0;
    int searches_ = 0;
    // The arrow being gathered (at most kPoints), its simplified points and a searched leg's
    // points, their storage kept between frames.
    std::vector<SArrowPoint> points_;
    std::vector<SArrowPoint> simplified_;
    std::vector<SArrowPoint> legPoints_;
};
