/*
 * Keeps named numbers and strings in one text file for each key path, with a copy in memory that
 * answers the queries. Opening a store maps the path to a file below the config folder, creates it
 * if missing and parses it. A change re-reads the file under a process-wide lock, alters one value
 * and writes everything back, so changes made through other stores in the process are kept. The
 * writing and the reading half mirror each other: whatever the first emits, the second has to
 * accept. A store has to be open before it can reload or change anything.
 */
#include "platform/settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/file.h"
#include "platform/folders.h"

namespace platform {
namespace {

using Value = SettingsStore::Value;
using ValueMap = SettingsStore::ValueMap;

// Serialises the read-modify-write of the key files of every store in the process.
std::mutex g_fileLock;

constexpr std::size_t kMaxValueNameBytes = 16383;  // the registry's limit for a value name
constexpr std::size_t kMaxKeyPieceBytes = 255;  // the registry's limit for a key name, and NAME_MAX

// The second byte of a Big5 character may have the value of an ASCII letter, so FoldName has to
// know where a character begins.
bool IsBig5Lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// The name as the map keys it: ASCII letters upper-cased, the two bytes of a Big5 character kept.
std::string FoldName(std::string_view name) {
    // The bytes A4 61 62 fold to A4 61 42: the 61 belongs to the character begun by A4 and stays,
    // while the free-standing 62 ('b') becomes 'B'. Every lookup must fold its name this way, or
    // it misses the entry.
    std::string folded;
    folded.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // A lead byte at the very end has no partner and is kept as it is below.
        if (IsBig5Lead(c) && i + 1 < name.size()) {
            folded.push_back(name[i]);
            folded.push_back(name[i + 1]);
            ++i;
            continue;
        }
        folded.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c));
    }
    return folded;
}

// Takes no care of Big5 pairs; SettingsFilePath calls it on pieces already checked to be printable
// ASCII.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

// An empty name passes; it is written as a pair of quotes and read back the same way.
bool IsNameUsable(std::string_view name) {
    return name.size() <= kMaxValueNameBytes && name.find('\0') == std::string_view::npos;
}

// --- writing ------------------------------------------------------------------------------------

