// The load check of the group kinds' tails: sub-emitters, burst items, child elements and the path
// group's spline, and the walk that finds a block's elements among the groups' children.
#include <cstring>
#include <initializer_list>

#include "engine/effect/emitter_shape.h"
#include "engine/effect/group_element.h"
#include "engine/effect/particle_effect.h"
#include "engine/effect/particle_emitter.h"
#include "engine/effect/particle_values.h"
#include "engine/effect/texture_frames.h"

namespace vhgl {

namespace {

// How deep groups may nest: a group among its own descendants is refused by it.
constexpr int kMostGroupDepth = 4;
constexpr std::uint32_t kMostTableEntries = 256;
// A sub-emitter's bursts read their parent as they read a continuous emitter's record.
constexpr std::uint32_t kBurstContextBytes = 416;

std::int64_t Offset(const std::uint8_t* at) { return static_cast<std::int32_t>(LoadWord(at)); }

// Entry i of the table whose self-relative word lies at `field`, -1 when the table or the word it
// leads to leaves the block.
std::int64_t Entry(const std::uint8_t* block, std::uint32_t size, std::int64_t field, std::uint32_t i) {
    if (field < 0 || field + 4 > size) return -1;
    const std::int64_t table = field + Offset(block + field);
    const std::int64_t entry = table + 4 * std::int64_t{i};
    if (table < 0 || table % 4 != 0 || entry + 4 > size) return -1;
    return entry + Offset(block + entry);
}

bool IsGroupAt(const std::uint8_t* block, std::uint32_t size, std::int64_t at) {
    if (at < 0 || at % 8 != 0 || at + kGroupElementSize > size) return false;
    const std::uint32_t kind = LoadWord(block + at + 4);
    return kind == EK_GROUP || kind == EK_PATH_GROUP;
}

bool FoundUnder(const std::uint8_t* block, std::uint32_t size, std::int64_t group, std::int64_t at, int depth) {
    if (depth > kMostGroupDepth || !IsGroupAt(block, size, group)) return false;
    const std::uint32_t n = LoadWord(block + group + kGroupChildren);
    for (std::uint32_t i = 0; i < n && i < kMostTableEntries; ++i) {
        const std::int64_t child = Entry(block, size, group + kGroupChildren + 0x10, i);
        if (child < 0) return false;
        if (child == at || FoundUnder(block, size, child, at, depth + 1)) return true;
    }
    return false;
}

}  // namespace

bool IsBlockElement(const std::uint8_t* block, std::uint32_t size, std::int64_t at) {
    const auto* header = reinterpret_cast<const S_PARTICLE_BLOCK*>(block);
    for (std::uint32_t i = 0; i < header->elementCount; ++i) {
        const std::int64_t element = Entry(block, size, offsetof(S_PARTICLE_BLOCK, elementTable), i);
        if (element == at) return true;
        if (element >= 0 && FoundUnder(block, size, element, at, 0)) return true;
    }
    return false;
}

bool CheckGroupTail(const std::uint8_t* block, std::uint32_t size, std::uint32_t item, std::uint32_t recordSize,
                    int depth) {
    const std::uint8_t* e = block + item;
    const std::int64_t elementSize = LoadWord(e);
    const bool path = LoadWord(e + 4) == EK_PATH_GROUP;
    const std::int64_t head = path ? kPathGroupElementSize : kGroupElementSize;
    // Force fields of a group and attachment descriptors come with their own parts.
    if (LoadWord(e + kGroupFields) != 0 || LoadWord(e + 0x238) != 0) return false;
    for (const std::uint32_t field : {kGroupSubEmitters, kGroupBursts, kGroupChildren}) {
        if (LoadWord(e + field) > kMostTableEntries) return false;
    }
    const std::uint32_t bursts = LoadWord(e + kGroupBursts);
    for (std::uint32_t i = 0; i < bursts; ++i) {
        if (!IsItemOf(block, ParticleList::kBursts, Entry(block, size, item + kGroupBursts + 0x10, i))) return false;
    }
    // Children: elements of their own inside the group's record past its tail, apart from one
    // another (each has run-time words of its own), and so none the group or an ancestor of it.
    const std::uint32_t children = LoadWord(e + kGroupChildren);
    if (children > 0 && depth >= kMostGroupDepth) return false;
    std::int64_t childAt[kMostTableEntries];
    const auto apart = [](std::int64_t a, std::int64_t aEnd, std::int64_t b, std::int64_t bEnd) {
        return aEnd <= b || bEnd <= a;
    };
    for (std::uint32_t i = 0; i < children; ++i) {
        const std::int64_t c = Entry(block, size, item + kGroupChildren + 0x10, i);
        if (c < item + head || c % 8 != 0 || c + 8 > item + elementSize) return false;
        const std::uint32_t childSize = LoadWord(block + c);
        if (childSize < 8 || c + childSize > item + elementSize) return false;
        for (std::uint32_t k = 0; k < i; ++k) {
            if (!apart(c, c + childSize, childAt[k], childAt[k] + LoadWord(block + childAt[k]))) return false;
        }
        if (!CheckElement(block, size, static_cast<std::uint32_t>(c), depth + 1)) return false;
        childAt[i] = c;
    }
    const std::int64_t tmpl = std::int64_t{item} + 0x14 + Offset(e + 0x14);
    // Sub-emitters: in the group's record past its tail, apart from one another (the run time
    // writes into them and their shapes), each burst aimed at a child of the group.
    const std::uint32_t subs = LoadWord(e + kGroupSubEmitters);
    if (subs > 0 && recordSize < kBurstContextBytes) return false;
    std::int64_t subAt[kMostTableEntries];
    for (std::uint32_t i = 0; i < subs; ++i) {
        const std::int64_t s = Entry(block, size, item + kGroupSubEmitters + 0x10, i);
        if (s < item + head || s % 8 != 0 || s + std::int64_t{sizeof(S_SUB_EMITTER)} > item + elementSize) return false;
        const std::int64_t end = s + LoadWord(block + s);
        if (end < s + std::int64_t{sizeof(S_SUB_EMITTER)} || end > item + elementSize) return false;
        // Apart from the other sub-emitters, the children and the template the run time writes.
        for (std::uint32_t k = 0; k < i; ++k) {
            if (!apart(s, end, subAt[k], subAt[k] + LoadWord(block + subAt[k]))) return false;
        }
        for (std::uint32_t k = 0; k < children; ++k) {
            if (!apart(s, end, childAt[k], childAt[k] + LoadWord(block + childAt[k]))) return false;
        }
        if (!apart(s, end, tmpl, tmpl + recordSize)) return false;
        subAt[i] = s;
        S_SUB_EMITTER sub;
        std::memcpy(&sub, block + s, sizeof sub);
        if (sub.parent != nullptr || s + offsetof(S_SUB_EMITTER, owner) + sub.owner != item) return false;
        if (((sub.flags & kSubPathParent) != 0) != path || (sub.flags & kSubRateMode) > 2) return false;
        const std::int64_t shape = s + offsetof(S_SUB_EMITTER, shape) + sub.shape;
        if (sub.shape == 0 || shape < s + std::int64_t{sizeof(S_SUB_EMITTER)} || shape % 8 != 0 || shape >= end ||
            !CheckEmitterShape(block + shape, static_cast<std::size_t>(end - shape))) {
            return false;
        }
        std::uint64_t ops = 0;
        std::memcpy(&ops, block + shape + offsetof(S_EMITTER_SHAPE, ops), sizeof ops);
        if (ops != 0 || sub.recordCount > kMostTableEntries) return false;
        for (std::uint32_t k = 0; k < sub.recordCount; ++k) {
            const std::int64_t burst = Entry(block, size, s + offsetof(S_SUB_EMITTER, records), k);
            if (!IsItemOf(block, ParticleList::kBursts, burst)) return false;
            const std::int64_t word = burst + offsetof(S_PARTICLE_EMITTER, target);
            const std::int64_t target = word + Offset(block + word);
            bool child = false;
            for (std::uint32_t c = 0; c < children; ++c) child = child || childAt[c] == target;
            if (!child) return false;
        }
    }
    if (!path) return true;
    // The spline: a slot of the template the file leaves empty, and two keys at the least.
    std::uint64_t spline = 0;
    std::memcpy(&spline, block + tmpl + kPathSpline, sizeof spline);
    std::uint16_t flags = 0, keys = 0;
    std::memcpy(&flags, e + kPathFlags, sizeof flags);
    std::memcpy(&keys, e + kPathKeyCount, sizeof keys);
    if (spline != 0 || ((flags & kPathKeepsSpline) != 0 && keys < 2)) return false;
    if (const std::int64_t frames = Offset(e + kPathAnimation); frames != 0) {
        const std::int64_t at = item + kPathAnimation + frames;
        if (at < 0 || at % 4 != 0 || at >= size || !CheckTextureFrames(block + at, size - at)) return false;
    }
    return true;
}

}  // namespace vhgl
