// Stand-in until the command dialogs are built.
// The base of the command dialogs, as far as the list columns need it. Opening a
// command dialog pushes it on the stack of open command dialogs and closing it pops it; the
// comparators of the city and officer columns ask the top one for their parameter columns.
// The dialogs themselves replace the text hooks. A dialog whose flag asks for it hides the
// main-screen layers (9, 7, 8, 3, 2 and 1) while it is open.
#pragma once

class CBushou;
class CCity;

class CCmdDlgBase {
public:
    virtual ~CCmdDlgBase();

    // Pushes the dialog; with the flag set, hides the main-screen layers first.
    void Open();
    // Pops it and shows the layers it hid again.
    void Close();

    // The row hook, then the parameter texts of a city row and of an officer row for a column,
    // each writing the row's sort key; the base gives the empty text.
    [[nodiscard]] virtual const char* GetRowText(int column, int row, int* key);
    [[nodiscard]] virtual const char* GetCityParamText(int column, const CCity* city, int* key);
    [[nodiscard]] virtual const char* GetBushouParamText(int column, const CBushou* officer, int* key);

    [[nodiscard]] static const char* GetEmptyText();

    // Hides the main-screen layers while the dialog is open.
    bool hidesMainLayers = false;

private:
    bool layersHidden_ = false;
};

// Layers 7 and 8 (the bar, the office and the menus) off or on together; on also tells the
// office that a command ran.
void SetCommandDlgLayersActive(bool on);

// The top open command dialog, null when none is open.
[[nodiscard]] CCmdDlgBase* GetTopCmdDlg();
// Empties the stack (tests and the start of play).
void ClearCmdDlgStack();
