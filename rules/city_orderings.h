// The orderings of city lists that the rules sort.
#pragma once

class CCity;

// When an officer breaks away with cities, the old force's remaining cities that take in the
// officers of a leaving city: cities of the leaving city's corps first (the corps bytes compared
// signed, so two cities without a corps count as one corps), then the nearer node in a straight
// line, then the lower id. True when a goes before b; false when either is null.
struct CompareCitiesByNearness {
    const CCity* leaving = nullptr;
    [[nodiscard]] bool operator()(const CCity* a, const CCity* b) const;
};
