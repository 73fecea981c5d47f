// Writes G1M models: the container head, the G1MF sizing chunk (its fields computed so that the
// model fits the block the reader makes), and the chunks given, in order. Each chunk is built by
// one of the helpers below: skeletons (G1MS), inverse bind matrices (G1MM), the geometry chunk
// with its nine sections (G1MG), the wrapped chunks of the simulated parts (NUNO, NUNV, NUNS,
// HAIR, EXTR), collision shapes (COLL), and any chunk as raw bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

// The container versions the game reads, oldest first.
inline constexpr std::string_view kG1mVersions[] = {"3300", "4300", "5300", "6300"};

[[nodiscard]] std::uint32_t G1mTag(std::string_view four);

struct G1mBone {
    std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
    std::int32_t parent = -1;
    std::array<float, 4> rotation{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 3> translation{0.0f, 0.0f, 0.0f};
};
struct G1mSkeleton {
    std::uint32_t flags = 0;  // bits 1-15: node groups - 1
    std::vector<std::int16_t> idMap;
    std::vector<std::int16_t> groupTable;
    std::vector<G1mBone> bones;
};

struct G1mTextureEntry {
    std::uint16_t textureIndex = 0;
    std::uint16_t coordinateSource = 0;
    std::uint16_t samplerCodeA = 0;
    std::uint16_t samplerCodeB = 0;
    std::uint16_t colorBlend = 0;
    std::uint16_t alphaBlend = 0;
};
struct G1mMaterial {
    std::uint32_t stageCount = 1;
    std::int32_t environmentMap = -1;
    std::vector<G1mTextureEntry> textures;
};
struct G1mParameter {
    std::string name;
    std::uint16_t kind = 0;
    std::uint16_t type = 1;
    std::uint16_t count = 1;
    std::string value;  // bytes
};
struct G1mVertexBuffer {
    std::uint32_t stride = 12;
    std::uint32_t flags = 0;
    std::string data;  // stride x count bytes
};
struct G1mElement {
    std::uint16_t stream = 0;
    std::uint16_t offset = 0;
    std::uint8_t type = 2;
    std::uint8_t method = 0;
    std::uint8_t usage = 0;
    std::uint8_t usageIndex = 0;
};
struct G1mLayout {
    std::vector<std::uint32_t> buffers;
    std::vector<G1mElement> elements;
};
struct G1mBoneMapEntry {
    std::uint32_t inverseBind = 0;
    std::uint32_t nodeA = 0;
    std::uint32_t nodeB = 0;
};
struct G1mIndexBuffer {
    std::uint32_t bits = 16;
    std::uint32_t flags = 0;
    std::vector<std::uint32_t> indices;
};
struct G1mDrawCall {
    std::uint32_t primitiveType = 3;
    std::uint32_t minVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t startIndex = 0;
    std::uint32_t indexCount = 0;
};
struct G1mSubmesh {
    std::uint32_t flags = 1;
    std::uint32_t layout = 0;
    std::uint32_t boneMap = 0;
    std::uint32_t meshState = 0;
    std::uint32_t blendWeight = 0;
    std::uint32_t parameterSet = 0;
    std::uint32_t material = 0;
    std::uint32_t indexBuffer = 0;
    std::vector<G1mDrawCall> drawCalls;
};
struct G1mBinding {
    std::string shader;  // at most 16 bytes
    std::uint16_t kind = 0;
    std::uint8_t byte0 = 0;
    std::uint8_t slot = 0;
    std::uint16_t word = 0;
    std::vector<std::uint32_t> submeshes;
};
struct G1mGroup {
    std::uint32_t skeleton = 0;
    std::uint32_t listWord = 0;  // list number, bit 31 the flag
    std::uint32_t bindingCountA = 0;  // the first A bindings; the rest count as B
    std::vector<G1mBinding> bindings;
    std::array<std::uint32_t, 4> ranges{};
};
struct G1mSection {  // a section of any kind as raw bytes after its head
    std::uint32_t kind = 0;
    std::string body;
};
struct G1mGeometry {
    std::string version = "0500";
    std::array<float, 3> boundsMin{};
    std::array<float, 3> boundsMax{};
    std::vector<std::array<std::uint32_t, 16>> meshStates;
    std::vector<G1mMaterial> materials;
    std::vector<std::vector<G1mParameter>> parameterSets;
    std::vector<G1mVertexBuffer> vertexBuffers;
    std::vector<G1mLayout> layouts;
    std::vector<std::vector<G1mBoneMapEntry>> boneMaps;
    std::vector<G1mIndexBuffer> indexBuffers;
    std::vector<G1mSubmesh> submeshes;
    std::vector<G1mGroup> groups;
    std::vector<G1mSection> extraSections;  // written after the nine
};

// An entry of a wrapped chunk: its head words and its arrays, written one after the other.
struct G1mEntry {
    std::vector<std::uint32_t> head;
    std::vector<std::string> arrays;
};
struct G1mSubChunk {
    std::uint32_t kind = 1;
    std::vector<G1mEntry> entries;
};
struct G1mColliderSet {
    std::uint32_t word0 = 1;
    std::vector<std::array<float, 24>> shapes;
};

struct G1mChunk {
    std::uint32_t magic = 0;
    std::string version;
    std::string body;        // after the 12-byte head
    std::uint32_t valueArea = 0;  // bytes of shader-parameter values (geometry chunks)
};

[[nodiscard]] G1mChunk SkeletonChunk(const G1mSkeleton& skeleton, std::string version = "0300");
[[nodiscard]] G1mChunk MatrixChunk(const std::vector<std::array<float, 16>>& matrices);
[[nodiscard]] G1mChunk GeometryChunk(const G1mGeometry& geometry);
// magic: "ONUN", "VNUN", "SNUN", "RIAH" or "RTXE" (bytes as in the file).
[[nodiscard]] G1mChunk WrappedChunk(std::string_view magic, std::string version, const std::vector<G1mSubChunk>& subChunks);
[[nodiscard]] G1mChunk CollisionChunk(std::uint32_t flag, const std::vector<G1mColliderSet>& sets);
[[nodiscard]] G1mChunk RawChunk(std::string_view magic, std::string version, std::string body);

struct G1mFile {
    std::string version = "6300";
    std::string g1mfVersion = "0300";
    std::vector<G1mChunk> chunks;
    std::int64_t chunkCountOverride = -1;  // >= 0: written in place of the real count
    std::uint32_t headerExtra = 0;         // bytes of header beyond the 24
    // > 0: the bytes of records the reader makes of the file, for a model whose needs are known
    // (0: room for every record any bytes could make, eight times the chunks' size).
    std::uint32_t recordRoom = 0;
};

// The model's bytes.
[[nodiscard]] std::string WriteG1m(const G1mFile& file);

}  // namespace databuild
