// An army's road path: the id of its list of graph elements in the node path finder's store.
// This is the least the game needs until the road graph and its path finder land: no path is
// ever found, so a path holds no list, and a saved path is read and passed over.
#pragma once

#include <cstdint>

class CArchive;

class CNodePath {
public:
    // Elements a saved path may carry.
    static constexpr std::uint32_t kMaxElements = 128;
    static constexpr std::int32_t kNoList = -1;

    [[nodiscard]] std::int32_t ListId() const { return listId_; }
    [[nodiscard]] bool IsEmpty() const { return listId_ == kNoList; }
    // Gives the path's list back to the path finder; the path then holds none.
    void Release() { listId_ = kNoList; }

    // The list id (32-bit), the element count (32-bit) and each element as a 32-bit graph
    // element index. While the path finder has no store, a write holds list id 0 and count 0,
    // and a read passes the elements over. A count above 128 fails the archive. True when the
    // archive has not failed.
    [[nodiscard]] bool Serialize(CArchive& archive);

private:
    std::int32_t listId_ = kNoList;
};
