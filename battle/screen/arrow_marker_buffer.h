// The shared geometry of the map's route lines and the battle's order arrows: for two sets (A and
// B) a dynamic vertex stream of each primitive kind (discs, quads, triangles), one index stream a
// kind holding its fixed pattern, and one vertex declaration (a position of three floats and a
// colour of four bytes, red first). One global buffer, made by the stage's set-up.
//
// While a build is open the six vertex streams are locked and their write pointers kept. Without
// a graphics device (or when a lock fails) the writes go to the buffer's own copy of that stream,
// which is kept either way, so the geometry can be read back. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vhgl {
class CDX9GraphicsDevice;
class CDX9IndexStream;
class CShader;
struct S_MATRIX;
class CDX9VertexDeclaration;
class CDX9VertexStream;
}  // namespace vhgl

// One vertex of the marker geometry: 16 bytes.
struct SMarkerVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Alpha in the top byte, red in the bottom one.
    std::uint32_t colour = 0;
};
static_assert(sizeof(SMarkerVertex) == 16);

// The primitive kinds, in the order the marker draws them.
enum class EMarkerPrimitive : std::uint8_t { Discs = 0, Quads = 1, Triangles = 2 };

class CArrowMarkerBuffer {
public:
    static constexpr std::uint32_t kSets = 2;
    static constexpr std::uint32_t kKinds = 3;
    static constexpr std::uint32_t kQuads = 2048;
    static constexpr std::uint32_t kTriangles = 512;
    static constexpr std::uint32_t kDiscs = 600;
    static constexpr std::uint32_t kDiscVertices = 17;
    static constexpr std::uint32_t kDiscTriangles = 16;
    // Bytes of each set's vertex stream of a kind.
    static constexpr std::uint32_t kQuadBytes = 131072;
    static constexpr std::uint32_t kTriangleBytes = 24576;
    static constexpr std::uint32_t kDiscBytes = 163200;

    CArrowMarkerBuffer();
    ~CArrowMarkerBuffer();
    CArrowMarkerBuffer(const CArrowMarkerBuffer&) = delete;
    CArrowMarkerBuffer& operator=(const CArrowMarkerBuffer&) = delete;

    // The declaration, the six vertex streams and the three index streams made anew (the ones
    // made before released first) with a graphics device; false without one or when one of them
    // could not be made.
    bool CreateStreams();
    // Every stream and the declaration released (a build left open is closed first).
    void ReleaseStreams();

    // Locks the six vertex streams (nothing when they are locked already).
    void Lock();
    void Unlock();
    [[nodiscard]] bool IsLocked() const { return locked_; }
    // The write pointer of a set's stream of a kind while locked; null otherwise or for a set or
    // kind out of range.
    [[nodiscard]] SMarkerVertex* Write(std::uint32_t set, EMarkerPrimitive kind) const;
    // The buffer's own copy of a set's stream of a kind (what was written without a device).
    [[nodiscard]] const SMarkerVertex* Copy(std::uint32_t set, EMarkerPrimitive kind) const;

    [[nodiscard]] vhgl::CDX9VertexDeclaration* Declaration() const { return declaration_; }
    [[nodiscard]] vhgl::CDX9VertexStream* VertexStream(std::uint32_t set, EMarkerPrimitive kind) const;
    [[nodiscard]] vhgl::CDX9IndexStream* IndexStream(EMarkerPrimitive kind) const;

    // A kind's sizes: bytes of a vertex stream, vertices and indices of one primitive, primitives.
    [[nodiscard]] static std::uint32_t StreamBytes(EMarkerPrimitive kind);
    [[nodiscard]] static std::uint32_t VerticesPer(EMarkerPrimitive kind);
    [[nodiscard]] static std::uint32_t IndicesPer(EMarkerPrimitive kind);
    [[nodiscard]] static std::uint32_t Capacity(EMarkerPrimitive kind);
    // A kind's index pattern: quads (4q, 4q+1, 4q+2), (4q+2, 4q+1, 4q+3), both triangles wound
    // alike; triangles 3t, 3t+1, 3t+2; discs 16 fan triangles (centre, k, k+1) closing on the first
    // ring vertex.
    [[nodiscard]] static std::vector<std::uint16_t> IndexPattern(EMarkerPrimitive kind);

    // The primitives first..end (cut at the kind's capacity) of a set's stream of a kind, drawn as
    // triangles with the shader (its plain vertex-coloured variant, material constants cleared)
    // and the world matrix; nothing without the streams, the shader or primitives.
    void DrawRange(vhgl::CDX9GraphicsDevice* device, vhgl::CShader* shader, std::uint32_t set, EMarkerPrimitive kind,
                   std::uint32_t first, std::uint32_t end, const vhgl::S_MATRIX& world) const;

private:
    std::array<std::array<vhgl::CDX9VertexStream*, kKinds>, kSets> streams_{};
    std::array<vhgl::CDX9IndexStream*, kKinds> indices_{};
    vhgl::CDX9VertexDeclaration* declaration_ = nullptr;
    std::array<std::array<SMarkerVertex*, kKinds>, kSets> writes_{};
    std::array<std::array<std::vector<SMarkerVertex>, kKinds>, kSets> copies_;
    // Which streams were locked on the device (the others write to the copies).
    std::array<std::array<bool, kKinds>, kSets> deviceLocked_{};
    bool locked_ = false;
};

// The global buffer: made once (a second call keeps it), null before and after it is deleted.
CArrowMarkerBuffer* CreateArrowMarkerBuffer();
[[nodiscard]] CArrowMarkerBuffer* GetArrowMarkerBuffer();
// Its streams released and the buffer deleted.
void DeleteArrowMarkerBuffer();
