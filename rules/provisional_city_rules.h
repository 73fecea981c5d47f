// Provisional: the officer, unit, corps and road-graph rules that the city and force rules call
// before their own files exist. Each does the least its callers here rely on and goes when the
// rules that own it land; the officer ones carry names of their own so that they never clash
// with the real ones.
#pragma once

#include <vector>

class CBushou;
class CButai;
class CCity;
class CGundan;

// Empties the corps' city list and appends, in city order, every city whose corps it is.
void RebuildGundanCityList(CGundan* gundan);
