// Which of its twelve technologies (three tiers of four) a city may research next, and which one
// it takes when the choice is automatic.
#pragma once

#include <vector>

class CCity;
class CCityTech;

// Empties the list and appends the offered technologies: the unacquired ones of the open tier,
// which the number of acquired technologies fixes (none at prosperity level 0). Their number.
int ListCityTechOffers(const CCity* city, std::vector<const CCityTech*>* list);
// The technology id the city researches next; -1 when nothing is offered or for a null city.
[[nodiscard]] int ChooseCityTech(const CCity* city);

// The ordering of the automatic choice for one city: the kinds it values most first, then the
// larger effect, then a draw that holds for 30 days, then the lower id.
struct CityTechPreference {
    int cityId = -1;
    // The cities on the water, which put the warship technology first.
    [[nodiscard]] bool IsKansenTechCity() const;
    [[nodiscard]] bool operator()(const CCityTech* a, const CCityTech* b) const;
};
