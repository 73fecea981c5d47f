// A fixed store of doubly linked lists: N list ids, each with a head, a tail and a count, over
// one pool of list nodes with a free chain. The paths of the path finders, the armies standing
// on each road-graph element and the armies of the map army index all live in such pools, so
// that nothing is allocated while armies march. Nodes and lists are named by index; -1 is none.
#pragma once

#include <cstdint>

#include "engine/system/allocator.h"

template <class T>
class CIndexedListPool {
public:
    static constexpr std::int32_t kNone = -1;

    struct Node {
        T value{};
        std::int32_t next = kNone;
        std::int32_t prev = kNone;
    };

    CIndexedListPool() = default;
    CIndexedListPool(const CIndexedListPool&) = delete;
    CIndexedListPool& operator=(const CIndexedListPool&) = delete;
    ~CIndexedListPool() { Release(); }

    // Takes the node store and the per-list tables from the allocator (zeroed), chains every node
    // into the free chain and the list ids 0 .. lists - 1 into the free-id chain. False when an
    // allocation fails (what was taken is given back).
    [[nodiscard]] bool SetUp(std::uint32_t nodes, std::uint32_t lists, vhgl::IMemoryAllocator* allocator,
                             vhgl::S_ALLOC_TAG tag = {}) {
        Release();
        if (allocator == nullptr || nodes > 0x7FFFFFF || lists > 0x7FFFFFF) return false;
        allocator_ = allocator;
        nodes_ = static_cast<Node*>(allocator->AllocZero(static_cast<std::int32_t>(sizeof(Node) * (nodes + 1)), tag));
        lists_ = static_cast<ListHead*>(allocator->AllocZero(static_cast<std::int32_t>(sizeof(ListHead) * (lists + 1)), tag));
        freeIds_ = static_cast<std::int32_t*>(allocator->AllocZero(static_cast<std::int32_t>(4 * (lists + 1)), tag));
        if (nodes_ == nullptr || lists_ == nullptr || freeIds_ == nullptr) {
            Release();
            return false;
        }
        capacity_ = nodes;
        listCount_ = lists;
        Reset();
        return true;
    }

    // Every list empty, every node free, every id free (the tables are kept).
    void Reset() {
        for (std::uint32_t i = 0; i < capacity_; ++i) {
            nodes_[i] = Node();
            nodes_[i].next = i + 1 < capacity_ ? static_cast<std::int32_t>(i + 1) : kNone;
        }
        freeNode_ = capacity_ > 0 ? 0 : kNone;
        for (std::uint32_t i = 0; i < listCount_; ++i) {
            lists_[i] = ListHead();
            freeIds_[i] = i + 1 < listCount_ ? static_cast<std::int32_t>(i + 1) : kNone;
        }
        freeId_ = listCount_ > 0 ? 0 : kNone;
        total_ = 0;
    }

    // Gives the tables back to their allocator.
    void Release() {
        if (allocator_ != nullptr) {
            allocator_->Free(nodes_);
            allocator_->Free(lists_);
            allocator_->Free(freeIds_);
        }
        allocator_ = nullptr;
        nodes_ = nullptr;
        lists_ = nullptr;
        freeIds_ = nullptr;
        capacity_ = listCount_ = total_ = 0;
        freeNode_ = freeId_ = kNone;
    }

    [[nodiscard]] bool IsSetUp() const { return nodes_ != nullptr; }
    [[nodiscard]] std::uint32_t Capacity() const { return capacity_; }
    [[nodiscard]] std::uint32_t ListCount() const { return listCount_; }
    [[nodiscard]] std::uint32_t TotalCount() const { return total_; }

    // The first free list id (marked taken); -1 when none is left.
    [[nodiscard]] std::int32_t TakeListId() {
        const std::int32_t id = freeId_;
        if (id == kNone) return kNone;
        freeId_ = freeIds_[id];
        freeIds_[id] = kTaken;
        return id;
    }
    // The given list id when it is free (a saved list taking its own id again), else the first
    // free one; -1 when none is left.
    [[nodiscard]] std::int32_t TakeListId(std::int32_t wanted) {
        if (!IsListId(wanted) || freeIds_[wanted] == kTaken) return TakeListId();
        if (freeId_ == wanted) return TakeListId();
        std::int32_t before = freeId_;
        while (before != kNone && freeIds_[before] != wanted) before = freeIds_[before];
        if (before == kNone) return TakeListId();
        freeIds_[before] = freeIds_[wanted];
        freeIds_[wanted] = kTaken;
        return wanted;
    }
    // Empties the list and puts its id back at the front of the free chain; nothing for an id
    // that is not taken.
    void GiveListId(std::int32_t id) {
        if (!IsListId(id) || freeIds_[id] != kTaken) return;
        Empty(static_cast<std::uint32_t>(id));
        freeIds_[id] = freeId_;
        freeId_ = id;
    }

