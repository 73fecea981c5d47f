// The relationship screen's two balloons: the information balloon that describes the officer
// under the pointer beside the header, and the speech balloon in which an officer says a line
// about the officer in the centre. The screen object gives them their officers, places them and
// shows or hides them in its per-frame update. Main thread only.
#pragma once

#include <array>
#include <string>

#include "ui/sprites/social_panel_painters.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/window.h"

class CBushou;

inline constexpr int kSocialBalloonId = 2857;
inline constexpr int kSocialSpeechId = 2858;
inline constexpr int kSocialSpeechWidth = 208;
inline constexpr int kSocialSpeechHeight = 52;

class CSocialBalloon : public CCmnWindow {
public:
    // Layer 11, opened at 196 x 398 with no officers and its parts hidden; the three grade
    // markers (system texts 893, 895, 897) join the window.
    void Open() override;
    void Close() override;
    // The described officer (1300 or more: none), the centre officer and the third one; each
    // marker's look from the described officer's grade (3 or 4 lit, anything else plain).
    void SetBalloonOfficers(int described, int third);
    // While shown with an officer: the painter fills the parts at the window's place.
    void Update() override;
    void Draw() override;

    const CBushou* shown = nullptr;
    const CBushou* centre = nullptr;
    const CBushou* third = nullptr;
    SSocialBalloonPrims prims;
    std::array<CCmnMarkerString, 3> markers;

private:
    bool markersOpen_ = false;
};

// A speaker's line: its message (-1 none), whether it shows with the balloon switch off, the
// officer it mentions (-1 none) and the name it mentions.
struct SSocialSpeechLine {
    int message = -1;
    bool forced = false;
    int mentioned = -1;
    std::string name;
};
// The line a says to b (ids of 1300 or more: none).
[[nodiscard]] SSocialSpeechLine ChooseSocialSpeechLine(int a, int b);

class CSocialFukidashi : public CCmnWindow {
public:
    // Layer 11, opened at 208 x 52 with no pair.
    void Open() override;
    // Both ids cleared; kept, with the line to be chosen again and the animation restarted, when
    // both are below 1300.
    void SetSpeechPair(int a, int b);
    // Nothing while hidden, without a pair or with an empty line.
    void Draw() override;
    // The line of the pair, built with its arguments.
    void ChooseLine();

    int speaker = -1;
    int listener = -1;
    std::uint8_t rebuild = 0;
    std::uint8_t forced = 0;
    std::string line;
    int animation = 0;
    SSocialFukidashiPrims prims;
};

[[nodiscard]] CSocialBalloon& GetSocialInfoBalloon();
[[nodiscard]] CSocialFukidashi& GetSocialSpeechBalloon();
