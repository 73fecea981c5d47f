/*
 * Keeps one town record and moves it through two layouts, a save body and a scenario row. The
 * scenario fields travel only in the row and townValue only in the save body. Ids and shares are
 * stored as read, and the getters do the range checks.
 */
#include "data/town.h"

#include <algorithm>

#include "app/archive.h"
#include "data/city.h"
#include "data/field_transfer.h"
#include "data/record_text.h"

namespace {
constexpr int kTownNameText = 5716;
constexpr int kTownText2 = 6016;
}  // namespace

RecordKind CTown::GetKind() const { return RecordKind::Town; }

bool CTown::IsValid() const { return id < kCount && GetName()[0] != '\0'; }

void CTown::Clear() {
    if (id >= kCount) id = kNoId16;
    scenarioCode = kNoId8;
    scenarioWord = kNoId16;
    scenarioCityId.fill(kNoId8);
    shareCityId.fill(kNoId8);
    townCode = kNoId8;
    cityId = kNoId8;
    share.fill(0);
    townValue = 0;
    writing = 0;
}

bool CTown::Serialize(CArchive& archive) {
    writing = IsArchiveWriting(archive) ? 1 : 0;
    // Save order: 4 + 1 + 1 + 4 + 2 = 12 bytes, which is kBodySize.
    TransferFields(archive, shareCityId);
    archive.Transfer8(townCode);
    archive.Transfer8(cityId);
    TransferFields(archive, share);
    archive.Transfer16(townValue);
    writing = 0;
    return SerializeExtra(archive);
}

bool CTown::ReadScenarioRow(CArchive& archive) {
    if (!archive.IsReading()) return false;
    Clear();
    // Row order: 1 + 2 + 4 + 1 + 1 + 4 = 13 bytes, which is kRowSize.
    archive.Transfer8(scenarioCode);
    archive.Transfer16(scenarioWord);
    TransferFields(archive, scenarioCityId);
    archive.Transfer8(townCode);
    archive.Transfer8(cityId);
    TransferFields(archive, share);
    return SerializeExtra(archive) && !archive.Failed();
}

int CTown::GetShareCityId(unsigned i) const {
    if (i >= shareCityId.size()) return -1;
    return shareCityId[i] < CCity::kCount ? shareCityId[i] : -1;
}

void CTown::SetShareCityId(unsigned i, int c) {
    if (i >= shareCityId.size()) return;
    // The cast turns a negative c into a huge number, so -1 from GetShareCityId can be passed back
    // and is stored as none.
    shareCityId[i] = static_cast<unsigned>(c) < CCity::kCount ? static_cast<std::uint8_t>(c) : kNoId8;
}

int CTown::GetShare(unsigned i) const { return i < share.size() ? std::min(share[i], kShareMax) : 0; }

const char* CTown::GetName() const { return RecordGameText(kTownNameText, id, kCount); }
const char* CTown::GetText2() const { return RecordGameText(kTownText2, id, kCount); }

const char* CTown::GetColoredName() const {
    // One buffer serves all towns: the next call overwrites the text, so a caller that needs two
    // names copies the first.
    static char buffer[32];
    return JoinRecordText(buffer, sizeof buffer, {kPlaceNameMarkup, GetName(), kMarkupEnd});
}
