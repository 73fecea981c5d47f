// Effect expressions: one stream per opcode of every table evaluated against a fixed context, the
// cases of the opcodes that select, skip, bind and wrap, the registers, the simple-parameter
// helpers and the load check. Streams are written with the builder's assembler.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/block_pool.h"
#include "engine/effect/effect_expression.h"
#include "engine/effect/effect_object.h"
#include "engine/effect/particle_items.h"
#include "engine/io/input_stream.h"
#include "engine/effect/effect_random.h"
#include "engine/system/matrix.h"
#include "tests/engine/effect/effect_fixture.h"
#include "tools/databuild/fx_expression.h"
#include "tools/databuild/g1fx_writer.h"

namespace {

using vhgl::ExprType;

// Checks the expression evaluator by assembling notation text into 32-bit words, running them
// against a fixed context, and comparing both the value and the place where the cursor stops. An
// evaluator takes the cursor by reference and moves it past its own operands, so a wrong word
// count would misread whatever follows. The stream check is held to the same lengths, then tried
// alone and through the loading of a whole effect file. The register file and the random state are
// shared by the evaluators, so tests set them before relying on fixed values.
std::vector<std::uint32_t> Assemble(ExprType type, const std::string& text) {
    std::vector<std::uint32_t> words;
    std::string error;
    EXPECT_TRUE(databuild::AssembleExpression(type, text, &words, &error)) << text << ": " << error;
    return words;
}

// Floats travel in a stream as their bit pattern, so reading or building one is a bit cast and not
// a conversion.
float Bits(std::uint32_t w) { return std::bit_cast<float>(w); }
std::uint32_t Word(float f) { return std::bit_cast<std::uint32_t>(f); }

void WriteSource(const void* source, float* out) {
    (void)source;
    const float v[4] = {1.5f, 2.5f, 3.5f, 4.5f};
    std::memcpy(out, v, sizeof v);
}
void NoSource(const void*, float*) {}
// Slot 2 is the operation that yields the vector. The other two do nothing, so a call through the
// wrong slot would leave the result without 1.5, 2.5, 3.5 and 4.5.
constexpr void (*kSourceRow[3])(const void*, float*) = {NoSource, NoSource, WriteSource};

// The context every row reads:
//   0: 2, 3, 5, 7   16: vector (1, 2, 3, 1)   32: vector (0, 1, 0, 0)   48: 0.5, -1, 4, 0.25
//   64: the translation matrix T(1, 2, 3)     128: a self-relative link to 192
//   136: a pointer to the second record       160: a vector source (its row of operations at 168)
//   192: 10, 20, ... 160
// The second record holds 100, 200, ... 1600.
class ExpressionTest : public zorel::test::EffectArenaTest {
protected:
    void SetUp() override {
        EffectArenaTest::SetUp();
        const float head[16] = {2, 3, 5, 7, 1, 2, 3, 1, 0, 1, 0, 0, 0.5f, -1, 4, 0.25f};
        std::memcpy(context_, head, sizeof head);
        const vhgl::S_MATRIX t = Translation(1, 2, 3);
        std::memcpy(context_ + 64, &t, sizeof t);
        const std::int32_t link = 64;
        std::memcpy(context_ + 128, &link, 4);
        const float* second = other_;
        std::memcpy(context_ + 136, &second, sizeof second);
        const void* row = kSourceRow;
        // The operations pointer sits 8 bytes into the source, behind a first pointer-sized slot
        // that stays zero.
        std::memcpy(context_ + 168, &row, sizeof row);
        for (int i = 0; i < 16; ++i) {
            const float v = 10.0f * static_cast<float>(i + 1);
            std::memcpy(context_ + 192 + 4 * i, &v, 4);
            // Ten times the first record's value, so a result shows which record a read went
            // through.
            other_[i] = 10.0f * v;
        }
        // Register word j holds j.
        float* registers = &vhgl::ExpressionRegisters().v[0].x;
        // 48 words are 4 vectors of 4 and 2 matrices of 16, laid end to end: V0 is words 0 to 3,
        // the first matrix starts at 16 and the second at 32. The loop walks the whole file from
        // the address of its first word.
        for (int j = 0; j < 48; ++j) registers[j] = static_cast<float>(j);
        vhgl::PrepareExpression(nullptr);
    }

    static vhgl::S_MATRIX Translation(float x, float y, float z) {
        vhgl::S_MATRIX m = vhgl::MatrixIdentity();
        m.m[3][0] = x;
        m.m[3][1] = y;
        m.m[3][2] = z;
        return m;
    }

    // Evaluates the stream, checks that the load check accepts it and that the cursor ends where
    // the check says the expression ends; the values land in out.
    void Evaluate(ExprType type, const std::string& text, std::vector<float>* out) {
        const std::vector<std::uint32_t> words = Assemble(type, text);
        // The ASSERT and FAIL macros return from the enclosing function, which is why the values
        // leave through a pointer. After such a failure before the switch, out stays empty and the
        // caller has to notice it by the size.
        ASSERT_FALSE(words.empty());
        const auto* begin = reinterpret_cast<const std::uint8_t*>(words.data());
        std::uint32_t length = 0;
        ASSERT_TRUE(vhgl::CheckExpression(type, begin, begin + 4 * words.size(), words.data(), &length)) << text;
        vhgl::ExprCursor cursor = words.data();
        float buffer[16] = {};
        switch (type) {
            case ExprType::kScalar:
                *out = {vhgl::EvalScalar(cursor, context_)};
                break;
            case ExprType::kVector: {
                // A bare reference returns an address inside the context or the registers instead
                // of filling buffer, so the values are read through v.
                const float* v = vhgl::EvalVector(cursor, context_, buffer);
                *out = {v, v + 4};
                break;
            }
            case ExprType::kMatrix: {
                const float* m = vhgl::EvalMatrix(cursor, context_, buffer);
                *out = {m, m + 16};
                break;
            }
            case ExprType::kPair:
                vhgl::EvalPair(cursor, context_, &buffer[0], &buffer[1]);
                *out = {buffer[0], buffer[1]};
                break;
            default:
                FAIL();
        }
        EXPECT_EQ(cursor - words.data(), static_cast<std::ptrdiff_t>(length)) << text << ": cursor after the expression";
    }

