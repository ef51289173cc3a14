// A handle to a control of a window. Handles are cheap to copy; a handle
// whose window was released reports misuse when used.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/datum.h"
#include "toolkit/style.h"

namespace toolkit {

namespace detail {
struct ControlEntry;
}

enum class Kind {
    Label, Button, ImageButton, Frame, TextBox, NumberBox, EditBox, CheckBox,
    Combo, Browse, List, Tab, Toolbar, ToolButton, StatusBar, Chart,
};

// A control as its window declared it.
struct Declared {
    std::optional<Rect> rect;  // from the client area's top-left, or the tab control's
    bool onTab = false;
    std::optional<Font> font;
    std::optional<std::string> caption;
};

class Control {
public:
    Control() = default;
    explicit Control(std::weak_ptr<detail::ControlEntry> entry) : entry_(std::move(entry)) {}

    std::string name() const;
    Kind kind() const;

    // Value by kind:
    //   text box, edit box: the text; setting it drops trailing blanks
    //   number box: the number, 0 when empty, read back rounded to the mask's decimals;
    //          setting an empty text empties the box
    //   check box: true/false; setting it runs the change operation, also to the same value
    //   combo: the value field of the chosen record, 0 when none;
    //          setting n chooses record number n, the last item when no record has n;
    //          setting an empty text shows no choice (kept by refills until a
    //          record is chosen); no change operation runs
    //   browse: the selected record number, 0 when none; setting it selects the record
    //          mid-page and runs the change operation
    //   list: the selected row, from 1, 0 when none; setting it selects the row
    //          and runs the change operation
    //   tab: the page number shown, from 1
    //   list box: the chosen line, from 1, 0 when none; setting it chooses the
    //          line and runs the change operation
    //   label, button, frame, tool button: the caption
    Datum Value() const;
    void SetValue(const Datum& value);

    // The text the control shows (a combo: the chosen item's text).
    std::string DisplayValue() const;

    bool Enabled() const;
    void SetEnabled(bool enabled);  // never runs a change operation

    // A focused text or number box selects all its text.
    void SetFocus();

    // Browse: re-reads the rows, keeping the selected record on its screen row.
    // Combo: refills the items from the table, keeping the chosen record.
    void Refresh();

    // List: replaces its rows (stored text, one entry per column); no row is
    // selected afterwards. Misuse on any other control.
    // Each cell's whole text is also its tip.
    void SetRows(const std::vector<std::vector<std::string>>& rows);
    // The control follows the resizing of its window as `stretch` says.
    void SetStretch(Stretch stretch);
    // List: the text of row `row` (from 1) in column `column` (from 1).
    std::string RowText(int row, int column) const;
    int RowCount() const;

    // The place, font and caption the window declared (absent where it declared none).
    Declared declared() const;

    // Browse: the record numbers of all its rows in order, when it has read
    // its work area to the end (it reads rows a chunk at a time, as they are
    // shown); none while more rows may follow, and for any other control.
    // Lets a window total what its list holds without walking the table again.
    std::optional<std::vector<long>> AllRows() const;

    bool valid() const { return !entry_.expired(); }

    // The entry behind the handle; misuse when its window was released.
    std::shared_ptr<detail::ControlEntry> entry() const;

private:
    std::weak_ptr<detail::ControlEntry> entry_;
};

}  // namespace toolkit
