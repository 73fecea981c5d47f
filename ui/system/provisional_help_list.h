// Stand-in until the list views are built.
// The help topic list of the system menu. Until the list is built, it opens the help
// dialog on the first topic.
#pragma once

void RunHelpList();