    alignas(16) std::uint8_t context_[256] = {};
    alignas(16) float other_[16] = {};
};

TEST(ExpressionTables, SizesAndNoEmptySlot) {
    EXPECT_EQ(vhgl::ScalarOpcodes().size(), 48u);
    EXPECT_EQ(vhgl::VectorOpcodes().size(), 40u);
    EXPECT_EQ(vhgl::MatrixOpcodes().size(), 20u);
    EXPECT_EQ(vhgl::PairOpcodes().size(), 4u);
    EXPECT_EQ(vhgl::StatementOpcodes().size(), 6u);
    EXPECT_EQ(vhgl::ObjectOpcodes().size(), 5u);
    for (auto op : vhgl::ScalarOpcodes()) EXPECT_NE(op, nullptr);
    for (auto op : vhgl::VectorOpcodes()) EXPECT_NE(op, nullptr);
    for (auto op : vhgl::MatrixOpcodes()) EXPECT_NE(op, nullptr);
    for (auto op : vhgl::PairOpcodes()) EXPECT_NE(op, nullptr);
    for (auto op : vhgl::StatementOpcodes()) EXPECT_NE(op, nullptr);
    for (auto op : vhgl::ObjectOpcodes()) EXPECT_NE(op, nullptr);
    // Every opcode has its operands and a name in the notation, and nothing past the tables.
    for (ExprType type : {ExprType::kScalar, ExprType::kVector, ExprType::kMatrix, ExprType::kPair,
                          ExprType::kStatement, ExprType::kObject}) {
        const int count = vhgl::ExpressionOpcodeCount(type);
        EXPECT_EQ(databuild::ExpressionNames(type).size(), static_cast<std::size_t>(count));
        for (int op = 0; op < count; ++op) EXPECT_NE(vhgl::ExpressionOperands(type, op), nullptr);
        EXPECT_EQ(vhgl::ExpressionOperands(type, count), nullptr);
    }
}

struct Row {
    ExprType type;
    const char* text;
    std::vector<float> expected;
    float tolerance = 1e-6f;
};

// Sum over the octaves of 0.5^i (ws sin 2^i t + wc cos 2^i t).
float Octaves(float theta, int n, float ws, float wc) {
    // Summed in double and rounded once at the end, so the reference itself adds next to no error.
    // Angle and weight change by powers of two, which ldexp applies exactly.
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double a = std::ldexp(static_cast<double>(theta), i);
        sum += std::ldexp(1.0, -i) * (ws * std::sin(a) + wc * std::cos(a));
    }
    return static_cast<float>(sum);
}

