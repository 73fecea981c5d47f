/*
 * Keeps a fixed table of eight joins in which a negative side marks a free slot; the setter fills
 * the first free one.
 */
#include "battle/provisional_weapon_cells.h"

#include <array>


namespace {

struct SWeaponCellLink {
    int ax = -1;
    int az = -1;
    int bx = -1;
    int bz = -1;
    int side = -1;
};

std::array<SWeaponCellLink, 8> gWeaponCellLinks{};

}  // namespace

bool WeaponLinksCells(int ax, int az, int bx, int bz, int side) {
    for (const SWeaponCellLink& l : gWeaponCellLinks) {
        // The order of the cells counts: a join set from a to b is not found when asked from b to
        // a.
        if (l.side >= 0 && l.side == side && l.ax == ax && l.az == az && l.bx == bx && l.bz == bz) return true;
    }
    return false;
}

void SetWeaponCellLink(int ax, int az, int bx, int bz, int side) {
    if (side < 0) {
        gWeaponCellLinks.fill(SWeaponCellLink{});
        return;
    }
    for (SWeaponCellLink& l : gWeaponCellLinks) {
        if (l.side < 0) {
            l = {ax, az, bx, bz, side};
            return;
        }
    }
}
