/*
 * Decodes and skips length-prefixed zlib chunks. ReadLength starts each chunk; DecompressChunk
 * then reads the compressed bytes to the front of the scratch and hands the remainder to zlib
 * through an arena whose carve and release functions stand in for zlib's own allocator. SkipChunks
 * walks the same framing but moves the stream on instead of inflating. The object holds just the
 * chunk size, which feeds the size getters and does not limit a decode: that limit is the caller's
 * capacity.
 */
#include "engine/io/zlib_decompressor.h"

#include <zlib.h>

#include <cassert>
#include <cstring>

#include "engine/io/input_stream.h"

namespace vhgl {
namespace {

constexpr std::uint32_t kLengthBytes = 4;
constexpr std::uintptr_t kCarveAlignment = 16;

// The part of the caller's scratch that follows the compressed chunk; zlib's allocations are cut
// from it in order and never given back (the whole scratch is reused for the next chunk).
struct ScratchArena {
    std::uint8_t* base;
    std::size_t size;
    std::size_t used;
};

// The product is taken in 64 bits so that two 32-bit factors cannot wrap past the size check.
// Z_NULL makes zlib report a memory error, which DecompressChunk turns into false.
voidpf CarveFromScratch(voidpf opaque, uInt items, uInt size) {
    auto* arena = static_cast<ScratchArena*>(opaque);
    const std::uint64_t bytes = static_cast<std::uint64_t>(items) * size;
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(arena->base) + arena->used;
    // The outer remainder turns a pad of 16 into 0: an address 5 past a boundary gets 11 bytes,
    // one on a boundary gets none.
    const std::size_t pad = static_cast<std::size_t>((kCarveAlignment - at % kCarveAlignment) % kCarveAlignment);
    const std::size_t left = arena->size - arena->used;
    // The pad is tested first, since left - pad would wrap if the pad were larger.
    if (pad > left || bytes > left - pad) return Z_NULL;
    std::uint8_t* block = arena->base + arena->used + pad;
    std::memset(block, 0, static_cast<std::size_t>(bytes));
    arena->used += pad + static_cast<std::size_t>(bytes);
    return block;
}

void ReleaseToScratch(voidpf, voidpf) {}

// Reads the 4-byte little-endian length of a chunk; false when the stream ends first.
bool ReadLength(IInputStream& stream, std::uint32_t& length, std::uint32_t& consumed) {
    std::uint8_t bytes[kLengthBytes] = {};
    const std::uint32_t got = stream.Read(bytes, 0, kLengthBytes);
    consumed += got;
    if (got != kLengthBytes) return false;
    length = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
             static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return true;
}

}  // namespace

IDecompressor::~IDecompressor() = default;

CZlibDecompressor::~CZlibDecompressor() = default;

std::uint32_t CZlibDecompressor::GetChunkSize() const { return chunkSize_; }

// A chunk size of 65536 gives 78643 + 10240 = 88883.
std::uint32_t CZlibDecompressor::GetWorkSize() const {
    return static_cast<std::uint32_t>(static_cast<float>(chunkSize_) * 1.2f) + 10240;
}

bool CZlibDecompressor::DecompressChunk(void* destination, std::uint32_t* destinationSize, IInputStream* stream,
                                        std::uint32_t* consumed, void* scratch, std::uint32_t scratchSize) {
    std::uint32_t consumedHere = 0;
    if (consumed != nullptr) *consumed = 0;
    if (destinationSize == nullptr) return false;
    // The capacity is saved before the size is cleared, so the failure returns below report 0
    // bytes produced.
    const std::uint32_t capacity = *destinationSize;
    *destinationSize = 0;
    if (stream == nullptr) return false;
    if (scratch == nullptr) scratchSize = 0;

    std::uint32_t length = 0;
    const bool haveLength = ReadLength(*stream, length, consumedHere);
    if (consumed != nullptr) *consumed = consumedHere;
    if (!haveLength) return false;
    if (length == 0) return true;  // the end of a chunk sequence
    // Keeps the read inside the scratch, and the subtraction for the arena size from wrapping.
    if (length > scratchSize) return false;

    auto* compressed = static_cast<std::uint8_t*>(scratch);
    const std::uint32_t got = stream->Read(compressed, 0, length);
    consumedHere += got;
    if (consumed != nullptr) *consumed = consumedHere;
    if (got != length) return false;
    if (destination == nullptr && capacity != 0) return false;

    ScratchArena arena{compressed + length, static_cast<std::size_t>(scratchSize - length), 0};
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    zs.next_in = compressed;
    zs.avail_in = length;
    zs.next_out = static_cast<Bytef*>(destination);
    zs.avail_out = capacity;
    zs.zalloc = CarveFromScratch;
    zs.zfree = ReleaseToScratch;
    zs.opaque = &arena;
    if (inflateInit(&zs) != Z_OK) return false;
    // Z_FINISH asks for the whole stream in one call; too little input or output space gives a
    // result other than Z_STREAM_END and fails the chunk.
    const int result = inflate(&zs, Z_FINISH);
    if (result != Z_STREAM_END) {
        inflateEnd(&zs);
        return false;
    }
    // avail_out cannot grow, so the total is at most the capacity.
    *destinationSize = static_cast<std::uint32_t>(zs.total_out);
    inflateEnd(&zs);
    return true;
}

std::int32_t CZlibDecompressor::SkipChunks(std::int32_t count, IInputStream* stream, std::uint32_t* consumed) {
    assert(count >= 0);
    std::uint32_t consumedHere = 0;
    if (consumed != nullptr) *consumed = 0;
    if (count <= 0) return 0;
    if (stream == nullptr) return 0;
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        const bool haveLength = ReadLength(*stream, length, consumedHere);
        const std::uint32_t skipped = haveLength ? stream->Skip(length) : 0;
        consumedHere += skipped;
        if (consumed != nullptr) *consumed = consumedHere;
        // Failing at chunk 2 returns -2. Failing at chunk 0 returns 0, so success is told by
        // comparing the result with count.
        if (!haveLength || skipped != length) return -i;
    }
    return count;
}

}  // namespace vhgl
