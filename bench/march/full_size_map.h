// The node files of the march benchmarks.
#pragma once

#include <string>

class CCity;

// Builds the source into a node file, reads it as the stage does and binds the places; false
// when the source or the file is refused.
bool LoadNodeSource(const std::string& source);
// A grid of 23 x 20 target nodes 20000 apart (460, the full count), each road with two or three
// road points (2000 in all).
std::string FullSizeMapSource();
// Links a city of the benchmarks' city grid (`columns` cities a row, numbered row by row) to its
// west, east, north and south neighbours, from its first neighbour slot on.
void LinkGridNeighbours(CCity& city, int columns);
