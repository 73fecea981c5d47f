/*
 * Turns the node records of an archive into linked target nodes and road points inside one memory
 * block, and answers distance, nearest-node and lookup queries over them. Load comes first;
 * PrepareGraph then measures the links and follows each road to its next target node, and
 * LinkRoutes needs those next targets to hand out the road links. The free functions work on the
 * single manager that GetNodeManager returns. Release, which Load also calls, ends the life of
 * every node, so pointers into the graph must not be kept across it; changes_ moves on to let
 * holders notice.
 */
#include "march/road_graph.h"

#include <cmath>
#include <new>

#include "app/archive.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gate.h"
#include "march/road_walk.h"
#include "march/route.h"
#include "march/target_func.h"
#include "rules/city_values.h"
#include "rules/town.h"

namespace {

constexpr std::uint32_t kCityCount = 60;
constexpr std::uint32_t kBoundPlaces = 460;
static_assert(SNodeRecord::kMaxCoordinate >= CNodeManager::kMapWidth && SNodeRecord::kMaxCoordinate >= CNodeManager::kMapDepth,
              "the records' bound holds the whole stage");

// The integer square root of the graph, the whole number below the root: taken from the
// floating-point root and set right by a step or two, as a length is asked for every hour of
// every march step and every route searched (the doubling and Newton steps it replaces gave the
// same number, a division each).
std::int64_t IntSqrt(std::int64_t s) {
    if (s <= 0) return 0;
    const auto square = static_cast<std::uint64_t>(s);
    // The double root can be off by rounding for a large s, so the loops below settle g where g *
    // g <= s < (g + 1) * (g + 1). For s = 10 the root 3.16 is cut to 3 and neither loop moves it.
    auto g = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(s)));
    while (g * g > square) --g;
    while ((g + 1) * (g + 1) <= square) ++g;
    return static_cast<std::int64_t>(g);
}

template <class T>
T* NewArray(vhgl::CMemoryAllocator& allocator, std::uint32_t count) {
    void* memory = allocator.AllocZero(static_cast<std::int32_t>(sizeof(T) * count), {});
    if (memory == nullptr) return nullptr;
    T* array = static_cast<T*>(memory);
    // Zeroed memory is not enough: the nodes have virtual methods, and members such as the lengths
    // start at kNoLength, so each element is constructed in place.
    for (std::uint32_t i = 0; i < count; ++i) new (&array[i]) T();
    return array;
}

// Destroys the elements in reverse order and nulls the caller's pointer, so a second call does
// nothing. The count must be the one NewArray was given, since the array does not store it.
template <class T>
void DeleteArray(vhgl::CMemoryAllocator& allocator, T*& array, std::uint32_t count) {
    if (array == nullptr) return;
    for (std::uint32_t i = count; i > 0; --i) array[i - 1].~T();
    allocator.Free(array);
    array = nullptr;
}

std::int64_t SquaredDistance(std::int32_t x0, std::int32_t z0, std::int32_t x1, std::int32_t z1) {
    // Widened before subtracting, because the difference of two 32-bit positions may not fit 32
    // bits.
    const std::int64_t dx = static_cast<std::int64_t>(x1) - x0;
    const std::int64_t dz = static_cast<std::int64_t>(z1) - z0;
    return dx * dx + dz * dz;
}

}  // namespace

std::int64_t GetNodeDistance(std::uint32_t a, std::uint32_t b) {
    const CNode* from = GetNode(a);
    const CNode* to = GetNode(b);
    return from != nullptr && to != nullptr ? StraightLength(*from, *to) : -1;
}

std::int64_t StraightLength(const CNode& a, const CNode& b) {
    return StraightLength(static_cast<std::int64_t>(b.x) - a.x, static_cast<std::int64_t>(b.z) - a.z);
}

