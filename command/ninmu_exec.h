// The mission evaluation: a finished letter judged (failure, success, great success), each of its
// officers' merit worked out from the reward-rate table, the report told as a scene when the
// player's officer reports or receives it, the gifts and rewards handed over, the history
// written and the letter taken back from its officers.
#pragma once

#include <array>

inline constexpr int kNinmuSlots = 60;

class CCmdNinmuParam {
public:
    void Reset();
    // Evaluates the letter into the candidate; a letter id of 3160 or more resets it instead.
    void Refresh();

    int letter = -1;
    int giftItem = -1;
    int rewardItem = -1;
    int rewardGold = -1;
    int assignee = -1;
    int superior = -1;
    std::array<int, kNinmuSlots> officers{};
    bool onTime = false;
    int result = 0;
    std::array<int, kNinmuSlots> rewards{};
    int firstMerit = 0;
    int playerReward = 0;

private:
    void RefreshOfficers();
    void RefreshResult();
    void RefreshRewards();
};

class CCmdNinmuExec : public CCmdNinmuParam {
public:
    CCmdNinmuExec() = default;
    explicit CCmdNinmuExec(const CCmdNinmuParam& candidate) : CCmdNinmuParam(candidate) {}

    // Command 196 for the player's officer: the lock, a letter he holds, an outcome of 0 or more.
    [[nodiscard]] static bool CanExecute(char* reason);
    // The whole evaluation; true.
    bool Run();

    void ShowEvaluation();
    [[nodiscard]] bool ChooseExtraRewards();
    void ShowSelfReport();
    void ShowReportInPerson();
    void ShowReportByMessenger();
    void AddHistoryEntry();
    void UnlockPlayRecord();
    void GrantMerit();
    void HandOverRewards();
};

// The merit that a letter's issuer gains from its success: half the first officer's, for any
// issuer but a ruler.
void GiveNinmuIssuerShare(int letterId, int result, int merit);

// The evaluation of the officer's letter, as the officer's own actions start it once the letter
// is achieved; true when it ran.
bool RunNinmujouCompletion(int officerId, int letterId);
