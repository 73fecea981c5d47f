// The pages of the settings dialogs: a column of labelled rows, each a choice row or a volume row
// bound to one field of the dialog's working record, with the description of the row hovered last
// below them. The game page holds the rules of a new game, the three system pages the display and
// film, the interface options, and the volumes with the voice choice; the volume rows and the
// voice choice change the live sound at once. Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/system/config_controls.h"
#include "ui/system/config_settings.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr int kConfigPageRowMax = 7;

enum class EConfigRowKind : std::uint8_t { kChoices, kVolume, kButton };

// One row of a page: its label and description (system text and message), its control, the
// first id, the working-record field it edits (-1 none) and, for a choice row, its choices.
struct SConfigRowLayout {
    std::int16_t label;
    EConfigRowKind kind;
    std::int32_t baseId;
    std::int8_t field;
    std::int16_t description;
    std::int8_t choiceCount;
    std::int16_t choices[4];
    bool silent;
};

class CConfigPageBase : public CCmnControl {
public:
    // Joins the owner's layer, lays the rows out from the page's table with the record's values
    // and puts them on the frame. Without a record the page uses its own, loaded now.
    void SetupPage(CCmnView* ownerDialog, SConfigSettings* record, const SConfigRowLayout* layouts, int rowCount);
    void Close();
    void SetVisible(bool on) override;
    // The description follows the hovered row and stays when the mouse leaves every row.
    void Update() override;
    void Draw() override;
    // Every choice row's selection into its field.
    void OnRow();

    [[nodiscard]] int RowCount() const { return rowCount_; }
    [[nodiscard]] CConfigSwitchControl& ChoiceRow(int row) { return choices[row]; }
    [[nodiscard]] CConfigVolumeControl& VolumeRow(int row) { return volumes[row]; }

    CCmnView* owner = nullptr;
    SConfigSettings* settings = nullptr;
    SConfigSettings ownRecord;
    CKoumokuString labels[kConfigPageRowMax];
    CConfigSwitchControl choices[kConfigPageRowMax];
    CConfigVolumeControl volumes[kConfigPageRowMax];
    CPrimStretch3 separator;
    CTextLabel description;
    std::int32_t descriptionId = -1;

protected:
    // After a choice row changed the record (the game page's lock rules).
    virtual void AfterRow() {}
    const SConfigRowLayout* layouts_ = nullptr;
    int rowCount_ = 0;
};

// The rules of a new game. Lock A = 1 leaves only the second choices of rows 5 and 6; lock B not
// 0 only the third choice of row 1; game option 5 at 1 holds game option 6 at 1.
class CGameConfigTab : public CConfigPageBase {
public:
    void Setup(CCmnView* ownerDialog, SConfigSettings* record);

    std::int32_t lockA = 0;
    std::int32_t lockB = 0;

protected:
    void AfterRow() override;

private:
    void HoldOption6();
};

// Display and film; the first row opens the screen-mode dialog and shows the configured mode.
class CSystemConfig1PcTab : public CConfigPageBase {
public:
    void Setup(CCmnView* ownerDialog, SConfigSettings* record);
    void Close();
    void Draw() override;
    void OnScreenMode();

    CStringButton screenButton;
    CTextLabel modeLabel;
    char modeText[kTextLabelBytes] = {};
};

class CSystemConfig2Tab : public CConfigPageBase {
public:
    void Setup(CCmnView* ownerDialog, SConfigSettings* record);
};

// Volumes and the voice choice, heard at once.
class CSystemConfig3Tab : public CConfigPageBase {
public:
    void Setup(CCmnView* ownerDialog, SConfigSettings* record, int officer);
    void OnMusicVolume();
    void OnSeVolume();
    void OnVoiceVolume();
    void OnFilmVolume();
    void OnVoiceOption();
    // The officer given when below 1300, else the player's when below 1300, else 333.
    [[nodiscard]] static int SampleOfficer(int given);

    std::int32_t sampleOfficer = 333;

private:
    void PlaySample() const;
};

// The description of a hovered row: the message (nothing for -1) at size 20, colour 9, wrapped
// to the box's width with 8 pixels between lines.
void DrawRowDescription(CTextLabel& label, int messageId, int px, int py, int w, int h);

// The description messages' ids, for the tests and the key guide.
extern const SConfigRowLayout g_GameConfigRows[7];
extern const SConfigRowLayout g_SystemConfig1Rows[5];
extern const SConfigRowLayout g_SystemConfig2Rows[4];
extern const SConfigRowLayout g_SystemConfig3Rows[5];