// Halves both sides until each is at most 32766, which keeps the sum of the squares below 2^31,
// then shifts the root back up. Long lengths lose their low bits: dx 40001 with dz 0 is halved
// once to 20000 and gives 40000. Lengths built from these steps agree with each other only if they
// all come through here.
std::int64_t StraightLength(std::int64_t dx, std::int64_t dz) {
    std::int64_t ax = dx < 0 ? -dx : dx;
    std::int64_t az = dz < 0 ? -dz : dz;
    int halvings = 0;
    while (ax > 32766 || az > 32766) {
        ax >>= 1;
        az >>= 1;
        ++halvings;
    }
    return IntSqrt(ax * ax + az * az) << halvings;
}

bool SNodeRecord::Serialize(CArchive& archive) {
    // The order and widths are the file layout: 2 + 1 + 1 + 4 + 4 + 4 * 2 bytes make the 20 of
    // kSize, which LoadGraph relies on for its size check.
    archive.Transfer16(id);
    archive.Transfer8(unused);
    archive.Transfer8(kind);
    archive.Transfer32(x);
    archive.Transfer32(z);
    for (std::uint16_t& n : neighbours) archive.Transfer16(n);
    return !archive.Failed();
}

// ---- nodes ----

void CNode::ReadRecord(const SNodeRecord& record, CNode* const* elements) {
    id = record.id;
    kind = record.kind;
    x = record.x;
    z = record.z;
    neighbourCount = 0;
    for (std::uint16_t n : record.neighbours) {
        // Gaps are closed up, so a direction number is not the record's slot: {5, none, 9, none}
        // fills directions 0 and 1 and leaves neighbourCount at 2. The caller must have checked
        // that each n is inside the element table.
        if (n == SNodeRecord::kNoNeighbour) continue;
        SetNeighbour(neighbourCount, elements[n]);
        ++neighbourCount;
    }
}

void CNode::ComputeLengths() {
    for (unsigned i = 0; i < GetMaxNeighbours(); ++i) {
        const CNode* n = GetNeighbour(i);
        if (n == nullptr) continue;
        SetLinkLength(i, static_cast<std::uint16_t>(StraightLength(*this, *n)));
    }
}

// A road point carries a single link, so the answer is the same whichever node is asked about.
CRouteData* CNode::GetRoute(const CNode* /*other*/) const { return route; }

void CNoneTargetNode::Init(const SNodeRecord& record, CNode* const* elements) {
    // Cleared before the record is read, because ReadRecord writes just the neighbours that are
    // present; the other directions must read as null and kNoLength.
    for (unsigned i = 0; i < kMaxNeighbours; ++i) {
        neighbours_[i] = nullptr;
        lengths_[i] = kNoLength;
    }
    ReadRecord(record, elements);
    route = nullptr;
}

void CTargetNode::Init(const SNodeRecord& record, CNode* const* elements) {
    for (unsigned i = 0; i < kMaxNeighbours; ++i) {
        neighbours_[i] = nullptr;
        lengths_[i] = kNoLength;
        nextTargets_[i] = nullptr;
        routeLengths_[i] = kNoLength;
        directionRoutes_[i] = nullptr;
    }
    ReadRecord(record, elements);
}

