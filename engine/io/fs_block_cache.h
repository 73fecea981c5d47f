// The file system's block cache: recently read or written file data in lines of 32 KiB, keyed by
// the file's native path and the line's offset in the file. Lines are kept in order of use; when
// none is free, the line used least among the least recently used ones is given up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sync.h"

namespace vhgl {

class CFsBlockCache {
public:
    static constexpr std::uint32_t kLineBytes = 32 * 1024;
    static constexpr std::size_t kPathBytes = 2048;  // longer paths are not cached

    // The bytes a cache takes at most from a budget of cacheBytes (rounded up to 64, with the
    // cache object itself).
    [[nodiscard]] static std::size_t RequiredSize(std::uint32_t cacheBytes);
    // Lays a cache out in memory (RequiredSize bytes, 64-byte aligned); null when not even one
    // line fits in cacheBytes.
    [[nodiscard]] static CFsBlockCache* Create(void* memory, std::uint32_t cacheBytes);
    void Destroy();

    // Copies [offset, offset + count) of the file into out when every byte of it is cached;
    // false (nothing copied) otherwise.
    [[nodiscard]] bool Lookup(const char* path, std::uint64_t offset, void* out, std::uint64_t count);
    // Takes in a chunk that was read (only bytes a line lacks are added) or written (the cached
    // bytes are overwritten).
    void Update(const char* path, std::uint64_t offset, const void* data, std::uint64_t count, bool written);
    // Drops every line of the file that meets [offset, offset + count); count 0 drops all of the
    // file's lines.
    void Invalidate(const char* path, std::uint64_t offset, std::uint64_t count);

    [[nodiscard]] std::uint32_t GetLineCount() const { return lineCount_; }
    [[nodiscard]] std::uint32_t GetUsedLineCount() const;
    [[nodiscard]] std::uint32_t GetEvictionWindow() const { return window_; }

private:
    struct SLine;
    CFsBlockCache() = default;
    ~CFsBlockCache() = default;

    [[nodiscard]] SLine* FindLocked(const char* path, std::uint32_t hash, std::uint64_t lineOffset) const;
    [[nodiscard]] SLine* TakeLineLocked();
    void MoveToFrontLocked(SLine* line);
    void UnlinkLocked(SLine* line);
    void FreeLocked(SLine* line);

    mutable platform::CriticalSection lock_;
    SLine* lines_ = nullptr;
    std::uint8_t* data_ = nullptr;
    std::uint32_t lineCount_ = 0;
    std::uint32_t window_ = 1;
    SLine* front_ = nullptr;  // most recently used
    SLine* back_ = nullptr;
    SLine* free_ = nullptr;
};

}  // namespace vhgl
