/*
 * Exercises platform::SettingsStore, which keeps named numbers and strings in a text file whose
 * place follows from a backslash-separated key. Many tests write through one store, then look at
 * the result from two sides: the raw lines of the file, and a second store that has to parse that
 * file again. Others put a handwritten file in place before Open, make a write fail part way, or
 * let two stores work on one key. Whole lists of names, lines and folder entries are compared, so
 * a test counts on finding no settings left by another.
 */
#include "platform/settings.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/file_test_hooks.h"
#include "platform/folders.h"
#include "tests/support/test_env.h"

namespace {

using platform::SettingResult;
using platform::SettingsStore;
using platform::SettingType;
using zorel::test::TestPath;

// Where kSystemConfigKey lands: the key without its leading Software, under the config folder,
// each backslash turned into a slash.
std::string ConfigFile() { return TestPath("config/VarnHolt/Zorel/System Config"); }

// EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this function
// has to return a string. A failed read marks the test as failed, and the caller goes on with
// whatever text holds.
std::string SlurpSettings(const std::string& path) {
    std::string text;
    EXPECT_TRUE(platform::ReadWholeFile(path, text)) << path;
    return text;
}

// Makes the parent folders first, since tests call this before a store has opened the key. An
// ASSERT that fails here leaves only this helper: the calling test runs on with the failure
// recorded. The path must hold a slash; without one the whole path would be made as a folder.
void Put(const std::string& path, const std::string& text) {
    ASSERT_TRUE(platform::CreateFolders(path.substr(0, path.find_last_of('/'))));
    ASSERT_TRUE(platform::WriteFileAtomically(path, text.data(), text.size()));
}

// The lines of the file that carry values (the comment lines left out).
std::vector<std::string> ValueLines(const std::string& path) {
    const std::string text = SlurpSettings(path);
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // A last line without a newline runs to the end of the text; pos then becomes size + 1,
        // which ends the loop too.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // Only a '#' in the first column marks a comment here. That suits files the store has
        // written; an indented comment would come back as a value line.
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

// Counts files and folders alike, one level deep. A folder that cannot be opened counts as 0, so a
// missing folder and an empty one look the same to the caller.
std::size_t EntriesIn(const std::string& folder) {
    std::size_t n = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") ++n;
        }
        ::closedir(dir);
    }
    return n;
}

// --- the key path ---------------------------------------------------------------------------------

TEST(SettingsKey, MapsTheGamesKeyUnderTheConfigFolder) {
    EXPECT_EQ(platform::SettingsFilePath(platform::kSystemConfigKey), ConfigFile());
    EXPECT_EQ(platform::SettingsFilePath("Software\\VarnHolt\\Zorel\\System Config"), ConfigFile());
    // The leading Software is matched in any case and dropped, while the parts after it keep their
    // spelling.
    EXPECT_EQ(platform::SettingsFilePath("SOFTWARE\\A"), TestPath("config/A"));
    // Only a part that is exactly one or two dots is refused: three dots, a space or a dot within
    // a name pass unchanged.
    EXPECT_EQ(platform::SettingsFilePath("software\\a b\\...\\c.d"), TestPath("config/a b/.../c.d"));
}

