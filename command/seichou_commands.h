// Two commands of the government office: the entry, which takes the player's officer into a city's
// office (the office's window runs it), and the diplomatic stay, with which
// an envoy settles in a city of his letter's target force for some days; the stay's outcome is
// decided on its due day. Computer envoys take the stay through their own actions. Main thread
// only.
#pragma once

#include <cstddef>
#include <cstdint>

// What the office window is opened with.
struct SSeichouAudienceArgs {
    std::int32_t officer = -1;
    std::int32_t city = -1;
    std::int32_t reservedA = -1;
    std::int32_t reservedB = 0;
    // His post code when below 20, else -1.
    std::int32_t postClass = -1;
    // He holds a head post (ruler, corps leader, governor) and a letter slot under it is free.
    std::uint8_t letterFlag = 0;

    // Fills the block for the officer in the city; an officer id of 1300 or more resets it.
    void Fill(int officerId, int cityId);
};

// The audience's availability: the buffer (size bytes, 64 at most used) is emptied; an officer of
// 0-1299 in a city of 0-59 may go unless the story has locked it (12528); other ids: false with
// the empty text.
[[nodiscard]] bool CanExecuteSeichouAudience(int officer, int city, char* reason, std::size_t size);
// The officer is in the office of the city (255 for a city of 60 or more).
void EnterSeichou(int officer, int city);

class CCmdGaikouStayExec {
public:
    // The player's officer, no ruler.
    void Init();
    // The ruler of the officer's force, -1 when the force is not 0-59.
    void SetRuler();
    // Whether the player's officer may stay: his letter's target must hold his present city.
    [[nodiscard]] static bool CanExecute(char* reason);
    // The player's officer is asked and told; a computer officer is not. False when the player
    // declined.
    bool Run();
    // The stay starts as a scheduled action (kind 32) of 20 days (5 for a computer envoy in the
    // scenario of short stays); his earlier action ends first; without a free record nothing
    // starts.
    void Apply() const;

    std::int32_t officer = -1;
    std::uint8_t spare = 0;
    std::int32_t ruler = -1;

private:
    void EnvoyWords() const;
};

// The days of a stay of the officer.
[[nodiscard]] int GetGaikouStayDays(int officer);
// Starts a scheduled action of the kind (31 the wait for an answer to goodwill, 32 the stay) led by
// the officer alone, from today and due in days (the due day held within 16 bits); his earlier
// action ends first. The record, or -1 (nothing changed) when no record is free.
int StartGaikouBehavior(int officerId, int kind, int days);
