// The troop types a city can field: the basic kinds by the city's training and the special towns
// its force holds, the siege weapons by the technologies it has acquired, and the warships by its
// shipbuilding level. With the readings of the troop-type record these lists rely on.
#pragma once

#include <vector>

class CCity;
class CHeika;

// The troop-type record's fields as the city and sortie rules read them:
//   kind                `attr[0]` (0 spear, 1 cavalry, 2 bow, 3 siege weapon, 4 warship; 5 and
//                       above none of these; 0xFF when unset)
//   required technology `attr[4]` (a city technology id; 100 or more, and the unset 0xFF, none)
//   class byte          `attr[5]` (0-2 are the classes a sortie prefers)
//   required training   `valueB` (0 none; read capped at 3000)
//   special-town flag   `codeA` (nonzero: a town of the force must unlock the type)
//   excluded flag       `codeB` (nonzero: never fielded as a basic kind)
//   cost                `valueD` (signed; read clamped to -1..5000)
// A null record reads as kind -1, class 255, no requirement, no flag and cost 0.
[[nodiscard]] int GetHeikaKind(const CHeika* heika);
[[nodiscard]] int GetHeikaClassByte(const CHeika* heika);
[[nodiscard]] int GetHeikaRequiredTraining(const CHeika* heika);
[[nodiscard]] bool IsHeikaSpecialTownType(const CHeika* heika);
[[nodiscard]] bool IsHeikaExcluded(const CHeika* heika);
// The technology id 0-99; -1 when the type needs none.
[[nodiscard]] int GetHeikaRequiredTech(const CHeika* heika);
[[nodiscard]] int GetHeikaBaseCost(const CHeika* heika);

// Each list is emptied, then takes the types (in id order) that the city can field; their
// number, 0 for a null city or a bad id.
// Spears, cavalry and bows: not excluded, the city's training of the kind reaching the type's
// requirement, and for a special-town type a held town of the city's force that unlocks it.
int ListCityHeika(const CCity* city, std::vector<const CHeika*>* list);
int ListCityHeikaById(int cityId, std::vector<const CHeika*>* list);
// Siege weapons whose technology the city has acquired or that need none.
int ListCityHeiki(const CCity* city, std::vector<const CHeika*>* list);
int ListCityHeikiById(int cityId, std::vector<const CHeika*>* list);
// Warships 22 and 23 always; 24 and 25 while the city itself has a shipbuilding level.
int ListCityKansen(const CCity* city, std::vector<const CHeika*>* list);
int ListCityKansenById(int cityId, std::vector<const CHeika*>* list);
