// A route on the road graph: the id of a list of graph elements in the node path finder's pool,
// start first. The path holds only the id (-1 for none); the elements live in the pool, which is
// set up with the stage's node file. A copy is a path of its own with the same elements.
#pragma once

#include <cstdint>

class CArchive;
class CNode;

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

    [[nodiscard]] std::int32_t ListId() const { return listId_; }
    // No list, or an empty one.
    [[nodiscard]] bool IsEmpty() const;
    // Gives the path's list back to the pool; the path then holds none.
    void Release();

    // The elements in route order.
    [[nodiscard]] std::uint32_t Count() const;
    [[nodiscard]] CNode* At(std::uint32_t i) const;
    [[nodiscard]] CNode* First() const;
    [[nodiscard]] CNode* Last() const;
    // Appends at the tail (taking a list id first when the path has none); false when the pool
    // is full or not set up.
    bool Append(CNode* node);
    bool Prepend(CNode* node);
    // Removes the last element; the first (the path's cursor advances past it).
    void RemoveLast();
    void RemoveFirst();

    // Without a pool a list id 0 and count 0. Otherwise the list id (32-bit), the element count
    // (32-bit, at most 128: a longer path is first compacted and then cut) and each element as a
    // 32-bit element index; a path read back is re-expanded. A count above 128, one that the
    // bytes left cannot hold, or one the pool cannot take fails the archive before any element
    // is read. True when the archive has not failed.
    [[nodiscard]] bool Serialize(CArchive& archive);

private:
    std::int32_t listId_ = kNoList;
};
