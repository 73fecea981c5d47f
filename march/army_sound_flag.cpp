/*
 * Holds one flag for the whole program, 1 at the start.
 */
#include "march/army_sound_flag.h"

std::uint8_t& ArmySoundFlag() {
    static std::uint8_t flag = 1;
    return flag;
}
