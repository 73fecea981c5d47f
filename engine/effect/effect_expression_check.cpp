// The operands of every opcode, and the walk that checks a stream from a file before it is used.
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/effect/effect_expression.h"

namespace vhgl {

namespace {

// The operand letters are those described at ExpressionOperands, in the tables' order.
constexpr std::array<const char*, kScalarOpcodeCount> kScalarOperands = {
    "f",  "o",  "ff", "Sfu", "Sfu", "SB", "b{S}B", "S", "SS", "Sp", "SS", "Sf", "SS", "SS", "Sf", "SS",
    "n{S}", "n{S}", "S", "S", "nS{f}", "S", "S", "S", "S", "S", "S", "SLS", "SNt{fLS}S", "SNt{SLS}S",
    "Sn{ff}", "Snf{fffff}f", "ooo", "ooooo", "ooooooo", "SS", "Sf", "SS", "Sf", "V", "V", "VV", "VV", "VV",
    "TS", "rS", "Sfkff", "qS",
};
// In the two selects, N is the number of branches and t the length in words of all that follows
// it: each branch's limit, skip length and vector, and then the closing V that serves as the
// fallback.
constexpr std::array<const char*, kVectorOpcodeCount> kVectorOperands = {
    "V",  "D",   "O",    "V",    "VV",   "VV",   "n{Vf}", "n{VS}", "VS", "Vf", "VV", "VM", "VV", "VVV",
    "VV", "VVV", "VV",   "VVP",  "VVVP", "SSSw", "PPSw",  "PSSw",  "SNt{fLV}V", "SNt{SLV}V",
    "",   "",    "",     "",     "",     "",     "",      "",      "",   "",   "",   "",
    "TV", "rV",  "R",    "qV",
};
// Entries 0 and 1, a copy and inline floats, are the pair of opcodes that
// IsConstantMatrixParameter looks for.
constexpr std::array<const char*, kMatrixOpcodeCount> kMatrixOperands = {
    "M", "E", "X", "", "MM", "MV", "MVP", "MV", "V", "VP", "M", "M", "VVVV", "SNt{fLM}M", "SNt{SLM}M",
    "",  "",  "TM", "rM", "qM",
};
constexpr std::array<const char*, kPairOpcodeCount> kPairOperands = {"ww", "S", "VV", "VV"};
constexpr std::array<const char*, kStatementOpcodeCount> kStatementOperands = {"V", "V", "V", "V", "M", "M"};
constexpr std::array<const char*, kObjectOpcodeCount> kObjectOperands = {"g", "a", "rR", "qR", "e"};

// The walk recurses once per nested expression, so this bounds the native stack a file can use.
// The outermost expression has depth 0; one at depth 256 passes and one at 257 is refused.
constexpr int kMaxDepth = 256;
// Eight floats of four bytes, the same size as the frame that OpLet and OpBind put on the stack.
constexpr std::int64_t kBindingFrameBytes = 32;
constexpr std::int64_t kNoFrame = -1;

const char* RawOperands(ExprType type, std::uint32_t opcode) {
    // Tested as unsigned before the table is indexed, so a large opcode word cannot turn into a
    // negative index.
    if (opcode >= static_cast<std::uint32_t>(ExpressionOpcodeCount(type))) return nullptr;
    switch (type) {
        case ExprType::kScalar: return kScalarOperands[opcode];
        case ExprType::kVector: return kVectorOperands[opcode];
        case ExprType::kMatrix: return kMatrixOperands[opcode];
        case ExprType::kPair: return kPairOperands[opcode];
        case ExprType::kStatement: return kStatementOperands[opcode];
        case ExprType::kObject: return kObjectOperands[opcode];
    }
    return nullptr;
}

// B maps to scalar just as S does. The difference, the context it is checked against, is made in
// Sequence.
bool NestedLetter(char c, ExprType* type) {
    switch (c) {
        case 'S':
        case 'B': *type = ExprType::kScalar; return true;
        case 'V': *type = ExprType::kVector; return true;
        case 'M': *type = ExprType::kMatrix; return true;
        case 'P': *type = ExprType::kPair; return true;
        case 'T': *type = ExprType::kStatement; return true;
        case 'R': *type = ExprType::kObject; return true;
        default: return false;
    }
}

// Keeps only the bounds of the stream, which it does not own. Position, frame and depth travel as
// arguments, so nested calls share nothing but the cursor.
class StreamWalk {
public:
    StreamWalk(const std::uint8_t* begin, const std::uint8_t* end) : begin_(begin), end_(end) {}

