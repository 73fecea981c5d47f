// The road graph of the strategic map: target nodes (every city, town and gate and further
// junctions: the points an army can go to) and plain road points that shape the roads between
// them. It is read once from the stage's node file at start-up into one fixed memory block and
// lives in the one CNodeManager. Every node has an element index (target nodes first, in file
// order, then the road points) and a node id of its own; a target node of id 0-459 stands for
// the place of the same index.
#pragma once

#include <cstdint>

#include "engine/system/allocator.h"
#include "march/indexed_list_pool.h"
#include "march/linear_quad_tree.h"
#include "march/target_ref.h"

class CArchive;
class CCity;
class CForce;
class CGunzeiFunc;
class CPlaceFunc;
class CRouteData;

// A node record as the node file holds it (20 bytes).
struct SNodeRecord {
    static constexpr std::uint32_t kSize = 20;
    static constexpr std::uint16_t kNoNeighbour = 0xFFFF;

    std::uint16_t id = 0;
    std::uint8_t unused = 0;
    std::uint8_t kind = 0;
    std::int32_t x = 0;
    std::int32_t z = 0;
    std::uint16_t neighbours[4] = {kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour};

    // Positions are world units on the stage, whose extent runs from the origin to 737280 x 573440.
    // The graph refuses a coordinate past this bound on either side, which no map has; within it
    // every difference of two positions, its square and the sums of those along a road fit 64 bits.
    static constexpr std::int32_t kMaxCoordinate = 1 << 20;

    [[nodiscard]] bool HasMapPosition() const {
        return x >= -kMaxCoordinate && x <= kMaxCoordinate && z >= -kMaxCoordinate && z <= kMaxCoordinate;
    }

    // Reading and writing alike. True when the archive has not failed.
    [[nodiscard]] bool Serialize(CArchive& archive);
};

class CNode {
public:
    static constexpr std::uint16_t kNoLength = 0xFFFF;
    static constexpr std::uint32_t kMaxIdCount = 2500;

    CNode() = default;
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;
    virtual ~CNode() = default;

    // Id, kind and position from the record, and each present neighbour (the record's element
    // indexes, taken in order) from the element table.
    void ReadRecord(const SNodeRecord& record, CNode* const* elements);
    // The straight length to every direct neighbour.
    virtual void ComputeLengths();
    [[nodiscard]] virtual bool IsTargetNode() const = 0;
    [[nodiscard]] virtual CNode* GetNeighbour(unsigned i) const = 0;
    // The road link the node lies on (see CTargetNode for a target node's answer).
    [[nodiscard]] virtual CRouteData* GetRoute(const CNode* other = nullptr) const;
    [[nodiscard]] virtual bool IsTargetInUse() const { return false; }
    [[nodiscard]] virtual bool IsCityNode() const { return false; }
    [[nodiscard]] virtual bool IsTownNode() const { return false; }
    [[nodiscard]] virtual bool IsGateNode() const { return false; }
    [[nodiscard]] virtual bool IsPlace380Node() const { return false; }
    [[nodiscard]] virtual CPlaceFunc* GetTarget() const { return nullptr; }
    [[nodiscard]] virtual std::uint16_t GetLinkLength(unsigned i) const = 0;
    virtual void SetNeighbour(unsigned i, CNode* node) = 0;
    virtual void SetLinkLength(unsigned i, std::uint16_t length) = 0;
    [[nodiscard]] virtual unsigned GetMaxNeighbours() const = 0;

    std::uint16_t id = 0;
    std::uint8_t kind = 0;
    std::uint8_t neighbourCount = 0;
    std::int32_t x = 0;
    std::int32_t z = 0;
    CRouteData* route = nullptr;
};

class CNoneTargetNode final : public CNode {
public:
    static constexpr unsigned kMaxNeighbours = 2;