TEST(SettingsKey, RefusesPathsThatCouldEscapeOrAreMalformed) {
    // The root must be Software in full, a backslash must follow, and at least one part must come
    // after it, none of them empty. Control characters, slashes and bytes above ASCII are refused.
    // Dot parts are refused outright and not resolved: Software\A\..\B would stay inside the
    // config folder, yet it fails like the ones that climb out.
    for (const char* bad : {
             "",
             "Software",
             "Software\\",
             "\\Software\\A",
             "Software\\\\A",
             "Software\\A\\",
             "Software\\..",
             "Software\\..\\..\\etc",
             "Software\\A\\..\\B",
             "Software\\.",
             "Software\\A\\.\\B",
             "Software\\A/B",
             "Software\\/etc",
             "Software\\A\\..\\..\\..\\home",
             "Hardware\\A",
             "SoftwareX\\A",
             "Software/A",
             "Software\\A\tB",
             "Software\\A\nB",
             "Software\\\xA4\xA4",
         }) {
        EXPECT_EQ(platform::SettingsFilePath(bad), "") << bad;
        // Open must turn down what SettingsFilePath turns down, and the failed call must leave the
        // store closed.
        SettingsStore store;
        EXPECT_FALSE(store.Open(bad)) << bad;
        EXPECT_FALSE(store.IsOpen());
    }
    // The length is given because of the NUL: 8 for Software, then the backslash, A, NUL and B
    // make 12. A view of the plain literal would stop at the NUL and name the valid key
    // Software\A.
    EXPECT_EQ(platform::SettingsFilePath(std::string_view("Software\\A\0B", 12)), "");
    // A part may have 255 characters, the usual limit for a file name on Linux; 256 is one too
    // many.
    EXPECT_EQ(platform::SettingsFilePath("Software\\" + std::string(256, 'k')), "");
    EXPECT_NE(platform::SettingsFilePath("Software\\" + std::string(255, 'k')), "");
    // Nothing was made for the refused paths.
    EXPECT_EQ(EntriesIn(TestPath("config")), 0u);
}