// The arguments of var are byte offsets into the context: var 4 is 3, var 48 is 0.5. let and bind
// replace the context for their last operand by the values just bound, at offsets 0, 4 and so on.
// So let(var 8, mul(var 0, var 0)) squares the bound 5 to 25, and bind(1.0, 2.0, sub(var 0, var
// 4)) gives 1 - 2 = -1. rel and ptr switch to another record: rel(128, var 4) follows the link to
// 192 and reads 20 at 196, while ptr(136, var 4) reads 200.
TEST_F(ExpressionTest, EveryOpcodeOfEveryTable) {
    constexpr ExprType S = ExprType::kScalar;
    constexpr ExprType V = ExprType::kVector;
    constexpr ExprType M = ExprType::kMatrix;
    constexpr ExprType P = ExprType::kPair;
    // The length of (1, 2, 3): 1 + 4 + 9 = 14. The fourth component, 1 here, stays out of lengths,
    // distances and dot products.
    const float r14 = std::sqrt(14.0f);
    // Some scalar rows traced: ratio3 multiplies two values and divides by one, 2 x 3 / 5 = 1.2;
    // ratio5 takes three over two, 30 / 14; ratio7 four over three, 210 / 30 = 7. cubic at 0.5
    // gives 1 + 2 x 0.5 + 3 x 0.25 + 4 x 0.125 = 3.25 and holds its end values outside the span. A
    // divisor of 0 is replaced by the smallest normal float, hence the huge quotient and its wide
    // tolerance.
    const Row rows[] = {
        // Scalars, by opcode.
        {S, "lit 1.5", {1.5f}},
        {S, "var 4", {3.0f}},
        {S, "noise(var 48, 2.0, 3)", {vhgl::ValueNoise1(1.0f, 3)}},
        {S, "snoise(var 48, 2.0, 3)", {vhgl::SignedValueNoise1(1.0f, 3)}},
        {S, "let(var 8, mul(var 0, var 0))", {25.0f}},
        {S, "bind(1.0, 2.0, sub(var 0, var 4))", {-1.0f}},
        {S, "neg var 0", {-2.0f}},
        {S, "wrap(-1.0, 3.0)", {2.0f}},
        {S, "wrap(-7.0, var 52)", {0.0f}},
        {S, "wrapc(7.5, 2.0)", {1.5f}},
        {S, "add(var 0, var 4)", {5.0f}},
        {S, "addc(var 0, 0.5)", {2.5f}},
        {S, "sub(var 8, var 0)", {3.0f}},
        {S, "mul(var 0, var 4)", {6.0f}},
        {S, "mulc(var 0, 4)", {8.0f}},
        {S, "div(var 12, var 0)", {3.5f}},
        {S, "div(1.0, 0.0)", {1.0f / 1.1754944e-38f}, 1e31f},
        {S, "sum(1, 2, 3)", {6.0f}},
        {S, "product(var 0, var 4, var 8)", {30.0f}},
        {S, "sq var 4", {9.0f}},
        {S, "cube var 0", {8.0f}},
        {S, "poly(var 0, 1.0, 1.0, 1.0)", {7.0f}},
        {S, "sqrt var 56", {2.0f}},
        {S, "sin 0.5", {vhgl::SinApprox(0.5f)}},
        {S, "cos 0.5", {vhgl::FastCos(0.5f)}},
        {S, "tan 0.5", {static_cast<float>(std::tan(0.5))}},
        {S, "exp 1.0", {static_cast<float>(std::exp(1.0))}},
        {S, "log var 56", {static_cast<float>(std::log(4.0))}},
        {S, "ifpos(var 52, 5.0)", {0.0f}},
        {S, "ifpos(var 0, 5.0)", {5.0f}},
        {S, "select(0.5, 1.0, 5.0, 2.0, 6.0, 7.0)", {5.0f}},
        {S, "select(1.0, 1.0, 5.0, 2.0, 6.0, 7.0)", {6.0f}},  // the limit must be strictly greater
        {S, "select(2.0, 1.0, 5.0, 2.0, 6.0, 7.0)", {7.0f}},
        {S, "selectx(var 0, var 4, 5.0, 10.0, 6.0, 7.0)", {5.0f}},
        {S, "selectx(var 12, var 4, 5.0, 10.0, 6.0, 7.0)", {6.0f}},
        {S, "curve(-1.0, 0.0, 10.0, 1.0, 20.0)", {10.0f}},
        {S, "curve(0.5, 0.0, 10.0, 1.0, 20.0)", {15.0f}},
        {S, "curve(3.0, 0.0, 10.0, 1.0, 20.0)", {20.0f}},
        {S, "cubic(var 48, 0.0, 1.0, 1.0, 2.0, 3.0, 4.0, 9.0)", {3.25f}},
        {S, "cubic(-1.0, 0.0, 1.0, 1.0, 2.0, 3.0, 4.0, 9.0)", {1.0f}},
        {S, "cubic(2.0, 0.0, 1.0, 1.0, 2.0, 3.0, 4.0, 9.0)", {9.0f}},
        {S, "ratio3 0 4 8", {1.2f}},
        {S, "ratio5 0 4 8 12 0", {30.0f / 14.0f}},
        {S, "ratio7 0 4 8 12 0 4 8", {7.0f}},
        {S, "max(var 0, var 4)", {3.0f}},
        {S, "maxc(var 0, 1.0)", {2.0f}},
        {S, "min(var 0, var 4)", {2.0f}},
        {S, "minc(var 0, 1.0)", {1.0f}},
        {S, "len var 16", {r14}},
        {S, "len2 var 16", {14.0f}},
        {S, "dot(var 16, var 32)", {2.0f}},
        {S, "dist(var 16, var 32)", {std::sqrt(11.0f)}},
        {S, "dist2(var 16, var 32)", {11.0f}},
        {S, "do(setv0(copy(var 16)), len2 v0)", {14.0f}},
        {S, "rel(128, var 4)", {20.0f}},
        {S, "octaves(var 48, 2.0, 3, 1.0, 0.5)", {Octaves(1.0f, 3, 1.0f, 0.5f)}, 2e-6f},
        {S, "ptr(136, var 4)", {200.0f}},
        // Vectors.
        {V, "copy(var 16)", {1, 2, 3, 1}},
        {V, "copy(data[1 2 3 4])", {1, 2, 3, 4}},
        {V, "norm(vec(3.0, 0.0, 4.0, 9.0))", {0.6f, 0, 0.8f, 9}},
        {V, "add(var 16, var 32)", {1, 3, 3, 1}},
        {V, "sub(var 16, var 32)", {1, 1, 3, 1}},
        {V, "sumk(var 16, 2.0, var 32, 3.0)", {2, 7, 6, 2}},
        {V, "sum(var 16, var 0, var 32, var 4)", {2, 7, 6, 2}},
        {V, "scale(var 16, var 0)", {2, 4, 6, 2}},
        {V, "scalec(var 16, 0.5)", {0.5f, 1, 1.5f, 0.5f}},
        {V, "cross(vec(1, 0, 0, 0), vec(0, 1, 0, 0))", {0, 0, 1, 0}},
        {V, "xform(var 16, var 64)", {2, 4, 6, 1}},
        {V, "project(var 16, var 32)", {0, 2, 0, 1}},
        {V, "projectat(var 16, var 32, vec(1, 1, 1, 0))", {1, 2, 1, 1}},
        {V, "reject(var 16, var 32)", {1, 0, 3, 1}},
        {V, "rejectat(var 16, var 32, vec(1, 1, 1, 0))", {1, 1, 3, 1}},
        {V, "mul(var 16, var 16)", {1, 4, 9, 1}},
        {V, "rotate(vec(1, 0, 0, 0), vec(0, 1, 0, 0), pair(0, 1))", {0, 0, -1, 0}},  // a quarter turn about +y
        {V, "rotateat(vec(2, 0, 0, 5), vec(0, 1, 0, 0), vec(1, 0, 0, 0), pair(0, 1))", {1, 0, -1, 5}},
        {V, "vec(1, 2, 3, 4)", {1, 2, 3, 4}},
        {V, "polar(pair(1, 0), pair(0, 1), 2.0, 7)", {0, 0, 2, 7}},  // azimuth 0, polar angle 90 degrees
        {V, "cyl(pair(0, 1), 3.0, 2.0, 1)", {2, 3, 0, 1}},
        {V, "select(var 0, 1.0, vec(1, 0, 0, 0), 3.0, vec(0, 1, 0, 0), vec(0, 0, 1, 0))", {0, 1, 0, 0}},
        {V, "selectx(var 0, var 4, vec(1, 0, 0, 0), vec(0, 0, 1, 0))", {1, 0, 0, 0}},
        {V, "copy v0", {0, 1, 2, 3}},
        {V, "copy v1", {4, 5, 6, 7}},
        {V, "copy v2", {8, 9, 10, 11}},
        {V, "copy v3", {12, 13, 14, 15}},
        {V, "copy m0r0", {16, 17, 18, 19}},
        {V, "copy m0r1", {20, 21, 22, 23}},
        {V, "copy m0r2", {24, 25, 26, 27}},
        {V, "copy m0r3", {28, 29, 30, 31}},
        {V, "copy m1r0", {32, 33, 34, 35}},
        {V, "copy m1r1", {36, 37, 38, 39}},
        {V, "copy m1r2", {40, 41, 42, 43}},
        {V, "copy m1r3", {44, 45, 46, 47}},
        {V, "do(setv2(vec(9, 8, 7, 6)), copy v2)", {9, 8, 7, 6}},
        {V, "rel(128, copy(var 0))", {10, 20, 30, 40}},
        {V, "source(addr 160)", {1.5f, 2.5f, 3.5f, 4.5f}},
        {V, "ptr(136, copy(var 16))", {500, 600, 700, 800}},
        // Matrices.
        {M, "copy(var 64)", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}},
        {M, "copy(data[1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16])", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {M, "identity", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {M, "mul(var 64, var 64)", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 4, 6, 1}},
        {M, "scale(identity, vec(2, 3, 4, 5))", {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5}},
        {M, "rotate(identity, vec(0, 1, 0, 0), pair(0, 1))", {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
        {M, "translate(identity, vec(1, 2, 3, 0))", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}},
        {M, "diag(vec(2, 3, 4, 9))", {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}},
        {M, "rot(vec(0, 2, 0, 0), pair(0, 1))", {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},  // normalised
        {M, "inverse(var 64)", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1}},
        {M, "transpose(var 64)", {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}},
        {M, "rows(copy(var 16), copy(var 32), copy(vec(0, 0, 1, 0)), copy(vec(5, 6, 7, 8)))",
         {1, 2, 3, 1, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 8}},
        {M, "select(var 0, 3.0, identity, copy(var 64))", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {M, "selectx(var 0, var 0, identity, copy(var 64))", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}},
        {M, "copy m0", {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
        {M, "copy m1", {32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47}},
        {M, "do(setm1(identity), copy m1)", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {M, "rel(128, copy(var 0))", {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160}},
        {M, "ptr(136, copy(var 0))",
         {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600}},
        // Angle pairs (cosine, sine).
        {P, "pair(0.5, 0.25)", {0.5f, 0.25f}},
        {P, "angle 0.5", {std::cos(0.5f), std::sin(0.5f)}, 4e-7f},
        {P, "angle 7.0", {std::cos(0.71681452f), std::sin(0.71681452f)}, 4e-7f},  // the remainder by a turn
        {P, "angle -7.0", {std::cos(0.71681452f), -std::sin(0.71681452f)}, 4e-7f},
        {P, "between(var 16, var 32)", {2.0f / r14, std::sqrt(1.0f - 4.0f / 14.0f)}},
        {P, "betweenu(var 32, vec(0, 1, 0, 0))", {1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Each row sees the same registers.
        float* registers = &vhgl::ExpressionRegisters().v[0].x;
        // Rows with setv or setm write to the registers, and the plain register rows expect word j
        // to hold j, so the file is refilled before the next row.
        for (int j = 0; j < 48; ++j) registers[j] = static_cast<float>(j);
        std::vector<float> got;
        Evaluate(row.type, row.text, &got);
        // Evaluate returns early when one of its own assertions fails; got is then empty, and this
        // stops the test before the values are compared.
        ASSERT_EQ(got.size(), row.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], row.expected[i], row.tolerance) << i;
    }
}

TEST_F(ExpressionTest, StatementsAndObjectReferences) {
    const struct {
        const char* text;
        int firstWord;  // in the register file
        std::vector<float> expected;
    } statements[] = {
        {"setv0(copy(var 16))", 0, {1, 2, 3, 1}},
        {"setv1(copy(var 32))", 4, {0, 1, 0, 0}},
        {"setv2(vec(1, 2, 3, 4))", 8, {1, 2, 3, 4}},
        {"setv3(add(var 16, var 16))", 12, {2, 4, 6, 2}},
        {"setm0(copy(var 64))", 16, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}},
        {"setm1(identity)", 32, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        // An operand that yields a reference leaves the register as it was.
        {"setv1(var 16)", 4, {0, 0, 0, 0}},
    };
    for (const auto& s : statements) {
        SCOPED_TRACE(s.text);
        // Zeroed between statements, so a value left by an earlier one cannot pass for this one's
        // result. It also gives the last case its expected zeros.
        vhgl::test_hooks::ResetExpressionRegisters();
        const std::vector<std::uint32_t> words = Assemble(ExprType::kStatement, s.text);
        vhgl::ExprCursor cursor = words.data();
        vhgl::EvalStatement(cursor, context_);
        EXPECT_EQ(cursor, words.data() + words.size());
        const float* registers = &vhgl::ExpressionRegisters().v[0].x;
        for (std::size_t i = 0; i < s.expected.size(); ++i) EXPECT_EQ(registers[s.firstWord + i], s.expected[i]) << i;
    }

    // What separates the forms: field loads the pointer stored at the offset, addr gives the
    // offset's own address, and link follows the self-relative distance. Nested in rel or ptr, the
    // offset counts from the record reached, so rel(128, addr 4) is 192 + 4 = 196 from the
    // context.
    const struct {
        const char* text;
        const void* expected;
    } objects[] = {
        {"field 136", other_},
        {"addr 16", context_ + 16},
        {"rel(128, addr 4)", context_ + 196},
        {"ptr(136, addr 16)", reinterpret_cast<const std::uint8_t*>(other_) + 16},
        {"link 128", context_ + 192},
    };
    for (const auto& o : objects) {
        SCOPED_TRACE(o.text);
        const std::vector<std::uint32_t> words = Assemble(ExprType::kObject, o.text);
        vhgl::ExprCursor cursor = words.data();
        EXPECT_EQ(vhgl::EvalObject(cursor, context_), o.expected);
        EXPECT_EQ(cursor, words.data() + words.size());
    }
}

// The early streams are spelled as raw numbers, which pins the opcode values without the
// assembler.
TEST_F(ExpressionTest, TheEvaluatorsCasesWordForWord) {
    // [0][1.5]: two words.
    const std::uint32_t literal[] = {0, Word(1.5f), 99};
    // The 99 behind the literal is not part of it; the cursor has to stop in front of it.
    vhgl::ExprCursor cursor = literal;
    EXPECT_EQ(vhgl::EvalScalar(cursor, context_), 1.5f);
    EXPECT_EQ(cursor, literal + 2);

    // [2][10.0][2.0]: one draw per evaluation, within [8, 12].
    const std::uint32_t random[] = {2, Word(10.0f), Word(2.0f)};
    for (int i = 0; i < 50; ++i) {
        // One draw turns the state into the old one times 69069 plus 1, modulo 2^32. Comparing
        // against that single step shows that an evaluation draws exactly once.
        const std::uint32_t before = vhgl::GetEffectRandomState();
        cursor = random;
        const float v = vhgl::EvalScalar(cursor, context_);
        EXPECT_EQ(cursor, random + 3);
        EXPECT_EQ(vhgl::GetEffectRandomState(), before * 69069u + 1u);
        EXPECT_GE(v, 8.0f);
        EXPECT_LE(v, 12.0f);
    }
    // From state 0 the draw is 1 >> 16 = 0: centre - range.
    vhgl::test_hooks::SetEffectRandomState(0);
    cursor = random;
    EXPECT_EQ(vhgl::EvalScalar(cursor, context_), 8.0f);
    EXPECT_EQ(vhgl::GetEffectRandomState(), 1u);

    // A bare variable reference returns the context's address and leaves the buffer untouched;
    // copied, it fills the buffer.
    float buffer[4] = {-1, -1, -1, -1};
    // The buffer holds -1, a value the context vector (1, 2, 3, 1) does not contain, so a write to
    // it would show.
    const std::uint32_t bare[] = {2, 16};
    cursor = bare;
    EXPECT_EQ(vhgl::EvalVector(cursor, context_, buffer), reinterpret_cast<const float*>(context_ + 16));
    EXPECT_EQ(cursor, bare + 2);
    EXPECT_EQ(buffer[0], -1.0f);
    const std::uint32_t copied[] = {0, 2, 16};
    cursor = copied;
    EXPECT_EQ(vhgl::EvalVector(cursor, context_, buffer), buffer);
    EXPECT_EQ(cursor, copied + 3);
    EXPECT_EQ(buffer[1], 2.0f);

    // [0][0][2][16] puts the vector at context + 16 into V0; vector opcode 24 then returns V0.
    const std::uint32_t statement[] = {0, 0, 2, 16};
    cursor = statement;
    vhgl::EvalStatement(cursor, context_);
    EXPECT_EQ(cursor, statement + 4);
    const std::uint32_t v0[] = {24};
    cursor = v0;
    const float* read = vhgl::EvalVector(cursor, context_, buffer);
    // The register opcode returns the register's address and not a copy, so what read points to
    // changes when a later statement writes V0.
    EXPECT_EQ(read, &vhgl::ExpressionRegisters().v[0].x);
    EXPECT_EQ(read[2], 3.0f);

    // Opcode 16 with a count of 0 reads one operand; the binding frame of opcode 6.
    const std::uint32_t sumZero[] = {16, 0, 0, Word(4.0f)};
    // At run time a count of 0 still consumes the literal, 4 words in all. The stream check turns
    // such a count away before it gets this far.
    cursor = sumZero;
    EXPECT_EQ(vhgl::EvalScalar(cursor, context_), 4.0f);
    EXPECT_EQ(cursor, sumZero + 4);
    const std::uint32_t binding[] = {6, 2, 0, Word(1.0f), 0, Word(2.0f), 12, 1, 0, 1, 4};
    // Traced: opcode 6 with 2 values binds 1.0 and 2.0, then 12 subtracts what opcode 1 finds at
    // offsets 0 and 4 of the frame. That is 1 - 2 = -1 in 2 + 4 + 1 + 4 = 11 words.
    cursor = binding;
    EXPECT_EQ(vhgl::EvalScalar(cursor, context_), -1.0f);
    EXPECT_EQ(cursor, binding + 11);

    // Matrix rows: a bare variable reference leaves its row of the buffer as it was.
    float matrix[16];
    // -5 marks the elements not written. Row 1 is the bare var 32, so elements 4 to 7 keep the
    // mark while rows 0, 2 and 3 are copied in.
    for (float& f : matrix) f = -5.0f;
    const std::vector<std::uint32_t> rows =
        Assemble(ExprType::kMatrix, "rows(copy(var 16), var 32, copy(vec(0, 0, 1, 0)), copy(var 16))");
    cursor = rows.data();
    EXPECT_EQ(vhgl::EvalMatrix(cursor, context_, matrix), matrix);
    EXPECT_EQ(matrix[0], 1.0f);
    EXPECT_EQ(matrix[4], -5.0f);
    EXPECT_EQ(matrix[7], -5.0f);
    EXPECT_EQ(matrix[10], 1.0f);
    EXPECT_EQ(matrix[15], 1.0f);

    // The owners' forms read their buffer: an outermost reference leaves it as it was.
    vhgl::S_VECTOR4 v{9, 9, 9, 9};
    vhgl::EvaluateVector(Assemble(ExprType::kVector, "var 16").data(), context_, v);
    EXPECT_EQ(v.x, 9.0f);
    // These forms give their caller nothing but the buffer, so a parameter that takes its vector
    // straight from the context needs the copy around it.
    vhgl::EvaluateVector(Assemble(ExprType::kVector, "copy(var 16)").data(), context_, v);
    EXPECT_EQ(v.z, 3.0f);
    vhgl::S_MATRIX m = vhgl::MatrixIdentity();
    vhgl::EvaluateMatrix(Assemble(ExprType::kMatrix, "var 64").data(), context_, m);
    EXPECT_EQ(m.m[3][0], 0.0f);
    vhgl::EvaluateMatrix(Assemble(ExprType::kMatrix, "mul(var 64, var 64)").data(), context_, m);
    EXPECT_EQ(m.m[3][0], 2.0f);
}

TEST_F(ExpressionTest, WrapsEndByTheLoopOrByTheRemainder) {
    // Stepping by the period is the normal way: 7.5 - 2 - 2 - 2 = 1.5 and -1 + 3 = 2. At 1e9
    // neighbouring floats are 64 apart, so taking off 1 changes nothing and the loop could not
    // end; the remainder takes over. For -1e9 and 3 the remainder is -1, and adding the period
    // gives 2.
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {"wrap(-1.0, 3.0)", 2.0f},
        {"wrapc(7.5, 2.0)", 1.5f},       // by the loop
        {"wrap(7.5, -2.0)", 1.5f},       // the period is the absolute value
        {"wrap(5.0, 0.0)", 0.0f},        // a zero period: 0
        {"wrap(-5.0, 0.0)", 0.0f},
        {"wrap(1e9, 1.0)", 0.0f},        // one step changes nothing: the remainder
        {"wrap(-1e9, 3.0)", std::fmod(-1e9f, 3.0f) + 3.0f},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint32_t> words = Assemble(ExprType::kScalar, c.text);
        EXPECT_FLOAT_EQ(vhgl::EvaluateScalar(words.data(), context_), c.expected) << c.text;
    }
    // An infinite value ends too.
    const std::uint32_t infinite[] = {8, 0, Word(INFINITY), 0, Word(2.0f)};
    // Infinity less 2 is still infinity, so this too goes to the remainder, and the remainder of
    // infinity is not a number.
    EXPECT_TRUE(std::isnan(vhgl::EvaluateScalar(infinite, context_)));
    // The loop's float arithmetic, not a remainder: 0.1 taken off 0.7 by steps.
    const std::uint32_t steps[] = {9, 0, Word(0.7f), Word(0.1f)};
    float expected = 0.7f;
    while (expected >= 0.1f) expected -= 0.1f;
    // Exact equality, because the rounding at the single steps is part of the result. A remainder
    // taken in one go can end on different low bits.
    EXPECT_EQ(vhgl::EvaluateScalar(steps, context_), expected);
}

TEST(SimpleParameters, FourShapesAndRefusedOnes) {
    // The decoder knows four shapes: a literal, a random value, and either of them multiplied by a
    // variable. It returns value, range and the variable's byte offset, with -1 where there is no
    // variable and a range of 0 where nothing is random.
    const struct {
        const char* text;
        bool recognised;
        vhgl::S_SIMPLE_PARAMETER expected;
    } cases[] = {
        {"lit 3.0", true, {3.0f, 0.0f, -1}},
        {"rand(5.0, 1.0)", true, {5.0f, 1.0f, -1}},
        {"mul(var 32, lit 2.5)", true, {2.5f, 0.0f, 32}},
        {"mul(var 32, rand(5.0, 1.0))", true, {5.0f, 1.0f, 32}},
        {"add(1.0, 2.0)", false, {}},
        {"mul(lit 2.0, lit 3.0)", false, {}},  // the first operand is not a variable
        {"mul(var 0, var 4)", false, {}},
        {"neg 1.0", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::uint32_t> record;
        std::string error;
        ASSERT_TRUE(databuild::AssembleParameterRecord(ExprType::kScalar, 0, c.text, &record, &error)) << error;
        vhgl::S_SIMPLE_PARAMETER got{-9.0f, -9.0f, -9};
        EXPECT_EQ(vhgl::DecodeSimpleParameter(record.data(), &got), c.recognised);
        if (!c.recognised) {
            EXPECT_EQ(got.variableOffset, -9);
            // A refused encode must not leave the record half written, so its words are compared
            // with a copy.
            const std::vector<std::uint32_t> before = record;
            EXPECT_FALSE(vhgl::EncodeSimpleParameter(record.data(), 7.0f, 9.0f));
            EXPECT_EQ(record, before);
            continue;
        }
        EXPECT_EQ(got.value, c.expected.value);
        EXPECT_EQ(got.range, c.expected.range);
        EXPECT_EQ(got.variableOffset, c.expected.variableOffset);
        // Written in place, read back; a literal ignores the range.
        ASSERT_TRUE(vhgl::EncodeSimpleParameter(record.data(), 7.0f, 9.0f));
        ASSERT_TRUE(vhgl::DecodeSimpleParameter(record.data(), &got));
        EXPECT_EQ(got.value, 7.0f);
        // The two shapes without rand have no word for a range, so the 9.0 is dropped and reads
        // back as 0.
        EXPECT_EQ(got.range, c.expected.range == 0.0f ? 0.0f : 9.0f);
    }
    // [0][3.0] encoded with (7.0, 9.0) is [0][7.0].
    std::uint32_t literal[] = {0, 0, 0, 0, Word(3.0f), 0xABCD};
    // The record has 3 header words, then opcode 0 at word 3 and its value at word 4. 0xABCD
    // behind it would show a write that goes one word too far.
    ASSERT_TRUE(vhgl::EncodeSimpleParameter(literal, 7.0f, 9.0f));
    EXPECT_EQ(Bits(literal[4]), 7.0f);
    EXPECT_EQ(literal[5], 0xABCDu);

    // Constant matrices: the value kind 2 and a copy of an inline literal.
    std::vector<std::uint32_t> constant;
    std::string error;
    ASSERT_TRUE(databuild::AssembleParameterRecord(
        ExprType::kMatrix, vhgl::kMatrixParameterKind, "copy(data[1 0 0 0 0 1 0 0 0 0 1 0 4 5 6 1])", &constant, &error));
    EXPECT_TRUE(vhgl::IsConstantMatrixParameter(constant.data()));
    float* m = vhgl::GetConstantMatrixLiteral(constant.data());
    // Word 6 follows the 3 header words and the 3 words of copy, data and displacement.
    EXPECT_EQ(m, reinterpret_cast<float*>(constant.data() + 6));
    EXPECT_EQ(m[12], 4.0f);
    EXPECT_EQ(m[14], 6.0f);
    const struct {
        std::uint32_t kind;
        const char* text;
    } notConstant[] = {
        {0, "copy(data[1 0 0 0 0 1 0 0 0 0 1 0 4 5 6 1])"},  // not a matrix parameter
        {vhgl::kMatrixParameterKind, "copy(var 0)"},
        {vhgl::kMatrixParameterKind, "identity"},
    };
    for (const auto& c : notConstant) {
        std::vector<std::uint32_t> record;
        ASSERT_TRUE(databuild::AssembleParameterRecord(ExprType::kMatrix, c.kind, c.text, &record, &error));
        EXPECT_FALSE(vhgl::IsConstantMatrixParameter(record.data())) << c.text;
    }
}

// Checks a stream alone, with the stream itself as the whole block: what lies past its last word
// counts as outside.
bool Check(ExprType type, const std::vector<std::uint32_t>& words) {
    const auto* begin = reinterpret_cast<const std::uint8_t*>(words.data());
    return vhgl::CheckExpression(type, begin, begin + 4 * words.size(), words.data());
}

TEST(ExpressionCheck, RefusesWhatTheEvaluatorCannotRunAndTakesItCorrected) {
    // The corrected text stays close to the refused one, so the refusal can be laid to the named
    // cause. A binding frame has 8 floats, 32 bytes: a scalar may start at 28 but not at 32, and a
    // vector, 16 bytes long, at 16 but not at 20, where it would end at 36. The limit is the
    // frame's size and not the count bound, so let(1.0, var 28) passes with one value bound.
    const struct {
        const char* name;
        ExprType type;
        const char* refused;
        const char* corrected;
    } cases[] = {
        {"nine bound values", ExprType::kScalar, "bind(1, 2, 3, 4, 5, 6, 7, 8, 9, var 0)",
         "bind(1, 2, 3, 4, 5, 6, 7, 8, var 28)"},
        {"a zero literal period", ExprType::kScalar, "wrapc(var 0, 0.0)", "wrapc(var 0, 2.0)"},
        {"a negative literal period", ExprType::kScalar, "wrapc(var 0, -2.0)", "wrapc(var 0, 2.0)"},
        {"a sum of none", ExprType::kScalar, "sum()", "sum(1.0)"},
        {"a curve of no points", ExprType::kScalar, "curve(var 0)", "curve(var 0, 1, 2)"},
        {"no octaves", ExprType::kScalar, "octaves(var 0, 1.0, 0, 1.0, 1.0)", "octaves(var 0, 1.0, 1, 1.0, 1.0)"},
        {"a weighted sum of none", ExprType::kVector, "sumk()", "sumk(var 0, 1.0)"},
        {"an opcode beyond the scalars", ExprType::kScalar, "add(var 0, op48)", "add(var 0, op47(0, var 0))"},
        {"an opcode beyond the vectors", ExprType::kVector, "op40", "op39(0, var 0)"},
        {"an opcode beyond the matrices", ExprType::kMatrix, "mul(identity, op20)", "mul(identity, op19(0, identity))"},
        {"an opcode beyond the pairs", ExprType::kPair, "op4", "op3(var 0, var 16)"},
        {"an opcode beyond the statements", ExprType::kScalar, "do(op6, 1.0)", "do(op5(identity), 1.0)"},
        {"an opcode beyond the references", ExprType::kVector, "source(op5)", "source(op4 0)"},
        {"a read past the binding frame", ExprType::kScalar, "let(1.0, var 32)", "let(1.0, var 28)"},
        {"a vector past the binding frame", ExprType::kScalar, "let(1.0, len var 20)", "let(1.0, len var 16)"},
        {"a link out of the binding frame", ExprType::kScalar, "let(1.0, ptr(0, var 0))", "ptr(0, let(1.0, var 0))"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Check(c.type, Assemble(c.type, c.refused))) << c.name;
        EXPECT_TRUE(Check(c.type, Assemble(c.type, c.corrected))) << c.name;
    }

    // Skips, totals and displacements that leave the stream, or skips that disagree with what they
    // cover.
    std::vector<std::uint32_t> branch = Assemble(ExprType::kScalar, "ifpos(var 0, add(1.0, 2.0))");
    // The words are the opcode, the operand's two, the skip at index 3, then add with two
    // literals, 5 words long.
    ASSERT_TRUE(Check(ExprType::kScalar, branch));
    branch[3] = 100;
    EXPECT_FALSE(Check(ExprType::kScalar, branch)) << "a skip past the block";
    // 4 is inside the block but one word short of those 5, so skipping the branch would resume on
    // the literal 2.0 as if it were an opcode.
    branch[3] = 4;
    EXPECT_FALSE(Check(ExprType::kScalar, branch)) << "a skip shorter than its expression";
    std::vector<std::uint32_t> selection = Assemble(ExprType::kScalar, "select(var 0, 1.0, 5.0, 7.0)");
    ASSERT_TRUE(Check(ExprType::kScalar, selection));
    // Index 4 holds the count of words that follow it; one more reaches past the end.
    selection[4] += 1;
    EXPECT_FALSE(Check(ExprType::kScalar, selection)) << "a total past the block";
    std::vector<std::uint32_t> inline4 = Assemble(ExprType::kVector, "copy(data[1 2 3 4])");
    ASSERT_TRUE(Check(ExprType::kVector, inline4));
    // Index 2 is the byte distance from its own place to the data. 4 more moves the end of the 16
    // bytes one word past the block.
    inline4[2] += 4;
    EXPECT_FALSE(Check(ExprType::kVector, inline4)) << "inline data reaching past the block";
    // From byte 8 of the stream, -12 lands 4 bytes in front of it.
    inline4[2] = static_cast<std::uint32_t>(-12);
    EXPECT_FALSE(Check(ExprType::kVector, inline4)) << "inline data before the block";
    // A stream cut short, and one nested too deep.
    std::vector<std::uint32_t> cut = Assemble(ExprType::kScalar, "add(var 0, var 4)");
    cut.pop_back();
    EXPECT_FALSE(Check(ExprType::kScalar, cut));
    // Opcode 7 takes one operand, so a run of it nests one level per word: 300 levels are refused,
    // and the 200 left after the erase are accepted.
    std::vector<std::uint32_t> deep(300, 7);
    deep.push_back(0);
    deep.push_back(Word(1.0f));
    EXPECT_FALSE(Check(ExprType::kScalar, deep));
    deep.erase(deep.begin(), deep.begin() + 100);
    EXPECT_TRUE(Check(ExprType::kScalar, deep));
}

// In the stream expected at the end, 2 is the count of branches and 10 the total: two limits, two
// skips, two 2-word branches and the 2-word default. The skip of 2 is the length of the literal
// behind it.
TEST(ExpressionAssembler, RefusesWhatItCannotWrite) {
    // The texts cover an empty one, an unknown name, too few operands, missing parentheses, a
    // literal that is no number, and a parenthesis left open.
    const char* bad[] = {"", "nosuch(1)", "add(1.0)", "add 1.0", "vec(1, 2)", "lit x", "sum 1 2", "add(1.0, 2.0"};
    for (const char* text : bad) {
        std::vector<std::uint32_t> words;
        std::string error;
        EXPECT_FALSE(databuild::AssembleExpression(ExprType::kScalar, text, &words, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // Skip lengths and totals are counted from the words written.
    EXPECT_EQ(Assemble(ExprType::kScalar, "select(var 0, 1.0, 5.0, 2.0, 6.0, 7.0)"),
              (std::vector<std::uint32_t>{28, 1, 0, 2, 10, Word(1.0f), 2, 0, Word(5.0f), Word(2.0f), 2, 0, Word(6.0f),
                                          0, Word(7.0f)}));
}

}  // namespace

namespace {

// A stand-in item kind for the burst list whose check walks its parameter records as the emitters'
// own will: size, a count of records, then a self-relative link to each.
bool CheckRecordItem(int list, const std::uint8_t* block, std::uint32_t size, std::uint32_t item) {
    // Both fixed words must lie inside the block before the count is read.
    if (list != 1 || item + 8 > size) return false;
    std::uint32_t count = 0;
    std::memcpy(&count, block + item + 4, 4);
    // Done in 64 bits, because a count of 0x40000000 times 4 would wrap to 0 in 32 and let the
    // loop run far past the block.
    if (std::uint64_t{item} + 8 + 4 * std::uint64_t{count} > size) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t slot = item + 8 + 4 * i;
        std::int32_t link = 0;
        std::memcpy(&link, block + slot, 4);
        // The link may be negative, so the sum is formed in signed 64 bits and then held against
        // both ends of the block.
        const std::int64_t record = std::int64_t{slot} + link;
        if (record < 0 || record >= size) return false;
        if (!vhgl::CheckParameterRecord(ExprType::kScalar, block, block + size, block + record)) return false;
    }
    return true;
}

// The item: one record, right after its link.
std::string RecordItem(const std::string& text) {
    std::vector<std::uint32_t> record;
    std::string error;
    EXPECT_TRUE(databuild::AssembleParameterRecord(ExprType::kScalar, 0, text, &record, &error)) << error;
    // The size is filled in below. The link of 4 counts from its own word at byte 8, so it points
    // to byte 12, where the record follows.
    std::vector<std::uint32_t> item = {0, 1, 4};
    item.insert(item.end(), record.begin(), record.end());
    item[0] = static_cast<std::uint32_t>(4 * item.size());
    return std::string(reinterpret_cast<const char*>(item.data()), 4 * item.size());
}

std::string EffectFileWith(const std::string& item) {
    databuild::ParticleBlock block;
    // List 1 is the one CheckRecordItem accepts; in another list the item would be refused before
    // its stream was looked at.
    block.lists[1] = {item};
    databuild::G1fxFile file;
    file.containers.resize(1);
    file.containers[0].effects.resize(1);
    EXPECT_TRUE(databuild::WriteParticleBlock(block, &file.containers[0].effects[0].block));
    std::string bytes;
    EXPECT_TRUE(databuild::WriteG1fx(file, &bytes));
    return bytes;
}

// Puts CheckRecordItem in place of the item check, so that whether a file loads depends on the
// streams it carries.
class ExpressionLoadTest : public zorel::test::EffectArenaTest {
protected:
    void SetUp() override {
        EffectArenaTest::SetUp();
        pool_ = vhgl::CreateBlockPool(nullptr, 1u << 16);
        ASSERT_NE(pool_, nullptr);
        vhgl::S_PARTICLE_ITEM_OPS ops = vhgl::EmptyParticleItemOps();
        ops.checkItem = CheckRecordItem;
        vhgl::test_hooks::SetParticleItemOps(&ops);
    }
    void TearDown() override {
        // The operations outlive the fixture, so they are put back before the next test. The pool
        // goes before the base class is torn down, in the reverse order of SetUp.
        vhgl::test_hooks::SetParticleItemOps(nullptr);
        vhgl::DestroyBlockPool(pool_);
        EffectArenaTest::TearDown();
    }
    bool Loads(const std::string& bytes) {
        vhgl::CByteArrayInputStream stream;
        EXPECT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
        vhgl::CEffectObject* object = vhgl::LoadEffectFile(&stream, nullptr, pool_);
        // A null object means the load was refused. A loaded one is released at once, as the
        // answer is all the test needs.
        if (object == nullptr) return false;
        (void)object->Release();
        return true;
    }
    vhgl::S_EFFECT_BLOCK* pool_ = nullptr;
};

TEST_F(ExpressionLoadTest, ABlockWithARefusedStreamIsRefusedAndLoadsCorrected) {
    const struct {
        const char* name;
        const char* refused;
        const char* corrected;
    } cases[] = {
        {"nine bound values", "bind(1, 2, 3, 4, 5, 6, 7, 8, 9, var 0)", "bind(1, 2, 3, 4, 5, 6, 7, 8, var 0)"},
        {"a zero literal period", "wrapc(var 60, 0.0)", "wrapc(var 60, 6.2831855)"},
        {"a count of 0", "mul(var 32, sum())", "mul(var 32, sum(var 60))"},
        {"an opcode beyond its table", "add(var 0, op48)", "add(var 0, var 4)"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Loads(EffectFileWith(RecordItem(c.refused)))) << c.name;
        EXPECT_TRUE(Loads(EffectFileWith(RecordItem(c.corrected)))) << c.name;
    }
    // A skip that reaches past the block: the branch's length word is the record's sixth word
    // (three header words, the opcode, then the operand's two).
    std::string item = RecordItem("ifpos(var 0, 5.0)");
    std::string bytes = EffectFileWith(item);
    ASSERT_TRUE(Loads(bytes));
    const std::size_t at = bytes.find(item);
    ASSERT_NE(at, std::string::npos);
    const std::uint32_t past = 1000;
    // 12 bytes of item header and 6 words of the record lie before the branch length, which is
    // overwritten in the finished file.
    std::memcpy(&bytes[at + 12 + 4 * 6], &past, 4);
    EXPECT_FALSE(Loads(bytes)) << "a skip past the block";
    // Without the item kind's operations the block is refused whatever it holds.
    vhgl::test_hooks::SetParticleItemOps(nullptr);
    EXPECT_FALSE(Loads(EffectFileWith(RecordItem("lit 1.0"))));
}

}  // namespace

// An opcode past its table evaluates to zeros instead of calling outside the table.
TEST(ExpressionTables, AnOpcodePastTheTableEvaluatesToZero) {
    // 0xFFFF is far above the 48 scalar opcodes. The stream goes straight to the evaluator here,
    // without the check that turns away an opcode beyond its table.
    const std::uint32_t stream[] = {0xFFFFu, 0u, 0u, 0u};
    const float context[8] = {};
    EXPECT_EQ(vhgl::EvaluateScalar(stream, context), 0.0f);
}
