/*
 * Serialises a model from the inside out. Every section, sub-chunk and chunk body grows in a
 * string of its own, so its byte size is known when the size word in front of it is appended and
 * nothing is patched afterwards. The chunk builders return bodies without their 12-byte heads;
 * WriteG1m adds those and puts a sizing chunk, computed from the finished chunks, ahead of them.
 * One number travels beside the bytes: the parameter-value total that GeometryChunk counts and
 * WriteG1m sums. Input is not validated, so counts and indices must already agree.
 */
#include "tools/databuild/g1m_writer.h"

#include <cstring>

namespace databuild {

namespace {

// The bytes are copied in the host's order, so the output is little-endian on a little-endian
// host.
void Put32(std::string& out, std::uint32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}
void Put16(std::string& out, std::uint16_t v) {
    char b[2];
    std::memcpy(b, &v, 2);
    out.append(b, 2);
}
void PutF(std::string& out, float v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}
// The padding is counted from the start of this string, so it aligns data in the file only if the
// string itself lands on a four-byte boundary.
void Pad4(std::string& out) {
    while (out.size() % 4 != 0) out.push_back('\0');
}
std::uint32_t Size32(std::size_t n) { return static_cast<std::uint32_t>(n); }

// The size word counts its own eight-byte head: a body of 20 bytes is written with size 28.
void PutSection(std::string& out, std::uint32_t kind, const std::string& body) {
    Put32(out, kind);
    Put32(out, Size32(body.size() + 8));
    out += body;
}

// Reads the version as a decimal number, so "0500" gives 500 and can be compared with the
// thresholds 400 and 1400 in GeometryChunk. The characters must all be digits.
std::uint32_t VersionValue(const std::string& version) {
    std::uint32_t n = 0;
    for (char c : version) n = n * 10 + static_cast<std::uint32_t>(c - '0');
    return n;
}

}  // namespace

// The first character goes into the lowest byte, so a little-endian write of the word puts the
// text back in reading order: "SM1G" becomes 0x47314D53. The cast through unsigned char keeps
// bytes above 127 from sign-extending over the others. Missing characters count as zero bytes, and
// those past the fourth are ignored.
std::uint32_t G1mTag(std::string_view four) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4 && i < four.size(); ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(four[i])) << (8 * i);
    return v;
}

G1mChunk RawChunk(std::string_view magic, std::string version, std::string body) {
    return G1mChunk{G1mTag(magic), std::move(version), std::move(body), 0};
}

G1mChunk SkeletonChunk(const G1mSkeleton& s, std::string version) {
    std::string tables;
    for (std::int16_t v : s.idMap) Put16(tables, static_cast<std::uint16_t>(v));
    for (std::int16_t v : s.groupTable) Put16(tables, static_cast<std::uint16_t>(v));
    // Both tables are padded together, not one by one, since the transforms start right after
    // them. With 3 map entries and 2 group entries the 10 bytes become 12, and the offset below is
    // 12 + 16 + 12 = 40.
    Pad4(tables);
    std::string body;
    Put32(body, Size32(12 + 16 + tables.size()));  // the transforms' offset from the chunk start
    Put32(body, s.flags);
    // The three counts are 16 bits wide, so a larger table would have its count cut while all its
    // entries are still written.
    Put16(body, static_cast<std::uint16_t>(s.bones.size()));
    Put16(body, static_cast<std::uint16_t>(s.idMap.size()));
    Put16(body, static_cast<std::uint16_t>(s.groupTable.size()));
    Put16(body, 0);
    body += tables;
    // Each bone takes 48 bytes: scale 12, parent 4, rotation 16, translation 12 and a closing 1.0.
    for (const G1mBone& b : s.bones) {
        for (float f : b.scale) PutF(body, f);
        Put32(body, static_cast<std::uint32_t>(b.parent));
        for (float f : b.rotation) PutF(body, f);
        for (float f : b.translation) PutF(body, f);
        PutF(body, 1.0f);
    }
    return RawChunk("SM1G", std::move(version), std::move(body));
}

