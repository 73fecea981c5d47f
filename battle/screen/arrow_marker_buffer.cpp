/*
 * Holds vertex memory that a builder fills between Lock and Unlock and that DrawRange then draws
 * by primitive number. Lock chooses a target for each stream, device memory or the buffer's own
 * copy, and Write hands out that choice until Unlock clears it. The index streams never change
 * after CreateStreams: primitive n owns a fixed run of vertices, so a builder writes vertices
 * only. DrawRange reads the device streams alone, so geometry that went to a copy is not drawn.
 * Unlock has to come before drawing.
 */
#include "battle/screen/arrow_marker_buffer.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/vertex_decl.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/matrix.h"
#include "render/scene_shader.h"
#include "platform/gfx/types.h"

namespace {

// Must match SMarkerVertex: the position fills bytes 0 to 11 and the colour starts at byte 12. A
// change to the struct needs the same change here.
const vhgl::S_DX9_VERTEX_ELEMENT kMarkerBufferElements[] = {
    {0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0},
    {0, 12, vhgl::kElementUByte4Norm, 0, vhgl::kUsageColor, 0},
};

// The static lives inside the function, so it is constructed at the first call; it is the sole
// owner of the global buffer.
std::unique_ptr<CArrowMarkerBuffer>& MarkerBufferInstance() {
    static std::unique_ptr<CArrowMarkerBuffer> instance;
    return instance;
}

std::size_t MarkerKindIndex(EMarkerPrimitive kind) { return static_cast<std::size_t>(kind); }

constexpr std::uint32_t kMarkerBufferMaterialFlags = 34;
constexpr std::uint32_t kMarkerBufferTriangleList = 3;

}  // namespace

CArrowMarkerBuffer::CArrowMarkerBuffer() {
    for (auto& set : copies_) {
        for (std::uint32_t k = 0; k < kKinds; ++k) {
            // Each copy has the full size of its device stream, so a builder has the same room
            // whichever one Lock chose: for discs 163200 / 16 = 10200 vertices, which is 600 discs
            // of 17.
            set[k].resize(StreamBytes(static_cast<EMarkerPrimitive>(k)) / sizeof(SMarkerVertex));
        }
    }
}

CArrowMarkerBuffer::~CArrowMarkerBuffer() { ReleaseStreams(); }

std::uint32_t CArrowMarkerBuffer::StreamBytes(EMarkerPrimitive kind) {
    switch (kind) {
        case EMarkerPrimitive::Discs: return kDiscBytes;
        case EMarkerPrimitive::Quads: return kQuadBytes;
        case EMarkerPrimitive::Triangles: return kTriangleBytes;
    }
    return 0;
}

std::uint32_t CArrowMarkerBuffer::VerticesPer(EMarkerPrimitive kind) {
    switch (kind) {
        case EMarkerPrimitive::Discs: return kDiscVertices;
        case EMarkerPrimitive::Quads: return 4;
        case EMarkerPrimitive::Triangles: return 3;
    }
    return 0;
}

std::uint32_t CArrowMarkerBuffer::IndicesPer(EMarkerPrimitive kind) {
    switch (kind) {
        case EMarkerPrimitive::Discs: return kDiscTriangles * 3;
        case EMarkerPrimitive::Quads: return 6;
        case EMarkerPrimitive::Triangles: return 3;
    }
    return 0;
}

std::uint32_t CArrowMarkerBuffer::Capacity(EMarkerPrimitive kind) {
    switch (kind) {
        case EMarkerPrimitive::Discs: return kDiscs;
        case EMarkerPrimitive::Quads: return kQuads;
        case EMarkerPrimitive::Triangles: return kTriangles;
    }
    // Reached only by a value outside the enum; a capacity of 0 makes DrawRange draw nothing.
    return 0;
}

