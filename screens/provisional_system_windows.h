// Stand-in until the list views are built.
// The strategy screen's list-view menu, as the system buttons open it. Until it exists it notes
// itself in the call log (app/call_log.h): "RunListViewMenu".
#pragma once

void RunListViewMenu();
