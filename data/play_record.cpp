/*
 * Holds the flags that outlast a single game and moves them to and from an archive as one fixed
 * run of bytes. Getters answer 0 or false for an index out of range. Additional-content officers
 * are first matched against fixed sets, and only then against their stored flags.
 */
#include "data/play_record.h"

#include "app/archive.h"
#include "data/content_ids.h"
#include "data/field_transfer.h"

namespace {

// The additional-content officers that every play record has seen.
bool IsAlwaysSeen(int officer) {
    return officer == 852 || (officer >= 860 && officer <= 864) || (officer >= 867 && officer <= 895) ||
           officer == 899;
}

}  // namespace

void CPlayRecord::Clear() { *this = CPlayRecord(); }

bool CPlayRecord::Serialize(CArchive& archive) {
    // These transfers add up to the 3000 bytes of kSize; a field added, resized or moved shifts
    // all that follows it.
    TransferFields(archive, finished);
    TransferFields(archive, bushouFlag);
    TransferFields(archive, scenarioBytes);
    TransferFields(archive, recordBytesA);
    archive.Transfer8(recordCode);
    TransferFields(archive, unlocked);
    TransferFields(archive, secondFlags);
    TransferFields(archive, extraBushouFlag);
    TransferFields(archive, recordBytesB);
    TransferFields(archive, recordBytesC);
    TransferFields(archive, recordBytesD);
    archive.Transfer16(recordWordA);
    archive.Transfer16(recordWordB);
    TransferFields(archive, recordBytesE);
    TransferFields(archive, recordBytesF);
    return !archive.Failed();
}

bool CPlayRecord::IsFinished(unsigned n) const { return n < kScenarioCount && finished[n] != 0; }

void CPlayRecord::SetFinished(unsigned n) {
    if (n < kScenarioCount) finished[n] = 1;
}

int CPlayRecord::GetBushouFlag(unsigned n) const { return n < kBushouCount ? bushouFlag[n] : 0; }

int CPlayRecord::GetUnlocked(unsigned n) const { return n < kUnlockCount ? unlocked[n] : 0; }

int CPlayRecord::GetExtraBushouFlag(unsigned i) const {
    // Runs before the array bound because officer 899 is i = 49, one past the stored flags, and
    // still answers 1. The limit of 100 keeps the signed sum from overflowing for a huge i.
    if (i <= 100 && IsAlwaysSeen(kExtraBushouBase + static_cast<int>(i))) return 1;
    return i < kExtraBushouCount ? extraBushouFlag[i] : 0;
}

bool CPlayRecord::IsExtraBushouUnlocked(unsigned i) const {
    // The limit keeps the unsigned sum from wrapping round to a low officer id.
    if (i <= 100 && IsAdditionalBushouSetId(static_cast<std::uint32_t>(kExtraBushouBase) + i)) return true;
    return i < kExtraBushouCount && extraBushouFlag[i] != 0;
}

bool CPlayRecord::SetUnlocked(unsigned n) {
    // True is returned only when the flag is newly set, so a caller can react once to each unlock.
    if (n >= kUnlockCount || unlocked[n] != 0) return false;
    unlocked[n] = 1;
    // Starts at 1 because flag 0 stands for the full set: the call that sets the last of flags
    // 1-42 falls through the loop and sets it too.
    for (unsigned i = 1; i < kUnlockCount; ++i) {
        if (unlocked[i] == 0) return true;
    }
    unlocked[0] = 1;
    return true;
}
