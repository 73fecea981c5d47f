// An exchange file of the previous title in the first of the four folders under the documents
// folder, as the editor counts it and reads it for the import. The input's first byte picks the
// ".plx" or the ".plxdx" folder; the rest is the file. A candidate holds terminated texts, a
// biography of double-byte characters only, the values of this title's ranges and no relation;
// the draws always end.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "data/entry_bushou.h"
#include "editor/editor_random.h"
#include "editor/entry_file.h"
#include "editor/exchange_import.h"
#include "editor/name_text.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/file.h"
#include "platform/folders.h"

namespace {

std::string g_documents;

void SetUp() {
    zorel::fuzz::InitFuzzProcess({0, 0, false});
    g_documents = platform::DocumentsFolder();
    for (const SExchangeFolder& folder : kExchangeFolders) ZOREL_FUZZ_CHECK(platform::CreateFolders(g_documents + folder.subpath));
}

int Run(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const SExchangeFolder& folder = kExchangeFolders[(data[0] & 1) != 0 ? 2 : 0];
    const std::string path = g_documents + folder.subpath + "fuzz" + folder.extension;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    const bool magic = IsExchangeMagic(data + 1, size - 1);
    ZOREL_FUZZ_CHECK(CountExchangeFilesIn(g_documents) == (magic ? 1 : 0));
    CEditorRandom random;
    random.Seed(static_cast<std::uint32_t>(size));
    SEntryFileScan scan;
    ScanExchangeFolders(g_documents, 1, scan, random);
    ZOREL_FUZZ_CHECK(scan.records.size() + scan.refused.size() == 1);
    if (!scan.records.empty()) {
        ZOREL_FUZZ_CHECK(size - 1 >= ExchangeFileSize(folder.recordSize));
        const CEntryBushou& e = scan.records.front();
        ZOREL_FUZZ_CHECK(std::memchr(e.familyName, '\0', sizeof e.familyName) != nullptr);
        ZOREL_FUZZ_CHECK(std::memchr(e.profileText, '\0', sizeof e.profileText) != nullptr);
        ZOREL_FUZZ_CHECK(IsDoubleByteNameText(e.profileText));
        ZOREL_FUZZ_CHECK(e.sex <= 1 && (e.faceId == 1130 || e.faceId == 1180));
        ZOREL_FUZZ_CHECK(e.birthYear <= 350 && e.thirdYear <= 350 && e.tacticId >= 0 && e.tacticId < 250);
        int levels = 0;
        for (const std::uint8_t level : e.skillLevel) levels += level;
        ZOREL_FUZZ_CHECK(levels >= 2 && levels <= 10 && e.skillLevel[e.skillId] > 0);
        ZOREL_FUZZ_CHECK(e.fatherId == -1 && e.spouseId == -1 && e.swornGroupId == -1);
        ZOREL_FUZZ_CHECK(scan.files.front().locked == !IsEntryCandidateAcceptable(e));
    }
    (void)platform::RemoveFile(path);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(exchange_file, SetUp, Run)