TEST(SettingsKey, OpenCreatesTheKeyAndItsFolders) {
    // Under umask 0022 a folder asked for with mode 0777 would come out as 0755, so the 0700 found
    // below shows that the store itself asks for private folders. The umask belongs to the whole
    // process, so the old one is put back before the first ASSERT that could leave the test.
    const ::mode_t old = ::umask(0022);
    SettingsStore store;
    const bool opened = store.Open(platform::kSystemConfigKey);
    ::umask(old);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(store.FilePath(), ConfigFile());
    // Open alone makes the file, before any value is set.
    EXPECT_TRUE(platform::FileExists(ConfigFile()));
    EXPECT_TRUE(store.ValueNames().empty());
    struct stat st {};
    ASSERT_EQ(::stat(TestPath("config/VarnHolt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(TestPath("config/VarnHolt/Zorel").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SettingsKey, OpenFailsWhenTheKeyIsAFolderOrAFileIsInTheWay) {
    // CreateFolders makes the last part a folder as well, so a directory now has the name the
    // settings file needs.
    ASSERT_TRUE(platform::CreateFolders(ConfigFile()));
    SettingsStore store;
    EXPECT_FALSE(store.Open(platform::kSystemConfigKey));
    // This time the obstacle is higher up: Blocked is a plain file, so no folder of that name can
    // be made to hold Key.
    Put(TestPath("config/Blocked"), "x");
    EXPECT_FALSE(store.Open("Software\\Blocked\\Key"));
    EXPECT_FALSE(store.IsOpen());
}

TEST(SettingsKey, AClosedStoreAnswersMissingAndRefusesWrites) {
    SettingsStore store;
    // Preset to 7 so that a query which cleared its output on failure would show.
    std::uint32_t number = 7;
    EXPECT_EQ(store.QueryNumber("SCREEN_W", number), SettingResult::Missing);
    EXPECT_EQ(number, 7u);
    EXPECT_FALSE(store.SetNumber("SCREEN_W", 1));
    EXPECT_FALSE(store.Delete("SCREEN_W"));
    EXPECT_FALSE(store.Reload());
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    // A value is stored before Close, so the Missing further down tells that a closed store no
    // longer answers from what it held.
    ASSERT_TRUE(store.SetNumber("SCREEN_W", 1));
    store.Close();
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.QueryNumber("SCREEN_W", number), SettingResult::Missing);
    EXPECT_FALSE(store.SetNumber("SCREEN_W", 2));
}

// --- values ---------------------------------------------------------------------------------------

TEST(Settings, NumbersAndStringsRoundTripThroughAReopenedStore) {
    {
        // The inner block destroys this store at its end, so the next one can get the values from
        // the file alone.
        SettingsStore store;
        ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
        ASSERT_TRUE(store.SetNumber("SCREEN_W", 1920));
        ASSERT_TRUE(store.SetNumber("SCREEN_H", 1080));
        ASSERT_TRUE(store.SetNumber("SCREEN_MODE", 0));
        // The largest 32-bit value; reading it back through a signed 32-bit integer would not give
        // the same number.
        ASSERT_TRUE(store.SetNumber("BIG", 0xFFFFFFFFu));
        ASSERT_TRUE(store.SetString("TITLE", "Zorel"));
        ASSERT_TRUE(store.SetString("EMPTY", ""));
    }
    SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    std::uint32_t number = 0;
    EXPECT_EQ(store.QueryNumber("SCREEN_W", number), SettingResult::Ok);
    EXPECT_EQ(number, 1920u);
    EXPECT_EQ(store.QueryNumber("SCREEN_H", number), SettingResult::Ok);
    EXPECT_EQ(number, 1080u);
    EXPECT_EQ(store.QueryNumber("SCREEN_MODE", number), SettingResult::Ok);
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(store.QueryNumber("BIG", number), SettingResult::Ok);
    EXPECT_EQ(number, 0xFFFFFFFFu);
    std::string text;
    EXPECT_EQ(store.QueryString("TITLE", text), SettingResult::Ok);
    EXPECT_EQ(text, "Zorel");
    // An empty string is a stored value, so the answer is Ok and not Missing. text still holds
    // Zorel from the query before, so the empty result shows that the output was overwritten.
    EXPECT_EQ(store.QueryString("EMPTY", text), SettingResult::Ok);
    EXPECT_EQ(text, "");
    // The names come back sorted, not in the order in which they were set.
    EXPECT_EQ(store.ValueNames(),
              (std::vector<std::string>{"BIG", "EMPTY", "SCREEN_H", "SCREEN_MODE", "SCREEN_W", "TITLE"}));
    EXPECT_EQ(store.IgnoredLines(), 0u);
}

TEST(Settings, TheFileIsPlainTextOneValueALine) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    ASSERT_TRUE(store.SetNumber("SCREEN_W", 1280));
    ASSERT_TRUE(store.SetString("TITLE", "Zorel"));
    ASSERT_TRUE(store.SetNumber("CG_QUALITY", 1));
    // CG_QUALITY was set last but comes first, as the lines are sorted by name. The word before
    // each value carries its type, which keeps number 1 apart from a string holding the digit 1.
    EXPECT_EQ(ValueLines(ConfigFile()),
              (std::vector<std::string>{"CG_QUALITY = number 1", "SCREEN_W = number 1280", "TITLE = string \"Zorel\""}));
    // It starts with a comment that tells a player what the file is, in the game's own words.
    const std::string text = SlurpSettings(ConfigFile());
    // ValueLines drops comment lines, so the heading has to be taken from the raw text.
    const std::string firstLine = text.substr(0, text.find('\n'));
    EXPECT_EQ(firstLine, "# zorel settings: System Config. Written by the game; edit them while it is closed.");
}

TEST(Settings, AWrongTypeIsReportedAndTheOutputKept) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    ASSERT_TRUE(store.SetNumber("SCREEN_W", 1280));
    ASSERT_TRUE(store.SetString("TITLE", "Zorel"));
    std::string text = "kept";
    // A stored number is not turned into text on request, nor a string into a number below; the
    // preset outputs show that neither query touches its argument.
    EXPECT_EQ(store.QueryString("SCREEN_W", text), SettingResult::WrongType);
    EXPECT_EQ(text, "kept");
    std::uint32_t number = 99;
    EXPECT_EQ(store.QueryNumber("TITLE", number), SettingResult::WrongType);
    EXPECT_EQ(number, 99u);
    // Before each of the two queries the variable holds the other type, so a query that answered
    // Ok without filling it in would be caught.
    SettingType type = SettingType::String;
    EXPECT_EQ(store.QueryType("SCREEN_W", type), SettingResult::Ok);
    EXPECT_EQ(type, SettingType::Number);
    EXPECT_EQ(store.QueryType("TITLE", type), SettingResult::Ok);
    EXPECT_EQ(type, SettingType::String);
}

