// The month step of the cities' prosperity: a city whose commerce, agriculture and culture have
// all reached their ceilings climbs one prosperity level; reaching level 1 also swells its people
// and soldiers.
#pragma once

void RaiseCityProsperity();
