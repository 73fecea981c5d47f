/*
 * Carves one aligned block into six partitions and serves requests by moving a fill mark upward.
 * CreateTextDrawList has to run first; until then the free functions that allocate give null.
 * Reset only lowers the marks, so pointers handed out before it point at memory that later
 * requests reuse.
 */
#include "text/font_draw_list.h"

#include <cstdlib>
#include <new>

namespace {

// The aligned allocation wants a whole number of 64-byte lines.
constexpr std::size_t kBufferBytes =
    (kDrawListPartitions * (kRecordPartitionBytes + kBytePartitionBytes) + 63) & ~std::size_t{63};

CTextDrawList*& DrawList() {
    static CTextDrawList* list = nullptr;
    return list;
}

}  // namespace

// Without the block the partitions keep a null base, and Take then refuses every request.
CTextDrawList::CTextDrawList() {
    buffer_ = static_cast<std::uint8_t*>(std::aligned_alloc(64, kBufferBytes));
    if (buffer_ == nullptr) return;
    std::uint8_t* at = buffer_;
    for (SDrawListPartition& p : records_) {
        p.base = at;
        p.capacity = kRecordPartitionBytes;
        at += kRecordPartitionBytes;
    }
    for (SDrawListPartition& p : bytes_) {
        p.base = at;
        p.capacity = kBytePartitionBytes;
        at += kBytePartitionBytes;
    }
}

CTextDrawList::~CTextDrawList() { std::free(buffer_); }

void CTextDrawList::Reset() {
    for (SDrawListPartition& p : records_) p.fill = 0;
    for (SDrawListPartition& p : bytes_) p.fill = 0;
}

// Rounds the start up to 16 bytes: with fill 5, a request for 10 starts at 16 and leaves fill at
// 26. A refused request leaves the fill unchanged.
void* CTextDrawList::Take(SDrawListPartition& partition, std::size_t n) {
    if (partition.base == nullptr || n == 0) return nullptr;
    const std::size_t start = (partition.fill + 15) & ~std::size_t{15};
    // The first test keeps the subtraction from wrapping, and subtracting avoids the overflow that
    // start + n could have.
    if (start > partition.capacity || n > partition.capacity - start) return nullptr;
    partition.fill = start + n;
    return partition.base + start;
}

SGlyphRecord* CTextDrawList::AllocRecords(std::size_t n) {
    // The limit, 2730 records, also keeps the multiplication below from overflowing.
    if (n > kRecordsPerPartition) return nullptr;
    void* memory = Take(records_[0], n * sizeof(SGlyphRecord));
    return memory != nullptr ? static_cast<SGlyphRecord*>(memory) : nullptr;
}

char* CTextDrawList::AllocBytes(std::size_t n) { return static_cast<char*>(Take(bytes_[0], n)); }

bool CreateTextDrawList() {
    CTextDrawList*& list = DrawList();
    if (list == nullptr) {
        static CTextDrawList theList;
        list = &theList;
    }
    list->Reset();
    return list->RecordPartition(0).base != nullptr;
}

CTextDrawList* GetTextDrawList() { return DrawList(); }

void ResetGlyphDrawLists() {
    if (CTextDrawList* list = DrawList(); list != nullptr) list->Reset();
}

SGlyphRecord* AllocGlyphRecords(std::size_t n) {
    CTextDrawList* list = DrawList();
    return list != nullptr ? list->AllocRecords(n) : nullptr;
}

char* AllocTextBytes(std::size_t n) {
    CTextDrawList* list = DrawList();
    return list != nullptr ? list->AllocBytes(n) : nullptr;
}
