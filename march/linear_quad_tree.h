// Linear quad trees over the map rectangle: a fixed pyramid of 1365 square cells in six levels
// (one root, a 32 x 32 grid at the finest), numbered so that the parent of cell c is (c - 1) / 4
// and its children 4c + 1 .. 4c + 4. Each object is filed in the smallest cell that holds its
// box; a query gives every object filed in the query box's cell, below it and above it, as
// candidates that the caller measures itself. Cells, entries and results all come from pools
// taken at set-up, so that filing and querying allocate nothing.
#pragma once

#include <bit>
#include <cstdint>

#include "engine/system/allocator.h"

// One filed object.
template <class T>
struct CQuadTreeObject {
    T* object = nullptr;
    std::uint32_t cell = 0;
    CQuadTreeObject* prevInCell = nullptr;
    CQuadTreeObject* nextInCell = nullptr;
    CQuadTreeObject* next = nullptr;  // the list of entries in use; the free chain
    CQuadTreeObject* prev = nullptr;
    // When it was last pushed into its cell: a cell's list runs from the latest push to the
    // earliest, so this gives an entry's place in it without walking the list.
    std::uint64_t pushed = 0;
    // Where its owner last filed it from, for an owner that re-files only what moved.
    std::int32_t filedX = 0;
    std::int32_t filedZ = 0;
    bool filedAtKnown = false;
};

// The cell pyramid without entry pools.
template <class T>
class CLinearQuadTree {
public:
    static constexpr std::uint32_t kCellCount = 1365;
    static constexpr std::uint32_t kDeepestLevel = 5;

    CLinearQuadTree() = default;
    CLinearQuadTree(const CLinearQuadTree&) = delete;
    CLinearQuadTree& operator=(const CLinearQuadTree&) = delete;
    virtual ~CLinearQuadTree() { Clear(); }

    // Takes the cells from the allocator and stores the rectangle; false when the allocation fails.
    [[nodiscard]] bool SetUp(float minX, float minZ, float maxX, float maxZ, vhgl::IMemoryAllocator* allocator) {
        Clear();
        if (allocator == nullptr) return false;
        cells_ = static_cast<Cell*>(allocator->AllocZero(static_cast<std::int32_t>(sizeof(Cell) * kCellCount), {}));
        if (cells_ == nullptr) return false;
        allocator_ = allocator;
        std::uint32_t power = 1;
        for (std::uint32_t& p : powers_) {
            p = power;
            power *= 4;
        }
        minX_ = minX;
        minZ_ = minZ;
        maxX_ = maxX;
        maxZ_ = maxZ;
        width_ = maxX - minX;
        depth_ = maxZ - minZ;
        cellWidth_ = width_ / 32.0f;
        cellDepth_ = depth_ / 32.0f;
        entryCount_ = 0;
        return true;
    }

    // Frees the cells; the tree is empty and without cells.
    void Clear() {
        if (allocator_ != nullptr) allocator_->Free(cells_);
        allocator_ = nullptr;
        cells_ = nullptr;
        entryCount_ = 0;
    }

    [[nodiscard]] bool IsSetUp() const { return cells_ != nullptr; }
    [[nodiscard]] std::uint32_t EntryCount() const { return entryCount_; }

    // The column's bit i at bit 2i, the row's at bit 2i + 1, each first limited to 31.
    [[nodiscard]] static std::uint32_t MortonCode(std::uint16_t column, std::uint16_t row) {
        const std::uint32_t c = column < 31 ? column : 31;
        const std::uint32_t r = row < 31 ? row : 31;
        return Spread(c) | (Spread(r) << 1);
    }

    // The smallest cell that holds the box (corners in any order, clamped into the rectangle).
    [[nodiscard]] std::uint32_t GetCellOfBox(float x0, float z0, float x1, float z1) const {
        const std::uint32_t a = MortonCode(Column(x0 < x1 ? x0 : x1), Row(z0 < z1 ? z0 : z1));
        const std::uint32_t b = MortonCode(Column(x0 < x1 ? x1 : x0), Row(z0 < z1 ? z1 : z0));
        // The levels the corners part at: one more than the highest pair of bits that differs.
        const auto u = static_cast<std::uint32_t>((std::bit_width(a ^ b) + 1) / 2);
        const std::uint32_t cell = (b >> (2 * u)) + (powers_[kDeepestLevel - u] - 1) / 3;
        return cell > kCellCount ? 0 : cell;
    }

