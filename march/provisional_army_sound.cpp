// Stand-in until the armies' map sounds are built.
#include "march/provisional_army_sound.h"

std::uint8_t& ArmySoundFlag() {
    static std::uint8_t flag = 1;
    return flag;
}