void CTargetNode::ComputeLengths() {
    // The base lengths must be there first, as each direction's sum below starts from lengths_[i].
    CNode::ComputeLengths();
    // A road of plain points is at most as long as there are points; a loop of them ends there.
    const std::uint32_t stepLimit = GetNodeManager().GetPointCount() + 1;
    for (unsigned i = 0; i < kMaxNeighbours; ++i) {
        nextTargets_[i] = nullptr;
        directionRoutes_[i] = nullptr;
        CNode* q = neighbours_[i];
        if (q == nullptr) {
            routeLengths_[i] = kNoLength;
            continue;
        }
        std::int64_t sum = lengths_[i];
        // Starting from this node makes the first road point skip the neighbour that leads back
        // here, so the walk moves outward.
        const CNode* previous = this;
        std::uint32_t steps = 0;
        while (!q->IsTargetNode() && steps++ < stepLimit) {
            CNode* next = nullptr;
            for (unsigned slot = 0; slot < q->GetMaxNeighbours(); ++slot) {
                CNode* n = q->GetNeighbour(slot);
                if (n != nullptr && n != previous) {
                    next = n;
                    break;
                }
            }
            // A dead end: the last point has no neighbour but the one the walk came from.
            if (next == nullptr) break;
            // The points' own lengths come after the target nodes', so the hop is measured here.
            sum += static_cast<std::uint16_t>(StraightLength(*q, *next));
            previous = q;
            q = next;
        }
        // After a dead end or the step limit q is still a road point. The direction then has no
        // next target, yet it keeps the length walked so far.
        if (q->IsTargetNode()) nextTargets_[i] = static_cast<CTargetNode*>(q);
        // Rounded to the nearest ten and held in 1 to 0xFFFE, since 0xFFFF means no neighbour: a
        // sum of 1234 gives 123, 1235 gives 124, and 3 gives 0, which is raised to 1.
        const std::int64_t tens = (sum + 5) / 10;
        routeLengths_[i] = static_cast<std::uint16_t>(tens < 1 ? 1 : (tens > 0xFFFE ? 0xFFFE : tens));
    }
}

void CTargetNode::KeepDirectionRoutes() {
    for (unsigned i = 0; i < kMaxNeighbours; ++i) directionRoutes_[i] = nextTargets_[i] != nullptr ? GetRoute(nextTargets_[i]) : nullptr;
}

CRouteData* CTargetNode::GetRoute(const CNode* other) const {
    if (other == nullptr || other == this) return route;
    if (!other->IsTargetNode()) return other->route;
    // When two directions lead to the same target node, the lower one answers for both.
    for (unsigned i = 0; i < kMaxNeighbours; ++i) {
        if (nextTargets_[i] == other) return neighbours_[i] != nullptr ? neighbours_[i]->GetRoute() : nullptr;
    }
    return nullptr;
}

CPlaceFunc* CTargetNode::GetTarget() const {
    if (id < kBoundPlaces) return GetPlaceFunc(id);
    return target.Kind() == TargetKind::Place ? target.GetPlace() : nullptr;
}

bool CTargetNode::IsTargetInUse() const {
    const CPlaceFunc* place = id < CNode::kMaxIdCount ? GetPlaceFunc(id) : nullptr;
    return place != nullptr && place->IsActive();
}

namespace {
// The -1 for a node without a place fails each of the range tests below, so such a node is no
// city, town, gate or place of 380-459.
int TargetIndex(const CTargetNode& node) {
    const CPlaceFunc* place = node.GetTarget();
    return place != nullptr ? place->GetIndex() : -1;
}
}  // namespace

bool CTargetNode::IsCityNode() const {
    const int i = TargetIndex(*this);
    return i >= 0 && i < 60;
}
bool CTargetNode::IsTownNode() const {
    const int i = TargetIndex(*this);
    return i >= 60 && i < 360;
}
bool CTargetNode::IsGateNode() const {
    const int i = TargetIndex(*this);
    return i >= 360 && i < 380;
}
bool CTargetNode::IsPlace380Node() const {
    const int i = TargetIndex(*this);
    return i >= 380 && i < 460;
}

// ---- the manager ----

CNodeManager::~CNodeManager() { Release(); }

bool CNodeManager::Load(CArchive& archive) {
    ++changes_;
    Release();
    // Release has already freed a block of the graph's own and nulled the pointer, so this
    // allocates unless a block was lent, which Release keeps.
    if (block_ == nullptr) block_ = ::operator new(kBlockSize, std::nothrow);
    if (block_ == nullptr || !allocator_.InitHeap(block_, kBlockSize, 4, 4, 16)) return false;
    if (LoadGraph(archive)) return true;
    // LoadGraph returns false at any stage, with tables half filled; releasing here gives every
    // failure the same empty graph.
    Release();
    return false;
}

