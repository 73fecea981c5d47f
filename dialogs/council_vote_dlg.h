// The vote of a council: up to three proposals side by side, each with its kind, its difficulty
// and its panel, and a choice button per proposal. The same dialog decides the adopted proposal
// (mode 0), states the player's support (mode 1) or shows the proposals (mode 2, closed by its
// button or a right click). Main thread only.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "dialogs/cmd_dlg_base.h"
#include "dialogs/council_info_controls.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"

class CHyoujouMokuhyouParam;
struct SHyoujouDialogSetting;

inline constexpr int kHyoujouVoteRows = 3;
inline constexpr int kHyoujouVoteFirstId = 783;
inline constexpr int kHyoujouVoteCloseId = 841;

// The vote request.
struct SHyoujouHyouketsuParam {
    int scope = -1;
    int forceId = -1;
    int gundanId = -1;
    int cityId = -1;
    const std::vector<CHyoujouMokuhyouParam>* proposals = nullptr;
    int mode = 2;  // 0 adopt, 1 support, 2 view
    bool viewOnly = false;
    const CHyoujouMokuhyouParam* chosen = nullptr;  // out
};

class CHyoujouHyouketsuDlgBase : public CCmdDlgBase {
public:
    CHyoujouHyouketsuDlgBase();
    ~CHyoujouHyouketsuDlgBase() override;

    void SetRequest(SHyoujouHyouketsuParam* value) { request_ = value; }
    [[nodiscard]] bool IsChoiceLocked() const { return request_ != nullptr && request_->viewOnly; }
    // The close button shows in view mode, and whenever no proposal can be chosen.
    [[nodiscard]] bool ShowsClose() const;
    [[nodiscard]] int ShownRows() const { return shown_; }

    void Open() override;
    void Close() override;
    void Update() override { header.Update(); }
    void Draw() override;
    void Input() override;
    // The modal body: true when a proposal was chosen; writes the choice (or none) to the request.
    bool RunLoop();

    std::array<CStringButton, kHyoujouVoteRows> buttons{};
    std::array<CTextLabel, kHyoujouVoteRows> grades{};
    std::array<CHyoujouHyouketsuInfo, kHyoujouVoteRows> panels{};
    CCmnButtonSet buttonSet;
    SWinBack9 back;
    std::array<CPrimStretch3, 3> separators{};
    std::array<CPrimStretch3, kHyoujouVoteRows> icons{};
    CHyoujouHoushinSelHeader header;

private:
    [[nodiscard]] int CapturedId() const;

    SHyoujouHyouketsuParam* request_ = nullptr;
    int shown_ = 0;
    bool open_ = false;
    bool endRequested_ = false;
};

// Runs the vote over the council's request, as its driver does: the request's mode, proposals and
// council; the chosen proposal's index goes to request.chosen (-1 none). Modes 0 and 1 are run
// only with two proposals or more. A test may stand a double in its place.
void RunHyoujouHyouketsuDialog(SHyoujouDialogSetting& request);
void InstallHyoujouHyouketsuDialogDouble(std::function<void(SHyoujouDialogSetting&)> stand);
