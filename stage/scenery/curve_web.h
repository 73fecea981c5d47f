// The roads and rivers of the land map as curve networks: point groups (polylines of world
// points) and curves (lists of point-group references). The river network is a plain network;
// the road network adds the point range of each route on its group, the marked ranges of each
// group (the routes shown as marked) and one mark per terrain block whose road display must be
// rebuilt.
//
// Every point and reference array, and the road's block marks, come from one curve heap that
// all networks share: a 2 MiB block of the stage allocator's heap (tag 44), taken when the first
// network is initialised and given back when the last one is released. When the stage heap
// cannot spare the block, the arrays come from the graphics library's default allocator; with no
// stage heap at all (a node file read without a stage, as the tools do), from a block of the
// program's own.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "stage/core/stage_base.h"

class CArchive;
class CStageDesc;

// A world point of a group: x, y, z and a fourth value kept as read.
struct SCurvePoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::uint32_t extra = 0;
};
static_assert(sizeof(SCurvePoint) == 16);

struct SPointGroup {
    SCurvePoint* points = nullptr;
    std::uint16_t pointCount = 0;
    // Kept as read and written back unchanged (the renderers read it).
    std::uint16_t groupValue = 0;
};

// A reference names a point group in bits 0-14; bit 15 is a flag kept as it is.
inline constexpr std::uint16_t kCurveRefGroupMask = 0x7FFF;
inline constexpr std::uint16_t kCurveRefFlag = 0x8000;

struct SCurve {
    std::array<std::uint32_t, 3> values{};
    std::uint32_t refCount = 0;
    std::uint16_t* refs = nullptr;
};

class CCurveWeb : public CStageBase {
public:
    static constexpr std::uint32_t kHeapSize = 0x200000;

    CCurveWeb() = default;
    // Only the vectors' own storage: the arrays go back to the curve heap with Release.
    virtual ~CCurveWeb();
    // The road network forgets a group's marked ranges; nothing for a plain network.
    virtual void EraseRanges(std::uint32_t group);
    // A hook for the renderers; nothing here.
    virtual void Refresh();

    // The terrain description kept, the curve heap joined (its block taken by the first network),
    // capacity empty groups and curves (at most 32767 groups, what a reference's 15 bits name). A
    // second Init releases the first.
    bool Init(const CStageDesc* desc, std::uint32_t groupCapacity, std::uint32_t curveCapacity);
    // Every array back to the curve heap and the heap left (its block returned by the last network).
    void Release();
    // Reading: the network of a curve section (group count, per group its point count, value and
    // points; curve count, per curve its three values, reference count and references). False,
    // with the archive failed and the network empty, for more groups or curves than the capacity,
    // a count beyond the bytes left, or an array the heap cannot give.
    // Writing: the network compacted first (empty groups and curves dropped, references
    // renumbered, a reference to a dropped group 0x7FFF), then the same layout.
    [[nodiscard]] bool Load(CArchive& archive);
    // (x, z) of each point of a group appended to list (room for the group reserved first).
    void AppendGroupXZ(std::uint32_t group, std::vector<std::array<float, 2>>& list) const;

    [[nodiscard]] bool IsInitialised() const { return initialised_; }

    const CStageDesc* desc = nullptr;
    std::vector<SPointGroup> groups;
    std::vector<SCurve> curves;

protected:
    // Every group's points and curve's references freed, counts 0.
    void FreeArrays();
    // The groups with points moved to the front in order and the curves with references likewise,
    // every reference renumbered. newIndex[g] is group g's new index, kCurveRefGroupMask for a
    // dropped group.
    void Compact(std::vector<std::uint16_t>* newIndex);

private:
    bool initialised_ = false;
};

class CRiverData final : public CCurveWeb {
public:
    static constexpr std::uint32_t kGroupCapacity = 5000;
    static constexpr std::uint32_t kCurveCapacity = 5000;
};

// A marked range of a group's points: first up to end, end excluded.
struct SPointRange {
    std::uint16_t first = 0;
    std::uint16_t end = 0;
    friend bool operator==(const SPointRange&, const SPointRange&) = default;
};

// Where a route of the route table lies on the road network: its point group and the points of
// its two ends.
struct SRouteRange {
    std::uint16_t group = 0;
    std::uint16_t first = 0;
    std::uint16_t last = 0;
};

class CRoadData final : public CCurveWeb {
public:
    static constexpr std::uint32_t kGroupCapacity = 10000;
    static constexpr std::uint32_t kCurveCapacity = 5000;
    // The size of a route range in the node file.
    static constexpr std::uint32_t kRouteRangeSize = 6;

    // The network's Init, then the block grid of desc and both block mark arrays, cleared.
    bool Init(const CStageDesc* desc, std::uint32_t groupCapacity, std::uint32_t curveCapacity);
    // The marks, the ranges and the network released.
    void Release();
    // The node file's road section: the network, the route ranges (one a route, at most 2250) and
    // the route table (a count of at most 2250, then the records). False, with the archive failed
    // and the network empty, when any count is above its capacity or beyond the bytes left.
    // Writing gives the same layout, the route ranges following the network's compaction.
    [[nodiscard]] bool Load(CArchive& archive);

    // The groups, curves, route ranges and marked ranges emptied; the network stays initialised.
    void EmptyNetwork();

    // The route display: the points first up to last (excluded) of a group marked or unmarked,
    // the group's ranges rebuilt, and the blocks under the points first to last (included) marked
    // for a rebuild. On a group without marked ranges a mark is taken as it is, an empty one
    // (first not below last) adds nothing. A group outside the network does nothing.
    void MarkRange(std::uint32_t group, std::uint16_t first, std::uint16_t last);
    void UnmarkRange(std::uint32_t group, std::uint16_t first, std::uint16_t last);
    void EraseRanges(std::uint32_t group) override;

    // Whether block (bx, bz) is marked for a rebuild; false outside the grid.
    [[nodiscard]] bool IsBlockMarked(std::uint32_t bx, std::uint32_t bz) const;
    // Every block's mark cleared (the road renderer, once it has rebuilt them).
    void ClearBlockMarks();
    [[nodiscard]] std::uint32_t BlockMarkBytes() const { return (blocksX * blocksZ + 7) / 8; }

    std::uint32_t reserved = 0;
    std::map<std::uint32_t, std::vector<SPointRange>> rangesByGroup;
    std::vector<SRouteRange> routeRanges;
    std::uint32_t firstEmptyGroup = 0;
    std::uint8_t* blockMarks = nullptr;
    std::uint8_t* blockMarksSecond = nullptr;
    std::uint32_t blocksX = 0;
    std::uint32_t blocksZ = 0;
    float blockWidth = 0.0f;
    float blockDepth = 0.0f;

private:
    void ChangeRange(std::uint32_t group, std::uint16_t first, std::uint16_t last, bool mark);
    void MarkBlocks(const SPointGroup& group, std::uint32_t first, std::uint32_t last);
    // The routes of the table read with the last Load (written back by a write).
    std::uint32_t routeCount_ = 0;
};

// The curve heap, for its owners' checks: how many networks use it, whether it holds its block
// and how many arrays it has handed out and not had back.
[[nodiscard]] std::uint32_t CurveHeapUsers();
[[nodiscard]] bool CurveHeapHasBlock();
[[nodiscard]] std::uint32_t CurveHeapArrays();
