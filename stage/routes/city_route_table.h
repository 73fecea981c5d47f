// The march days between the cities' own graph nodes at the fast rate and the normal speed. They
// depend on the road graph alone (no army, no force, no nodes to avoid), and the computer forces
// ask for them by the hundred every day, so each pair is searched once and kept until the road
// graph changes (a node file read or released). Main thread only.
#pragma once

// The days of the road route between the two cities (0-59) as the search gives them (0 when there
// is none), and in *found whether it found one. The search answers both for a pair it runs for.
// Ids out of range are the caller's to refuse.
[[nodiscard]] int GetKeptCityRouteDays(int cityA, int cityB, int (*search)(int, int, bool*), bool* found);
// Forgets every kept pair.
void ForgetCityRouteDays();