TEST(Settings, AMissingValueIsReportedAndTheOutputKept) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    std::uint32_t number = 42;
    EXPECT_EQ(store.QueryNumber("SCREEN_W", number), SettingResult::Missing);
    EXPECT_EQ(number, 42u);
    std::string text = "kept";
    EXPECT_EQ(store.QueryString("TITLE", text), SettingResult::Missing);
    EXPECT_EQ(text, "kept");
    SettingType type;
    EXPECT_EQ(store.QueryType("X", type), SettingResult::Missing);
}

TEST(Settings, NamesAreCaseInsensitiveAndKeepTheirSpelling) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    ASSERT_TRUE(store.SetNumber("Screen_W", 1024));
    std::uint32_t number = 0;
    EXPECT_EQ(store.QueryNumber("SCREEN_W", number), SettingResult::Ok);
    EXPECT_EQ(number, 1024u);
    EXPECT_EQ(store.QueryNumber("screen_w", number), SettingResult::Ok);
    // Writing under another spelling replaces the value and keeps the first spelling.
    ASSERT_TRUE(store.SetNumber("SCREEN_W", 1600));
    EXPECT_EQ(store.QueryNumber("sCrEeN_w", number), SettingResult::Ok);
    EXPECT_EQ(number, 1600u);
    // One entry, not two: a second spelling stored beside the first would show up here.
    EXPECT_EQ(store.ValueNames(), std::vector<std::string>{"Screen_W"});
    EXPECT_EQ(ValueLines(ConfigFile()), std::vector<std::string>{"Screen_W = number 1600"});
    // This store knows only the file, so both the kept spelling and the matching in any case have
    // to survive the round trip.
    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(platform::kSystemConfigKey));
    EXPECT_EQ(reopened.QueryNumber("screen_W", number), SettingResult::Ok);
    EXPECT_EQ(number, 1600u);
    EXPECT_EQ(reopened.ValueNames(), std::vector<std::string>{"Screen_W"});
}

TEST(Settings, TheTrailByteOfABig5NameIsNotFolded) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    // Two different Big5 characters whose trail bytes are 'a' and 'A'.
    ASSERT_TRUE(store.SetNumber("\xA4\x61", 1));
    // Folding byte by byte would make 61 and 41 equal, and this call would replace the first
    // value: the query for the first name would then give 2 instead of 1. The folding therefore
    // has to step over a Big5 character as a pair.
    ASSERT_TRUE(store.SetNumber("\xA4\x41", 2));
    std::uint32_t number = 0;
    EXPECT_EQ(store.QueryNumber("\xA4\x61", number), SettingResult::Ok);
    EXPECT_EQ(number, 1u);
    EXPECT_EQ(store.QueryNumber("\xA4\x41", number), SettingResult::Ok);
    EXPECT_EQ(number, 2u);
    // ASCII letters after a Big5 character still fold.
    ASSERT_TRUE(store.SetNumber("\xA4\x61x", 3));
    // The name is three bytes long, since x is no hex digit and ends the escape before it. The
    // pair A4 61 is left as it is, and the x after it matches X.
    EXPECT_EQ(store.QueryNumber("\xA4\x61X", number), SettingResult::Ok);
    EXPECT_EQ(number, 3u);
}

TEST(Settings, AValueMayChangeItsType) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    ASSERT_TRUE(store.SetNumber("V", 5));
    // The small v finds the entry V, so the same entry takes both a new value and a new type while
    // its first spelling stays. The old number must not linger: asking for it gives WrongType, not
    // 5.
    ASSERT_TRUE(store.SetString("v", "five"));
    std::uint32_t number = 0;
    std::string text;
    EXPECT_EQ(store.QueryNumber("V", number), SettingResult::WrongType);
    EXPECT_EQ(store.QueryString("V", text), SettingResult::Ok);
    EXPECT_EQ(text, "five");
    EXPECT_EQ(ValueLines(ConfigFile()), std::vector<std::string>{"V = string \"five\""});
}

