/*
 * Resets, transfers and range-checks one scheduled action. The day setters ignore values that do
 * not fit 16 bits, but Serialize takes what the archive holds unchecked, so GetBushouId tests the
 * stored officer again on each read.
 */
#include "data/bushou_behavior.h"

#include "app/archive.h"

namespace {
constexpr int kOfficerCount = 1300;
}  // namespace

RecordKind CBushouBehavior::GetKind() const { return RecordKind::BushouBehavior; }

bool CBushouBehavior::IsValid() const { return id < kCount; }

void CBushouBehavior::Clear() {
    // An id below 1000 survives the reset, so a cleared record keeps its place.
    if (id >= kCount) id = kNoId16;
    kind = 255;
    startDay = 0;
    dueDay = 0;
    paramByte = {255, 255};
    bushouId = {-1, -1, -1};
    paramWord = {-1, -1};
    paramFlag = 255;
}

bool CBushouBehavior::Serialize(CArchive& archive) {
    // Order and widths are the stored layout: 1 + 2 + 2 + 2 + 6 + 4 + 1 = 18 bytes, kBodySize.
    archive.Transfer8(kind);
    archive.Transfer16(startDay);
    archive.Transfer16(dueDay);
    TransferRun(archive, paramByte);
    TransferRun(archive, bushouId);
    TransferRun(archive, paramWord);
    archive.Transfer8(paramFlag);
    return SerializeExtra(archive);
}

void CBushouBehavior::SetValueA(int value) {
    if (value >= 0 && value <= 65535) startDay = static_cast<std::uint16_t>(value);
}

void CBushouBehavior::SetValueB(int value) {
    if (value >= 0 && value <= 65535) dueDay = static_cast<std::uint16_t>(value);
}

int CBushouBehavior::GetBushouId(int n) const {
    if (n < 0 || n > 2) return -1;
    // As unsigned, -1 becomes 65535, so the single comparison below rejects negative ids too.
    const auto officer = static_cast<std::uint16_t>(bushouId[static_cast<std::size_t>(n)]);
    return officer < kOfficerCount ? officer : -1;
}
