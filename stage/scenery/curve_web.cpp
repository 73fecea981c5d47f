/*
 * Keeps networks of point groups and of curves that refer to those groups by index, and moves them
 * to and from an archive. The networks share one reference-counted heap for their arrays: Init
 * joins it, Release frees the arrays and then leaves it, and the last to leave gives the memory
 * back. The road network adds route ranges, marked point ranges for each group and a bitmap of map
 * blocks touched by changes to those ranges. Saving first packs the used groups and curves to the
 * front, so whatever stores a group index must be renumbered at that moment.
 */
#include "stage/scenery/curve_web.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "app/archive.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"
#include "march/route.h"
#include "stage/core/stage_allocator.h"
#include "stage/terrain/stage_desc.h"

namespace {

// The heap over the block: 16-byte alignment, classes from 16 bytes, 16 free lists.
constexpr int kHeapAlignShift = 4;
constexpr int kHeapClassShift = 4;
constexpr int kHeapClasses = 16;
// A group index must fit a reference's 15 bits, with the last value meaning "no group".
constexpr std::uint32_t kMaxGroups = kCurveRefGroupMask;

// Where the networks' arrays come from while at least one network is initialised: the block lent
// by the stage heap (or the program's own block when there is no stage heap), else the default
// allocator.
struct SCurveHeap {
    // Initialised networks. The source of the arrays is chosen when this leaves 0 and stays fixed
    // until it returns there, so CurveFree reaches the same allocator that CurveAlloc used.
    std::uint32_t users = 0;
    void* block = nullptr;
    // The stage allocator that lent the block and its heap's base then; null for an own block.
    CStageAllocator* lender = nullptr;
    const std::uint8_t* lenderBase = nullptr;
    // Set only while users are present and no block could be had.
    vhgl::IMemoryAllocator* fallback = nullptr;
    vhgl::CMemoryAllocator heap;
    // Arrays handed out and not yet freed, whichever source served them.
    std::uint32_t arrays = 0;
};

SCurveHeap& CurveHeap() {
    static SCurveHeap heap;
    return heap;
}

// The heap is detached before its memory goes away. A block without a lender came from operator
// new; a lent one goes back only if the same stage allocator still has the same base.
void GiveBlockBack(SCurveHeap& h) {
    h.heap.DetachHeap();
    if (h.block != nullptr) {
        if (h.lender == nullptr) {
            ::operator delete(h.block);
        } else if (GetStageAllocator() == h.lender && h.lender->HeapBase() == h.lenderBase) {
            // A stage heap released meanwhile took the block with it.
            h.lender->Free(h.block);
        }
    }
    h.block = nullptr;
    h.lender = nullptr;
    h.lenderBase = nullptr;
}

void JoinCurveHeap() {
    SCurveHeap& h = CurveHeap();
    if (h.users == 0) {
        h.fallback = nullptr;
        CStageAllocator* stage = GetStageAllocator();
        if (stage != nullptr && stage->HeapBase() != nullptr) {
            // If the stage heap exists but cannot lend the block, the default allocator serves;
            // operator new is tried only when there is no stage heap.
            h.block = stage->Alloc(CCurveWeb::kHeapSize);
            if (h.block != nullptr) {
                // Recorded before InitHeap, so that a failure there gives the block back to the
                // right owner.
                h.lender = stage;
                h.lenderBase = stage->HeapBase();
            }
        } else {
            h.block = ::operator new(CCurveWeb::kHeapSize, std::nothrow);
        }
        if (h.block != nullptr &&
            !h.heap.InitHeap(h.block, CCurveWeb::kHeapSize, kHeapAlignShift, kHeapClassShift, kHeapClasses)) {
            GiveBlockBack(h);
        }
        if (h.block == nullptr) h.fallback = vhgl::GetDefaultAllocator();
    }
    ++h.users;
}

void LeaveCurveHeap() {
    SCurveHeap& h = CurveHeap();
    // The test for 0 keeps the counter from wrapping. With two networks the first call goes from 2
    // to 1 and returns, and the second reaches 0 and gives the block back.
    if (h.users == 0 || --h.users > 0) return;
    GiveBlockBack(h);
    h.fallback = nullptr;
}

// Null for 0 bytes as well as on failure, so callers skip empty arrays beforehand or accept null.
// The upper limit is there because the allocators take a signed 32-bit size.
void* CurveAlloc(std::uint64_t bytes) {
    if (bytes == 0 || bytes > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return nullptr;
    SCurveHeap& h = CurveHeap();
    const auto size = static_cast<std::int32_t>(bytes);
    void* p = nullptr;
    if (h.heap.HasHeap()) {
        p = h.heap.Alloc(size, kStageTag);
    } else if (h.fallback != nullptr) {
        p = h.fallback->Alloc(size, kStageTag);
    }
    if (p != nullptr) ++h.arrays;
    return p;
}

// Null is ignored, which lets FreeArrays run over empty slots. It has to be called before the
// network leaves the heap.
void CurveFree(void* p) {
    if (p == nullptr) return;
    SCurveHeap& h = CurveHeap();
    if (h.heap.HasHeap()) {
        h.heap.Free(p);
    } else if (h.fallback != nullptr) {
        h.fallback->Free(p);
    }
    if (h.arrays > 0) --h.arrays;
}

// One routine for both directions: the archive either fills the fields or writes them out, so the
// order of fields cannot differ between saving and loading.
void TransferPoint(CArchive& archive, SCurvePoint& p) {
    archive.Transfer32(p.x);
    archive.Transfer32(p.y);
    archive.Transfer32(p.z);
    archive.Transfer32(p.extra);
}

}  // namespace

std::uint32_t CurveHeapUsers() { return CurveHeap().users; }
bool CurveHeapHasBlock() { return CurveHeap().heap.HasHeap(); }
std::uint32_t CurveHeapArrays() { return CurveHeap().arrays; }

// ---- the network

CCurveWeb::~CCurveWeb() = default;

// The base network keeps no marked ranges; CRoadData erases its own.
void CCurveWeb::EraseRanges(std::uint32_t) {}

void CCurveWeb::Refresh() {}

bool CCurveWeb::Init(const CStageDesc* d, std::uint32_t groupCapacity, std::uint32_t curveCapacity) {
    // A second Init first leaves the heap, or this network would be counted as two users.
    if (initialised_) Release();
    desc = d;
    JoinCurveHeap();
    initialised_ = true;
    // The vector sizes are the network's fixed capacity, which Load checks against. Capping the
    // groups at the mask value keeps that value free: with 15 bits the highest index is 32,766.
    groups.assign(std::min(groupCapacity, kMaxGroups), SPointGroup{});
    curves.assign(curveCapacity, SCurve{});
    return true;
}

void CCurveWeb::Release() {
    // Must come before LeaveCurveHeap, which may take away the heap these arrays live in.
    FreeArrays();
    groups.clear();
    curves.clear();
    // Repeated calls stop here, so the user count drops once for each Init.
    if (!initialised_) return;
    initialised_ = false;
    LeaveCurveHeap();
}

// Empties the slots but keeps their number, so the network can be filled again up to the same
// capacity.
void CCurveWeb::FreeArrays() {
    for (SPointGroup& g : groups) {
        CurveFree(g.points);
        g = SPointGroup{};
    }
    for (SCurve& c : curves) {
        CurveFree(c.refs);
        c = SCurve{};
    }
}

// Moves used groups and curves to the front in their old order. Groups with 5, 0 and 3 points give
// the index 0, none, 1: a reference to group 2 becomes 1, and one to group 1 becomes "no group".
// The caller can take this table to renumber indices kept elsewhere.
void CCurveWeb::Compact(std::vector<std::uint16_t>* newIndex) {
    std::vector<std::uint16_t> index(groups.size(), kCurveRefGroupMask);
    std::size_t kept = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].pointCount == 0) continue;
        index[g] = static_cast<std::uint16_t>(kept);
        if (kept != g) {
            // The copy shares the point array, so the old slot is emptied at once to leave a
            // single owner. Since kept never passes g, no unvisited group is overwritten.
            groups[kept] = groups[g];
            groups[g] = SPointGroup{};
        }
        ++kept;
    }
    for (std::size_t g = kept; g < groups.size(); ++g) groups[g] = SPointGroup{};
    kept = 0;
    for (std::size_t c = 0; c < curves.size(); ++c) {
        SCurve& curve = curves[c];
        if (curve.refCount == 0) continue;
        for (std::uint32_t r = 0; r < curve.refCount; ++r) {
            const std::uint16_t ref = curve.refs[r];
            const std::uint16_t group = ref & kCurveRefGroupMask;
            const std::uint16_t to = group < index.size() ? index[group] : kCurveRefGroupMask;
            // The flag bit is carried over and only the group index changes. References to
            // vanished groups stay in the curve, so its reference count is unchanged.
            curve.refs[r] = static_cast<std::uint16_t>((ref & kCurveRefFlag) | to);
        }
        if (kept != c) {
            curves[kept] = curve;
            curve = SCurve{};
        }
        ++kept;
    }
    if (newIndex != nullptr) *newIndex = std::move(index);
}

