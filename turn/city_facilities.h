// The month step of the cities' facilities: each group whose driving value passed its next step
// gains one facility, at most one per group and city each month.
#pragma once

void ProgressCityFacilities();
