// The move and halt commands of an officer. The move sends him to a map place or to an army:
// on foot as the only member of a travelling party, or by giving the army he is in the
// destination. The player's own move lets him pick the destination on the map and confirm the
// length of the way; on-map windows hand in the place the player clicked; the computer-run
// officers hand in a city and are never asked. The halt stops the player's army where it stands.
// Main thread only.
#pragma once

#include <cstddef>

class CCmdIdouExec {
public:
    // Every field -1.
    void Init();
    // Init when the officer is no officer id (1300 or more).
    void Validate();
    // Empties the reason (size bytes, may be null); a set move lock gives 12528 and false.
    [[nodiscard]] bool CanExecute(char* reason, std::size_t size) const;
    // True when a move was made.
    bool Run();
    // The player's pick on the map: stores the chosen place or army; false when he cancelled or
    // picked the city he stands in on foot.
    bool SelectDestination();
    // On foot: the player confirms the length of the way (a computer officer is not asked).
    bool ConfirmJourney();
    // With the army he is in: the player confirms, then the army gets the destination.
    bool MoveArmy();
    // After an accepted move: the journey starts on foot; the map is refreshed for the player.
    void Finish();

    int officerId = -1;
    // A place 0-2499 (cities 0-59, towns 60-359, gates 360-379), or -1.
    int place = -1;
    // The army 0-999 he goes to, or -1.
    int targetArmyId = -1;
    // The army 0-999 he is in and moves with; -1 on foot.
    int armyId = -1;
    int spare = -1;
};

class CCmdTeishiExec {
public:
    // As the move's test, with the halt lock.
    [[nodiscard]] bool CanExecute(char* reason, std::size_t size) const;
    // Clears the player's pending visit and stops the first army that carries the officer on
    // the node it stands on (on no node: an empty target). Always 0.
    int Apply();

    int officerId = -1;
};

// For the player's officer with a pending visit target: asks whether to give the visit up
// (12088, yes by default). True for anyone else, without a pending target, or on yes.
[[nodiscard]] bool ConfirmDropPendingVisit(int officerId);
// The army (0-999) is led by the officer or holds him in one of its units.
[[nodiscard]] bool IsBushouInGunzei(int armyId, int officerId);
// The unit (0-999) has the officer as its leader or one of its two deputies.
[[nodiscard]] bool IsBushouInButai(int unitId, int officerId);
// The first army 0-999 that holds the officer; -1 none.
[[nodiscard]] int FindBushouGunzei(int officerId);
// The player's officer, or on the way with an army that holds him, stands at the place already
// (his location kind is 3 and such an army stands on the place's node).
[[nodiscard]] bool IsPlayerArmyAtPlace(int officerId, int place);