    // Clears the neighbours and lengths, reads the record and clears the road link.
    void Init(const SNodeRecord& record, CNode* const* elements);
    [[nodiscard]] bool IsTargetNode() const override { return false; }
    [[nodiscard]] CNode* GetNeighbour(unsigned i) const override { return i < kMaxNeighbours ? neighbours_[i] : nullptr; }
    [[nodiscard]] std::uint16_t GetLinkLength(unsigned i) const override {
        return i < kMaxNeighbours ? lengths_[i] : kNoLength;
    }
    void SetNeighbour(unsigned i, CNode* node) override {
        if (i < kMaxNeighbours) neighbours_[i] = node;
    }
    void SetLinkLength(unsigned i, std::uint16_t length) override {
        if (i < kMaxNeighbours) lengths_[i] = length;
    }
    [[nodiscard]] unsigned GetMaxNeighbours() const override { return kMaxNeighbours; }

private:
    CNode* neighbours_[kMaxNeighbours] = {};
    std::uint16_t lengths_[kMaxNeighbours] = {kNoLength, kNoLength};
};

class CTargetNode final : public CNode {
public:
    static constexpr unsigned kMaxNeighbours = 4;

    ~CTargetNode() override { target.Clear(); }
    // Clears neighbours, lengths, next targets and route lengths, then reads the record.
    void Init(const SNodeRecord& record, CNode* const* elements);
    // The straight lengths, then the next target and route length of each direction.
    void ComputeLengths() override;
    [[nodiscard]] bool IsTargetNode() const override { return true; }
    [[nodiscard]] CNode* GetNeighbour(unsigned i) const override { return i < kMaxNeighbours ? neighbours_[i] : nullptr; }
    // With no other node (or itself) its own link; towards a plain point that point's link;
    // towards a target node the link of the neighbour in the direction leading there, or null.
    [[nodiscard]] CRouteData* GetRoute(const CNode* other = nullptr) const override;
    [[nodiscard]] bool IsTargetInUse() const override;
    [[nodiscard]] bool IsCityNode() const override;
    [[nodiscard]] bool IsTownNode() const override;
    [[nodiscard]] bool IsGateNode() const override;
    [[nodiscard]] bool IsPlace380Node() const override;
    // Ids 0-459: the place of that index; else the place the target reference names.
    [[nodiscard]] CPlaceFunc* GetTarget() const override;
    [[nodiscard]] std::uint16_t GetLinkLength(unsigned i) const override {
        return i < kMaxNeighbours ? lengths_[i] : kNoLength;
    }
    void SetNeighbour(unsigned i, CNode* node) override {
        if (i < kMaxNeighbours) neighbours_[i] = node;
    }
    void SetLinkLength(unsigned i, std::uint16_t length) override {
        if (i < kMaxNeighbours) lengths_[i] = length;
    }
    [[nodiscard]] unsigned GetMaxNeighbours() const override { return kMaxNeighbours; }

    // The target node reached by following direction i along the road; null for a dead end.
    [[nodiscard]] CTargetNode* GetNextTarget(unsigned i) const { return i < kMaxNeighbours ? nextTargets_[i] : nullptr; }
    // The road length to the next target of direction i in tens of world units (at least 1);
    // 0xFFFF for a direction without neighbour.
    [[nodiscard]] std::uint16_t GetRouteLength(unsigned i) const { return i < kMaxNeighbours ? routeLengths_[i] : kNoLength; }
    // GetRoute(GetNextTarget(i)), kept by the graph's LinkRoutes so that a route search need not
    // visit the neighbour; null before the links are made.
    [[nodiscard]] CRouteData* GetDirectionRoute(unsigned i) const { return i < kMaxNeighbours ? directionRoutes_[i] : nullptr; }
    // Stores GetDirectionRoute for every direction from the links made.
    void KeepDirectionRoutes();

    STargetRef target;
    std::int16_t city = 0;

private:
    CNode* neighbours_[kMaxNeighbours] = {};
    std::uint16_t lengths_[kMaxNeighbours] = {kNoLength, kNoLength, kNoLength, kNoLength};
    CTargetNode* nextTargets_[kMaxNeighbours] = {};
    std::uint16_t routeLengths_[kMaxNeighbours] = {kNoLength, kNoLength, kNoLength, kNoLength};
    CRouteData* directionRoutes_[kMaxNeighbours] = {};
};