bool CNodeManager::LoadGraph(CArchive& archive) {
    std::uint32_t targets = 0;
    std::uint32_t points = 0;
    archive.Transfer32(targets);
    archive.Transfer32(points);
    if (archive.Failed()) return false;
    // Added in 64 bits so that two large counts cannot wrap to a small sum. The test against the
    // bytes left then bounds both counts before they size an allocation.
    const std::uint64_t records = static_cast<std::uint64_t>(targets) + points;
    if (records * SNodeRecord::kSize > archive.Remaining()) {
        archive.Fail();
        return false;
    }
    elementCount_ = static_cast<std::uint32_t>(records);
    // The one extra entry in each table keeps the request above zero bytes even when a count is 0.
    // Release must pass the same + 1 for the node arrays.
    elements_ = static_cast<CNode**>(allocator_.AllocZero(static_cast<std::int32_t>(sizeof(CNode*) * (elementCount_ + 1)), {}));
    targets_ = NewArray<CTargetNode>(allocator_, targets + 1);
    points_ = NewArray<CNoneTargetNode>(allocator_, points + 1);
    byId_ = static_cast<CNode**>(allocator_.AllocZero(static_cast<std::int32_t>(sizeof(CNode*) * (CNode::kMaxIdCount + 1)), {}));
    // Set before the null test below, so that Release destroys as many nodes as were built if only
    // some of the tables could be allocated.
    targetCount_ = targets;
    pointCount_ = points;
    if (elements_ == nullptr || targets_ == nullptr || points_ == nullptr || byId_ == nullptr) return false;
    // The whole element table is filled before any record is read, because a record may name a
    // neighbour that comes later in the file.
    for (std::uint32_t i = 0; i < targets; ++i) elements_[i] = &targets_[i];
    for (std::uint32_t j = 0; j < points; ++j) elements_[targets + j] = &points_[j];

    for (std::uint32_t i = 0; i < elementCount_; ++i) {
        SNodeRecord record;
        if (!record.Serialize(archive) || !record.HasMapPosition()) return false;
        const bool isTarget = i < targets;
        unsigned present = 0;
        for (std::uint16_t n : record.neighbours) {
            if (n == SNodeRecord::kNoNeighbour) continue;
            if (n >= elementCount_) return false;
            ++present;
        }
        // Refused before Init, since SetNeighbour drops a direction past the node's limit while
        // ReadRecord would still count it.
        if (present > (isTarget ? CTargetNode::kMaxNeighbours : CNoneTargetNode::kMaxNeighbours)) return false;
        if (isTarget) {
            // The table starts zeroed, so an entry that is already set means the id was given
            // twice. Only target nodes are entered, which is why GetNode never returns a road
            // point.
            if (record.id >= CNode::kMaxIdCount || byId_[record.id] != nullptr) return false;
            targets_[i].Init(record, elements_);
            byId_[record.id] = &targets_[i];
        } else {
            points_[i - targets].Init(record, elements_);
        }
    }

    if (!armies_.SetUp(kArmyEntries, elementCount_, &allocator_)) return false;
    if (!tree_.SetUp(0.0f, 0.0f, kMapWidth, kMapDepth, kTreeEntries, kTreeEntries, &allocator_)) return false;
    for (std::uint32_t i = 0; i < targets; ++i) {
        CTargetNode& node = targets_[i];
        // The tree places objects by box, so a node goes in as a box of 2 by 2 units around its
        // position.
        const float fx = static_cast<float>(node.x);
        const float fz = static_cast<float>(node.z);
        (void)tree_.Insert(&node, tree_.Tree().GetCellOfBox(fx - 1.0f, fz - 1.0f, fx + 1.0f, fz + 1.0f));
    }
    return true;
}

void CNodeManager::Release() {
    ++changes_;
    // The tree and the army lists were set up with allocator_, and the tree refers to the nodes,
    // so both are emptied before the nodes and the heap go.
    tree_.Clear();
    armies_.Release();
    DeleteArray(allocator_, targets_, targetCount_ + 1);
    DeleteArray(allocator_, points_, pointCount_ + 1);
    if (elements_ != nullptr) allocator_.Free(elements_);
    if (byId_ != nullptr) allocator_.Free(byId_);
    elements_ = nullptr;
    byId_ = nullptr;
    elementCount_ = targetCount_ = pointCount_ = 0;
    // The allocator lets go of the block before the block itself may be freed.
    allocator_.DetachHeap();
    if (!blockLent_) {
        ::operator delete(block_);
        block_ = nullptr;
    }
}

