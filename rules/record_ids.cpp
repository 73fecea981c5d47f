/*
 * Turns ids into pointers to the live game records, and follows an officer's stored corps, force
 * and city ids from one record to the next. A null at one link makes the whole chain null.
 */
#include "rules/record_ids.h"

namespace {

template <typename Array>
auto* At(Array& records, int id) {
    // A negative id becomes a huge unsigned number, so one comparison rejects both ends of the
    // range.
    return static_cast<unsigned>(id) < records.size() ? &records[static_cast<std::size_t>(id)] : nullptr;
}

}  // namespace

CBushou* FindBushou(int id) { return At(GetGameData().bushous, id); }
CCity* FindCity(int id) { return At(GetGameData().cities, id); }
CForce* FindForce(int id) { return At(GetGameData().forces, id); }
CGundan* FindGundan(int id) { return At(GetGameData().gundans, id); }
CGunzei* FindGunzei(int id) { return At(GetGameData().gunzeis, id); }
CButai* FindButai(int id) { return At(GetGameData().butais, id); }

CGundan* FindBushouGundan(const CBushou* officer) {
    return officer == nullptr ? nullptr : FindGundan(ReadGundanId(officer->gundanId));
}

CForce* FindBushouForce(const CBushou* officer) {
    const CGundan* corps = FindBushouGundan(officer);
    return corps == nullptr ? nullptr : FindForce(ReadForceId(corps->forceId));
}

CCity* FindBushouHomeCity(const CBushou* officer) {
    return officer == nullptr ? nullptr : FindCity(ReadCityId(officer->cityId));
}
