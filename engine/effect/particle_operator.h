// Step attribute operators: small records of the particle block that compute one value of a
// particle, an emitter or a field instance each step and write it at a byte offset of the
// destination record. 29 kinds, each a row of five operations in one constant table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vhgl {

struct S_EFFECT_ELEMENT;

struct S_PARTICLE_OPERATOR {
    std::uint32_t size;
    std::uint32_t kind;  // 0-28
    std::int32_t dest;
    std::uint32_t prepared;
    std::int32_t source;  // the input time; expression kinds: the expression header; wrappers: the nested operator
    std::int32_t life;    // a lifetime or a scale factor
    union {
        std::int32_t extra;  // a second value of the destination
        float pulsePeriod;   // kinds 15, 16
    };
    union {
        float loopPeriod;          // kinds 9-12
        std::uint32_t pulseCount;  // kinds 5, 14, 15, 16
    };

    // The operator a wrapper holds from byte 16 on.
    [[nodiscard]] S_PARTICLE_OPERATOR* Nested() { return reinterpret_cast<S_PARTICLE_OPERATOR*>(&source); }
    [[nodiscard]] const S_PARTICLE_OPERATOR* Nested() const {
        return reinterpret_cast<const S_PARTICLE_OPERATOR*>(&source);
    }
    [[nodiscard]] std::uint8_t* Payload() { return reinterpret_cast<std::uint8_t*>(this + 1); }
    [[nodiscard]] const std::uint8_t* Payload() const { return reinterpret_cast<const std::uint8_t*>(this + 1); }
};
static_assert(offsetof(S_PARTICLE_OPERATOR, source) == 16);
static_assert(offsetof(S_PARTICLE_OPERATOR, extra) == 24);
static_assert(offsetof(S_PARTICLE_OPERATOR, loopPeriod) == 28);
static_assert(sizeof(S_PARTICLE_OPERATOR) == 32);

// Kind 27 keeps its element at byte 16 at run time.
inline constexpr std::size_t kOperatorElementSlot = 16;

inline constexpr int kOperatorKindCount = 29;

struct S_OPERATOR_OPS {
    void (*apply)(S_PARTICLE_OPERATOR* op, std::uint8_t* dest, const std::uint8_t* source, float dt);
    bool (*isLive)(const S_PARTICLE_OPERATOR* op, const std::uint8_t* dest, const std::uint8_t* source);
    void (*prepare)(S_PARTICLE_OPERATOR* op);
    void (*unprepare)(S_PARTICLE_OPERATOR* op);
    void (*attachElement)(S_PARTICLE_OPERATOR* op, S_EFFECT_ELEMENT* element);
};

extern const S_OPERATOR_OPS g_ParticleOperatorOps[kOperatorKindCount];

[[nodiscard]] inline const S_OPERATOR_OPS& OperatorOps(const S_PARTICLE_OPERATOR* op) {
    return g_ParticleOperatorOps[op->kind];
}

// Prepares the payload once: sets `prepared` and calls the kind's Prepare when it was 0.
void PrepareOperator(S_PARTICLE_OPERATOR* op);

// What an operator may touch: the records it writes and reads and, for kind 27, the alpha float of
// the owning element's particles.
struct S_OPERATOR_SCOPE {
    std::uint32_t destBytes;
    std::uint32_t sourceBytes;
    std::int32_t alphaOffset = -1;  // kind 27 is refused without one
    // Whether the kinds that follow a link stored in the destination (24, 25, 28) may be used: not
    // in a particle, whose stored words come from the file's template.
    bool links = true;
    // Eight bytes no operator may write: a particle's reference to its birth frame (-1 none).
    std::int32_t guardedOffset = -1;
    // Writes below this byte are refused: a particle's pool links, or the head of a force field.
    std::int32_t firstWritable = 0;
};

// An operator of `available` bytes at `op`: its kind, size and payload, every offset it reads or
// writes inside its records, nested operators inside their wrapper, expressions sound.
[[nodiscard]] bool CheckOperator(const std::uint8_t* op, std::size_t available, const S_OPERATOR_SCOPE& scope);

}  // namespace vhgl
