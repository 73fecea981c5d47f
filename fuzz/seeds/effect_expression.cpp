// Effect expression streams from the builder's assembler: an expression of every table and of the
// operations that skip, select, bind and carry inline data, for the owner's context and for a
// plain record of 512 bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "tools/databuild/fx_expression.h"

namespace {

using vhgl::ExprType;

// Each text in the table is assembled once and handed to the sink twice, with a different context
// word in front, so the seventeen streams give thirty-four seeds. Labels become seed names, so a
// new row needs one that no other row uses.
bool Write(zorel::fuzz::SeedSink& sink) {
    const struct {
        const char* label;
        ExprType type;
        const char* text;
    } streams[] = {
        {"scalar-random", ExprType::kScalar, "mul(var 12, rand(6.0, 1.0))"},
        {"scalar-select", ExprType::kScalar, "select(var 0, 1.0, 5.0, 2.0, 6.0, 7.0)"},
        {"scalar-select-expressions", ExprType::kScalar, "selectx(var 0, var 4, 5.0, 10.0, 6.0, 7.0)"},
        {"scalar-branch", ExprType::kScalar, "ifpos(var 0, add(1.0, 2.0))"},
        {"scalar-binding", ExprType::kScalar, "bind(1.0, 2.0, sub(var 0, var 4))"},
        {"scalar-curves", ExprType::kScalar, "add(curve(var 0, 0, 10, 1, 20), cubic(var 4, 0, 1, 1, 2, 3, 4, 9))"},
        {"scalar-octaves", ExprType::kScalar, "octaves(var 8, 2.0, 3, 1.0, 0.5)"},
        {"scalar-statement", ExprType::kScalar, "do(setv0(copy(var 16)), len2 v0)"},
        {"scalar-links", ExprType::kScalar, "add(rel(128, var 4), ptr(136, var 4))"},
        {"vector-rotate", ExprType::kVector, "rotate(vec(1, 0, 0, 0), vec(0, 1, 0, 0), angle 1.5)"},
        {"vector-inline", ExprType::kVector, "add(copy(data[1 2 3 4]), sumk(var 16, 2.0, var 32, 3.0))"},
        {"vector-select", ExprType::kVector, "select(var 0, 1.0, vec(1, 0, 0, 0), vec(0, 0, 1, 0))"},
        {"matrix-rows", ExprType::kMatrix, "rows(copy(var 16), var 32, copy(vec(0, 0, 1, 0)), copy(m0r3))"},
        {"matrix-inline", ExprType::kMatrix, "mul(copy(data[1 0 0 0 0 1 0 0 0 0 1 0 4 5 6 1]), rot(var 0, angle 7))"},
        {"pair-between", ExprType::kPair, "between(var 16, var 32)"},
        {"statement-matrix", ExprType::kStatement, "setm1(translate(identity, vec(1, 2, 3, 0)))"},
        {"object-link", ExprType::kObject, "rel(128, addr 4)"},
    };
    for (const auto& s : streams) {
        std::vector<std::uint32_t> words;
        std::string error;
        // A text the assembler rejects ends the whole run with false, though the seeds of the rows
        // before it have already gone to the sink.
        if (!databuild::AssembleExpression(s.type, s.text, &words, &error)) return false;
        // UINT32_MAX stands for the owner's context, and 512 is the size in bytes of the plain
        // record. The assembled words are the same for both.
        for (const std::uint32_t context : {UINT32_MAX, 512u}) {
            // Two words lead the seed, the expression type and then the context, so the expression
            // itself starts at byte 8.
            std::vector<std::uint32_t> seed = {static_cast<std::uint32_t>(s.type), context};
            seed.insert(seed.end(), words.begin(), words.end());
            const std::string label = std::string(s.label) + (context == 512u ? "-record" : "");
            // The size is passed in bytes while the vector counts 32-bit words: an expression of 3
            // words makes a seed of 5 words, passed as 20 bytes.
            sink.Add(label, seed.data(), 4 * seed.size());
        }
    }
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(effect_expression, Write)
