// Stand-in until the city-work dialogs keep a stack of open command dialogs.
// The text of the top command dialog's own officer columns: with no dialog open there is no
// such column, so every officer shows the empty text (key 0).
#pragma once

class CBushou;

const char* GetTopCmdDlgColumnText(int column, const CBushou* officer, int* key);