// Works in both directions. Writing packs the network and stores the used slots; reading replaces
// the whole content, and a refused archive leaves the network empty and the archive marked as
// failed.
bool CCurveWeb::Load(CArchive& archive) {
    if (!archive.IsReading()) {
        // Needed for the counts below, which stop at the first empty slot and would miss used ones
        // behind a gap.
        Compact(nullptr);
        std::uint32_t groupCount = 0;
        while (groupCount < groups.size() && groups[groupCount].pointCount > 0) ++groupCount;
        std::uint32_t curveCount = 0;
        while (curveCount < curves.size() && curves[curveCount].refCount > 0) ++curveCount;
        archive.Transfer32(groupCount);
        for (std::uint32_t g = 0; g < groupCount; ++g) {
            SPointGroup& group = groups[g];
            archive.Transfer16(group.pointCount);
            archive.Transfer16(group.groupValue);
            for (std::uint32_t i = 0; i < group.pointCount; ++i) TransferPoint(archive, group.points[i]);
        }
        archive.Transfer32(curveCount);
        for (std::uint32_t c = 0; c < curveCount; ++c) {
            SCurve& curve = curves[c];
            archive.TransferRun32(curve.values.data(), 3);
            archive.Transfer32(curve.refCount);
            archive.TransferRun16(curve.refs, curve.refCount);
        }
        return !archive.Failed();
    }

    // The old content goes before the first value is read, so it is lost even if the archive is
    // refused.
    FreeArrays();
    const auto refuse = [&] {
        archive.Fail();
        FreeArrays();
        return false;
    };
    std::uint32_t groupCount = 0;
    archive.Transfer32(groupCount);
    // Every group holds at least its point count and value.
    if (archive.Failed() || groupCount > groups.size() || groupCount > archive.Remaining() / 4) return refuse();
    for (std::uint32_t g = 0; g < groupCount; ++g) {
        SPointGroup& group = groups[g];
        std::uint16_t count = 0;
        archive.Transfer16(count);
        archive.Transfer16(group.groupValue);
        // The count is checked against the bytes left before anything is allocated. Dividing the
        // remainder rather than multiplying the count rules out overflow.
        if (archive.Failed() || count > archive.Remaining() / sizeof(SCurvePoint)) return refuse();
        if (count == 0) continue;
        group.points = static_cast<SCurvePoint*>(CurveAlloc(std::uint64_t{count} * sizeof(SCurvePoint)));
        if (group.points == nullptr) return refuse();
        // Set only once the array exists, so a group never claims points it has no memory for.
        group.pointCount = count;
        for (std::uint32_t i = 0; i < count; ++i) TransferPoint(archive, group.points[i]);
    }
    std::uint32_t curveCount = 0;
    archive.Transfer32(curveCount);
    // Every curve holds at least its three values and its reference count.
    if (archive.Failed() || curveCount > curves.size() || curveCount > archive.Remaining() / 16) return refuse();
    for (std::uint32_t c = 0; c < curveCount; ++c) {
        SCurve& curve = curves[c];
        std::uint32_t count = 0;
        archive.TransferRun32(curve.values.data(), 3);
        archive.Transfer32(count);
        if (archive.Failed() || count > archive.Remaining() / 2) return refuse();
        if (count == 0) continue;
        // Widened to 64 bits before doubling, since a 32-bit count times 2 could wrap.
        curve.refs = static_cast<std::uint16_t*>(CurveAlloc(std::uint64_t{count} * 2));
        if (curve.refs == nullptr) return refuse();
        curve.refCount = count;
        archive.TransferRun16(curve.refs, count);
    }
    if (archive.Failed()) return refuse();
    return true;
}