class CNodeManager {
public:
    // The node memory block and its allocator layout.
    static constexpr std::size_t kBlockSize = 1835008;
    static constexpr std::uint32_t kArmyEntries = 1000;
    static constexpr std::uint32_t kTreeEntries = 2500;
    static constexpr float kMapWidth = 737280.0f;
    static constexpr float kMapDepth = 573440.0f;

    CNodeManager() = default;
    CNodeManager(const CNodeManager&) = delete;
    CNodeManager& operator=(const CNodeManager&) = delete;
    ~CNodeManager();

    // Reads the graph section (the counts and both runs of node records) from the archive, at
    // the cursor after the magic and the version, into the node block (taken on first load).
    // False, with the graph left empty, when an allocation fails or the file breaks the graph's
    // rules: records past the end of the entry, a node position beyond the records' bound, a
    // neighbour index not below the element count, a road point with more than two neighbours or
    // a target node with more than four, a target node id of 2500 or more or one given twice.
    [[nodiscard]] bool Load(CArchive& archive);
    // Empties the quad tree and the army lists, frees every table and the block (a lent block is
    // kept for the next load).
    void Release();
    // Releases the graph and takes the block of kBlockSize bytes that later loads build in (the
    // stage's road-graph heap); the lender keeps it. Null forgets a lent block, so that later loads
    // take one of their own again.
    void LendBlock(void* block);
    // The straight lengths, next targets and route lengths of every node.
    void PrepareGraph();
    // Gives the road points of every road between two target nodes, and each target node with a
    // plain neighbour, their road links.
    void LinkRoutes();

    [[nodiscard]] bool IsLoaded() const { return elements_ != nullptr; }
    // Moves on whenever the graph's elements, neighbours or links may have changed (loads,
    // releases, preparing and linking), for those that keep something built from them.
    [[nodiscard]] std::uint32_t Changes() const { return changes_; }
    [[nodiscard]] std::uint32_t GetElementCount() const { return elementCount_; }
    [[nodiscard]] std::uint32_t GetTargetCount() const { return targetCount_; }
    [[nodiscard]] std::uint32_t GetPointCount() const { return pointCount_; }
    [[nodiscard]] CTargetNode* GetTargetNodeAt(std::uint32_t i) const { return i < targetCount_ ? &targets_[i] : nullptr; }
    [[nodiscard]] CNoneTargetNode* GetPointAt(std::uint32_t i) const { return i < pointCount_ ? &points_[i] : nullptr; }
    // The element at an index below the element count; null otherwise.
    [[nodiscard]] CNode* GetElement(std::uint32_t index) const { return index < elementCount_ ? elements_[index] : nullptr; }
    [[nodiscard]] CNode* GetNodeById(std::uint32_t id) const;
    [[nodiscard]] std::uint32_t GetElementIndex(const CNode* node) const;
    // The same for a target node, without asking its kind.
    [[nodiscard]] std::uint32_t GetTargetElementIndex(const CTargetNode* node) const {
        return elements_ != nullptr && node >= targets_ && node < targets_ + targetCount_
                   ? static_cast<std::uint32_t>(node - targets_)
                   : 0;
    }

    // The armies standing on each element (one list per element index).
    [[nodiscard]] CIndexedListPool<CGunzeiFunc*>& ArmiesPerElement() { return armies_; }
    [[nodiscard]] CGeneralLinerQuadTree<CTargetNode>& TargetTree() { return tree_; }

private:
    [[nodiscard]] bool LoadGraph(CArchive& archive);

    void* block_ = nullptr;
    bool blockLent_ = false;
    vhgl::CMemoryAllocator allocator_;
    std::uint32_t changes_ = 0;
    std::uint32_t elementCount_ = 0;
    std::uint32_t targetCount_ = 0;
    std::uint32_t pointCount_ = 0;
    CNode** elements_ = nullptr;
    CTargetNode* targets_ = nullptr;
    CNoneTargetNode* points_ = nullptr;
    CNode** byId_ = nullptr;
    CIndexedListPool<CGunzeiFunc*> armies_;
    CGeneralLinerQuadTree<CTargetNode> tree_;
};

