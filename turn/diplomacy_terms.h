// The month step of the agreements between forces: the pledge a force gave another and the two
// agreements (alliance and truce) of every pair count down a month; the player's force is warned
// before one runs out, a pledge is judged kept or broken when its time is up, and a lapsed
// agreement is closed on both sides.
#pragma once

void ProcessDiplomacyTerms();