TEST(Settings, DeleteRemovesAndPersists) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    ASSERT_TRUE(store.SetNumber("A", 1));
    ASSERT_TRUE(store.SetNumber("B", 2));
    // Names match in any case for a delete too: a removes A.
    ASSERT_TRUE(store.Delete("a"));
    std::uint32_t number = 0;
    EXPECT_EQ(store.QueryNumber("A", number), SettingResult::Missing);
    EXPECT_TRUE(store.Delete("A"));  // already gone: still a success
    EXPECT_TRUE(store.Delete("NEVER_THERE"));
    // Read from the file again, to show that the delete reached it and that B was left in place.
    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(platform::kSystemConfigKey));
    EXPECT_EQ(reopened.QueryNumber("A", number), SettingResult::Missing);
    EXPECT_EQ(reopened.QueryNumber("B", number), SettingResult::Ok);
    EXPECT_EQ(ValueLines(ConfigFile()), std::vector<std::string>{"B = number 2"});
}

TEST(Settings, StringsAreOpaqueBytesEscapedInTheFile) {
    // The NUL is added as a string of its own, because a literal converted to std::string ends at
    // its first NUL.
    const std::string bytes = std::string("say \"hi\" \\ back\tslash\n\r\x01\x7F") + std::string(1, '\0') +
                              "\xA4\xA4\xA4\xE5\xA5\x5C";  // Big5 bytes, one trail byte being '\'
    SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    ASSERT_TRUE(store.SetString("TEXT", bytes));
    const std::vector<std::string> lines = ValueLines(ConfigFile());
    ASSERT_EQ(lines.size(), 1u);
    // A quote or a backslash gets a backslash in front; the other bytes outside printable ASCII
    // become \x and two capital hex digits, so the tab is \x09 and the newline \x0A. Escaping goes
    // by bytes, not by Big5 characters: the trail byte 5C is written as a doubled backslash.
    EXPECT_EQ(lines[0],
              "TEXT = string \"say \\\"hi\\\" \\\\ back\\x09slash\\x0A\\x0D\\x01\\x7F\\x00\\xA4\\xA4\\xA4\\xE5\\xA5\\\\\"");
    // The whole file is printable ASCII, one line a value.
    for (char c : SlurpSettings(ConfigFile())) {
        // Where char is signed, the cast makes a stray byte A4 show in the message as 164 and not
        // as -92.
        const auto b = static_cast<unsigned char>(c);
        EXPECT_TRUE(b == '\n' || (b >= 0x20 && b < 0x7F)) << static_cast<int>(b);
    }
    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(platform::kSystemConfigKey));
    std::string text;
    ASSERT_EQ(reopened.QueryString("TEXT", text), SettingResult::Ok);
    EXPECT_EQ(text, bytes);
}

TEST(Settings, NamesThatAreNotPlainAreQuoted) {
    // 18 bytes, the last two being one Big5 character. Spaces, an equals sign, quotes, a '#' and
    // bytes above ASCII would each be hard to read back from a bare name.
    const std::string odd = std::string("a name = \"odd\" #\xA4\xA4", 18);
    SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    ASSERT_TRUE(store.SetNumber(odd, 9));
    ASSERT_TRUE(store.SetNumber("", 10));  // the key's unnamed value
    // The empty name sorts first and is written as a pair of quotes; without them the line would
    // begin with its equals sign.
    EXPECT_EQ(ValueLines(ConfigFile()),
              (std::vector<std::string>{"\"\" = number 10", "\"a name = \\\"odd\\\" #\\xA4\\xA4\" = number 9"}));
    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(platform::kSystemConfigKey));
    std::uint32_t number = 0;
    // Quoted names fold as well: the ASCII letters match in capitals, while the Big5 bytes have to
    // be the same.
    EXPECT_EQ(reopened.QueryNumber("A NAME = \"ODD\" #\xA4\xA4", number), SettingResult::Ok);
    EXPECT_EQ(number, 9u);
    EXPECT_EQ(reopened.QueryNumber("", number), SettingResult::Ok);
    EXPECT_EQ(number, 10u);
}