std::vector<std::uint16_t> CArrowMarkerBuffer::IndexPattern(EMarkerPrimitive kind) {
    std::vector<std::uint16_t> out;
    out.reserve(Capacity(kind) * IndicesPer(kind));
    // The cast to 16 bits loses nothing at the present capacities: the highest vertex number is
    // 600 * 17 - 1 = 10199, in the discs. Larger capacities must keep it below 65536.
    const auto put = [&out](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        out.push_back(static_cast<std::uint16_t>(a));
        out.push_back(static_cast<std::uint16_t>(b));
        out.push_back(static_cast<std::uint16_t>(c));
    };
    switch (kind) {
        case EMarkerPrimitive::Quads:
            for (std::uint32_t q = 0; q < kQuads; ++q) {
                // The two triangles share the edge between corners 1 and 2, so the corners must be
                // written in zigzag order, not around the outline. Quad 1 gives 4, 5, 6 and 6, 5,
                // 7.
                put(4 * q, 4 * q + 1, 4 * q + 2);
                put(4 * q + 2, 4 * q + 1, 4 * q + 3);
            }
            break;
        case EMarkerPrimitive::Triangles:
            for (std::uint32_t t = 0; t < kTriangles; ++t) put(3 * t, 3 * t + 1, 3 * t + 2);
            break;
        case EMarkerPrimitive::Discs:
            for (std::uint32_t d = 0; d < kDiscs; ++d) {
                const std::uint32_t centre = kDiscVertices * d;
                for (std::uint32_t k = 0; k < kDiscTriangles; ++k) {
                    // The modulo closes the ring. For disc 1 the centre is vertex 17 and the ring
                    // is 18 to 33, so the last triangle (k = 15) is 17, 33, 18.
                    put(centre, centre + 1 + k % kDiscTriangles, centre + 1 + (k + 1) % kDiscTriangles);
                }
            }
            break;
    }
    return out;
}

bool CArrowMarkerBuffer::CreateStreams() {
    // Comes before the device check, so a call without a device still drops the old streams.
    ReleaseStreams();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return false;
    declaration_ = device->GetVertexDeclaration(kMarkerBufferElements,
                                                static_cast<std::uint32_t>(std::size(kMarkerBufferElements)));
    // A failure does not stop the loop: what could be made is kept, Lock falls back to the copy
    // for a missing vertex stream, and DrawRange skips a kind that lacks one of its streams.
    bool whole = declaration_ != nullptr;
    for (std::uint32_t k = 0; k < kKinds; ++k) {
        const auto kind = static_cast<EMarkerPrimitive>(k);
        for (std::uint32_t s = 0; s < kSets; ++s) {
            streams_[s][k] = device->CreateVertexStream(nullptr, StreamBytes(kind),
                                                        vhgl::MakeStreamUsage(vhgl::kStreamKindDynamic, 0));
            whole = whole && streams_[s][k] != nullptr;
        }
        const std::vector<std::uint16_t> pattern = IndexPattern(kind);
        // The size is in bytes, two for each 16-bit index: the discs take 600 * 48 * 2 = 57600.
        indices_[k] = device->CreateIndexStream(pattern.data(), static_cast<std::uint32_t>(pattern.size() * 2),
                                                vhgl::kIndexFormat16, vhgl::MakeStreamUsage(0, 0));
        whole = whole && indices_[k] != nullptr;
    }
    return whole;
}

void CArrowMarkerBuffer::ReleaseStreams() {
    // Closes an open build while the stream pointers are still there to unlock, and clears the
    // write pointers into their memory.
    Unlock();
    for (auto& set : streams_) {
        for (vhgl::CDX9VertexStream*& stream : set) {
            if (stream != nullptr) stream->Release();
            // Cleared pointers make a second release harmless; deleting the global buffer releases
            // twice, once directly and once through the destructor.
            stream = nullptr;
        }
    }
    for (vhgl::CDX9IndexStream*& stream : indices_) {
        if (stream != nullptr) stream->Release();
        stream = nullptr;
    }
    if (declaration_ != nullptr) {
        if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice(); device != nullptr) {
            (void)device->ReleaseDeviceResource(declaration_);
        }
    }
    declaration_ = nullptr;
}

void CArrowMarkerBuffer::Lock() {
    if (locked_) return;
    for (std::uint32_t s = 0; s < kSets; ++s) {
        for (std::uint32_t k = 0; k < kKinds; ++k) {
            void* memory = nullptr;
            if (vhgl::CDX9VertexStream* stream = streams_[s][k]; stream != nullptr) {
                // A discard lock does not keep the earlier contents, so each build must write
                // everything it wants drawn, not just what changed.
                memory = stream->Lock(0, 0, platform::gfx::kLockDiscard);
            }
            // Remembered for each stream, so that Unlock touches only those whose device lock
            // succeeded.
            deviceLocked_[s][k] = memory != nullptr;
            writes_[s][k] = memory != nullptr ? static_cast<SMarkerVertex*>(memory) : copies_[s][k].data();
        }
    }
    locked_ = true;
}

