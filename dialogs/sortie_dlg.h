// The sortie dialog: no panel in the middle of the screen, but the sortie's steps run as picks on
// the strategic map. The target step picks what the sortie goes against (or, for a proposal or an
// invitation, approves or refuses it); the army step picks the base cities, a pick of a chosen
// city opening the army composition dialog over a copy of the plan; the waypoint step picks a
// place every army marches through. The dialog edits the sortie driver's candidate; the driver
// applies it when the dialog ends with true. While the dialog is open, the city plates and the
// map reach it through GetOpenSortieDlg. Built on the driver's stack; main thread only.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "command/sortie_exec.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/sortie_dialog_link.h"
#include "dialogs/sortie_outline_panel.h"
#include "march/target_ref.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/marker_strings.h"

// Who the player is in the sortie.
enum class ESortieSituation { kOwnOrder, kProposalUp, kProposalFrom, kInvitation, kView };

class CCmdShutsujinDlgBase : public CCmdDlgBase {
public:
    CCmdShutsujinDlgBase();
    ~CCmdShutsujinDlgBase() override;

    void SetCandidate(CCmdShutsujinExec* candidate) { candidate_ = candidate; }
    [[nodiscard]] CCmdShutsujinExec* Candidate() const { return candidate_; }

    void Open() override;
    void Close() override;
    void Update() override;
    // The modal body: true when the plan is to be applied.
    bool RunLoop();
    void DetachControls() {}

    [[nodiscard]] ESortieSituation Situation() const;
    [[nodiscard]] bool IsEditable() const;
    [[nodiscard]] int PlannedArmies() const;
    [[nodiscard]] int Step() const { return step_; }
    [[nodiscard]] bool EndFlag() const { return end_; }
    [[nodiscard]] int GuideId() const { return guide_; }
    [[nodiscard]] int CaptionMessage() const { return caption_; }

    void RefreshCaption();
    // The route arrows of every planned army, from its base through the waypoint to the target.
    void DrawSortieRoutes();

    // The target step's pick and buttons (true ends the selection).
    void OnTargetPicked(const std::vector<STargetRef>& picks);
    bool OnTargetConfirm();
    bool OnCancel();
    bool OnProposalSubmit();
    bool OnProposalApproved();
    bool OnProposalRejected();
    bool OnInvitationAccepted();
    bool OnInvitationDeclined();
    // The army step's pick of a base city: true when the composition dialog ended with OK.
    bool OnBasePicked(const std::vector<STargetRef>& picks);
    bool OpenCompositionForCity(int city);
    bool OnBackToTarget();
    bool OnAutoPlan();
    bool OnWaypointButton();
    [[nodiscard]] bool IsWaypointPick(const std::vector<STargetRef>& picks);
    // The waypoint marker's cancel: no waypoint, the marks cleared and the routes drawn again.
    void OnWaypointMarkerCancel();
    // The map as the sortie needs it: the window layers 1, 7 and 9 off (on again with off).
    void SetSortieScreen(bool on);

    // For the city plates: the planned army of the city; false without one (editable cleared).
    bool GetCityInfo(int city, SSortieCityInfo* info, bool* editable);
    void RemoveArmy(int city);
    // The soldiers the planned armies take from the city.
    [[nodiscard]] int CitySoldiers(int city) const;

    std::array<CCmnButtonSet, 3> buttonSets{};
    CInfoGunzeiGairyakuButtonSet outline;
    CKeyGuideString keyGuide;
    std::array<char, 65> hint{};

private:
    bool RunTargetStep();
    void RunArmyStep();
    void RunWaypointStep();
    bool RunSteps();
    // The map screen's selection kind for a step (9 target, 10 armies, 11 waypoint, 0 none).
    void SetSelectionKind(int kind);
    // The map's panel controls shown, but not over the whole-map overview.
    void ShowPanelUnlessOverview();
    [[nodiscard]] int ActingForce() const;
    bool PickBase(int city, bool fromCandidates);
    void EndTargetButtons(bool hideAll);
    // The outline at the lower left, its buttons shown in the army step while the plan may change.
    void ShowOutline(bool withButtons);
    void SetGuide(int id);
    void UpdateConfirm();
    [[nodiscard]] bool AskAboutLetters();

    CCmdShutsujinExec* candidate_ = nullptr;
    bool end_ = false;
    int step_ = 2;
    int guide_ = -1;
    int caption_ = -1;
    bool open_ = false;
    bool sortieScreen_ = false;
};

// The selection kinds of the map screen while the sortie's steps pick.
inline constexpr int kSortieKindTarget = 9;
inline constexpr int kSortieKindArmies = 10;
inline constexpr int kSortieKindWaypoint = 11;

// The open sortie dialog, null while none is.
[[nodiscard]] CCmdShutsujinDlgBase* GetOpenSortieDlg();

// The refused proposal's pause: today + 90 for the proposer's post group (posts 1, 5, 9; 2, 6, 10;
// 3, 7, 11; 12), held at 65535 near the end of the day counter; other posts set nothing.
void StampRefusedSortieProposal(int post);

// Runs the sortie dialog over the driver's candidate; true when the plan is to be applied.
// Records "Dialog CCmdShutsujinDlgBase"; a test may stand a double in its place (null puts the
// real dialog back).
[[nodiscard]] bool RunShutsujinDialog(CCmdShutsujinExec& candidate);
using ShutsujinDialogDouble = std::function<bool(CCmdShutsujinExec& candidate)>;
void InstallShutsujinDialogDouble(ShutsujinDialogDouble stand);