TEST(Settings, UnusableNamesAreRefused) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    // The length of 3 carries the NUL into the name; a view of the plain literal would hold just
    // A, which is a usable name.
    EXPECT_FALSE(store.SetNumber(std::string_view("A\0B", 3), 1));
    // The longest name taken has 16383 bytes, so this one is refused and the next, one byte
    // shorter, is stored.
    EXPECT_FALSE(store.SetNumber(std::string(16384, 'N'), 1));
    EXPECT_TRUE(store.SetNumber(std::string(16383, 'N'), 1));
    // Neither of the refused names may have left an entry behind.
    EXPECT_TRUE(store.ValueNames().size() == 1);
}

// --- a file written by hand ----------------------------------------------------------------------

TEST(Settings, ABadLineIsIgnoredAloneAndCleanedOnTheNextWrite) {
    // Good lines stand before, between and after the bad ones, so a parser that gave up at the
    // first bad line would lose HEX, NAME, BGM_MODE and LAST. Loose spacing, a carriage return
    // before the newline and a hexadecimal number are all accepted.
    Put(ConfigFile(),
        "# a comment\n"
        "\n"
        "   SCREEN_W   =   number   1600   \r\n"
        "SCREEN_H = number 4294967296\n"      // out of the 32-bit range
        "SCREEN_MODE = number -1\n"           // not a number
        "CG_QUALITY = dword 1\n"              // no such type
        "CURSOR_MODE number 1\n"              // no '='
        "MOVIE_MODE = number 2 trailing\n"    // junk after the value
        "TITLE = string \"unterminated\n"     // no closing quote
        "BAD_ESCAPE = string \"\\q\"\n"       // unknown escape
        "SHORT_HEX = string \"\\x4\"\n"       // \x needs two digits
        "HEX = number 0x10\n"
        "NAME = string \"Zorel\\n\\t\\x41\"\n"
        "\t# an indented comment\n"
        "BGM_MODE = number 1\n"
        "BGM_MODE = number 0\n"               // a later line wins
        "LAST = number 3");                   // no final newline
    SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    // The eight are the lines from SCREEN_H to SHORT_HEX. Comments, the blank line and the first
    // BGM_MODE line, which is overruled but well formed, do not count.
    EXPECT_EQ(store.IgnoredLines(), 8u);
    std::uint32_t number = 0;
    EXPECT_EQ(store.QueryNumber("SCREEN_W", number), SettingResult::Ok);
    EXPECT_EQ(number, 1600u);
    EXPECT_EQ(store.QueryNumber("HEX", number), SettingResult::Ok);
    EXPECT_EQ(number, 16u);
    EXPECT_EQ(store.QueryNumber("BGM_MODE", number), SettingResult::Ok);
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(store.QueryNumber("LAST", number), SettingResult::Ok);
    EXPECT_EQ(number, 3u);
    std::string text;
    EXPECT_EQ(store.QueryString("NAME", text), SettingResult::Ok);
    // The reader also takes the short escapes for newline and tab, and \x41 is the letter A.
    EXPECT_EQ(text, "Zorel\n\tA");
    for (const char* gone : {"SCREEN_H", "SCREEN_MODE", "CG_QUALITY", "CURSOR_MODE", "MOVIE_MODE", "TITLE",
                             "BAD_ESCAPE", "SHORT_HEX"}) {
        // Missing and not WrongType: a bad line leaves no entry at all, not even one with its name
        // and type.
        EXPECT_EQ(store.QueryNumber(gone, number), SettingResult::Missing) << gone;
        EXPECT_EQ(store.QueryString(gone, text), SettingResult::Missing) << gone;
    }
    // The next write rewrites the file clean.
    ASSERT_TRUE(store.SetNumber("SE_MODE", 1));
    EXPECT_EQ(store.IgnoredLines(), 0u);
    // The rewrite brings every value to one form: 0x10 becomes 16, the short escapes become \x0A
    // and \x09, \x41 becomes a plain A, and the names are sorted. The eight bad lines are gone
    // from the file for good.
    EXPECT_EQ(ValueLines(ConfigFile()),
              (std::vector<std::string>{"BGM_MODE = number 0", "HEX = number 16", "LAST = number 3",
                                        "NAME = string \"Zorel\\x0A\\x09A\"", "SCREEN_W = number 1600",
                                        "SE_MODE = number 1"}));
}

