// The personal visit actions: the gift of an item, asking the visited officer for an
// introduction, and a computer-run visitor introducing an acquaintance to the player's officer.
// Main thread only.
#pragma once

#include <cstdint>

struct SHoumonActionArgs;

// Gift outcomes.
namespace gift_outcome {
inline constexpr int kCancelled = 0;
inline constexpr int kDeclined = 1;
inline constexpr int kTied = 2;
inline constexpr int kRefused = 3;
inline constexpr int kAccepted = 4;
inline constexpr int kEventTookOver = 5;
}  // namespace gift_outcome

// The gift's argument block: giver (1300 or more stands for the player's officer), receiver,
// item (-1 none; a computer giver's item is chosen by the visit handler).
struct SHoumonGiftArgs {
    int giver = -1;
    int receiver = -1;
    int item = -1;
    int flags = 0;
};

class HoumonGiftAction {
public:
    void Reset();
    // The player's officer chooses an item (a computer giver brings his); the receiver takes it,
    // declines or refuses. False when the gift was given up (no item).
    bool Run(const SHoumonGiftArgs& args);

    int giver = -1;
    int receiver = -1;
    int item = -1;
    bool giverIsPlayer = false;
    bool receiverIsPlayer = false;
    int outcome = 0;
    int gain = 0;
    bool liked = false;

private:
    bool Evaluate();
    void Messages() const;
    bool Apply();
};

// The gift button's test: lock byte 7 bit 0x20 gives 12528; then true only while the giver is
// visiting, no gift has ended this visit and he holds an item he can give.
[[nodiscard]] bool CanExecuteHoumonGift(int giverId, bool giftEnded, int* reason);

// Button 296: the visited officer may introduce the visitor to someone.
[[nodiscard]] bool HoumonShoukaiCanExecute(const SHoumonActionArgs& args, int* reason, int* data);
// True when an introduction was given; the visit stays open.
bool RunHoumonShoukai(SHoumonActionArgs& args);

// Visit type 2: the computer-run visitor introduces one of his acquaintances to the player's
// officer when a slot is free; the visitor's one-day engagement follows in every case.
class HoumonIntroduceAction {
public:
    void Init(int visitedId, int visitorId);
    void Run() const;

    int visited = -1;
    int visitor = -1;
};