void CNodeManager::LendBlock(void* block) {
    // Runs while blockLent_ still describes the old block, so an own block is freed and a lent one
    // is left to its lender.
    Release();
    block_ = block;
    blockLent_ = block != nullptr;
}

void CNodeManager::PrepareGraph() {
    ++changes_;
    for (std::uint32_t i = 0; i < targetCount_; ++i) targets_[i].ComputeLengths();
    for (std::uint32_t j = 0; j < pointCount_; ++j) points_[j].ComputeLengths();
}

void CNodeManager::LinkRoutes() {
    ++changes_;
    for (std::uint32_t a = 0; a < targetCount_; ++a) {
        CTargetNode& from = targets_[a];
        for (unsigned i = 0; i < CTargetNode::kMaxNeighbours; ++i) {
            CTargetNode* to = from.GetNextTarget(i);
            // Each road shows up from both of its ends, and the end with the higher index handles
            // it: a road between targets 3 and 7 is skipped at a = 3 and done at a = 7. Equal
            // indexes pass, so a road that returns to its own node is covered.
            if (to == nullptr || GetElementIndex(to) > a) continue;
            CRouteData* link = FindRouteBetween(&from, to);
            // Without a link between the two nodes the points of this road keep the route they
            // had.
            if (link == nullptr) continue;
            const CNode* previous = &from;
            CNode* p = from.GetNeighbour(i);
            std::uint32_t steps = 0;
            // Walks the road as CTargetNode::ComputeLengths does, taking the neighbour it did not
            // come from; the step count ends a loop of plain points that meets no target node.
            while (p != nullptr && !p->IsTargetNode() && steps++ <= pointCount_) {
                p->route = link;
                CNode* next = nullptr;
                for (unsigned s = 0; s < p->GetMaxNeighbours(); ++s) {
                    CNode* n = p->GetNeighbour(s);
                    if (n != nullptr && n != previous) {
                        next = n;
                        break;
                    }
                }
                previous = p;
                p = next;
            }
        }
    }
    // A second pass, because it reads the links that the first one gave to the road points. The
    // node takes the link of its plain neighbour with the shortest road, the lower direction
    // winning a tie: route lengths 40, 25 and 25 choose direction 1. Direct target neighbours are
    // passed over.
    for (std::uint32_t a = 0; a < targetCount_; ++a) {
        CTargetNode& node = targets_[a];
        int best = -1;
        for (unsigned i = 0; i < CTargetNode::kMaxNeighbours; ++i) {
            const CNode* n = node.GetNeighbour(i);
            if (n == nullptr || n->IsTargetNode()) continue;
            if (best < 0 || node.GetRouteLength(i) < node.GetRouteLength(static_cast<unsigned>(best))) best = static_cast<int>(i);
        }
        if (best >= 0) node.route = node.GetNeighbour(static_cast<unsigned>(best))->route;
    }
    // Last, since GetRoute reads the links set by both passes above.
    for (std::uint32_t a = 0; a < targetCount_; ++a) targets_[a].KeepDirectionRoutes();
}

CNode* CNodeManager::GetNodeById(std::uint32_t id) const {
    return byId_ != nullptr && id < CNode::kMaxIdCount ? byId_[id] : nullptr;
}

