// The debate hall's split mask: one square texture whose top part (the screen's shape, 0.5625 of
// its height) is opaque on the side the first view shows and clear on the other. The source names
// the texture's size and where the dividing line crosses the top and the bottom of the screen:
//   size <pixels, a power of two from 16 to 1024>
//   line <x at the top> <x at the bottom>     (fractions 0-1 of the width)
#pragma once

#include <string>
#include <vector>

namespace databuild {

struct SplitMaskSource {
    int size = 256;
    float top = 0.5f;
    float bottom = 0.5f;
};

[[nodiscard]] bool CompileSplitMaskSource(const std::string& text, SplitMaskSource* mask, std::string* error);
// The mask's pixels, four bytes each (blue, green, red, alpha), row by row from the top.
[[nodiscard]] std::string SplitMaskPixels(const SplitMaskSource& mask);
// The mask's texture pack: one A8R8G8B8 texture, white, alpha 255 left of the line.
[[nodiscard]] std::string SplitMaskTexture(const SplitMaskSource& mask);
// split_mask <source>
[[nodiscard]] bool BuildSplitMaskEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                       std::string* bytes, std::string* error);

}  // namespace databuild
