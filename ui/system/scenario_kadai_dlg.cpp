/*
 * Shows a scenario's two tasks with a title and a due date until the player closes the dialog.
 * Open reads the tasks from the game state once and lays them out, while Draw works out the title
 * and the deadline again on each call. RunScenarioKadaiLoop drives the frames and waits for the
 * close button or for the dialog itself, which Input presses on a right click or Escape. The date
 * functions count in months of 30 days and years of 360, with the start month stored from 0.
 */
#include "ui/system/scenario_kadai_dlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/run_frame.h"
#include "data/game.h"
#include "sound/sound_entry.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kTextFirstTask = 1156;
constexpr int kTextSecondTask = 1157;
constexpr int kTextTitle = 1737;
constexpr int kTextDeadline = 501;
constexpr int kTextYear = 528;
constexpr int kTextMonth = 527;
constexpr int kTextDay = 526;
constexpr int kCloseKind = 22;

}  // namespace

SKadaiRecord ReadKadaiRecord(const CGame& game) {
    SKadaiRecord record;
    record.limit = game.state.eventWord;
    // Copies a fixed number of bytes, not up to a terminator, so both state blocks must hold at
    // least kKadaiTaskBytes.
    std::memcpy(record.tasks[0].data(), game.state.eventBlockA.data(), kKadaiTaskBytes);
    std::memcpy(record.tasks[1].data(), game.state.eventBlockB.data(), kKadaiTaskBytes);
    return record;
}

int KadaiTitleMonth(int dayCount, int startMonth) {
    const int day = std::clamp(dayCount, 0, 65535);
    const int month = std::clamp(startMonth, 0, 11);
    // Day 75 from start month 10 gives (75 + 300) / 30 = 12, which wraps to 0 and is shown as
    // month 1.
    return (day + month * 30) / 30 % 12 + 1;
}

bool KadaiDueDate(int dayCount, int limit, int startYear, int startMonth, SKadaiDate* out) {
    const int d = std::clamp(dayCount, 0, 65535);
    const int l = std::clamp(limit, 0, 65535);
    // On the due day itself and after it there is no date to show, and out is left untouched.
    if (d >= l) return false;
    const int sm = std::clamp(startMonth, 0, 11);
    const int k = l - d;
    // Adds the current date and the remaining k days part by part, years, months and days apart,
    // and settles the carries afterwards.
    int year = std::clamp(startYear, -400, 350) + (d + sm * 30) / 360 + k / 360;
    int month = (k - k / 360 * 360) / 30 + (d + sm * 30) / 30 % 12 + 1;
    int day = (d + sm * 30) % 30 + k % 30 + 1;
    // Both day parts are at most 29, so the sum is at most 59 and one carry is enough; 31 to 59
    // become 1 to 29, never 0.
    if (day > 30) {
        ++month;
        day %= 30;
    }
    // The month can reach 24: carried into the year, it stays 1-12.
    year += (month - 1) / 12;
    // Example with start year 200, start month 10, day 50 and limit 100: month 13 and day 41 first
    // become month 14 and day 11, then year 201, month 2, day 11.
    month = (month - 1) % 12 + 1;
    *out = {year, month, day};
    return true;
}

// Reads the format itself instead of handing it to printf: the first two conversions take year and
// month as %d, the third the title as %s. Flags are skipped without effect, so "%02d" with month 1
// gives " 1", padded with a space.
std::string FormatKadaiTitle(const char* format, int year, int month, const char* title) {
    std::string out;
    if (format == nullptr) return out;
    int next = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            ++p;
            continue;
        }
        // A conversion: flags and a width, then its kind.
        const char* q = p + 1;
        while (*q == '-' || *q == '0' || *q == ' ' || *q == '+') ++q;
        // Capped at 64 digit by digit, so a long number cannot overflow and the padded piece fits
        // its 96 bytes.
        int width = 0;
        while (*q >= '0' && *q <= '9') width = std::min(width * 10 + (*q++ - '0'), 64);
        // A format that ends inside a conversion ends the title there, keeping what was built so
        // far.
        if (*q == '\0') break;
        char piece[96] = {};
        if (*q == 'd' && next < 2) {
            (void)std::snprintf(piece, sizeof piece, "%*d", width, next == 0 ? year : month);
        } else if (*q == 's' && next == 2) {
            (void)std::snprintf(piece, sizeof piece, "%*.*s", width, 64, title != nullptr ? title : "");
        }
        // A conversion of the wrong kind adds nothing but still uses up its position, so the later
        // ones keep their arguments.
        out += piece;
        ++next;
        p = q;
    }
    return out;
}

CScenarioKadaiDlgBase::CScenarioKadaiDlgBase() {
    layer = kKadaiLayer;
    // The caption and system buttons change on construction, before Open; Close is where they are
    // put back.
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = kKadaiGuideId;
        manager->SystemButtons().ShowButtons(true);
        manager->Caption().SetCaption("");
    }
}

