// The scene looks of the demo: the tone, light-shaft, fog and fog-model tables (typed tables of
// integers; tone and light-shaft values scaled by 10000), the sea-cloud picture, and the three
// height-fog shader libraries.
#pragma once

#include <string>
#include <vector>

namespace databuild {

// look_table tone|shaft|fog|fog_model: one of the four tables.
[[nodiscard]] bool BuildLookTableEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                       std::string* bytes, std::string* error);
// sea_clouds: soft white blobs on a transparent tile that repeats seamlessly.
[[nodiscard]] bool BuildSeaCloudEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                      std::string* bytes, std::string* error);
// fog_shader <library source>: a height-fog shader library of demo/shaders/.
[[nodiscard]] bool BuildFogShaderEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                       std::string* bytes, std::string* error);

}  // namespace databuild
