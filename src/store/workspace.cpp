#include "store/workspace.h"

#include "store/area.h"
#include "store/raise.h"

#include <system_error>

namespace store {

namespace {
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::string upperCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool validAlias(std::string_view alias)
{
    if (alias.empty() || !(isLetter(alias.front()) || alias.front() == '_'))
        return false;
    for (char c : alias)
        if (!(isLetter(c) || isDigit(c) || c == '_'))
            return false;
    return true;
}

// A, B, ... K name the areas 1 to 11; M is kept for the caller's variables.
bool reservedAlias(std::string_view alias)
{
    return alias.size() == 1 && ((alias[0] >= 'A' && alias[0] <= 'K') || alias[0] == 'M');
}

bool allDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!isDigit(c))
            return false;
    return true;
}

std::filesystem::path withExtension(const std::string& name, const char* extension)
{
    std::filesystem::path p(name);
    if (!p.has_extension())
        p += extension;
    return p;
}

// File names compare without regard to case: an existing file whose name
// differs only in case is the one meant.
std::filesystem::path existingSpelling(const std::filesystem::path& p)
{
    std::error_code ec;
    const std::filesystem::path folder = p.parent_path().empty() ? "." : p.parent_path();
    const std::string wanted = upperCase(p.filename().string());
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (upperCase(it->path().filename().string()) == wanted)
            return p.parent_path() / it->path().filename();
    return p;
}

// Opens a table file, raising the open failures; null when given up.
std::unique_ptr<Table> openTable(const std::filesystem::path& name, bool readOnly, bool shared)
{
    for (;;) {
        Table::OpenResult res = Table::open(name, readOnly, shared);
        bool retry = false;
        switch (res.status) {
        case Table::OpenStatus::Opened:
            return std::move(res.table);
        case Table::OpenStatus::OsError:
            retry = raiseStore(gen::OPEN, "DBFNTX", 1001,
                               {.fileName = name.string(), .osCode = res.osCode, .canRetry = true,
                                .canDefault = true});
            break;
        case Table::OpenStatus::BadHeader:
            retry = raiseStore(gen::CORRUPTION, "DBFNTX", 1012,
                               {.fileName = name.string(), .osCode = res.osCode, .canRetry = true,
                                .canDefault = true});
            break;
        case Table::OpenStatus::BadFieldType:
            retry = raiseStore(gen::CORRUPTION, "DBFNTX", 1012,
                               {.fileName = name.string(), .canDefault = true});
            break;
        }
        if (!retry)
            return nullptr;
    }
}

void raiseWriteNotAllowed()
{
    raiseStore(gen::READONLY, "DBFNTX", 1025, {});
}
}  // namespace

Workspace::Workspace() = default;

Workspace::~Workspace()
{
    try {
        DBCLOSEALL();
    } catch (...) {
        // A handler that throws (tests) must not escape a destructor.
    }
}

Area* Workspace::area(int number) const
{
    const auto it = areas_.find(number);
    return it == areas_.end() ? nullptr : it->second.get();
}

Area* Workspace::currentOrRaise(const char* operation)
{
    if (Area* a = area(current_))
        return a;
    raiseStore(gen::NOTABLE, "DBCMD", 2001, {.operation = operation});
    return nullptr;
}

int Workspace::areaOf(std::string_view alias) const
{
    const std::string wanted = upperCase(trimmed(alias));
    for (const auto& [number, a] : areas_)
        if (a->alias() == wanted)
            return number;
    return 0;
}

Area* Workspace::aliasOrRaise(std::string_view alias)
{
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
    if (const auto arrow = name.find("->"); arrow != std::string_view::npos) {
        field = name.substr(arrow + 2);
        a = aliasOrRaise(name.substr(0, arrow));
    } else {
        a = currentOrRaise(operation);
    }
    if (!a)
        return nullptr;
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
    static const std::vector<Field> none;
    const Area* a = area(current_);
    return a ? a->fields() : none;
}

int Workspace::FIELDPOS(std::string_view name) const
{
    const Area* a = area(current_);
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
    if (newArea)
        current_ = lowestFreeArea();
    else
        DBCLOSEAREA();
    netErr_ = false;
    const std::filesystem::path name = withExtension(table, ".dbf");
    std::unique_ptr<Table> opened = openTable(name, readOnly, shared.value_or(false));
    if (!opened)
        return false;

    const std::string aliasName = upperCase(trimmed(alias ? *alias : name.stem().string()));
    if (!validAlias(aliasName)) {
        raiseStore(gen::BADALIAS, "DBCMD", 1010, {.operation = aliasName, .canDefault = true});
        return false;
    }
    if (reservedAlias(aliasName) || areaOf(aliasName) != 0) {
        raiseStore(gen::DUPALIAS, "DBCMD", 1011, {.operation = aliasName, .canDefault = true});
        return false;
    }
    auto a = std::make_unique<Area>(*this, current_, aliasName, std::move(opened));
    Area* in = a.get();
    areas_[current_] = std::move(a);
    in->goTop();
    return true;
}

