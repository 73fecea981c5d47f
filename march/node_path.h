// A route on the road graph: the id of a list of graph elements (a slot) in the shared path
// store, start first. The path holds only the id (-1 for none); the elements live in the store,
// the node path finder's pool, which is set up with the stage's node file. A copy is a path of
// its own with the same elements.
#pragma once

#include <cstdint>

#include "march/indexed_list_pool.h"

class CArchive;
class CNode;

// The store every path's elements live in.
using CNodePathStore = CIndexedListPool<CNode*>;

class CNodePath {
public:
    // Elements a saved path may carry.
    static constexpr std::uint32_t kMaxElements = 128;
    static constexpr std::int32_t kNoList = -1;

    CNodePath() = default;
    CNodePath(const CNodePath& other);
    CNodePath& operator=(const CNodePath& other);
    CNodePath(CNodePath&& other) noexcept : listId_(other.listId_) { other.listId_ = kNoList; }
    CNodePath& operator=(CNodePath&& other) noexcept;
    ~CNodePath();

    // The shared store (built on first use).
    [[nodiscard]] static CNodePathStore& Store();

    [[nodiscard]] std::int32_t ListId() const { return listId_; }
    // No list, a list id outside the store, or an empty list.
    [[nodiscard]] bool IsEmpty() const;
    // Gives the path's list back to the pool; the path then holds none.
    void Release();

    // The elements in route order.
    [[nodiscard]] std::uint32_t Count() const;
    [[nodiscard]] CNode* At(std::uint32_t i) const;
    // The first, the second and the last element; null when the path has none (Second: fewer
    // than two).
    [[nodiscard]] CNode* Front() const;
    [[nodiscard]] CNode* Second() const;
    [[nodiscard]] CNode* Back() const;
    [[nodiscard]] CNode* First() const { return Front(); }
    [[nodiscard]] CNode* Last() const { return Back(); }
    // Appends at the tail (taking a list id first when the path has none); false when the pool
    // is full or not set up.
    bool Append(CNode* node);
    bool Prepend(CNode* node);
    // Removes the last element; the first (the path's cursor advances past it). The path keeps
    // its list, empty or not.
    void RemoveLast();
    void RemoveFirst();

    // Removes the first or the last element; a path left empty gives its list back (it then
    // holds none).
    void PopFront();
    void PopBack();
    // Only on a path that holds a list: the node at the tail. The store's link it took, or -1
    // (and nothing added) without a list, for a null node or when no link is free.
    std::int32_t PushBack(CNode* node);
    // Only on a path that holds a list: every element of the other path, in order, at the tail;
    // an element for which the store has no free link is left out. A path appended to itself
    // takes its own elements once.
    void Append(const CNodePath* other);

    // Without a pool a list id 0 and count 0. Otherwise the list id (32-bit), the element count
    // (32-bit, at most 128: a longer path is first compacted and then cut) and each element as a
    // 32-bit element index; a path read back is re-expanded. A count above 128, one that the
    // bytes left cannot hold, or one the pool cannot take fails the archive before any element
    // is read. True when the archive has not failed.
    [[nodiscard]] bool Serialize(CArchive& archive);

private:
    std::int32_t listId_ = kNoList;
};
