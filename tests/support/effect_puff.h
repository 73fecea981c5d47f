// The smallest effect that still draws, in the demo's effect source form: a puff of dust, one
// soft dot at a time in a page of one. The effect layers bench and the rings' capacity test play it
// on every slot.
#pragma once

namespace zorel::test {

// A puff of dust: a soft dot born twice a second in a small box, fading out over its half second
// (so one at a time, and a page of one holds it).
inline constexpr const char* kPuffEffectSource = R"(
effect
container
  particles
    fade linear 1.0
    element billboard
      element-flags 0x120
      pages 1 1
      template u16 0x2A 0
      template u32 0x30 0xB0C8B490
      template f32 0x34 4.0
      template f32 0x38 4.0
      template f32 0x68 0.5
      attribute 6 0x50
      attribute 39 0x70
      layer 1
      frames 1 1.0  0 0 1 1
      animate 1 0x70 0x6C 0x68 0 0 0  0 1 1 -1
      program 1 0
    burst 1
    emitter 1 2
      emitter-shape 1 2 0 2
      emitter-flags 0x20
      children 1
)";

}  // namespace zorel::test
