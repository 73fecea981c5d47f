/*
 * Animates and draws one mission line and the speech plate, both as small state machines that
 * count steps. An Update adds 1 to step and works out offset, alpha or stamp values from it; Draw
 * reads those values and queues prims without advancing anything. The line gets through sliding
 * in, stamping and sliding out by itself, but its shown and stamped states wait for a change from
 * outside. The speech plate plays a stored result line before a stored mission line, so the texts
 * have to be set before Start or ShowResultLine.
 */
#include "battle/screen/mission_lines.h"

#include <algorithm>
#include <cstdint>

#include "battle/ai/war_missions.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kMissionTextFirst = 12614;
constexpr int kMissionDaysText = 12624;
constexpr float kMissionSlide = -100.0f;
constexpr float kMissionGlyph = 20.0f;
constexpr int kMissionTextColour = 7;
constexpr int kMissionEdgeColour = 18;

std::uint8_t MissionAlphaOf(float t) { return static_cast<std::uint8_t>(std::clamp(t, 0.0f, 1.0f) * 255.0f); }

bool MissionOfficerValid(int officer) { return officer >= 0 && officer < kMissionLineOfficers; }

// Lays the text into the prim in the alpha; the text's measured width, 0 when nothing is drawn.
float MissionLayText(CPrimFont* prim, const char* text, float x, float y, std::uint8_t alpha) {
    CTextLayout* layout = GetTextLayout();
    // An empty text is hidden instead of laid out, so the prim does not go on showing the text of
    // an earlier draw; the returned 0 lets whatever follows it start at the text's own x.
    if (layout == nullptr || text == nullptr || text[0] == '\0') {
        prim->SetHidden(true);
        return 0.0f;
    }
    layout->Init(x, y, kMissionGlyph, kMissionGlyph, kMissionTextColour, kMissionEdgeColour);
    STextSize size{};
    (void)layout->Measure(text, &size);
    prim->SetHidden(false);
    (void)layout->Draw(prim, text, 0.0f);
    prim->alpha = alpha;
    return size.width;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The mission line

bool CBattlePutSimplifiedNinmuInfo::SlideIn() {
    if (mission == -1 || !HasShownKind()) return false;
    ResetStamp();
    alpha = 0;
    lineState = kMissionLineSlidingIn;
    step = 0.0f;
    SetVisible(true);
    return true;
}

bool CBattlePutSimplifiedNinmuInfo::ShowAtOnce() {
    if (mission == -1 || !HasShownKind()) return false;
    ResetStamp();
    alpha = 255;
    lineState = kMissionLineShown;
    step = 0.0f;
    SetVisible(true);
    return true;
}

// Also cuts a slide-in short: the line jumps to its resting place at full alpha, since
// StepSuccessStamp touches neither slideX nor alpha.
void CBattlePutSimplifiedNinmuInfo::StartSuccessStamp() {
    if (lineState >= kMissionLineSuccess && lineState <= kMissionLineFinished) return;
    lineState = kMissionLineSuccess;
    step = 0.0f;
    alpha = 255;
    slideX = slideY = 0.0f;
    ResetStamp();
}

void CBattlePutSimplifiedNinmuInfo::StartFailureStamp() {
    if (lineState >= kMissionLineSuccess && lineState <= kMissionLineFinished) return;
    lineState = kMissionLineFailure;
    step = 0.0f;
    alpha = 255;
    slideX = slideY = 0.0f;
    ResetStamp();
}

// The state stays at finished rather than free, so a late stamp call is still ignored; with
// mission at -1 Draw also returns early, even if the control were made visible again.
void CBattlePutSimplifiedNinmuInfo::Finish() {
    lineState = kMissionLineFinished;
    step = 0.0f;
    mission = -1;
    kind = kMissionLineNoKind;
    officer = -1;
    ResetStamp();
    slideX = slideY = 0.0f;
    alpha = 255;
    SetVisible(false);
}

// Looks the mission up without testing it, so mission has to hold a slot. A deadline of day 12
// gives 4 on day 8 and 0 on day 15.
int CBattlePutSimplifiedNinmuInfo::DaysLeft() const {
    const int deadline = GetWarMission(mission).deadlineDay;
    return std::max(deadline - static_cast<int>(GetGameData().GetDayCount()), 0);
}

// Step 1 gives t = 0, which is 100 to the left and clear; step 8 gives t = 0.875, 12.5 to the left
// at alpha 223; step 9 lands at 0 with full alpha.
void CBattlePutSimplifiedNinmuInfo::StepSlideIn() {
    if (step <= 8.0f) {
        const float t = (step - 1.0f) / 8.0f;
        slideX = (1.0f - t) * kMissionSlide;
        alpha = MissionAlphaOf(t);
        return;
    }
    slideX = 0.0f;
    alpha = 255;
    lineState = kMissionLineShown;
}

// Steps 1-5 shrink the main stamp from 1.5 to 1.1 while it fades in; 6-15 hold it at full and
// spread a fading flash as the glow comes up; 16-25 fade the glow out; 26-45 hold still. Step 46
// changes the state alone, so the last values stay for Draw.
void CBattlePutSimplifiedNinmuInfo::StepSuccessStamp() {
    SMissionStampValues& s = stamp;
    if (step <= 5.0f) {
        const float t = (step - 1.0f) / 5.0f;
        s.mainScale = 1.5f * (1.0f - t) + t;
        s.mainAlpha = MissionAlphaOf(t);
    } else if (step <= 15.0f) {
        const float t = (step - 6.0f) / 10.0f;
        s.mainScale = 1.0f;
        s.mainAlpha = 255;
        s.flashScale = 1.0f + 0.5f * t;
        s.flashAlpha = MissionAlphaOf(1.0f - t);
        s.glowAlpha = MissionAlphaOf(t);
        // The glow's size runs on one ramp across this branch and the next, from 1.0 at step 6
        // through 1.25 at step 16 to 1.475 at step 25, so it does not jump when its alpha turns
        // round.
        s.glowScale = 1.0f + 0.5f * (step - 6.0f) / 20.0f;
    } else if (step <= 25.0f) {
        s.flashScale = 1.0f;
        s.flashAlpha = 0;
        s.glowScale = 1.0f + 0.5f * (step - 6.0f) / 20.0f;
        s.glowAlpha = MissionAlphaOf(1.0f - (step - 16.0f) / 10.0f);
    } else if (step <= 45.0f) {
        s.mainScale = 1.0f;
        s.mainAlpha = 255;
        s.flashScale = s.glowScale = 1.0f;
        s.flashAlpha = s.glowAlpha = 0;
    } else {
        lineState = kMissionLineStamped;
    }
}

// Fades in to alpha 223 by step 8, is full from step 9 and ends at step 39, seven updates sooner
// than the success stamp.
void CBattlePutSimplifiedNinmuInfo::StepFailureStamp() {
    if (step <= 8.0f) {
        stamp.failureScale = 1.0f;
        stamp.failureAlpha = static_cast<std::uint8_t>((step - 1.0f) * 0.125f * 255.0f);
    } else if (step <= 38.0f) {
        stamp.failureAlpha = 255;
    } else {
        lineState = kMissionLineStamped;
    }
}

void CBattlePutSimplifiedNinmuInfo::StepSlideOut() {
    if (step <= 8.0f) {
        const float t = (step - 1.0f) / 8.0f;
        slideX = t * kMissionSlide;
        alpha = MissionAlphaOf(1.0f - t);
        return;
    }
    slideX = kMissionSlide;
    alpha = 0;
    Finish();
}

// Whoever sets the sliding-out state must also set step to 0: a success stamp leaves it at 46, and
// StepSlideOut would then take its last branch on the next update.
void CBattlePutSimplifiedNinmuInfo::Update() {
    switch (lineState) {
    case kMissionLineSlidingIn:
        step += 1.0f;
        StepSlideIn();
        break;
    case kMissionLineSuccess:
        step += 1.0f;
        StepSuccessStamp();
        break;
    case kMissionLineFailure:
        step += 1.0f;
        StepFailureStamp();
        break;
    case kMissionLineSlidingOut:
        step += 1.0f;
        StepSlideOut();
        break;
    default:
        break;
    }
}

void CBattlePutSimplifiedNinmuInfo::Draw() {
    if (!IsVisible() || mission == -1 || !HasShownKind()) return;
    SPrimPoint p = ControlOrigin(*this);
    if (lineState == kMissionLineSlidingIn || lineState == kMissionLineSlidingOut) {
        p.x += slideX;
        p.y += slideY;
    }
    const float a = static_cast<float>(alpha) / 255.0f;
    const bool face = MissionOfficerValid(officer);
    if (face) {
        DrawNinmuInfoFace(&face_, {p.x, p.y + 8.0f}, GetBushouKaoIdById(static_cast<std::uint32_t>(officer), 0), a);
        QueueControlPrims(&face_);
    } else {
        SetNinmuInfoIcon(&plain_, {p.x, p.y + 8.0f}, a);
        QueueControlPrims(&plain_);
    }

    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    if (face) m.SetBushouArg(officer, 0);
    // HasShownKind limits kind to 0-9, which gives messages 12614-12623; kind 10 would land on the
    // days text at 12624.
    const float textWidth = MissionLayText(&text_, GetMessage(static_cast<std::uint32_t>(kMissionTextFirst + kind)), p.x + 30.0f,
                                           p.y + 12.0f, alpha);
    QueueControlPrims(&text_);

    if (lineState == kMissionLineSlidingIn || lineState == kMissionLineShown) {
        m.ClearArgs();
        m.SetNumberArgs(DaysLeft(), 0, 0, 0, 0);
        (void)MissionLayText(&days_, GetMessage(kMissionDaysText), p.x + 30.0f + textWidth, p.y + 12.0f, alpha);
        QueueControlPrims(&days_);
    }

    const SPrimPoint box{p.x + 28.0f + textWidth, p.y};
    const bool success = lineState == kMissionLineSuccess || lineState == kMissionLineStamped || lineState == kMissionLineSlidingOut;
    // Stamped and sliding-out lines no longer record which stamp they got, so both badges are
    // queued; ResetStamp left the alphas of the one that did not play at 0.
    const bool failure = lineState == kMissionLineFailure || lineState == kMissionLineStamped || lineState == kMissionLineSlidingOut;
    if (success) {
        // The stamp fades with the line as it leaves.
        const int over = alpha < 255 ? alpha : 255;
        DrawNinmuInfoBadge(&success_, box, stamp.mainScale, stamp.mainAlpha, over, stamp.flashScale, stamp.flashAlpha, stamp.glowScale,
                           stamp.glowAlpha);
        QueueControlPrims(&success_);
    }
    if (failure) {
        SetNinmuInfoBadge(&failure_, box, stamp.failureScale, stamp.failureAlpha, alpha < 255 ? alpha : 255);
        QueueControlPrims(&failure_);
    }
}

// ---------------------------------------------------------------------------------------------
// The speech plate

bool SMissionSpeechLine::IsSet() const {
    return MissionOfficerValid(speaker) && MissionOfficerValid(officer1) && MissionOfficerValid(officer2) && message != 0;
}

// Stops a running speech before its text changes; the new line waits for Start. A stored result
// line is kept, and Start would play it first.
void CBattlePutNinmuSerihu::SetMissionLine(int speaker, int officer1, int officer2, int message) {
    Hide();
    missionLine = SMissionSpeechLine{speaker, officer1, officer2, -1, message};
}

void CBattlePutNinmuSerihu::SetResultLine(int speaker, int officer1, int officer2, int officer3, int message) {
    Hide();
    resultLine = SMissionSpeechLine{speaker, officer1, officer2, officer3, message};
}

void CBattlePutNinmuSerihu::Start() {
    speechState = resultLine.IsSet() ? kMissionSpeechBoth : missionLine.IsSet() ? kMissionSpeechMissionLine : kMissionSpeechHidden;
    step = 0.0f;
    SetVisible(true);
}

void CBattlePutNinmuSerihu::ShowResultLine() {
    speechState = resultLine.IsSet() ? kMissionSpeechResultOnly : kMissionSpeechHidden;
    step = 0.0f;
    SetVisible(true);
}

void CBattlePutNinmuSerihu::Clear() {
    SetVisible(false);
    speechState = kMissionSpeechHidden;
    resultLine = SMissionSpeechLine{-1, -1, -1, -1, 0};
    missionLine = SMissionSpeechLine{-1, -1, -1, -1, 0};
}

void CBattlePutNinmuSerihu::Hide() {
    speechState = kMissionSpeechHidden;
    step = 0.0f;
    SetVisible(false);
}

// step returns to 0 so that the mission line slides in with its own count; it begins at the alpha
// 0 the first line ended on.
void CBattlePutNinmuSerihu::EndFirstLine() {
    step = 0.0f;
    if (speechState == kMissionSpeechResultOnly) {
        speechState = kMissionSpeechHidden;
        SetVisible(false);
    } else {
        speechState = kMissionSpeechMissionLine;
    }
}

// The first line ends at step 78 and the mission line at step 168, so the two together take 246
// updates.
void CBattlePutNinmuSerihu::Update() {
    if (speechState == kMissionSpeechHidden) return;
    step += 1.0f;
    const bool first = speechState != kMissionSpeechMissionLine;
    // The first line holds 60 steps, the mission line 150.
    const float holdEnd = first ? 68.0f : 158.0f;
    if (step <= 8.0f) {
        const float t = (step - 1.0f) * 0.125f;
        slideX = (1.0f - t) * kMissionSlide;
        alpha = MissionAlphaOf(t);
    } else if (step <= holdEnd) {
        slideX = 0.0f;
        alpha = 255;
    } else if (step <= holdEnd + 9.0f) {
        const float t = (step - holdEnd - 1.0f) / 9.0f;
        slideX = t * kMissionSlide;
        alpha = MissionAlphaOf(1.0f - t);
    } else {
        slideX = kMissionSlide;
        alpha = 0;
        if (first) {
            EndFirstLine();
        } else {
            Hide();
        }
    }
}

void CBattlePutNinmuSerihu::Draw() {
    if (!IsVisible() || speechState == kMissionSpeechHidden) return;
    const SMissionSpeechLine& line = speechState == kMissionSpeechMissionLine ? missionLine : resultLine;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(line.officer1, 0);
    m.SetBushouArg(line.officer2, 1);
    if (line.officer3 >= 0 && line.officer3 < kMissionLineOfficers) m.SetBushouArg(line.officer3, 2);
    const SPrimPoint p = ControlOrigin(*this);
    // The check has to come before the cast, which would turn a speaker of -1 into a huge unsigned
    // id.
    const int faceId = MissionOfficerValid(line.speaker) ? GetBushouKaoIdById(static_cast<std::uint32_t>(line.speaker), 0) : -1;
    DrawNinmuSpeechPlate(&prims_, {p.x + slideX, p.y + slideY}, faceId, GetMessage(static_cast<std::uint32_t>(line.message)), alpha);
    QueueControlPrims(&prims_);
}