bool IsPlainNameByte(unsigned char c) {
    // Leaves out blanks, '=', '"' and '#', so a bare name is read back whole and its line is not
    // taken for a comment.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

bool IsPlainName(std::string_view name) {
    // An empty name needs its quotes, because BareName refuses to read nothing.
    if (name.empty()) return false;
    for (char c : name) {
        if (!IsPlainNameByte(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Bytes in double quotes: '"' and '\' escaped with '\', every byte outside 0x20-0x7E as \xNN.
void AppendQuoted(std::string& out, std::string_view bytes) {
    // The bytes A, '"' and a line feed come out as "A\"\x0A". Escaping line breaks is essential:
    // Parse cuts the file at them before it looks at quotes.
    out.push_back('"');
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c >= 0x20 && c < 0x7F) {
            out.push_back(ch);
        } else {
            // Room for the backslash, the x, two digits and the closing zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out.append(hex);
        }
    }
    out.push_back('"');
}

// The output is built from the values alone, so comments and unreadable lines in the old file do
// not survive a write. An open store's path has passed SettingsFilePath, so the title holds no
// line break.
std::string Serialize(std::string_view keyPath, const ValueMap& values) {
    std::string text;
    // The file's own name (the key's last piece) says what it holds: "System Config" and so on.
    const std::size_t cut = keyPath.find_last_of('\\');
    const std::string_view title = cut == std::string_view::npos ? keyPath : keyPath.substr(cut + 1);
    text.append("# zorel settings: ").append(title).append(". Written by the game; edit them while it is closed.\n");
    text.append("# One value a line: NAME = number 0-4294967295, or NAME = string \"bytes\" (\\\" \\\\ \\xNN).\n");
    for (const auto& [key, value] : values) {
        // Writes the name as it was spelled, not the upper-cased map key.
        if (IsPlainName(value.name)) {
            text.append(value.name);
        } else {
            AppendQuoted(text, value.name);
        }
        if (value.type == SettingType::Number) {
            text.append(" = number ").append(std::to_string(value.number));
        } else {
            text.append(" = string ");
            AppendQuoted(text, value.text);
        }
        text.push_back('\n');
    }
    return text;
}

// --- reading ------------------------------------------------------------------------------------

// A cursor over one line.
class LineCursor {
public:
    // Holds a view, not a copy, so the text has to outlive the cursor. Each reading method moves
    // past what it took.
    explicit LineCursor(std::string_view line) : rest_(line) {}

    void SkipBlanks() {
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t')) rest_.remove_prefix(1);
    }
    [[nodiscard]] bool AtEnd() const { return rest_.empty(); }
    // The zero returned at the end could also be a byte of the line; AtEnd tells the two apart.
    [[nodiscard]] char Peek() const { return rest_.empty() ? '\0' : rest_.front(); }
    bool Take(char c) {
        if (rest_.empty() || rest_.front() != c) return false;
        rest_.remove_prefix(1);
        return true;
    }
    // Compares a prefix without asking for a blank behind it, so "number5" reads as the word and
    // then 5.
    bool TakeWord(std::string_view word) {
        if (rest_.substr(0, word.size()) != word) return false;
        rest_.remove_prefix(word.size());
        return true;
    }

    // A name without quotes: bytes up to a blank, '=' or '"'.
    bool BareName(std::string& out) {
        // The byte that ends the name is left for the caller to read.
        std::size_t n = 0;
        while (n < rest_.size() && rest_[n] != ' ' && rest_[n] != '\t' && rest_[n] != '=' && rest_[n] != '"') ++n;
        if (n == 0) return false;
        out.assign(rest_.substr(0, n));
        rest_.remove_prefix(n);
        return true;
    }

    // Bytes in double quotes, with the escapes of AppendQuoted (and \n, \r, \t for hand-written files).
    bool Quoted(std::string& out) {
        // On failure `out` may hold part of the text and the cursor has moved, so the caller has
        // to give up the line. Unescaped bytes above 0x7E are accepted, though AppendQuoted does
        // not write them.
        if (!Take('"')) return false;
        out.clear();
        while (!rest_.empty()) {
            const char c = rest_.front();
            rest_.remove_prefix(1);
            if (c == '"') return true;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (rest_.empty()) return false;
            const char e = rest_.front();
            rest_.remove_prefix(1);
            switch (e) {
                case '"': out.push_back('"'); break;
                case '\\': out.push_back('\\'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case 'x': {
                    // Exactly two digits belong to the escape: \x414 is 'A' followed by a plain
                    // '4'.
                    if (rest_.size() < 2) return false;
                    const int hi = HexDigit(rest_[0]);
                    const int lo = HexDigit(rest_[1]);
                    if (hi < 0 || lo < 0) return false;
                    out.push_back(static_cast<char>(hi * 16 + lo));
                    rest_.remove_prefix(2);
                    break;
                }
                default: return false;
            }
        }
        return false;  // no closing quote
    }

    // 0-4294967295 in decimal, or 0x followed by one to eight hexadecimal digits.
    bool Number(std::uint32_t& out) {
        // Sixty-four bits leave room to see an overflow: the value is checked after each digit, so
        // 4294967296 is refused at its last digit before it could wrap.
        std::uint64_t value = 0;
        std::size_t n = 0;
        // A bare "0x" is too short for this branch: it reads as decimal 0, and the x left over
        // makes ParseLine reject the line.
        if (rest_.size() > 2 && rest_[0] == '0' && (rest_[1] == 'x' || rest_[1] == 'X')) {
            rest_.remove_prefix(2);
            while (n < rest_.size() && HexDigit(rest_[n]) >= 0) {
                // Eight digits fill 32 bits; a ninth is refused even after leading zeros.
                if (n == 8) return false;
                value = value * 16 + static_cast<std::uint64_t>(HexDigit(rest_[n]));
                ++n;
            }
        } else {
            while (n < rest_.size() && rest_[n] >= '0' && rest_[n] <= '9') {
                value = value * 10 + static_cast<std::uint64_t>(rest_[n] - '0');
                if (value > 0xFFFFFFFFull) return false;
                ++n;
            }
        }
        if (n == 0) return false;
        rest_.remove_prefix(n);
        out = static_cast<std::uint32_t>(value);
        return true;
    }

private:
    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    std::string_view rest_;
};

enum class LineKind : std::uint8_t { Blank, Entry, Bad };

// A Bad line may leave `out` half filled, and Parse then discards it. Nothing but blanks may
// follow the value, so NAME = number 5 # note is Bad: a '#' starts a comment only as the first
// byte after leading blanks.
LineKind ParseLine(std::string_view line, Value& out) {
    LineCursor cursor(line);
    cursor.SkipBlanks();
    if (cursor.AtEnd() || cursor.Peek() == '#') return LineKind::Blank;
    const bool named = cursor.Peek() == '"' ? cursor.Quoted(out.name) : cursor.BareName(out.name);
    if (!named || !IsNameUsable(out.name)) return LineKind::Bad;
    cursor.SkipBlanks();
    if (!cursor.Take('=')) return LineKind::Bad;
    cursor.SkipBlanks();
    if (cursor.TakeWord("number")) {
        out.type = SettingType::Number;
        cursor.SkipBlanks();
        if (!cursor.Number(out.number)) return LineKind::Bad;
    } else if (cursor.TakeWord("string")) {
        out.type = SettingType::String;
        cursor.SkipBlanks();
        if (!cursor.Quoted(out.text)) return LineKind::Bad;
    } else {
        return LineKind::Bad;
    }
    cursor.SkipBlanks();
    return cursor.AtEnd() ? LineKind::Entry : LineKind::Bad;
}

// Parses a whole file; a later line of the same name replaces an earlier one.
ValueMap Parse(std::string_view text, std::size_t& ignored) {
    // A last line without a line break is read too: `end` becomes the text's size, and `pos` then
    // passes it and ends the loop.
    ValueMap values;
    ignored = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Accepts files saved with CR LF line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        Value value;
        switch (ParseLine(line, value)) {
            case LineKind::Blank: break;
            case LineKind::Bad: ++ignored; break;
            case LineKind::Entry: {
                // The key is made before the value is moved away together with its name.
                std::string key = FoldName(value.name);
                values.insert_or_assign(std::move(key), std::move(value));
                break;
            }
        }
    }
    return values;
}

// Reads the key's file; a missing file is an empty key.
bool Load(const std::string& path, ValueMap& values, std::size_t& ignored) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        // A missing file or folder gives ENOENT and counts as empty. Any other trouble is a
        // failure, so Write does not replace contents it could not read. With lstat, a link whose
        // target is gone counts as there.
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT) return false;  // there but unreadable
        text.clear();
    }
    values = Parse(text, ignored);
    return true;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

}  // namespace

