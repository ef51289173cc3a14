// The work areas of the record store and every operation on them.
//
// Operations carry the names by which the windows call them. Failures are
// handed to the installed failure handler (store/failure.h) and the operation
// acts on the answer: retry where allowed, otherwise it gives up with its
// failure result (false, a blank value, or no change).
#pragma once

#include "store/runtime_types.h"
#include "store/field.h"
#include "store/history.h"
#include "store/strict_read.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace store {

class Area;
namespace change_journal {
class ChangeJournal;
}

// What an import found and built, between the check and the replacement
// (Workspace::prepareImport, commitImport, discardImport).
struct ImportPlan {
    ImportCheck check;
    // What the import writes into the history (history.h), put in place
    // together with the table; none: the table alone.
    std::vector<HistoryEntry> history{};
    Moment when{};
    SourceSummary source;
    std::filesystem::path prepared;  // the new table beside the old one; empty when none
    long tableLive = 0;              // the table's records not marked deleted, before the import
    long distinct = 0;               // distinct values of the field named to prepareImport
    bool ok() const { return check.ok() && !prepared.empty(); }
};

using Condition = std::function<bool()>;
using Action = std::function<void()>;
// A key expression, evaluated with the indexed area current.
using KeyExpression = std::function<Value()>;

// What a filter needs of a record before its condition is worth asking: the
// field `field`, blanks trimmed, holds the text `text()` gives at that moment
// (trimmed too). A walk under such a filter visits only the records that
// hold it, found through the field's values kept in memory, so its cost
// follows the records that pass rather than the table's size. The condition
// still decides; it must pass no record the key leaves out.
struct FilterKey {
    std::string field;
    std::function<std::string()> text;
};

// Records counted on the walk that builds an order (DBCREATEINDEX): those a
// walk without a filter visits (SET DELETED heeded) whose field `field`
// passes `counts`, given the field's stored bytes; an empty `field` gives it
// the whole record after its deletion mark. With `keepRecords` their record
// numbers are kept too, ascending.
struct RecordTally {
    std::string field;
    std::function<bool(std::string_view)> counts;
    long count = 0;
    bool keepRecords = false;
    std::vector<long> records{};
};

// Setting numbers for SET.
namespace setting {
inline constexpr int DATEFORMAT = 4;  // text such as "dd/mm/yyyy"; engine default "mm/dd/yy"
inline constexpr int DELETED = 11;    // records marked deleted hidden; engine default off
}

class Workspace {
public:
    Workspace();
    ~Workspace();  // closes every area (as DBCLOSEALL)
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // ---- work areas
    // Opens `table` (".dbf" added without an extension, relative to the current folder).
    // shared unset: exclusive use. True when opened.
    bool DBUSEAREA(bool newArea, const std::string& table, std::optional<std::string> alias = {},
                   std::optional<bool> shared = {}, bool readOnly = false);
    // An alias, or a digit string ("1") selecting that area number, in use or free.
    void DBSELECTAREA(const std::string& aliasOrNumber);
    void DBSELECTAREA(int area);
    void DBCLOSEAREA();
    void DBCLOSEALL();  // area 1 becomes current
    // Writes the current area's pending record and header and commits its
    // file to the disk, so that what was written survives a power cut.
    void DBCOMMIT();
    // DBCOMMIT on every area in use: what a window calls when the user saves.
    void DBCOMMITALL();

    int currentArea() const { return current_; }  // SELECT()
    bool used() const;                             // the current area holds a table
    std::string ALIAS() const;                     // the current area's alias, "" when free
    // Area number of an open alias (any case), 0 when none.
    int areaOf(std::string_view alias) const;

    // Structure of the current area's table (empty when free).
    const std::vector<Field>& fields() const;
    int FIELDPOS(std::string_view name) const;  // 1-based, 0 when absent
    std::filesystem::path tablePath() const;

    // ---- positioning
    void DBGOTOP();
    void DBGOBOTTOM();
    void DBGOTO(long recno);
    void DBSKIP(long n = 1);

    // On a free area these queries answer quietly (EOF and BOF true, FOUND and
    // DELETED false, 0); the operations above raise "Workarea not in use".
    // EOF is a C macro, hence the trailing underscore.
    bool EOF_() const;
    bool BOF() const;
    bool FOUND() const;
    bool DELETED() const;
    // True when every field of the current record is blank: a record appended
    // and never filled in. False at the end position and on a free area.
    bool recordBlank() const;
    long RECNO() const;     // 0 on a free area
    long LASTREC() const;   // 0 on a free area
    long RECCOUNT() const { return LASTREC(); }

