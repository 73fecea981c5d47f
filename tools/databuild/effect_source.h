// The demo's effect source form: one or more effects, each written out as a G1FX file.
//
//   # comment
//   effect                      a new effect file
//   flags 3                     the file's flag word
//   container                   a new container of the effect
//     translate 0 12 0          the container's placement (identity otherwise)
//     delay 0.5                 its start delay in seconds; "end 6" an end time; "state 1" bits
//     particles                 a particle effect in the container; the lines below it up to the
//       translate 1 0 0         next "particles", "container" or "effect" are its own: its
//       delay 0.25              placement and timing,
//       fade linear 2.0         its fade-out ("none", "linear" or "exponential", seconds)
//       warm-up 4 0.1           and its warm-up (steps, seconds a step)
//
// Indentation is free; words are separated by blanks.
#pragma once

#include <string>
#include <vector>

#include "engine/effect/effect_expression.h"
#include "tools/databuild/g1fx_writer.h"

namespace databuild {

struct EffectExpression {
    std::string name;
    vhgl::ExprType type = vhgl::ExprType::kScalar;
    std::string text;
    std::vector<std::uint32_t> words;  // the stream, then its inline data
};

// The effects of a source with their particle blocks written, and its named expressions when
// asked for; false with the line and the reason in *error.
[[nodiscard]] bool ParseEffectSource(const std::string& source, std::vector<G1fxFile>* effects, std::string* error,
                                     std::vector<EffectExpression>* expressions = nullptr);

// effects <source> ...: a pack of the G1FX files of the sources' effects, in order.
[[nodiscard]] bool BuildEffectsEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                     std::string* bytes, std::string* error);

}  // namespace databuild
