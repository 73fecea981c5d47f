// Flat-coloured figures of boxes on a skeleton (the unit figures' demo set builds its models with
// them, tools/databuild/figure_set.h): each built into a plain G1M model, a G1M model of its
// force-coloured boxes (drawn white, the force's colour given when drawn) and, when it has one, a
// G2A walk motion. Its ponytail and skinned-strip lines (tools/databuild/cloth_source.h) become
// the models' cloth chunks, driving bones of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct UnitFigureModel {
    int number = 0;
    std::string name;
    std::string plain;  // G1M bytes
    std::string force;  // G1M bytes, empty when no box takes the force's colour
    std::string walk;   // G2A bytes, empty without a walk motion
};

// Reads the source; false with a message naming the line on a fault. Lines: "figure <number>
// <name>"; "bone <name> <parent or -> <tx> <ty> <tz> <box x> <box y> <box z> <colour or force>
// [at <x> <y> <z>]" (the box hangs below the bone, or below the point that far from it);
// "cloth <bone>"; "shadowed"; "motion walk <frames> <fps>"; "turn|move walk <bone> <frame> <x> <y> <z>".
[[nodiscard]] bool ParseUnitFigures(const std::string& text, std::vector<UnitFigureModel>* out, std::string* error);

}  // namespace databuild
