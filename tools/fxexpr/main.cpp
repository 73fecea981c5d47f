// zorel_fxexpr: evaluates an effect expression written in the effect source form's notation
// against a context given on the command line, and prints its value, the words it took and the
// random draws it made.
//
//   zorel_fxexpr [--type scalar|vector|matrix|pair] <expression> [f<offset>=<number> ...]
//   zorel_fxexpr --source <effect source> <name> [f<offset>=<number> ...]
//
// The context is a record of 512 zero bytes; f<offset>=<number> puts a float at a byte offset
// (a multiple of 4). With --source the expression is the one of that name in an effect source
// (demo/effects/), with its type. The effect generator starts as in a fresh game, after the
// expressions' value table is filled.
//
// Exit status: 0 when the value was printed, 1 for an expression that does not assemble, reads
// outside the context or is refused by the engine's check, 2 for a command line that cannot be
// used.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/effect/effect_expression.h"
#include "engine/effect/effect_random.h"
#include "platform/file.h"
#include "tools/databuild/effect_source.h"
#include "tools/databuild/fx_expression.h"

namespace {

constexpr std::size_t kContextBytes = 512;

int Usage() {
    std::fprintf(stderr,
                 "usage: zorel_fxexpr [--type scalar|vector|matrix|pair] <expression> [f<offset>=<number> ...]\n"
                 "       zorel_fxexpr --source <effect source> <name> [f<offset>=<number> ...]\n");
    return 2;
}

// The draws between two states of the generator (state x 69069 + 1 each).
long long DrawsBetween(std::uint32_t from, std::uint32_t to) {
    for (long long n = 0; n < 100'000'000; ++n) {
        if (from == to) return n;
        from = from * 69069u + 1u;
    }
    return -1;
}

void PrintFloats(const float* v, int count) {
    for (int i = 0; i < count; ++i) std::printf("%s%.9g", i == 0 ? "" : " ", static_cast<double>(v[i]));
}

}  // namespace

int main(int argc, char** argv) {
    vhgl::ExprType type = vhgl::ExprType::kScalar;
    std::string sourcePath;
    std::string expression;
    alignas(16) std::uint8_t context[kContextBytes] = {};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--type" && i + 1 < argc) {
            if (!databuild::ExpressionTypeNamed(argv[++i], &type) || type == vhgl::ExprType::kStatement ||
                type == vhgl::ExprType::kObject) {
                return Usage();
            }
        } else if (arg == "--source" && i + 1 < argc) {
            sourcePath = argv[++i];
        } else if (arg.size() > 2 && arg[0] == 'f' && arg.find('=') != std::string::npos) {
            char* end = nullptr;
            const unsigned long offset = std::strtoul(arg.c_str() + 1, &end, 10);
            if (end == nullptr || *end != '=' || offset % 4 != 0 || offset + 4 > kContextBytes) return Usage();
            char* numberEnd = nullptr;
            const float v = std::strtof(end + 1, &numberEnd);
            if (numberEnd == end + 1 || *numberEnd != '\0') return Usage();
            std::memcpy(context + offset, &v, sizeof v);
        } else if (expression.empty()) {
            expression = arg;
        } else {
            return Usage();
        }
    }
    if (expression.empty()) return Usage();

    std::string label = "expression";
    std::vector<std::uint32_t> words;
    if (!sourcePath.empty()) {
        std::string source;
        if (!platform::ReadWholeFile(sourcePath, source)) {
            std::fprintf(stderr, "zorel_fxexpr: cannot read %s\n", sourcePath.c_str());
            return 1;
        }
        std::vector<databuild::G1fxFile> effects;
        std::vector<databuild::EffectExpression> named;
        std::string error;
        if (!databuild::ParseEffectSource(source, &effects, &error, &named)) {
            std::fprintf(stderr, "zorel_fxexpr: %s: %s\n", sourcePath.c_str(), error.c_str());
            return 1;
        }
        const databuild::EffectExpression* found = nullptr;
        for (const auto& e : named) {
            if (e.name == expression) found = &e;
        }
        if (found == nullptr) {
            std::fprintf(stderr, "zorel_fxexpr: %s has no expression named %s\n", sourcePath.c_str(),
                         expression.c_str());
            return 1;
        }
        label = found->name;
        type = found->type;
        words = found->words;
        expression = found->text;
    } else {
        std::string error;
        if (!databuild::AssembleExpression(type, expression, &words, &error)) {
            std::fprintf(stderr, "zorel_fxexpr: %s\n", error.c_str());
            return 1;
        }
    }
    const auto* begin = reinterpret_cast<const std::uint8_t*>(words.data());
    std::uint32_t length = 0;
    if (!vhgl::CheckExpression(type, begin, begin + 4 * words.size(), words.data(), &length, kContextBytes)) {
        std::fprintf(stderr, "zorel_fxexpr: the stream is refused (or reads outside the %zu-byte context)\n",
                     kContextBytes);
        return 1;
    }

    vhgl::PrepareExpression(words.data());
    const std::uint32_t before = vhgl::GetEffectRandomState();
    vhgl::ExprCursor cursor = words.data();
    float value[16] = {};
    int count = 1;
    switch (type) {
        case vhgl::ExprType::kScalar:
            value[0] = vhgl::EvalScalar(cursor, context);
            break;
        case vhgl::ExprType::kVector:
            std::memcpy(value, vhgl::EvalVector(cursor, context, value), 16);
            count = 4;
            break;
        case vhgl::ExprType::kMatrix:
            std::memcpy(value, vhgl::EvalMatrix(cursor, context, value), 64);
            count = 16;
            break;
        default:
            vhgl::EvalPair(cursor, context, &value[0], &value[1]);
            count = 2;
            break;
    }
    const long long draws = DrawsBetween(before, vhgl::GetEffectRandomState());
    std::printf("%s: %s\n", label.c_str(), expression.c_str());
    std::printf("value: ");
    PrintFloats(value, count);
    std::printf("\nwords: %td of %zu\ndraws: %lld\n", cursor - words.data(), words.size(), draws);
    return 0;
}
