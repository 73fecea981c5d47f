// The demo data's effect meshes, made by code: a shard (a thin four-sided point), a flat ring and
// a cube, each with flat vertex colours (position as three floats, then a colour word); the shard
// and the ring with 16-bit indices, the cube with 32-bit ones. One record draws each whole mesh,
// in that order.
#pragma once

#include <string>
#include <vector>

#include "tools/databuild/g1em_writer.h"

namespace databuild {

inline constexpr std::uint32_t kEffectMeshStride = 16;

[[nodiscard]] G1emMesh EffectShardMesh();
[[nodiscard]] G1emMesh EffectRingMesh(int segments = 8);
[[nodiscard]] G1emMesh EffectCubeMesh();
// The three meshes and their records.
[[nodiscard]] G1emFile DemoEffectMeshes();

// The meshes of a source, one a line in file order ("shard", "ring <segments>" or "cube"; '#'
// starts a comment), each drawn whole by one record.
[[nodiscard]] bool ParseEffectMeshSource(const std::string& source, G1emFile* file, std::string* error);
// The archive entry kind "effect_meshes <source>": the G1EM file of the source's meshes.
[[nodiscard]] bool BuildEffectMeshesEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                          std::string* bytes, std::string* error);

}  // namespace databuild
