// The model link packs of the demo's map stage: flat-shaded models (walls and gate towers as
// boxes with hipped roofs, houses, farms, a pagoda, a camp), each a ".zp" image of a G1M model
// in an index pack, and the texture packs of the city and object models (flat tiles):
//   stage_models city          link_city.bin: 218 items, the city main models of the 26
//                              layouts (walls with towers; the second model the town inside),
//                              the gate, the layouts' part models, the shared parts and the
//                              two battle-object parts
//   stage_models city_parts    link_city_parts.bin: 28 district and facility models
//   stage_models buildings     link_building.bin: 48 map buildings
//   stage_models battle_buildings   link_building_btl.bin: 46 battle-site buildings
//   stage_models battle_kind   a battle kind's pack: 22 battle-map objects, then a texture pack
//   stage_models battle_textures    link_battle_tex.bin: three texture packs
//   stage_models object_textures    AllObjectTex.g1t: one texture pack of 16 flat tiles
//   stage_models city_textures      link_city_tex.bin: 18 city sets of 9 flat tiles, 6 gate sets
//   stage_models nature <tree>      a battle nature pack: one tree model ("broadleaf", "pine",
//                              "fir", "bamboo", "shrub", "bush", "autumn", "cypress"), a trunk
//                              on node 0 and cone crowns on nodes 1-3 that the wind sways
#pragma once

#include <string>
#include <vector>

namespace databuild {

// One flat-shaded model: the kinds "walls", "tower", "house", "farm", "pagoda", "camp", "town",
// and the trees of the nature packs.
[[nodiscard]] std::string StageModelG1m(const std::string& kind);
// A pack of ".zp" images of the items.
[[nodiscard]] bool ZpItemPack(const std::vector<std::string>& items, std::string* pack);

[[nodiscard]] bool BuildStageModelsEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                         std::string* bytes, std::string* error);

}  // namespace databuild
