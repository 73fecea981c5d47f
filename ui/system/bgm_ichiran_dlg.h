// The music assignment dialog of the setup screen's options: the music situations on two pages of
// twenty rows, each with its name, the track that plays in it and a button that opens the track
// chooser. Store writes the table to the play options, cancel asks first when something changed,
// and a third button gives every situation its own track again. Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/system/bgm_assignment.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/list_buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/radio_group.h"
#include "ui/toolkit/window.h"

inline constexpr int kBgmStoreId = 3064;
inline constexpr int kBgmCancelId = 3065;
inline constexpr int kBgmDefaultsId = 3066;
inline constexpr int kBgmChangeButtonId = 3062;
inline constexpr int kBgmDialogLayer = 13;
inline constexpr int kBgmCaptionGuide = 133;
inline constexpr int kBgmDiscardQuestion = 10074;
inline constexpr int kBgmDefaultsQuestion = 10116;
inline constexpr int kBgmLineTextBytes = 64;

// The name a situation's row shows (empty for a situation that is not listed).
[[nodiscard]] const char* GetBgmSituationLabel(int situation);

// One situation's row: "name  :track" and its change button.
class CBgmListLine : public CCmnButton {
public:
    // The situation and the track it shows, no choice pending.
    void Fill(int newSituation, int displayedTrack);
    // 9 while the situation has its own track, else 13.
    [[nodiscard]] int TextColour() const { return track == situation ? 9 : 13; }
    void Draw() override;

    std::int32_t situation = -1;
    std::int32_t track = -1;
    std::int32_t pending = -1;
    CStringButton changeButton;
    CPrimStretch9 frame;
    CTextLabel label;
    char text[kBgmLineTextBytes + 1] = {};
};

// The two page tabs; Left and Right step to the other one.
class CBgmIchiranListTab : public CCmnControl {
public:
    void Open(CCmnView* ownerDialog);
    void Close();
    void SelectPage(int index);
    void OnSelect();
    void Input() override;
    void Draw() override;
    template <class Owner>
    void SetPageHandler(Owner* handlerOwner, void (Owner::*member)()) {
        pageHandler.Set(handlerOwner, member);
    }

    CSwitchControl tabSwitch;
    CListTabButton tabs[2];
    CPrimStretch3 panel;
    CControlHandler pageHandler;
    std::int32_t page = 0;
};

class CBgmIchiranDlgBase : public CCmnWindow {
public:
    // On layer 13 from the start, so that the open's transform controls join the same layer.
    CBgmIchiranDlgBase() { layer = kBgmDialogLayer; }
    void Open() override;
    void Close() override;
    // The hovered row, and the choices the chooser left in the rows taken into the table.
    void Update() override;
    void Draw() override;
    // A right click or Escape: sound 2 and a close request.
    void Input() override;
    // RunBgmIchiranDlgLoop: true when the table was changed and stored.
    bool RunLoop();

    void FillBgmSituationRows();
    // Ends the dialog at once without changes, or asks; on yes the opening table goes back.
    void ConfirmDiscardBgmChanges();
    void OnBgmChangeButton(int row);
    void OnPage();
    // The visible position of the hovered row (-1 none) and its description (-1 none).
    [[nodiscard]] int HoveredDescription() const;

    SBgmAssignment table;
    std::int32_t page = 0;
    std::int32_t hoveredRow = -1;
    std::int32_t pressedRow = -1;
    CBgmListLine rows[kBgmRowsPerPage];
    CBgmIchiranListTab tabStrip;
    CCmnTripleButtonSet buttons;
    CTextLabel description;
    CPrimStretch3 separator;
    SWinBack9 back;
    CKeyGuideString keyGuide;

private:
    bool ended_ = false;
    bool changed_ = false;
    bool closeRequested_ = false;
};

// Builds, opens and runs the dialog, then plays the setup screen's music (its situation's stored
// track when there is one, else track 1). True when the table was changed and stored.
bool RunBgmSettings();