std::string SettingsFilePath(std::string_view keyPath) {
    // Software\Foo\Bar becomes the file Bar in the folder Foo below the config folder. The first
    // piece must be "Software" in any case and is dropped; alone it names no file. An empty result
    // means the path is refused.
    std::string path = ConfigFolder();
    std::size_t pieces = 0;
    std::size_t pos = 0;
    for (;;) {
        std::size_t end = keyPath.find('\\', pos);
        const std::string_view piece = keyPath.substr(pos, end == std::string_view::npos ? end : end - pos);
        // A leading, trailing or doubled backslash makes an empty piece and is refused. Refusing
        // "." and "..", and '/' below, keeps the result under the config folder.
        if (piece.empty() || piece.size() > kMaxKeyPieceBytes || piece == "." || piece == "..") return {};
        for (char c : piece) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 || b > 0x7E || b == '/') return {};
        }
        if (pieces == 0) {
            if (!EqualsIgnoringAsciiCase(piece, "Software")) return {};
        } else {
            path = JoinPath(path, piece);
        }
        ++pieces;
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return pieces >= 2 ? path : std::string{};
}

bool SettingsStore::Open(std::string_view keyPath) {
    // The store is closed first and its fields are filled only after every step has worked, so a
    // failed Open leaves it closed.
    Close();
    std::string path = SettingsFilePath(keyPath);
    if (path.empty()) return false;
    // Held across the check, the creation and the read, so two stores opening one key do not get
    // in each other's way.
    std::lock_guard<std::mutex> hold(g_fileLock);
    if (!CreateFolders(FolderOf(path), FolderAccess::Private)) return false;
    // Creates the key's file when it is missing, without touching one that exists.
    if (!FileExists(path)) {
        File created;
        if (!created.Open(path, OpenMode::Create)) return false;
    }
    ValueMap values;
    std::size_t ignored = 0;
    if (!Load(path, values, ignored)) return false;
    keyPath_.assign(keyPath);
    filePath_ = std::move(path);
    values_ = std::move(values);
    ignoredLines_ = ignored;
    return true;
}

// Nothing needs saving here, as Write has already put each accepted change into the file.
void SettingsStore::Close() {
    keyPath_.clear();
    filePath_.clear();
    values_.clear();
    ignoredLines_ = 0;
}

