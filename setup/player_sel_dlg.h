// The choice of the officer to play in a new game: six ways to find a candidate (the scenario's
// featured officers, two lists by kind, two views on the big map and a list by post), each
// drawing from the set-up's candidates and ending with one officer.
#pragma once

#include <vector>

#include "setup/scenario_info.h"
#include "setup/setup_paint.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/window.h"

class CBushou;

inline constexpr int kPlayerSelMainButton = 10000;
inline constexpr int kPlayerSelPostButton = 30000;
inline constexpr int kPlayerSelBackButton = 20000;
inline constexpr int kPlayerSelButtons = 6;
inline constexpr int kPlayerSelLayer = 13;
inline constexpr int kPlayerSelCaption = 106;
inline constexpr int kPlayerSelKeyGuide = 59;
// The officer list column the featured officers are ordered by.
inline constexpr int kPlayerSelFeaturedOrder = 108;

class CPlayerSelDlg : public CCmnWindow {
public:
    // The chosen officer's id, or -1 when the player backed out or the frame ended.
    [[nodiscard]] int Run();
    // Shows the officer and makes him the player's for the windows beside the dialog.
    void SetShownOfficer(int officerId);
    // 0 the main buttons, 1 a chooser runs over the dialog, 2 the post buttons.
    void SetMode(int mode);

    // The dialog follows the relationship screen: hidden while it stands open.
    void Update() override;
    // A right click or the cancel key presses the back button.
    void Input() override;

    void OpenDialog();
    void CloseDialog();
    // Chooser i (0-5) of the main buttons; an officer id, or -1 when none was chosen.
    int RunChooser(int i);

    // The candidates sorted into the six post groups: rulers, corps leaders, governors, key
    // retainers, officers in service and free officers.
    [[nodiscard]] static std::vector<CBushou*> PostGroup(int group);
    // The valid ids of the featured-officer table, in table order, each once.
    [[nodiscard]] static std::vector<int> FeaturedOfficers();

    // The running game's cities (new forces in their colours) and its scenario's title.
    CScenarioMinimapWin minimap;
    CScenarioTitleWin titleWin;
    CSetupCmdButton mainButtons[kPlayerSelButtons];
    CImageButton back;
    CSetupCmdButton postButtons[kPlayerSelButtons];
    CKeyGuideString keyGuide;
    int resultOfficer = -1;
    int shownOfficer = -1;
    int mode = 0;
    // True while the relationship screen has the dialog hidden.
    bool underSocialWnd = false;

private:
    int RunOfficerList(const std::vector<CBushou*>& rows);
    int RunBigMap(int mapMode);
    int RunPostGroups();
};
