// Where an officer is, as the officer columns show and sort it: the whereabouts column seen
// from the player's force, the plain location column and their sort texts.
#pragma once

#include <cstddef>

class CBushou;

namespace columns {

// Column 127 into out (or a fixed text); writes the key.
const char* GetBushouWhereabouts(char* out, std::size_t size, const CBushou* officer, int* key);
// Column 181.
const char* GetBushouLocation(char* out, std::size_t size, const CBushou* officer, int* key);
// Columns 186 (forceTest) and 187: the reading of where he is, keys 0-3 by kind, 4 elsewhere.
const char* GetBushouWhereaboutsSortText(const CBushou* officer, int* key, bool forceTest);
// Column 183's key: his home city when it is the player force's and he serves it there or is
// held there; 60 otherwise.
[[nodiscard]] int GetBushouPlayerHomeKey(const CBushou* officer);

}  // namespace columns
