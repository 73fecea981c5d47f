// A small arena of effect records for the field and motion tests: fields, frames, samplers and
// terms laid out one after another in one buffer (so self-relative links reach), and one particle
// whose motion values lie at fixed offsets named in an element's attribute table.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/effect/attach_frame.h"
#include "engine/effect/effect_element.h"
#include "engine/effect/particle_values.h"
#include "engine/effect/self_offset.h"
#include "engine/system/matrix.h"

namespace zorel::test {

// Hands out records from one fixed block and frees them all together. The block has to stay where
// it is: links are distances within it, and `particle` and the returned records are raw pointers
// into it.
struct MotionArena {
    // Particle offsets of the motion values.
    static constexpr std::int32_t kWorld = 0x20, kLocal = 0x30, kVelocity = 0x40, kOmega = 0x50, kRotation = 0x60,
                                  kInverse = 0xA0, kParticleMatrix = 0xE0, kSampling = 0x120, kAttachment = 0x160,
                                  kFrameRef = 0x1A0, kMass = 0x1A8, kDrag = 0x1AC, kSpin = 0x1B0, kTime = 0x1B4,
                                  kInertia = 0x1C0, kOffset = 0x1D0, kFurther = 0x1E0, kParticleBytes = 0x220;

    // 8192 words are 65,536 bytes, zeroed once. Put does not check the limit, so a test's records
    // must fit within that.
    std::vector<std::uint64_t> words = std::vector<std::uint64_t>(8192);
    // Bytes handed out so far, a multiple of 16 after every Put.
    std::size_t used = 0;
    vhgl::S_EFFECT_ELEMENT element{};
    std::uint8_t* particle = nullptr;

    MotionArena() {
        // -1 marks a slot as absent. Zero would not do, since it is itself a valid offset.
        for (std::int32_t& a : element.attributeOffsets) a = -1;
        const std::pair<int, std::int32_t> slots[] = {
            {vhgl::kSlotAttachmentPosition, kWorld}, {vhgl::kSlotLocalPosition, kLocal},
            {vhgl::kSlotVelocity, kVelocity},        {vhgl::kSlotAngularVelocity, kOmega},
            {vhgl::kSlotRotation, kRotation},        {vhgl::kSlotRotationInverse, kInverse},
            {vhgl::kSlotParticleMatrix, kParticleMatrix}, {vhgl::kSlotSamplingMatrix, kSampling},
            {vhgl::kSlotAttachmentMatrix, kAttachment},   {vhgl::kSlotFrameRef, kFrameRef},
            {vhgl::kSlotMass, kMass},                {vhgl::kSlotDrag, kDrag},
            {vhgl::kSlotSpin, kSpin},                {vhgl::kSlotNoiseTime, kTime},
            {vhgl::kSlotInertia, kInertia},          {vhgl::kSlotOffsetPoint, kOffset},
            {vhgl::kSlotFurtherMatrix, kFurther},
        };
        for (const auto& [slot, at] : slots) element.attributeOffsets[slot] = at;
        // The first record taken, so the particle lies at the start of the block. Its 0x220 bytes
        // end exactly with the matrix at 0x1E0.
        particle = Put(kParticleBytes);
        // Zeroed matrices would collapse every point to the origin; with identities a test only
        // has to set the transforms it is about.
        for (std::int32_t at : {kRotation, kInverse, kParticleMatrix, kSampling, kAttachment, kFurther}) {
            SetMatrix(at, vhgl::MatrixIdentity());
        }
        // With unit mass and inertia a force has the same value as the acceleration it causes.
        SetFloat(kMass, 1.0f);
        SetVector(kInertia, {1.0f, 1.0f, 1.0f, 0.0f});
    }

