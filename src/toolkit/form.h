// A form's control<->field table: which control shows which field, what a
// new record's form shows, and in which mode each control answers. Every
// operation that loads, presets, reads or switches the form goes through
// the one table, so a window's form is written out once:
//
//   const toolkit::Form kForm({
//       {.control = "Txtnume", .field = "NUME", .preset = std::string()},
//       {.control = "TxtVech", .field = "VECHIME", .preset = 0},
//       {.control = "ChkCas", .field = "STAREACIV", .preset = false},
//       {.control = "TxtSot", .field = "LOCSOT", .preset = std::string(), .answers = toolkit::Answers::Never},
//   });
//   kForm.load(window_, ws_);          // BROWSECHANGE
//   kForm.preset(window_);             // NEW
//   kForm.save(window_, ws_);          // SAVE
//   kForm.switchMode(window_, true);   // ACTIVARE
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"
#include "toolkit/control.h"
#include "toolkit/datum.h"

namespace store {
class Workspace;
}

namespace toolkit {

class Window;

// When a control of the form is enabled.
enum class Answers { Editing, Browsing, Always, Never };

struct FormField {
    std::string control;
    std::string field {};             // the field it shows and stores; empty: none
    std::optional<Datum> preset {};   // what a new record's form shows; none: left as it is
    Answers answers = Answers::Editing;
    bool loaded = true;               // load shows the field in the control
    bool saved = true;                // save stores the control into the field
    // The control value of a stored value; nullopt leaves the control as it
    // is. Unset: datumOf in the store's date format.
    std::function<std::optional<Datum>(const runtime::Value&)> load {};
    // The stored value of the control; nullopt leaves the field as stored.
    // Unset: storedValue of the control's value for the field's type.
    std::function<std::optional<runtime::Value>(const Control&)> read {};
};

// The text a control shows (a drop-down list: its chosen item), as a `read`.
std::optional<runtime::Value> shownText(const Control& control);
// A drop-down list's chosen item, as a `read`: a list showing no choice
// leaves its field as stored.
std::optional<runtime::Value> chosenText(const Control& control);

class Form {
public:
    explicit Form(std::vector<FormField> fields) : fields_(std::move(fields)) {}

    // The fields of the current record of the store's current area into the
    // controls, in table order.
    void load(const Window& window, store::Workspace& ws) const;
    // Every preset, in table order.
    void preset(const Window& window) const;
    // The controls into the fields of the current record of the current area,
    // in table order.
    void save(const Window& window, store::Workspace& ws) const;
    // What save would store into `field` (for the checks before saving); the
    // first line that saves it. None when no line saves it or the line leaves
    // the field as stored.
    runtime::Value read(const Window& window, store::Workspace& ws, std::string_view field) const;
    // Enables each control as it answers in the mode, in table order.
    void switchMode(const Window& window, bool editing) const;

    const std::vector<FormField>& fields() const { return fields_; }

private:
    std::optional<runtime::Value> readLine(const Window& window, store::Workspace& ws, const FormField& line) const;

    std::vector<FormField> fields_;
};

}  // namespace toolkit
