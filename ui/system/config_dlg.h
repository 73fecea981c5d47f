// The two tabbed settings dialogs: the new-game one (the game rules and the three system pages)
// and the one of the running game and the title's options (the three system pages). Both edit a
// working record whose volume rows act at once, and on closing write back the edited record (OK)
// or the copy taken when the dialog was built (cancel). Their runners store the display values in
// the settings key when the dialog was confirmed. Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/config_controls.h"
#include "ui/system/config_pages.h"
#include "ui/system/config_settings.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/window.h"

inline constexpr int kGameConfigOkId = 97;
inline constexpr int kGameConfigCancelId = 98;
inline constexpr int kPlayConfigOkId = 99;
inline constexpr int kPlayConfigCancelId = 100;
inline constexpr int kConfigCaptionGuide = 108;
inline constexpr int kConfigKeyGuideText = 41;

// What tells the two dialogs apart.
struct SConfigDlgKind {
    bool gamePage;
    int okId;
    int cancelId;
    int tabCount;
    int tabTexts[4];
};

class CConfigSettingDlgCommon : public CCmnWindow {
public:
    CConfigSettingDlgCommon(const SConfigDlgKind& kind, int officer);
    void Open() override;
    void Close() override;
    void Draw() override;
    void DrawPass() override;
    void Input() override;
    void Relayout() override;
    // The pages of the current tab shown, the others hidden.
    void OnTab();
    // The modal loop, the voice stop, the write-back and the volumes; true for OK.
    bool RunLoop();

    SConfigSettings settings;
    SConfigSettings original;
    SWinBack9 back;
    CConfigTab tabStrip;
    CGameConfigTab gamePage;
    CSystemConfig1PcTab systemPage1;
    CSystemConfig2Tab systemPage2;
    CSystemConfig3Tab systemPage3;
    CImageButton okButton;
    CImageButton cancelButton;
    CKeyGuideString keyGuide;
    std::int32_t sampleOfficer = -1;
    std::int32_t currentTab = 0;

private:
    [[nodiscard]] int TabOf(const CConfigPageBase& page) const;
    const SConfigDlgKind& kind_;
    char tabLabels_[4][kTextLabelBytes] = {};
};

class CGameConfigSettingDlgBase : public CConfigSettingDlgCommon {
public:
    explicit CGameConfigSettingDlgBase(int officer = -1);
};

class CPlayConfigSettingDlgBase : public CConfigSettingDlgCommon {
public:
    CPlayConfigSettingDlgBase();
};

class CGameConfigSettingDlg : public CCmnAnimeWindowWithFilter<CGameConfigSettingDlgBase> {};
class CPlayConfigSettingDlg : public CCmnAnimeWindowWithFilter<CPlayConfigSettingDlgBase> {};

// The runners; true for OK, which also writes "SCREEN_W", "SCREEN_H", "SCREEN_MODE",
// "CG_QUALITY" and "MOVIE_MODE".
bool RunGameConfigSettingDlg(int officer);
bool RunPlayConfigSettingDlg();
