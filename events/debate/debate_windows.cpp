// The negotiation header and window and the back-button window of the debate.
#include "events/debate/debate_windows.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/screen_settings.h"
#include "data/ninmujou.h"
#include "events/debate/debate_manager.h"
#include "events/debate/mission_outcome.h"
#include "events/match/match_entry.h"
#include "rules/bushou_values.h"
#include "rules/bushou_getters.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/icon_controls.h"

namespace koushou::ui {

namespace {

// Draws the negotiation header and runs the window that carries it, along with the back-button
// window. Each header Draw works out a new view from the current request and the manager's mission
// state, refills the text buffers from it, and only then places the primitives. The back-button
// window hands its buttons to the dialog system in Open and takes them back in Close, so the two
// calls belong in pairs.
constexpr int kHeaderOfficerLimit = 1300;
constexpr int kHeaderShareText = 549;
constexpr int kHeaderLabelText = 537;
constexpr int kHeaderLayer = 9;
constexpr std::size_t kHeaderNameBytes = 31;
// The faces' cache slots (the debate's own header is closed while the negotiation shows).
constexpr int kHeaderFaceSlot = 15;
constexpr int kHeaderOutline = 18;
constexpr int kHeaderTextColour = 7;
constexpr float kHeaderGaugeWidth = 514.0f;
// One index serves both the text buffers and their font primitives, so the two arrays must keep
// the same order.
enum : std::size_t { kTextTopic, kTextLeftName, kTextRightName, kTextLeftLabel, kTextRightLabel, kTextLeftValue,
                     kTextRightValue, kTextLeftShare, kTextRightShare };

void HeaderOfficerTexts(int officer, char* name, char* label, char* value) {
    // An officer out of range leaves the three buffers untouched; Draw has emptied them
    // beforehand, so Text then hides those lines.
    if (officer < 0 || officer >= kHeaderOfficerLimit) return;
    (void)CopyBig5Text(name, kHeaderTextBytes, GetBushouName(officer), kHeaderNameBytes);
    (void)CopyBig5Text(label, kHeaderTextBytes, GetSystemText(kHeaderLabelText), kHeaderNameBytes);
    std::snprintf(value, kHeaderTextBytes, "%d", GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(officer), 2));
}

}  // namespace

// The player's officer stands on the left when he is the host; otherwise the envoy does. The
// amount shown counts for the host: with an amount of 200, 50 shown and a threshold of 120, a
// player host gets left 25, mark 60 and right 75, while any other host gives left 75, mark 40 and
// right 25.
SHeaderView ComputeHeaderView() {
    const DebateRequest& r = g_CurrentDebateRequest;
    const zessen::CManager& m = zessen::GetDebateManager();
    SHeaderView v;
    const int envoy = r.parties[zessen::kSeatEnvoy];
    const int host = r.parties[zessen::kSeatHost];
    const int player = r.missionValues[0];
    // A negative player must not match a host seat that is negative too.
    v.hostIsPlayer = player >= 0 && host == player;
    v.left = v.hostIsPlayer ? host : envoy;
    v.right = v.hostIsPlayer ? envoy : host;
    const int kind = r.letter != nullptr ? r.letter->letterKind : r.missionKind;
    const int amount = GetMissionAmount(kind);
    // Guards the divisions below; without an amount the share, gauge and mark keep the view's
    // initial values.
    if (amount > 0) {
        const int p = std::clamp(m.mission.shown * 100 / amount, 0, 100);
        const int t = GetMissionThreshold(kind) * 100 / amount;
        v.leftShare = v.hostIsPlayer ? p : 100 - p;
        v.gauge = v.hostIsPlayer ? p : 100 - p;
        v.mark = v.hostIsPlayer ? t : 100 - t;
    }
    // Taken as the remainder, so the two shares add up to 100 despite the truncating division.
    v.rightShare = amount > 0 ? 100 - v.leftShare : 0;
    v.slotsLeft = v.hostIsPlayer;
    v.frames = m.mission.formula ? 5 : 6;
    v.fills = std::clamp(m.mission.formula ? m.mission.countCopy : m.mission.joiners, 0, 6);
    return v;
}

