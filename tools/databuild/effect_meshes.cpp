/*
 * Generates small coloured meshes in code and packs them into a G1EM file for the demo archive.
 * Each shape function collects vertices and indices and gives them to MeshOf, which turns them
 * into raw buffers with a description of their layout. AddWhole then stores a mesh together with
 * the record that draws it, keeping the two lists in step. BuildEffectMeshesEntry takes the choice
 * of shapes from a text source through ParseEffectMeshSource, while DemoEffectMeshes gives a fixed
 * set without one.
 */
#include "tools/databuild/effect_meshes.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

#include "platform/file.h"

namespace databuild {

namespace {

// The element type and usage codes of the graphics library.
constexpr std::uint8_t kFloat3 = 2, kColourWord = 14;
constexpr std::uint8_t kPosition = 0, kColour = 10;

// Copied into the vertex buffer as it lies in memory: three floats at offsets 0, 4 and 8 and the
// colour at 12, 16 bytes in all. The members' order and sizes must agree with the elements and the
// stride set in MeshOf.
struct Vertex {
    float x, y, z;
    std::uint32_t colour;  // A8R8G8B8
};

// With wide false each index is cut to 16 bits, so a mesh of more than 65536 vertices needs wide
// true.
G1emMesh MeshOf(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices, bool wide) {
    G1emMesh m;
    m.elements = {{0, 0, kFloat3, 0, kPosition, 0}, {0, 12, kColourWord, 0, kColour, 0}};
    m.vertexCount = static_cast<std::uint32_t>(vertices.size());
    m.stride = kEffectMeshStride;
    m.indexCount = static_cast<std::uint32_t>(indices.size());
    // The format must agree with the bytes appended below: 2 goes with four-byte indices, 1 with
    // two-byte ones.
    m.indexFormat = wide ? 2 : 1;
    for (const Vertex& v : vertices) {
        char bytes[kEffectMeshStride];
        std::memcpy(bytes, &v, sizeof bytes);
        m.vertices.append(bytes, sizeof bytes);
    }
    for (const std::uint32_t i : indices) {
        const auto narrow = static_cast<std::uint16_t>(i);
        if (wide) {
            m.indices.append(reinterpret_cast<const char*>(&i), 4);
        } else {
            m.indices.append(reinterpret_cast<const char*>(&narrow), 2);
        }
    }
    return m;
}

}  // namespace

G1emMesh EffectShardMesh() {
    // A point up the y axis over a base of three corners, each face its own colour.
    const Vertex tip{0.0f, 1.0f, 0.0f, 0xFFFFFFFF};
    const Vertex a{-0.15f, 0.0f, -0.1f, 0xFFB0E0FF}, b{0.15f, 0.0f, -0.1f, 0xFF80C0FF}, c{0.0f, 0.0f, 0.18f, 0xFF4090E0};
    std::vector<Vertex> v;
    std::vector<std::uint32_t> ix;
    const Vertex faces[4][3] = {{tip, a, b}, {tip, b, c}, {tip, c, a}, {a, c, b}};
    const std::uint32_t colours[4] = {0xFFB0E0FF, 0xFF80C0FF, 0xFF4090E0, 0xFF305080};
    // Corners are repeated for each face, 4 x 3 = 12 vertices, because a vertex holds one colour
    // and a shared corner could not show a different one on each side.
    for (int f = 0; f < 4; ++f) {
        for (const Vertex& corner : faces[f]) {
            ix.push_back(static_cast<std::uint32_t>(v.size()));
            v.push_back({corner.x, corner.y, corner.z, colours[f]});
        }
    }
    return MeshOf(v, ix, false);
}

// Lays a ring in the plane y = 0 from one inner and one outer vertex per segment. The count is not
// checked here; ParseEffectMeshSource admits 3 to 256, and 256 gives 512 vertices, which 16-bit
// indices can address.
G1emMesh EffectRingMesh(int segments) {
    std::vector<Vertex> v;
    std::vector<std::uint32_t> ix;
    const float inner = 0.7f, outer = 1.0f;
    for (int s = 0; s < segments; ++s) {
        // With 8 segments, s = 2 gives a quarter turn, so its pair lies at z = 0.7 and z = 1.0
        // with x close to 0.
        const float angle = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
        const float cs = std::cos(angle), sn = std::sin(angle);
        // Alternate segments light and dark, so the ring's turning shows.
        const std::uint32_t colour = s % 2 == 0 ? 0xFFFFD040 : 0xFFC08020;
        v.push_back({inner * cs, 0.0f, inner * sn, colour});
        v.push_back({outer * cs, 0.0f, outer * sn, colour});
    }
    const auto n = static_cast<std::uint32_t>(2 * segments);
    // Even indices are inner vertices and odd ones outer, so a step of 2 moves on by one segment.
    // The remainder closes the ring: with 8 segments n is 16, and the last quad joins 14 and 15 to
    // 0 and 1.
    for (std::uint32_t s = 0; s < n; s += 2) {
        const std::uint32_t a = s, b = s + 1, c = (s + 2) % n, d = (s + 3) % n;
        ix.insert(ix.end(), {a, b, c, c, b, d});
    }
    return MeshOf(v, ix, false);
}

G1emMesh EffectCubeMesh() {
    // Six faces of four corners each: +x, -x, +y, -y, +z, -z.
    const float h = 0.5f;
    // The corners go round each face in order, so that by the right-hand rule both of its
    // triangles face outward. Reordering them would turn a face over or fold it.
    const float corners[6][4][3] = {
        {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}},     {{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}},
        {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}},     {{-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}},
        {{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}},     {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}},
    };
    const std::uint32_t colours[6] = {0xFFE04030, 0xFF902018, 0xFFF0F0E0, 0xFF707060, 0xFF3070E0, 0xFF183870};
    std::vector<Vertex> v;
    std::vector<std::uint32_t> ix;
    for (int f = 0; f < 6; ++f) {
        const auto base = static_cast<std::uint32_t>(v.size());
        for (const auto& p : corners[f]) v.push_back({p[0], p[1], p[2], colours[f]});
        // Splits the face into two triangles along its first and third corners: the second face
        // starts at vertex 4 and gives 4, 5, 6 and 4, 6, 7.
        ix.insert(ix.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return MeshOf(v, ix, true);
}

namespace {

// The index is taken before the push, so it is the position the mesh will have, and the counts are
// read before the mesh is moved away. They are stored in 16 bits; the largest ring has 512
// vertices and 1536 indices.
void AddWhole(G1emFile* f, G1emMesh mesh) {
    const auto i = static_cast<std::uint32_t>(f->meshes.size());
    f->records.push_back({i, 3, 0, static_cast<std::uint16_t>(mesh.vertexCount), 0,
                          static_cast<std::uint16_t>(mesh.indexCount)});
    f->meshes.push_back(std::move(mesh));
}

}  // namespace

G1emFile DemoEffectMeshes() {
    G1emFile f;
    AddWhole(&f, EffectShardMesh());
    AddWhole(&f, EffectRingMesh());
    AddWhole(&f, EffectCubeMesh());
    return f;
}

// The file is emptied first and filled as lines are read, so after a failure it may hold some
// meshes and must not be used.
bool ParseEffectMeshSource(const std::string& source, G1emFile* file, std::string* error) {
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    *file = {};
    while (std::getline(lines, line)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        if (kind == "shard") {
            AddWhole(file, EffectShardMesh());
        } else if (kind == "cube") {
            AddWhole(file, EffectCubeMesh());
        } else if (int segments = 0; kind == "ring" && (words >> segments) && segments >= 3 && segments <= 256) {
            // A ring with its number missing, unreadable or out of range falls through to the same
            // message as an unknown shape.
            AddWhole(file, EffectRingMesh(segments));
        } else {
            *error = "line " + std::to_string(number) + ": a mesh is \"shard\", \"ring <3-256>\" or \"cube\"";
            return false;
        }
        std::string extra;
        // Catches what the number left behind too: "ring 8.5" reads 8 and then fails on ".5".
        if (words >> extra) {
            *error = "line " + std::to_string(number) + ": more than a mesh";
            return false;
        }
    }
    // A source of only comments and blank lines is an error rather than an empty archive entry.
    if (file->meshes.empty()) {
        *error = "no meshes";
        return false;
    }
    return true;
}

bool BuildEffectMeshesEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                            std::string* error) {
    if (args.size() != 1) {
        *error = "effect_meshes <source>";
        return false;
    }
    std::string source;
    const std::string path = platform::JoinPath(demoFolder, args[0]);
    if (!platform::ReadWholeFile(path, source)) {
        *error = "cannot read " + path;
        return false;
    }
    G1emFile file;
    std::string why;
    // The parser knows only line numbers, so the source's name is put in front of its message
    // here.
    if (!ParseEffectMeshSource(source, &file, &why)) {
        *error = args[0] + ": " + why;
        return false;
    }
    return WriteG1em(file, bytes, error);
}

}  // namespace databuild
