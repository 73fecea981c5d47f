// The demo figure's text source (demo/models/figure.txt): its bones, boxes and colours, the
// shaders of its two mesh lists, its weapon and its motions, built into G1M models and G2A
// motions by the model and motion writers; its cloth comes from demo/cloth/figure.txt.
#pragma once

#include <string>
#include <vector>

#include "tools/databuild/g1m_writer.h"
#include "tools/databuild/g2a_writer.h"

namespace databuild {

// The demo archive's entries of the figure (demo/archive.txt): the model, its weapon, its idle and
// its walk motion, its textures.
inline constexpr int kDemoFigureEntry = 2700;
inline constexpr int kDemoWeaponEntry = 2701;
inline constexpr int kDemoIdleEntry = 2702;
inline constexpr int kDemoWalkEntry = 2703;
inline constexpr int kDemoFigureTexturesEntry = 2704;

struct FigureMotion {
    std::string name;
    G2aMotion motion;
};

struct DemoFigure {
    G1mFile figure;
    G1mFile weapon;  // its root hangs under the hand (a linked node)
    std::string textures;  // the G1T pack the materials' texture indices name
    std::vector<FigureMotion> motions;
    std::vector<std::string> boneNames;
};

// Reads the source and its cloth source (empty: no cloth); false with a message naming the line
// on a fault.
[[nodiscard]] bool ParseFigureSource(const std::string& text, const std::string& clothText, DemoFigure* out,
                                     std::string* error);
// Reads <demo folder>/models/figure.txt and <demo folder>/cloth/figure.txt.
[[nodiscard]] bool LoadDemoFigure(const std::string& demoFolder, DemoFigure* out, std::string* error);

}  // namespace databuild
