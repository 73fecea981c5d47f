/*
 * Builds the whole file in a local string, header, meshes, then records, and moves it to the
 * caller at the end, so a refused file leaves the output untouched.
 */
#include "tools/databuild/g1em_writer.h"

#include <utility>

#include "tools/databuild/row_bytes.h"

namespace databuild {

// Widened before multiplying: 70000 vertices of 70000 bytes would not fit 32 bits.
std::uint64_t G1emVertexBytes(const G1emMesh& mesh) { return std::uint64_t{mesh.vertexCount} * mesh.stride; }

std::uint64_t G1emIndexBytes(const G1emMesh& mesh) {
    const std::uint32_t width = mesh.indexFormat == 2 ? 4 : mesh.indexFormat == 1 ? 2 : 1;
    return std::uint64_t{mesh.indexCount} * width;
}

bool WriteG1em(const G1emFile& file, std::string* out, std::string* why) {
    const auto fail = [&](const char* reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    // Both counts go into 16-bit header fields, where a cast of 65536 would silently write 0.
    if (file.meshes.size() > 0xFFFF || file.records.size() > 0xFFFF) return fail("more than 65535 meshes or records");
    RowBytes b;
    b.U8('M').U8('E').U8('1').U8('G').U32(file.version).U32(file.unread);
    b.U16(static_cast<std::uint16_t>(file.meshes.size())).U16(static_cast<std::uint16_t>(file.records.size()));
    std::string bytes = b.Str();
    for (const G1emMesh& m : file.meshes) {
        RowBytes e;
        e.U32(static_cast<std::uint32_t>(m.elements.size()));
        for (const G1emElement& el : m.elements) {
            e.U16(el.stream).U16(el.offset).U8(el.type).U8(el.method).U8(el.usage).U8(el.usageIndex);
        }
        e.U32(m.vertexCount).U32(m.stride).U32(m.indexCount).U32(m.indexFormat);
        bytes += e.Str();
        // The bytes go in unmeasured, so a size that differs from G1emVertexBytes or
        // G1emIndexBytes shifts everything the reader takes after it.
        bytes += m.vertices;
        bytes += m.indices;
    }
    for (const G1emRecord& r : file.records) {
        RowBytes e;
        e.U32(r.mesh).U32(r.primitiveType).U16(r.minVertex).U16(r.vertexCount).U16(r.firstIndex).U16(r.indexCount);
        bytes += e.Str();
    }
    *out = std::move(bytes);
    return true;
}

}  // namespace databuild