    // One expression of the type at the cursor; frame is the size of the binding frame that the
    // context is, or kNoFrame for the owner's context.
    bool Expression(ExprType type, const std::uint32_t*& cursor, std::int64_t frame, int depth) {
        if (depth > kMaxDepth) return false;
        std::uint32_t op = 0;
        if (!Read(cursor, &op)) return false;
        const char* operands = RawOperands(type, op);
        if (operands == nullptr) return false;
        const std::string_view sig(operands);
        // The operand string drives the rest: Sequence comes back here for each nested expression,
        // one level deeper.
        return Sequence(sig, cursor, frame, depth);
    }

private:
    bool Read(const std::uint32_t*& cursor, std::uint32_t* word) const {
        const auto* at = reinterpret_cast<const std::uint8_t*>(cursor);
        // Compares the bytes left instead of forming an address past the end. On failure the
        // cursor stays where it was.
        if (at < begin_ || end_ - at < 4) return false;
        std::memcpy(word, at, 4);
        ++cursor;
        return true;
    }

    static bool FrameRead(std::int64_t frame, std::uint32_t offset, std::int64_t bytes) {
        // The sum is made in 64 bits, so an offset near the top of the 32-bit range cannot wrap to
        // a small number. In a 32-byte frame a float at 28 passes, while a vector at 20 would need
        // 36 bytes and fails.
        return frame == kNoFrame || std::int64_t{offset} + bytes <= frame;
    }

    bool Sequence(std::string_view sig, const std::uint32_t*& cursor, std::int64_t frame, int depth) {
        // A count waits here until the next group, so operands may stand between them, as in
        // nS{f}, where the argument comes before the repeated coefficients.
        std::uint64_t repeat = 0;
        std::int64_t nextFrame = frame;  // the context of the next nested expression
        const std::uint32_t* skipStart = nullptr;
        std::uint32_t skipLength = 0;
        const std::uint32_t* totalStart = nullptr;
        std::uint32_t totalLength = 0;
        for (std::size_t i = 0; i < sig.size(); ++i) {
            const char c = sig[i];
            ExprType type{};
            if (NestedLetter(c, &type)) {
                const std::int64_t context = c == 'B' ? kBindingFrameBytes : nextFrame;
                if (!Expression(type, cursor, context, depth + 1)) return false;
                // A link changes the context of the next nested expression only, so the sequence's
                // own frame is restored after it.
                nextFrame = frame;
                if (skipStart != nullptr) {
                    // The evaluator jumps by the stored length, so it must equal the words the
                    // operand really took. A literal body is 2 words, its opcode and its value; a
                    // stored length of 3 is refused.
                    if (cursor - skipStart != skipLength) return false;
                    skipStart = nullptr;
                }
                continue;
            }
            if (c == '{') {
                const std::size_t close = sig.find('}', i);
                const std::string_view group = sig.substr(i + 1, close - i - 1);
                // A huge count from a file ends early, because each pass reads at least one word
                // and fails at the end of the buffer. Depth is unchanged, since a group repeats
                // operands without nesting.
                for (std::uint64_t k = 0; k < repeat; ++k) {
                    if (!Sequence(group, cursor, frame, depth)) return false;
                }
                repeat = 0;
                i = close;
                continue;
            }
            std::uint32_t word = 0;
            // Saved before Read moves the cursor, because an inline displacement counts from its
            // own word.
            const std::uint32_t* at = cursor;
            if (!Read(cursor, &word)) return false;
            switch (c) {
                case 'f':
                case 'w':
                case 'u':
                    break;
                case 'p': {
                    const float period = std::bit_cast<float>(word);
                    // Written as a negation so that a NaN period is refused along with zero and
                    // negative ones.
                    if (!(period > 0.0f)) return false;
                    break;
                }
                case 'k':
                    if (word == 0) return false;
                    break;
                case 'N':
                    // Zero is allowed: the group is then passed over, and a select goes straight
                    // to its fallback.
                    repeat = word;
                    break;
                case 'n':
                    if (word == 0) return false;
                    repeat = word;
                    break;
                case 'b':
                    // A ninth value would have no slot in the evaluator's frame.
                    if (word == 0 || word > 8) return false;
                    repeat = word;
                    break;
                case 'o':
                    if (!FrameRead(frame, word, 4)) return false;
                    break;
                case 'O':
                    if (!FrameRead(frame, word, 16)) return false;
                    break;
                case 'X':
                    if (!FrameRead(frame, word, 64)) return false;
                    break;
                case 'r':
                case 'q':
                    // A binding frame holds floats only: no links or addresses lead out of it.
                    if (frame != kNoFrame) return false;
                    nextFrame = kNoFrame;
                    break;
                case 'g':
                case 'a':
                case 'e':
                    // These yield addresses found through the context, which is ruled out when the
                    // context is a frame or a plain record of known size.
                    if (frame != kNoFrame) return false;
                    break;
                case 'L':
                    // Taken after the length word, so the length counts only the words that follow
                    // it.
                    skipStart = cursor;
                    skipLength = word;
                    break;
                case 't':
                    totalStart = cursor;
                    totalLength = word;
                    break;
                case 'D':
                case 'E': {
                    const std::int64_t bytes = c == 'D' ? 16 : 64;
                    const auto* target = reinterpret_cast<const std::uint8_t*>(at) + static_cast<std::int32_t>(word);
                    const std::int64_t from = target - begin_;
                    // The floats may lie before or after the expression but wholly inside the
                    // buffer. In a 64-byte buffer, a word at byte 8 with displacement 40 points at
                    // 48, and 16 bytes from there just fit; displacement 44 would end at 68 and is
                    // refused.
                    if (from < 0 || from % 4 != 0 || from + bytes > end_ - begin_) return false;
                    break;
                }
                default:
                    return false;
            }
        }
        // Only the selects carry a total. It is compared at the end, once the fallback has been
        // walked, since that is part of the length.
        return totalStart == nullptr || cursor - totalStart == totalLength;
    }

