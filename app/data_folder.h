// Where the programs find the game's data set: beside them in a build folder, or in the installed
// data folder of the prefix they were installed under.
#pragma once

#include <string>

// Where a program in the given folder finds the data set: beside it, as in the build folder, when
// "DATA0.ZRL" lies there; else in the installed data folder relative to it ("../share/zorel" from
// an installed "bin") when that folder exists, so that a damaged install is told by its own folder;
// else beside it again, so that a failed opening names the program's own folder.
[[nodiscard]] std::string DataFolderFor(const std::string& programFolder);
// DataFolderFor the running executable's folder ("." when the system does not tell it).
[[nodiscard]] std::string DefaultDataFolder();
// The installed data folder relative to the installed programs' folder, as the build configured it.
[[nodiscard]] const char* InstalledDataFolderFromPrograms();
