// The evaluator's entry points, the registers, the simple-parameter helpers and the scalar table.
#include "engine/effect/effect_expression.h"

#include <array>
#include <cmath>

#include "engine/effect/effect_random.h"
#include "engine/effect/expression_words.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace expr {

namespace {

// The six registers live here as one block for the whole process. Registers() hands out the
// block's first float and ExpressionRegisters() casts that address back to the struct, so code
// that indexes floats and code that names fields see the same storage.
S_EXPRESSION_REGISTERS g_registers{};

}  // namespace

// Register n of the four vectors starts at float 4 * n, and the two matrices follow at floats 16
// and 32. Reordering the struct's fields would shift every flat index.
float* Registers() { return &g_registers.v[0].x; }

}  // namespace expr

using namespace expr;

namespace {

// Stands in for a zero divisor: the smallest normal float.
constexpr float kSmallestNormal = 1.1754944e-38f;
// Eight floats make 32 bytes, the frame size and binding count that the load check also assumes.
// Change them together.
constexpr int kBindingFrame = 8;

// The floating remainder into [0, period); 0 for a zero period.
float WrapRemainder(float value, float period) {
    if (period == 0.0f) return 0.0f;
    const float p = std::fabs(period);
    float r = std::fmod(value, p);
    // std::fmod keeps the sign of the value: -1 with period 3 gives -1, and adding 3 makes it 2.
    if (r < 0.0f) r += p;
    return r;
}

// Into [0, p) by adding p while below 0 and taking it off while at least p, as float steps. A step
// that changes nothing (a zero period, an infinite value, one too large for the period) would never
// end: those take the remainder.
float Wrap(float value, float p) {
    while (value < 0.0f) {
        const float next = value + p;
        if (next == value) return WrapRemainder(value, p);
        value = next;
    }
    // This loop also catches rounding from the first one: a tiny negative value plus a period of 1
    // can round to exactly 1, which is then brought down to 0. A NaN fails both comparisons and is
    // returned as it came.
    while (value >= p) {
        const float next = value - p;
        if (next == value) return WrapRemainder(value, p);
        value = next;
    }
    return value;
}

// A body evaluated against a frame of bound values; what the frame does not hold reads 0.
float EvalBound(ExprCursor& cursor, const float* frame) {
    // The frame replaces the owner's context, so a variable in the body reads the bound floats by
    // byte offset: 0 for the first, 4 for the second.
    return EvalScalar(cursor, reinterpret_cast<ExprContext>(frame));
}

float OpLiteral(ExprCursor& c, ExprContext) { return Literal(c); }
float OpVariable(ExprCursor& c, ExprContext x) { return ContextFloat(x, Word(c)); }
float OpRandom(ExprCursor& c, ExprContext) {
    const float centre = Literal(c);
    const float range = Literal(c);
    const float u = EffectRandom();
    // Maps the draw to centre plus or minus range. With centre 10, range 2 and u = 0.25 the result
    // is -0.25 * 2 * 2 + 10 = 9.
    return (u - 0.5f) * 2.0f * range + centre;
}
float OpNoise(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    const float k = Literal(c);
    // The argument is scaled by the literal before the lookup, and the word after the literal is
    // passed on as an integer. The lookup needs the value table, which PrepareExpression sets up.
    return ValueNoise1(k * a, static_cast<int>(Word(c)));
}
float OpSignedNoise(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    const float k = Literal(c);
    return SignedValueNoise1(k * a, static_cast<int>(Word(c)));
}
float OpLet(ExprCursor& c, ExprContext x) {
    float frame[kBindingFrame] = {};
    // The bound value is computed against the outer context and only the body sees the frame. The
    // body cannot reach the outer context or an enclosing frame, so whatever it needs must be
    // bound.
    frame[0] = EvalScalar(c, x);
    return EvalBound(c, frame);
}
float OpBind(ExprCursor& c, ExprContext x) {
    // With n = 2 and values 3 and 5, the body reads 3 at offset 0, 5 at offset 4 and 0 in the
    // remaining slots.
    const std::uint32_t n = Word(c);
    float frame[kBindingFrame] = {};
    // Values past the frame (the load check refuses them) are still evaluated, with their draws.
    for (std::uint32_t i = 0; i < n; ++i) {
        const float v = EvalScalar(c, x);
        if (i < kBindingFrame) frame[i] = v;
    }
    return EvalBound(c, frame);
}
float OpNegate(ExprCursor& c, ExprContext x) { return -EvalScalar(c, x); }
float OpWrap(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    // The period is an expression that may come out negative or zero. fabs handles the first and
    // Wrap's remainder path the second.
    return Wrap(a, std::fabs(EvalScalar(c, x)));
}
float OpWrapLiteral(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    // The literal goes in without fabs, because the load check accepts only periods above 0 here.
    return Wrap(a, Literal(c));
}
float OpAdd(ExprCursor& c, ExprContext x) {
    // The left operand gets its own statement because both evaluations move the same cursor. C++
    // leaves the order of operands around + open, so a single expression could read them swapped.
    const float a = EvalScalar(c, x);
    return a + EvalScalar(c, x);
}
float OpAddLiteral(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    return a + Literal(c);
}
float OpSubtract(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    return a - EvalScalar(c, x);
}
float OpMultiply(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    return a * EvalScalar(c, x);
}
float OpMultiplyLiteral(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    return a * Literal(c);
}
float OpDivide(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    float b = EvalScalar(c, x);
    // A zero divisor, negative zero included, becomes a tiny positive one. 0 / 0 then gives 0 and
    // 1 / 0 a huge finite number, though a numerator of magnitude 4 or more still overflows to
    // infinity.
    if (b == 0.0f) b = kSmallestNormal;
    return a / b;
}
float OpSum(ExprCursor& c, ExprContext x) {
    const std::uint32_t n = Word(c);
    // The first term is read outside the loop, so a count of 0 would still consume one expression.
    // The load check requires at least 1.
    float sum = EvalScalar(c, x);
    for (std::uint32_t i = 1; i < n; ++i) sum += EvalScalar(c, x);
    return sum;
}
float OpProduct(ExprCursor& c, ExprContext x) {
    const std::uint32_t n = Word(c);
    float product = EvalScalar(c, x);
    for (std::uint32_t i = 1; i < n; ++i) product *= EvalScalar(c, x);
    return product;
}
float OpSquare(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    return a * a;
}
float OpCube(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    return a * a * a;
}
float OpPolynomial(ExprCursor& c, ExprContext x) {
    const std::uint32_t n = Word(c);
    const float a = EvalScalar(c, x);
    // Coefficients come lowest power first, after the count and the argument. For a = 2 and
    // coefficients 1, 3, 5 the sum is 1 + 3 * 2 + 5 * 4 = 27.
    float sum = Literal(c);
    float power = a;
    for (std::uint32_t i = 1; i < n; ++i) {
        sum += Literal(c) * power;
        power *= a;
    }
    return sum;
}
float OpSquareRoot(ExprCursor& c, ExprContext x) {
    return static_cast<float>(std::sqrt(static_cast<double>(EvalScalar(c, x))));
}
float OpSine(ExprCursor& c, ExprContext x) { return SinApprox(EvalScalar(c, x)); }
float OpCosine(ExprCursor& c, ExprContext x) { return FastCos(EvalScalar(c, x)); }
float OpTangent(ExprCursor& c, ExprContext x) {
    return static_cast<float>(std::tan(static_cast<double>(EvalScalar(c, x))));
}
float OpExp(ExprCursor& c, ExprContext x) {
    return static_cast<float>(std::exp(static_cast<double>(EvalScalar(c, x))));
}
float OpLog(ExprCursor& c, ExprContext x) {
    return static_cast<float>(std::log(static_cast<double>(EvalScalar(c, x))));
}
float OpIfNotNegative(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    const std::uint32_t length = Word(c);
    ExprCursor body = c;
    // The caller's cursor moves past the body whether or not it runs, so whatever follows is read
    // from the right word. A skipped body makes no random draws, and a NaN argument counts as not
    // negative.
    c += length;
    if (a < 0.0f) return 0.0f;
    return EvalScalar(body, x);
}
template <bool kLimitExpressions>
float OpSelect(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    // The chosen branch is evaluated through its own cursor, leaving c for the caller. The
    // template flag tells whether branch limits are literals (false) or expressions (true),
    // matching the two select entries of the load check's operand table.
    ExprCursor value = SelectedValue<kLimitExpressions>(c, x, a);
    return EvalScalar(value, x);
}
float OpCurve(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    const std::uint32_t n = Word(c);
    const float* points = reinterpret_cast<const float*>(c);
    c += 2 * std::uint64_t{n};
    // Points are x, y pairs with x expected to rise. Input left of the first x holds the first y,
    // and input at or past the last x holds the last y.
    if (a < points[0]) return points[1];
    for (std::uint32_t i = 1; i < n; ++i) {
        const float x0 = points[2 * i - 2];
        const float y0 = points[2 * i - 1];
        const float x1 = points[2 * i];
        const float y1 = points[2 * i + 1];
        // For points (0, 10) and (2, 20), a = 1 gives 10 + 10 * 1 / 2 = 15. The strict comparison
        // passes over two points with the same x, so the division never meets that zero width.
        if (a < x1) return y0 + (y1 - y0) * (a - x0) / (x1 - x0);
    }
    return points[2 * n - 1];
}
float OpCubicCurve(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    const std::uint32_t n = Word(c);
    const float x0 = Literal(c);
    const float* segments = reinterpret_cast<const float*>(c);
    c += 5 * std::uint64_t{n};
    // The closing value is read before any return, so the cursor ends after the whole expression
    // on each path.
    const float last = Literal(c);
    if (a < x0) return segments[1];
    float start = x0;
    for (std::uint32_t i = 0; i < n; ++i) {
        // A segment is five floats: its end x, then four coefficients, constant first, in the
        // distance from the segment's start. From start 0 with 2, 1, 3, 0, 0, the input 1 gives 1
        // + 3 * 1 = 4.
        const float* s = segments + 5 * std::uint64_t{i};
        if (a < s[0]) {
            const float t = a - start;
            return s[1] + s[2] * t + s[3] * t * t + s[4] * t * t * t;
        }
        start = s[0];
    }
    return last;
}
float OpRatio3(ExprCursor& c, ExprContext x) {
    const float a = ContextFloat(x, Word(c));
    const float b = ContextFloat(x, Word(c));
    // Three context floats, the last dividing the product of the others: 6, 4 and 8 give 3. Unlike
    // OpDivide, a zero divisor is not replaced here or in the longer ratios.
    return a * b / ContextFloat(x, Word(c));
}
float OpRatio5(ExprCursor& c, ExprContext x) {
    float v[5];
    for (float& f : v) f = ContextFloat(x, Word(c));
    return v[0] * v[1] * v[2] / (v[3] * v[4]);
}
float OpRatio7(ExprCursor& c, ExprContext x) {
    float v[7];
    for (float& f : v) f = ContextFloat(x, Word(c));
    return v[0] * v[1] * v[2] * v[3] / (v[4] * v[5] * v[6]);
}
float OpMax(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    const float b = EvalScalar(c, x);
    return a < b ? b : a;
}
float OpMaxLiteral(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    const float k = Literal(c);
    return k > a ? k : a;
}
float OpMin(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    const float b = EvalScalar(c, x);
    return a < b ? a : b;
}
float OpMinLiteral(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    const float k = Literal(c);
    // A NaN argument fails the comparison, so the literal is returned.
    return k > a ? a : k;
}
float OpLength(ExprCursor& c, ExprContext x) {
    float buffer[4];
    // Read the result through v and not through buffer: for a variable or a register, EvalVector
    // returns the existing address and leaves the buffer unwritten.
    const float* v = EvalVector(c, x, buffer);
    return std::sqrt(Dot3(v, v));
}
float OpLengthSquared(ExprCursor& c, ExprContext x) {
    float buffer[4];
    const float* v = EvalVector(c, x, buffer);
    return Dot3(v, v);
}
float OpDot(ExprCursor& c, ExprContext x) {
    float b1[4];
    // Each operand has a buffer of its own, because the first result must survive the evaluation
    // of the second.
    float b2[4];
    const float* v1 = EvalVector(c, x, b1);
    const float* v2 = EvalVector(c, x, b2);
    return Dot3(v1, v2);
}
float DistanceSquared(ExprCursor& c, ExprContext x) {
    float b1[4];
    float b2[4];
    const float* v1 = EvalVector(c, x, b1);
    const float* v2 = EvalVector(c, x, b2);
    const float d[3] = {v1[0] - v2[0], v1[1] - v2[1], v1[2] - v2[2]};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}
float OpDistance(ExprCursor& c, ExprContext x) { return std::sqrt(DistanceSquared(c, x)); }
float OpDistanceSquared(ExprCursor& c, ExprContext x) { return DistanceSquared(c, x); }
float OpStatement(ExprCursor& c, ExprContext x) {
    // The statement runs first, so the scalar after it sees its effects. Only the scalar's value
    // is returned.
    EvalStatement(c, x);
    return EvalScalar(c, x);
}
float OpSelfRelative(ExprCursor& c, ExprContext x) {
    // The new context applies to the nested expression alone; x is unchanged for the caller's
    // later operands.
    const ExprContext inner = SelfRelative(x, Word(c));
    return EvalScalar(c, inner);
}
float OpOctaves(ExprCursor& c, ExprContext x) {
    const float a = EvalScalar(c, x);
    const float k = Literal(c);
    const std::uint32_t n = Word(c);
    const float ws = Literal(c);
    const float wc = Literal(c);
    float s = 0.0f;
    float co = 1.0f;
    SinCos(k * a, &s, &co);
    float sum = ws * s + wc * co;
    float weight = 1.0f;
    for (std::uint32_t i = 1; i < n; ++i) {
        weight *= 0.5f;
        // Double-angle formulas give the next octave from the current pair, so the sine and cosine
        // are computed only once. Both new values are taken from the old pair before either is
        // stored. With n = 3 the angles are k * a, twice and four times that, weighted 1, 0.5 and
        // 0.25.
        const float nextCos = 2.0f * co * co - 1.0f;
        const float nextSin = 2.0f * s * co;
        co = nextCos;
        s = nextSin;
        sum += weight * (ws * s + wc * co);
    }
    return sum;
}
float OpPointerField(ExprCursor& c, ExprContext x) {
    const ExprContext inner = PointerField(x, Word(c));
    return EvalScalar(c, inner);
}

// The position is the opcode stored in effect data, so entries must keep their order and match the
// load check's scalar operand table. A shorter list would still compile and leave null entries at
// the end.
constexpr std::array<ScalarOp, kScalarOpcodeCount> kScalarOps = {
    OpLiteral,         OpVariable,      OpRandom,        OpNoise,           OpSignedNoise,  OpLet,
    OpBind,            OpNegate,        OpWrap,          OpWrapLiteral,     OpAdd,          OpAddLiteral,
    OpSubtract,        OpMultiply,      OpMultiplyLiteral, OpDivide,        OpSum,          OpProduct,
    OpSquare,          OpCube,          OpPolynomial,    OpSquareRoot,      OpSine,         OpCosine,
    OpTangent,         OpExp,           OpLog,           OpIfNotNegative,   OpSelect<false>, OpSelect<true>,
    OpCurve,           OpCubicCurve,    OpRatio3,        OpRatio5,          OpRatio7,       OpMax,
    OpMaxLiteral,      OpMin,           OpMinLiteral,    OpLength,          OpLengthSquared, OpDot,
    OpDistance,        OpDistanceSquared, OpStatement,   OpSelfRelative,    OpOctaves,      OpPointerField,
};

const std::uint32_t* RecordWords(const void* record) { return static_cast<const std::uint32_t*>(record); }

}  // namespace

