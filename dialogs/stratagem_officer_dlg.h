// The dialogs of the three stratagems aimed at an officer of another side: the rumour, the
// scouting and the recruiting. Each shows the strip of targets over the strip of envoys, the
// shown target's standing (loyalty, home city, seniority, merit), the shown envoy's fitness
// (ability, whether the two know each other, the days the mission takes, his home city, his
// envoy skill) and the adviser's words on who would succeed, the envoys he expects to succeed
// first. Pointing at a card shows its officer without choosing him; OK works once a target and an
// envoy are chosen. The dialog writes only the chosen target, envoy and draw into the candidate:
// the driver counts the letter's road from the chosen pair by the candidate's own rule. One class
// serves the three, told apart by a table of their ids, texts and rules. Built on the driver's
// stack inside the animated window over the dimming filter, opened, run modally, closed,
// destroyed. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "command/stratagem_candidates.h"
#include "dialogs/force_order_dlg.h"
#include "ui/sprites/flag_painters.h"
#include "dialogs/step_allow.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"

enum class EStratagemDlgKind { kRyuugen = 0, kSakuteki = 1, kTouyou = 2 };

// What the three dialogs do differently.
struct SStratagemDlgLook {
    const char* name;
    int dialogId;
    int targetButtonId;
    int envoyButtonId;
    int targetListId;
    int envoyListId;
    int buttonSetId;
    int okId;
    int cancelId;
    int guide;
    int letterKind;        // of the letters it writes; the merit row's kind too
    int noTargetCaption;   // also the target chooser's caption
    int noEnvoyCaption;    // also the envoy chooser's caption
    std::array<int, 9> modeCaption;  // by mode; -1 none
    int noTargetHint;
    int noEnvoyHint;
    int likelyWords;
    int unlikelyWords;
    int targetTab;
    int envoyTab;
    // Rows 0-3 of the target side: 0 loyalty, 1 home city, 2 seniority, 3 merit; their places.
    std::array<int, 4> targetRowKind;
    std::array<int, 4> targetRowX;
    bool targetKnowsEnvoy;  // the acquaintance (and the quick road) asks the target, not the envoy
    bool helpOnce;          // help pages 16 and 31 the first time the player takes part
    bool likelyOnlyAdvice;  // the recommended envoy is looked for among the likely envoys only
};

[[nodiscard]] const SStratagemDlgLook& GetStratagemDlgLook(EStratagemDlgKind kind);

// The target's card: the officer and a mark (9 for one who cannot be chosen now).
class CListedStratagemTargetButton : public CBushouSimpleButton {
public:
    struct Entry {
        std::int32_t key = -1;
        std::uint8_t enabled = 1;
        std::int32_t mark = -1;
    };
    Entry entry;

    void Draw() override;
};

using CStratagemTargetList =
    CHScrollList<CListedStratagemTargetButton, CListBushouBalloon, BUSHOU_ID, CBushouSimpleListLayout, CHScrollBar>;

class CCmdForceStratagemDlg : public CCmdForceOrderDlg {
public:
    ~CCmdForceStratagemDlg() override;

    void SetCandidate(CCmdForceOfficerParam* candidate) { candidate_ = candidate; }
    [[nodiscard]] const CCmdForceOfficerParam* Candidate() const { return candidate_; }
    [[nodiscard]] const SStratagemDlgLook& Look() const { return look_; }
    // 0 no target, 1 no envoy, 2 both.
    [[nodiscard]] int Step() const;

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;
    // Column 151: flag 1 and text 996 for an officer named by a letter of the dialog's kind of the
    // player's force; column 155: the same for an envoy the adviser expects to succeed.
    [[nodiscard]] const char* GetParamText(int column, const CBushou* officer, int* key) override;

    bool RunLoop();
    void DetachControls();
    void ChooseTarget();
    void ChooseEnvoy();
    // The panels for the shown target and envoy (-1: the chosen one). Nothing is written into the
    // candidate.
    void RefreshInfo(int shownTarget, int shownEnvoy);
    // The adviser's forecast for the chosen target and the envoys in their order, then the strip.
    void RefreshEnvoyList();
    // The days the mission takes for the pair, as the letter counts them.
    [[nodiscard]] int Days(int target, int envoy) const;

    CImageButton targetButton;
    // The step indicator of each command: choose the target, choose the envoy, confirm.
    CCmnDlgStepAllow<SEIRYOKU_20_30_04_LAYER_ID, 22, 2> rumourSteps;
    CCmnDlgStepAllow<SEIRYOKU_20_30_03_LAYER_ID, 22, 2> scoutSteps;
    CCmnDlgStepAllow<SEIRYOKU_20_30_02_03_LAYER_ID, 22, 2> recruitSteps;
    CStratagemTargetList targetList;
    std::array<CKoumokuString, 2> labels{};  // targets, envoys
    CImageListParamString targetName;
    std::array<CImageListKoumokuParamString, 4> targetRows{};
    CCmnSkillMarkerString skillMarker;
    CJogenString advice;

protected:
    explicit CCmdForceStratagemDlg(EStratagemDlgKind kind);

private:
    [[nodiscard]] CDevOrderOfficerList::EntryList BuildEnvoyEntries() const;
    [[nodiscard]] CStratagemTargetList::EntryList BuildTargetEntries() const;
    void SetUpControls();
    void SetButtonKinds();
    void RefreshVisibility();
    void RefreshAdvice(int shownTarget, int shownEnvoy);
    // Whether the story's own scouting words stand in for the adviser's (its scenario, flag and target).
    [[nodiscard]] bool StoryWordsStand() const;
    void RefreshMode();
    void SetCaption();
    [[nodiscard]] CCmnControl& StepStrip();
    void ShowAcceptHint();
    [[nodiscard]] int RecommendedEnvoy() const;
    [[nodiscard]] bool Knows(int target, int envoy) const;
    [[nodiscard]] int MarkedTarget() const;
    [[nodiscard]] int HoveredTarget() const;
    [[nodiscard]] bool NamedByForceLetter(int officer) const;

    EStratagemDlgKind kind_;
    const SStratagemDlgLook& look_;
    CCmdForceOfficerParam* candidate_ = nullptr;
    bool open_ = false;
    bool targetListSet_ = false;
    int endResult_ = -1;
    int shownTarget_ = -2;
    int shownEnvoy_ = -2;
    int spokenTarget_ = -1;  // the target of the adviser's last voice
    int textTarget_ = -1;    // the target of his last text
    SForceFlagPrims flag_{};
    std::array<std::array<char, 32>, 4> targetTexts_{};
    std::array<char, 16> paramText_{};
};

class CCmdForceRyuugenDlgBase : public CCmdForceStratagemDlg {
public:
    CCmdForceRyuugenDlgBase() : CCmdForceStratagemDlg(EStratagemDlgKind::kRyuugen) {}
};
class CCmdForceSakutekiDlgBase : public CCmdForceStratagemDlg {
public:
    CCmdForceSakutekiDlgBase() : CCmdForceStratagemDlg(EStratagemDlgKind::kSakuteki) {}
};
class CCmdForceTouyouDlgBase : public CCmdForceStratagemDlg {
public:
    CCmdForceTouyouDlgBase() : CCmdForceStratagemDlg(EStratagemDlgKind::kTouyou) {}
};

// Runs the dialog of the kind over the candidate as the driver does; true for OK. It records
// "Dialog <name>"; the envoy dialogs' double (InstallEnvoyDialogDouble) stands in for it.
[[nodiscard]] bool RunStratagemOfficerDialog(EStratagemDlgKind kind, CCmdForceOfficerParam& candidate);
