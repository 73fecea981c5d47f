// The motion records of an element in the effect sources: one line "motion <controller>" in
// prefix form, written as the controller record with everything it holds (terms, field samplers
// and their fields, motion operators, torque terms), its links self-relative inside it.
//
//   controller := newtonian N term... | in-frame controller | in-particle controller
//                | velocity-from controller | rigid-inverse controller | with-operator operator controller
//                | still
//   term       := gravity X Y Z | force X Y Z | drag | implicit-drag | quadratic-drag C0
//                | field-force field | field-accel field | fields-force N field...
//   field      := uniform X Y Z | point CX CY CZ CORE STRENGTH | vortex CX CY CZ AX AY AZ CORE STRENGTH
//   operator   := rigid-body N torque... | gyroscopic N torque... | align AIMED THIRD SECOND
//   torque     := constant X Y Z | angular-drag P0 P1 P2 P3 | lever LX LY LZ N term...
#pragma once

#include <string>
#include <vector>

namespace databuild {

// The record from the words after "motion"; false with the reason in *why.
[[nodiscard]] bool ParseMotionController(const std::vector<std::string>& words, std::string* record, std::string* why);

// The records themselves, each whole (size word first).
[[nodiscard]] std::string FieldRecord(unsigned kind, const std::vector<float>& current);
[[nodiscard]] std::string OneFieldSampler(const std::string& field);
// A compound field (kind 0 or 10) over its sub-fields, with an attachment frame of its own that
// follows no host when asked for, and a weight term record (kind 10) when given.
[[nodiscard]] std::string CompoundFieldRecord(unsigned kind, const std::vector<std::string>& subFields, bool frame,
                                              const std::string& weight = {});
// A point weight term about `centre` with a linear falloff from a over b.
[[nodiscard]] std::string PointWeightRecord(const std::vector<float>& centre, float a, float b);

}  // namespace databuild
