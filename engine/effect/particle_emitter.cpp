/*
 * Turns an emitter's data into bursts of spawned particles and answers what those particles ask
 * for at birth. A burst comes from EmitFromMessage or from EmitAtFrame, and both end in EmitBurst,
 * which stores the context and base velocity in the emitter, works out the count and calls
 * SpawnParticle for each particle. The getters and samplers further down evaluate expression
 * records against that stored context, so their results depend on the burst that is running.
 * RestartEmitter has to run first, because it binds the shapes' operations and prepares the
 * expressions that later calls evaluate.
 */
#include "engine/effect/particle_emitter.h"

#include <cmath>
#include <cstring>

#include "engine/effect/attach_frame.h"
#include "engine/effect/continuous_emitter.h"
#include "engine/effect/effect_element.h"
#include "engine/effect/effect_expression.h"
#include "engine/effect/effect_random.h"
#include "engine/effect/emitter_shape.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

constexpr std::size_t kExpressionStart = 12;  // past the parameter record's three header words
// Spawn angles no larger than this in magnitude count as no rotation, which saves sampling an
// axis.
constexpr float kSmallestAngle = 1.1920929e-5f;
constexpr int kMostInBurst = 0x10000;

bool EmitAtFrameIn(S_PARTICLE_EMITTER* e, const S_MATRIX& frame, const S_VECTOR4& q, S_CONTINUOUS_EMITTER* c,
                   S_ATTACH_FRAME* spawnFrame);

// The point a burst at a frame samples its directions from, for the one emitter running it; the
// emitter's data is not touched for it.
struct S_DIRECTION_POINT {
    const S_PARTICLE_EMITTER* emitter;
    S_VECTOR4 point;
};
// Thread-local, so bursts on different threads do not see each other's point. The null emitter
// matches no real one, so SampleDirection then samples the shape.
thread_local S_DIRECTION_POINT g_directionPoint{nullptr, {}};

// Takes the word by reference because the offset is relative to the word's own address; a local
// copy would resolve to some other place.
const std::uint8_t* Expression(const std::int32_t& word) {
    const std::uint8_t* record = RecordAt(word);
    return record != nullptr ? record + kExpressionStart : nullptr;
}

// An absent parameter reads as 0, so an emitter without a count record emits nothing.
float Scalar(const S_PARTICLE_EMITTER* e, const std::int32_t& word) {
    const std::uint8_t* expression = Expression(word);
    return expression != nullptr ? EvaluateScalar(expression, e->context) : 0.0f;
}

S_EMITTER_SHAPE* Shape(const std::int32_t& word) { return reinterpret_cast<S_EMITTER_SHAPE*>(RecordAt(word)); }

// An absent shape gives the zero vector. A present one is called through its ops, which
// BindIfPresent must have set.
S_VECTOR4 Sample(const std::int32_t& word) {
    S_VECTOR4 out{};
    if (const S_EMITTER_SHAPE* shape = Shape(word)) shape->ops->samplePoint(shape, &out);
    return out;
}

// One generator step under the effect lock, its high half.
std::uint32_t RandomHigh() {
    (void)EffectRandom();
    return GetEffectRandomState() >> 16;
}

// Treats v as a row vector and leaves out row three, so directions turn and scale but do not move;
// w comes out 0.
S_VECTOR4 RotateByUpper(const S_VECTOR4& v, const S_MATRIX& m) {
    S_VECTOR4 out{};
    out.x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0];
    out.y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1];
    out.z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2];
    return out;
}

S_VECTOR4 RowThree(const S_MATRIX& m) { return {m.m[3][0], m.m[3][1], m.m[3][2], m.m[3][3]}; }

void PrepareIfPresent(const std::int32_t& word) {
    if (const std::uint8_t* expression = Expression(word)) PrepareExpression(expression);
}

void BindIfPresent(const std::int32_t& word) {
    if (S_EMITTER_SHAPE* shape = Shape(word)) BindShapeOps(shape);
}

// The simple parameters messages 14 and 15 move, in the block's order.
std::int32_t S_PARTICLE_EMITTER::* const kSimpleWords[6] = {
    &S_PARTICLE_EMITTER::count,       &S_PARTICLE_EMITTER::angle, &S_PARTICLE_EMITTER::offsetScale,
    &S_PARTICLE_EMITTER::paramB,      &S_PARTICLE_EMITTER::rate,  &S_PARTICLE_EMITTER::paramC,
};

