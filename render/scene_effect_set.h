// A scene's effect set: the effects a scene of its own (the debate's hall) plays in place of the
// render manager's own effects of the same kinds while it shows. An archive pack (app/
// archive_pack.h) whose item 0 lists the kinds, little-endian: a 16-bit count N, 16 reserved bits,
// then N 16-bit effect kinds; items 1 to N are the effect files of those kinds, in that order. A
// kind of 423 or more, or one listed twice, makes the set unreadable, as does an empty effect file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SSceneEffect {
    int kind = 0;
    const std::uint8_t* file = nullptr;
    std::uint32_t size = 0;
};

// The effects of the set's bytes (the files stay inside them); false, with nothing in *out, when
// the bytes are not such a set.
[[nodiscard]] bool ReadSceneEffectSet(const void* bytes, std::size_t size, std::vector<SSceneEffect>* out);
