// The senior-retainer appointment's dialog: a head (ruler, corps leader or governor) fills,
// changes or empties his three key-retainer slots at once. Each slot has a button that opens the
// officer list over the candidates (best suited for that slot first) and a button that empties
// it; the panels at the top show the head and the key retainers above him, and one panel per slot
// shows its chosen holder. The dialog edits only the candidate's new holders; the appointment's
// driver applies them. Built on the driver's stack inside the animated window over the dimming
// filter, opened, run modally, closed, destroyed. Main thread only.
//
// The personnel dialogs of the appointments share this frame: the head panel over the key
// retainers above the head, the head kind that lays them out, a row of slot editors (a choose
// button, an empty button and the holder's panel), captions for unchanged and changed, and OK only
// once something differs.
#pragma once

#include <array>
#include <functional>

#include "command/appointment_commands.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/force_info_panels.h"
#include "dialogs/step_allow.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"

inline constexpr int kJuushinNinmeiDlgId = 740;
inline constexpr int kJuushinNinmeiButtonSetId = 741;
inline constexpr int kJuushinNinmeiOkId = 742;
inline constexpr int kJuushinNinmeiCancelId = 743;
inline constexpr int kJuushinNinmeiSlotButtonId = 744;   // 744-746, slots 1-3
inline constexpr int kJuushinNinmeiClearButtonId = 747;  // 747-749

// The head's kind: 0 a ruler, 1 a corps leader, 2 a governor, -1 none of these.
[[nodiscard]] int GetJuushinHeadKind(int officerId);

class CCmdJuushinNinmeiDlgBase : public CCmdDlgBase {
public:
    CCmdJuushinNinmeiDlgBase();
    ~CCmdJuushinNinmeiDlgBase() override;

    // The candidate and the head kind from the head's post. A head deciding in the dialog starts
    // from his present key retainers.
    void SetHead(CCmdJuushinNinmeiParam* candidate);
    void SetCandidate(CCmdJuushinNinmeiParam* candidate) { SetHead(candidate); }

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;

    // The modal body: true on OK.
    bool RunLoop();
    void DetachControls();
    void SetCaption();
    void UpdateSlots();
    // The click of a slot button (744-746) or an empty button (747-749).
    void OnSlotButton(int controlId);
    void ChooseSlotBushou();

    [[nodiscard]] int CaptionMessage() const { return caption_; }
    [[nodiscard]] const CCmdJuushinNinmeiParam* Candidate() const { return candidate_; }

    int headKind = -1;
    int choosingSlot = 3;
    int chosenBushou = -1;
    std::uint8_t backRequested = 0;

    SWinBack9 back;
    CCmnButtonSet buttonSet;
    std::array<CStringButton, 3> slotButtons{};
    std::array<CImageButton, 3> clearButtons{};
    CCmnDlgStepAllow<SEIRYOKU_20_50_05_03_LAYER_ID, 15, 1> rulerSteps;
    CCmnDlgStepAllow<SEIRYOKU_20_50_05_02_LAYER_ID, 17, 1> leaderSteps;
    CCmnDlgStepAllow<SEIRYOKU_20_50_05_01_LAYER_ID, 18, 1> governorSteps;
    CCmdForceInfoShozokutyou headPanel;
    CCmdForceInfoGunJuushin forcePanel;
    CCmdForceInfoGundanJuushin corpsPanel;
    std::array<CCmdForceInfoJuushin, 3> slotPanels{};
    std::array<CPrimStretch3, 4> separators{};

private:
    void SetupControls();
    void ShowSteps(int value);
    [[nodiscard]] int SlotY(int slot) const;
    void Recount();

    CCmdJuushinNinmeiParam* candidate_ = nullptr;
    bool open_ = false;
    int caption_ = -1;
};

// Runs the dialog over the candidate as the driver does; true on OK. Records "Dialog
// CCmdJuushinNinmeiDlgBase"; a test may stand a double in its place (null puts the real dialog
// back).
[[nodiscard]] bool RunJuushinNinmeiDialog(CCmdJuushinNinmeiParam& candidate);
using JuushinNinmeiDialogDouble = std::function<bool(CCmdJuushinNinmeiParam& candidate)>;
void InstallJuushinNinmeiDialogDouble(JuushinNinmeiDialogDouble stand);