// Only the mode bits of the flags change; the others, such as kEmitterStarted, keep their state. A
// placement computed by an expression is left alone, and so is each parameter whose entry is not
// marked present.
void WriteParameters(S_PARTICLE_EMITTER* e, const S_EMITTER_PARAMETERS& block) {
    e->flags = (e->flags & ~kEmitterModeMask) | (block.mode & kEmitterModeMask);
    std::uint8_t* placement = RecordAt(e->placement);
    if (placement != nullptr && IsConstantMatrixParameter(placement)) {
        // A block without a matrix resets a constant placement to identity instead of keeping the
        // old one.
        const S_MATRIX m = block.hasMatrix != 0 ? block.matrix : MatrixIdentity();
        std::memcpy(GetConstantMatrixLiteral(placement), &m, sizeof m);
    }
    for (int i = 0; i < 6; ++i) {
        const auto& entry = block.entries[i];
        std::uint8_t* record = RecordAt(e->*kSimpleWords[i]);
        if (entry.present != 0 && record != nullptr) (void)EncodeSimpleParameter(record, entry.value, entry.range);
    }
}

void ReadParameters(const S_PARTICLE_EMITTER* e, S_EMITTER_PARAMETERS* block) {
    block->mode = e->flags & kEmitterModeMask;
    std::uint8_t* placement = RecordAt(e->placement);
    const bool constant = placement != nullptr && IsConstantMatrixParameter(placement);
    block->hasMatrix = constant ? 1 : 0;
    if (constant) {
        std::memcpy(&block->matrix, GetConstantMatrixLiteral(placement), sizeof block->matrix);
    } else {
        block->matrix = MatrixIdentity();
    }
    for (int i = 0; i < 6; ++i) {
        // Cleared for each entry, so a missing record reports not present with value and range 0,
        // not the previous entry's numbers.
        S_SIMPLE_SUMMARY summary{};
        if (const std::uint8_t* record = RecordAt(e->*kSimpleWords[i])) ReadSimpleParameter(record, &summary);
        auto& entry = block->entries[i];
        entry.present = summary.recognised;
        entry.value = summary.value;
        entry.range = summary.range;
    }
}

}  // namespace

// Returns false only when SpawnParticle refuses a particle. A missing target or a count of zero
// still returns true, so callers that loop over bursts carry on.
bool EmitBurst(S_PARTICLE_EMITTER* e, const S_MATRIX& m, const S_VECTOR4& p, const S_VECTOR4& v, const void* context,
               std::uintptr_t spawnArgument, float spawnTime) {
    // Must be stored before the count is evaluated, since Scalar reads the context from the
    // emitter.
    e->context = context;
    e->baseVelocity = v;
    const float x = Scalar(e, e->count);
    // Stochastic rounding: the fraction decides, against one draw, whether one more is made. A
    // count from the data is held to what one burst may make, so a wild one cannot stall the step.
    int n = 0;
    // The range is tested before the cast because converting a NaN or an out-of-range float to int
    // is undefined.
    if (std::isfinite(x)) n = x >= kMostInBurst ? kMostInBurst : x <= 0.0f ? 0 : static_cast<int>(x);
    // A count of 2.3 gives n = 2 and a remainder of 0.3, so a third particle is made when the draw
    // is below 0.3. A NaN fails the comparison and makes none. The draw stands first in the
    // condition, so every burst uses up one random number, even at the cap.
    if (x - static_cast<float>(n) > EffectRandom() && n < kMostInBurst) ++n;
    auto* target = reinterpret_cast<S_EFFECT_ELEMENT*>(RecordAt(e->target));
    const std::uint8_t* placement = Expression(e->placement);
    bool taken = true;
    if (target != nullptr) {
        if (placement == nullptr) {
            // A pool that refuses one particle refuses the rest of the burst: it ends there, rather
            // than walking the full pages once for every particle still asked for.
            for (int i = 0; i < n; ++i) {
                if (SpawnParticle(target, e, &m, &p, spawnArgument, spawnTime) == nullptr) {
                    taken = false;
                    break;
                }
            }
        } else {
            // EvaluateMatrix receives the emitter itself, so the burst's size and the particle's
            // index have to be in its fields before each evaluation.
            e->burstCount = static_cast<float>(n);
            for (int i = 0; i < n; ++i) {
                e->burstIndex = static_cast<float>(i);
                S_MATRIX local = MatrixIdentity();
                EvaluateMatrix(placement, e, local);
                // The placement's translation is read here, before local is overwritten by the
                // product below. With translation (1,0,0), an m that turns x into y, and p =
                // (5,0,0), the particle starts at (5,1,0); m's own translation is not added.
                const S_VECTOR4 turned = RotateByUpper(RowThree(local), m);
                const S_VECTOR4 at{p.x + turned.x, p.y + turned.y, p.z + turned.z, p.w};
                local = MatrixMultiply(local, m);
                if (SpawnParticle(target, e, &local, &at, spawnArgument, spawnTime) == nullptr) {
                    taken = false;
                    break;
                }
            }
        }
    }
    // The context may be a local of the caller, as in EmitFromMessage, so the pointer must not
    // outlive the burst.
    e->context = nullptr;
    e->directionScale = 1.0f;
    return taken;
}

