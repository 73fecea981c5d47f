// The blood-relation page: the registered officer's father, mother, spouse, sworn group and
// affinity officer, each chosen from its candidates or cleared. Father, spouse and sworn group
// go through the kinship rules and reach the game's officer records at once; Cancel puts back
// the relations of every registered officer as the page found them, the game copies included.
#pragma once

#include <array>
#include <vector>

#include "editor/edit_page.h"
#include "editor/entry_kinship.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kKetsuenFirstButton = 3007;  // choose row n: 3007 + 2n, clear: 3008 + 2n
inline constexpr int kKetsuenOk = 3017;
inline constexpr int kKetsuenCancel = 3018;
inline constexpr int kKetsuenGuide = 124;
inline constexpr int kKetsuenRows = 5;
inline constexpr int kKetsuenFatherQuestion = 10168;

// The officers 0-1298 that row 0-4 may name for the officer, in id order.
[[nodiscard]] std::vector<int> KetsuenCandidates(int row, int officer);
// The officer the sworn-group row shows: for a group head, the first other officer in use whose
// sworn group names him (himself when none); otherwise the stored group.
[[nodiscard]] int KetsuenSwornShown(int officer, int stored);
// Whether choosing the father asks message 10168: some officer in use is the officer's child and
// both family heads are set and differ.
[[nodiscard]] bool KetsuenAsksFather(const CEntryBushou& entry, int father);

class CBushouKetsuenEditWin : public CBushouEditPage {
public:
    CBushouKetsuenEditWin();
    void Open() override;
    void Close() override;
    void Draw() override;
    void Input() override;
    bool RunLoop();

    // The record's relations as the page keeps them, and the snapshot of every registered officer.
    void TakeBackup();
    void RefreshRelations();
    // A chosen officer for the row stored by the row's rule.
    void ApplyChoice(int row, int chosen);
    void ClearRow(int row);
    // Cancel: the stored relations back, the snapshot back, the game copies following.
    void Restore();

    std::array<CStringButton, kKetsuenRows> names;
    std::array<CStringButton, kKetsuenRows> clears;
    std::array<CTextLabel, kKetsuenRows> labels;
    // The relations as stored when the page opened (the sworn group's own value, not the member
    // the row shows).
    std::array<int, kKetsuenRows> working{-1, -1, -1, -1, -1};
    EntryRelationSnapshot snapshot{};

private:
    [[nodiscard]] int Relation(int row) const;
    void ChooseRow(int row);
};
