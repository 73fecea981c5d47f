// The two objective dialogs whose targets are chosen on the map: the military objective (up to
// five target cities, one per row) and the defeat of a force (one target force, changed through
// its button). The frame they share with the other objective dialogs is CHyoujouMokuhyouDlgBase.
// Main thread only.
#pragma once

#include <array>
#include <vector>

#include "dialogs/council_objective_dlg.h"
#include "ui/toolkit/buttons.h"

class CCity;

inline constexpr int kHyoujouGunjiRows = 5;
inline constexpr int kHyoujouGunjiRowId = 770;
inline constexpr int kHyoujouGunjiRemoveId = 775;
inline constexpr int kHyoujouDatouTargetId = 781;
// The map selection kind of a target city.
inline constexpr int kHyoujouTargetSelectKind = 29;

class CHyoujouGunjiMokuhyouDlgBase : public CHyoujouMokuhyouDlgBase {
public:
    CHyoujouGunjiMokuhyouDlgBase() : CHyoujouMokuhyouDlgBase(hyoujou_kind::kGunji, 780) {}

    // Rows, difficulty and OK from the chosen cities.
    void Refresh();
    // Row r's map choice: the row's city replaced, or one appended.
    void ChooseRow(int r);
    void RemoveRow(int r);
    [[nodiscard]] const std::vector<CCity*>& Chosen() const { return chosen_; }

    struct Row {
        CStringButton button;
        CImageButton remove;
        CParamString name;
        std::array<CKoumokuParamString, 3> columns{};
        CPrimStretch9 plate;
        std::array<std::array<char, 24>, 3> texts{};
    };
    std::array<Row, kHyoujouGunjiRows> rows{};

protected:
    void FillTargets(std::array<int, 5>& targets) const override;
    void OpenOwn() override;
    void CloseOwn() override;
    void DrawOwn() override;
    void ShowTargets(const CHyoujouMokuhyouParam& objective) override;
    [[nodiscard]] int ComputeNanido(const CHyoujouMokuhyouParam& candidate) const override;
    void HandleClick(int controlId) override;
    void RaiseOwnHelp() override;

private:
    [[nodiscard]] bool AllChosen() const;

    std::vector<CCity*> chosen_;
};

class CHyoujouDatouMokuhyouDlgBase : public CHyoujouMokuhyouDlgBase {
public:
    CHyoujouDatouMokuhyouDlgBase() : CHyoujouMokuhyouDlgBase(hyoujou_kind::kDatou, 782) {}

    void Refresh();
    // The map choice of another target among the hostile forces' cities.
    void ChangeTarget();
    // The cities whose force the council may set out to defeat, in the order of the target list.
    [[nodiscard]] std::vector<CCity*> TargetCandidates() const;

    int targetForceId = -1;
    CStringButton targetButton;
    CParamString targetName;
    std::array<CKoumokuParamString, 2> targetLines{};
    CPrimStretch9 plate;

protected:
    void FillTargets(std::array<int, 5>& targets) const override;
    void OpenOwn() override;
    void CloseOwn() override;
    void DrawOwn() override;
    void ShowTargets(const CHyoujouMokuhyouParam& objective) override;
    [[nodiscard]] int ComputeNanido(const CHyoujouMokuhyouParam& candidate) const override;
    void HandleClick(int controlId) override;

private:
    std::array<std::array<char, 24>, 2> texts_{};
};
