// The footprint table of the placed buildings and battle structures.
#include "march/object_footprint.h"

// Width comes first, so the pair must not be swapped: kind 19 gives 3 by 2, kind 28 gives 2 by 3.
// Kinds 13 to 16 have no case and take the default, as do negative and unknown kinds, so a caller
// gets a size for any int.
std::pair<int, int> GetObjectFootprint(int kind) {
    switch (kind) {
        case 0:
        case 17:
        case 18:
        case 27:
        case 34: return {3, 3};
        case 1: return {11, 7};
        case 2: return {19, 7};
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12: return {7, 7};
        case 19:
        case 20: return {3, 2};
        case 21: return {11, 5};
        case 22:
        case 30: return {10, 3};
        case 23: return {5, 5};
        case 24: return {3, 5};
        case 25:
        case 26: return {7, 2};
        case 28:
        case 35: return {2, 3};
        case 29:
        case 52: return {15, 3};
        case 31: return {6, 3};
        case 32: return {5, 3};
        case 33: return {4, 3};
        case 46: return {3, 4};
        default: return {2, 2};
    }
}
