/*
 * Reads, probes and writes files through the engine's file system, either in the calling thread or
 * on one reader and one writer thread. Checkers and readers share the open and close helpers,
 * where an id of 0 means nothing is open. A posted read goes into a single shared slot, is run by
 * the reader thread and is collected with WaitFileRead; a write fills its own slot and blocks
 * until it is done. When a thread has not been started, the same request runs in the caller, so
 * callers need no second path.
 */
#include "app/file_reader.h"

#include <cstring>

#include "app/app_main.h"
#include "app/background_jobs.h"
#include "app/worker_threads.h"
#include "engine/io/file_system.h"
#include "engine/system/system.h"
#include "platform/kernel.h"
#include "sound/game_sound.h"

namespace {

FileLayerHooks& Hooks() {
    static FileLayerHooks hooks;
    return hooks;
}

vhgl::CFileSystem* FileSystem() {
    vhgl::CDX9System* system = vhgl::GetSystem();
    return system != nullptr ? system->GetFileSystem() : nullptr;
}

// A null path becomes the empty string, which OpenFile refuses. A longer path is cut to
// kFilePathSize - 1 characters so that the terminator still fits.
void CopyPath(char (&to)[kFilePathSize], const char* from) {
    to[0] = '\0';
    if (from == nullptr) return;
    std::size_t n = std::strlen(from);
    if (n > kFilePathSize - 1) n = kFilePathSize - 1;
    std::memcpy(to, from, n);
    to[n] = '\0';
}

// The id is zeroed whatever the close returned, so closing twice does nothing the second time.
void CloseFile(std::uint64_t* id) {
    if (*id == 0) return;
    vhgl::CFileSystem* fs = FileSystem();
    // A close that fails is forced, so that no request record is left behind.
    if (fs != nullptr && fs->Close(id) != vhgl::kFsOk) (void)fs->CancelAndClose(*id);
    *id = 0;
}

// Opens the path and learns its size; false (nothing open) when either fails.
bool OpenFile(const char* path, std::uint32_t mode, std::uint64_t* id, std::uint64_t* size) {
    vhgl::CFileSystem* fs = FileSystem();
    if (fs == nullptr || path == nullptr || path[0] == '\0') return false;
    std::uint64_t opened = 0;
    // An id of 0 counts as a failure even with an OK result, because 0 marks "not open" everywhere
    // here.
    if (fs->Open(path, mode, vhgl::kFsDefaultPriority, &opened) != vhgl::kFsOk || opened == 0) return false;
    vhgl::S_FILE_INFO info;
    // Anything that is not a plain file is closed again and refused. The outputs are written only
    // on success, so a failed open leaves the caller's id as it was.
    if (fs->GetFileInfo(opened, &info) != vhgl::kFsOk || info.type != vhgl::kFsInfoFile) {
        CloseFile(&opened);
        return false;
    }
    *id = opened;
    *size = info.size;
    return true;
}

std::int64_t ElapsedMs(std::int64_t since) {
    const std::int64_t frequency = platform::PerformanceFrequency();
    if (frequency <= 0) return 0;
    // Multiplying before dividing keeps the milliseconds: 25,000 ticks at 10,000,000 per second
    // give 25,000,000 / 10,000,000 = 2, where dividing first would give 0.
    return (platform::PerformanceCounter() - since) * 1000 / frequency;
}

}  // namespace

void InstallFileLayerHooks(const FileLayerHooks& hooks) { Hooks() = hooks; }
void ResetFileLayerHooks() { Hooks() = FileLayerHooks{}; }
const FileLayerHooks& GetFileLayerHooks() { return Hooks(); }
bool FileLayerQuitRequested() { return IsQuitRequested(); }

// ---------------------------------------------------------------------------------------------

CFileChecker::~CFileChecker() { path_[0] = '\0'; }

void CFileChecker::Nothing() {}

void CFileChecker::SetPath(const char* path) { CopyPath(path_, path); }

bool CFileChecker::Exists() {
    std::uint64_t id = 0;
    std::uint64_t size = 0;
    if (!OpenFile(path_, kFileModeRead, &id, &size)) return false;
    CloseFile(&id);
    return true;
}

// 0 means either an empty file or one that cannot be opened; Exists tells the two apart.
std::uint64_t CFileChecker::Size() {
    std::uint64_t id = 0;
    std::uint64_t size = 0;
    if (!OpenFile(path_, kFileModeRead, &id, &size)) return 0;
    CloseFile(&id);
    return size;
}

// ---------------------------------------------------------------------------------------------

