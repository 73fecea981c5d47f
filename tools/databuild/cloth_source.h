// The demo figure's cloth (demo/cloth/figure.txt): sheets and Verlet cloths pinned to a bone,
// ponytails and skinned strips that drive bones of their own, built into the figure's NUNO, NUNV
// and NUNS chunks. Every length and rest position is taken from the figure's bones.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/databuild/g1m_writer.h"

namespace databuild {

struct FigureClothBone {
    std::string name;
    std::array<float, 3> world{};  // its position in the bind pose (the figure's bones do not turn)
};

struct FigureCloth {
    std::vector<G1mChunk> chunks;  // NUNO, NUNV, NUNS (each only when it has an entry)
    // The pin bone map: one entry per sheet or Verlet cloth, whose inverse bind (matrix
    // `firstMatrix` + i) takes the cloth's rest positions, given from its root, into the pin bone.
    std::vector<G1mBoneMapEntry> pinEntries;
    std::vector<std::array<float, 16>> pinMatrices;
};

// Reads the cloth source; `pinMap` is the index the pin bone map will have in the geometry and
// `firstMatrix` the index of its first matrix in the inverse bind chunk. False with a message
// naming the line on a fault.
[[nodiscard]] bool ParseFigureCloth(const std::string& text, const std::vector<FigureClothBone>& bones,
                                    std::uint32_t pinMap, std::uint32_t firstMatrix, FigureCloth* out,
                                    std::string* error);

}  // namespace databuild
