// Stand-in until the command dialogs are built.
// The base of the command dialogs, as far as the list columns need it. Opening a
// command dialog pushes it on the stack of open command dialogs and closing it pops it; the
// comparators of the city and officer columns ask the top one for their parameter columns.
// The dialogs themselves replace the text hooks.
#pragma once

class CBushou;
class CCity;

class CCmdDlgBase {
public:
    virtual ~CCmdDlgBase();

    void Open();
    void Close();

    // The row hook, then the parameter texts of a city row and of an officer row for a column,
    // each writing the row's sort key; the base gives the empty text.
    [[nodiscard]] virtual const char* GetRowText(int column, int row, int* key);
    [[nodiscard]] virtual const char* GetCityParamText(int column, const CCity* city, int* key);
    [[nodiscard]] virtual const char* GetBushouParamText(int column, const CBushou* officer, int* key);

    [[nodiscard]] static const char* GetEmptyText();
};

// The top open command dialog, null when none is open.
[[nodiscard]] CCmdDlgBase* GetTopCmdDlg();
// Empties the stack (tests and the start of play).
void ClearCmdDlgStack();
