/*
 * Keeps the id and record pointer given and counts a refresh.
 */
#include "screens/provisional_city_balloon.h"

void CBalloonCityInfoWinBase::SetCity(int id, const CCity* record) {
    cityId = id;
    city = record;
    ++refreshes;
}
