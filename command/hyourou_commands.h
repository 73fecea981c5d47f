// The provisions trade of the supplies menu: a city sells food for gold or buys food with gold at
// its market, two food for one gold both ways. A head decides alone; another officer proposes the
// trade to his superior, who rules on it by a fixed rule. Selling and buying share one candidate;
// the buying driver is the selling one with food and gold exchanged.
#pragma once

#include <array>
#include <cstdint>

#include "command/record_list.h"
#include "data/city.h"

class CCmdHyourouParam {
public:
    using CityList = CRecordList<CCity, CCity::kCount>;

    CCmdHyourouParam() { Reset(); }

    void Reset();
    // The superior, the city count, the chosen city's cap, the three preset amounts and the mode.
    void RefreshBaikyaku();
    void RefreshKounyuu();
    void Init();
    void CopyFrom(const CCmdHyourouParam& other);
    // The food traded: the chosen amount, 0 when none is chosen.
    [[nodiscard]] int ChosenAmount() const;

    std::int32_t actorId = -1;
    std::int32_t cityId = -1;
    // 0-3 one of the four amounts, 4 none.
    std::int32_t choice = 4;
    std::array<std::int32_t, 4> amounts{};
    CityList cityList;
    // 0 no city, 1 city chosen, 2 amount chosen.
    std::int32_t step = 0;
    // 0: the drivers set the step by the number of cities before the dialog.
    std::int32_t presetStep = 0;
    std::int32_t cityCount = 0;
    std::int32_t maximum = 0;
    std::int32_t superiorId = -1;
    // 0 the player's head decides; 1 the player's officer proposes to his superior; 2 the
    // player's officer is the superior; 3 neither.
    std::int32_t mode = 3;

protected:
    void Refresh(bool selling);
};

class CCmdHyourouBaikyakuExec : public CCmdHyourouParam {
public:
    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    bool Run();
    void LogDecision() const;
    [[nodiscard]] bool AskSuperior() const;
    void Apply() const;
};

class CCmdHyourouKounyuuExec : public CCmdHyourouParam {
public:
    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    bool Run();
    void LogDecision() const;
    [[nodiscard]] bool AskSuperior() const;
    void Apply() const;
};