G1mChunk MatrixChunk(const std::vector<std::array<float, 16>>& matrices) {
    std::string body;
    Put32(body, Size32(matrices.size()));
    for (int i = 0; i < 3; ++i) Put32(body, 0);
    for (const auto& m : matrices) {
        for (float f : m) PutF(body, f);
    }
    return RawChunk("MM1G", "0100", std::move(body));
}

G1mChunk GeometryChunk(const G1mGeometry& g) {
    const std::uint32_t version = VersionValue(g.version);
    std::string sections;
    std::uint32_t sectionCount = 0;
    std::uint32_t valueArea = 0;
    // Every section has to go through this lambda, because the count written into the chunk body
    // later comes from it. The buffer b is shared by the nine sections and must be cleared before
    // each new one.
    auto section = [&](std::uint32_t kind, const std::string& body) {
        PutSection(sections, kind, body);
        ++sectionCount;
    };
    std::string b;
    Put32(b, Size32(g.meshStates.size()));
    Put32(b, 0);
    for (const auto& r : g.meshStates) {
        for (std::uint32_t w : r) Put32(b, w);
    }
    section(1, b);

    b.clear();
    Put32(b, Size32(g.materials.size()));
    for (const G1mMaterial& m : g.materials) {
        Put32(b, 0);
        Put32(b, Size32(m.textures.size()));
        Put32(b, m.stageCount);
        Put32(b, static_cast<std::uint32_t>(m.environmentMap));
        for (const G1mTextureEntry& t : m.textures) {
            for (std::uint16_t v : {t.textureIndex, t.coordinateSource, t.samplerCodeA, t.samplerCodeB, t.colorBlend,
                                    t.alphaBlend}) {
                Put16(b, v);
            }
        }
    }
    section(2, b);

    b.clear();
    Put32(b, Size32(g.parameterSets.size()));
    for (const auto& set : g.parameterSets) {
        Put32(b, Size32(set.size()));
        for (const G1mParameter& p : set) {
            // The name zero-terminated and padded to four bytes.
            std::string name = p.name;
            // With its terminator "abc" takes 4 bytes and "abcd" takes 8. An empty name takes
            // none, not even the terminator, and its length word is 0.
            if (!name.empty()) {
                name.push_back('\0');
                Pad4(name);
            }
            // The record size covers the 16 fixed bytes, the padded name and the value: a 4-byte
            // name with a 16-byte value gives 36. The value itself is not padded, so its length
            // decides where the next record starts.
            Put32(b, Size32(16 + name.size() + p.value.size()));
            Put32(b, Size32(name.size()));
            Put16(b, p.kind);
            Put16(b, 0xFFFF);
            Put16(b, p.type);
            Put16(b, p.count);
            b += name;
            b += p.value;
            valueArea += Size32(p.value.size());
        }
    }
    section(3, b);

    b.clear();
    Put32(b, Size32(g.vertexBuffers.size()));
    for (const G1mVertexBuffer& v : g.vertexBuffers) {
        Put32(b, 0);
        Put32(b, v.stride);
        // The count is derived from the data, 36 bytes at stride 12 giving 3 vertices. A stride of
        // 0 yields 0 instead of a division by zero. All the data is appended either way, so it
        // should be a whole number of strides.
        Put32(b, v.stride == 0 ? 0 : Size32(v.data.size() / v.stride));
        // The flags word exists only above version 400, here and in the index buffers; "0400"
        // itself goes without it.
        if (version > 400) Put32(b, v.flags);
        b += v.data;
    }
    section(4, b);

    b.clear();
    Put32(b, Size32(g.layouts.size()));
    for (const G1mLayout& l : g.layouts) {
        Put32(b, Size32(l.buffers.size()));
        for (std::uint32_t i : l.buffers) Put32(b, i);
        Put32(b, Size32(l.elements.size()));
        for (const G1mElement& e : l.elements) {
            Put16(b, e.stream);
            Put16(b, e.offset);
            b.push_back(static_cast<char>(e.type));
            b.push_back(static_cast<char>(e.method));
            b.push_back(static_cast<char>(e.usage));
            b.push_back(static_cast<char>(e.usageIndex));
        }
    }
    section(5, b);

    b.clear();
    Put32(b, Size32(g.boneMaps.size()));
    for (const auto& map : g.boneMaps) {
        Put32(b, Size32(map.size()));
        for (const G1mBoneMapEntry& e : map) {
            Put32(b, e.inverseBind);
            Put32(b, e.nodeA);
            Put32(b, e.nodeB);
        }
    }
    section(6, b);

    b.clear();
    Put32(b, Size32(g.indexBuffers.size()));
    for (const G1mIndexBuffer& ib : g.indexBuffers) {
        Put32(b, Size32(ib.indices.size()));
        Put32(b, ib.bits);
        if (version > 400) Put32(b, ib.flags);
        for (std::uint32_t i : ib.indices) {
            // Any width other than 32 is written as 16 bits, which keeps only the low half of each
            // index.
            if (ib.bits == 32) Put32(b, i);
            else Put16(b, static_cast<std::uint16_t>(i));
        }
        // An odd number of 16-bit indices would leave the next buffer's head off a word boundary:
        // 3 indices take 6 bytes and are padded to 8. The count above still says 3.
        Pad4(b);
    }
    section(7, b);

    b.clear();
    Put32(b, Size32(g.submeshes.size()));
    for (const G1mSubmesh& s : g.submeshes) {
        for (std::uint32_t w : {s.flags, s.layout, s.boneMap, s.meshState, s.blendWeight, s.parameterSet, s.material,
                                s.indexBuffer, Size32(s.drawCalls.size())}) {
            Put32(b, w);
        }
        for (const G1mDrawCall& d : s.drawCalls) {
            for (std::uint32_t w : {d.primitiveType, d.minVertex, d.vertexCount, d.startIndex, d.indexCount}) Put32(b, w);
        }
    }
    section(8, b);

    b.clear();
    Put32(b, Size32(g.groups.size()));
    for (const G1mGroup& group : g.groups) {
        Put32(b, group.skeleton);
        Put32(b, group.listWord);
        Put32(b, 0);
        Put32(b, group.bindingCountA);
        // The second count is whatever remains: 5 bindings with 2 in A leave 3. A must not exceed
        // the number of bindings, or the unsigned subtraction wraps to a huge count.
        Put32(b, Size32(group.bindings.size()) - group.bindingCountA);
        if (version > 1400) {
            for (std::uint32_t w : group.ranges) Put32(b, w);
        }
        for (const G1mBinding& binding : group.bindings) {
            // The name field is exactly 16 bytes: longer names are cut, shorter ones filled with
            // zeros, and a name of 16 has no terminator.
            std::string name = binding.shader.substr(0, 16);
            name.resize(16, '\0');
            b += name;
            Put16(b, binding.kind);
            b.push_back(static_cast<char>(binding.byte0));
            b.push_back(static_cast<char>(binding.slot));
            Put16(b, binding.word);
            Put16(b, 0);
            Put32(b, Size32(binding.submeshes.size()));
            for (std::uint32_t s : binding.submeshes) Put32(b, s);
        }
    }
    section(9, b);
    // Extra sections pass through the same lambda, so they get a head and raise the section count
    // above nine.
    for (const G1mSection& extra : g.extraSections) section(extra.kind, extra.body);

    std::string body;
    Put32(body, 0);
    Put32(body, 0);
    for (float f : g.boundsMin) PutF(body, f);
    for (float f : g.boundsMax) PutF(body, f);
    Put32(body, sectionCount);
    body += sections;
    G1mChunk chunk = RawChunk("GM1G", g.version, std::move(body));
    // The value total is handed on beside the body, because WriteG1m needs it for the sizing chunk
    // and does not parse bodies.
    chunk.valueArea = valueArea;
    return chunk;
}

