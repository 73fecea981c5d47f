/*
 * Turns the prefix notation into opcode and operand words in one forward pass over the text.
 * Expression reads one operation, Sequence follows that opcode's operand string, and the two call
 * each other for nested operands. Both append to one word vector and share one text position, so
 * text order is word order. Skip lengths, totals and inline data offsets depend on later text:
 * they are written as zero and patched once their target is known. Being relative to their own
 * word, they survive moving the stream as a whole.
 */
#include "tools/databuild/fx_expression.h"

#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace databuild {

namespace {

using vhgl::ExprType;

// The position of a name is its opcode, so the order must match the engine's scalar table.
// Expression writes opcode 0 itself for a bare number, which ties "lit" to the first place. The
// array size comes from the engine: a surplus name does not compile, while a missing one leaves a
// null pointer that the comparison in Opcode cannot take.
constexpr std::array<const char*, vhgl::kScalarOpcodeCount> kScalarNames = {
    "lit",   "var",   "rand",    "noise",  "snoise", "let",    "bind",   "neg",    "wrap",   "wrapc",
    "add",   "addc",  "sub",     "mul",    "mulc",   "div",    "sum",    "product", "sq",    "cube",
    "poly",  "sqrt",  "sin",     "cos",    "tan",    "exp",    "log",    "ifpos",  "select", "selectx",
    "curve", "cubic", "ratio3",  "ratio5", "ratio7", "max",    "maxc",   "min",    "minc",   "len",
    "len2",  "dot",   "dist",    "dist2",  "do",     "rel",    "octaves", "ptr",
};
constexpr std::array<const char*, vhgl::kVectorOpcodeCount> kVectorNames = {
    "copy",  "data",   "var",      "norm",    "add",    "sub",      "sumk",  "sum",    "scale",  "scalec",
    "cross", "xform",  "project",  "projectat", "reject", "rejectat", "mul", "rotate", "rotateat", "vec",
    "polar", "cyl",    "select",   "selectx", "v0",     "v1",       "v2",    "v3",     "m0r0",   "m0r1",
    "m0r2",  "m0r3",   "m1r0",     "m1r1",    "m1r2",   "m1r3",     "do",    "rel",    "source", "ptr",
};
constexpr std::array<const char*, vhgl::kMatrixOpcodeCount> kMatrixNames = {
    "copy", "data",    "var",      "identity", "mul",  "scale", "rotate", "translate", "diag", "rot",
    "inverse", "transpose", "rows", "select",  "selectx", "m0", "m1",     "do",        "rel",  "ptr",
};
constexpr std::array<const char*, vhgl::kPairOpcodeCount> kPairNames = {"pair", "angle", "between", "betweenu"};
constexpr std::array<const char*, vhgl::kStatementOpcodeCount> kStatementNames = {
    "setv0", "setv1", "setv2", "setv3", "setm0", "setm1",
};
constexpr std::array<const char*, vhgl::kObjectOpcodeCount> kObjectNames = {"field", "addr", "rel", "ptr", "link"};

bool IsCount(char c) { return c == 'N' || c == 'n' || c == 'b'; }
// Letters whose words the assembler works out itself; they take no operand from the text and so
// must stay out of the operand tally in Expression.
bool IsImplicit(char c) { return IsCount(c) || c == 'L' || c == 't'; }

// Reads the notation and writes the words in one pass, directed by the operand table: inside
// parentheses the operands are separated by commas (so that their number is known before the
// counts are written); without them an operation takes its fixed operands separated by blanks.
class Assembler {
public:
    Assembler(std::string_view text, std::vector<std::uint32_t>* out) : text_(text), out_(out) {}

