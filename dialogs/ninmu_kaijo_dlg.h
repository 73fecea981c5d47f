// The release from a mission's dialog: the player picks the officer to take off his mission
// letter, from a strip of officer cards or from the officer list, sees his mission, its days left
// and his whereabouts, and confirms, proposes, approves or refuses by the candidate's mode. The
// dialog writes only the candidate's officer and mode; the release's driver applies the decision.
// Built on the driver's stack inside the animated window over the dimming filter, opened, run
// modally, closed, destroyed. Main thread only.
#pragma once

#include <array>
#include <functional>

#include "command/ninmu_kaijo.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/hscroll_list.h"
#include "dialogs/step_allow.h"
#include "screens/mapinfo/list_balloons.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/bushou_buttons.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kNinmuKaijoDlgId = 691;
inline constexpr int kNinmuKaijoListButtonId = 836;
inline constexpr int kNinmuKaijoStripId = 837;
inline constexpr int kNinmuKaijoButtonSetId = 839;
inline constexpr int kNinmuKaijoConfirmId = 840;
inline constexpr int kNinmuKaijoCancelId = 841;

// One officer's card in the strip.
class CListedNinmuKaijoButton : public CBushouNinmuKaijoButton {
public:
    struct Entry {
        std::int32_t key = -1;  // the officer
        std::uint8_t enabled = 1;
        std::int32_t missionKind = -1;
        std::int32_t remaining = 0;
    };
    Entry entry;

    void Draw() override;
};
using CNinmuKaijoStrip = CHScrollList<CListedNinmuKaijoButton, CListBushouBalloon, BUSHOU_ID, CBushouListLayout, CHScrollBar>;

// The days left on the officer's mission letter (its due day, read within -1..65535, less the day
// counter); 0 without a letter.
[[nodiscard]] int GetNinmuKaijoDaysLeft(int officerId);

class CCmdNinmuKaijoDlgBase : public CCmdDlgBase {
public:
    CCmdNinmuKaijoDlgBase();
    ~CCmdNinmuKaijoDlgBase() override;

    void SetCandidate(CCmdNinmuKaijoParam* candidate) { candidate_ = candidate; }

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;
    // Column 153: the days left (the value into the key), as "%d" or, overdue, system text 1521;
    // any other column the empty text.
    [[nodiscard]] const char* GetParamText(int column, const CBushou* officer, int* key) override;

    // The modal body: true when confirmed (or approved).
    bool RunLoop();
    void DetachControls();
    void ChooseTarget();
    // The officer shown (-1: the chosen one) in the rows, the strip's figures and the caption.
    void RefreshInfo(int officer);

    [[nodiscard]] int CaptionMessage() const { return caption_; }

    SWinBack9 back;
    CKoumokuString title;
    CParamString name;
    std::array<CKoumokuParamString, 3> rows{};  // mission, days left, whereabouts
    CNinmuKaijoStrip strip;
    CImageButton listButton;
    CCmnButtonSet buttonSet;
    // One step: choose the officer.
    CCmnDlgStepAllow<SEIRYOKU_20_70_02_LAYER_ID, 9, 1> steps;

private:
    [[nodiscard]] int StripChoice() const;
    [[nodiscard]] CNinmuKaijoStrip::EntryList BuildEntries() const;

    CCmdNinmuKaijoParam* candidate_ = nullptr;
    bool open_ = false;
    bool stripSet_ = false;
    int caption_ = -1;
    int lastHovered_ = -2;
    int lastTarget_ = -2;
    std::array<char, 8> paramText_{};
    std::array<std::array<char, 40>, 3> rowTexts_{};
};

// Runs the dialog over the candidate as the driver does; true when confirmed. Records "Dialog
// CCmdNinmuKaijoDlgBase"; a test may stand a double in its place (null puts the real dialog back).
[[nodiscard]] bool RunNinmuKaijoDialog(CCmdNinmuKaijoParam& candidate);
using NinmuKaijoDialogDouble = std::function<bool(CCmdNinmuKaijoParam& candidate)>;
void InstallNinmuKaijoDialogDouble(NinmuKaijoDialogDouble stand);