// Expands the format by hand, so text from the table never reaches printf. It accepts exactly one
// "%d" plus any number of "%%": "%d%%" with 25 gives "25%". A null format, a second "%d" or any
// other conversion falls back to the bare number.
void FormatShareText(char* out, std::size_t size, const char* format, int share) {
    if (out == nullptr || size == 0) return;
    char number[16];
    std::snprintf(number, sizeof number, "%d", share);
    const char* at = nullptr;
    bool plain = format != nullptr;
    for (const char* c = format; plain && c != nullptr && *c != '\0'; ++c) {
        if (*c != '%') continue;
        if (c[1] == '%') {
            ++c;
        } else if (c[1] == 'd' && at == nullptr) {
            at = c;
            ++c;
        } else {
            // A lone "%" at the end also lands here, which stops the scan before it can step past
            // the terminator.
            plain = false;
        }
    }
    if (!plain || at == nullptr) {
        (void)CopyBig5Text(out, size, number, size - 1);
        return;
    }
    // The text around the conversion, with "%%" as one "%".
    std::size_t n = 0;
    // The bound keeps one byte free for the terminator, inside the number as well as around it.
    for (const char* c = format; *c != '\0' && n + 1 < size; ++c) {
        if (c == at) {
            for (const char* d = number; *d != '\0' && n + 1 < size; ++d) out[n++] = *d;
            // Steps onto the "d", and the loop's own increment then moves past it.
            ++c;
            continue;
        }
        if (*c == '%' && c[1] == '%') ++c;
        out[n++] = *c;
    }
    out[n] = '\0';
    // A cut never leaves half a character.
    out[GetWholeCharacterBytes(out, n)] = '\0';
}

CHeaderBase::CHeaderBase() { layer = kHeaderLayer; }

void CHeaderBase::Open() {
    for (auto& t : texts) t.fill('\0');
    // The rectangle centres the header at the top of the screen and has to be set before the back
    // is placed, which reads x and y.
    SetIdAndRect(GetId(), SViewRect{(GetScreenWidth() - kHeaderWidth) / 2, 0, kHeaderWidth, kHeaderHeight});
    CCmnWindow::Open();
    SetActive(false);
    SetMatchHeaderBack(&prims.back, {static_cast<float>(x), static_cast<float>(y)});
}

// Places one line relative to the header's corner. An empty buffer or a missing layout hides the
// primitive, so nothing from an earlier draw stays up.
void CHeaderBase::Text(std::size_t n, float lx, float ly, int anchor) {
    CPrimFont* prim = &prims.texts[n];
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr || texts[n][0] == '\0') return prim->SetHidden(true);
    layout->Init(static_cast<float>(x) + lx, static_cast<float>(y) + ly, 20.0f, 20.0f, kHeaderTextColour, kHeaderOutline);
    layout->anchor = anchor;
    prim->SetHidden(false);
    (void)layout->Draw(prim, texts[n].data(), 0.0f);
}