    const std::uint8_t* begin_;
    const std::uint8_t* end_;
};

}  // namespace

int ExpressionOpcodeCount(ExprType type) {
    switch (type) {
        case ExprType::kScalar: return kScalarOpcodeCount;
        case ExprType::kVector: return kVectorOpcodeCount;
        case ExprType::kMatrix: return kMatrixOpcodeCount;
        case ExprType::kPair: return kPairOpcodeCount;
        case ExprType::kStatement: return kStatementOpcodeCount;
        case ExprType::kObject: return kObjectOpcodeCount;
    }
    // With a count of 0, a value outside the enum has no valid opcode and RawOperands returns null
    // for it.
    return 0;
}

const char* ExpressionOperands(ExprType type, std::uint32_t opcode) { return RawOperands(type, opcode); }

bool ExpressionOperandType(char letter, ExprType* type) { return NestedLetter(letter, type); }

bool CheckExpression(ExprType type, const std::uint8_t* begin, const std::uint8_t* end, const void* expression,
                     std::uint32_t* words, std::int64_t contextBytes) {
    const auto* start = static_cast<const std::uint8_t*>(expression);
    // A start equal to end passes here and fails at the first read. Alignment is required because
    // the evaluator reads whole words straight through the cursor.
    if (begin == nullptr || end < begin || start < begin || start > end ||
        reinterpret_cast<std::uintptr_t>(start) % 4 != 0) {
        return false;
    }
    const auto* cursor = reinterpret_cast<const std::uint32_t*>(start);
    StreamWalk walk(begin, end);
    if (!walk.Expression(type, cursor, contextBytes < 0 ? kNoFrame : contextBytes, 0)) return false;
    // Stored only on success. It counts the words the cursor passed, opcode included, but not
    // inline floats reached by displacement: a literal plus a literal is 4 words.
    if (words != nullptr) *words = static_cast<std::uint32_t>(cursor - reinterpret_cast<const std::uint32_t*>(start));
    return true;
}

bool CheckParameterRecord(ExprType type, const std::uint8_t* begin, const std::uint8_t* end, const void* record) {
    const auto* at = static_cast<const std::uint8_t*>(record);
    // The order matters: at is known to lie within the buffer before the subtraction. A record of
    // exactly 12 bytes passes this line and then fails on its missing opcode.
    if (begin == nullptr || at < begin || at > end || end - at < kParameterRecordHead) return false;
    // The context size keeps its default of -1, so offsets into the owner's context are not
    // bounded here; those inside binding frames still are.
    return CheckExpression(type, begin, end, at + kParameterRecordHead);
}

}  // namespace vhgl