    // The place of a cell in the order VisitBox walks the cells for a box of cell query: 0 for the
    // query cell, its descendants next in depth-first order, then its ancestors from the nearest
    // up; kNotVisited for a cell that walk does not reach.
    static constexpr std::uint32_t kNotVisited = 0xFFFFFFFFu;
    [[nodiscard]] static std::uint32_t VisitRank(std::uint32_t query, std::uint32_t cell) {
        if (cell == query) return 0;
        const std::uint32_t qd = Depth(query);
        const std::uint32_t cd = Depth(cell);
        if (cd < qd) {
            std::uint32_t up = query;
            for (std::uint32_t d = qd; d > cd; --d) up = (up - 1) / 4;
            return up == cell ? kAncestorRank + (qd - cd) : kNotVisited;
        }
        // Below the query cell: the child taken at each level, as base-5 digits 1-4 from the
        // top with 0 past the cell's own depth, orders a subtree after its root and before the
        // next sibling's.
        std::uint32_t digits[kDeepestLevel] = {};
        std::uint32_t down = cell;
        for (std::uint32_t d = cd; d > qd; --d) {
            digits[d - qd - 1] = (down - 1) % 4 + 1;
            down = (down - 1) / 4;
        }
        if (down != query) return kNotVisited;
        std::uint32_t rank = 0;
        for (std::uint32_t digit : digits) rank = rank * 5 + digit;
        return 1 + rank;
    }

    // Pushes an entry at the front of a cell's list (nothing for a cell beyond the pyramid).
    void PushToCell(CQuadTreeObject<T>* entry, std::uint32_t cell) {
        entry->cell = cell;
        entry->pushed = ++pushes_;
        entry->prevInCell = nullptr;
        entry->nextInCell = nullptr;
        if (cells_ == nullptr || cell >= kCellCount) return;
        entry->nextInCell = cells_[cell].head;
        if (entry->nextInCell != nullptr) entry->nextInCell->prevInCell = entry;
        cells_[cell].head = entry;
        ++entryCount_;
        CountFiled(cell, 1);
    }
    // Unlinks an entry from the list of the cell it is filed in.
    void RemoveFromCell(CQuadTreeObject<T>* entry) {
        if (cells_ == nullptr || entry->cell >= kCellCount) return;
        if (entry->prevInCell != nullptr) {
            entry->prevInCell->nextInCell = entry->nextInCell;
        } else if (cells_[entry->cell].head == entry) {
            cells_[entry->cell].head = entry->nextInCell;
        } else {
            return;  // not in this cell's list
        }
        if (entry->nextInCell != nullptr) entry->nextInCell->prevInCell = entry->prevInCell;
        entry->prevInCell = nullptr;
        entry->nextInCell = nullptr;
        --entryCount_;
        CountFiled(entry->cell, static_cast<std::uint32_t>(-1));
    }

    // Calls f(object) for the objects of the box's cell (most recently filed first), then of its
    // descendants depth first, then of its ancestors up to the root. Nothing for a cell beyond
    // the pyramid.
    template <class F>
    void VisitBox(float x0, float z0, float x1, float z1, F&& f) const {
        const std::uint32_t c = GetCellOfBox(x0, z0, x1, z1);
        if (cells_ == nullptr || c >= kCellCount) return;
        VisitCell(c, f);
        VisitDescendants(c, f);
        std::uint32_t up = c;
        while (up > 0) {
            up = (up - 1) / 4;
            VisitCell(up, f);
        }
    }

private:
    static constexpr std::uint32_t kAncestorRank = 4000;  // past every descendant's rank (below 5^5)

    // Bits 0-4 of v moved to the even bits 0-8.
    [[nodiscard]] static constexpr std::uint32_t Spread(std::uint32_t v) {
        v = (v | (v << 4)) & 0x10Fu;
        v = (v | (v << 2)) & 0x133u;
        v = (v | (v << 1)) & 0x155u;
        return v;
    }
    // 0 for the root, 5 for the finest grid.
    [[nodiscard]] static std::uint32_t Depth(std::uint32_t cell) {
        std::uint32_t depth = 0;
        for (std::uint32_t first = 1, span = 4; cell >= first; first += span, span *= 4) ++depth;
        return depth;
    }

    struct Cell {
        std::uint32_t filedBelow = 0;  // the entries filed in this cell and its descendants
        CQuadTreeObject<T>* head = nullptr;
    };

    // Adds delta (1, or -1 as its unsigned form) to the counts of the cell and its ancestors.
    void CountFiled(std::uint32_t cell, std::uint32_t delta) {
        for (;;) {
            cells_[cell].filedBelow += delta;
            if (cell == 0) return;
            cell = (cell - 1) / 4;
        }
    }

