// The computer forces' winning over of towns (the walk's handler CForceAi::PlanKaijuu): the order
// in which a force's wealthy cities send their envoys.
#pragma once

class CCity;

// Higher first: 2 x 60 when the governor leads the city's corps and rules the force, 60 when he
// only leads the corps, then the lower city id.
[[nodiscard]] long long GetKaijuuCityPriority(const CCity& city);