    // The inline data goes last, after the check for trailing text, because its offsets need the
    // final length of the expression. On failure the output keeps the words written so far.
    bool Whole(ExprType type, std::string* error) {
        if (!Expression(type, 0, error)) return false;
        Blank();
        if (pos_ != text_.size()) return Fail(error, "unexpected text after the expression: " + Rest());
        PlaceData();
        return true;
    }

private:
    bool Expression(ExprType type, int depth, std::string* error) {
        // Bounds the recursion, since each nested operand adds stack frames here and in Sequence.
        if (depth > 1000) return Fail(error, "nested too deep");
        Separators();
        if (pos_ >= text_.size()) return Fail(error, "an operand is missing");
        const char first = text_[pos_];
        const std::string token = Token();
        if (token.empty()) return Fail(error, std::string("unexpected '") + first + "'");
        // Anything not starting with a letter is a literal, so -2 and .5 work while inf would be
        // looked up as an operation. The text 1.5 gives the two words 0 and 0x3FC00000.
        if (!std::isalpha(static_cast<unsigned char>(first))) {
            if (type != ExprType::kScalar) return Fail(error, "a number where a non-scalar expression stands: " + token);
            float v = 0.0f;
            if (!Float(token, &v, error)) return false;
            out_->push_back(0);
            out_->push_back(std::bit_cast<std::uint32_t>(v));
            return true;
        }
        std::uint32_t op = 0;
        if (!Opcode(type, token, &op, error)) return false;
        out_->push_back(op);
        // An opcode without an operand string counts as one without operands, so a stream with an
        // unknown opcode can still be written.
        const char* operands = vhgl::ExpressionOperands(type, op);
        const std::string_view sig = operands != nullptr ? operands : "";
        std::size_t fixed = 0;
        std::size_t group = 0;
        bool inGroup = false;
        // Splits the signature into operands that occur once and those inside braces, which
        // repeat. For a signature Nf{ff} this gives fixed 1 and group 2; five listed operands then
        // mean (5 - 1) / 2 = 2 repeats, while four do not fit because 3 is not a multiple of 2.
        for (char c : sig) {
            if (c == '{' || c == '}') {
                inGroup = c == '{';
                continue;
            }
            if (!IsImplicit(c)) ++(inGroup ? group : fixed);
        }
        Blank();
        const bool listed = pos_ < text_.size() && text_[pos_] == '(';
        std::size_t repeats = 0;
        if (listed) {
            const std::size_t given = CountListed();
            ++pos_;
            // The test for too few operands comes before the subtraction, which is unsigned and
            // would wrap.
            if (group == 0 ? given != fixed : (given < fixed || (given - fixed) % group != 0)) {
                return Fail(error, token + ": " + std::to_string(given) + " operands do not fit");
            }
            if (group != 0) repeats = (given - fixed) / group;
        } else if (group != 0) {
            return Fail(error, token + " takes its operands in parentheses");
        }
        if (!Sequence(sig, token, repeats, depth, error)) return false;
        if (listed) {
            Separators();
            if (pos_ >= text_.size() || text_[pos_] != ')') return Fail(error, "')' expected after " + token);
            ++pos_;
        }
        return true;
    }

    // Writes the words of one signature, or of one pass through a group, in signature order. Both
    // slots belong to this call, with SIZE_MAX meaning none is open, so a total inside a group
    // covers that pass alone.
    bool Sequence(std::string_view sig, const std::string& name, std::size_t repeats, int depth, std::string* error) {
        std::size_t skipSlot = SIZE_MAX;
        std::size_t totalSlot = SIZE_MAX;
        for (std::size_t i = 0; i < sig.size(); ++i) {
            const char c = sig[i];
            if (c == '{') {
                const std::size_t close = sig.find('}', i);
                for (std::size_t k = 0; k < repeats; ++k) {
                    if (!Sequence(sig.substr(i + 1, close - i - 1), name, 0, depth, error)) return false;
                }
                i = close;
                continue;
            }
            if (IsCount(c)) {
                out_->push_back(static_cast<std::uint32_t>(repeats));
                continue;
            }
            if (c == 'L' || c == 't') {
                (c == 'L' ? skipSlot : totalSlot) = out_->size();
                out_->push_back(0);
                continue;
            }
            ExprType type{};
            if (vhgl::ExpressionOperandType(c, &type)) {
                if (!Expression(type, depth + 1, error)) return false;
                // A skip slot covers just the next nested expression. With the slot at word 5 and
                // a literal in words 6 and 7, the size is 8 and the skip 8 - 5 - 1 = 2.
                if (skipSlot != SIZE_MAX) {
                    (*out_)[skipSlot] = static_cast<std::uint32_t>(out_->size() - skipSlot - 1);
                    skipSlot = SIZE_MAX;
                }
                continue;
            }
            Separators();
            if (c == 'D' || c == 'E') {
                std::vector<float> data;
                if (!Data(&data, error)) return false;
                const std::size_t count = c == 'D' ? 4 : 16;
                if (data.size() != count) return Fail(error, name + " needs " + std::to_string(count) + " numbers");
                // The numbers cannot go here, in the middle of the operands, so their slot is
                // remembered and PlaceData fills it.
                data_.emplace_back(out_->size(), std::move(data));
                out_->push_back(0);
                continue;
            }
            std::uint32_t word = 0;
            if (!Number(c, Token(), &word, error)) return false;
            out_->push_back(word);
        }
        // Counted from the word after the slot to the end of this sequence, including the repeats
        // of a group that follows it.
        if (totalSlot != SIZE_MAX) (*out_)[totalSlot] = static_cast<std::uint32_t>(out_->size() - totalSlot - 1);
        return true;
    }

