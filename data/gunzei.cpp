/*
 * Resets an army record, moves it through the save stream, and answers for its leader, units,
 * target and names. Besides plain fields the record holds a path, a state stack, one current
 * target and a list of targets, each of which transfers itself or has its own helper. Ids are
 * stored unchecked and tested by the getters, which give -1 for one out of range; both name
 * methods rely on that to detect an army without a leader.
 */
#include "data/gunzei.h"

#include "app/archive.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/city.h"
#include "data/field_transfer.h"
#include "data/record_text.h"
#include "data/save_version.h"
#include "march/target_func.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

constexpr int kArmySuffixText = 589;
// The stream version from which the body carries the player flag.
constexpr std::int32_t kPlayerFlagVersion = 13;

}  // namespace

RecordKind CGunzei::GetKind() const { return RecordKind::Gunzei; }

bool CGunzei::IsValid() const { return id < kCount; }

// Also lets go of what the army holds, through the path, state stack and target list, which is why
// shutdown clears every army.
void CGunzei::Clear() {
    if (id >= kCount) id = kNoId16;
    mode = 0;
    orderPost = kNoId8;
    leaderId = kNoId16;
    butaiId.fill(kNoId16);
    marchValue.fill(0);
    marchWordA = 0;
    marchWordB = kNoId16;
    path.Release();
    marchCodeA = marchCodeB = kNoId8;
    placeWordA = placeIndex = placeWordB = kNoId16;
    states.Reset();
    stateCode = 0;
    target.Clear();
    flagA = flagB = 0;
    playerFlag = 0;
    targets.clear();
    writing = 0;
}

// The order of the transfers is the save format. Results are gathered and tested only at the end,
// so writing returns to 0 on failure too; a failed read can leave the record partly filled.
bool CGunzei::Serialize(CArchive& archive) {
    const bool write = IsArchiveWriting(archive);
    writing = write ? 1 : 0;
    archive.Transfer8(mode);
    archive.Transfer8(orderPost);
    archive.Transfer16(leaderId);
    TransferFields(archive, butaiId);
    TransferFields(archive, marchValue);
    archive.Transfer16(marchWordA);
    archive.Transfer16(marchWordB);
    const bool pathOk = path.Serialize(archive);
    archive.Transfer8(marchCodeA);
    archive.Transfer8(marchCodeB);
    archive.Transfer16(placeWordA);
    archive.Transfer16(placeIndex);
    archive.Transfer16(placeWordB);
    // The stack refuses a count above ten and the references a kind above six; either fails
    // the archive, and nothing further is taken from the stream.
    bool ok = states.Serialize(archive);
    archive.Transfer8(stateCode);
    // The call stands before ok, so the target is still transferred after the stack has failed;
    // the other way round, && would skip it. The target list below follows the same pattern.
    ok = target.SerializeWithKindByte(archive) && ok;
    archive.Transfer8(flagA);
    archive.Transfer8(flagB);
    if (LoadedSaveVersion >= kPlayerFlagVersion) {
        archive.Transfer8(playerFlag);
    } else {
        // An older stream has no byte for the flag, and reading one would take the first byte of
        // the target list.
        playerFlag = 0;
    }
    ok = TransferTargetRefList(archive, targets) && ok;
    writing = 0;
    if (!pathOk || !ok || archive.Failed()) return false;
    return SerializeExtra(archive);
}

int CGunzei::GetLeaderId() const { return leaderId < CBushou::kCount ? leaderId : -1; }

int CGunzei::GetButaiId(unsigned i) const {
    if (i >= butaiId.size()) return -1;
    return butaiId[i] < CButai::kCount ? butaiId[i] : -1;
}

int CGunzei::GetPlaceIndex() const { return placeIndex < kPlaceCount ? placeIndex : -1; }

int CGunzei::GetStateCode() const { return stateCode < kStateCodeLimit ? stateCode : -1; }

// No city, or one with an id out of range, removes the current target instead of keeping the old
// one.
void CGunzei::SetTarget(const CCity* city) {
    if (city == nullptr || city->id >= CCity::kCount) {
        target.Clear();
        return;
    }
    target = STargetRef::Place(GetPlaceFunc(city->id));
}

void CGunzei::SetTargetRef(const STargetRef& ref) { target = ref; }

const char* CGunzei::GetName() const {
    static char buffer[32];
    if (GetLeaderId() < 0) return EmptyText();
    // An officer's full name is his family name followed by his given name.
    if (mode != 0) return GetBushouName(leaderId);
    return JoinRecordText(buffer, sizeof buffer, {GetBushouName(leaderId), GetSystemText(kArmySuffixText)});
}

const char* CGunzei::GetColoredName() const {
    static char buffer[32];
    if (GetLeaderId() < 0) return EmptyText();
    if (mode != 0) return JoinRecordText(buffer, sizeof buffer, {kForceNameMarkup, GetBushouName(leaderId), kMarkupEnd});
    // The markup ends before the suffix, so only the leader's name takes the force colour.
    return JoinRecordText(buffer, sizeof buffer,
                          {kForceNameMarkup, GetBushouName(leaderId), kMarkupEnd, GetSystemText(kArmySuffixText)});
}