// Adds to the list without clearing it and leaves out the height; a group outside the network adds
// nothing.
void CCurveWeb::AppendGroupXZ(std::uint32_t group, std::vector<std::array<float, 2>>& list) const {
    if (group >= groups.size()) return;
    const SPointGroup& g = groups[group];
    list.reserve(list.size() + g.pointCount);
    for (std::uint32_t i = 0; i < g.pointCount; ++i) list.push_back({g.points[i].x, g.points[i].z});
}

// ---- the road network

bool CRoadData::Init(const CStageDesc* d, std::uint32_t groupCapacity, std::uint32_t curveCapacity) {
    // Done here so that the block marks are freed while the old heap still stands, before the base
    // class joins again.
    if (IsInitialised()) Release();
    (void)CCurveWeb::Init(d, groupCapacity, curveCapacity);
    blocksX = 0;
    blocksZ = 0;
    blockWidth = 0.0f;
    blockDepth = 0.0f;
    if (d != nullptr) {
        // Whole blocks only: 100 cells at 8 a block give 12 blocks, and points over the last 4
        // cells mark nothing. A block size of 0 gives no blocks instead of a division by zero.
        blocksX = d->blockCellsX != 0 ? d->cellsX / d->blockCellsX : 0;
        blocksZ = d->blockCellsZ != 0 ? d->cellsZ / d->blockCellsZ : 0;
        blockWidth = static_cast<float>(d->blockCellsX) * d->cellWidth;
        blockDepth = static_cast<float>(d->blockCellsZ) * d->cellDepth;
    }
    firstEmptyGroup = 0;
    const std::uint32_t bytes = BlockMarkBytes();
    // Follows the base Init, which joins the heap. If an allocation fails the pointer stays null,
    // and marking, asking and clearing then do nothing.
    blockMarks = static_cast<std::uint8_t*>(CurveAlloc(bytes));
    blockMarksSecond = static_cast<std::uint8_t*>(CurveAlloc(bytes));
    if (blockMarks != nullptr) std::memset(blockMarks, 0, bytes);
    if (blockMarksSecond != nullptr) std::memset(blockMarksSecond, 0, bytes);
    reserved = 0;
    return true;
}

