// The officer editor's data file as the game writes it, given as the target takes it: the
// pieces that differ from the file of cleared records. Cleared records, edits and registered
// officers filled in all through the layout, and the filled file cut short at a few places.
#include <cstdint>
#include <string>
#include <vector>

#include "data/edit_data.h"
#include "fuzz/seed_writer.h"
#include "fuzz/support/fuzz_env.h"
#include "fuzz/support/patched_image.h"
#include "platform/folders.h"
#include "tools/databuild/edit_data_writer.h"

namespace {

// Where the registered officers' section begins in the file.
constexpr std::size_t kEntryTagOffset = 16032;

void FillEditData() {
    EditData& data = GetEditData();
    for (int i = 0; i < CBushouCustom::kCount; i += 111) {
        CBushouCustom* custom = data.GetBushouCustom(i);
        custom->faceId = static_cast<std::int16_t>(i + 1);
        for (std::size_t b = 0; b < custom->customByte.size(); ++b) custom->customByte[b] = static_cast<std::uint8_t>(i + b);
    }
    data.GetBushouCustom(999)->faceId = 1399;
    const struct {
        int id;
        const char* family;
        const char* given;
        const char* reading;
        const char* profile;
    } officers[] = {
        {700, "\xB1\x69", "\xA4\x54", "zhang san", "\xA6\xB3\xA6\x57\xAA\xBA\xAB\x4E\xAD\x78 a general of renown"},
        {701, "Li", "Si", "li si", "a plain profile"},
        {849, "\xA4\xFD", "Wu", "wang wu", ""},
    };
    for (const auto& o : officers) {
        CEntryBushou* entry = data.GetEntryBushou(o.id);
        entry->SetFamilyName(o.family);
        entry->SetGivenName(o.given);
        entry->SetNameReading(o.reading);
        entry->SetSecondName("Zi");
        entry->SetSecondNameReading("zi");
        entry->SetProfileText(o.profile);
        entry->sex = static_cast<std::uint8_t>(o.id % 2);
        entry->faceId = static_cast<std::int16_t>(o.id);
        entry->birthplace = 3;
        entry->SetBirthYear(150);
        entry->SetThirdYear(220);
        for (int n = 0; n < 4; ++n) entry->SetAbility(n, 60 + n * 10);
        entry->aptitude = {0, 1, 3};
        entry->tacticId = 5;
        entry->skillLevel[19] = 9;
        entry->skillId = 2;
        entry->juushinSkillId = 1;
        entry->fatherId = 10;
        entry->spouseId = static_cast<std::int16_t>(o.id == 700 ? 701 : 700);
        entry->swornGroupId = 700;
        entry->profileSwitch = {1, 0, 1};
        entry->reputeCode = {0, 2, 4};
        entry->compatibilityModelId = 42;
    }
}

bool Saved(std::vector<std::uint8_t>& bytes) {
    std::string path;
    if (!SaveEditData() || !EditDataPath(path)) return false;
    bytes = zorel::fuzz::ReadWholeFile(path);
    return bytes.size() == kEditDataSize;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    zorel::fuzz::InitFuzzProcess();
    if (!platform::CreateUserFolders()) return false;
    std::vector<std::uint8_t> cleared;
    std::vector<std::uint8_t> filled;
    ResetEditData();
    if (!Saved(cleared)) return false;
    FillEditData();
    const bool filledSaved = Saved(filled);
    ResetEditData();
    if (!filledSaved) return false;

    sink.Add("cleared", zorel::fuzz::PatchesFor(cleared, cleared));
    // The file as the demo-data builder writes it: two registered officers, one dead young.
    std::string built;
    std::string error;
    if (!databuild::EditDataImage("officer 700 family=岳 given=承 birthYear=160 deathYear=230 ability=82,74,61,70\n"
                                  "officer 702 family=岳 given=安 birthYear=185 deathYear=190 father=700\n",
                                  "seed", &built, &error)) {
        return false;
    }
    sink.Add("built", zorel::fuzz::PatchesFor(cleared, std::vector<std::uint8_t>(built.begin(), built.end())));
    sink.Add("filled", zorel::fuzz::PatchesFor(cleared, filled));
    // One byte short, inside the registered officers, inside their tag, inside the edits.
    for (const std::size_t length : {std::size_t{kEditDataSize - 1}, kEntryTagOffset + 32 + 2000, kEntryTagOffset + 8,
                                     std::size_t{1000}}) {
        const std::vector<std::uint8_t> cut(filled.begin(), filled.begin() + static_cast<std::ptrdiff_t>(length));
        sink.Add("filled-cut-" + std::to_string(length), zorel::fuzz::PatchesFor(cleared, cut));
    }
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(edit_data, Write)