G1mChunk WrappedChunk(std::string_view magic, std::string version, const std::vector<G1mSubChunk>& subChunks) {
    std::string body;
    Put32(body, Size32(subChunks.size()));
    for (const G1mSubChunk& sub : subChunks) {
        std::string entries;
        Put32(entries, Size32(sub.entries.size()));
        for (const G1mEntry& e : sub.entries) {
            for (std::uint32_t w : e.head) Put32(entries, w);
            // Arrays follow the head words with no length or padding of their own, so any count a
            // reader needs must already be in the head words.
            for (const std::string& a : e.arrays) entries += a;
        }
        Put32(body, sub.kind);
        Put32(body, Size32(entries.size() + 8));
        body += entries;
    }
    return RawChunk(magic, std::move(version), std::move(body));
}

G1mChunk CollisionChunk(std::uint32_t flag, const std::vector<G1mColliderSet>& sets) {
    std::string body;
    Put32(body, flag);
    Put32(body, 0);
    Put32(body, 0);
    Put32(body, Size32(sets.size()));
    for (const G1mColliderSet& set : sets) {
        Put32(body, set.word0);
        Put32(body, Size32(set.shapes.size()));
        for (const auto& shape : set.shapes) {
            for (float f : shape) PutF(body, f);
        }
    }
    return RawChunk("LLOC", "0100", std::move(body));
}

