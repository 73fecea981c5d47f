// An entry of a unit's command list: the command kind and whether the unit may give it now.
#pragma once

struct SWarCommandEntry {
    int kind = 0;
    bool enabled = false;
};