std::span<const ScalarOp> ScalarOpcodes() { return kScalarOps; }

float EvalScalar(ExprCursor& cursor, ExprContext context) {
    const std::uint32_t op = *cursor++;
    // An opcode past the table evaluates to 0 rather than calling outside it.
    if (op >= kScalarOps.size()) return 0.0f;
    // The operation receives the cursor on its first operand and must leave it after its last,
    // since the enclosing operation reads on from there.
    return kScalarOps[op](cursor, context);
}

float EvaluateScalar(const void* expression, const void* context) {
    // The cursor is a local copy, so the caller's pointer stays at the start of the expression.
    ExprCursor cursor = static_cast<ExprCursor>(expression);
    return EvalScalar(cursor, static_cast<ExprContext>(context));
}

void EvaluateVector(const void* expression, const void* context, S_VECTOR4& out) {
    ExprCursor cursor = static_cast<ExprCursor>(expression);
    (void)EvalVector(cursor, static_cast<ExprContext>(context), &out.x);
}

void EvaluateMatrix(const void* expression, const void* context, S_MATRIX& out) {
    ExprCursor cursor = static_cast<ExprCursor>(expression);
    (void)EvalMatrix(cursor, static_cast<ExprContext>(context), &out.m[0][0]);
}

S_EXPRESSION_REGISTERS& ExpressionRegisters() { return *reinterpret_cast<S_EXPRESSION_REGISTERS*>(Registers()); }