    [[nodiscard]] std::uint16_t Column(float x) const {
        if (x < minX_) x = minX_;
        if (x >= maxX_) x = maxX_;
        return static_cast<std::uint16_t>((x - minX_) / cellWidth_);
    }
    [[nodiscard]] std::uint16_t Row(float z) const {
        if (z < minZ_) z = minZ_;
        if (z >= maxZ_) z = maxZ_;
        return static_cast<std::uint16_t>((z - minZ_) / cellDepth_);
    }
    template <class F>
    void VisitCell(std::uint32_t c, F& f) const {
        for (CQuadTreeObject<T>* e = cells_[c].head; e != nullptr; e = e->nextInCell) f(e->object);
    }
    template <class F>
    void VisitDescendants(std::uint32_t c, F& f) const {
        for (std::uint32_t child = 4 * c + 1; child <= 4 * c + 4 && child < kCellCount; ++child) {
            if (cells_[child].filedBelow == 0) continue;  // nothing filed down there
            VisitCell(child, f);
            VisitDescendants(child, f);
        }
    }

    Cell* cells_ = nullptr;
    std::uint32_t powers_[10]{};
    float width_ = 0.0f;
    float depth_ = 0.0f;
    float minX_ = 0.0f;
    float minZ_ = 0.0f;
    float maxX_ = 0.0f;
    float maxZ_ = 0.0f;
    float cellWidth_ = 1.0f;
    float cellDepth_ = 1.0f;
    std::uint32_t entryCount_ = 0;
    std::uint64_t pushes_ = 0;
    vhgl::IMemoryAllocator* allocator_ = nullptr;
};

// A pool of entries over a fixed array with a free chain and the list of entries in use.
template <class T>
class CQuadTreeEntryPool {
public:
    CQuadTreeEntryPool() = default;
    CQuadTreeEntryPool(const CQuadTreeEntryPool&) = delete;
    CQuadTreeEntryPool& operator=(const CQuadTreeEntryPool&) = delete;
    ~CQuadTreeEntryPool() { Release(); }

    [[nodiscard]] bool SetUp(std::uint32_t capacity, vhgl::IMemoryAllocator* allocator) {
        Release();
        if (allocator == nullptr || capacity > 0x1000000) return false;
        entries_ = static_cast<CQuadTreeObject<T>*>(
            allocator->AllocZero(static_cast<std::int32_t>(sizeof(CQuadTreeObject<T>) * capacity), {}));
        if (entries_ == nullptr) return false;
        allocator_ = allocator;
        capacity_ = capacity;
        Reset();
        return true;
    }
    void Reset() {
        for (std::uint32_t i = 0; i < capacity_; ++i) {
            entries_[i] = CQuadTreeObject<T>();
            entries_[i].next = i + 1 < capacity_ ? &entries_[i + 1] : nullptr;
        }
        free_ = capacity_ > 0 ? entries_ : nullptr;
        head_ = tail_ = nullptr;
        count_ = 0;
    }
    void Release() {
        if (allocator_ != nullptr) allocator_->Free(entries_);
        allocator_ = nullptr;
        entries_ = free_ = head_ = tail_ = nullptr;
        capacity_ = count_ = 0;
    }
    // An entry taken from the free chain and appended to the entries in use; null when none is free.
    [[nodiscard]] CQuadTreeObject<T>* Take(T* object) {
        CQuadTreeObject<T>* e = free_;
        if (e == nullptr) return nullptr;
        free_ = e->next;
        *e = CQuadTreeObject<T>();
        e->object = object;
        e->prev = tail_;
        if (tail_ != nullptr) tail_->next = e; else head_ = e;
        tail_ = e;
        ++count_;
        return e;
    }
    void Give(CQuadTreeObject<T>* e) {
        if (e->prev != nullptr) e->prev->next = e->next; else head_ = e->next;
        if (e->next != nullptr) e->next->prev = e->prev; else tail_ = e->prev;
        *e = CQuadTreeObject<T>();
        e->next = free_;
        free_ = e;
        --count_;
    }
    [[nodiscard]] CQuadTreeObject<T>* Find(const T* object) const {
        for (CQuadTreeObject<T>* e = head_; e != nullptr; e = e->next) {
            if (e->object == object) return e;
        }
        return nullptr;
    }
    [[nodiscard]] CQuadTreeObject<T>* First() const { return head_; }
    [[nodiscard]] std::uint32_t Count() const { return count_; }

private:
    vhgl::IMemoryAllocator* allocator_ = nullptr;
    CQuadTreeObject<T>* entries_ = nullptr;
    CQuadTreeObject<T>* free_ = nullptr;
    CQuadTreeObject<T>* head_ = nullptr;
    CQuadTreeObject<T>* tail_ = nullptr;
    std::uint32_t capacity_ = 0;
    std::uint32_t count_ = 0;
};