std::uint32_t CNodeManager::GetElementIndex(const CNode* node) const {
    // The index 0 is also that of the first target node, so a caller cannot tell null or a node
    // outside this graph from that node by the answer.
    if (node == nullptr || elements_ == nullptr) return 0;
    if (node->IsTargetNode()) {
        const CTargetNode* t = static_cast<const CTargetNode*>(node);
        if (t >= targets_ && t < targets_ + targetCount_) return static_cast<std::uint32_t>(t - targets_);
        return 0;
    }
    const CNoneTargetNode* p = static_cast<const CNoneTargetNode*>(node);
    // Road points follow the target nodes, as in elements_: with 100 target nodes the road point
    // at position 5 has index 105.
    if (p >= points_ && p < points_ + pointCount_) return targetCount_ + static_cast<std::uint32_t>(p - points_);
    return 0;
}

CNodeManager& GetNodeManager() {
    static CNodeManager manager;
    return manager;
}

CNode* GetNode(std::uint32_t id) { return GetNodeManager().GetNodeById(id); }

CNode* GetLinkNodeA(const CRouteData* route) { return route != nullptr ? GetNode(route->nodeA) : nullptr; }
CNode* GetLinkNodeB(const CRouteData* route) { return route != nullptr ? GetNode(route->nodeB) : nullptr; }

std::uint32_t GetNodeElementIndex(const CNode* node) { return GetNodeManager().GetElementIndex(node); }

std::uint32_t NodeIndex(const CNodeManager& graph, const CNode* node) { return graph.GetElementIndex(node); }

std::int32_t NodeLinksBegin(const CNode* node) {
    CNodeManager& graph = GetNodeManager();
    // Without lists Head answers none for every index.
    return graph.ArmiesPerElement().Head(NodeIndex(graph, node));
}

std::int32_t NodeLinksEnd(const CNode* /*node*/) {
    (void)GetNodeManager();
    return CIndexedListPool<CGunzeiFunc*>::kNone;
}

CNode* GetNodeByElementIndex(std::uint32_t index) {
    CNodeManager& graph = GetNodeManager();
    CNode* node = graph.GetElement(index);
    return node != nullptr ? node : graph.GetElement(0);
}

CNode* FindNodeByElementIndex(std::uint32_t index) { return GetNodeManager().GetElement(index); }

bool SerializeNodeRef(CArchive& archive, CNode*& node) {
    std::uint32_t index = node != nullptr ? GetNodeElementIndex(node) : 0xFFFFFFFFu;
    archive.Transfer32(index);
    // The graph must be loaded before a read, as every index gives null while the element count is
    // 0. Writing never changes the pointer, and neither does a failed archive.
    if (archive.IsReading() && !archive.Failed() && index != 0xFFFFFFFFu) node = FindNodeByElementIndex(index);
    return !archive.Failed();
}

CCity* GetNodeCity(const CNode* node) {
    if (node == nullptr || !node->IsTargetNode()) return nullptr;
    const CTargetNode* t = static_cast<const CTargetNode*>(node);
    CGame& game = GetGameData();
    // A city outside 0-59 falls through to the place's own city; a table entry of 0xFFFF, for one,
    // is stored as -1.
    if (t->city >= 0 && static_cast<std::uint32_t>(t->city) < kCityCount) return &game.cities[static_cast<std::size_t>(t->city)];
    const CPlaceFunc* place = t->GetTarget();
    return place != nullptr ? place->GetCity() : nullptr;
}

CForce* GetNodeOwnerForce(const CNode* node) {
    const CPlaceFunc* place = node != nullptr ? node->GetTarget() : nullptr;
    if (place == nullptr || !place->IsOnMap()) return nullptr;
    // Places 380-459 have no owner that counts, so they answer null even while on the map.
    return place->GetIndex() >= 380 && place->GetIndex() < 460 ? nullptr : place->GetForce();
}

CTargetNode* FindNearestNode(std::int32_t x, std::int32_t z) {
    CNodeManager& graph = GetNodeManager();
    CTargetNode* best = nullptr;
    std::int64_t bestDistance = 0;
    for (std::uint32_t i = 0; i < graph.GetTargetCount(); ++i) {
        CTargetNode* node = graph.GetTargetNodeAt(i);
        if (node->id >= CNode::kMaxIdCount) continue;
        // Squared distances order the nodes just as the lengths would, so no root is taken.
        const std::int64_t d = SquaredDistance(x, z, node->x, node->z);
        if (best == nullptr || d < bestDistance) {
            best = node;
            bestDistance = d;
        }
    }
    return best;
}

