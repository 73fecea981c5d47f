// The text draw list: the frame's buffer of glyph records and text copies. Every text drawn in a
// frame takes its records and its copy of the text from here; nothing is freed within the frame,
// and the whole list is emptied when the next frame starts.
//
// One buffer of three record partitions and three byte partitions; only the first of each kind is
// handed out, the others are emptied with them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vhgl {
struct S_DX9_GD_TEX_CTX;
}

// One glyph quad: its screen rectangle, its rectangle on the page texture, the colours from the
// interface colour table and the layout's tag.
struct SGlyphRecord {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
    const vhgl::S_DX9_GD_TEX_CTX* texture = nullptr;
    std::uint32_t textColour = 0;
    std::uint32_t edgeColour = 0;
    std::uint32_t tag = 0;
};

inline constexpr int kDrawListPartitions = 3;
// A record partition holds as many records as 128 KiB held of the game's 48-byte records.
inline constexpr std::size_t kRecordsPerPartition = (128 * 1024) / 48;
inline constexpr std::size_t kRecordPartitionBytes = (kRecordsPerPartition * sizeof(SGlyphRecord) + 15) & ~std::size_t{15};
inline constexpr std::size_t kBytePartitionBytes = 32 * 1024;

struct SDrawListPartition {
    std::uint8_t* base = nullptr;
    std::size_t fill = 0;
    std::size_t capacity = 0;
};

class CTextDrawList {
public:
    CTextDrawList();
    ~CTextDrawList();
    CTextDrawList(const CTextDrawList&) = delete;
    CTextDrawList& operator=(const CTextDrawList&) = delete;

    // Fill level 0 in all six partitions.
    void Reset();
    // n records from record partition 0, or null when they do not fit (or n is 0).
    [[nodiscard]] SGlyphRecord* AllocRecords(std::size_t n);
    // n bytes from byte partition 0, or null.
    [[nodiscard]] char* AllocBytes(std::size_t n);

    [[nodiscard]] const SDrawListPartition& RecordPartition(int i) const { return records_[i]; }
    [[nodiscard]] const SDrawListPartition& BytePartition(int i) const { return bytes_[i]; }

private:
    [[nodiscard]] static void* Take(SDrawListPartition& partition, std::size_t n);

    std::uint8_t* buffer_ = nullptr;
    SDrawListPartition records_[kDrawListPartitions];
    SDrawListPartition bytes_[kDrawListPartitions];
};

// Builds the one draw list on first use and empties it; false only when its buffer cannot be had.
[[nodiscard]] bool CreateTextDrawList();
// The one draw list, or null before CreateTextDrawList.
[[nodiscard]] CTextDrawList* GetTextDrawList();

// Empties the draw list (at every frame start); nothing before it exists.
void ResetGlyphDrawLists();
// Records and text bytes of the current frame from the one draw list; null when it does not exist
// or the room is used up.
[[nodiscard]] SGlyphRecord* AllocGlyphRecords(std::size_t n);
[[nodiscard]] char* AllocTextBytes(std::size_t n);