TEST(Settings, AnEmptyFileIsAnEmptyKey) {
    // Zero bytes, so even the heading comment is absent; that is no error and counts as no ignored
    // line.
    Put(ConfigFile(), "");
    SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    EXPECT_TRUE(store.ValueNames().empty());
    EXPECT_EQ(store.IgnoredLines(), 0u);
}

TEST(Settings, OpenLeavesAnExistingFileAlone) {
    // The junk after the number makes this a bad line, so a store that tidied the file on Open
    // would change its bytes and fail the comparison below.
    const std::string text = "SCREEN_W = number 1280 junk\n";
    Put(ConfigFile(), text);
    SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    EXPECT_EQ(store.IgnoredLines(), 1u);
    EXPECT_EQ(SlurpSettings(ConfigFile()), text);  // only a write rewrites it
}

// --- torn writes ------------------------------------------------------------------------------------

class SettingsTornWrite : public ::testing::TestWithParam<platform::WriteFault> {};

// Runs once for each kind of fault and asks the same of both: the failed call returns false, the
// file stays the same byte for byte, and the store goes back to the values in that file. Only the
// temporaries left in the folder may differ.
TEST_P(SettingsTornWrite, TheOldContentSurvives) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    ASSERT_TRUE(store.SetNumber("SCREEN_W", 1280));
    ASSERT_TRUE(store.SetNumber("SCREEN_H", 720));
    const std::string before = SlurpSettings(ConfigFile());

    // The write dies a few bytes into the new file.
    platform::SetWriteFaultForTest(20, GetParam());
    EXPECT_FALSE(store.SetNumber("SCREEN_W", 1920));
    EXPECT_EQ(SlurpSettings(ConfigFile()), before);
    // The store keeps what the file holds.
    std::uint32_t number = 0;
    // Answering 1920 here would mean that the store had changed its own copy before the write was
    // known to have worked.
    EXPECT_EQ(store.QueryNumber("SCREEN_W", number), SettingResult::Ok);
    EXPECT_EQ(number, 1280u);

    // The fault is set again for the delete, now at 0 where the first had 20. A delete that fails
    // must leave SCREEN_H both in the store and in the file.
    platform::SetWriteFaultForTest(0, GetParam());
    EXPECT_FALSE(store.Delete("SCREEN_H"));
    EXPECT_EQ(store.QueryNumber("SCREEN_H", number), SettingResult::Ok);
    EXPECT_EQ(SlurpSettings(ConfigFile()), before);

    // A crash leaves its torn temporaries beside the file; the error leaves nothing.
    const std::size_t expectedEntries = GetParam() == platform::WriteFault::Crash ? 3u : 1u;
    // Three are the settings file and one temporary from each of the two failed writes, which also
    // means that the second did not reuse the name of the first. One is the settings file alone.
    EXPECT_EQ(EntriesIn(TestPath("config/VarnHolt/Zorel")), expectedEntries);

    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(platform::kSystemConfigKey));
    // Torn temporaries lying beside the file must not be read as settings: no line is ignored, and
    // both old values come back.
    EXPECT_EQ(reopened.IgnoredLines(), 0u);
    EXPECT_EQ(reopened.QueryNumber("SCREEN_W", number), SettingResult::Ok);
    EXPECT_EQ(number, 1280u);
    EXPECT_EQ(reopened.QueryNumber("SCREEN_H", number), SettingResult::Ok);
    EXPECT_EQ(number, 720u);

    // And the store writes again afterwards.
    ASSERT_TRUE(reopened.SetNumber("SCREEN_W", 1920));
    // A third store reads the file afresh, so 1920 has to be on disk and not just in the memory of
    // the store that wrote it. Nothing clears the fault before that write, so it must have been
    // used up by the delete.
    SettingsStore third;
    ASSERT_TRUE(third.Open(platform::kSystemConfigKey));
    EXPECT_EQ(third.QueryNumber("SCREEN_W", number), SettingResult::Ok);
    EXPECT_EQ(number, 1920u);
}

