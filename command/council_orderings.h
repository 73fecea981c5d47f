// The council objective proposal's orderings of its candidate cities, over the tables the
// proposal publishes in the sort context for the sort (an unpublished table is skipped; the
// values compare unsigned). True when a goes before b; false when either is null.
#pragma once

class CCity;

// Cities without a force first, then the smaller tally of the city's force.
[[nodiscard]] bool CompareCouncilTargetCities(const CCity* a, const CCity* b);
// As above, then the city flag set first, then the smaller route cost, then the lower id.
[[nodiscard]] bool CompareCouncilTargetCitiesFull(const CCity* a, const CCity* b);