void PrepareExpression(const void* /*expression*/) { SeedValueTable(0); }

bool DecodeSimpleParameter(const void* record, S_SIMPLE_PARAMETER* out) {
    // Three words are the record's 12-byte header; the expression's opcode is w[0].
    const std::uint32_t* w = RecordWords(record) + 3;
    std::int32_t offset = -1;
    // Opcode 13 is the multiply and 1 the variable. Only a variable on the left is recognised: the
    // words 13, 1, 8, 0, f decode to value f with offset 8, while a literal times a variable is
    // refused.
    if (w[0] == 13) {
        if (w[1] != 1) return false;
        offset = static_cast<std::int32_t>(w[2]);
        w += 3;
    }
    if (w[0] == 0) {
        *out = {std::bit_cast<float>(w[1]), 0.0f, offset};
        return true;
    }
    // Opcode 2 is the random draw, with its centre first and its range second, in the order
    // OpRandom reads them.
    if (w[0] == 2) {
        *out = {std::bit_cast<float>(w[1]), std::bit_cast<float>(w[2]), offset};
        return true;
    }
    return false;
}

bool EncodeSimpleParameter(void* record, float value, float range) {
    std::uint32_t* w = static_cast<std::uint32_t*>(record) + 3;
    if (w[0] == 13) {
        if (w[1] != 1) return false;
        // Steps over the multiply, the variable opcode and its offset, so the scaling variable is
        // kept and only the numbers behind it change.
        w += 3;
    }
    if (w[0] == 0) {
        w[1] = std::bit_cast<std::uint32_t>(value);
        return true;
    }
    if (w[0] == 2) {
        w[1] = std::bit_cast<std::uint32_t>(value);
        w[2] = std::bit_cast<std::uint32_t>(range);
        return true;
    }
    return false;
}

bool IsConstantMatrixParameter(const void* record) {
    const std::uint32_t* w = RecordWords(record);
    // Matrix opcode 0 copies its operand and opcode 1 yields inline floats, so these two words
    // identify a copied literal.
    return w[1] == kMatrixParameterKind && w[3] == 0 && w[4] == 1;
}

float* GetConstantMatrixLiteral(void* record) {
    // The 12-byte header and the two opcodes put the displacement word at byte 20. The
    // displacement is signed and counts bytes from that word itself: 4 means the floats start
    // right after it.
    auto* at = static_cast<std::uint8_t*>(record) + kParameterRecordHead + 8;
    std::int32_t d = 0;
    std::memcpy(&d, at, sizeof d);
    return reinterpret_cast<float*>(at + d);
}

namespace test_hooks {

void ResetExpressionRegisters() { ExpressionRegisters() = S_EXPRESSION_REGISTERS{}; }

}  // namespace test_hooks

}  // namespace vhgl