std::string WriteG1m(const G1mFile& file) {
    // The chunks are assembled before anything else because the sizing chunk, which precedes them
    // in the file, depends on their total size and value bytes.
    std::string chunks;
    std::uint32_t valueArea = 0;
    for (const G1mChunk& c : file.chunks) {
        Put32(chunks, c.magic);
        // A longer version is cut to four characters, but a shorter one is not filled up and would
        // shift everything after it.
        chunks.append(c.version.substr(0, 4));
        Put32(chunks, Size32(c.body.size() + 12));
        chunks += c.body;
        valueArea += c.valueArea;
    }
    // The G1MF body: field 36 the value area, field 16 the rest of the block in 64-byte units,
    // enough for every record the reader makes of these bytes (or the room the file asks for).
    std::uint32_t bodySize = 192;
    // The body size depends on the sizing chunk's own version, and any version not named here
    // keeps 192. Even the smallest, 128, has room for the fields at 16 and 36.
    if (file.g1mfVersion == "0200") bodySize = 128;
    else if (file.g1mfVersion == "1200") bodySize = 132;
    else if (file.g1mfVersion == "2200") bodySize = 148;
    std::vector<std::uint32_t> g1mf(bodySize / 4, 0);
    g1mf[36 / 4] = valueArea;
    // With 1000 bytes of chunks the room is 8 * 1000 + 4096 = 12096, and 12096 / 64 + 1 gives 190
    // units. The added one covers the remainder that the division drops.
    const std::uint64_t room = file.recordRoom != 0 ? file.recordRoom : 8 * chunks.size() + 4096;
    g1mf[16 / 4] = Size32(room / 64 + 1);

    std::string out;
    out.append("_M1G");
    out.append(file.version.substr(0, 4));
    const std::uint32_t headerSize = 24 + file.headerExtra;
    Put32(out, 0);
    Put32(out, headerSize);
    Put32(out, 0);
    const std::uint32_t count = Size32(file.chunks.size() + 1);
    // The real count includes the sizing chunk, hence the + 1 above. An override, 0 included,
    // changes only this word; all chunks are still written.
    Put32(out, file.chunkCountOverride >= 0 ? static_cast<std::uint32_t>(file.chunkCountOverride) : count);
    out.append(file.headerExtra, '\0');
    out.append("FM1G");
    out.append(file.g1mfVersion.substr(0, 4));
    Put32(out, 12 + bodySize);
    for (std::uint32_t w : g1mf) Put32(out, w);
    out += chunks;
    return out;
}

}  // namespace databuild
