// The punishment dialog: the ruler picks one of two groups (the captives held in his force's
// cities, or his own officers there), marks officers of it on the cards or in the officer list,
// sees what executing or letting them go would do to his fame, to the closeness of the captives'
// ruler and to the favours between the forces, and executes, releases (or banishes) or cancels.
// The fame previews are worked out on the actor's record and put back at once. The dialog writes
// only the candidate's chosen officers, group and decision; the driver applies them. Main thread
// only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "command/shobatsu_command.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/hscroll_list.h"
#include "dialogs/personnel_dialog_support.h"
#include "dialogs/step_allow.h"
#include "screens/mapinfo/list_balloons.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/bushou_buttons.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/radio_group.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kShobatsuDlgId = 792;
inline constexpr int kShobatsuListId = 835;
inline constexpr int kShobatsuListButtonId = 836;
inline constexpr int kShobatsuExecuteId = 840;
inline constexpr int kShobatsuReleaseId = 841;
inline constexpr int kShobatsuCancelId = 842;
inline constexpr int kShobatsuSwitchId = 843;
inline constexpr int kShobatsuCaptivesMemberId = 844;
inline constexpr int kShobatsuOwnMemberId = 845;

// The actor's fame after adding the amount to his first reputation, read from his record with
// the reputation and the total put back at once.
[[nodiscard]] int PreviewShobatsuFame(int actorId, int amount);

// What the chosen captives mean for their force: its ruler (-1 when none or when they belong to
// different forces), whether the selection touches him and the favour owed back.
struct SShobatsuRelation {
    int force = -1;
    int ruler = -1;
    int closeness = 0;
    int favour = 0;
    int bonds = 0;
    bool affected = false;
    bool shown = false;  // both rulers valid
    [[nodiscard]] int FavourAfterExecution() const { return bonds > 0 ? 0 : favour; }
    [[nodiscard]] int FavourAfterRelease() const;
};
[[nodiscard]] SShobatsuRelation GetShobatsuRelation(const CCmdShobatsuParam& candidate);

// A card of either group: two columns under his figure.
using CListedShobatsuButton = CListedBushouCard<CBushouParamParamButton>;
using CShobatsuList = CHScrollList<CListedShobatsuButton, CListBushouBalloon, BUSHOU_ID, CBushouListLayout, CHScrollBar>;

class CCmdShobatsuDlgBase : public CCmdDlgBase {
public:
    CCmdShobatsuDlgBase();
    ~CCmdShobatsuDlgBase() override;

    void SetCandidate(CCmdShobatsuParam* candidate) { param = candidate; }
    [[nodiscard]] CCmdShobatsuParam* Candidate() const { return param; }

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;
    [[nodiscard]] const char* GetParamText(int column, const CBushou* officer, int* key) override;

    bool RunLoop();
    void DetachControls();
    void OnGroupChosen();
    void ChooseFromList();
    void UpdateControls();
    void SetGuideText();
    void ShowLists(bool visible);
    void ShowSelectionPanel(bool visible);
    void ShowRelationPanel(bool visible);

    [[nodiscard]] CShobatsuList& GroupList(int kind) { return kind == 0 ? captives : retainers; }
    [[nodiscard]] int CaptionMessage() const { return caption_; }
    // Arrow states: 0 rise, 1 fall, 2 hidden (the no-change mark shown).
    [[nodiscard]] int ArrowState(int n) const { return arrowStates_[static_cast<std::size_t>(n)]; }

    CCmdShobatsuParam* param = nullptr;
    std::uint8_t cancelRequested = 0;

    SWinBack9 back;
    std::array<CPrimStretch3, 2> rules{};
    CSwitchControl groupSwitch;
    std::array<CStringButton, 2> groupButtons{};
    CImageButton listButton;
    std::array<CKoumokuString, 5> sections{};
    CParamString chosenText;
    CParamString forceName;
    std::array<CParamString, 5> fameRow{};
    std::array<CParamString, 5> closenessRow{};
    CParamString favourNow;
    std::array<CKoumokuParamString, 2> favourAfter{};
    CShobatsuList captives;
    CShobatsuList retainers;
    CCmnTripleButtonSet actions;
    CCmnDlgStepAllow<SEIRYOKU_20_60_04_LAYER_ID, 28, 2> stepIndicator;
    CKeyGuideString keyGuide;
    std::array<CPrimSprt, 4> arrows{};

private:
    void SetupControls();
    void FillRows(int kind, bool selectable);
    void SetEntriesEnabled(int kind, const std::function<bool(int officer, bool marked)>& test);
    [[nodiscard]] std::vector<int> Marked(int kind) const;

    bool open_ = false;
    bool listsSet_ = false;
    std::array<bool, 2> inFrame_{};
    int caption_ = -1;
    std::array<int, 4> arrowStates_{2, 2, 2, 2};
    std::array<std::array<char, 80>, 8> texts_{};
};

// Runs the dialog over the candidate as the driver does; true when an action was chosen. Records
// "Dialog CCmdShobatsuDlgBase"; a double may stand in its place (null puts the real dialog back).
[[nodiscard]] bool RunShobatsuDialog(CCmdShobatsuParam& candidate);
using ShobatsuDialogDouble = std::function<bool(CCmdShobatsuParam& candidate)>;
void InstallShobatsuDialogDouble(ShobatsuDialogDouble stand);
