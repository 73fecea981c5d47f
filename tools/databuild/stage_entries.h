// The stage's data files of the demo, built from demo/stage/ (see ground_source.h for the
// grounds' form):
//   ground <ground> <nodes> [<full tables>]      ground.stgc: the land map, flat round the cities
//                                                 of the node source (land_nodes.h for the tables)
//   land_nodes <ground> <nodes> [<tables>]       node.stgn: the road graph (node_file_writer.h)
//                                                 with its road curves on the land's ground
//   stage_blocks <ground> <nodes> [<tables>]     block.bin: 395 for a block all in the sea, else a
//                                                 running index
//   stage_objects <objects> <ground> <nodes> [<tables>]   object.stgs from lines
//                                                 city <id> <heading> <state> (at the city's node,
//                                                 in city-id order) and building <kind> <node>
//                                                 <dx> <dz> (position steps off the node)
//                                                 <heading> <state> <height> <scale>
//   rivers <ground> <nodes> [<tables>]           river.stgl: a point group a river (its kind the
//                                                 group's value, its width in world units each
//                                                 point's fourth value, as a float) and a curve
//                                                 where the ends of rivers meet
//   battle_stage <ground> <version> [<styleA> <styleB>]   a battle stage file
//   height_grid <ground>                          a ground file of a small grid (4 to 64 cells a
//                                                 side, in fours) with no cities: the picking
//                                                 tests' terrain
//   stage_effects <effects> <ground> <nodes> [<tables>]    effect.stge from lines
//                                                 effect <kind> <city> <dx> <dz> (cells off the
//                                                 city) <direction x> <y> <z>
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/databuild/ground_source.h"
#include "tools/databuild/node_file_writer.h"

namespace databuild {

// The land map of a ground source and a node source (the arguments <ground> <nodes> [<tables>]
// of the entries above), built once for every entry that shares it; null with the reason.
struct DemoLand {
    GroundSource source;
    BuiltGround ground;
    std::map<int, std::pair<double, double>> cities;  // city -> cell position
    NodeFile graph;
};
[[nodiscard]] const DemoLand* LoadDemoLand(const std::string& demoFolder, const std::vector<std::string>& args,
                                           std::string* error);

[[nodiscard]] bool BuildGroundEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                    std::string* bytes, std::string* error);
[[nodiscard]] bool BuildLandNodeEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                      std::string* bytes, std::string* error);
[[nodiscard]] bool BuildStageBlocksEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                         std::string* bytes, std::string* error);
[[nodiscard]] bool BuildStageObjectsEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                          std::string* bytes, std::string* error);
[[nodiscard]] bool BuildRiversEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                    std::string* bytes, std::string* error);
[[nodiscard]] bool BuildBattleStageEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                         std::string* bytes, std::string* error);
[[nodiscard]] bool BuildHeightGridEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                        std::string* bytes, std::string* error);
[[nodiscard]] bool BuildStageEffectsEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                          std::string* bytes, std::string* error);

}  // namespace databuild
