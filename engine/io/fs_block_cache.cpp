#include "engine/io/fs_block_cache.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vhgl {
namespace {

constexpr std::size_t RoundUp64(std::size_t n) { return (n + 63) & ~std::size_t{63}; }

// The path's bytes taken four at a time as little-endian words (missing bytes 0), combined by
// exclusive or.
std::uint32_t HashPath(const char* path) {
    std::uint32_t hash = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(path);
    while (*p != 0) {
        std::uint32_t word = 0;
        for (int i = 0; i < 4 && *p != 0; ++i, ++p) word |= static_cast<std::uint32_t>(*p) << (8 * i);
        hash ^= word;
    }
    return hash;
}

}  // namespace

struct CFsBlockCache::SLine {
    char path[kPathBytes];
    std::uint32_t hash;
    std::uint64_t offset;  // in the file, a multiple of kLineBytes
    std::uint32_t begin;   // the valid bytes of the line: [begin, end)
    std::uint32_t end;
    std::uint32_t uses;
    bool used;
    SLine* prev;  // recency list, or the free list (next only)
    SLine* next;
    std::uint8_t* data;
};

std::size_t CFsBlockCache::RequiredSize(std::uint32_t cacheBytes) {
    return RoundUp64(sizeof(CFsBlockCache)) + RoundUp64(cacheBytes);
}

CFsBlockCache* CFsBlockCache::Create(void* memory, std::uint32_t cacheBytes) {
    const std::size_t perLine = RoundUp64(sizeof(SLine)) + kLineBytes;
    const std::size_t count = RoundUp64(cacheBytes) / perLine;
    if (count == 0 || memory == nullptr) return nullptr;
    auto* base = static_cast<std::uint8_t*>(memory);
    auto* cache = new (base) CFsBlockCache();
    std::uint8_t* at = base + RoundUp64(sizeof(CFsBlockCache));
    cache->lines_ = reinterpret_cast<SLine*>(at);
    cache->data_ = at + RoundUp64(sizeof(SLine) * count);
    // Packed, the descriptors take no more than their aligned share of the budget.
    cache->lineCount_ = static_cast<std::uint32_t>(count);
    cache->window_ = std::clamp<std::uint32_t>(cache->lineCount_ / 5, 1, 128);
    for (std::size_t i = 0; i < count; ++i) {
        SLine* line = new (&cache->lines_[i]) SLine();
        line->data = cache->data_ + i * kLineBytes;
        line->next = cache->free_;
        cache->free_ = line;
    }
    return cache;
}

void CFsBlockCache::Destroy() {
    for (std::uint32_t i = 0; i < lineCount_; ++i) lines_[i].~SLine();
    this->~CFsBlockCache();
}

std::uint32_t CFsBlockCache::GetUsedLineCount() const {
    platform::CriticalSectionGuard hold(lock_);
    std::uint32_t n = 0;
    for (const SLine* line = front_; line != nullptr; line = line->next) ++n;
    return n;
}

CFsBlockCache::SLine* CFsBlockCache::FindLocked(const char* path, std::uint32_t hash, std::uint64_t lineOffset) const {
    for (SLine* line = front_; line != nullptr; line = line->next) {
        if (line->hash == hash && line->offset == lineOffset && std::strcmp(line->path, path) == 0) return line;
    }
    return nullptr;
}

void CFsBlockCache::UnlinkLocked(SLine* line) {
    if (line->prev != nullptr) line->prev->next = line->next; else front_ = line->next;
    if (line->next != nullptr) line->next->prev = line->prev; else back_ = line->prev;
    line->prev = line->next = nullptr;
}

void CFsBlockCache::MoveToFrontLocked(SLine* line) {
    if (front_ == line) return;
    UnlinkLocked(line);
    line->next = front_;
    if (front_ != nullptr) front_->prev = line;
    front_ = line;
    if (back_ == nullptr) back_ = line;
}

void CFsBlockCache::FreeLocked(SLine* line) {
    UnlinkLocked(line);
    line->used = false;
    line->next = free_;
    free_ = line;
}