    // The operands of the list at pos_ (an opening parenthesis): its commas at the top level.
    std::size_t CountListed() const {
        // Brackets deepen the level as parentheses do, so commas in nested calls and inline data
        // are not counted: (var(1, 2), 3) gives 2. The flag tells an empty list, 0 operands, from
        // a single one without a comma. An unclosed list is counted to the end of the text and
        // rejected later in Expression.
        int depth = 0;
        std::size_t commas = 0;
        bool any = false;
        for (std::size_t i = pos_; i < text_.size(); ++i) {
            const char c = text_[i];
            if (c == '(' || c == '[') {
                if (depth > 0) any = true;
                ++depth;
            } else if (c == ')' || c == ']') {
                if (--depth == 0) break;
            } else if (depth == 1 && c == ',') {
                ++commas;
            } else if (!std::isspace(static_cast<unsigned char>(c))) {
                any = true;
            }
        }
        return any ? commas + 1 : 0;
    }

    bool Data(std::vector<float>* data, std::string* error) {
        if (pos_ >= text_.size() || text_[pos_] != '[') return Fail(error, "'[' expected");
        ++pos_;
        for (;;) {
            Separators();
            if (pos_ >= text_.size()) return Fail(error, "unclosed data");
            if (text_[pos_] == ']') {
                ++pos_;
                return true;
            }
            float v = 0.0f;
            // At a parenthesis Token returns nothing without moving; Float rejects the empty text,
            // which keeps this loop from standing still.
            if (!Float(Token(), &v, error)) return false;
            data->push_back(v);
        }
    }

    void PlaceData() {
        // Each offset is in bytes and runs from its own slot to the numbers: slot 2 with data at
        // word 3 gives 4 * (3 - 2) = 4. Blocks are laid out in the order their slots were written.
        for (const auto& [slot, data] : data_) {
            const std::size_t at = out_->size();
            for (float v : data) out_->push_back(std::bit_cast<std::uint32_t>(v));
            (*out_)[slot] = static_cast<std::uint32_t>(static_cast<std::int32_t>(4 * (at - slot)));
        }
        data_.clear();
    }

    void Blank() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    void Separators() {
        while (pos_ < text_.size() && (std::isspace(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == ',')) {
            ++pos_;
        }
    }
    std::string Token() {
        const std::size_t start = pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == '(' || c == ')' || c == '[' ||
                c == ']') {
                break;
            }
            ++pos_;
        }
        return std::string(text_.substr(start, pos_ - start));
    }
    std::string Rest() const { return std::string(text_.substr(pos_, 20)); }

