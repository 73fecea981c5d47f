// The corps re-organisation on the map. The dialog has no window of its own: while it runs, the
// map is its window. One switch button per corps of the force picks a corps; each click on one of
// the force's cities then moves the city into the picked corps, or back into its own. The plan
// lives on the map screen (`m_HenseiPlan`), so that the city plates show every city's planned
// corps by its badge while the player works. A corps leader's seat never moves alone: a click on
// it offers to merge the whole corps, a city joins only a corps that still holds its leader's
// seat (the ruler's corps takes any), and a city goes back only to a corps that still holds its
// seat. OK turns the plan into the candidate's moves; cancel, a right click or leaving puts every
// city back. Built on the driver's stack; main thread only.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "command/corps_commands.h"
#include "dialogs/cmd_dlg_base.h"
#include "march/target_ref.h"
#include "screens/commands/select_stage_base.h"
#include "ui/sprites/flag_painters.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/radio_group.h"

class CGundanHenseiPlan;

inline constexpr int kGundanHenseiDlgId = 721;
inline constexpr int kGundanHenseiButtonSetId = 722;
inline constexpr int kGundanHenseiOkId = 723;
inline constexpr int kGundanHenseiCancelId = 724;
inline constexpr int kGundanHenseiSwitchSetId = 725;
inline constexpr int kGundanHenseiSwitchId = 727;  // 727-730, slots 0-3
inline constexpr int kGundanHenseiSelectKind = 24;
inline constexpr int kGundanSlots = 4;
// No switch button is picked.
inline constexpr int kGundanNoSlot = 4;

// The badge of a corps: the first character of its leader's full name, one Big5 character or
// one byte, always terminated; empty for no name.
void CopyGundanBadge(char (&out)[3], const char* name);

// One corps' switch button: its plate, the corps badge in the corps colour and its label.
class CGundanKirikaeButton : public CStringButtonBase {
public:
    void Draw() override;

    int slot = 0;
    int leaderId = -1;
    char badge[3] = {};
    SFace3Prims face;
    SForceFlagPrims flag;
};

class CGundanKirikaeButtonSet : public CCmnControl {
public:
    void Setup(int controlId, int px, int py, int w, int h, CCmnView* owner);
    // One button per slot of the plan, side by side, none picked yet.
    void BuildButtons(const CGundanHenseiPlan& plan);
    // 0-3, or kGundanNoSlot while none is picked.
    [[nodiscard]] int GetSelectedIndex() const;
    void Select(int slot);
    void SetVisible(bool on) override;
    void SetEnabled(bool on) override;
    void AddToFrame();
    void RemoveFromFrame();

    std::array<CGundanKirikaeButton, kGundanSlots> buttons{};
    CSwitchControl group;
    int count = 0;

private:
    CCmnView* owner_ = nullptr;
    bool onFrame_ = false;
};

// The map selection of the re-organisation: its OK and cancel, the switch buttons and a hidden
// key guide.
class CCmnSelectStageGundanHenseiWinBase : public CCmnSelectStageWinBase {
public:
    CCmnSelectStageGundanHenseiWinBase() { selectionKind = kGundanHenseiSelectKind; }
    ~CCmnSelectStageGundanHenseiWinBase() override { CCmnSelectStageGundanHenseiWinBase::Close(); }
    CCmnSelectStageGundanHenseiWinBase(const CCmnSelectStageGundanHenseiWinBase&) = delete;
    CCmnSelectStageGundanHenseiWinBase& operator=(const CCmnSelectStageGundanHenseiWinBase&) = delete;

    void Open() override;
    void Close() override;
    void Input() override {}

    CCmnButtonSet buttonSet;
    CGundanKirikaeButtonSet switches;
    CKeyGuideString keyGuide;
    std::vector<STargetRef> picks;
};

class CCmdGundanHenseiDlgBase : public CCmdDlgBase {
public:
    CCmdGundanHenseiDlgBase();
    ~CCmdGundanHenseiDlgBase() override;

    void SetCandidate(CCmdGundanHenseiParam* candidate) { candidate_ = candidate; }
    [[nodiscard]] CCmdGundanHenseiParam* Candidate() const { return candidate_; }

    void Open() override;
    void Close() override;
    void DetachControls() {}
    // 11284 unchanged, 11285 changed, into the caption and the caption bar.
    void SetCaption();
    // With changes, asks 11288 (no keeps them and gives false); then every city back in its own
    // corps, and true.
    bool ConfirmDiscard();
    // The selection; true when it left moves.
    bool RunLoop();

    [[nodiscard]] int CaptionMessage() const { return caption_; }

private:
    CCmdGundanHenseiParam* candidate_ = nullptr;
    bool open_ = false;
    int caption_ = -1;
};

// The re-organisation that runs, and its stage (null while none does).
[[nodiscard]] CCmdGundanHenseiDlgBase* GetOpenGundanHenseiDlg();
[[nodiscard]] CCmnSelectStageGundanHenseiWinBase* GetOpenGundanHenseiStage();

// The selection's callbacks; each does nothing (false) while no re-organisation runs.
[[nodiscard]] bool HenseiStageAcceptsTargets(const std::vector<STargetRef>& picks);
[[nodiscard]] bool HenseiStageOnPick(const std::vector<STargetRef>& picks);
[[nodiscard]] bool HenseiStageOnButton(int controlId);
void HenseiStageOnHover(int controlId);

// What a click on a city does to the plan with the slot picked (the merge question asked through
// `askMerge` with the two leaders). The plan's `changed` is for the caller to recount.
enum class EHenseiClick { kNone, kMoved, kMerged, kMergeDeclined, kRefused };
[[nodiscard]] EHenseiClick ApplyHenseiClick(CGundanHenseiPlan& plan, int cityId, int slot,
                                            const std::function<bool(int fromLeader, int toLeader)>& askMerge);
// Some city planned away from its own corps.
[[nodiscard]] bool IsHenseiPlanChanged(const CGundanHenseiPlan& plan);
// The moves of the plan, in plan order: each city planned away, into its planned leader's corps.
void CollectHenseiMoves(const CGundanHenseiPlan& plan, std::vector<SGundanHenseiMove>& out);

// Runs the dialog over the candidate as the driver does; true when it left moves. Records
// "Dialog CCmdGundanHenseiDlgBase"; a test may stand a double in its place (null puts the real
// dialog back).
[[nodiscard]] bool RunGundanHenseiDialog(CCmdGundanHenseiParam& candidate);
using GundanHenseiDialogDouble = std::function<bool(CCmdGundanHenseiParam& candidate)>;
void InstallGundanHenseiDialogDouble(GundanHenseiDialogDouble stand);