CFsBlockCache::SLine* CFsBlockCache::TakeLineLocked() {
    if (free_ == nullptr) {
        // Of the window's worth of least recently used lines, the one used least goes; each line
        // looked at counts one use less.
        SLine* victim = nullptr;
        std::uint32_t looked = 0;
        for (SLine* line = back_; line != nullptr && looked < window_; line = line->prev, ++looked) {
            if (victim == nullptr || line->uses < victim->uses) victim = line;
            if (line->uses > 0) --line->uses;
        }
        FreeLocked(victim);
    }
    SLine* line = free_;
    free_ = line->next;
    line->prev = line->next = nullptr;
    line->used = true;
    return line;
}

bool CFsBlockCache::Lookup(const char* path, std::uint64_t offset, void* out, std::uint64_t count) {
    if (count == 0 || std::strlen(path) >= kPathBytes) return false;
    const std::uint32_t hash = HashPath(path);
    platform::CriticalSectionGuard hold(lock_);
    for (int pass = 0; pass < 2; ++pass) {
        std::uint64_t at = offset;
        const std::uint64_t end = offset + count;
        while (at < end) {
            const std::uint64_t lineOffset = at - at % kLineBytes;
            const auto from = static_cast<std::uint32_t>(at - lineOffset);
            const auto to = static_cast<std::uint32_t>(std::min<std::uint64_t>(end - lineOffset, kLineBytes));
            SLine* line = FindLocked(path, hash, lineOffset);
            if (line == nullptr || line->begin > from || line->end < to) return false;
            if (pass == 1) {
                std::memcpy(static_cast<std::uint8_t*>(out) + (at - offset), line->data + from, to - from);
                MoveToFrontLocked(line);
                ++line->uses;
            }
            at = lineOffset + to;
        }
    }
    return true;
}

void CFsBlockCache::Update(const char* path, std::uint64_t offset, const void* data, std::uint64_t count,
                           bool written) {
    const std::size_t pathLength = std::strlen(path);
    if (count == 0 || pathLength >= kPathBytes) return;
    const std::uint32_t hash = HashPath(path);
    platform::CriticalSectionGuard hold(lock_);
    std::uint64_t at = offset;
    const std::uint64_t end = offset + count;
    while (at < end) {
        const std::uint64_t lineOffset = at - at % kLineBytes;
        const auto from = static_cast<std::uint32_t>(at - lineOffset);
        const auto to = static_cast<std::uint32_t>(std::min<std::uint64_t>(end - lineOffset, kLineBytes));
        const auto* piece = static_cast<const std::uint8_t*>(data) + (at - offset);
        SLine* line = FindLocked(path, hash, lineOffset);
        if (line != nullptr && (to < line->begin || from > line->end)) {
            // The piece does not touch what the line holds: the line takes the piece instead.
            line->begin = line->end = from;
        }
        if (line == nullptr) {
            line = TakeLineLocked();
            std::memcpy(line->path, path, pathLength + 1);
            line->hash = hash;
            line->offset = lineOffset;
            line->begin = line->end = from;
            line->uses = 1;
            line->next = front_;
            if (front_ != nullptr) front_->prev = line;
            front_ = line;
            if (back_ == nullptr) back_ = line;
        } else {
            MoveToFrontLocked(line);
        }
        if (written || line->begin == line->end) {
            std::memcpy(line->data + from, piece, to - from);
        } else {
            // A read adds only the bytes the line lacks: those before and after its valid range.
            if (from < line->begin) std::memcpy(line->data + from, piece, line->begin - from);
            if (to > line->end) std::memcpy(line->data + line->end, piece + (line->end - from), to - line->end);
        }
        line->begin = std::min(line->begin, from);
        line->end = std::max(line->end, to);
        at = lineOffset + to;
    }
}

void CFsBlockCache::Invalidate(const char* path, std::uint64_t offset, std::uint64_t count) {
    if (std::strlen(path) >= kPathBytes) return;
    const std::uint32_t hash = HashPath(path);
    platform::CriticalSectionGuard hold(lock_);
    SLine* line = front_;
    while (line != nullptr) {
        SLine* next = line->next;
        const bool meets = count == 0 || (line->offset < offset + count && offset < line->offset + kLineBytes);
        if (line->hash == hash && meets && std::strcmp(line->path, path) == 0) FreeLocked(line);
        line = next;
    }
}

}  // namespace vhgl
