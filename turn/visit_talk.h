// A talk between a visitor and his host: what it is about, what the player sees of it when his
// officer takes part, and its effect on intimacy, on the player's day stamps of the host and on
// acquaintance. A talk the player's officer opens goes to the quests and the story events first.
#pragma once

class CBushou;

// The officer has the civil (abilities 0 and 1) or the military talent (abilities 2 and 3).
[[nodiscard]] bool HasCivilTalent(const CBushou* officer);
[[nodiscard]] bool HasMilitaryTalent(const CBushou* officer);

class VisitTalk {
public:
    // Outcomes: small talk, government, war, the player's officer hosts, no stamp of the player.
    static constexpr int kSmallTalk = 0;
    static constexpr int kGovernment = 1;
    static constexpr int kWar = 2;
    static constexpr int kPlayerHosts = 3;
    static constexpr int kNoStamp = 4;

    // The visitor, or the player's officer when that id is not an officer; the host.
    void InitTalk(int hostId, int visitorId);
    // The whole talk; true.
    bool RunTalk();
    void DecideTalk();
    void ChooseTopic();
    void ShowTalk();
    void ApplyTalk();

    CBushou* visitor = nullptr;
    CBushou* host = nullptr;
    bool visitorIsPlayer = false;
    bool hostIsPlayer = false;
    bool hostCivil = false;
    bool visitorCivil = false;
    bool hostMilitary = false;
    bool visitorMilitary = false;
    int talkMode = 0;  // 0 no talk, 1 a talk, 2 taken over by a story event
    int outcome = 0;
};