INSTANTIATE_TEST_SUITE_P(Faults, SettingsTornWrite,
                         ::testing::Values(platform::WriteFault::Error, platform::WriteFault::Crash),
                         [](const ::testing::TestParamInfo<platform::WriteFault>& info) {
                             // Names the two runs after their fault; by default gtest would number
                             // them 0 and 1.
                             return info.param == platform::WriteFault::Crash ? std::string("Crash")
                                                                              : std::string("Error");
                         });

// --- two stores on one key ----------------------------------------------------------------------

TEST(Settings, TwoStoresOnOneKeyKeepEachOthersWrites) {
    // Both stores open the key before either writes, so screen starts with a copy that lacks
    // CURSOR_MODE. Its write has to take in what the file holds at that moment; writing out its
    // old copy plus SCREEN_W would lose the other store's value.
    SettingsStore app;
    SettingsStore screen;
    ASSERT_TRUE(app.Open(platform::kSystemConfigKey));
    ASSERT_TRUE(screen.Open(platform::kSystemConfigKey));
    ASSERT_TRUE(app.SetNumber("CURSOR_MODE", 2));
    ASSERT_TRUE(screen.SetNumber("SCREEN_W", 1600));  // does not drop CURSOR_MODE
    std::uint32_t number = 0;
    EXPECT_EQ(screen.QueryNumber("CURSOR_MODE", number), SettingResult::Ok);
    EXPECT_EQ(number, 2u);
    // The other store sees it after its own next write or a reload.
    EXPECT_EQ(app.QueryNumber("SCREEN_W", number), SettingResult::Missing);
    ASSERT_TRUE(app.Reload());
    EXPECT_EQ(app.QueryNumber("SCREEN_W", number), SettingResult::Ok);
    EXPECT_EQ(number, 1600u);
    EXPECT_EQ(ValueLines(ConfigFile()),
              (std::vector<std::string>{"CURSOR_MODE = number 2", "SCREEN_W = number 1600"}));
}

TEST(Settings, AWriteReCreatesAKeyRemovedMeanwhile) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    ASSERT_TRUE(store.SetNumber("A", 1));
    ASSERT_TRUE(platform::RemoveFile(ConfigFile()));
    // The file has to go first, as rmdir takes only an empty folder. Its success also shows that
    // the write before left no temporary there.
    ASSERT_EQ(::rmdir(TestPath("config/VarnHolt/Zorel").c_str()), 0);
    ASSERT_TRUE(store.SetNumber("B", 2));
    // A is absent although this store had set it: a write starts from what is on disk, here
    // nothing, and adds its own change. The removed folder is made again on the way.
    EXPECT_EQ(ValueLines(ConfigFile()), std::vector<std::string>{"B = number 2"});
}

TEST(Settings, TheConfigFolderFollowsXdgConfigHome) {
    ASSERT_TRUE(platform::CreateFolders(TestPath("other")));
    ::setenv("XDG_CONFIG_HOME", TestPath("other").c_str(), 1);
    // Opened after the variable has changed, so the key is resolved under the new folder. The last
    // check makes sure that no second file was made in the place the other tests use.
    SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    ASSERT_TRUE(store.SetNumber("A", 1));
    EXPECT_TRUE(platform::FileExists(TestPath("other/VarnHolt/Zorel/System Config")));
    EXPECT_FALSE(platform::FileExists(ConfigFile()));
}

}  // namespace
