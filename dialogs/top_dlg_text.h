// The cell texts that the list views ask of the command dialog open on top, so that a list opened
// from a dialog shows that dialog's own columns (costs, days, gains) beside the officers'.
#pragma once

class CBushou;
class CCity;
class CEntryBushou;

// The top dialog's hook, or the empty text (key untouched) while no dialog is open; the last
// always gives the empty text.
[[nodiscard]] const char* GetTopDlgParamText(int column, const CBushou* officer, int* key);
[[nodiscard]] const char* GetTopDlgCityParamText(int column, const CCity* city, int* key);
[[nodiscard]] const char* GetTopDlgEntryParamText(int column, const CEntryBushou* entry, int* key);
[[nodiscard]] const char* GetNoParamText();
