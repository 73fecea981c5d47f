// The officer editor's data file as the game reads it at start-up. The file is 256 KB, so the
// input stands for it as the pieces it changes in the file the game writes with cleared records
// (see patched_image.h), and that file is put at its path in the save folder and read by the
// game.
//
// Every input starts from cleared records with a few edits and officers filled in. A refused
// file changes nothing; a file that was read leaves every record its id and the
// additional-content officers alone, and every text terminated inside its field and settled (a
// second read would give it unchanged). Start-up keeps a refused file beside under its backup
// name, byte for byte. Nothing is left on the game heap.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "data/edit_data.h"
#include "data/user_data_file.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "fuzz/support/patched_image.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "text/big5_text.h"

namespace {

// The editor data object's bytes, as they are: a refused read must not have written to it.
std::vector<std::uint8_t> ObjectBytes(const EditData& data) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&data);
    return std::vector<std::uint8_t>(bytes, bytes + sizeof data);
}

// What the file does not hold is left alone: every record's id, and the additional-content
// officers (the start state gives the first a name).
bool OutsideTheFileKept(const EditData& data) {
    for (std::size_t i = 0; i < data.customs.size(); ++i) {
        if (data.customs[i].id != static_cast<int>(i)) return false;
    }
    for (std::size_t i = 0; i < data.entries.size(); ++i) {
        if (data.entries[i].id != CEntryBushou::kFirstRegisteredId + static_cast<int>(i)) return false;
    }
    for (std::size_t i = 0; i < data.contentEntries.size(); ++i) {
        if (data.contentEntries[i].id != CEntryBushou::kFirstContentId + static_cast<int>(i)) return false;
    }
    return std::strcmp(data.contentEntries[0].givenName, "Ct") == 0 && data.contentEntries[48].familyName[0] == '\0';
}

// A text as read is terminated inside its field and is what a second read of it would give
// (the next save and load keep it).
bool TextSettled(const char* field, std::size_t size) {
    if (std::memchr(field, '\0', size) == nullptr) return false;
    char again[CEntryBushou::kBodySize];
    std::memcpy(again, field, size);
    (void)TerminateBig5Field(again, size);
    return std::memcmp(again, field, size) == 0;
}

bool TextsSettled(const CEntryBushou& e) {
    return TextSettled(e.familyName, sizeof e.familyName) && TextSettled(e.givenName, sizeof e.givenName) &&
           TextSettled(e.nameReading, sizeof e.nameReading) && TextSettled(e.secondName, sizeof e.secondName) &&
           TextSettled(e.secondNameReading, sizeof e.secondNameReading) &&
           TextSettled(e.profileText, sizeof e.profileText);
}

// The state every input meets.
void StartState() {
    ResetEditData();
    EditData& data = GetEditData();
    data.GetBushouCustom(0)->faceId = 321;
    data.GetBushouCustom(999)->customByte[13] = 0x5A;
    CEntryBushou* first = data.GetEntryBushou(700);
    first->SetFamilyName("Kw");
    first->SetProfileText("a registered officer");
    first->SetAbility(1, 77);
    data.GetEntryBushou(849)->compatibilityModelId = 12;
    data.contentEntries[0].SetGivenName("Ct");
}

std::string g_path;
std::vector<std::uint8_t> g_base;

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    ZOREL_FUZZ_CHECK(platform::CreateUserFolders());
    ZOREL_FUZZ_CHECK(EditDataPath(g_path));
    ResetEditData();
    ZOREL_FUZZ_CHECK(SaveEditData());
    g_base = zorel::fuzz::ReadWholeFile(g_path);
    ZOREL_FUZZ_CHECK(g_base.size() == kEditDataSize);
}

void PutFile(const std::vector<std::uint8_t>& image) {
    std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    out.close();
    ZOREL_FUZZ_CHECK(static_cast<bool>(out));
}

void CheckLoaded() {
    const EditData& data = GetEditData();
    ZOREL_FUZZ_CHECK(OutsideTheFileKept(data));
    for (const CEntryBushou& entry : data.entries) ZOREL_FUZZ_CHECK(TextsSettled(entry));
}

int Run(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> image = zorel::fuzz::PatchedImage(g_base, data, size);
    StartState();
    const std::vector<std::uint8_t> before = ObjectBytes(GetEditData());
    PutFile(image);
    const zorel::fuzz::GameHeapMark mark;
    const UserFileRead read = ReadEditDataFile();
    mark.Check();
    if (read == UserFileRead::Loaded) {
        ZOREL_FUZZ_CHECK(image.size() == kEditDataSize);
        CheckLoaded();
        ZOREL_FUZZ_CHECK(!MayWriteDefaults(read, g_path) && platform::FileExists(g_path));
    } else {
        ZOREL_FUZZ_CHECK(read == UserFileRead::Damaged);
        ZOREL_FUZZ_CHECK(ObjectBytes(GetEditData()) == before);
        ZOREL_FUZZ_CHECK(MayWriteDefaults(read, g_path) && !platform::FileExists(g_path));
        const std::string backup = DamagedFileBackupPath(g_path);
        std::string kept;
        ZOREL_FUZZ_CHECK(platform::ReadWholeFile(backup, kept) && kept.size() == image.size() &&
                         std::equal(kept.begin(), kept.end(), image.begin(), [](char a, std::uint8_t b) {
                             return static_cast<std::uint8_t>(a) == b;
                         }));
        std::remove(backup.c_str());
    }
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(edit_data, SetUp, Run)
