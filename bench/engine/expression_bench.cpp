// The effect expressions' cost against the same formula written as plain code: a stream of 1000
// scalar opcodes (a sum of 333 terms of three opcodes each, three kinds of term in turn) evaluated
// 1e5 times against a context of 64 floats, and the loop that computes the same sum directly.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/effect/effect_expression.h"
#include "tools/databuild/fx_expression.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTermsOfEachKind = 111;
constexpr int kOpcodes = 1 + 9 * kTermsOfEachKind;  // the sum, then three opcodes a term
constexpr int kEvaluations = 100'000;

struct Formula {
    // Per group of three terms: k x a + c, b1 x b2, min(m1, m2); offsets in floats.
    std::vector<int> a, b1, b2, m1, m2;
    std::vector<float> k, c;
};

Formula MakeFormula() {
    std::mt19937 random(0xF0E5u);
    Formula f;
    auto offset = [&] { return static_cast<int>(random() % 64); };
    auto number = [&] { return static_cast<float>(random() % 2000) / 1000.0f - 1.0f; };
    for (int i = 0; i < kTermsOfEachKind; ++i) {
        f.a.push_back(offset());
        f.k.push_back(number());
        f.c.push_back(number());
        f.b1.push_back(offset());
        f.b2.push_back(offset());
        f.m1.push_back(offset());
        f.m2.push_back(offset());
    }
    return f;
}

std::string Notation(const Formula& f) {
    std::string text = "sum(";
    for (int i = 0; i < kTermsOfEachKind; ++i) {
        if (i != 0) text += ", ";
        text += "addc(mulc(var " + std::to_string(4 * f.a[i]) + ", " + std::to_string(f.k[i]) + "), " +
                std::to_string(f.c[i]) + ")";
        text += ", mul(var " + std::to_string(4 * f.b1[i]) + ", var " + std::to_string(4 * f.b2[i]) + ")";
        text += ", min(var " + std::to_string(4 * f.m1[i]) + ", var " + std::to_string(4 * f.m2[i]) + ")";
    }
    return text + ")";
}

float Direct(const Formula& f, const float* x) {
    float sum = 0.0f;
    for (int i = 0; i < kTermsOfEachKind; ++i) {
        const float first = x[f.a[i]] * f.k[i] + f.c[i];
        sum = i == 0 ? first : sum + first;
        sum += x[f.b1[i]] * x[f.b2[i]];
        const float p = x[f.m1[i]];
        const float q = x[f.m2[i]];
        sum += p < q ? p : q;
    }
    return sum;
}

void BM_ExpressionVsPlainCode(benchmark::State& state) {
    const Formula formula = MakeFormula();
    std::vector<std::uint32_t> words;
    std::string error;
    if (!databuild::AssembleExpression(vhgl::ExprType::kScalar, Notation(formula), &words, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    alignas(16) float context[64];
    for (int i = 0; i < 64; ++i) context[i] = std::sin(static_cast<float>(i));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(context);
    // The stream's result is the loop's, to float rounding.
    const float streamed = vhgl::EvaluateScalar(words.data(), context);
    const float direct = Direct(formula, context);
    if (std::fabs(streamed - direct) > 1e-3f * (1.0f + std::fabs(direct))) {
        state.SkipWithError("the stream and the plain formula disagree");
        return;
    }
    Clock::duration streamTime{};
    Clock::duration directTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kEvaluations; ++i) {
            benchmark::DoNotOptimize(context);
            vhgl::ExprCursor cursor = words.data();
            benchmark::DoNotOptimize(vhgl::EvalScalar(cursor, bytes));
        }
        const Clock::time_point middle = Clock::now();
        for (int i = 0; i < kEvaluations; ++i) {
            benchmark::DoNotOptimize(context);
            benchmark::ClobberMemory();
            benchmark::DoNotOptimize(Direct(formula, context));
        }
        const Clock::time_point end = Clock::now();
        streamTime += middle - start;
        directTime += end - middle;
    }
    const double ours = std::chrono::duration<double>(streamTime).count();
    const double plain = std::chrono::duration<double>(directTime).count();
    const double evaluations = kEvaluations * static_cast<double>(state.iterations());
    state.counters["expression_ns_per_opcode"] = ours * 1e9 / (evaluations * kOpcodes);
    state.counters["plain_ns_per_opcode"] = plain * 1e9 / (evaluations * kOpcodes);
    state.counters["expression_vs_plain"] = plain > 0 ? ours / plain : 0.0;
}

BENCHMARK(BM_ExpressionVsPlainCode)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
