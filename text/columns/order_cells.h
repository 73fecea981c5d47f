// Cells that the force, corps and army lists share: the council order's targets set against
// the cities that must meet them, and the two ways a force is named.
#pragma once

#include <array>
#include <vector>

class CCity;
class CForce;
class CGundan;

namespace columns {

struct SOrderView {
    int kind = 0;
    std::array<int, 5> targets{};
};
[[nodiscard]] SOrderView OrderOf(const CForce& force);
[[nodiscard]] SOrderView OrderOf(const CGundan& corps);

[[nodiscard]] SOrderView OrderOf(const CCity& city);

// The order's targets by kind: the cities to take (key their count), the development or the
// military goals less what the cities have (through the format texts firstFormat and the one
// after it), or the force to defeat (key ownId). A force to defeat that no target names, and an
// unknown kind, give the none text with noneWhenUnnamed, else the empty text.
const char* OrderTargetsCell(const SOrderView& order, const std::vector<CCity*>& cities, int ownId, int firstFormat,
                             bool noneWhenUnnamed, std::array<char, 128>& buffer, int* key);

// A force's state name, else its ruler's full name (the empty text without either).
[[nodiscard]] const char* ForceShortName(const CForce& force);
// A force's state name with the force suffix, else the force's own name; in buffer.
const char* ForceSuffixName(const CForce& force, std::array<char, 128>& buffer);

}  // namespace columns
