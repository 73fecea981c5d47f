// A registered-officer file in the user folder's TC_TPERSON, as the editor counts it and reads
// it for the import. The input is the file. A file is counted only with the magic; a read
// candidate holds terminated texts, the ids and values of its read tests, no registered officer
// as a relation, and a name that passes the name checks whenever it is not locked. Storing it
// never takes more than one slot, and a second read of what was stored gives it again.
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "editor/entry_file.h"
#include "editor/entry_slot.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/file.h"

namespace {

std::string g_folder;

void SetUp() {
    zorel::fuzz::InitFuzzProcess({0, 0, false});
    ZOREL_FUZZ_CHECK(GetRegisteredOfficerFolder(g_folder));
    ZOREL_FUZZ_CHECK(platform::CreateFolders(g_folder));
}

bool Terminated(const char* field, std::size_t size) { return std::memchr(field, '\0', size) != nullptr; }

bool NotRegistered(int id) { return id < CEntryBushou::kFirstRegisteredId || id >= CEntryBushou::kFirstContentId; }

void CheckRecord(const CEntryBushou& e) {
    ZOREL_FUZZ_CHECK(Terminated(e.familyName, sizeof e.familyName) && Terminated(e.givenName, sizeof e.givenName));
    ZOREL_FUZZ_CHECK(Terminated(e.secondName, sizeof e.secondName) && Terminated(e.profileText, sizeof e.profileText));
    ZOREL_FUZZ_CHECK(e.nameReading[0] == '\0' && e.secondNameReading[0] == '\0');
    ZOREL_FUZZ_CHECK(e.faceId < 1400 && e.tacticId < 300 && e.birthYear <= 350 && e.thirdYear <= 350);
    for (const std::uint8_t a : e.ability) ZOREL_FUZZ_CHECK(a >= 1 && a <= 100);
    for (const std::uint8_t s : e.skillLevel) ZOREL_FUZZ_CHECK(s <= 9);
    for (const std::int16_t id : {e.fatherId, e.motherId, e.spouseId, e.swornGroupId, e.linkedId4, e.compatibilityModelId})
        ZOREL_FUZZ_CHECK(id < 1300 && NotRegistered(id));
}

int Run(const std::uint8_t* data, std::size_t size) {
    const std::string path = g_folder + "/fuzz.zrl";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const bool magic = IsEntryBushouMagic(data, size);
    ZOREL_FUZZ_CHECK(CountEntryBushouFilesIn(g_folder) == (magic ? 1 : 0));
    SEntryFileScan scan;
    ScanEntryBushouFolder(g_folder, 1, scan);
    ZOREL_FUZZ_CHECK(scan.records.size() + scan.refused.size() == 1);
    ZOREL_FUZZ_CHECK(scan.records.empty() || (magic && size >= kEntryFileSize));
    if (!scan.records.empty()) {
        const CEntryBushou& candidate = scan.records.front();
        CheckRecord(candidate);
        ZOREL_FUZZ_CHECK(scan.files.front().locked == !IsEntryCandidateAcceptable(candidate));
        // Stored into an empty slot, then read back from the stored record: the same officer.
        EditData& edit = GetEditData();
        CEntryBushou* slot = edit.GetEntryBushou(700);
        const CEntryBushou kept = *slot;
        slot->SetFamilyName("");
        const int stored = StoreEntryBushouRecords({&candidate});
        ZOREL_FUZZ_CHECK(stored == (scan.files.front().locked ? 0 : 1));
        if (stored == 1) {
            ZOREL_FUZZ_CHECK(IsEntryBushouSlotNamed(700) && slot->familyHeadId == 700);
            CheckRecord(*slot);
            std::array<std::uint8_t, kEntryFileRecordSize> once{};
            std::array<std::uint8_t, kEntryFileRecordSize> twice{};
            PackEntryBushouRecord(*slot, once.data());
            CEntryBushou again = *slot;
            ReadEntryBushouRecord(again, once.data(), 700);
            again.familyHeadId = 700;
            PackEntryBushouRecord(again, twice.data());
            ZOREL_FUZZ_CHECK(once == twice);
        }
        *slot = kept;
    }
    (void)platform::RemoveFile(path);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(entry_file, SetUp, Run)
