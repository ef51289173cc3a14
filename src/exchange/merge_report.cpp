/*
 * Builds the printed merge report and the one-line texts of single changes from a Plan and the
 * file sets. reportLines takes summaryLines first and then gives each school its own group: the
 * set it comes from, its teacher changes, its subject counts and its subject changes. The
 * conflicts and refused sets follow in groups of their own. Every report line goes through
 * addWrapped, so no text line is wider than `width`. Both changeText overloads share addFields for
 * the list of changed fields, and changeLines reuses changeText without wrapping.
 */
#include "exchange/merge_report.h"

#include "exchange/merge_summary.h"

namespace exchange::merge {

namespace {

// `text` cut into lines of at most `width`, at blanks where there are any;
// the lines after the first are indented.
void addWrapped(std::vector<ReportLine>& lines, const std::string& group, std::string text, std::size_t width)
{
    // Only the first line has no indent; each later line gives four columns of its width to the
    // indent.
    bool first = true;
    while (!text.empty()) {
        const std::string indent = first ? "" : "    ";
        // With width 20 the first piece may hold 20 characters and each later one 16.
        const std::size_t room = width - indent.size();
        std::string piece;
        if (text.size() <= room) {
            piece = text;
            text.clear();
        } else {
            // Takes the last blank at or before `room`, so the piece before it fits. With room 10,
            // "Scoala 12 Nume" cuts at the blank in position 9, giving "Scoala 12" and leaving
            // "Nume".
            std::size_t cut = text.rfind(' ', room);
            // With no blank, or only a blank at the start (which would give an empty piece), the
            // text is cut hard at `room`.
            if (cut == std::string::npos || cut == 0)
                cut = room;
            piece = text.substr(0, cut);
            // The blank at a cut is dropped. A hard cut keeps every character for the next line.
            text = text.substr(cut == room ? cut : cut + 1);
        }
        lines.push_back({group, indent + piece});
        first = false;
    }
}

// Changed leaves the switch by break and reaches the return below, as does any value the cases do
// not name.
const char* kindText(TeacherChange::Kind kind)
{
    switch (kind) {
    case TeacherChange::Kind::Added:
        return "Adaugat";
    case TeacherChange::Kind::Removed:
        return "Eliminat";
    case TeacherChange::Kind::Changed:
        break;
    }
    return "Modificat";
}

// The first field is opened by ": " and the rest by "; ". An empty value is shown as "(gol)", so
// {ORE, "", "18"} adds ": ORE (gol) -> 18".
void addFields(std::string& text, const std::vector<FieldChange>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldChange& f = fields[i];
        text += (i ? "; " : ": ") + f.field + " " + (f.before.empty() ? "(gol)" : f.before) + " -> " +
                (f.after.empty() ? "(gol)" : f.after);
    }
}

const char* kindText(SubjectChange::Kind kind)
{
    switch (kind) {
    case SubjectChange::Kind::Added:
        return "Disciplina adaugata";
    case SubjectChange::Kind::Removed:
        return "Disciplina eliminata";
    case SubjectChange::Kind::Changed:
        break;
    }
    return "Disciplina modificata";
}

}  // namespace

// When `fields` is empty, the text ends at the closing parenthesis.
std::string changeText(const TeacherChange& change)
{
    std::string text = std::string(kindText(change.kind)) + ": " + change.name + " (" + change.cnp + ")";
    addFields(text, change.fields);
    return text;
}

// The subject and class are always written, even when they are empty.
std::string changeText(const SubjectChange& change)
{
    std::string text = std::string(kindText(change.kind)) + ": " + change.name + " (" + change.cnp + "), " +
                       change.subject + ", clasa " + change.clasa;
    addFields(text, change.fields);
    return text;
}

// A school with neither teacher nor subject changes gets no heading. The change lines sit two
// blanks in and are not wrapped.
std::vector<std::string> changeLines(const Plan& plan)
{
    std::vector<std::string> lines;
    for (const SchoolPlan& school : plan.schools) {
        if (school.changes.empty() && school.subjectChanges.empty())
            continue;
        lines.push_back("Scoala " + std::to_string(school.code) + " " + school.name + ":");
        for (const TeacherChange& change : school.changes)
            lines.push_back("  " + changeText(change));
        for (const SubjectChange& change : school.subjectChanges)
            lines.push_back("  " + changeText(change));
    }
    return lines;
}

// Each school's fileSet is used directly as an index into `sets`, so it must name one of them.
std::vector<ReportLine> reportLines(const Plan& plan, const std::vector<FileSet>& sets, std::size_t width)
{
    std::vector<ReportLine> lines;
    const std::string summary = "Rezumat";
    for (const std::string& line : summaryLines(plan, sets))
        addWrapped(lines, summary, line, width);
    for (const SchoolPlan& school : plan.schools) {
        const std::string group = "Scoala " + std::to_string(school.code) + " " + school.name;
        addWrapped(lines, group,
                   "Din setul " + sets[static_cast<std::size_t>(school.fileSet)].folder.string() + " (" +
                       sets[static_cast<std::size_t>(school.fileSet)].date + ")",
                   width);
        // The "no change" line is written only for teachers. The subject count line is always
        // written, with " (aceleasi)" added when subjectsDiffer is false.
        if (school.changes.empty())
            addWrapped(lines, group, "Cadrele nu se schimba.", width);
        for (const TeacherChange& change : school.changes)
            addWrapped(lines, group, changeText(change), width);
        addWrapped(lines, group,
                   "Discipline: acum " + std::to_string(school.subjectsNow) + ", in fisier " +
                       std::to_string(school.subjectsIn) + (school.subjectsDiffer ? "" : " (aceleasi)"),
                   width);
        for (const SubjectChange& change : school.subjectChanges)
            addWrapped(lines, group, changeText(change), width);
    }
    // summaryLines already lists the conflicts and refused sets under "Rezumat". Here they also
    // get groups of their own at the end.
    for (const Conflict& c : plan.conflicts)
        addWrapped(lines, "Conflicte", c.text, width);
    for (const FileSet& s : sets)
        if (!s.accepted())
            addWrapped(lines, "Seturi refuzate", s.folder.string() + ": " + s.refusal, width);
    return lines;
}

}  // namespace exchange::merge
