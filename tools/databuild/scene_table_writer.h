// The story events' two-dimensional scene tables (entry 888 and the scenarios' scene entries):
// the writer of a scene's page table, of the pack of scenes, and the compiler of the demo's text
// source (demo/events/*_scenes.txt).
//
// A scene is a typed table (xls_writer.h) of at most 256 rows, a page a row, whose 35 columns are
// signed 16-bit values: 0 the background still, 1-6 three speakers (officer, face variant), 7 the
// speaking slot, 8 the text number (shown as base + text + 1), 9-13 five page command codes and
// 14-18 their operands, 19-22 four officer arguments, 23-28 the kinds of six further arguments and
// 29-34 their values. A pack is an archive pack whose item n is scene n.
//
// The source, a line each ('#' starts a comment):
//   scene                    a new scene, numbered in order from 0
//   page <key> <value> ...   a page of the scene; keys, each at most once unless said:
//     bg N                   the background still (column 0)
//     face S O V             slot S (0-2) speaks as officer O with face variant V
//     speaker S              the slot that says the page's text
//     text N                 the text number
//     cmd C O                a page command and its operand (up to five)
//     officer O              the next officer argument (up to four)
//     arg K V                the next further argument of kind K and value V (up to six)
// Columns a page does not name hold -1 (background, speakers' officers, text, commands) or 0.
// An unknown key, a value outside 16 bits, too many of a kind, a page outside a scene and a
// scene of more than 256 pages are build errors.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

inline constexpr int kScenePageColumns = 35;
inline constexpr int kScenePagesMax = 256;

struct ScenePageSource {
    ScenePageSource();
    std::array<std::int16_t, kScenePageColumns> cols{};
};

// The page table of one scene.
[[nodiscard]] bool WriteSceneTable(const std::vector<ScenePageSource>& pages, std::vector<std::uint8_t>* image);
// The pack of scene tables, item n the scene n.
[[nodiscard]] std::vector<std::uint8_t> WriteScenePack(const std::vector<std::vector<std::uint8_t>>& tables);

// Compiles the source; false with "line N: why" in *error.
[[nodiscard]] bool CompileSceneSource(const std::string& source, std::vector<std::vector<ScenePageSource>>* scenes,
                                      std::string* error);

// The archive entry kind "scene_tables <source>".
[[nodiscard]] bool BuildSceneTablesEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                         std::string* bytes, std::string* error);

}  // namespace databuild