void CHeaderBase::Draw() {
    // The view and texts are refreshed even while the window is hidden; only the drawing below
    // depends on visibility.
    view = ComputeHeaderView();
    for (auto& t : texts) t.fill('\0');
    HeaderOfficerTexts(view.left, texts[kTextLeftName].data(), texts[kTextLeftLabel].data(), texts[kTextLeftValue].data());
    HeaderOfficerTexts(view.right, texts[kTextRightName].data(), texts[kTextRightLabel].data(), texts[kTextRightValue].data());
    const char* format = GetSystemText(kHeaderShareText);
    FormatShareText(texts[kTextLeftShare].data(), kHeaderTextBytes, format, view.leftShare);
    FormatShareText(texts[kTextRightShare].data(), kHeaderTextBytes, format, view.rightShare);
    (void)CopyBig5Text(texts[kTextTopic].data(), kHeaderTextBytes, g_CurrentDebateRequest.missionText, kHeaderNameBytes);
    if (!IsVisible()) return;
    const float ox = static_cast<float>(x);
    const float oy = static_cast<float>(y);
    for (std::size_t side = 0; side < 2; ++side) {
        const int officer = side == 0 ? view.left : view.right;
        // The same range as in HeaderOfficerTexts; it also keeps a negative id from being cast to
        // a huge unsigned one.
        const bool known = officer >= 0 && officer < kHeaderOfficerLimit;
        CPrimSprt& portrait = prims.portraits[side];
        const bool drawn = known && DrawBushouFaceSmall(&portrait, GetBushouKaoIdById(static_cast<std::uint32_t>(officer), 0),
                                                        {ox + (side == 0 ? 36.0f : 632.0f), oy}, {72.0f, 72.0f},
                                                        kHeaderFaceSlot + static_cast<int>(side), false);
        // An unknown officer or a face that could not be drawn hides the portrait instead of
        // leaving the previous one.
        portrait.SetHidden(!drawn);
    }
    // Names and shares mirror each other about x 370: 113 on the left and 627 on the right. Labels
    // and values do not; each value's right edge lies 30 past its label's, at 333 and 477.
    Text(kTextTopic, 370.0f, 6.0f, kAnchorTopCentre);
    Text(kTextLeftName, 113.0f, 31.0f, kAnchorTopLeft);
    Text(kTextRightName, 627.0f, 31.0f, kAnchorTopRight);
    Text(kTextLeftLabel, 303.0f, 31.0f, kAnchorTopRight);
    Text(kTextRightLabel, 447.0f, 31.0f, kAnchorTopRight);
    Text(kTextLeftValue, 333.0f, 31.0f, kAnchorTopRight);
    Text(kTextRightValue, 477.0f, 31.0f, kAnchorTopRight);
    Text(kTextLeftShare, 113.0f, 66.0f, kAnchorTopLeft);
    Text(kTextRightShare, 627.0f, 66.0f, kAnchorTopRight);
    // The left negotiator's share fills the gauge from the left.
    const float share = static_cast<float>(view.gauge) / 100.0f;
    // The gauge starts at 113 and is 514 wide, so it ends at 627, flush with the right-hand texts.
    // A gauge of 25 is passed as 0.25.
    DrawMatchGauge(&prims.gauge, {ox + 113.0f, oy + 55.0f}, kHeaderGaugeWidth, share, share, false);
    QueueControlPrims(&prims);
}

}  // namespace koushou::ui

namespace zessen {

namespace {

constexpr int kBackButtonLayer = 9;
constexpr int kBackButtonImage = 17;

}  // namespace

// Starts hidden; Open is what makes it visible.
CKoushouWindow::CKoushouWindow() { visible = 0; }

void CKoushouWindow::Open() {
    CCmnWindow::Open();
    SetVisible(true);
    header.Open();
}

// Closes in the reverse order of Open, the header before the window that opened it.
void CKoushouWindow::Close() {
    header.Close();
    CCmnWindow::Close();
}

CBackButtonWinBase::CBackButtonWinBase() { layer = kBackButtonLayer; }

void CBackButtonWinBase::Open() {
    // Where the map's selection windows put their button row.
    const SAnchor at = GetSelectWinAnchor(false);
    // The position is set before the base window opens and the buttons are attached.
    x = at.x;
    y = at.y;
    CCmnWindow::Open();
    SetVisible(true);
    SetActive(false);
    buttons.Setup(kBaseId, kBackButtonImage, -1, 0, 0);
    AddChild(&buttons, -1);
    RegisterDialogButtons(buttons);
    buttons.SetVisible(true);
    shown = true;
}

// Hides everything first, then unwinds Open backwards: the buttons leave the dialog system, then
// the child list, and the window closes last.
void CBackButtonWinBase::Close() {
    SetVisible(false);
    buttons.SetVisible(false);
    shown = false;
    UnregisterDialogButtons(buttons);
    RemoveChild(&buttons);
    CCmnWindow::Close();
}

}  // namespace zessen