CFileReader::~CFileReader() { Close(); }

// Closes first, so that an open id does not go on serving the old path.
void CFileReader::SetPath(const char* path) {
    Close();
    CopyPath(path_, path);
}

void CFileReader::Close() {
    CloseFile(&file_);
    position_ = 0;
}

void CFileReader::KeepRequest(void* buffer, std::uint64_t offset, std::uint64_t size) {
    buffer_ = buffer;
    offset_ = offset;
    size_ = size;
}

// A file that is already open is kept as it is, whatever mode is asked for. A kept size of 0, or
// one beyond the end, becomes the file's size.
bool CFileReader::OpenWithMode(std::uint32_t mode) {
    if (file_ != 0) return true;
    if (!OpenFile(path_, mode, &file_, &fileSize_)) return false;
    if (size_ == 0 || size_ > fileSize_) size_ = fileSize_;
    position_ = 0;
    return true;
}

bool CFileReader::Open() { return OpenWithMode(kFileModeRead); }

bool CFileReader::ReadOnce() {
    // The size asked for; Open may cut the kept one to the file, but a short file is a failure.
    const std::uint64_t wanted = size_;
    if (!Open()) return false;
    // A size of 0 asks for the whole file and so works only at offset 0: with 100 bytes and offset
    // 40 the check below compares 100 with the 60 left and fails.
    const std::uint64_t size = wanted != 0 ? wanted : fileSize_;
    vhgl::CFileSystem* fs = FileSystem();
    std::uint64_t got = 0;
    // The offset is checked first because the subtraction is unsigned and would wrap for an offset
    // past the end.
    if (fs != nullptr && buffer_ != nullptr && offset_ <= fileSize_ && size <= fileSize_ - offset_ &&
        fs->ReadAt(file_, offset_, buffer_, size, &got) == vhgl::kFsOk && got == size) {
        position_ = offset_ + size;
        return true;
    }
    // Success leaves the file open for further reads; failure closes it, so the next attempt opens
    // it anew and learns its size again.
    Close();
    return false;
}

bool CFileReader::ReadWhole(void* buffer) { return ReadRequest(buffer, 0, 0); }

// Tries up to kFileReadAttempts times with a pause between attempts. Cancellation and quit are
// looked at before each attempt, and the counted begin and end calls enclose the whole loop, so
// they stay paired even when no attempt is made.
bool CFileReader::ReadRequest(void* buffer, std::uint64_t offset, std::uint64_t size) {
    const FileLayerHooks& hooks = Hooks();
    const bool observed = counted_ && hooks.beginCountedRead != nullptr && hooks.endCountedRead != nullptr;
    if (counted_) BeginCountedArchiveRead();
    if (observed) hooks.beginCountedRead();
    const std::int64_t start = platform::PerformanceCounter();
    bool ok = false;
    for (int attempt = 0; attempt < kFileReadAttempts; ++attempt) {
        if (IsCurrentBackgroundJobCancelled() || FileLayerQuitRequested()) break;
        // Must be renewed on each attempt, since opening may have cut size_. Asking for 100 bytes
        // of a 60-byte file fails at first but leaves size_ at 60, and a retry with that would
        // pass as a full read.
        KeepRequest(buffer, offset, size);
        if (ReadOnce()) {
            ok = true;
            break;
        }
        if (attempt + 1 == kFileReadAttempts) break;
        // Gives up when the coming pause would already overrun the time budget, rather than
        // sleeping first.
        if (ElapsedMs(start) + kFileRetryPauseMs > kFileRetryBudgetMs) break;
        platform::SleepMs(kFileRetryPauseMs);
    }
    if (observed) hooks.endCountedRead();
    if (counted_) EndCountedArchiveRead();
    return ok;
}

bool CWINDlcReader::Open() { return OpenWithMode(kFileModeContent); }

// A single attempt without retries or counting, and the file is closed on success too.
bool CWINDlcReader::ReadRequest(void* buffer, std::uint64_t offset, std::uint64_t size) {
    KeepRequest(buffer, offset, size);
    const bool ok = ReadOnce();
    Close();
    return ok;
}

// ---------------------------------------------------------------------------------------------

