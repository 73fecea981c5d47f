// The treasure confiscation's dialog: the ruler picks one treasure among those his force's
// officers hold (from the cards with their holders or from the item list) and sees its value,
// its effect and what taking it would cost its holder. The dialog writes only the candidate's
// treasure; the driver takes it. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "command/meihin_commands.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/force_info_panels.h"
#include "dialogs/meihin_juyo_dlg.h"
#include "screens/plate_support.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kMeihinBosshuuDlgId = 793;
inline constexpr int kMeihinBosshuuChooserId = 835;
inline constexpr int kMeihinBosshuuListButtonId = 836;
inline constexpr int kMeihinBosshuuButtonSetId = 839;
inline constexpr int kMeihinBosshuuOkId = 840;
inline constexpr int kMeihinBosshuuBackId = 841;

class CCmdMeihinBosshuuDlgBase : public CCmdDlgBase {
public:
    CCmdMeihinBosshuuDlgBase();
    ~CCmdMeihinBosshuuDlgBase() override;

    void SetCandidate(CCmdMeihinBosshuuParam* candidate) { param = candidate; }
    [[nodiscard]] CCmdMeihinBosshuuParam* Candidate() const { return param; }

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;

    bool RunLoop();
    void DetachControls();
    void RefreshView();
    void ShowItemInfo();
    void UpdateGuide();
    void ChooseFromItemList();
    [[nodiscard]] int CaptionMessage() const { return caption_; }

    CCmdMeihinBosshuuParam* param = nullptr;
    std::uint8_t cancelRequested = 0;
    std::int32_t hoveredItemId = -1;

    SWinBack9 back;
    CPrimStretch3 bar;
    CImageButton listButton;
    CKoumokuString section;
    SMeihinItemInfo itemInfo;
    CItemOwnerList chooser;
    CCmdBosshuuKouka effect;
    CCmnButtonSet buttonSet;
    CKeyGuideString keyGuide;

private:
    void SetupControls();
    [[nodiscard]] int ChooserChoice() const;

    bool open_ = false;
    bool chooserSet_ = false;
    int caption_ = -1;
};

// Runs the dialog over the candidate as the driver does; true on OK. Records "Dialog
// CCmdMeihinBosshuuDlgBase"; a double may stand in its place (null puts the real dialog back).
[[nodiscard]] bool RunMeihinBosshuuDialog(CCmdMeihinBosshuuParam& candidate);
using MeihinBosshuuDialogDouble = std::function<bool(CCmdMeihinBosshuuParam& candidate)>;
void InstallMeihinBosshuuDialogDouble(MeihinBosshuuDialogDouble stand);