void CRoadData::Release() {
    // The marks lie in the shared heap, so they go before the base Release leaves it.
    CurveFree(blockMarks);
    CurveFree(blockMarksSecond);
    blockMarks = nullptr;
    blockMarksSecond = nullptr;
    rangesByGroup.clear();
    routeRanges.clear();
    firstEmptyGroup = 0;
    routeCount_ = 0;
    CCurveWeb::Release();
}

// Drops the content only; the heap membership, the capacity and the block marks stay, unlike in
// Release.
void CRoadData::EmptyNetwork() {
    FreeArrays();
    rangesByGroup.clear();
    routeRanges.clear();
    routeCount_ = 0;
    firstEmptyGroup = 0;
}

bool CRoadData::Load(CArchive& archive) {
    const bool reading = archive.IsReading();
    if (reading) {
        rangesByGroup.clear();
    } else {
        // The route ranges and the marked ranges follow their groups to the front.
        std::vector<std::uint16_t> index;
        // Packed here because the renumbering table is needed. The base Load packs again, which
        // changes nothing on a network already packed.
        Compact(&index);
        const auto to = [&](std::uint32_t g) { return g < index.size() ? index[g] : kCurveRefGroupMask; };
        for (SRouteRange& r : routeRanges) r.group = to(r.group);
        // Built as a new map because old and new numbers overlap: group 2 may become 1 while 1 is
        // still a key. Ranges of vanished groups are dropped, while route ranges stay and point to
        // "no group". The marked ranges themselves are not archived.
        std::map<std::uint32_t, std::vector<SPointRange>> moved;
        for (auto& [g, ranges] : rangesByGroup) {
            if (to(g) != kCurveRefGroupMask) moved[to(g)] = std::move(ranges);
        }
        rangesByGroup = std::move(moved);
    }
    const auto refuse = [&] {
        archive.Fail();
        // Only a failed read empties the network; a failed write keeps it.
        if (reading) EmptyNetwork();
        return false;
    };
    if (!CCurveWeb::Load(archive)) return refuse();

    auto count = static_cast<std::uint32_t>(routeRanges.size());
    archive.Transfer32(count);
    if (reading) {
        if (archive.Failed() || count > CRouteAll::kCount || count > archive.Remaining() / kRouteRangeSize) return refuse();
        routeRanges.assign(count, SRouteRange{});
    }
    for (SRouteRange& r : routeRanges) {
        archive.Transfer16(r.group);
        archive.Transfer16(r.first);
        archive.Transfer16(r.last);
    }

    std::uint32_t routes = routeCount_;
    archive.Transfer32(routes);
    if (archive.Failed()) return refuse();
    // The route table's size bounds the count, so At is not asked for a record past its end, and
    // the bytes left must cover the records.
    if (reading && (routes > CRouteAll::kCount || routes > archive.Remaining() / CRouteData::kRecordSize)) return refuse();
    CRouteAll& table = GetRouteAll();
    for (std::uint32_t i = 0; i < routes; ++i) {
        if (!table.At(i)->Serialize(archive)) return refuse();
    }
    routeCount_ = routes;

    // The first slot without points: counts of 5, 3 and 0 give 2. It stays 0 when no slot is
    // empty.
    firstEmptyGroup = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].pointCount == 0) {
            firstEmptyGroup = static_cast<std::uint32_t>(g);
            break;
        }
    }
    return true;
}