    // ---- fields
    // `name` is a field of the current area, or "ALIAS->FIELD" of another area
    // (the current area does not change). Names match without regard to case.
    Value FIELDGET(std::string_view name);
    void FIELDPUT(std::string_view name, const Value& value);
    // By 1-based position in the current area (fast path, no name lookup).
    Value FIELDGET(int position);
    void FIELDPUT(int position, const Value& value);
    // FIELDGET into an existing value: a walk that keeps one value per field
    // reads text without allocating once the value holds text of that width.
    void FIELDGET(int position, Value& into);
    // The stored bytes of a field of the current record, without a copy; valid
    // until the area moves or is assigned. Empty on a free area or a bad position.
    std::string_view fieldBytes(int position) const;

    // ---- records
    bool DBAPPEND();
    void DBDELETE();
    void DBRECALL();
    void DBPACK();  // __DBPACK
    void DBZAP();   // __DBZAP
    // __DBAPP: appends the live records of another table file, fields paired by name
    // (`fieldNames` empty: all). False when the source could not be opened, shares
    // no field, or an append was refused; an empty source gives true.
    bool DBAPP(const std::string& sourceFile, const std::vector<std::string>& fieldNames = {});
    void DBLOCATE(const Condition& condition);  // __DBLOCATE
    // The same, asking `condition` only about the records whose field holds
    // the key's text (FilterKey: the condition must pass no other), in the
    // area's sequence; on an area with a filter, a plain __DBLOCATE.
    void DBLOCATE(const Condition& condition, FilterKey key);

    // ---- changes over several records
    // Makes every record written while it lives, in any area and any table of
    // one folder, one step: after a kill, a power cut or a failed write at any
    // moment, every one of those records is as before the change or every one
    // is as after it (change_journal.h says how). Pending records are written
    // on their own first. Changes nest: an inner one joins the outer one.
    //
    //     store::Workspace::Change change(ws);
    //     ... FIELDPUT, DBDELETE, DBAPPEND, DBEVAL in any areas ...
    //     if (!change.commit()) ...  // failed: raised, and nothing of it is left
    //
    // A pack, an empty or a replacement of a table's records is a step of its
    // own: it is not taken into a change.
    class Change {
    public:
        explicit Change(Workspace& ws);
        // Without a commit, what was written goes back as it was before.
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;
        // Writes what is pending, syncs every table and then closes the change
        // in one synced write: true once all of it is on the disk. False (the
        // failure raised) when a write failed: every record is back as before.
        bool commit();

    private:
        Workspace& ws_;
        bool open_ = true;
    };

    // ---- imports
    // Whether the live records of `sourceFile` can replace the current area's
    // records: it is not the area's own file, and it reads strictly as records
    // of the area's table (strict_read.h). Raises nothing.
    ImportCheck checkImportSource(const std::string& sourceFile);
    // Reads `sourceFile` strictly into a new table beside the current area's,
    // counting the distinct values of `distinctField` (blank: none) among the
    // records it brings. Changes nothing the user sees: a refused file gives
    // the check's problem and no prepared table; a failure to write the new
    // table (a full disk) is raised as a write error naming the area's table.
    // `progress`, when given, hears how far the reading has come (0 to 1).
    ImportPlan prepareImport(const std::string& sourceFile, const std::string& distinctField = {},
                             const std::function<void(double)>& progress = {});
    // Puts a prepared table in the current area's table's place, after a
    // dated copy of the table as it stands (dated_copies.h); a failure to make
    // the copy is raised as a write error and leaves the table as it was.
    bool commitImport(ImportPlan& plan);
    // Removes what prepareImport made.
    void discardImport(ImportPlan& plan);
    // The current area's table's layout, named `name` for messages.
    TableLayout layout(const std::string& name) const;
    // Makes a dated copy of the current area's table; a failure is raised as a
    // write error (false).
    bool keepDatedCopy();
    // Whether packs keep a dated copy of the table before they remove records
    // (off until the program turns it on).
    void setDatedCopies(bool on) { datedCopies_ = on; }
    // Replaces the current area's records by the live records of `sourceFile`,
    // fields paired by name, in one step: the new table is built beside the old
    // one and put in its place, so a process ended at any moment leaves the old
    // table or the new one. Check the source first: a failure on the way is
    // raised, and the old table is then left as it was.
    bool DBREPLACEFROM(const std::string& sourceFile);
    void DBEVAL(const Action& action, const Condition& condition = {});

    // ---- filters
    void DBSETFILTER(Condition condition, std::string text);
    void DBSETFILTER(Condition condition, std::string text, FilterKey key);
    void DBCLEARFILTER();
    std::string DBFILTER() const;
    // Whether the current record passes the current area's filter (true without one).
    bool passesFilter();

    // ---- locks and the network-error flag
    bool RLOCK();
    void DBUNLOCK();
    bool NETERR() const { return netErr_; }
    bool NETERR(bool value);  // sets the flag, returns the previous value

    // ---- settings: returns the previous value. DATEFORMAT takes text; DELETED
    // takes "ON"/"OFF" (either case) or a bool and returns a bool.
    Value SET(int which, const Value& newValue = None{});
    const std::string& dateFormat() const { return dateFormat_; }
    bool deletedHidden() const { return deletedHidden_; }
    std::string DTOC(Date d) const { return formatDate(d, dateFormat_); }
    Date CTOD(std::string_view text) const { return parseDate(text, dateFormat_); }