// The started flag guards the run-time fields that are cleared only on the first call. Binding and
// preparing happen on every call.
void RestartEmitter(S_PARTICLE_EMITTER* e) {
    if ((e->flags & kEmitterStarted) == 0) {
        e->context = nullptr;
        e->flags |= kEmitterStarted;
        e->baseVelocity = {};
    }
    BindIfPresent(e->direction);
    BindIfPresent(e->axis);
    BindIfPresent(e->offset);
    PrepareIfPresent(e->count);
    PrepareIfPresent(e->placement);
    PrepareIfPresent(e->angle);
    PrepareIfPresent(e->offsetScale);
    // Walks the words from paramA to the last colour channel as one array, so every member between
    // them must be a 32-bit expression offset. A field of another kind placed there would be read
    // as one.
    for (const std::int32_t* word = &e->paramA; word <= &e->colour[3]; ++word) PrepareIfPresent(*word);
    e->directionScale = 1.0f;
}

int HandleEmitterMessage(S_PARTICLE_EMITTER* e, std::uint32_t code, EffectArgument argument) {
    const std::uint32_t selector = code & 0xFF;
    // Handled ahead of the null test because a restart needs no argument.
    if (selector == 1) {
        RestartEmitter(e);
        return 0;
    }
    auto* message = reinterpret_cast<std::uint8_t*>(argument);
    if (message == nullptr) return 0;
    // Messages 14 and 15 address their parameter block through their first word.
    void* block = nullptr;
    // Copied bytewise, so the message need not be aligned for a pointer.
    if (selector == 14 || selector == 15) std::memcpy(&block, message, sizeof block);
    switch (selector) {
        case 5:
            EmitFromMessage(e, *reinterpret_cast<const S_EMIT_REQUEST*>(message));
            return 0;
        case 6: {
            auto* cell = reinterpret_cast<S_EFFECT_VALUE*>(message);
            // Value 16 fixes the pattern: clearing the range stops the random part in
            // GetPatternIndex. With a first pattern of 8, a value of 3 then gives 11 every time.
            if (cell->id != 16) return 0;
            std::int32_t value = 0;
            ReadValueAsInt32(*cell, &value);
            e->patternOffset = value;
            e->patternRange = 0;
            return value;
        }
        case 14:
            if (block != nullptr) WriteParameters(e, *static_cast<const S_EMITTER_PARAMETERS*>(block));
            return 0;
        case 15:
            if (block != nullptr) ReadParameters(e, static_cast<S_EMITTER_PARAMETERS*>(block));
            return 0;
        default:
            return 0;
    }
}

