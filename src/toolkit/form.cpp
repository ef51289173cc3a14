/*
 * Copies values between a window's controls and the current record by walking the form's table of
 * FormField lines in table order. load fills each loaded line's control from its field. preset
 * shows the presets. save and read both go through readLine, which uses a line's own read or else
 * converts the control's value by the field's stored type. switchMode enables each control by its
 * Answers. Where two lines name one field, save stores the later line last, while read returns the
 * first.
 */
#include "toolkit/form.h"

#include "store/workspace.h"
#include "toolkit/stored_value.h"
#include "toolkit/window.h"

namespace toolkit {

namespace {

char typeOf(const store::Workspace& ws, std::string_view field)
{
    // FIELDPOS counts from 1 and gives 0 for a field the area lacks, hence the position - 1 when
    // indexing fields().
    const int position = ws.FIELDPOS(field);
    // A missing field is stored as text, so that FIELDPUT reports it.
    return position == 0 ? 'C' : ws.fields()[static_cast<std::size_t>(position - 1)].type;
}

bool enabledIn(Answers answers, bool editing)
{
    switch (answers) {
    case Answers::Editing: return editing;
    case Answers::Browsing: return !editing;
    case Answers::Always: return true;
    case Answers::Never: return false;
    }
    // Reached only for a value outside the four enumerators, and such a control is disabled.
    return false;
}

}  // namespace

std::optional<runtime::Value> shownText(const Control& control)
{
    return control.DisplayValue();
}

std::optional<runtime::Value> chosenText(const Control& control)
{
    const Datum chosen = control.Value();
    if (!chosen.isText()) return std::nullopt;
    return chosen.text();
}

void Form::load(const Window& window, store::Workspace& ws) const
{
    for (const FormField& line : fields_) {
        if (!line.loaded || line.field.empty()) continue;
        const runtime::Value value = ws.FIELDGET(line.field);
        // A line's own load takes precedence over datumOf; a nullopt from either leaves the
        // control showing what it had.
        const std::optional<Datum> shown = line.load ? line.load(value) : datumOf(value, ws);
        if (shown) window.control(line.control).SetValue(*shown);
    }
}

void Form::preset(const Window& window) const
{
    for (const FormField& line : fields_)
        if (line.preset) window.control(line.control).SetValue(*line.preset);
}

std::optional<runtime::Value> Form::readLine(const Window& window, store::Workspace& ws, const FormField& line) const
{
    const Control control = window.control(line.control);
    if (line.read) return line.read(control);
    return storedValue(control.Value(), typeOf(ws, line.field), ws);
}

void Form::save(const Window& window, store::Workspace& ws) const
{
    // A nullopt from readLine, such as chosenText on a list with no choice, skips FIELDPUT, so the
    // stored value stays.
    for (const FormField& line : fields_)
        if (line.saved && !line.field.empty())
            if (const auto value = readLine(window, ws, line)) ws.FIELDPUT(line.field, *value);
}

runtime::Value Form::read(const Window& window, store::Workspace& ws, std::string_view field) const
{
    for (const FormField& line : fields_)
        if (line.saved && line.field == field) return readLine(window, ws, line).value_or(runtime::None{});
    return runtime::None{};
}

void Form::switchMode(const Window& window, bool editing) const
{
    for (const FormField& line : fields_) window.control(line.control).SetEnabled(enabledIn(line.answers, editing));
}

}  // namespace toolkit
