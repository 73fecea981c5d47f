// Emitters for particle blocks: a burst's 160-byte record, then its parameter records and shapes,
// each reached by a record word; a continuous emitter's 416-byte record, its shape and its table of
// children.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace databuild {

// Fields by the record word's offset: scalars in the expression notation (count at 36, angle 52,
// offset scale 60, A-F, rate and the colours 64-104), the placement (40) a matrix expression,
// shapes (44 direction, 48 axis, 56 offset) whole shape records. Colour multipliers not given
// are written as 1.
struct BurstEmitterItem {
    int targetElement = -1;  // index in the block's element list; -1 for none
    int targetChild = -1;    // with a group as the target element: the index of its child aimed at
    std::uint32_t flags = 0;
    std::int32_t patternOffset = 0;
    std::uint32_t patternRange = 0;
    std::int32_t frameBase = 0;
    std::uint32_t frameRange = 0;
    float velocityInheritance = 0.0f;
    std::string count = "lit 1.0";
    std::string placement;  // empty for none
    std::map<std::uint32_t, std::string> scalars;
    std::map<std::uint32_t, std::string> shapes;
};

// The item bytes, its target word holding the element index plus one for the block writer to
// turn into a record word; false with the reason when an expression does not assemble or a field
// offset is not one of the record's.
[[nodiscard]] bool WriteBurstEmitter(const BurstEmitterItem& emitter, std::string* out, std::string* error);

// A continuous emitter: its flags (mode in bits 0-2; the enabled bit is always written), rate, the
// twelve variables, its shape (a whole shape record) and the burst emitters it drives.
struct ContinuousEmitterItem {
    std::uint32_t flags = 1;
    float rate = 0.0f;
    std::array<float, 12> variables = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::string shape;
    std::vector<int> children;  // indices in the block's burst list
    // The emitter's frame: by default it follows the container it plays in (the container's own
    // attachment, slot 0), taking its axes, their lengths and its position, so that the particles
    // are born where the effect is placed. A slot of -1 leaves the frame at the world's origin.
    std::uint16_t frameMode = 0x111;
    std::int32_t hostSlotA = 0;
    std::int32_t nodeA = 0;
    std::int32_t hostSlotB = -1;
    std::int32_t nodeB = 0;
};

inline constexpr std::size_t kContinuousEmitterSize = 416;
inline constexpr std::size_t kContinuousChildTableWord = 136;
inline constexpr std::size_t kContinuousBlockWord = 148;

// The item bytes: the record, the shape, the child table whose entries hold each burst's index
// plus one for the block writer to turn into record words (as it does the block word at 148).
[[nodiscard]] std::string WriteContinuousEmitter(const ContinuousEmitterItem& emitter);

}  // namespace databuild
