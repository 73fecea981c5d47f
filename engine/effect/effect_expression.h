// Effect expressions: the small compiled formulas inside effect data that give emitters, particles
// and operators their numbers. A stream is a run of 32-bit words in prefix order: an opcode of the
// table that its position expects, then its operands (literals, counts, context offsets, skip
// lengths, displacements and nested expressions). Six tables, one per value type: scalar (48
// opcodes), vector (40), matrix (20), angle pair (4), statement (6) and object reference (5).
//
// Every operation is a plain function of the cursor, which it leaves on the word after its whole
// expression, and of the context, the base address that variable references read from. Vector and
// matrix operations write into the caller's buffer and return it, or return the address of data
// that already exists (variables, inline literals, registers) without writing anything.
//
// The evaluator trusts its stream: data from files is walked once by CheckExpression when it is
// loaded. The six registers are process-wide and unguarded: expressions with statements run on
// the one thread that steps the effects.
#pragma once

#include <cstdint>
#include <span>

#include "engine/system/math_types.h"

namespace vhgl {

using ExprCursor = const std::uint32_t*;
using ExprContext = const std::uint8_t*;

using ScalarOp = float (*)(ExprCursor& cursor, ExprContext context);
// Vectors are four floats, matrices sixteen (row-major); out is the caller's buffer.
using VectorOp = const float* (*)(ExprCursor& cursor, ExprContext context, float* out);
using MatrixOp = const float* (*)(ExprCursor& cursor, ExprContext context, float* out);
using PairOp = void (*)(ExprCursor& cursor, ExprContext context, float* cosine, float* sine);
using StatementOp = void (*)(ExprCursor& cursor, ExprContext context);
using ObjectOp = const std::uint8_t* (*)(ExprCursor& cursor, ExprContext context);

inline constexpr int kScalarOpcodeCount = 48;
inline constexpr int kVectorOpcodeCount = 40;
inline constexpr int kMatrixOpcodeCount = 20;
inline constexpr int kPairOpcodeCount = 4;
inline constexpr int kStatementOpcodeCount = 6;
inline constexpr int kObjectOpcodeCount = 5;

// The tables, by opcode.
[[nodiscard]] std::span<const ScalarOp> ScalarOpcodes();
[[nodiscard]] std::span<const VectorOp> VectorOpcodes();
[[nodiscard]] std::span<const MatrixOp> MatrixOpcodes();
[[nodiscard]] std::span<const PairOp> PairOpcodes();
[[nodiscard]] std::span<const StatementOp> StatementOpcodes();
[[nodiscard]] std::span<const ObjectOp> ObjectOpcodes();

// One expression at the cursor: its opcode is taken, the cursor moved past it and the table's
// operation called.
[[nodiscard]] float EvalScalar(ExprCursor& cursor, ExprContext context);
const float* EvalVector(ExprCursor& cursor, ExprContext context, float* out);
const float* EvalMatrix(ExprCursor& cursor, ExprContext context, float* out);
void EvalPair(ExprCursor& cursor, ExprContext context, float* cosine, float* sine);
void EvalStatement(ExprCursor& cursor, ExprContext context);
[[nodiscard]] const std::uint8_t* EvalObject(ExprCursor& cursor, ExprContext context);

// The stand-alone forms for owners: the expression starting at `expression`. Vectors and
// matrices are evaluated into `out` and the returned address is not read, so an expression whose
// outermost operation yields a reference (a variable, inline data, a register) leaves `out` as it
// was: streams wrap those in the copy operation.
[[nodiscard]] float EvaluateScalar(const void* expression, const void* context);
void EvaluateVector(const void* expression, const void* context, S_VECTOR4& out);
void EvaluateMatrix(const void* expression, const void* context, S_MATRIX& out);

// The six registers, laid out one after the other: V0-V3, then the rows of M0 and of M1.
struct S_EXPRESSION_REGISTERS {
    S_VECTOR4 v[4];
    S_MATRIX m[2];
};
static_assert(sizeof(S_EXPRESSION_REGISTERS) == 192);
[[nodiscard]] S_EXPRESSION_REGISTERS& ExpressionRegisters();

// Makes sure the noise opcodes have their value table: the first call in a process sets the
// effect generator to 0 and fills the table; later calls do nothing.
void PrepareExpression(const void* expression);

// A parameter record: three header words, the second its value kind (2 = matrix), then the
// expression.
inline constexpr std::uint32_t kParameterRecordHead = 12;
inline constexpr std::uint32_t kMatrixParameterKind = 2;

// The numbers of the four simple shapes of a scalar parameter: a literal, a random draw, and
// either of them multiplied by a variable. variableOffset is -1 when nothing scales the value.
struct S_SIMPLE_PARAMETER {
    float value = 0.0f;
    float range = 0.0f;
    std::int32_t variableOffset = -1;
};
// False, with out untouched, for any other shape.
[[nodiscard]] bool DecodeSimpleParameter(const void* record, S_SIMPLE_PARAMETER* out);
// Writes the literal's value or the draw's centre and range in place (a literal ignores the
// range); false, with nothing written, for any other shape.
[[nodiscard]] bool EncodeSimpleParameter(void* record, float value, float range);
// A matrix parameter whose expression is a copy of an inline literal.
[[nodiscard]] bool IsConstantMatrixParameter(const void* record);
// The 64 bytes of that literal (only for a record IsConstantMatrixParameter accepts).
[[nodiscard]] float* GetConstantMatrixLiteral(void* record);

// --- the load check ----------------------------------------------------------------------------

enum class ExprType { kScalar, kVector, kMatrix, kPair, kStatement, kObject };

// The operands of each opcode as the check and the tools read them, one character an operand in
// stream order. Nested expressions: S V M P T R of that type, B the scalar body of a binding (read
// against its frame of bound values). Words: f a literal float, p a literal wrap period (above 0),
// w a raw word, u a plain word, k a count of at least 1; o, O and X a context offset read as a
// float, a vector or a matrix; r and q a context offset through whose self-relative value or
// stored pointer the next operand is evaluated; g a stored pointer yielded, a an address in the
// context, e a self-relative value yielded as an address; D and E a displacement to 4 or 16 inline
// floats. Counts N (any), n (at least 1) and b (1-8) repeat the next group in braces that many
// times; L is a skip length that the next operand fills exactly, t one that the rest of the
// expression fills exactly. Null for an opcode outside its table.
[[nodiscard]] const char* ExpressionOperands(ExprType type, std::uint32_t opcode);
// The type of a nested-expression letter of those operands; false for the other letters.
[[nodiscard]] bool ExpressionOperandType(char letter, ExprType* type);
[[nodiscard]] int ExpressionOpcodeCount(ExprType type);

// Walks the expression at `expression` without evaluating it. True when every opcode lies in its
// table, every word, skip and inline literal inside [begin, end), counts and skips agree with the
// expressions they cover, bound counts are 1-8, counts of repeated items and octaves at least 1,
// literal wrap periods above 0, nesting at most 256 deep and reads of a binding frame inside it.
// The words it covers are stored through `words` when given. With a contextBytes of 0 or more the
// context is taken as a plain record of that many bytes, as a binding frame is: reads past it,
// and links and addresses that lead out of it, are refused too.
[[nodiscard]] bool CheckExpression(ExprType type, const std::uint8_t* begin, const std::uint8_t* end,
                                   const void* expression, std::uint32_t* words = nullptr,
                                   std::int64_t contextBytes = -1);
// A parameter record at `record`: its header inside [begin, end) and its expression checked.
[[nodiscard]] bool CheckParameterRecord(ExprType type, const std::uint8_t* begin, const std::uint8_t* end,
                                        const void* record);

namespace test_hooks {
// All six registers back to zero, as at the start of a process.
void ResetExpressionRegisters();
}  // namespace test_hooks

}  // namespace vhgl
