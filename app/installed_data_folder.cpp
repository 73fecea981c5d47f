// The installed layout's path is compiled into this one small file alone, so that the game's other
// objects are the same whatever the install folders are and the compiler cache shares them.
#include "app/data_folder.h"

#ifndef ZOREL_INSTALLED_DATA_FOLDER
#error "ZOREL_INSTALLED_DATA_FOLDER names the installed data folder relative to the installed programs"
#endif

const char* InstalledDataFolderFromPrograms() { return ZOREL_INSTALLED_DATA_FOLDER; }
