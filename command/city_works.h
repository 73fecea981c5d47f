// The five city works that an officer holding the mission letter for one carries out in person:
// market (commerce), farmland (agriculture), scholar (culture), barracks (the training of one
// troop kind) and patrol (public support). Each object checks availability for the player's
// officer, runs the work's dialog for him (a computer-run officer passes straight through with
// the choices his action handler made) and records a scheduled action of 20 days, which the
// turn processing finishes on its due day. Plain objects on the caller's stack; main thread.
#pragma once

#include <cstdint>

// Which work an object does; also the row of the family table in the source.
enum class ECityWork : std::uint8_t { kMarket = 0, kFarmland = 1, kScholar = 2, kBarracks = 3, kPatrol = 4 };

// The parameter block the work's dialog fills on OK (helper, plan, house, duration, cost,
// combination); ids are -1 for none. The patrol has no house (it stays -1).
struct SCityWorkParams {
    std::uint8_t isPlayer = 0;
    std::int32_t troopKind = 3;  // barracks only: 0-2, 3 none
    std::int32_t actor = -1;
    std::int32_t helper = -1;
    std::int32_t plan = -1;
    std::int32_t house = -1;
    std::int32_t duration = 0;
    std::int32_t cost = 0;
    std::int32_t combo = -1;
};

// The frame every city work shares.
struct CCmdCityWorkExec {
    explicit CCmdCityWorkExec(ECityWork w) : work(w) {}

    void Reset();
    // The caller-owned 64-byte reason buffer gets why the player's officer may not take the work
    // now, or stays empty when the work does not concern him.
    [[nodiscard]] bool CanExecute(char* reason) const;
    // True when the work goes ahead: the player confirmed the dialog, or a computer-run actor.
    [[nodiscard]] bool Run();
    // Takes the cost and records the scheduled action; false, with nothing changed, when the
    // actor holds no mission letter or every record is in use.
    bool Apply();

    ECityWork work;
    SCityWorkParams params;

protected:
    void StoreActor(int actor);
};

// Market, farmland and scholar: the actor (1300 or more: the player's officer), his helper, plan
// and house; 20 days, the cost left for the player's dialog.
struct CCmdNaiseiWorkExec : CCmdCityWorkExec {
    explicit CCmdNaiseiWorkExec(ECityWork w) : CCmdCityWorkExec(w) {}
    void Init(int actor, int helper, int plan, int house);
};
struct CCmdShijouExec : CCmdNaiseiWorkExec {
    CCmdShijouExec() : CCmdNaiseiWorkExec(ECityWork::kMarket) {}
};
struct CCmdNouchiExec : CCmdNaiseiWorkExec {
    CCmdNouchiExec() : CCmdNaiseiWorkExec(ECityWork::kFarmland) {}
};
struct CCmdGakushaExec : CCmdNaiseiWorkExec {
    CCmdGakushaExec() : CCmdNaiseiWorkExec(ECityWork::kScholar) {}
};

// Barracks: Init copies the block and prices it (Recalc), then puts the player's officer and his
// letter's troop kind in when the actor is 1300 or more (so his work takes duration and cost
// from the dialog).
struct CCmdHeishaExec : CCmdCityWorkExec {
    CCmdHeishaExec() : CCmdCityWorkExec(ECityWork::kBarracks) {}
    void Init(const SCityWorkParams& block);
    void InitDefault();
    // 20 days (17 in house 27), 100 gold plus the plan's cost.
    void Recalc();
};

// Patrol: 20 days, 15 when the letter's city has a facility of kind 9; 100 gold plus the plan's.
struct CCmdJunsatsuExec : CCmdCityWorkExec {
    CCmdJunsatsuExec() : CCmdCityWorkExec(ECityWork::kPatrol) {}
    void Init(const SCityWorkParams& block);
    void InitDefault();
    void Recalc();
};

// The command type of the work's button (228-231, 246).
[[nodiscard]] int CityWorkCommandType(ECityWork work);
// The scheduled-action kind a work records (0 market, 1 farmland, 2 scholar, 3 patrol, 4 barracks).
[[nodiscard]] int CityWorkBehaviorKind(ECityWork work);

// A computer-run officer's city work (command type 228-231 or 246) with the helper, plan, house
// and troop kind his action handler chose: the object filled as the handlers fill it, run
// without a dialog and applied. False for another type or when the work did not start.
bool RunOfficerCityWork(int commandType, int officerId, int helper, int plan, int house, int troopKind);
