#include "exercise_table.h"

#include "store/workspace.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using namespace store;

namespace storefuzz {

namespace {
void writeFile(const char* name, std::string_view bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A small well-formed table with fields that the register tables also have,
// so that an append-from pairs some of them by name.
std::string targetTable()
{
    struct Col {
        const char* name;
        char type;
        int width, decimals;
    };
    const Col cols[] = {{"NUME", 'C', 40, 0},   {"CODSC", 'N', 6, 0},     {"CNP", 'C', 13, 0},
                        {"VECHIME", 'N', 5, 2}, {"STAREACIV", 'L', 1, 0}, {"INTRODUS", 'D', 8, 0}};
    const int count = static_cast<int>(std::size(cols));
    const int headerLength = 32 + 32 * count + 1;
    int recordLength = 1;
    for (const Col& c : cols)
        recordLength += c.width;
    std::string out(static_cast<std::size_t>(headerLength), '\0');
    out[0] = 0x03;
    out[8] = static_cast<char>(headerLength & 0xFF);
    out[9] = static_cast<char>(headerLength >> 8);
    out[10] = static_cast<char>(recordLength & 0xFF);
    out[11] = static_cast<char>(recordLength >> 8);
    for (int i = 0; i < count; ++i) {
        char* d = out.data() + 32 + 32 * i;
        std::copy_n(cols[i].name, std::char_traits<char>::length(cols[i].name), d);
        d[11] = cols[i].type;
        d[16] = static_cast<char>(cols[i].width);
        d[17] = static_cast<char>(cols[i].decimals);
    }
    out[static_cast<std::size_t>(headerLength - 1)] = 0x0D;
    out += '\x1A';
    return out;
}

// Reads every field of every visible record, forward and back, with a bound on
// the steps so that a walk that never ends is caught as a hang.
void walk(Workspace& ws)
{
    const long bound = ws.LASTREC() + 2;
    const int fields = static_cast<int>(ws.fields().size());
    long steps = 0;
    for (ws.DBGOTOP(); !ws.EOF_() && steps <= bound; ws.DBSKIP(), ++steps) {
        for (int i = 1; i <= fields; ++i) {
            ws.FIELDGET(i);
            ws.fieldBytes(i);
        }
        ws.ORDKEYVAL();
        ws.ORDKEYNO();
    }
    if (steps > bound)
        __builtin_trap();
    steps = 0;
    for (ws.DBGOBOTTOM(); !ws.BOF() && !ws.EOF_() && steps <= bound; ws.DBSKIP(-1), ++steps)
        ws.FIELDGET(1);
    if (steps > bound)
        __builtin_trap();
    ws.DBGOTO(0);
    ws.DBGOTO(ws.LASTREC() / 2 + 1);
    ws.DBSKIP(3);
    ws.DBSKIP(-5);
    ws.DBGOTO(ws.LASTREC() + 7);
    ws.DBSKIP(-1);
}

// A value of the field's own type, and one of another type.
Value sampleOf(const Field& f, long n)
{
    switch (f.type) {
    case 'N':
        return static_cast<double>(n * 37 % 1000) / 10.0 - 3.0;
    case 'L':
        return n % 2 == 0;
    case 'D':
        return Date{1990 + static_cast<int>(n % 40), 1 + static_cast<int>(n % 12), 1 + static_cast<int>(n % 28)};
    default:
        return std::string("POPESCU ION ") + std::to_string(n);
    }
}

void seekAround(Workspace& ws)
{
    ws.DBGOTOP();
    const Value key = ws.ORDKEYVAL();
    ws.DBSEEK(key);
    if (isText(key)) {
        const std::string text = textOf(key);
        for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{3}, text.size(), text.size() + 1})
            ws.DBSEEK(text.substr(0, std::min(n, text.size())) + (n > text.size() ? "Z" : ""));
    }
    ws.DBSEEK(Value{1.0});
    ws.DBSEEK(Value{std::string("POP")});
    ws.DBSEEK(Value{});
    ws.ORDKEYCOUNT();
}

void exerciseOpen(Workspace& ws)
{
    walk(ws);
    const std::vector<Field> fields = ws.fields();

    // Orders on a few fields, each walked and searched.
    for (std::size_t i = 0; i < fields.size() && i < 4; ++i) {
        ws.DBCREATEINDEX("k", fields[i].name);
        walk(ws);
        seekAround(ws);
    }

    // A filter on the first field, then locate and evaluate under it.
    ws.DBSETFILTER([&ws] { return ws.fieldBytes(1).substr(0, 1) < "M"; }, "FIELD1 < 'M'");
    walk(ws);
    long visited = 0;
    ws.DBEVAL([&visited] { ++visited; });
    ws.DBLOCATE([&ws] { return ws.RECNO() % 3 == 0; });
    ws.DBCLEARFILTER();

    // Every second record marked deleted, then packed.
    for (long r = 2; r <= ws.LASTREC(); r += 2) {
        ws.DBGOTO(r);
        ws.DBDELETE();
    }
    ws.DBPACK();
    walk(ws);

    // Appends with values of the right type and of a wrong one.
    for (long n = 0; n < 3; ++n) {
        ws.DBAPPEND();
        for (std::size_t i = 0; i < fields.size(); ++i)
            ws.FIELDPUT(static_cast<int>(i + 1), sampleOf(fields[i], n + static_cast<long>(i)));
        ws.FIELDPUT(1, Value{});
        ws.DBSKIP();
    }
    ws.DBCLEARINDEX();
    walk(ws);
}
}  // namespace

void exerciseTable(std::string_view bytes)
{
    writeFile("in.dbf", bytes);
    writeFile("dst.dbf", targetTable());
    Workspace ws;
    ws.SET(setting::DELETED, true);

    if (ws.DBUSEAREA(true, "dst")) {
        ws.DBAPP("in.dbf");
        walk(ws);
        ws.DBCLOSEAREA();
    }
    if (ws.DBUSEAREA(true, "in", std::nullopt, true, true)) {
        walk(ws);  // shared and read-only: reading only
        ws.DBPACK();
        ws.DBAPPEND();
        ws.DBCLOSEAREA();
    }
    if (ws.DBUSEAREA(true, "in")) {
        exerciseOpen(ws);
        ws.DBCLOSEAREA();
    }
    // What the store wrote must open again and read back.
    if (ws.DBUSEAREA(true, "in")) {
        walk(ws);
        ws.DBZAP();
        walk(ws);
        ws.DBCLOSEAREA();
    }
}

}  // namespace storefuzz