void EmitFromMessage(S_PARTICLE_EMITTER* e, const S_EMIT_REQUEST& request) {
    // Flag 2 means a points to a whole matrix, flag 1 alone to just a position row; with both set
    // the matrix wins. With neither, or without a, nothing is emitted.
    if ((request.flags & 3) == 0 || request.a == nullptr) return;
    // The record starts cleared, so its frame stands still and names no host.
    S_CONTINUOUS_EMITTER context{};
    InitEmitterContext(&context);
    // The reset variables the stand-alone record leaves alone are 1.0 like the rest.
    for (int i = 8; i < 11; ++i) context.resetVariables[i] = 1.0f;
    S_MATRIX frame = MatrixIdentity();
    if ((request.flags & 2) != 0) {
        std::memcpy(&frame, request.a, sizeof frame);
    } else {
        std::memcpy(frame.m[3], request.a, sizeof frame.m[3]);
    }
    const auto* b = static_cast<const std::uint8_t*>(request.b);
    // A burst the pool refused ends the request: the bursts after it would be refused too.
    for (std::uint32_t i = 0; i < request.count; ++i) {
        if ((request.flags & 12) == 0 || b == nullptr) {
            if (!EmitBurst(e, frame, RowThree(frame), S_VECTOR4{}, &context, 0, 0.0f)) break;
        } else {
            S_VECTOR4 q{};
            // Flag 4 means b is the point itself. With flag 8 alone b is a matrix, and its row
            // three starts at byte 48, after three rows of 16 bytes.
            std::memcpy(&q, (request.flags & 4) != 0 ? b : b + 48, sizeof q);
            // The message's context lives only for this call: particles are born in no frame,
            // so none keeps a reference to it.
            if (!EmitAtFrameIn(e, frame, q, &context, nullptr)) break;
        }
    }
}

namespace {

// A burst at a frame whose particles are born in `spawnFrame`, every direction the point q (as a
// point shape there would give) when the emitter has a direction shape.
bool EmitAtFrameIn(S_PARTICLE_EMITTER* e, const S_MATRIX& frame, const S_VECTOR4& q, S_CONTINUOUS_EMITTER* c,
                   S_ATTACH_FRAME* spawnFrame) {
    // Kept and put back so that the override ends with this burst and an enclosing burst finds its
    // own point again.
    const S_DIRECTION_POINT saved = g_directionPoint;
    if (e->direction != 0) g_directionPoint = {e, q};
    S_VECTOR4 w{};
    const auto* target = reinterpret_cast<const S_EFFECT_ELEMENT*>(RecordAt(e->target));
    // Targets with element flag 2 get a zero base velocity even when the emitter is set to inherit
    // one.
    const bool targetRefuses = target != nullptr && (target->elementFlags & 2) != 0;
    if (!targetRefuses && (e->flags & kEmitterInheritVelocity) != 0) {
        // The emit position goes through the frame's velocity transform, so the inherited velocity
        // can differ from point to point. Only x, y and z are scaled by velocityInheritance.
        w = Vec4Transform(RowThree(frame), c->frame.velocity);
        const float k = e->velocityInheritance;
        w = {w.x * k, w.y * k, w.z * k, w.w};
    }
    const bool taken = EmitBurst(e, frame, RowThree(frame), w, c, reinterpret_cast<std::uintptr_t>(spawnFrame), 0.0f);
    g_directionPoint = saved;
    return taken;
}

}  // namespace

// Particles are born in c's own frame, so c must not be a temporary like the context in
// EmitFromMessage.
bool EmitAtFrame(S_PARTICLE_EMITTER* e, const S_MATRIX& frame, const S_VECTOR4& q, S_CONTINUOUS_EMITTER* c) {
    return EmitAtFrameIn(e, frame, q, c, &c->frame);
}

bool EmitAtRecordFrame(S_PARTICLE_EMITTER* e, const S_MATRIX& frame, const std::uint8_t* record,
                       S_CONTINUOUS_EMITTER* c) {
    S_VECTOR4 q{};
    std::memcpy(&q, record + 48, sizeof q);
    return EmitAtFrame(e, frame, q, c);
}

