// The march days between the cities' own graph nodes at the fast rate and the normal speed. They
// depend on the road graph alone (no army, no force, no nodes to avoid), and the computer forces
// ask for them by the hundred every day, so each pair is searched once and kept until the road
// graph changes (a node file read or released). Main thread only.
#pragma once

// The days of the road route between the two cities (0-59) as a fresh search gives them: 0 when
// there is none. Ids out of range are the caller's to refuse.
[[nodiscard]] int GetKeptCityRouteDays(int cityA, int cityB, int (*search)(int, int));
// Forgets every kept pair.
void ForgetCityRouteDays();