void CScenarioKadaiDlgBase::Open() {
    const SAnchor at = GetDialogAnchor(kKadaiWidth, kKadaiAnchorHeight);
    SetIdAndRect(-1, SViewRect{at.x, at.y, kKadaiWidth, kKadaiHeight});
    SetActive(true);
    CCmdDlgBase::Open();
    const int texts[2] = {kTextFirstTask, kTextSecondTask};
    // Each task text starts 34 below its caption. The deadline at 150 fits between the first
    // text's end at 98 + 46 = 144 and the second caption at 184.
    const int captionY[2] = {64, 184};
    const int taskY[2] = {98, 218};
    const int taskX[2] = {23, 21};
    const SKadaiRecord record = ReadKadaiRecord(GetGameData());
    for (int i = 0; i < 2; ++i) {
        CKoumokuString& caption = captions[i];
        caption.Setup(-1, 23, captionY[i], 400, 28);
        caption.SetText(GetGameText(texts[i]));
        AddChild(&caption, kWindowLayerCount);
        CCmnString& task = tasks[i];
        task.Setup(-1, taskX[i], taskY[i], 400, 46);
        task.label.glyphSize = 20.0f;
        task.label.lineSpacing = 6.0f;
        task.label.anchor = 3;
        task.label.wrap = 1;
        task.label.wrapWidth = 400.0f;
        task.SetText(record.tasks[i].data());
        AddChild(&task, kWindowLayerCount);
    }
    // Placed without texts; Draw supplies them, because the due date depends on the current day.
    deadline.Setup(-1, 243, 150, 180, 20);
    AddChild(&deadline, kWindowLayerCount);
    buttons.parent = this;
    buttons.layer = layer;
    buttons.Setup(kKadaiButtonBase, kCloseKind, -1, 153, 286);
    buttons.AddToFrame();
}

void CScenarioKadaiDlgBase::Close() {
    CFilterWinMgr* manager = GetFilterWinMgr();
    // While the filter window is visible, the caption and system buttons are left as they are for
    // it.
    if (manager != nullptr && !manager->filterWindow.IsVisible()) {
        manager->Caption().captionImage = -1;
        manager->SystemButtons().ShowButtons(false);
    }
    buttons.RemoveFromFrame();
    for (int i = 0; i < 2; ++i) {
        RemoveChild(&captions[i]);
        RemoveChild(&tasks[i]);
    }
    RemoveChild(&deadline);
    CCmdDlgBase::Close();
}

void CScenarioKadaiDlgBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const auto x = static_cast<float>(at.x);
    const auto y = static_cast<float>(at.y);
    SetDlgWinBack(&back, {x, y}, {static_cast<float>(kKadaiWidth), static_cast<float>(kKadaiHeight)}, true);
    SetPanelFrame(&panel, {x + 8.0f, y + 51.0f}, 430.0f);
    const CGame& game = GetGameData();
    const int scenario = game.state.scenarioNo;
    // Kept in a member, like dueText, so the pointer passed to the label stays valid after Draw
    // returns. Scenario numbers above 99 are looked up as -1.
    titleText = FormatKadaiTitle(GetGameText(kTextTitle), game.GetYear(),
                                 KadaiTitleMonth(game.state.dayCount, game.state.startMonth),
                                 GetScenarioTitle(scenario <= 99 ? scenario : -1));
    QueueControlPrims(&back.glass, sizeof(back));
    QueueControlPrims(&panel, sizeof(panel));
    title.glyphSize = 28.0f;
    title.SetText(titleText.c_str());
    title.Draw(13, kDrawKeyDefault, static_cast<int>(x) + 97, static_cast<int>(y) + 16, 400, 28);

    const SKadaiRecord record = ReadKadaiRecord(game);
    SKadaiDate due;
    // Once the limit is reached this stays empty, and the deadline row shows its label with no
    // date.
    dueText.clear();
    if (KadaiDueDate(game.state.dayCount, record.limit, game.state.startYear, game.state.startMonth, &due)) {
        char value[96] = {};
        (void)std::snprintf(value, sizeof value, "%3d%s%2d%s%2d%s", due.year, GetGameText(kTextYear), due.month,
                            GetGameText(kTextMonth), due.day, GetGameText(kTextDay));
        dueText = value;
    }
    deadline.SetItemTexts(GetGameText(kTextDeadline), dueText.c_str());
}

void CScenarioKadaiDlgBase::DrawPass() {
    for (int i = 0; i < 2; ++i) {
        captions[i].DrawPass();
        tasks[i].DrawPass();
    }
    buttons.DrawPass();
}

void CScenarioKadaiDlgBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if ((mouse != nullptr && mouse->IsClick(kMouseRight)) || IsPadKeyPressed(kKeyUsageEscape)) {
        PlaySystemSe2();
        // Presses the dialog and not its button, which is why the loop accepts either as a request
        // to close.
        GetWindowLayers().PressControl(this);
    }
}

bool CScenarioKadaiDlgBase::RunLoop() { return RunScenarioKadaiLoop(*this); }

// Returns true when the player closed the dialog and false when the frame ended the loop, so a
// caller can tell the two apart.
bool RunScenarioKadaiLoop(CScenarioKadaiDlgBase& dialog) {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* captured = layers.activated;
        if (captured != nullptr && (captured == &dialog || captured->GetId() == kKadaiCloseButton)) return true;
        if (RunFrame() != 0) return false;
    }
}
