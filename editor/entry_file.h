// Registered-officer files: one officer a ".zrl" file of 1144 bytes in the user folder's
// TC_TPERSON, written by the export and read back by the import into free slots. A file carries
// everything the editor edits but the slot and the links to other registered officers.
//
//   offset 0     16 bytes  "ZORELENTRY" + five blanks + one zero byte
//   offset 16     4 bytes  version (1 written, not checked on reading)
//   offset 20  1122 bytes  the officer record, field for field (little-endian, texts Big5)
//   offset 1142   2 bytes  zero
//
// No player file is lost: the export never writes over an existing file ("~n" names) and takes
// back only the file it failed to finish; a damaged or short file is refused by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CBushou;
class CEntryBushou;

inline constexpr std::size_t kEntryFileSize = 1144;
inline constexpr std::size_t kEntryFileHeaderSize = 20;
inline constexpr std::size_t kEntryFileRecordSize = 1122;
inline constexpr std::size_t kEntryFileMagicSize = 16;
inline constexpr char kEntryFileMagic[kEntryFileMagicSize] = "ZORELENTRY     ";
inline constexpr char kEntryFileExtension[] = ".zrl";
inline constexpr std::uint32_t kEntryFileVersion = 1;
// Counting and reading stop at this many files.
inline constexpr int kEntryFileScanLimit = 1000;

inline constexpr std::uint32_t kEntryExportQuestion = 10057;
inline constexpr std::uint32_t kEntryExportDoneMessage = 10058;
inline constexpr std::uint32_t kEntryFileRefusedMessage = 10059;
inline constexpr std::uint32_t kEntryImportDoneMessage = 10060;
inline constexpr std::uint32_t kEntryFileTooManyMessage = 10181;
// An export that could not create or finish a file: the file named, the files written counted.
inline constexpr std::uint32_t kEntryExportFailedMessage = 10184;

// The first 16 bytes are the magic with its zero byte; the version is not looked at.
[[nodiscard]] bool IsEntryBushouMagic(const std::uint8_t* header, std::size_t size);

// The record's fields at their offsets, as they are (the officer id first).
void PackEntryBushouRecord(const CEntryBushou& entry, std::uint8_t* record);
// The file's 1144 bytes as the export writes them: the texts bounded, the values within their
// ranges, a face that may not be shown as 1130, spouse and sworn group none, relations to
// registered officers (700-849) none, and the family head none when the father is one.
void BuildEntryBushouImage(const CEntryBushou& entry, std::uint8_t* image);

// Converts a 1122-byte record into the target: the id given (none at 1300 or above), every
// field by its read test (the years and abilities keep the target's value when out of range;
// the other values become none). The reading and the second text stay empty; a biography that
// fails the biography's checks is emptied; relations naming 700-849 (another installation's
// slots) read as none.
void ReadEntryBushouRecord(CEntryBushou& target, const std::uint8_t* record, int id);

// Files named ".zrl" exactly (byte for byte) in the folder whose header passes; stops at 1000.
// 0 when the folder is missing.
[[nodiscard]] int CountEntryBushouFilesIn(const std::string& folder);
// The same over TC_TPERSON; 0 when the user folder is not available.
[[nodiscard]] int CountEntryBushouFiles();

// The name part of an officer's file: family and given name (at most 8 bytes together) and the
// style name, in UTF-8, every byte that could leave or rename the folder ('/', '\\', '.', ':',
// control bytes) made '_'. Empty when the names are not text a name may hold.
[[nodiscard]] std::string EntryBushouFileStem(const CEntryBushou& entry);

struct SEntryExportResult {
    int written = 0;
    // The file that could not be created or finished (removed again), in UTF-8; empty when all
    // were written.
    std::string failedName;
    // A record whose names cannot make a file name; nothing was written for it.
    int refused = 0;
};
// Writes one new file a record into the folder (made when missing): the name part, then "~1",
// "~2", ... while a file of that name exists; an existing file is never opened for writing.
// Ends at the first file that cannot be created or finished.
[[nodiscard]] SEntryExportResult WriteEntryBushouFilesTo(const std::string& folder,
                                                         const std::vector<const CEntryBushou*>& entries);
// The same into TC_TPERSON, then message 10058 with the count, or 10184 naming the failed file
// and counting those written.
SEntryExportResult WriteEntryBushouFiles(const std::vector<const CEntryBushou*>& entries);