    // Adds a value at the head or the tail of a list; false when no node is free or the list id
    // is out of range.
    bool AddHead(std::uint32_t list, const T& value) {
        const std::int32_t node = TakeNode(list, value);
        if (node == kNone) return false;
        ListHead& l = lists_[list];
        nodes_[node].next = l.head;
        if (l.head != kNone) nodes_[l.head].prev = node; else l.tail = node;
        l.head = node;
        return true;
    }
    bool AddTail(std::uint32_t list, const T& value) {
        const std::int32_t node = AppendLink(list);
        if (node == kNone) return false;
        nodes_[node].value = value;
        return true;
    }
    // Takes the first free node (its value cleared) to the tail of the list; the node, or -1 when
    // the list id is out of range or no node is free.
    std::int32_t AppendLink(std::uint32_t list) {
        const std::int32_t node = TakeNode(list, T{});
        if (node == kNone) return kNone;
        ListHead& l = lists_[list];
        nodes_[node].prev = l.tail;
        if (l.tail != kNone) nodes_[l.tail].next = node; else l.head = node;
        l.tail = node;
        return node;
    }
    // Inserts directly after a node of the list (at the head for none).
    bool InsertAfter(std::uint32_t list, std::int32_t after, const T& value) {
        if (after == kNone) return AddHead(list, value);
        if (!IsNode(after)) return false;
        const std::int32_t node = TakeNode(list, value);
        if (node == kNone) return false;
        ListHead& l = lists_[list];
        const std::int32_t next = nodes_[after].next;
        nodes_[node].prev = after;
        nodes_[node].next = next;
        nodes_[after].next = node;
        if (next != kNone) nodes_[next].prev = node; else l.tail = node;
        return true;
    }
    // Unlinks a node from its list and frees it.
    void Remove(std::uint32_t list, std::int32_t node) {
        if (list >= listCount_ || !IsNode(node)) return;
        ListHead& l = lists_[list];
        Node& n = nodes_[node];
        if (n.prev != kNone) nodes_[n.prev].next = n.next; else l.head = n.next;
        if (n.next != kNone) nodes_[n.next].prev = n.prev; else l.tail = n.prev;
        --l.count;
        --total_;
        n = Node();
        n.next = freeNode_;
        freeNode_ = node;
    }
    // Removes the first node holding the value; false when the list has none.
    bool RemoveValue(std::uint32_t list, const T& value) {
        const std::int32_t node = Find(list, value);
        if (node == kNone) return false;
        Remove(list, node);
        return true;
    }
    void Empty(std::uint32_t list) {
        if (list >= listCount_) return;
        while (lists_[list].head != kNone) Remove(list, lists_[list].head);
    }
    // Empties every list at once, list by list in id order, each list's nodes put whole in
    // front of the free chain; the list ids stay with whoever holds them.
    void ClearAll() {
        for (std::uint32_t i = 0; i < listCount_; ++i) {
            ListHead& l = lists_[i];
            if (l.head == kNone) continue;
            nodes_[l.tail].next = freeNode_;
            freeNode_ = l.head;
            total_ -= l.count;
            l = ListHead();
        }
    }

    [[nodiscard]] std::int32_t Head(std::uint32_t list) const { return list < listCount_ ? lists_[list].head : kNone; }
    [[nodiscard]] std::int32_t Tail(std::uint32_t list) const { return list < listCount_ ? lists_[list].tail : kNone; }
    [[nodiscard]] std::uint32_t Count(std::uint32_t list) const { return list < listCount_ ? lists_[list].count : 0; }
    [[nodiscard]] std::int32_t Next(std::int32_t node) const { return IsNode(node) ? nodes_[node].next : kNone; }
    [[nodiscard]] std::int32_t Prev(std::int32_t node) const { return IsNode(node) ? nodes_[node].prev : kNone; }
    [[nodiscard]] const T& Value(std::int32_t node) const { return nodes_[node].value; }
    void SetValue(std::int32_t node, const T& value) {
        if (IsNode(node)) nodes_[node].value = value;
    }
    [[nodiscard]] std::int32_t Find(std::uint32_t list, const T& value) const {
        for (std::int32_t n = Head(list); n != kNone; n = nodes_[n].next) {
            if (nodes_[n].value == value) return n;
        }
        return kNone;
    }
    // Calls f(value) for each element of the list in order.
    template <class F>
    void ForEach(std::uint32_t list, F&& f) const {
        for (std::int32_t n = Head(list); n != kNone; n = nodes_[n].next) f(nodes_[n].value);
    }

private:
    static constexpr std::int32_t kTaken = -2;

    struct ListHead {
        std::int32_t head = kNone;
        std::int32_t tail = kNone;
        std::uint32_t count = 0;
    };

    [[nodiscard]] bool IsListId(std::int32_t id) const {
        return id >= 0 && static_cast<std::uint32_t>(id) < listCount_;
    }
    [[nodiscard]] bool IsNode(std::int32_t node) const {
        return node >= 0 && static_cast<std::uint32_t>(node) < capacity_;
    }
    std::int32_t TakeNode(std::uint32_t list, const T& value) {
        if (list >= listCount_ || freeNode_ == kNone) return kNone;
        const std::int32_t node = freeNode_;
        freeNode_ = nodes_[node].next;
        nodes_[node] = Node();
        nodes_[node].value = value;
        ++lists_[list].count;
        ++total_;
        return node;
    }

    vhgl::IMemoryAllocator* allocator_ = nullptr;
    Node* nodes_ = nullptr;
    ListHead* lists_ = nullptr;
    std::int32_t* freeIds_ = nullptr;
    std::uint32_t capacity_ = 0;
    std::uint32_t listCount_ = 0;
    std::uint32_t total_ = 0;
    std::int32_t freeNode_ = kNone;
    std::int32_t freeId_ = kNone;
};