// The one road graph, built empty on first use.
[[nodiscard]] CNodeManager& GetNodeManager();
// The node with the id; null for an id above 2499 or one that no node has.
[[nodiscard]] CNode* GetNode(std::uint32_t id);
// The end nodes of a road link, by its end ids; null for an id of 2500 or more or one no node has.
[[nodiscard]] CNode* GetLinkNodeA(const CRouteData* route);
[[nodiscard]] CNode* GetLinkNodeB(const CRouteData* route);
// The element index of a node; 0 for null.
[[nodiscard]] std::uint32_t GetNodeElementIndex(const CNode* node);
// The index of a node in the graph: its place among the target nodes, else its place among the
// road points after every target node (its element index); 0 for null.
[[nodiscard]] std::uint32_t NodeIndex(const CNodeManager& graph, const CNode* node);
// The list of armies standing on each node (ArmiesPerElement), walked from NodeLinksBegin while
// the link is not NodeLinksEnd, following the store's Next: the first link of the node's list,
// or none (-1) when the graph has no lists or the node's index is not below their count. Both
// build the graph (empty) on first use.
[[nodiscard]] std::int32_t NodeLinksBegin(const CNode* node);
[[nodiscard]] std::int32_t NodeLinksEnd(const CNode* node);
// The node at an element index; an index not below the element count gives element 0 (null
// while no graph is loaded).
[[nodiscard]] CNode* GetNodeByElementIndex(std::uint32_t index);
// The node at an element index; null for an index not below the element count.
[[nodiscard]] CNode* FindNodeByElementIndex(std::uint32_t index);
// A node pointer as a 32-bit element index, 0xFFFFFFFF for null. Reading 0xFFFFFFFF leaves the
// pointer as it was; an index that names no element reads as null (a damaged save must not put
// armies at the first element). True when the archive has not failed.
[[nodiscard]] bool SerializeNodeRef(CArchive& archive, CNode*& node);
// The city record of a target node: its own city when 0-59, else the city of its target; null
// otherwise and for road points.
[[nodiscard]] CCity* GetNodeCity(const CNode* node);
// The force owning the node's target when its owner counts (cities, places from 360 up, towns on
// the map); null otherwise.
[[nodiscard]] CForce* GetNodeOwnerForce(const CNode* node);
// The nearest target node to the point among all (first of equals); null when there are none.
[[nodiscard]] CTargetNode* FindNearestNode(std::int32_t x, std::int32_t z);
// The nearest target node within r of the point, among the quad tree's candidates.
[[nodiscard]] CTargetNode* FindNearestNodeInRadius(std::int32_t x, std::int32_t z, std::int32_t r);
// The nearest target node within r of the point that lies within 60 degrees of the bearing
// (radians) and farther than the square root of 10.
[[nodiscard]] CTargetNode* FindNodeInDirection(std::int32_t x, std::int32_t z, float bearing, std::int32_t r);
// The straight length of the difference of two positions, in the integer form the graph uses.
[[nodiscard]] std::int64_t StraightLength(std::int64_t dx, std::int64_t dz);
// The same between two nodes.
[[nodiscard]] std::int64_t StraightLength(const CNode& a, const CNode& b);
// The straight length between the nodes of the two ids; -1 when either node does not exist.
[[nodiscard]] std::int64_t GetNodeDistance(std::uint32_t a, std::uint32_t b);
// Reads the node-city table at the archive's cursor: a 32-bit count, then per entry a 32-bit
// node id and a 16-bit city id; each entry whose node exists sets that node's city. A count that
// the bytes left cannot hold fails the archive before any entry is read. True when the archive
// has not failed.
[[nodiscard]] bool ReadNodeCityTable(CArchive& archive);
