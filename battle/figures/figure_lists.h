// The fixed lists of the unit figures: pointer lists of a fixed size whose used entries stay at
// the front (the figure lists of 15660 entries, the draw lists of 8000 and 256), with a cursor
// that lets a frame's insertions resume where the last one went; and the segmented record
// buffer of the billboard batches.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

template <typename T, int N>
struct SFigurePointerList {
    static constexpr int kCapacity = N;
    // One more entry than the list holds: it always stays empty and ends the list.
    std::array<T*, N + 1> entries{};
    int cursor = 0;
    bool useCursor = false;
    // The entries in use: a full list refuses at once instead of looking for room.
    int used = 0;
    // Every entry before this one holds an item, so that the search for the first free entry
    // starts here rather than at the front of a long list.
    int firstFree = 0;
    // No entry from this one on has held an item since the last clear: a clear empties only
    // the entries before it (a frame's lists hold a few thousand of their 15660).
    int reach = 0;

    void Clear() {
        std::fill(entries.begin(), entries.begin() + reach, nullptr);
        reach = 0;
        cursor = 0;
        useCursor = false;
        used = 0;
        firstFree = 0;
    }
    // Empties the list and makes later additions resume at the cursor.
    void StartAppending() {
        Clear();
        useCursor = true;
    }
    // With the cursor, into the entry at the cursor when it is free (the cursor moves on),
    // otherwise (and without the cursor) into the first free entry, where the cursor then stands.
    // A full list drops the item: false.
    bool Add(T* item) {
        if (used >= N) return false;
        if (useCursor && cursor >= 0 && cursor < N && entries[static_cast<std::size_t>(cursor)] == nullptr) {
            entries[static_cast<std::size_t>(cursor)] = item;
            if (cursor == firstFree) ++firstFree;
            ++cursor;
            reach = std::max(reach, cursor);
            ++used;
            return true;
        }
        for (int i = firstFree; i < N; ++i) {
            if (entries[static_cast<std::size_t>(i)] == nullptr) {
                entries[static_cast<std::size_t>(i)] = item;
                if (useCursor) cursor = i + 1;
                firstFree = i + 1;
                reach = std::max(reach, i + 1);
                ++used;
                return true;
            }
        }
        firstFree = N;
        return false;
    }
    // Takes the item out, moving the later entries one place forward.
    bool Remove(const T* item) {
        // Before firstFree every entry holds an item: there only the item itself is looked for.
        const auto begin = entries.begin();
        int i = static_cast<int>(std::find(begin, begin + firstFree, item) - begin);
        if (i == firstFree) {
            for (; i < N; ++i) {
                const T* e = entries[static_cast<std::size_t>(i)];
                if (e == nullptr) return false;
                if (e == item) break;
            }
            if (i == N) return false;
        }
        // The entries after it, up to and with the first empty one (the last entry always is),
        // each one place forward.
        int end = std::max(i + 1, firstFree);
        while (entries[static_cast<std::size_t>(end)] != nullptr) ++end;
        std::copy(begin + i + 1, begin + end + 1, begin + i);
        if (useCursor && cursor > i) --cursor;
        firstFree = end - 1;
        --used;
        return true;
    }
    // The entries before the first empty one.
    [[nodiscard]] int CountLeading() const {
        int n = 0;
        while (n < N && entries[static_cast<std::size_t>(n)] != nullptr) ++n;
        return n;
    }
    [[nodiscard]] T* At(int i) const { return i >= 0 && i < N ? entries[static_cast<std::size_t>(i)] : nullptr; }
};

// A record buffer cut into segments laid out one after another; every index is clamped to its
// array.
template <typename R>
struct SFigureSegmentBuffer {
    std::vector<R> records;
    std::vector<int> fill;
    std::vector<int> starts;
    std::vector<int> sizes;
    int capacity = 0;
    int offset = 0;

    void Reset(int capacityInRecords, int segments) {
        capacity = capacityInRecords > 0 ? capacityInRecords : 0;
        records.assign(static_cast<std::size_t>(capacity), R{});
        const std::size_t n = segments > 0 ? static_cast<std::size_t>(segments) : 0u;
        fill.assign(n, 0);
        starts.assign(n, 0);
        sizes.assign(n, 0);
        offset = 0;
    }
    void Release() {
        records.clear();
        fill.clear();
        starts.clear();
        sizes.clear();
        capacity = 0;
        offset = 0;
    }
    // Each segment in order starts at the running offset, which grows by its size; the first that
    // would reach past the capacity is cut to what is left and every later one gets nothing. False
    // when a segment is left with size 0; every segment is laid out all the same, so that one
    // without records does not leave the later ones where the last frame put them.
    [[nodiscard]] bool LayoutSegments() {
        offset = 0;
        bool cut = false;
        bool whole = true;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            if (cut) {
                sizes[i] = 0;
            } else if (offset + sizes[i] >= capacity) {
                sizes[i] = capacity - offset;
                cut = true;
            }
            starts[i] = offset;
            fill[i] = offset;
            offset += sizes[i];
            if (sizes[i] <= 0) whole = false;
        }
        return whole;
    }
    // The record at the segment's fill position while the segment has room.
    bool AppendRecord(int segment, const R& record) {
        if (sizes.empty() || records.empty()) return false;
        const std::size_t s = ClampIndex(segment, sizes.size());
        if (fill[s] >= starts[s] + sizes[s]) return false;
        records[ClampIndex(fill[s], records.size())] = record;
        ++fill[s];
        return true;
    }

private:
    static std::size_t ClampIndex(int i, std::size_t n) {
        if (i < 0) return 0;
        return static_cast<std::size_t>(i) < n ? static_cast<std::size_t>(i) : n - 1;
    }
};