void CRoadData::MarkRange(std::uint32_t group, std::uint16_t first, std::uint16_t last) {
    ChangeRange(group, first, last, true);
}

void CRoadData::UnmarkRange(std::uint32_t group, std::uint16_t first, std::uint16_t last) {
    ChangeRange(group, first, last, false);
}

void CRoadData::EraseRanges(std::uint32_t group) { rangesByGroup.erase(group); }

// Ranges run from first up to but not including last. With [2, 5) present, marking 4 to 8 gives
// [2, 8); unmarking 3 to 6 then splits it into [2, 3) and [6, 8). Rebuilding from the byte mask
// keeps the ranges sorted and apart. Without scratch memory they stay as they were.
void CRoadData::ChangeRange(std::uint32_t g, std::uint16_t first, std::uint16_t last, bool mark) {
    if (g >= groups.size()) return;
    const SPointGroup& group = groups[g];
    const std::uint32_t n = group.pointCount;
    // Creates an entry if there was none; the erase at the end removes it again when no range came
    // of it.
    std::vector<SPointRange>& ranges = rangesByGroup[g];
    if (!ranges.empty() && n > 0) {
        // One byte a point, in the free rest of scratch A: set where the group stays marked.
        CStageAllocator* stage = GetStageAllocator();
        auto* mask = stage != nullptr ? static_cast<std::uint8_t*>(stage->scratchA.Take(n)) : nullptr;
        if (mask != nullptr) {
            std::memset(mask, 0, n);
            for (const SPointRange& r : ranges) {
                for (std::uint32_t i = r.first; i < std::min<std::uint32_t>(r.end, n); ++i) mask[i] = 1;
            }
            for (std::uint32_t i = first; i < std::min<std::uint32_t>(last, n); ++i) mask[i] = mark ? 1 : 0;
            ranges.clear();
            std::uint32_t start = 0;
            for (std::uint32_t i = 0; i < n; ++i) {
                if (mask[i] == 0) continue;
                if (i == 0 || mask[i - 1] == 0) start = i;
                // A run that reaches the last point closes at n.
                if (i + 1 == n || mask[i + 1] == 0) {
                    ranges.push_back({static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(i + 1)});
                }
            }
            stage->scratchA.Rewind();
        }
    } else if (ranges.empty() && mark && first < last) {
        ranges.push_back({first, last});
    }
    // Runs for unmarking too, so the block marks show where ranges changed, not where they are
    // set.
    MarkBlocks(group, first, last);
    if (ranges.empty()) rangesByGroup.erase(g);
}

void CRoadData::MarkBlocks(const SPointGroup& group, std::uint32_t first, std::uint32_t last) {
    if (blockMarks == nullptr || group.points == nullptr || group.pointCount == 0) return;
    // Here last is included, unlike in the ranges: first 2 and last 5 in a group of 10 test points
    // 2 to 5. An empty group has already returned, so the subtraction cannot wrap.
    const std::uint32_t end = std::min<std::uint32_t>(group.pointCount - 1u, last);
    for (std::uint32_t i = first; i <= end; ++i) {
        const float fx = group.points[i].x / blockWidth;
        const float fz = group.points[i].z / blockDepth;
        // A point below 0 or past the grid on either axis (or not a number) marks nothing.
        if (!(fx >= 0.0f && fz >= 0.0f && fx < static_cast<float>(blocksX) && fz < static_cast<float>(blocksZ))) continue;
        // Bits run row by row along x: with 12 blocks a row, block (3, 2) is bit 3 + 24 = 27,
        // which is bit 3 of byte 3. The range test comes first because converting a negative or
        // too large float to an unsigned integer is undefined.
        const std::uint32_t bit = static_cast<std::uint32_t>(fx) + blocksX * static_cast<std::uint32_t>(fz);
        blockMarks[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    }
}

bool CRoadData::IsBlockMarked(std::uint32_t bx, std::uint32_t bz) const {
    // Each axis is tested by itself, since bx equal to blocksX would otherwise read the first
    // block of the next row.
    if (blockMarks == nullptr || bx >= blocksX || bz >= blocksZ) return false;
    const std::uint32_t bit = bx + blocksX * bz;
    return (blockMarks[bit / 8] >> (bit % 8) & 1u) != 0;
}

// Clears blockMarks alone; blockMarksSecond and the marked ranges are left as they are.
void CRoadData::ClearBlockMarks() {
    if (blockMarks != nullptr) std::memset(blockMarks, 0, BlockMarkBytes());
}