    std::uint8_t* Base() { return reinterpret_cast<std::uint8_t*>(words.data()); }
    // Zeroed bytes, 16-aligned.
    std::uint8_t* Put(std::size_t bytes) {
        std::uint8_t* at = Base() + used;
        // Rounds up to a multiple of 16: 56 bytes take 64, and 64 stay 64. The bytes are zero only
        // because nothing is handed out twice.
        used += (bytes + 15) & ~std::size_t{15};
        return at;
    }
    template <typename T>
    static void Set(std::uint8_t* record, std::uint32_t at, const T& v) {
        // Copies bytes, so the offset need not be aligned for T.
        std::memcpy(record + at, &v, sizeof v);
    }
    static void Link(std::uint8_t* record, std::uint32_t at, const void* target) {
        // The stored distance counts from the link field itself, so a record must not be moved
        // once it is linked.
        vhgl::StoreOffset(*reinterpret_cast<std::int32_t*>(record + at), target);
    }
    template <typename T>
    static T Get(const std::uint8_t* record, std::uint32_t at) {
        T v{};
        std::memcpy(&v, record + at, sizeof v);
        return v;
    }

    // A record of `bytes` with its size and kind words.
    std::uint8_t* Record(std::uint32_t bytes, std::uint32_t kind) {
        // The size word holds the size asked for, not the rounded one that Put sets aside.
        std::uint8_t* r = Put(bytes);
        Set(r, 0, bytes);
        Set(r, 4, kind);
        return r;
    }
    // A plain field with its current and file values the same.
    std::uint8_t* Uniform(const vhgl::S_VECTOR4& v) {
        // Two 16-byte vectors after a 32-byte head make the 64 bytes.
        std::uint8_t* f = Record(64, 1);
        Set(f, 32, v);
        Set(f, 48, v);
        return f;
    }
    std::uint8_t* Compound(std::uint32_t kind, std::initializer_list<const std::uint8_t*> subFields) {
        // A 48-byte head, whose last word is the count, then one 4-byte link per sub-field. Two
        // sub-fields give 56 bytes, with links at 48 and 52.
        std::uint8_t* f = Record(48 + 4 * static_cast<std::uint32_t>(subFields.size()), kind);
        Set(f, 44, static_cast<std::uint32_t>(subFields.size()));
        std::uint32_t i = 0;
        // The sub-fields must come from this arena. They were placed before the compound, so their
        // links are negative.
        for (const std::uint8_t* sub : subFields) Link(f, 48 + 4 * i++, sub);
        return f;
    }
    // `world` must be invertible, since the result of the inversion is not checked. Members not
    // set here stay zero from Put.
    vhgl::S_ATTACH_FRAME* Frame(const vhgl::S_MATRIX& world) {
        auto* frame = reinterpret_cast<vhgl::S_ATTACH_FRAME*>(Put(sizeof(vhgl::S_ATTACH_FRAME)));
        frame->size = sizeof(vhgl::S_ATTACH_FRAME);
        frame->builder = 1;
        frame->world = world;
        (void)vhgl::MatrixInverse(frame->inverse, world);
        return frame;
    }
    // Stores the pointer itself and not a self-relative link; its 8 bytes fill the space up to the
    // mass at 0x1A8.
    void BornIn(const vhgl::S_ATTACH_FRAME* frame) { Set(particle, kFrameRef, frame); }

    // This and the accessors below take one of the particle offsets above and touch only the
    // particle.
    void SetVector(std::int32_t at, const vhgl::S_VECTOR4& v) { Set(particle, at, v); }
    void SetFloat(std::int32_t at, float v) { Set(particle, at, v); }
    void SetMatrix(std::int32_t at, const vhgl::S_MATRIX& m) { Set(particle, at, m); }
    vhgl::S_VECTOR4 Vector(std::int32_t at) const { return Get<vhgl::S_VECTOR4>(particle, at); }
    vhgl::S_MATRIX Matrix(std::int32_t at) const { return Get<vhgl::S_MATRIX>(particle, at); }
};

// Laid out for row vectors, with the angle in radians: a quarter turn takes (1, 0, 0) to row 0,
// which is (0, 1, 0).
inline vhgl::S_MATRIX RotationZ(float angle) {
    vhgl::S_MATRIX m = vhgl::MatrixIdentity();
    m.m[0][0] = std::cos(angle);
    m.m[0][1] = std::sin(angle);
    m.m[1][0] = -std::sin(angle);
    m.m[1][1] = std::cos(angle);
    return m;
}

}  // namespace zorel::test