CTargetNode* FindNearestNodeInRadius(std::int32_t x, std::int32_t z, std::int32_t r) {
    CNodeManager& graph = GetNodeManager();
    if (!graph.IsLoaded()) return nullptr;
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    const float fr = static_cast<float>(r);
    const std::int64_t limit = static_cast<std::int64_t>(r) * r;
    CTargetNode* best = nullptr;
    std::int64_t bestDistance = limit;
    // The query covers a square, whose corners lie farther out than r, so each candidate is
    // measured again. With r = 100 a node 80 off on both axes has d = 12800 against a limit of
    // 10000 and drops out.
    for (const auto* n = graph.TargetTree().Query(fx - fr, fz - fr, fx + fr, fz + fr).First(); n != nullptr; n = n->next) {
        const std::int64_t d = SquaredDistance(x, z, n->object->x, n->object->z);
        if (d < bestDistance) {
            best = n->object;
            bestDistance = d;
        }
    }
    return best;
}

CTargetNode* FindNodeInDirection(std::int32_t x, std::int32_t z, float bearing, std::int32_t r) {
    CNodeManager& graph = GetNodeManager();
    if (!graph.IsLoaded()) return nullptr;
    constexpr float kPi = 3.14159265f;
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    const float fr = static_cast<float>(r);
    const std::int64_t limit = static_cast<std::int64_t>(r) * r;
    CTargetNode* best = nullptr;
    std::int64_t bestDistance = limit;
    for (const auto* n = graph.TargetTree().Query(fx - fr, fz - fr, fx + fr, fz + fr).First(); n != nullptr; n = n->next) {
        const std::int64_t d = SquaredDistance(x, z, n->object->x, n->object->z);
        if (d <= 10 || d >= bestDistance) continue;
        const auto dx = static_cast<float>(static_cast<std::int64_t>(n->object->x) - x);
        auto dz = static_cast<float>(static_cast<std::int64_t>(n->object->z) - z);
        if (dz == 0.0f) dz = 1.0f;
        // The bearing runs from 0 along +x towards +z. atan covers only half the circle, so a node
        // on the -x side gets half a turn added: dx -10 and dz 10 give -45 degrees, then 135.
        float angle = dx != 0.0f ? std::atan(dz / dx) : (dz > 0.0f ? kPi / 2.0f : -kPi / 2.0f);
        if (dx < 0.0f) angle += kPi;
        // Brought into -pi to pi before the 60 degree test, so that directions on either side of 0
        // compare as close: bearing 6.2 and angle 0.1 differ by 6.1, which becomes about -0.18.
        float t = bearing - angle;
        while (t >= kPi) t -= 2.0f * kPi;
        while (t < -kPi) t += 2.0f * kPi;
        if (std::fabs(t) >= kPi / 3.0f) continue;
        // Reached only after the angle test, so a nearer node outside the cone does not shut out a
        // farther one inside it.
        best = n->object;
        bestDistance = d;
    }
    return best;
}

bool ReadNodeCityTable(CArchive& archive) {
    std::uint32_t count = 0;
    archive.Transfer32(count);
    if (archive.Failed()) return false;
    // An entry takes 4 + 2 bytes. Dividing the bytes left, instead of multiplying the count, keeps
    // a huge count from overflowing.
    if (count > archive.Remaining() / 6) {
        archive.Fail();
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t id = 0;
        std::uint16_t city = 0;
        archive.Transfer32(id);
        archive.Transfer16(city);
        if (archive.Failed()) return false;
        // Needs the graph loaded: otherwise no id finds a node, and the entries are read past
        // without effect.
        CNode* node = id <= 2499 ? GetNode(id) : nullptr;
        if (node != nullptr && node->IsTargetNode()) static_cast<CTargetNode*>(node)->city = static_cast<std::int16_t>(city);
    }
    return true;
}