    static bool Opcode(ExprType type, const std::string& name, std::uint32_t* op, std::string* error) {
        // The letters op followed by digits give an opcode directly, not held to the size of the
        // table; anything else, such as op4x, falls through to the names.
        if (name.size() > 2 && name.compare(0, 2, "op") == 0) {
            const auto [p, ec] = std::from_chars(name.data() + 2, name.data() + name.size(), *op);
            if (ec == std::errc() && p == name.data() + name.size()) return true;
        }
        const auto names = ExpressionNames(type);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (name == names[i]) {
                *op = static_cast<std::uint32_t>(i);
                return true;
            }
        }
        return Fail(error, "no operation named " + name);
    }

    static bool Float(const std::string& text, float* v, std::string* error) {
        char* endp = nullptr;
        *v = std::strtof(text.c_str(), &endp);
        // For an empty text strtof also leaves the end pointer on the terminator, so emptiness
        // needs its own test.
        if (text.empty() || *endp != '\0') return Fail(error, "not a number: " + text);
        return true;
    }

    // Literal floats (f, p, and raw words given as numbers) or whole numbers (offsets, counts); a
    // raw word may also be given in hexadecimal.
    static bool Number(char kind, const std::string& text, std::uint32_t* word, std::string* error) {
        // Hexadecimal sets the bits themselves: for kind w, 0x10 writes 16, whereas 16 writes
        // 0x41800000, the bits of 16.0f.
        if (kind == 'w' && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            const auto [p, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), *word, 16);
            if (ec == std::errc() && p == text.data() + text.size()) return true;
            return Fail(error, "not a word: " + text);
        }
        if (kind == 'f' || kind == 'p' || kind == 'w') {
            float v = 0.0f;
            if (!Float(text, &v, error)) return false;
            *word = std::bit_cast<std::uint32_t>(v);
            return true;
        }
        char* endp = nullptr;
        // Base 0 accepts decimal, 0x and leading-zero octal, so 010 is 8. The range spans signed
        // and unsigned words; -4 becomes 0xFFFFFFFC.
        const long long v = std::strtoll(text.c_str(), &endp, 0);
        if (text.empty() || *endp != '\0' || v < INT32_MIN || v > static_cast<long long>(UINT32_MAX)) {
            return Fail(error, "not a whole number: " + text);
        }
        *word = static_cast<std::uint32_t>(v);
        return true;
    }

    static bool Fail(std::string* error, const std::string& why) {
        *error = why;
        return false;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<std::uint32_t>* out_;
    std::vector<std::pair<std::size_t, std::vector<float>>> data_;
};

}  // namespace

std::span<const char* const> ExpressionNames(ExprType type) {
    switch (type) {
        case ExprType::kScalar: return kScalarNames;
        case ExprType::kVector: return kVectorNames;
        case ExprType::kMatrix: return kMatrixNames;
        case ExprType::kPair: return kPairNames;
        case ExprType::kStatement: return kStatementNames;
        case ExprType::kObject: return kObjectNames;
    }
    return {};
}

bool ExpressionTypeNamed(std::string_view name, ExprType* type) {
    constexpr std::pair<const char*, ExprType> kTypes[] = {
        {"scalar", ExprType::kScalar}, {"vector", ExprType::kVector},       {"matrix", ExprType::kMatrix},
        {"pair", ExprType::kPair},     {"statement", ExprType::kStatement}, {"object", ExprType::kObject},
    };
    for (const auto& [n, t] : kTypes) {
        if (name == n) {
            *type = t;
            return true;
        }
    }
    return false;
}

bool AssembleExpression(vhgl::ExprType type, std::string_view text, std::vector<std::uint32_t>* words,
                        std::string* error) {
    // Existing words are discarded first, and a failure leaves a partial stream behind, so the
    // result counts only when this returns true.
    words->clear();
    Assembler assembler(text, words);
    return assembler.Whole(type, error);
}

bool AssembleParameterRecord(vhgl::ExprType type, std::uint32_t valueKind, std::string_view text,
                             std::vector<std::uint32_t>* words, std::string* error) {
    // Assembled apart, so a failure leaves the caller's words untouched. Putting three header
    // words in front does not disturb the offsets and skips, as each is relative to its own slot.
    std::vector<std::uint32_t> expression;
    if (!AssembleExpression(type, text, &expression, error)) return false;
    *words = {0, valueKind, 0};
    words->insert(words->end(), expression.begin(), expression.end());
    return true;
}

}  // namespace databuild