void CArrowMarkerBuffer::Unlock() {
    if (!locked_) return;
    for (std::uint32_t s = 0; s < kSets; ++s) {
        for (std::uint32_t k = 0; k < kKinds; ++k) {
            if (deviceLocked_[s][k] && streams_[s][k] != nullptr) (void)streams_[s][k]->Unlock();
            deviceLocked_[s][k] = false;
            // A pointer fetched through Write must not be used past this point; Write returns null
            // until the next Lock.
            writes_[s][k] = nullptr;
        }
    }
    locked_ = false;
}

SMarkerVertex* CArrowMarkerBuffer::Write(std::uint32_t set, EMarkerPrimitive kind) const {
    const std::size_t k = MarkerKindIndex(kind);
    if (set >= kSets || k >= kKinds) return nullptr;
    return writes_[set][k];
}

const SMarkerVertex* CArrowMarkerBuffer::Copy(std::uint32_t set, EMarkerPrimitive kind) const {
    const std::size_t k = MarkerKindIndex(kind);
    if (set >= kSets || k >= kKinds) return nullptr;
    return copies_[set][k].data();
}

vhgl::CDX9VertexStream* CArrowMarkerBuffer::VertexStream(std::uint32_t set, EMarkerPrimitive kind) const {
    const std::size_t k = MarkerKindIndex(kind);
    if (set >= kSets || k >= kKinds) return nullptr;
    return streams_[set][k];
}

vhgl::CDX9IndexStream* CArrowMarkerBuffer::IndexStream(EMarkerPrimitive kind) const {
    const std::size_t k = MarkerKindIndex(kind);
    return k < kKinds ? indices_[k] : nullptr;
}

CArrowMarkerBuffer* CreateArrowMarkerBuffer() {
    std::unique_ptr<CArrowMarkerBuffer>& instance = MarkerBufferInstance();
    if (instance == nullptr) instance = std::make_unique<CArrowMarkerBuffer>();
    return instance.get();
}

CArrowMarkerBuffer* GetArrowMarkerBuffer() { return MarkerBufferInstance().get(); }

void DeleteArrowMarkerBuffer() {
    std::unique_ptr<CArrowMarkerBuffer>& instance = MarkerBufferInstance();
    if (instance != nullptr) instance->ReleaseStreams();
    instance.reset();
}

void CArrowMarkerBuffer::DrawRange(vhgl::CDX9GraphicsDevice* device, vhgl::CShader* shader, std::uint32_t set,
                                   EMarkerPrimitive kind, std::uint32_t first, std::uint32_t end,
                                   const vhgl::S_MATRIX& world) const {
    // Only the end needs cutting, as a start past it fails the next test. Quads 2040 to 3000
    // become 2040 to 2048, eight quads; a start of 2048 draws nothing.
    end = std::min(end, Capacity(kind));
    if (device == nullptr || shader == nullptr || end <= first || declaration_ == nullptr) return;
    vhgl::CDX9VertexStream* vertices = VertexStream(set, kind);
    vhgl::CDX9IndexStream* indices = IndexStream(kind);
    if (vertices == nullptr || indices == nullptr) return;
    SelectViewShader(shader);
    (void)shader->SelectVariant(0);
    (void)shader->SelectSubVariant(1);
    const float zeros[4][4] = {};
    (void)shader->SetMaterialFlags(kMarkerBufferMaterialFlags, zeros);
    (void)shader->SetSkinning(0, 0, 0, 0);
    if (shader->stateManager != nullptr) shader->stateManager->SetShaderMatrixParameter(0, world);
    device->SetVertexDeclaration(declaration_);
    device->SetVertexStream(0, vertices, sizeof(SMarkerVertex), 0);
    device->SetIndexStream(indices);
    const std::uint32_t perVertices = VerticesPer(kind);
    const std::uint32_t perIndices = IndicesPer(kind);
    const std::uint32_t passes = shader->GetPassCount();
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        // A pass that does not begin is skipped without its EndPass, and the later ones still run.
        if (!shader->BeginPass(pass)) continue;
        (void)shader->Commit();
        // Primitive numbers become vertex and index ranges: quads 10 to 12 cover 8 vertices from
        // 40 and 12 indices from 60.
        device->DrawIndexed(kMarkerBufferTriangleList, first * perVertices, (end - first) * perVertices,
                            first * perIndices, (end - first) * perIndices);
        shader->EndPass();
    }
    shader->EndPasses();
    // Unbinds both streams, so the device does not keep them set when they are next locked or
    // released.
    device->SetVertexStream(0, nullptr, 0, 0);
    device->SetIndexStream(nullptr);
}