// Each getter evaluates its expression anew against the current context, which is null outside
// EmitBurst.
float GetParameterA(const S_PARTICLE_EMITTER* e) { return Scalar(e, e->paramA); }
float GetParameterB(const S_PARTICLE_EMITTER* e) { return Scalar(e, e->paramB); }
float GetParameterC(const S_PARTICLE_EMITTER* e) { return Scalar(e, e->paramC); }
float GetParameterD(const S_PARTICLE_EMITTER* e) { return Scalar(e, e->paramD); }
float GetParameterE(const S_PARTICLE_EMITTER* e) { return Scalar(e, e->paramE); }
float GetParameterF(const S_PARTICLE_EMITTER* e) { return Scalar(e, e->paramF); }
float GetAngle(const S_PARTICLE_EMITTER* e) { return Scalar(e, e->angle); }
float GetRate(const S_PARTICLE_EMITTER* e) { return Scalar(e, e->rate); }
// The mask keeps the index inside the four channels, so 5 reads channel 1.
float GetColour(const S_PARTICLE_EMITTER* e, int channel) { return Scalar(e, e->colour[channel & 3]); }

// The base velocity is added after the turn and the scale, so neither affects it. A sampled
// (0,2,0) with identity m, scale 1 and base velocity (1,0,0) gives (1,2,0).
S_VECTOR4 SampleDirection(const S_PARTICLE_EMITTER* e, const S_MATRIX& m) {
    const S_VECTOR4 sampled = g_directionPoint.emitter == e ? g_directionPoint.point : Sample(e->direction);
    const S_VECTOR4 d = RotateByUpper(sampled, m);
    const float s = e->directionScale;
    const S_VECTOR4& v = e->baseVelocity;
    return {d.x * s + v.x, d.y * s + v.y, d.z * s + v.z, 0.0f};
}

// The offset is not turned by any matrix here, and an absent scale makes it zero.
S_VECTOR4 SampleOffset(const S_PARTICLE_EMITTER* e) {
    const S_VECTOR4 d = Sample(e->offset);
    const float s = Scalar(e, e->offsetScale);
    return {d.x * s, d.y * s, d.z * s, d.w * s};
}

S_MATRIX GetSpawnRotation(const S_PARTICLE_EMITTER* e) {
    const float angle = GetAngle(e);
    // Written as a negated comparison so that a NaN angle also returns identity.
    if (!(std::fabs(angle) > kSmallestAngle)) return MatrixIdentity();
    const S_VECTOR4 axis = Sample(e->axis);
    float s = 0.0f, c = 1.0f;
    SinCos(angle, &s, &c);
    return MatrixRotationAxisSinCos({axis.x, axis.y, axis.z}, s, c);
}

int GetPatternIndex(const S_PARTICLE_EMITTER* e) {
    // The source names a resource whose object holds the first pattern number.
    std::int32_t first = 0;
    if (const std::uint8_t* source = RecordAt(e->patternSource)) {
        const std::uint8_t* resource = nullptr;
        // The pointers are read with memcpy because the one at byte 12 is not 8-byte aligned; a
        // null on the way leaves the first pattern at 0.
        std::memcpy(&resource, source + 56, sizeof resource);
        const std::uint8_t* object = nullptr;
        if (resource != nullptr) std::memcpy(&object, resource + 12, sizeof object);
        if (object != nullptr) std::memcpy(&first, object + 96, sizeof first);
    }
    // Unsigned arithmetic makes an overflowing sum wrap instead of being undefined. First 8,
    // offset 2 and range 4 give 10 to 13.
    std::uint32_t index = static_cast<std::uint32_t>(first) + static_cast<std::uint32_t>(e->patternOffset);
    // The test avoids a division by zero and spends no random number on a fixed pattern. The draw
    // has 16 bits, so at most 65535 is added.
    if (e->patternRange != 0) index += RandomHigh() % e->patternRange;
    return static_cast<int>(index);
}

int GetFrameOffset(const S_PARTICLE_EMITTER* e) {
    std::uint32_t offset = static_cast<std::uint32_t>(e->frameBase);
    if (e->frameRange != 0) offset += RandomHigh() % e->frameRange;
    return static_cast<int>(offset);
}

void ReadSimpleParameter(const void* record, S_SIMPLE_SUMMARY* out) {
    // The offset starts at -1, so a record whose decoding leaves it untouched reports no scaling
    // variable.
    S_SIMPLE_PARAMETER p{0.0f, 0.0f, -1};
    out->recognised = DecodeSimpleParameter(record, &p) ? 1 : 0;
    out->scales = p.variableOffset >= 0 ? 1 : 0;
    out->reserved[0] = out->reserved[1] = 0;
    out->value = p.value;
    out->range = p.range;
}

}  // namespace vhgl