// One file read by the import.
struct SEntryFileCandidate {
    std::string fileName;  // UTF-8, as the folder lists it
    bool locked = false;   // a name empty or not name text: shown, never taken
};
struct SEntryFileScan {
    // Working records (officer id 0, serial = their index, family head = their index).
    std::vector<CEntryBushou> records;
    std::vector<SEntryFileCandidate> files;
    // Files refused (bad magic, shorter than 1144 bytes), by name, in UTF-8.
    std::vector<std::string> refused;
    bool tooMany = false;  // a further file followed the 1000th record
};
// A kind of officer file a scan reads: its extension (compared byte for byte), its whole size
// and its magic test.
struct SEditorFileKind {
    const char* extension;
    std::size_t wholeSize;
    bool (*magic)(const std::uint8_t* header, std::size_t size);
};
// Reads the folder's files of the kind into working records (an empty slot each, then
// `convert` with the file's bytes; officer id 0, serial and family head their index): a file
// without the magic or shorter than the whole size refused by name, an unreadable one passed
// over. False when the scan stopped at 1000 records (tooMany set) or at `room`.
bool ScanEditorFolder(const std::string& folder, const SEditorFileKind& kind, int room, SEntryFileScan& scan,
                      const std::function<void(CEntryBushou&, const std::uint8_t*)>& convert);

// Reads the folder's ".zrl" files into at most `capacity` (and 1000) working records.
void ScanEntryBushouFolder(const std::string& folder, int capacity, SEntryFileScan& scan);

// Whether a converted record may become a registered officer: both names set and every name
// text a name may hold.
[[nodiscard]] bool IsEntryCandidateAcceptable(const CEntryBushou& record);

// Stores the records, in order, into the lowest free slots from 700 upward (each converted once
// more and made its own family head); a record that is not acceptable is passed over. Returns
// how many were stored. Neither the game copies nor the file follow: the callers do that.
[[nodiscard]] int StoreEntryBushouRecords(const std::vector<const CEntryBushou*>& records);

// Clears string argument 0, puts the name there (UTF-8 file names shown in Big5), shows the
// message in a confirmation box and closes the message window.
void ShowFileMessage(std::uint32_t messageId, const std::string& utf8Name);

// The folder's regular files whose names end exactly (byte for byte) in the extension, in name
// order; none when the folder is missing.
[[nodiscard]] std::vector<std::string> ListEditorFiles(const std::string& folder, const char* extension);
// Reads at most `size` bytes of the file's start; the bytes read, -1 when it cannot be opened.
[[nodiscard]] long ReadEditorFileBytes(const std::string& path, std::uint8_t* bytes, std::size_t size);

// The rows in the registered-officer list's column 6 order (its default direction, no context
// officer), the order every list of registered officers starts in.
void SortEntryBushouRowsForList(std::vector<CEntryBushou*>& rows);
// The game's officers in the officer list's column 6 order, ascending, no context officer: the
// order of the editor's lists of historical officers and of relation candidates.
void SortBushouRowsForEditorList(std::vector<CBushou*>& rows);

// The registered-officer list in check mode over the rows, sorted as above (all eight tab pages, or the first
// only), at most `limit` ticks, the locked rows shown but never ticked; the ticked records in
// list order, none when the player leaves the list.
[[nodiscard]] std::vector<const CEntryBushou*> RunEntryFileCheckList(const std::vector<CEntryBushou*>& rows,
                                                                     const std::vector<CEntryBushou*>& locked, int limit,
                                                                     bool allTabs);

// The messages of one kind of import: a refused file, more than 1000 files, the number stored.
struct SEntryFileMessages {
    std::uint32_t refused;
    std::uint32_t tooMany;
    std::uint32_t done;
};
// The refused files named, the 1000-file notice, the candidates offered in the list (the locked
// ones never ticked); the ticked ones stored, the number stored told, the game copies and the
// edit data written.
void OfferEntryFileCandidates(SEntryFileScan& scan, const SEntryFileMessages& messageIds, int limit, bool allTabs);

// Menu command 2946: the officers in use ticked in the list (at most `limit`), asked with 10057,
// written.
void RunEntryBushouExport(int limit);
// Menu command 2947: the files read, the candidates ticked (at most `limit`), stored, 10060 with
// the number stored, the game copies and the edit data written.
void ImportEntryBushouFiles(int count, int limit);
