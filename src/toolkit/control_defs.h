// What a window declares for each kind of control: caption, font, colour,
// settings and event operations. Positions and sizes are passed beside these.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "toolkit/style.h"

namespace toolkit {

// An event operation: a named operation of the window, no arguments, no result.
using Action = std::function<void()>;

// Writes a cell edited in place, instead of the browse: the record number, the
// field's name and the value as it is to be stored. False when the window
// refused the change (and said why): nothing was written.
using CellWrite = std::function<bool(long recno, const std::string& field, const runtime::Value& value)>;

struct LabelDef {
    std::string caption {};
    Font font = {};
    OptionalColour colour {};     // text colour; the default colour when absent
    bool transparent = false;  // background of the page or window shows through
};

struct ButtonDef {
    std::string caption {};  // a "&" gives the Alt shortcut of the letter after it
    Font font = {};
    std::string tooltip {};
    Action onClick {};
};

struct ImageButtonDef {
    std::string picture {};  // bitmap file in the working folder
    std::string tooltip {};
    Action onClick {};
};

struct FrameDef {
    std::string caption {};
    Font font = {};
};

// Single-line text box.
struct TextBoxDef {
    Font font = {};
    bool upperCase = false;  // typed letters become capitals
    int maxLength = 255;
    std::string value {};       // initial text
    bool tabStop = true;
    Action onLostFocus {};
    Action onGotFocus {};
    Action onChange {};
};

// Text box whose value is a number, shown through a mask of 9s and a point
// ("999.99", "9999"). Empty reads as 0; a value is read back rounded to the
// mask's decimals.
struct NumberBoxDef {
    std::string mask = "999.99";
    Font font = {};
    double value = 0;
    bool tabStop = true;
    Action onLostFocus {};
    Action onGotFocus {};
    Action onChange {};
};

// Multi-line edit box: Enter starts a new line, vertical scroll bar only.
struct EditBoxDef {
    Font font = {};
    int maxLength = 0;  // 0: no limit
    std::string value {};
    bool tabStop = true;
    Action onChange {};
};

struct CheckBoxDef {
    std::string caption {};
    Font font = {};
    bool value = false;
    bool tabStop = true;
    Action onChange {};  // runs on every click and on every setting of the value
};

// Drop-down list over a table: one item per visible record of the work area
// `workArea`, in its order, showing `itemField`; its value is `valueField` of
// the chosen record. The list chooses only among its items.
struct ComboDef {
    std::string workArea {};
    std::string itemField {};
    std::string valueField {};
    int value = 0;  // declared value: the record number chosen at first activation
    Font font = {};
    bool tabStop = true;
    Action onLostFocus {};
    Action onGotFocus {};
    Action onChange {};  // the user chose an item
};

struct Column {
    std::string caption {};
    int width = 0;
    std::string field {};
};

// Data browse over a work area: rows are the visible records in the area's
// order and through its filter; its value is the selected record number.
struct BrowseDef {
    std::string workArea {};
    std::vector<Column> columns {};
    Font font = {};
    bool gridLines = true;
    bool inPlaceEdit = false;  // double-click or Enter edits cells
    bool upperCaseEdits = false;  // text edited in place is written in capitals, as it is typed
    CellWrite onCellWrite {};     // the window writes edited cells itself
    std::string tooltip {};
    bool tabStop = true;
    Action onChange {};           // selection change, also on every setting of the value
    Action onDblClick {};         // double-click on a row, or Enter
    Action onDelete {};           // the Delete key on a row (the window asks before it deletes)
    Action onLostFocus {};
    Action onGotFocus {};
};

// A list of rows the window fills itself (Control::SetRows), not bound to a
// table: one line per row, one column per entry of `columns` (field unused).
// Its value is the selected row, from 1; 0 when none.
struct ListDef {
    std::vector<Column> columns {};
    Font font = {};
    bool wrap = false;     // a long text wraps onto more lines of its row instead of being cut
    bool tabStop = true;
    Action onChange {};    // selection change, also on every setting of the value
    Action onDblClick {};  // double-click on a row, or Enter
};

// A chart (toolkit/chart.h gives what it shows).
struct ChartDef {
    std::string tooltip {};
};

struct TabDef {
    std::vector<std::string> pages {};  // page captions, page 1 first
    Font font = {};
    Action onChange {};
};

struct ToolbarDef {
    int buttonWidth = 100;
    int buttonHeight = 18;
    int imageWidth = 18;
    int imageHeight = 18;
    bool flat = true;
    bool captionRight = true;  // caption to the right of the image
    bool sunken = true;        // sunken border
    bool autoSize = true;      // each button sized to its content
};

struct ToolButtonDef {
    std::string caption {};  // a "&" gives an Alt shortcut, active while the button is enabled
    std::string picture {};  // bitmap file in the working folder; missing is a fatal failure
    std::string tooltip {};
    std::string key {};      // a key that clicks it too while it is enabled ("F1"); "" for none
    Action onClick {};
};

struct StatusPart {
    std::string text {};
    int width = 0;  // pixels; 0: takes the remaining width
};

struct StatusBarDef {
    std::vector<StatusPart> parts {};
    Font font = {};
};

}  // namespace toolkit
