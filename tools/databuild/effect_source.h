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
//       element billboard       an element of the effect (billboard, rotated, quad, parameter-a,
//                               parameter-b); the lines below it up to the next element are its own:
//         element-flags 0x120   its flags (0x20 enabled; 0x80, 0x100 growth; 0x40 no pool)
//         pages 4 4             rows and columns of a page
//         record 128            the particle record size (the template, zero-filled)
//         template f32 0x34 2   a template field: u8, u16, u32 or f32 at an offset from 32
//         attribute 39 0x70     an attribute slot's offset in the particle (-1 none)
//         layer 3               its layer flags (1 lifetime, 2 alpha, 8 cull, 0x10 orphans)
//         frames 1 8 0 0 .5 1   texture frames: mode, speed (mode 4: scroll u, v), rectangles
//         animate 1 0x34 0x6C 0x68 0 0 0  0 1 1 2
//                               an animator operator: kind, dest, source, life, extra, loop
//                               period, animator kind and its parameters
//         pulses 5 0x3C 0x6C 0 0  0.5 1  1.0 2
//                               a pulse operator: kind, dest, source, life, period, time value...
//         compute 4 0x40 NAME   an expression operator of a named expression given before it
//         faded-alpha 0x33      the alpha byte from the alpha float and the fade level
//         wrap 8 0x33           the next operator is held by a wrapper of this kind and dest
//         program 10 3 5 1      the attribute program: (kind, argument) pairs run at birth
//         volume-test 4 0 1 8 4 8
//                               a volume test: its kind, step mask, shape kind and the shape's
//                               parameters (placed where the effect is)
//       burst 1                 a burst emitter into the effect's first element; the lines below
//                               it up to the next element or burst are its own:
//         count NAME            its count, a named scalar expression (1 otherwise)
//         placement NAME        a named matrix expression placing each particle of a burst
//         param rate NAME       a scalar parameter: angle, offset-scale, a-f, rate, red, green,
//                               blue or alpha
//         shape direction 1 1 0.5 0
//                               a shape (direction, axis or offset): its kind and parameters
//         burst-flags 0x10      its flags (bits 0-3 mode, 0x10 inherit the frame's velocity)
//         inherit 0.5           the share of that velocity
//       emitter 1 20            a continuous emitter: its mode (1 a second, 2 a second and unit of
//                               its shape's measure, others a step) and rate; the lines below it up
//                               to the next element, burst or emitter are its own:
//         emitter-at 0 1 0      where its shape stands (before the shape line)
//         emitter-shape 1 1 1 1 0 its shape: kind and parameters (a point otherwise)
//         emitter-flags 0x40    options: 0x20 by the fade, 0x40 spread over the step, 0x80 placed
//                               by the shape's axes, 0x100 the step added to the spawn time
//         variable 5 2.0        one of the twelve variables its bursts read (1 otherwise)
//         children 1 2          the burst emitters it drives, by number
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

// The last item of the effects pack: the render manager plays item N as effect kind N, 0-422.
inline constexpr long kEffectsMaxItem = 422;

// effects <source> ...: a pack of the G1FX files of the sources' effects, in order. An argument
// @N makes the effects that follow start at item N (not below the items so far), empty items
// filling the gap.
[[nodiscard]] bool BuildEffectsEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                     std::string* bytes, std::string* error);

}  // namespace databuild