// A fixed pool of result nodes holding the objects of the last query in order.
template <class T>
class CQuadTreeResultList {
public:
    struct Result {
        T* object = nullptr;
        Result* next = nullptr;
        Result* prev = nullptr;
    };

    CQuadTreeResultList() = default;
    CQuadTreeResultList(const CQuadTreeResultList&) = delete;
    CQuadTreeResultList& operator=(const CQuadTreeResultList&) = delete;
    ~CQuadTreeResultList() { Release(); }

    [[nodiscard]] bool SetUp(std::uint32_t capacity, vhgl::IMemoryAllocator* allocator) {
        Release();
        if (allocator == nullptr || capacity > 0x1000000) return false;
        nodes_ = static_cast<Result*>(allocator->AllocZero(static_cast<std::int32_t>(sizeof(Result) * capacity), {}));
        if (nodes_ == nullptr) return false;
        allocator_ = allocator;
        capacity_ = capacity;
        Empty();
        return true;
    }
    void Release() {
        if (allocator_ != nullptr) allocator_->Free(nodes_);
        allocator_ = nullptr;
        nodes_ = head_ = tail_ = nullptr;
        capacity_ = count_ = 0;
    }
    // Every node free again. The nodes are handed out in array order, so emptying costs nothing
    // however large the pool: a query per army per hour must not walk all of it.
    void Empty() {
        head_ = tail_ = nullptr;
        count_ = 0;
    }
    // Appends at the tail; false (nothing added) when every node is in use.
    bool Append(T* object) {
        if (count_ >= capacity_) return false;
        Result* r = &nodes_[count_];
        *r = Result{object, nullptr, tail_};
        if (tail_ != nullptr) tail_->next = r; else head_ = r;
        tail_ = r;
        ++count_;
        return true;
    }
    [[nodiscard]] const Result* First() const { return head_; }
    [[nodiscard]] std::uint32_t Count() const { return count_; }

private:
    vhgl::IMemoryAllocator* allocator_ = nullptr;
    Result* nodes_ = nullptr;
    Result* head_ = nullptr;
    Result* tail_ = nullptr;
    std::uint32_t capacity_ = 0;
    std::uint32_t count_ = 0;
};

// A tree with its own entry pool and result list: the form the road graph keeps its target
// nodes in.
template <class T>
class CGeneralLinerQuadTree {
public:
    using CInnerTree = CLinearQuadTree<T>;

    // Without cells, entries or results: every query answers none until SetUp.
    CGeneralLinerQuadTree() = default;
    virtual ~CGeneralLinerQuadTree() = default;

    // The rectangle, the entry pool and the result pool; false at the first failed allocation.
    [[nodiscard]] bool SetUp(float minX, float minZ, float maxX, float maxZ, std::uint32_t entries,
                             std::uint32_t results, vhgl::IMemoryAllocator* allocator) {
        return pool_.SetUp(entries, allocator) && tree_.SetUp(minX, minZ, maxX, maxZ, allocator) &&
               results_.SetUp(results, allocator);
    }
    void Clear() {
        results_.Release();
        pool_.Release();
        tree_.Clear();
    }
    // Files an object in a cell; false only when no entry is free.
    bool Insert(T* object, std::uint32_t cell) {
        CQuadTreeObject<T>* e = pool_.Take(object);
        if (e == nullptr) return false;
        tree_.PushToCell(e, cell);
        return true;
    }
    // The candidates for the box, in the order of CLinearQuadTree::VisitBox.
    const CQuadTreeResultList<T>& Query(float x0, float z0, float x1, float z1) {
        results_.Empty();
        tree_.VisitBox(x0, z0, x1, z1, [&](T* object) { results_.Append(object); });
        return results_;
    }
    [[nodiscard]] CInnerTree& Tree() { return tree_; }
    [[nodiscard]] const CInnerTree& Tree() const { return tree_; }

private:
    CInnerTree tree_;
    CQuadTreeEntryPool<T> pool_;
    CQuadTreeResultList<T> results_;
};
