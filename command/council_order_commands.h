// The three council orders (force, corps and city council): a head names the council and the
// officers he summons, and every one of them gets the same council mission letter, due on the
// day by which the farthest can arrive. The meeting itself runs later from that letter.
#pragma once

#include <array>

#include "command/council_candidates.h"

// The orders of the family: force, corps, city.

struct SHyoujouOrder {
    int subCommand;
    int lock;
    int letterKind;
    int notHead;         // the officer may not order it
    int atCouncil;       // his current letter is of kind 40-42
    int onMission;       // of kind 50-59
    int nothingToOrder;
    int summonHere;      // A: both already in the venue
    int summonInPerson;  // B
    int summonApart1, summonApart2;  // C1, C2
    int question;        // Q
    int yesInPerson, yesApart;       // Y1, Y2
    int noInPerson, noReply, noApart;  // N1, N3, N2
    int answerInPerson, answerReply, answerApart;  // D1, D2, D3
    int nobodySummoned;  // E
};

inline constexpr std::array<SHyoujouOrder, 3> kHyoujouOrders = {{
    {198, 19, 40, 11758, 11759, 11760, 11760, 11761, 11762, 11763, 11764, 11765, 11768, 11769, 11770, 11772, 11771,
     11773, 11774, 11775, 11776},
    {199, 20, 41, 11779, 11780, 11781, 11782, 11783, 11762, 11785, 11786, 11787, 11791, 11792, 11793, 11795, 11794,
     11796, 11797, 11798, 11799},
    {200, 21, 42, 11802, 11803, 11804, 11805, 11806, 11807, 11808, 11809, 11810, 11814, 11815, 11816, 11818, 11817,
     11819, 11820, 11821, 11822},
}};

// The driver of one council order over its candidate.
class CCmdHyoujouExecBase {
public:
    CCmdHyoujouExecBase(const CCmdHyoujouExecBase&) = delete;
    CCmdHyoujouExecBase(CCmdHyoujouExecBase&&) = delete;
    CCmdHyoujouExecBase& operator=(CCmdHyoujouExecBase&&) = delete;
    CCmdHyoujouExecBase& operator=(const CCmdHyoujouExecBase&) = delete;
    virtual ~CCmdHyoujouExecBase() = default;

    // The order's availability for the officer; the reason gets the refusal's text.
    [[nodiscard]] static bool CanExecute(EHyoujouOrder order, int officerId, char* reason);

    // False when the player cancelled the dialog or no letter could be written, else true.
    bool Run();
    void AnnounceOrder();
    void SummonPlayer();
    // Writes the council letter and hands it to the head and the members; false, with nothing
    // changed, when the head has no free letter.
    bool IssueLetter();

    [[nodiscard]] const SHyoujouOrder& Order() const { return kHyoujouOrders[static_cast<std::size_t>(order_)]; }
    [[nodiscard]] virtual CCmdHyoujouParamBase& Base() = 0;

protected:
    explicit CCmdHyoujouExecBase(EHyoujouOrder order) : order_(order) {}
    // The letter's venue, its value (force, corps or city), the corps leader named in the
    // messages (-1 none), the council's own city (-1 none) and the city summoning the player.
    [[nodiscard]] virtual int Venue() const = 0;
    [[nodiscard]] virtual int LetterValue() const = 0;
    [[nodiscard]] virtual int CorpsLeader() const { return -1; }
    [[nodiscard]] virtual int CouncilCity() const { return -1; }
    [[nodiscard]] virtual int SummonCity() const { return Venue(); }
    virtual void RefreshParam() = 0;

private:
    void Say(int speaker, std::array<int, 5> officers, std::array<int, 5> cities, int messageId);
    void HandLetter(int officerId, int letterId, int slot);

    EHyoujouOrder order_;
};

class CCmdHyoujouSeiryokuExec : public CCmdHyoujouExecBase {
public:
    CCmdHyoujouSeiryokuExec() : CCmdHyoujouExecBase(EHyoujouOrder::kForce) {}
    [[nodiscard]] CCmdHyoujouParamBase& Base() override { return param; }
    // With the player's officer as head the candidates are listed and refreshed; otherwise the
    // summoned flag is set and the dialog starts at its first step.
    void Init();
    CCmdHyoujouSeiryokuParam param;

protected:
    [[nodiscard]] int Venue() const override { return param.cityId; }
    [[nodiscard]] int LetterValue() const override;
    [[nodiscard]] int SummonCity() const override;
    void RefreshParam() override { param.Refresh(); }
};

class CCmdHyoujouGundanExec : public CCmdHyoujouExecBase {
public:
    CCmdHyoujouGundanExec() : CCmdHyoujouExecBase(EHyoujouOrder::kCorps) {}
    [[nodiscard]] CCmdHyoujouParamBase& Base() override { return param; }
    void Init();
    CCmdHyoujouGundanParam param;

protected:
    [[nodiscard]] int Venue() const override;
    [[nodiscard]] int LetterValue() const override { return param.gundanId; }
    [[nodiscard]] int CorpsLeader() const override;
    void RefreshParam() override { param.Refresh(); }
};

class CCmdHyoujouToshiExec : public CCmdHyoujouExecBase {
public:
    CCmdHyoujouToshiExec() : CCmdHyoujouExecBase(EHyoujouOrder::kCity) {}
    [[nodiscard]] CCmdHyoujouParamBase& Base() override { return param; }
    void Init();
    CCmdHyoujouToshiParam param;

protected:
    [[nodiscard]] int Venue() const override;
    [[nodiscard]] int LetterValue() const override { return param.cityId; }
    [[nodiscard]] int CouncilCity() const override { return param.cityId; }
    void RefreshParam() override { param.Refresh(); }
};
