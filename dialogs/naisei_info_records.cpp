/*
 * Reads single fields out of the facility and behaviour-plan tables by id, and formats and styles
 * the labels that show such values. PlanRecord and HouseRecord check the ids and return null
 * outside the table; the getters turn that null into a neutral value, so a caller can pass an
 * unset id such as -1.
 */
#include "dialogs/naisei_info_records.h"

#include <cstdio>

#include "data/game.h"
#include "dialogs/cmd_dlg_base.h"
#include "text/text_tables.h"
#include "ui/toolkit/text_label.h"

namespace {

constexpr int kRecPatrolHouse = 30;

const CBehaviorPlan* PlanRecord(int plan) {
    if (plan < 0 || plan >= CBehaviorPlan::kCount) return nullptr;
    return &GetGameData().behaviorPlans[static_cast<std::size_t>(plan)];
}

const CHouse* HouseRecord(int house) {
    if (house < 0 || house >= CHouse::kCount) return nullptr;
    return &GetGameData().houses[static_cast<std::size_t>(house)];
}

}  // namespace

bool NaiseiPlanValid(int plan) { return PlanRecord(plan) != nullptr; }
int NaiseiPlanKind(int plan) { return PlanRecord(plan) != nullptr ? PlanRecord(plan)->planKind : -1; }
int NaiseiPlanCost(int plan) { return PlanRecord(plan) != nullptr ? PlanRecord(plan)->planValue : 0; }
int NaiseiPlanSuccessPercent(int plan) { return PlanRecord(plan) != nullptr ? PlanRecord(plan)->planByte[0] : 0; }
int NaiseiPlanEffectPoints(int plan) { return PlanRecord(plan) != nullptr ? PlanRecord(plan)->planByte[1] : 0; }
int NaiseiPlanNeededSkill(int plan) {
    const CBehaviorPlan* record = PlanRecord(plan);
    if (record == nullptr) return -1;
    // The byte is read as signed, so a stored 255 becomes -1, and a value of 30 or more gives -1
    // as well. A result that is not negative is therefore a skill from 0 to 29.
    const int skill = static_cast<signed char>(record->planCode);
    return skill >= 0 && skill < 30 ? skill : -1;
}

bool NaiseiHouseValid(int house) { return HouseRecord(house) != nullptr; }
int NaiseiHouseNeededClass(int house) {
    const CHouse* record = HouseRecord(house);
    if (record == nullptr) return -1;
    const int needed = static_cast<signed char>(record->attr[1]);
    return needed >= 0 && needed <= 8 ? needed : -1;
}
int NaiseiHouseBonusPoints(int house) { return HouseRecord(house) != nullptr ? HouseRecord(house)->attr[2] : 0; }
int NaiseiHouseSecondValue(int house) { return HouseRecord(house) != nullptr ? HouseRecord(house)->attr[3] : 0; }

void FormatNaiseiPatrolHouseBonus(char* text, std::size_t size, int plan) {
    if (text == nullptr || size == 0) return;
    // An id outside the table also has 0 percent, so plan -1 ends here with the plain zero.
    if (NaiseiPlanSuccessPercent(plan) == 0) {
        (void)std::snprintf(text, size, "%d", 0);
        return;
    }
    char sign[32];
    // The bonus is counted from 10: a stored 13 is handed on as 3, a stored 7 as -3.
    FormatSignedParam(sign, sizeof sign, NaiseiHouseBonusPoints(kRecPatrolHouse) - 10, false, false);
    (void)std::snprintf(text, size, "%s%s", sign, GetSystemText(936));
}

void SetNaiseiLabel(CTextLabel* label, float size, int style, int anchor) {
    label->glyphSize = size;
    label->colourSlot = style;
    label->anchor = anchor;
}

void SetNaiseiNumber(CTextLabel* label, int value) {
    char text[16];
    (void)std::snprintf(text, sizeof text, "%d", value);
    label->SetText(text);
}
