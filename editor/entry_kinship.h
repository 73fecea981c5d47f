// The kinship rules of registered officers (700-849): who may become a registered officer's
// father, mother, spouse, sworn group or reference officer, and what setting, clearing or
// re-dating a relation changes in the other registered officers.
//
// The officer under test (A) is read from his record in the editor data; every other officer
// from his officer record in the game, where the registered officers are the copies made by
// ApplyEntryBushouToGame. Changes are written into the editor data, and each registered
// officer's game copy in use follows the relation fields written, so the two stay in step. An
// id outside 0-1299 means none everywhere.
#pragma once

#include <array>
#include <cstdint>

class CEntryBushou;

// What a candidate may become.
enum EEntryRelationKind : int {
    kEntryRelationFather = 0,
    kEntryRelationMother = 1,
    kEntryRelationSpouse = 2,
    kEntryRelationSworn = 3,
    kEntryRelationLinked = 4,
    kEntryRelationAffinity = 5,
};

// False for a none officer or a candidate not in use; otherwise the test of that kind.
[[nodiscard]] bool IsRelationCandidate(int kind, int a, int b);
[[nodiscard]] bool IsReferenceOfficerCandidate(int a, int b);
[[nodiscard]] bool IsFatherCandidate(int a, int b);
[[nodiscard]] bool IsMotherCandidate(int a, int b);
[[nodiscard]] bool IsSpouseCandidate(int a, int b);
[[nodiscard]] bool IsSwornGroupCandidate(int a, int b);

// The steps behind the tests: the family checks, each ending with its age check.
[[nodiscard]] bool CheckFatherKinship(int a, int b);
[[nodiscard]] bool CheckMotherKinship(int a, int b);
[[nodiscard]] bool CheckSpouseKinship(int a, int b);
[[nodiscard]] bool CheckSwornKinship(int a, int b);
// A parent is born 14-50 years before A and lives to A's birth year.
[[nodiscard]] bool CheckParentAge(int a, int b);
// Born within 40 years of A, each at least 14 while the other lives.
[[nodiscard]] bool CheckSpouseAge(int a, int b);
// The same within 75 years.
[[nodiscard]] bool CheckSwornAge(int a, int b);

// A's spouse becomes b (-1 none); a registered spouse's own record follows, and a registered
// officer left by either side is left unmarried.
void SetEntrySpouse(int a, int b);
// A joins b's sworn group, the eldest of the joined group its head (a historical b heads it
// himself); -1 takes A out. A group A leaves is re-headed, or dissolved when one is left.
void SetEntrySwornGroup(int a, int b);
// A's father becomes none and his family head is passed down again.
void ClearEntryFather(int a);
// A's family head from his father (his own id without one), passed down his male line; a
// descendant's mother, spouse or sworn group that no longer passes its test is removed.
void UpdateEntryFamilyHead(CEntryBushou& entry);
// Officer x is no longer father or mother of any registered officer.
void ClearEntryAsParent(int x);
// Before a change of sex: with children, a spouse or a sworn group the player is asked
// (message 10077); on yes he stops being a parent and loses his spouse. False on no.
[[nodiscard]] bool ConfirmEntrySexChange(CEntryBushou& entry);
// New birth and death years (0 or less: the stored one) tested against A's relations; those
// they break are removed after a question (message 10078), or at once when quiet. False on no.
[[nodiscard]] bool CheckEntryYearsAgainstRelations(int birthYear, int deathYear, CEntryBushou& entry, bool quiet);

// The seven relations of every registered officer in use: family head, father, mother, spouse,
// sworn group, linked officer, affinity officer; -1 for none and for slots not in use.
using EntryRelationSnapshot = std::array<std::array<std::int32_t, 7>, 150>;
void SaveEntryRelationSnapshot(EntryRelationSnapshot& table);
void CopyEntryRelationSnapshot(EntryRelationSnapshot& to, const EntryRelationSnapshot& from);
// Writes back every row whose family head is set.
void RestoreEntryRelationSnapshot(const EntryRelationSnapshot& table);