void Workspace::DBSELECTAREA(const std::string& aliasOrNumber)
{
    const std::string_view s = trimmed(aliasOrNumber);
    if (allDigits(s)) {
        DBSELECTAREA(s.size() > 5 ? 0 : std::stoi(std::string(s)));
        return;
    }
    if (s.size() == 1 && reservedAlias(upperCase(s)) && upperCase(s) != "M") {
        current_ = upperCase(s)[0] - 'A' + 1;
        return;
    }
    if (Area* a = aliasOrRaise(s))
        current_ = a->number();
}

void Workspace::DBSELECTAREA(int number)
{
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
    struct Free {
        std::map<int, std::unique_ptr<Area>>& areas;
        int number;
        ~Free() { areas.erase(number); }
    } freeAfter{areas_, number};
    a->close();
}

void Workspace::DBCLOSEALL()
{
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

Value Workspace::FIELDGET(int position)
{
    Area* a = currentOrRaise("FIELDGET");
    if (!a)
        return {};
    if (position < 1 || position > static_cast<int>(a->fields().size())) {
        raiseStore(gen::NOVAR, "BASE", 1003, {.operation = std::to_string(position)});
        return {};
    }
    return a->get(position - 1);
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
    if (!a || position < 1 || position > static_cast<int>(a->fields().size()))
        return {};
    return a->bytes(position - 1);
}

void Workspace::assign(Area& a, int index, const Value& value)
{
    if (a.atEnd())
        return;
    if (a.table().readOnly()) {
        raiseWriteNotAllowed();
        return;
    }
    const std::string& name = a.fields()[static_cast<std::size_t>(index)].name;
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

// ---- records

bool Workspace::DBAPPEND()
{
    Area* a = currentOrRaise("DBAPPEND");
    if (!a)
        return false;
    netErr_ = false;
    if (a->table().readOnly()) {
        raiseWriteNotAllowed();
        return false;
    }
    if (!a->flush())
        return false;
    if (a->table().shared()) {
        if (!a->table().tryLockAppend()) {
            raiseStore(gen::APPENDLOCK, "DBFNTX", 1024, {.canDefault = true});
            return false;
        }
        a->holdsAppendLock = true;
        int osCode = 0;
        a->table().recount(osCode);  // others may have appended meanwhile
    }
    a->append();
    return true;
}

void Workspace::DBDELETE()
{
    Area* a = currentOrRaise("DBDELETE");
    if (!a || a->atEnd())
        return;
    if (a->table().readOnly()) {
        raiseWriteNotAllowed();
        return;
    }
    a->markDeleted(true);
}

void Workspace::DBRECALL()
{
    Area* a = currentOrRaise("DBRECALL");
    if (!a || a->atEnd())
        return;
    if (a->table().readOnly()) {
        raiseWriteNotAllowed();
        return;
    }
    a->markDeleted(false);
}

namespace {
// Pack and empty need the table to themselves and writable.
bool mayRewrite(Area& a)
{
    if (a.table().shared()) {
        raiseStore(gen::SHARED, "DBFNTX", 1023, {});
        return false;
    }
    if (a.table().readOnly()) {
        raiseWriteNotAllowed();
        return false;
    }
    return true;
}
}  // namespace

void Workspace::DBPACK()
{
    Area* a = currentOrRaise("__DBPACK");
    if (!a || !mayRewrite(*a) || !a->flush())
        return;
    long removed = 0;
    int osCode = 0;
    if (!a->table().pack(removed, osCode))
        raiseStore(gen::WRITE, "DBFNTX", 1011, {.fileName = a->table().name().string(), .osCode = osCode});
    a->afterRewrite();
    a->goTop();
}

void Workspace::DBZAP()
{
    Area* a = currentOrRaise("__DBZAP");
    if (!a || !mayRewrite(*a) || !a->flush())
        return;
    int osCode = 0;
    if (!a->table().zap(osCode))
        raiseStore(gen::WRITE, "DBFNTX", 1011, {.fileName = a->table().name().string(), .osCode = osCode});
    a->afterRewrite();
    a->goTop();
}

bool Workspace::DBAPP(const std::string& sourceFile, const std::vector<std::string>& fieldNames)
{
    Area* a = currentOrRaise("__DBAPP");
    if (!a)
        return false;
    const int target = a->number();
    netErr_ = false;
    const std::filesystem::path name = withExtension(sourceFile, ".dbf");
    std::unique_ptr<Table> source = openTable(name, true, true);
    if (!source)
        return false;

    struct Pair {
        std::size_t from;
        int to;
    };
    std::vector<Pair> pairs;
    const auto& sourceFields = source->fields();
    for (std::size_t i = 0; i < sourceFields.size(); ++i) {
        if (!fieldNames.empty()) {
            bool listed = false;
            for (const std::string& n : fieldNames)
                listed = listed || upperCase(trimmed(n)) == sourceFields[i].name;
            if (!listed)
                continue;
        }
        const int to = a->fieldIndex(sourceFields[i].name);
        if (to >= 0)
            pairs.push_back({i, to});
    }
    if (pairs.empty())
        return false;

    std::vector<char> record(static_cast<std::size_t>(source->recordLength()));
    for (long r = 1; r <= source->recordCount(); ++r) {
        int osCode = 0;
        if (!source->read(r, record.data(), osCode)) {
            raiseStore(gen::READ, "DBFNTX", 1010, {.fileName = name.string(), .osCode = osCode});
            return false;
        }
        if (deletedHidden_ && record[0] == '*')
            continue;
        current_ = target;
        if (!DBAPPEND())
            return false;
        a = area(target);
        if (!a)
            return false;
        for (const Pair& p : pairs)
            assign(*a, p.to, fieldValue(sourceFields[p.from], record.data()));
    }
    return true;
}

void Workspace::DBLOCATE(const Condition& condition)
{
    Area* a = currentOrRaise("__DBLOCATE");
    if (!a)
        return;
    const int number = a->number();
    a->goTop();
    while (a && !a->eof) {
        if (condition()) {
            if ((a = area(number)))
                a->found = true;
            return;
        }
        if ((a = area(number)))
            a->skip(1);
    }
}

void Workspace::DBEVAL(const Action& action, const Condition& condition)
{
    Area* a = currentOrRaise("DBEVAL");
    if (!a)
        return;
    const int number = a->number();
    a->goTop();
    while (a && !a->eof) {
        if (!condition || condition())
            action();
        if ((a = area(number)))
            a->skip(1);
    }
}

// ---- filters

void Workspace::DBSETFILTER(Condition condition, std::string text)
{
    if (Area* a = currentOrRaise("DBSETFILTER")) {
        a->filter = std::move(condition);
        a->filterText = std::move(text);
    }
}

void Workspace::DBCLEARFILTER()
{
    if (Area* a = area(current_)) {
        a->filter = {};
        a->filterText.clear();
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
    if (Area* a = area(current_); a && a->holdsAppendLock)
        a->flush();
}

bool Workspace::NETERR(bool value)
{
    const bool previous = netErr_;
    netErr_ = value;
    return previous;
}

Value Workspace::SET(int which, const Value& newValue)
{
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

// ---- orders

void Workspace::DBCREATEINDEX(const std::string& bag, const std::string& keyText, KeyExpression key)
{
    Area* a = currentOrRaise("DBCREATEINDEX");
    if (!a || !a->flush())
        return;
    int field = -1;
    if (!key) {
        for (;;) {
            field = a->fieldIndex(keyText);
            if (field >= 0)
                break;
            if (!raiseStore(gen::NOVAR, "BASE", 1003,
                            {.operation = upperCase(trimmed(keyText)), .canRetry = true}))
                return;
        }
    }
    const std::filesystem::path name = withExtension(bag, ".ntx");
    std::error_code ec;
    std::filesystem::path path = existingSpelling(std::filesystem::absolute(name, ec));
    if (a->order() && upperCase(a->orderPath().string()) == upperCase(path.string()))
        a->clearOrder();
    for (;;) {
        int osCode = 0;
        fs::File file = fs::File::create(path, osCode);
        if (file.isOpen()) {
            a->buildOrder(std::move(file), path, keyText, std::move(key), field);
            return;
        }
        if (!raiseStore(gen::CREATE, "DBFNTX", 1006,
                        {.fileName = name.string(), .osCode = osCode, .canRetry = true, .canDefault = true}))
            return;
    }
}

void Workspace::DBCLEARINDEX()
{
    if (Area* a = area(current_))
        a->clearOrder();
}

bool Workspace::DBSEEK(const Value& key)
{
    Area* a = currentOrRaise("DBSEEK");
    if (!a || !a->flush())
        return false;
    if (!a->order()) {
        raiseStore(gen::NOORDER, "DBFNTX", 1201, {.canDefault = true});
        return false;
    }
    return a->seek(key);
}

int Workspace::INDEXORD() const
{
    Area* a = area(current_);
    return a && a->order() ? 1 : 0;
}

Value Workspace::ORDKEYVAL()
{
    Area* a = area(current_);
    return a ? a->currentKey() : Value{};
}

long Workspace::ORDKEYNO()
{
    Area* a = area(current_);
    if (!a)
        return 0;
    if (!a->order())
        return a->recno();
    const long place = a->atEnd() ? 0 : a->order()->position(a->recno());
    return place == 0 ? a->order()->size() + 1 : place;
}

long Workspace::ORDKEYCOUNT()
{
    Area* a = area(current_);
    if (!a)
        return 0;
    return a->order() ? a->order()->size() : a->recordCount();
}

std::string Workspace::indexKeyText() const
{
    Area* a = area(current_);
    return a && a->order() ? a->orderKeyText() : std::string{};
}

Workspace::Scope::Scope(Workspace& ws, std::string_view alias) : ws_(ws), previous_(ws.current_)
{
    Area* a = ws.aliasOrRaise(alias);
    ok_ = a != nullptr;
    if (a)
        ws.current_ = a->number();
}

Workspace::Scope::~Scope() { ws_.current_ = previous_; }

Workspace& workspace()
{
    static Workspace ws;
    return ws;
}

}  // namespace store
