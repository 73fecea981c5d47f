/*
 * Keeps the two balloons as windows that are given officers first and draw later. For the
 * information balloon, SetBalloonOfficers stores the records and marker looks, Update fills the
 * parts and Draw queues them. The speech balloon has no such update: SetSpeechPair marks the line
 * as stale, and the next visible Draw chooses it, fills the parts and queues them. Both need Open
 * first, which resets their officers, and both read the shared screen state.
 */
#include "library/social/social_balloons.h"

#include <array>
#include <cstddef>

#include "data/bushou.h"
#include "data/game.h"
#include "library/social/social_state.h"
#include "text/text_tables.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kSocialBalloonLayer = 11;
constexpr int kSocialBalloonWidth = 196;
constexpr int kSocialBalloonHeight = 398;

// An id out of range gives null, so -1 and 1300 both mean no officer; SocialBalloonIdOf turns null
// back into -1.
const CBushou* SocialBalloonOfficer(int id) {
    if (id < 0 || id >= kSocialOfficerCount) return nullptr;
    return &GetGameData().bushous[static_cast<std::size_t>(id)];
}

int SocialBalloonIdOf(const CBushou* officer) { return officer != nullptr ? officer->GetId() : -1; }

// The marker arrays share one index with the officer's grades: index 1 stands at x 69, shows text
// 895 and lights as marker 5. Keep their order in step.
constexpr std::array<int, 3> kSocialBalloonMarkerX{9, 69, 128};
constexpr int kSocialBalloonMarkerY = 108;
constexpr int kSocialBalloonMarkerWidth = 60;
constexpr int kSocialBalloonMarkerHeight = 24;
constexpr std::array<int, 3> kSocialBalloonMarkerTexts{893, 895, 897};
// A grade of 3 or 4 lights its marker in its own colour; the rest are plain.
constexpr std::array<int, 3> kSocialBalloonLitMarkers{2, 5, 1};
constexpr int kSocialBalloonLitStyle = 9;
constexpr int kSocialBalloonPlainMarker = 6;
constexpr int kSocialBalloonPlainStyle = 12;

}  // namespace

void CSocialBalloon::Open() {
    SetIdAndRect(kSocialBalloonId, SViewRect{x, y, kSocialBalloonWidth, kSocialBalloonHeight});
    layer = kSocialBalloonLayer;
    CCmnWindow::Open();
    HideSocialBalloon(&prims);
    shown = nullptr;
    centre = nullptr;
    third = nullptr;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        CCmnMarkerString& marker = markers[i];
        marker.x = kSocialBalloonMarkerX[i];
        marker.y = kSocialBalloonMarkerY;
        marker.width = kSocialBalloonMarkerWidth;
        marker.height = kSocialBalloonMarkerHeight;
        marker.SetText(GetSystemText(kSocialBalloonMarkerTexts[i]));
        // A second Open without a Close refreshes the places and texts but must not add the
        // markers as children again.
        if (!markersOpen_) AddChild(&marker, layer);
    }
    markersOpen_ = true;
}

void CSocialBalloon::Close() {
    // The markers leave before the window closes, and a repeated Close skips the removal.
    if (markersOpen_)
        for (CCmnMarkerString& marker : markers) RemoveChild(&marker);
    markersOpen_ = false;
    CCmnWindow::Close();
}

void CSocialBalloon::SetBalloonOfficers(int described, int thirdOfficer) {
    shown = SocialBalloonOfficer(described);
    // The centre is read now, so a later change of centre reaches the balloon only with the next
    // call.
    centre = SocialBalloonOfficer(SocialState().centre);
    third = SocialBalloonOfficer(thirdOfficer);
    for (std::size_t i = 0; i < markers.size(); ++i) {
        // Without an officer the grade counts as -1 and all markers are plain. Grades 3, 2 and 4
        // give markers 2, 6 and 1.
        const int grade = shown != nullptr ? shown->reputeCode[i] : -1;
        const bool lit = grade == 3 || grade == 4;
        markers[i].marker = lit ? kSocialBalloonLitMarkers[i] : kSocialBalloonPlainMarker;
        markers[i].value.colourSlot = lit ? kSocialBalloonLitStyle : kSocialBalloonPlainStyle;
        markers[i].SetVisible(true);
    }
}

void CSocialBalloon::Update() {
    if (!IsVisible() || shown == nullptr) return;
    // The relation part compares the described officer with the centre: none for the centre himself.
    const int centreId = centre == shown ? -1 : SocialBalloonIdOf(centre);
    DrawSocialBalloon(&prims, SocialBalloonIdOf(shown), centreId, SocialBalloonIdOf(centre),
                      {static_cast<float>(x), static_cast<float>(y)});
}

// Queues the parts as Update last filled them. The grade markers are children of the window and
// are not queued here.
void CSocialBalloon::Draw() {
    if (!IsVisible()) return;
    QueueControlPrims(&prims.back);
    QueueControlPrims(&prims.flag.flag);
    QueueControlPrims(&prims.flag.label);
    QueueControlPrims(&prims.skillPlate);
    QueueControlPrims(&prims.separator);
    for (CPrimSprt& mark : prims.timerMarks) QueueControlPrims(&mark);
    for (SSocialText& text : prims.texts) QueueControlPrims(&text.prim);
}

void CSocialFukidashi::Open() {
    SetIdAndRect(kSocialSpeechId, SViewRect{x, y, kSocialSpeechWidth, kSocialSpeechHeight});
    layer = kSocialBalloonLayer;
    CCmnWindow::Open();
    HidePrims(&prims.bubble, &prims.text.prim, &prims.icon, &prims.bursts[0], &prims.bursts[1]);
    speaker = -1;
    listener = -1;
}

void CSocialFukidashi::SetSpeechPair(int a, int b) {
    speaker = -1;
    listener = -1;
    // A bad id in either place leaves no pair and nothing to rebuild, so Draw returns early and
    // the old line stays unused.
    rebuild = 0;
    if (a < 0 || a >= kSocialOfficerCount || b < 0 || b >= kSocialOfficerCount) return;
    speaker = a;
    listener = b;
    rebuild = 1;
    animation = 0;
}

void CSocialFukidashi::Draw() {
    if (!IsVisible() || speaker < 0 || listener < 0) return;
    if (rebuild != 0) {
        // The line is chosen once per pair.
        rebuild = 0;
        // Choosing waits for the first visible Draw with a pair, and has to come before the tests
        // on the line below.
        ChooseLine();
    }
    if (line.empty()) return;
    // With the switch off only a forced line shows.
    if (SocialState().displaySwitch[0] == 0 && forced == 0) return;
    DrawSocialFukidashi(&prims, line.c_str(), forced != 0, animation, {static_cast<float>(x), static_cast<float>(y)});
    QueueControlPrims(&prims.bubble);
    QueueControlPrims(&prims.text.prim);
    QueueControlPrims(&prims.icon);
    QueueControlPrims(&prims.bursts[0]);
    QueueControlPrims(&prims.bursts[1]);
    // Runs 0, 2, up to 98 and back to 0, a cycle of 50 draws. The early returns above skip it, so
    // the animation pauses while nothing is drawn.
    animation = (animation + 2) % 100;
}

CSocialBalloon& GetSocialInfoBalloon() {
    static CSocialBalloon balloon;
    return balloon;
}

CSocialFukidashi& GetSocialSpeechBalloon() {
    static CSocialFukidashi balloon;
    return balloon;
}
