/*
 * Turns ids into short display texts and tells whether a text, a film title or a face can be used
 * for an id. Each query first checks its id against the fixed ranges below, then asks the text
 * tables, the environment's unlock flags or the content pack. The queries do not depend on one
 * another's order, and the one piece of state kept here is the static buffer in GetPlaceLabel.
 */
#include "rules/labels.h"

#include <cstddef>
#include <cstring>

#include "data/city.h"
#include "data/content_ids.h"
#include "data/content_pack_tables.h"
#include "data/content_tables.h"
#include "data/environment.h"
#include "data/force.h"
#include "stage/routes/map_routes.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

constexpr int kPlaceCount = 2500;
constexpr int kCityCount = 60;
constexpr int kFirstTown = 60;
constexpr int kLastTown = 359;
constexpr int kFirstGate = 360;
constexpr int kLastGate = 379;
constexpr int kLastStateTitle = 42;
constexpr std::uint32_t kMsgCitySuffix = 12863;

constexpr int kFirstUnlockText = 19193;
constexpr int kLastGameText = 19809;
constexpr int kUnlockTextCount = 100;
constexpr int kLastFilm = 34;
constexpr int kFirstFilmTitle = 19601;

constexpr int kFaceCount = 1400;
constexpr int kFirstContentOfficerFace = 1019;
constexpr int kLastContentOfficerFace = 1067;
// Faces 1019 to 1067 become officer ids 850 to 898 by this subtraction.
constexpr int kContentFaceToOfficer = 169;
constexpr int kFirstAltFace = 1100;
constexpr int kLastAltFace = 1129;
// Face 1100 reads text 19780 and face 1129 reads 19809, the last game text, so both ranges must
// move together.
constexpr int kFirstAltFaceNames = 19780;
constexpr int kFirstContentFace = 1300;
constexpr int kHistoricalCount = 700;
constexpr int kOfficerCount = 1300;

bool HasText(const char* text) { return text != nullptr && text[0] != '\0'; }

}  // namespace

void GetCityForceLabel(char (&label)[4], const CCity* city) {
    std::memset(label, 0, sizeof label);
    if (city == nullptr) return;
    const CForce* force = FindForce(GetCityForceId(city));
    if (force == nullptr) return;
    // Two-byte Big5 characters under the 3-byte limit leave one whole character and its
    // terminator.
    const char* text = force->titleCode > kLastStateTitle ? GetBushouName(ReadBushouId(force->rulerId))
                                                          : GetKokugouName(force->titleCode);
    (void)CopyBig5Text(label, sizeof label, text, sizeof label - 1);
}

void GetCityForceLabelById(char (&label)[4], int cityId) { GetCityForceLabel(label, FindCity(cityId)); }

const char* GetPlaceLabel(int n, int kind) {
    if (n < 0 || n >= kPlaceCount) return nullptr;
    if (n < kCityCount && (kind == kPlaceLabelAny || kind == kPlaceLabelCity)) return GetCityName(n);
    if (n >= kFirstGate && n <= kLastGate && (kind == kPlaceLabelAny || kind == kPlaceLabelGate))
        return GetGateName(n - kFirstGate);
    // Towns ignore the filter: place 75 gives town 15 even when a city or gate is asked for.
    if (n >= kFirstTown && n <= kLastTown) return GetTownName(n - kFirstTown);
    // Also catches a city asked with the gate filter and a gate asked with the city or suffix
    // filter. Past this branch n is a city index with the suffix filter.
    if (n >= kCityCount || kind != kPlaceLabelCitySuffix) {
        const char* name = GetPlaceName(n);
        return HasText(name) ? name : nullptr;
    }
    const int city = GetCityOfPlace(n);
    if (city < 0 || city >= kCityCount) return nullptr;
    static char buffer[64];
    (void)CopyBig5Text(buffer, sizeof buffer, GetCityName(city), sizeof buffer - 1);
    (void)AppendBig5Text(buffer, sizeof buffer, GetMessage(kMsgCitySuffix));
    return buffer;
}

bool HasPlayRecordUnlockText(int index) {
    if (index < 0 || index >= kUnlockTextCount || kFirstUnlockText + index > kLastGameText) return false;
    return HasText(GetGameText(kFirstUnlockText + index));
}

bool HasMovieTitle(int film) {
    if (film < 0 || film > kLastFilm) return false;
    // These films have their titles in the content pack, so they have none until its tables are
    // loaded; film 34 reads game text 19635.
    if (film == 18 || (film >= 23 && film <= 32)) {
        return content_pack::AreTablesLoaded() && HasText(content_pack::GetMovieTitle(GetAdditionalMovieRow(film)));
    }
    return HasText(GetGameText(kFirstFilmTitle + film));
}

bool IsKaoIdAvailable(int faceId, int officerId) {
    if (faceId <= 0 || faceId >= kFaceCount) return false;
    if (faceId < kFirstContentOfficerFace || (faceId > kLastContentOfficerFace && faceId < kFirstAltFace)) return true;
    const CEnvironment& env = GetEnvironment();
    if (faceId <= kLastContentOfficerFace) {
        // Membership of the additional set is enough by itself; otherwise unlock flag 0 to 48
        // decides.
        if (IsAdditionalBushouSetId(static_cast<std::uint32_t>(faceId - kContentFaceToOfficer))) return true;
        return env.IsFaceUnlocked(faceId - kFirstContentOfficerFace);
    }
    if (faceId <= kLastAltFace) {
        const int flag = faceId - kFirstAltFace;
        if (!env.IsAltFaceUnlocked(flag)) return false;
        // With no particular officer the unlock suffices. Ids 700 to 1299 are refused, and a lower
        // id passes only when the officer's name occurs within the face's text.
        if (officerId < 0 || officerId >= kOfficerCount) return true;
        if (officerId >= kHistoricalCount) return false;
        const char* names = GetGameText(kFirstAltFaceNames + flag);
        const char* name = GetBushouName(officerId);
        return HasText(names) && HasText(name) && std::strstr(names, name) != nullptr;
    }
    // Faces 1130 to 1265 need no unlock; 1266 to 1299 are refused.
    if (faceId < kFirstContentFace) return faceId < 1266;
    const ContentPackTables* tables = CurrentContentPackTables();
    return tables != nullptr && tables->IsKaoUsableBy(faceId - kFirstContentFace, officerId);
}
