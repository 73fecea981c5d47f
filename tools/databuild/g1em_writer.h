// Writes G1EM effect-mesh files: the 16-byte header ("ME1G", the version, a word the game does
// not read, the mesh and record counts), every mesh (its vertex elements, vertex and index
// descriptions, then its vertex and index bytes) and the 16-byte records.
//
// Meshes are written as they are given, so callers can make files of the wrong shape on purpose:
// G1emVertexBytes and G1emIndexBytes tell how many bytes the game's reader takes for a mesh.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct G1emElement {
    std::uint16_t stream = 0;  // the reader puts 0 in its place
    std::uint16_t offset = 0;
    std::uint8_t type = 2;  // the library's element type code (2: three floats)
    std::uint8_t method = 0;
    std::uint8_t usage = 0;  // the library's usage code (0: position)
    std::uint8_t usageIndex = 0;
};

struct G1emMesh {
    std::vector<G1emElement> elements;
    std::uint32_t vertexCount = 0;
    std::uint32_t stride = 0;
    std::uint32_t indexCount = 0;
    std::uint32_t indexFormat = 1;  // 1: 16-bit, 2: 32-bit, other: one byte per index
    std::string vertices;           // the vertex bytes
    std::string indices;            // the index bytes
};

struct G1emRecord {
    std::uint32_t mesh = 0;
    std::uint32_t primitiveType = 3;  // triangles
    std::uint16_t minVertex = 0;
    std::uint16_t vertexCount = 0;
    std::uint16_t firstIndex = 0;
    std::uint16_t indexCount = 0;
};

struct G1emFile {
    std::uint32_t version = 0;
    std::uint32_t unread = 0;  // header bytes 8-11
    std::vector<G1emMesh> meshes;
    std::vector<G1emRecord> records;
};

[[nodiscard]] std::uint64_t G1emVertexBytes(const G1emMesh& mesh);
[[nodiscard]] std::uint64_t G1emIndexBytes(const G1emMesh& mesh);

// False (with the reason) when a count does not fit its field.
[[nodiscard]] bool WriteG1em(const G1emFile& file, std::string* out, std::string* why = nullptr);

}  // namespace databuild