namespace {

// The pointers are borrowed: reader and buffer must live until WaitFileRead has returned.
struct ReadRequestSlot {
    CFileReader* reader = nullptr;
    void* buffer = nullptr;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    bool failed = false;
};

struct WriteRequestSlot {
    SFileWriteRecord* record = nullptr;
    const void* buffer = nullptr;
    const char* path = nullptr;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    bool failed = false;
};

struct FileThreads {
    CWorkerThread reader;
    ReadRequestSlot readRequest;
    CWorkerThread writer;
    WriteRequestSlot writeRequest;
};

FileThreads& Threads() {
    static FileThreads threads;
    return threads;
}

void RunRead(ReadRequestSlot& request) {
    request.failed = request.reader == nullptr ||
                     !request.reader->ReadRequest(request.buffer, request.offset, request.size);
}

void FileReaderJob() { RunRead(Threads().readRequest); }

void RunWrite(WriteRequestSlot& request) {
    // Failure is assumed until the last line, so each early return reports it.
    request.failed = true;
    SFileWriteRecord* record = request.record;
    vhgl::CFileSystem* fs = FileSystem();
    if (record == nullptr || fs == nullptr || (request.buffer == nullptr && request.size != 0)) return;
    // The path matters only while the record has no open file. A successful write leaves it open,
    // and later writes with the same record reuse it until CloseFileWriteRecord.
    if (record->file == 0) {
        if (request.path == nullptr ||
            fs->Open(request.path, kFileModeWrite, vhgl::kFsDefaultPriority, &record->file) != vhgl::kFsOk) {
            record->file = 0;
            return;
        }
    }
    std::uint64_t position = 0;
    std::uint64_t written = 0;
    // A null buffer is accepted with size 0: the file is then opened and positioned, and nothing
    // is written. A short write counts as a failure and closes the file, so the record's next
    // write opens it by path again.
    if (fs->Seek(record->file, static_cast<std::int64_t>(request.offset), vhgl::kFsSeekBegin, &position, true) !=
            vhgl::kFsOk ||
        position != request.offset ||
        (request.size != 0 && (fs->Write(record->file, request.buffer, request.size, &written) != vhgl::kFsOk ||
                               written != request.size))) {
        CloseFile(&record->file);
        return;
    }
    request.failed = false;
}

void FileWriterJob() { RunWrite(Threads().writeRequest); }

}  // namespace

// Either both threads run afterwards or the call fails: a reader without its writer is stopped
// again. Calling it while both run changes nothing.
bool StartFileThreads() {
    FileThreads& threads = Threads();
    if (threads.reader.HasThread() && threads.writer.HasThread()) return true;
    threads.readRequest = ReadRequestSlot{};
    threads.writeRequest = WriteRequestSlot{};
    if (!threads.reader.HasThread() && !StartWorker(threads.reader, WorkerKind::FileReader, &FileReaderJob)) {
        return false;
    }
    if (!threads.writer.HasThread() && !StartWorker(threads.writer, WorkerKind::FileWriter, &FileWriterJob)) {
        StopWorker(threads.reader);
        return false;
    }
    return true;
}

void StopFileThreads() {
    FileThreads& threads = Threads();
    StopWorker(threads.writer);
    StopWorker(threads.reader);
}

// The reader stands for both, as StartFileThreads does not keep it without the writer.
bool AreFileThreadsRunning() { return Threads().reader.HasThread(); }

// There is one slot, so each posted read must be waited for before the next is posted; otherwise
// the request would be overwritten while the reader uses it.
void PostFileRead(CFileReader* reader, void* buffer, std::uint64_t offset, std::uint64_t size) {
    FileThreads& threads = Threads();
    threads.readRequest = ReadRequestSlot{reader, buffer, offset, size, false};
    if (threads.reader.HasThread()) {
        SignalWorker(threads.reader);
    } else {
        // Without a thread the read is finished on return, and WaitFileRead only hands over its
        // result.
        RunRead(threads.readRequest);
    }
}

bool WaitFileRead() {
    FileThreads& threads = Threads();
    if (threads.reader.HasThread()) WaitForWorker(threads.reader);
    return !threads.readRequest.failed;
}

// Blocks until the write is done, so buffer and path need to last only for the call.
bool WriteFileOnWriter(SFileWriteRecord* record, const void* buffer, const char* path, std::uint64_t offset,
                       std::uint64_t size) {
    FileThreads& threads = Threads();
    threads.writeRequest = WriteRequestSlot{record, buffer, path, offset, size, false};
    if (threads.writer.HasThread()) {
        SignalWorker(threads.writer);
        WaitForWorker(threads.writer);
    } else {
        RunWrite(threads.writeRequest);
    }
    return !threads.writeRequest.failed;
}

void CloseFileWriteRecord(SFileWriteRecord* record) {
    if (record != nullptr) CloseFile(&record->file);
}