// If the file cannot be read the store stays open but empty, and queries then answer Missing
// rather than give old values.
bool SettingsStore::Reload() {
    if (!IsOpen()) return false;
    std::lock_guard<std::mutex> hold(g_fileLock);
    ValueMap values;
    std::size_t ignored = 0;
    if (!Load(filePath_, values, ignored)) {
        values_.clear();
        ignoredLines_ = 0;
        return false;
    }
    values_ = std::move(values);
    ignoredLines_ = ignored;
    return true;
}

// Answers from memory, so a change made through another store shows after Reload or this store's
// next successful write. `out` is left alone unless the result is Ok, and a string holding digits
// is WrongType, not converted.
SettingResult SettingsStore::QueryNumber(std::string_view name, std::uint32_t& out) const {
    const auto it = values_.find(FoldName(name));
    if (it == values_.end()) return SettingResult::Missing;
    if (it->second.type != SettingType::Number) return SettingResult::WrongType;
    out = it->second.number;
    return SettingResult::Ok;
}

SettingResult SettingsStore::QueryString(std::string_view name, std::string& out) const {
    const auto it = values_.find(FoldName(name));
    if (it == values_.end()) return SettingResult::Missing;
    if (it->second.type != SettingType::String) return SettingResult::WrongType;
    out = it->second.text;
    return SettingResult::Ok;
}

SettingResult SettingsStore::QueryType(std::string_view name, SettingType& out) const {
    const auto it = values_.find(FoldName(name));
    if (it == values_.end()) return SettingResult::Missing;
    out = it->second.type;
    return SettingResult::Ok;
}

// The name inside the value stays empty here; Write fills it in.
bool SettingsStore::SetNumber(std::string_view name, std::uint32_t value) {
    Value v;
    v.type = SettingType::Number;
    v.number = value;
    return Write(name, &v);
}

// Any bytes will do, zeros and line breaks included, since AppendQuoted escapes them.
bool SettingsStore::SetString(std::string_view name, std::string_view value) {
    Value v;
    v.type = SettingType::String;
    v.text.assign(value);
    return Write(name, &v);
}

// Removing a name that is not there succeeds too.
bool SettingsStore::Delete(std::string_view name) { return Write(name, nullptr); }

// Gives the names as spelled in the file, not their upper-cased keys.
std::vector<std::string> SettingsStore::ValueNames() const {
    std::vector<std::string> names;
    names.reserve(values_.size());
    for (const auto& [key, value] : values_) names.push_back(value.name);
    return names;
}

// Re-reads the file, applies one change (a value, or a removal when value is null) and writes the
// whole file atomically; the store takes the new values only when the write succeeded.
bool SettingsStore::Write(std::string_view name, const Value* value) {
    if (!IsOpen() || !IsNameUsable(name)) return false;
    std::lock_guard<std::mutex> hold(g_fileLock);
    ValueMap fresh;
    std::size_t ignored = 0;
    // Starts from what the file holds now, not from `values_`, which another store may have
    // outdated.
    if (!Load(filePath_, fresh, ignored)) return false;
    const std::string key = FoldName(name);
    const auto it = fresh.find(key);
    if (value == nullptr) {
        if (it == fresh.end()) {  // nothing to remove: no write
            // Even without a write the store takes over what it has just read.
            values_ = std::move(fresh);
            ignoredLines_ = ignored;
            return true;
        }
        fresh.erase(it);
    } else if (it != fresh.end()) {
        Value replaced = *value;
        // The first spelling stays: setting "volume" over "Volume" changes the value and keeps the
        // name "Volume". It is moved out before the entry is overwritten.
        replaced.name = std::move(it->second.name);
        it->second = std::move(replaced);
    } else {
        Value added = *value;
        added.name.assign(name);
        fresh.emplace(key, std::move(added));
    }
    const std::string text = Serialize(keyPath_, fresh);
    // The key's folders may have been removed since it was opened: a write re-creates the key.
    if (!FolderExists(FolderOf(filePath_)) && !CreateFolders(FolderOf(filePath_), FolderAccess::Private)) {
        return false;
    }
    // If this fails, `values_` still holds what it held before the call.
    if (!WriteFileAtomically(filePath_, text.data(), text.size())) return false;
    values_ = std::move(fresh);
    // The new file holds only lines made by Serialize, so no ignored ones are left.
    ignoredLines_ = 0;
    return true;
}

}  // namespace platform
