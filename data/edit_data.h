// The officer editor's data, kept apart from the running game: the edits of the historical
// officers and the registered and additional-content officers.
//
// It is kept in "editdata.zrl" in the user folder's "TC_SAVEDATA": a 262144-byte image, not
// scrambled, of the section "BushouCustom" with the 1000 edits in id order and, at the next
// 32-byte boundary, the section "EntryBushou" with the 150 registered officers (700-849), then
// zeros. The additional-content officers are not stored.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/bushou_custom.h"
#include "data/entry_bushou.h"
#include "data/user_data_file.h"

class CArchive;

inline constexpr std::uint32_t kEditDataSize = 262144;
inline constexpr const char* kEditDataFileName = "editdata.zrl";

class EditData {
public:
    // Every record cleared and given its id: i for the edits, 700 + i and 850 + i for the two
    // groups of officers.
    void Clear();

    // The edit of officer 0-999, else null.
    [[nodiscard]] CBushouCustom* GetBushouCustom(int index);
    // The registered officer of id 700-849, else null (additional-content officers are not
    // given out here).
    [[nodiscard]] CEntryBushou* GetEntryBushou(int officerId);

    std::array<CBushouCustom, CBushouCustom::kCount> customs;
    std::array<CEntryBushou, CEntryBushou::kRegisteredCount> entries;
    std::array<CEntryBushou, CEntryBushou::kContentCount> contentEntries;
};

// The one editor data object, built on first use.
[[nodiscard]] EditData& GetEditData();
// GetEditData, then Clear.
void ResetEditData();

// The two sections through the archive: the 1000 edits, then the 150 registered officers.
// False at the first tag or record that fails; what was read before it stays read.
[[nodiscard]] bool SerializeEditData(EditData& data, CArchive& archive);

// The file in the save folder; false without a user folder.
[[nodiscard]] bool EditDataPath(std::string& path);

// Writes the editor data; true when the whole file was written. The old file stays otherwise,
// and a file that start-up could not use and left in place is not written.
[[nodiscard]] bool SaveEditData();

// Reads the file into the editor data; true when it was read and accepted. A file that is
// short or whose sections do not match changes nothing: the records are taken only once the
// whole file has been read.
[[nodiscard]] bool LoadEditData();
// The same, telling why a read was not accepted.
[[nodiscard]] UserFileRead ReadEditDataFile();

// Start-up: reads the file; when there is none, writes one with the cleared records; when its
// bytes are wrong, keeps it beside (as "editdata.zrl.bak", or the next free numbered name)
// before writing them; when it cannot be read, leaves it and keeps the cleared records in memory.
// False only without a user folder or when the records could not be written.
bool LoadEditDataAtStartUp();
