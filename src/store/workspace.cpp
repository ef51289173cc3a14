/*
 * Keeps numbered work areas, each an Area holding an open Table, and the number of the current
 * one, and sends dBase-style commands to the current area or to one named by alias. Alias and
 * field lookups that fail are raised through raiseStore; where the raise offers a retry, the
 * lookup runs again for as long as the handler asks. A table opened while a change is active joins
 * that change. Whenever an area is added or erased, the cached lastArea_ is reset first, so a
 * stale pointer is never handed out.
 */
#include "store/workspace.h"

#include <system_error>

#include "store/area.h"
#include "store/change_journal.h"
#include "store/names.h"
#include "store/open_table.h"
#include "store/raise.h"

namespace store {

Workspace::Workspace() = default;

Workspace::~Workspace()
{
    // DBCLOSEALL may raise through a handler while it closes areas, so any exception is swallowed
    // here.
    try {
        DBCLOSEALL();
    } catch (...) {
        // A handler that throws (tests) must not escape a destructor.
    }
}

Area* Workspace::findArea(int number) const
{
    // A miss leaves the cache alone. A hit records both the number and the area in lastNumber_ and
    // lastArea_.
    const auto it = areas_.find(number);
    if (it == areas_.end())
        return nullptr;
    lastNumber_ = number;
    lastArea_ = it->second.get();
    return lastArea_;
}

Area* Workspace::raiseNoTable(const char* operation)
{
    // Returns null so that callers can return the raise directly as their own result.
    raiseStore(gen::NOTABLE, "DBCMD", 2001, {.operation = operation});
    return nullptr;
}

int Workspace::areaOf(std::string_view alias) const
{
    // The alias is trimmed and upper-cased before it is compared, so " cust " matches an area
    // aliased CUST. Area numbers start at 1, so 0 means no match.
    const std::string wanted = upperCase(trimmed(alias));
    for (const auto& [number, a] : areas_)
        if (a->alias() == wanted)
            return number;
    return 0;
}

Area* Workspace::aliasOrRaise(std::string_view alias)
{
    // Each miss raises NOALIAS with a retry offered. When the handler answers true, the alias is
    // looked up again, since the handler may have opened it meanwhile. False gives null.
    for (;;) {
        if (const int n = areaOf(alias))
            return area(n);
        if (!raiseStore(gen::NOALIAS, "BASE", 1002,
                        {.operation = std::string(trimmed(alias)), .canRetry = true}))
            return nullptr;
    }
}

Area* Workspace::fieldOrRaise(std::string_view name, const char* operation, int& index)
{
    std::string_view field = name;
    Area* a = nullptr;
    // "CUST->NAME" splits at the first arrow into the alias "CUST", resolved through aliasOrRaise,
    // and the field "NAME". Without an arrow the field is looked up in the current area.
    if (const auto arrow = name.find("->"); arrow != std::string_view::npos) {
        field = name.substr(arrow + 2);
        a = aliasOrRaise(name.substr(0, arrow));
    } else {
        a = currentOrRaise(operation);
    }
    if (!a)
        return nullptr;
    // Retries while the NOVAR handler allows it. On success `index` holds the field's 0-based
    // index.
    for (;;) {
        index = a->fieldIndex(field);
        if (index >= 0)
            return a;
        if (!raiseStore(gen::NOVAR, "BASE", 1003,
                        {.operation = upperCase(trimmed(field)), .canRetry = true}))
            return nullptr;
    }
}

int Workspace::lowestFreeArea() const
{
    // Gives the first number from 1 upward that has no area: with areas 1, 2 and 4, this gives 3.
    int n = 1;
    while (areas_.count(n))
        ++n;
    return n;
}

bool Workspace::used() const { return area(current_) != nullptr; }

std::string Workspace::ALIAS() const
{
    const Area* a = area(current_);
    return a ? a->alias() : std::string{};
}

const std::vector<Field>& Workspace::fields() const
{
    // A static empty list keeps the returned reference valid when no area is in use.
    static const std::vector<Field> none;
    const Area* a = area(current_);
    return a ? a->fields() : none;
}

int Workspace::FIELDPOS(std::string_view name) const
{
    const Area* a = area(current_);
    // Turns the 0-based index into a 1-based position. With no area in use, the result is 0.
    return a ? a->fieldIndex(name) + 1 : 0;
}

std::filesystem::path Workspace::tablePath() const
{
    const Area* a = area(current_);
    return a ? a->table().path() : std::filesystem::path{};
}

// ---- work areas

bool Workspace::DBUSEAREA(bool newArea, const std::string& table, std::optional<std::string> alias,
                          std::optional<bool> shared, bool readOnly)
{
    // In a new area, the lowest free number becomes current. Otherwise the current area is closed
    // first, so it stays empty if the open below fails.
    if (newArea)
        current_ = lowestFreeArea();
    else
        DBCLOSEAREA();
    netErr_ = false;
    // A table whose name differs only in case (CADRE.DBF copied from Windows) is the one meant.
    std::filesystem::path name = withExtension(table, ".dbf");
    // The error_code overload keeps a failing check from throwing. Any miss falls through to a
    // search for a spelling that differs only in case.
    std::error_code missing;
    if (!std::filesystem::exists(name, missing))
        name = existingSpelling(name);
    std::unique_ptr<Table> opened = openTable(name, readOnly, shared.value_or(false));
    if (!opened)
        return false;

    // Without an explicit alias, the file stem is used: cadre.dbf gives CADRE.
    const std::string aliasName = upperCase(trimmed(alias ? *alias : name.stem().string()));
    if (!validAlias(aliasName)) {
        raiseStore(gen::BADALIAS, "DBCMD", 1010, {.operation = aliasName, .canDefault = true});
        return false;
    }
    // On a reserved or already-used alias, the opened table is dropped with `opened` when the
    // function returns, and no area is made.
    if (reservedAlias(aliasName) || areaOf(aliasName) != 0) {
        raiseStore(gen::DUPALIAS, "DBCMD", 1011, {.operation = aliasName, .canDefault = true});
        return false;
    }
    if (change_)
        opened->joinChange(change_.get());
    auto a = std::make_unique<Area>(*this, current_, aliasName, std::move(opened));
    Area* in = a.get();
    // Clears the cache before the map changes. goTop then places the new area on its first record.
    lastArea_ = nullptr;
    areas_[current_] = std::move(a);
    in->goTop();
    return true;
}

void Workspace::DBSELECTAREA(const std::string& aliasOrNumber)
{
    const std::string_view s = trimmed(aliasOrNumber);
    // Numbers of more than five digits become 0, which selects the lowest free area and keeps stoi
    // from overflowing: "12" gives area 12, "123456" the lowest free one.
    if (allDigits(s)) {
        DBSELECTAREA(s.size() > 5 ? 0 : std::stoi(std::string(s)));
        return;
    }
    // A single letter that reservedAlias accepts, other than M, selects by alphabet position: "B"
    // gives area 2.
    if (s.size() == 1 && reservedAlias(upperCase(s)) && upperCase(s) != "M") {
        current_ = upperCase(s)[0] - 'A' + 1;
        return;
    }
    if (Area* a = aliasOrRaise(s))
        current_ = a->number();
}

void Workspace::DBSELECTAREA(int number)
{
    // Negative numbers leave the selection unchanged.
    if (number == 0)
        current_ = lowestFreeArea();
    else if (number > 0)
        current_ = number;
}

void Workspace::DBCLOSEAREA()
{
    const int number = current_;
    Area* a = area(number);
    if (!a)
        return;
    // Free's destructor erases the area even when close raises and throws, so the map never keeps
    // an area half closed. The cache is cleared first.
    struct Free {
        Workspace& ws;
        int number;
        ~Free()
        {
            ws.lastArea_ = nullptr;
            ws.areas_.erase(number);
        }
    } freeAfter{*this, number};
    a->close();
}

bool Workspace::recordBlank() const
{
    const Area* a = area(current_);
    return a && a->blank();
}

void Workspace::DBCOMMIT()
{
    if (Area* a = currentOrRaise("DBCOMMIT"))
        a->commit();
}

void Workspace::DBCOMMITALL()
{
    // A failure's handler may close areas meanwhile.
    std::vector<int> numbers;
    for (const auto& [number, a] : areas_)
        numbers.push_back(number);
    // Each area is looked up again by number, so an area a handler closed meanwhile is simply
    // skipped.
    for (const int number : numbers)
        if (Area* a = area(number))
            a->commit();
}

void Workspace::DBCLOSEALL()
{
    // Makes each remaining area current in turn so that DBCLOSEAREA closes it. Afterwards area 1
    // is selected.
    while (!areas_.empty()) {
        current_ = areas_.begin()->first;
        DBCLOSEAREA();
    }
    current_ = 1;
}

// ---- positioning

void Workspace::DBGOTOP()
{
    if (Area* a = currentOrRaise("DBGOTOP"))
        a->goTop();
}

void Workspace::DBGOBOTTOM()
{
    if (Area* a = currentOrRaise("DBGOBOTTOM"))
        a->goBottom();
}

void Workspace::DBGOTO(long recno)
{
    if (Area* a = currentOrRaise("DBGOTO"))
        a->goTo(recno);
}

void Workspace::DBSKIP(long n)
{
    if (Area* a = currentOrRaise("DBSKIP"))
        a->skip(n);
}

bool Workspace::EOF_() const
{
    // With no area in use, both EOF and BOF report true.
    const Area* a = area(current_);
    return a ? a->eof : true;
}

bool Workspace::BOF() const
{
    const Area* a = area(current_);
    return a ? a->bof : true;
}

bool Workspace::FOUND() const
{
    const Area* a = area(current_);
    return a && a->found;
}

bool Workspace::DELETED() const
{
    const Area* a = area(current_);
    return a && a->deleted();
}

long Workspace::RECNO() const
{
    const Area* a = area(current_);
    return a ? a->recno() : 0;
}

long Workspace::LASTREC() const
{
    const Area* a = area(current_);
    return a ? a->recordCount() : 0;
}

// ---- fields

Value Workspace::FIELDGET(std::string_view name)
{
    int index = -1;
    Area* a = fieldOrRaise(name, "FIELDGET", index);
    return a ? a->get(index) : Value{};
}

void Workspace::FIELDPUT(std::string_view name, const Value& value)
{
    int index = -1;
    if (Area* a = fieldOrRaise(name, "FIELDPUT", index))
        assign(*a, index, value);
}

// A position read outside the current area's fields (or with no area in use):
// the failure raised, and no value.
void Workspace::fieldGetFailed(int position, Value& into)
{
    into = Value{};
    // With no area in use, currentOrRaise raises on its own. With an area, only a position outside
    // 1..fieldCount raises NOVAR.
    Area* a = currentOrRaise("FIELDGET");
    if (a && (position < 1 || position > a->fieldCount()))
        raiseStore(gen::NOVAR, "BASE", 1003, {.operation = std::to_string(position)});
}

Value Workspace::FIELDGET(int position)
{
    const Area* a = area(current_);
    if (a && position >= 1 && position <= a->fieldCount())
        return a->get(position - 1);
    Value none;
    fieldGetFailed(position, none);
    return none;
}

void Workspace::FIELDGET(int position, Value& into)
{
    const Area* a = area(current_);
    // Fills the caller's Value in place through getInto, instead of returning a new one.
    if (a && position >= 1 && position <= a->fieldCount())
        a->getInto(position - 1, into);
    else
        fieldGetFailed(position, into);
}

void Workspace::FIELDPUT(int position, const Value& value)
{
    Area* a = currentOrRaise("FIELDPUT");
    if (!a)
        return;
    if (position < 1 || position > static_cast<int>(a->fields().size())) {
        raiseStore(gen::NOVAR, "BASE", 1003, {.operation = std::to_string(position)});
        return;
    }
    assign(*a, position - 1, value);
}

std::string_view Workspace::fieldBytes(int position) const
{
    const Area* a = area(current_);
    if (!a || position < 1 || position > a->fieldCount())
        return {};
    return a->bytes(position - 1);
}

void Workspace::assign(Area& a, int index, const Value& value)
{
    // A write at end of file is ignored without a raise. A read-only table raises before put is
    // tried.
    if (a.atEnd())
        return;
    if (a.table().readOnly()) {
        raiseWriteNotAllowed();
        return;
    }
    const std::string& name = a.fields()[static_cast<std::size_t>(index)].name;
    // Turns put's outcome into DATATYPE or DATAWIDTH, naming the field. Other outcomes raise
    // nothing.
    switch (a.put(index, value)) {
    case Area::Put::TypeMismatch:
        raiseStore(gen::DATATYPE, "DBFNTX", 1020, {.operation = name, .canDefault = true});
        break;
    case Area::Put::TooWide:
        raiseStore(gen::DATAWIDTH, "DBFNTX", 1021, {.operation = name, .canDefault = true});
        break;
    default:
        break;
    }
}

// ---- filters

void Workspace::DBSETFILTER(Condition condition, std::string text)
{
    if (Area* a = currentOrRaise("DBSETFILTER")) {
        a->filter = std::move(condition);
        a->filterText = std::move(text);
        // A filter without a key clears any earlier key with index -1.
        a->setFilterKey(-1, {});
    }
}

void Workspace::DBSETFILTER(Condition condition, std::string text, FilterKey key)
{
    if (Area* a = currentOrRaise("DBSETFILTER")) {
        a->filter = std::move(condition);
        a->filterText = std::move(text);
        // The key's field is resolved by name in the current area when the filter is set.
        a->setFilterKey(a->fieldIndex(key.field), std::move(key.text));
    }
}

void Workspace::DBCLEARFILTER()
{
    if (Area* a = currentOrRaise("DBCLEARFILTER")) {
        a->filter = {};
        a->filterText.clear();
        a->setFilterKey(-1, {});
    }
}

std::string Workspace::DBFILTER() const
{
    const Area* a = area(current_);
    return a ? a->filterText : std::string{};
}

bool Workspace::passesFilter()
{
    Area* a = area(current_);
    return a && a->passesFilter();
}

// ---- locks, settings

bool Workspace::RLOCK() { return currentOrRaise("RLOCK") != nullptr; }

void Workspace::DBUNLOCK()
{
    // Only an area that holds the append lock is flushed. Otherwise nothing happens.
    if (Area* a = area(current_); a && a->holdsAppendLock)
        a->flush();
}

bool Workspace::NETERR(bool value)
{
    // Stores the new flag and returns the one it replaces.
    const bool previous = netErr_;
    netErr_ = value;
    return previous;
}

Value Workspace::SET(int which, const Value& newValue)
{
    // Returns the setting's previous value. Values of the wrong type leave the setting as it was.
    // DELETED takes a bool or "ON"/"OFF" in any case, with spaces around it. Unknown settings
    // return None and change nothing.
    switch (which) {
    case setting::DATEFORMAT: {
        Value previous = dateFormat_;
        if (const auto* text = std::get_if<std::string>(&newValue))
            dateFormat_ = *text;
        return previous;
    }
    case setting::DELETED: {
        Value previous = deletedHidden_;
        if (const auto* flag = std::get_if<bool>(&newValue))
            deletedHidden_ = *flag;
        else if (const auto* text = std::get_if<std::string>(&newValue)) {
            const std::string word = upperCase(trimmed(*text));
            if (word == "ON" || word == "OFF")
                deletedHidden_ = word == "ON";
        }
        return previous;
    }
    default:
        return None{};
    }
}

// Makes the alias's area current for this object's lifetime. ok_ tells whether the alias was
// found. The earlier selection comes back on destruction either way.
Workspace::Scope::Scope(Workspace& ws, std::string_view alias) : ws_(ws), previous_(ws.current_)
{
    Area* a = ws.aliasOrRaise(alias);
    ok_ = a != nullptr;
    if (a)
        ws.current_ = a->number();
}

Workspace::Scope::~Scope() { ws_.current_ = previous_; }


}  // namespace store
