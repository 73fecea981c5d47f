#include "library/social/social_balloons.h"

#include <cstddef>

#include "data/bushou.h"
#include "data/game.h"
#include "library/social/social_state.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kSocialBalloonLayer = 11;
constexpr int kSocialBalloonWidth = 196;
constexpr int kSocialBalloonHeight = 398;

const CBushou* SocialBalloonOfficer(int id) {
    if (id < 0 || id >= kSocialOfficerCount) return nullptr;
    return &GetGameData().bushous[static_cast<std::size_t>(id)];
}

int SocialBalloonIdOf(const CBushou* officer) { return officer != nullptr ? officer->GetId() : -1; }

}  // namespace

void CSocialBalloon::Open() {
    SetIdAndRect(kSocialBalloonId, SViewRect{x, y, kSocialBalloonWidth, kSocialBalloonHeight});
    layer = kSocialBalloonLayer;
    CCmnWindow::Open();
    HideSocialBalloon(&prims);
    shown = nullptr;
    centre = nullptr;
    third = nullptr;
}

void CSocialBalloon::SetBalloonOfficers(int described, int thirdOfficer) {
    shown = SocialBalloonOfficer(described);
    centre = SocialBalloonOfficer(SocialState().centre);
    third = SocialBalloonOfficer(thirdOfficer);
}

void CSocialBalloon::Update() {
    if (!IsVisible() || shown == nullptr) return;
    // The relation part compares the described officer with the centre: none for the centre himself.
    const int centreId = centre == shown ? -1 : SocialBalloonIdOf(centre);
    DrawSocialBalloon(&prims, SocialBalloonIdOf(shown), centreId, SocialBalloonIdOf(centre),
                      {static_cast<float>(x), static_cast<float>(y)});
}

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
        ChooseLine();
    }
    if (line.empty()) return;
    if (SocialState().displaySwitch[0] == 0 && forced == 0) return;
    DrawSocialFukidashi(&prims, line.c_str(), forced != 0, animation, {static_cast<float>(x), static_cast<float>(y)});
    QueueControlPrims(&prims.bubble);
    QueueControlPrims(&prims.text.prim);
    QueueControlPrims(&prims.icon);
    QueueControlPrims(&prims.bursts[0]);
    QueueControlPrims(&prims.bursts[1]);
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
