/*
 * Checks how the home, config, runtime and documents folders are worked out from environment
 * variables and the user-dirs.dirs file, and how the game's own folders are created below the
 * documents folder. The documents folder is looked for in XDG_DOCUMENTS_DIR first, then in the
 * file in the config folder, and is otherwise Documents under home; an unusable value passes the
 * search on to the next source. The tests change variables without putting them back, so each one
 * counts on starting with HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR set to its test folders.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/file.h"
#include "tests/support/test_env.h"

namespace {

using zorel::test::TestPath;
using zorel::test::WriteTestFile;

// The expected paths are built from this and not from HomeFolder, so a wrong home folder cannot
// hide in both sides of a comparison.
std::string Home() { return TestPath("home"); }

// Writes into the folder that XDG_CONFIG_HOME names at a test's start, so the entry is found only
// while that variable is unchanged.
void UserDirs(const std::string& text) { WriteTestFile("config/user-dirs.dirs", text); }

// --- home, config and runtime folders -----------------------------------------------------------

TEST(Folders, HomeIsTheHomeVariable) { EXPECT_EQ(platform::HomeFolder(), Home()); }

TEST(Folders, ARelativeHomeFallsBackToThePasswordDatabase) {
    ::setenv("HOME", "relative/home", 1);
    const std::string home = platform::HomeFolder();
    ASSERT_FALSE(home.empty());
    // The account's real home differs between machines, so the test asks only for an absolute path
    // and then for the same answer with HOME unset. The check for empty comes first because
    // front() on an empty string is undefined.
    EXPECT_EQ(home.front(), '/');
    ::unsetenv("HOME");
    EXPECT_EQ(platform::HomeFolder(), home);
}

TEST(Folders, ConfigIsXdgConfigHome) { EXPECT_EQ(platform::ConfigFolder(), TestPath("config")); }

TEST(Folders, ConfigFallsBackToDotConfig) {
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::ConfigFolder(), Home() + "/.config");
    ::setenv("XDG_CONFIG_HOME", "not/absolute", 1);  // relative values are ignored, as the base-directory rules say
    EXPECT_EQ(platform::ConfigFolder(), Home() + "/.config");
    ::setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(platform::ConfigFolder(), Home() + "/.config");
}

// Unlike the config folder, this one has no fallback: a relative or unset variable gives an empty
// string, which callers must be ready for.
TEST(Folders, RuntimeIsXdgRuntimeDirOrNothing) {
    EXPECT_EQ(platform::RuntimeFolder(), TestPath("runtime"));
    ::setenv("XDG_RUNTIME_DIR", "relative", 1);
    EXPECT_EQ(platform::RuntimeFolder(), "");
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(platform::RuntimeFolder(), "");
}

// --- the documents folder -----------------------------------------------------------------------

TEST(Folders, DocumentsFromXdgDocumentsDir) {
    ::setenv("XDG_DOCUMENTS_DIR", TestPath("elsewhere/Docs").c_str(), 1);
    UserDirs("XDG_DOCUMENTS_DIR=\"$HOME/FromFile\"\n");  // the variable wins over the file
    EXPECT_EQ(platform::DocumentsFolder(), TestPath("elsewhere/Docs"));
    EXPECT_EQ(platform::UserFolder(), TestPath("elsewhere/Docs/VarnHolt/Zorel"));
}

TEST(Folders, ARelativeXdgDocumentsDirIsIgnored) {
    ::setenv("XDG_DOCUMENTS_DIR", "Docs", 1);
    EXPECT_EQ(platform::DocumentsFolder(), Home() + "/Documents");
}

// The XDG_DOCUMENTS_DIRECTORY line comes first, so matching only the start of a name would pick
// NotThisOne. The indented entry shows that leading blanks are skipped.
TEST(Folders, DocumentsFromTheUserDirsFileWithHomeExpanded) {
    UserDirs(
        "# This file is written by xdg-user-dirs-update\n"
        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_DOCUMENTS_DIRECTORY=\"$HOME/NotThisOne\"\n"
        "  XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
        "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
    EXPECT_EQ(platform::DocumentsFolder(), Home() + "/Dokumente");
    EXPECT_EQ(platform::UserFolder(), Home() + "/Dokumente/VarnHolt/Zorel");
}

TEST(Folders, DocumentsFromAnAbsolutePathInTheUserDirsFile) {
    UserDirs("XDG_DOCUMENTS_DIR=\"" + TestPath("data/docs") + "\"\n");
    EXPECT_EQ(platform::DocumentsFolder(), TestPath("data/docs"));
}

TEST(Folders, TheUserDirsFileIsReadFromTheConfigFolder) {
    // A file under ~/.config is not read while XDG_CONFIG_HOME points elsewhere.
    WriteTestFile("home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Wrong\"\n");
    // The config folder in use holds no user-dirs.dirs here, so the search ends at the default.
    EXPECT_EQ(platform::DocumentsFolder(), Home() + "/Documents");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::DocumentsFolder(), Home() + "/Wrong");
}

TEST(Folders, AnEntryNamingTheHomeFolderMeansNoDocumentsFolder) {
    UserDirs("XDG_DOCUMENTS_DIR=\"$HOME\"\n");
    EXPECT_EQ(platform::DocumentsFolder(), Home() + "/Documents");
    // The same entry with a trailing slash, which must also be recognised as the home folder
    // itself.
    UserDirs("XDG_DOCUMENTS_DIR=\"$HOME/\"\n");
    EXPECT_EQ(platform::DocumentsFolder(), Home() + "/Documents");
}

TEST(Folders, UnusableEntriesFallBackToDocuments) {
    // Four entries are passed over in turn: one commented out, one without quotes, one quoted but
    // relative, and one with no closing quote. Accepting any of them would give a path other than
    // the default.
    UserDirs(
        "#XDG_DOCUMENTS_DIR=\"$HOME/Commented\"\n"
        "XDG_DOCUMENTS_DIR=relative/unquoted\n"
        "XDG_DOCUMENTS_DIR=\"relative/quoted\"\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/unterminated\n");
    EXPECT_EQ(platform::DocumentsFolder(), Home() + "/Documents");
}

TEST(Folders, DocumentsFallBackToHomeDocuments) {
    EXPECT_EQ(platform::DocumentsFolder(), Home() + "/Documents");
    EXPECT_EQ(platform::UserFolder(), Home() + "/Documents/VarnHolt/Zorel");
    EXPECT_FALSE(platform::FolderExists(Home() + "/Documents"));  // asking does not create it
}

// --- the game's user folders ----------------------------------------------------------------------

TEST(Folders, CreateUserFoldersMakesTheGamesFolders) {
    // Not even Documents exists at this point, so the whole chain of parent folders has to be
    // made.
    ASSERT_TRUE(platform::CreateUserFolders());
    EXPECT_TRUE(platform::FolderExists(Home() + "/Documents/VarnHolt/Zorel"));
    EXPECT_TRUE(platform::FolderExists(Home() + "/Documents/VarnHolt/Zorel/TC_SAVEDATA"));
    EXPECT_TRUE(platform::FolderExists(Home() + "/Documents/VarnHolt/Zorel/TC_TPERSON"));
    // A second call finds them there.
    EXPECT_TRUE(platform::CreateUserFolders());
}

TEST(Folders, CreateUserFoldersUsesTheUserDirsDocumentsFolder) {
    UserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    ASSERT_TRUE(platform::CreateUserFolders());
    EXPECT_TRUE(platform::FolderExists(Home() + "/Dokumente/VarnHolt/Zorel/TC_SAVEDATA"));
    EXPECT_TRUE(platform::FolderExists(Home() + "/Dokumente/VarnHolt/Zorel/TC_TPERSON"));
    // Only the chosen documents folder is filled; the default one is not created beside it.
    EXPECT_FALSE(platform::FolderExists(Home() + "/Documents"));
}

TEST(Folders, CreateUserFoldersFailsWhenAFileIsInTheWay) {
    // Blocks a parent folder, so nothing below it can be made.
    WriteTestFile("home/Documents/VarnHolt", "not a folder");
    EXPECT_FALSE(platform::CreateUserFolders());
    // Here the parents exist and only the last folder's name is taken by a file.
    WriteTestFile("other/Documents/VarnHolt/Zorel/TC_TPERSON", "not a folder");
    ::setenv("XDG_DOCUMENTS_DIR", TestPath("other/Documents").c_str(), 1);
    EXPECT_FALSE(platform::CreateUserFolders());
    // A failed call does not undo its work: the folder that could be made is still there
    // afterwards.
    EXPECT_TRUE(platform::FolderExists(TestPath("other/Documents/VarnHolt/Zorel/TC_SAVEDATA")));
}

}  // namespace