    // ---- orders
    // Builds an order on the current area into the index file `bag` (".ntx" added
    // without an extension, in the current folder) and makes it controlling.
    // `key` empty: `keyText` is taken as a field name.
    void DBCREATEINDEX(const std::string& bag, const std::string& keyText, KeyExpression key = {});
    // The same, counting `tally` on the way (an unknown field counts nothing).
    void DBCREATEINDEX(const std::string& bag, const std::string& keyText, KeyExpression key, RecordTally& tally);
    void DBCLEARINDEX();
    bool DBSEEK(const Value& key);
    // DBSEEK of a text in a text order, letters taken as a search takes them
    // (runtime::searchLetter): the first visible record whose key begins with
    // `text` in any case, with or without the letters' marks. With
    // `pastLeadingBlanks`, whose key does so once its leading blanks are
    // trimmed.
    bool seekLike(std::string_view text, bool pastLeadingBlanks = false);
    // The walk that builds the current area's next order (DBCREATEINDEX)
    // learns its records by the field `field` as well, so that the first walk
    // under a filter keyed on that field (FilterKey) reads no record to find
    // them. An unknown field: none.
    void learnRecordsBy(std::string_view field);
    // Whether a record of the current area's table is marked deleted; known
    // without reading the table once an order was built or a list counted its
    // rows, else found by one walk over it. False on a free area.
    bool holdsDeleted();
    int INDEXORD() const;
    Value ORDKEYVAL();
    long ORDKEYNO();     // counts every entry, hidden records included
    long ORDKEYCOUNT();  // idem
    std::string indexKeyText() const;  // "" without a controlling order

    // Makes the area of `alias` current for the life of the object and the
    // earlier area current again afterwards: ALIAS->( ... ).
    class Scope {
    public:
        Scope(Workspace& ws, std::string_view alias);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        bool ok() const { return ok_; }  // false when the alias did not resolve

    private:
        Workspace& ws_;
        int previous_;
        bool ok_;
    };

    // Runs `body` with the area of `alias` current, then restores the earlier area.
    // When the alias does not resolve, `body` does not run (a default result).
    template <class F>
    auto in(std::string_view alias, F&& body) -> decltype(body())
    {
        Scope scope(*this, alias);
        if constexpr (std::is_void_v<decltype(body())>) {
            if (scope.ok())
                body();
        } else {
            return scope.ok() ? body() : decltype(body()){};
        }
    }

private:
    friend class Area;

    Area* area(int number) const
    {
        return lastArea_ && number == lastNumber_ ? lastArea_ : findArea(number);
    }
    Area* findArea(int number) const;
    Area* currentOrRaise(const char* operation)
    {
        if (Area* a = area(current_))
            return a;
        return raiseNoTable(operation);
    }
    Area* raiseNoTable(const char* operation);
    void fieldGetFailed(int position, Value& into);
    Area* aliasOrRaise(std::string_view alias);
    Area* fieldOrRaise(std::string_view name, const char* operation, int& index);
    void assign(Area& a, int index, const Value& value);
    int lowestFreeArea() const;
    void buildIndex(const std::string& bag, const std::string& keyText, KeyExpression key, RecordTally* tally);

    bool commitWithHistory(ImportPlan& plan);
    void beginChange();
    bool endChange(bool keep);
    void undoChange();

    std::map<int, std::unique_ptr<Area>> areas_;
    // The area found last by area(): a walk asks for the same one per field.
    // Forgotten whenever an area is added or removed.
    mutable int lastNumber_ = 0;
    mutable Area* lastArea_ = nullptr;
    std::unique_ptr<change_journal::ChangeJournal> change_;
    int changeDepth_ = 0;
    int current_ = 1;
    bool netErr_ = false;
    bool deletedHidden_ = false;
    bool datedCopies_ = false;
    std::string dateFormat_ = "mm/dd/yy";
};

// __COPYFILE: copies a file byte for byte in 8192-byte blocks, the source opened
// shared for reading. The copy is written beside the target and synced, then
// put in its place in one step: a copy cut short at any moment leaves the
// target as it was. True on success.
bool COPYFILE(const std::string& source, const std::string& target);
// Several copies as COPYFILE makes them, each (source, target); none is put in
// place before every one is whole, so a failure leaves every target as it was.
// Targets in one folder are put in place together (replace_together.h): a
// process ended between their renames leaves a journal there, and the next
// COPYFILES into that folder (or a settle of it) finishes the set first.
bool COPYFILES(const std::vector<std::pair<std::string, std::string>>& copies);

// True when another program (or another open here) holds `path` so that a copy
// onto it would be refused. Raises nothing.
bool fileHeldElsewhere(const std::string& path);

}  // namespace store
