/*
 * Builds the data and helpers every staff window test shares. Before each test, SetUp writes three
 * schools into retea, three teachers into cadre and five subjects into discipline. The school
 * codes in retea are the ones the teachers and subjects use. open builds the window, shows it and
 * makes it active. type then enters text as keystrokes, and openTable reads a table through the
 * window's own work area, putting the record pointer back where it was.
 */
#include "staff_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace stafftest {

// POPESCU ION is filled in fully; the other two leave most fields out, so the window and the sheet
// meet empty texts, blank years and zero numbers. Each CODSC matches a school in retea.
std::vector<Record> threeTeachers()
{
    return {
        {{"CODSC", "2379"}, {"DENS", "LICEUL DE ARTE VALDORA"}, {"POSTUL", "PROFESOR"}, {"NUME", "POPESCU ION"},
         {"CNP", kPopescuCnp}, {"NATIONALIT", "MAGHIARA"}, {"LOCULNAST", "VALDORA"}, {"NIVELSTUD", "MASTER"},
         {"MODINCAD", "SUPLINITOR CALIFICAT"}, {"NRINCADR", "DEC. 12/2001"}, {"VECHIME", "22.5"},
         {"VECHIMEI", "20"}, {"VECHIMEU", "10.25"}, {"GRADDID", "GRADUL I"}, {"ANGRAD", "2008"},
         {"TELEFON", "0744 123 456"}, {"SPECCURS", "EVALUARE"}, {"ANCURS", "2019"}, {"SPECDIP", "MATEMATICA"},
         {"ANDIP", "1995"}, {"CALIFICATI", "BINE"}, {"DEGREVAT", "DEGREVARE 1/2 NORMA"}, {"LIMBISTR", "ENGLEZA"},
         {"ADRESA", "STR. LUNGA 1"}, {"STAREACIV", "T"}, {"DIRECTOR", "T"}, {"LOCSOT", "MEDIC"}, {"NRCOPII", "2"},
         {"NROREN", "18"}, {"ALTERNATIV", "WALDORF"}, {"CULTE", "ORTODOX"}, {"OBS", "DETASAT"},
         {"INTRODUS", "2009-10-01"}, {"TOTALORE", "20"}, {"NROREPN", "2"}},
        {{"CODSC", "2414"}, {"DENS", "SCOALA GIMNAZIALA NR. 1 VALDORA"}, {"POSTUL", "INVATATOR"},
         {"NUME", "ALBU MARIA"}, {"CNP", kAlbuCnp}, {"NATIONALIT", "ROMANA"}, {"NIVELSTUD", "MASTER"},
         {"MODINCAD", "TITULAR"}, {"NRINCADR", "DEC. 3/1999"}, {"GRADDID", "DEFINITIVAT"},
         {"CALIFICATI", "FOARTE BINE"}, {"DEGREVAT", "FARA DEGREVARE"}, {"STAREACIV", "F"}, {"DIRECTOR", "F"},
         {"NROREN", "18"}, {"ALTERNATIV", "FARA AVIZ"}, {"CULTE", "FARA AVIZ"}, {"TOTALORE", "4"}},
        {{"CODSC", "2612"}, {"DENS", "PALATUL COPIILOR VALDORA"}, {"POSTUL", "PROFESOR"}, {"NUME", "MARIN DAN"},
         {"CNP", kMarinCnp}, {"NATIONALIT", "ROMANA"}, {"NIVELSTUD", "MASTER"}, {"MODINCAD", "TITULAR"},
         {"NRINCADR", "DEC. 7/2005"}, {"GRADDID", "GRADUL II"}, {"CALIFICATI", "FOARTE BINE"},
         {"DEGREVAT", "FARA DEGREVARE"}, {"NROREN", "18"}, {"ALTERNATIV", "FARA AVIZ"}, {"CULTE", "FARA AVIZ"}},
    };
}

// The fourth record has POPESCU ION's CNP but school code 2414, the subject of his at another
// school.
std::vector<Record> subjects()
{
    return {
        {{"CNP", kPopescuCnp}, {"NUME", "POPESCU ION"}, {"DISCIPLINA", "MATEMATICA"}, {"NRORE", "10"},
         {"CLASA", "9A"}, {"CODSC", "2379"}},
        {{"CNP", kAlbuCnp}, {"NUME", "ALBU MARIA"}, {"DISCIPLINA", "CITIRE"}, {"NRORE", "4"}, {"CLASA", "2B"},
         {"CODSC", "2414"}},
        {{"CNP", kPopescuCnp}, {"NUME", "POPESCU ION"}, {"DISCIPLINA", "FIZICA"}, {"NRORE", "6"}, {"CLASA", "10A"},
         {"CODSC", "2379"}},
        {{"CNP", kPopescuCnp}, {"NUME", "POPESCU ION"}, {"DISCIPLINA", "INFORMATICA"}, {"NRORE", "2"},
         {"CLASA", "11B"}, {"CODSC", "2414"}},
        {{"CNP", kPopescuCnp}, {"NUME", "POPESCU ION"}, {"DISCIPLINA", "ASTRONOMIE"}, {"NRORE", "4"},
         {"CLASA", "12C"}, {"CODSC", "2379"}},
    };
}

void StaffTest::SetUp()
{
    // The base SetUp comes first, as the tables below are written into its work folder.
    WorkFolderTest::SetUp();
    // The three schools whose codes 2379, 2414 and 2612 the teachers and subjects refer to.
    records("retea", {{{"DENSC", "SCOALA GIMNAZIALA NR. 1 VALDORA"}, {"CODSC", "2414"}, {"BUGET", "410011"}},
                      {{"DENSC", "LICEUL DE ARTE VALDORA"}, {"CODSC", "2379"}, {"BUGET", "410008"}},
                      {{"DENSC", "PALATUL COPIILOR VALDORA"}, {"CODSC", "2612"}, {"BUGET", "410027"}}});
    records("cadre", threeTeachers());
    records("discipline", subjects());
}

void StaffTest::open()
{
    frmcad.build();
    frmcad.window().Show();
    // Made active so that focus and key clicks sent by the tests reach its widgets.
    QApplication::setActiveWindow(widget(frmcad.window()));
}

void StaffTest::type(const char* name, const std::string& keys)
{
    QWidget* box = widget(control(name));
    box->setFocus();
    // A line edit or plain text edit is emptied by selecting all and pressing Delete; any other
    // kind of box gets the keys added to what it already holds.
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(box)) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
    }
    // The keys are read as Latin-1, one character per byte of the string.
    QTest::keyClicks(box, QString::fromLatin1(keys.c_str()));
}

std::vector<Stored> StaffTest::openTable(const char* alias)
{
    std::vector<Stored> result;
    ws.in(alias, [&] {
        // The current record is saved and restored, so reading the table does not move the record
        // the window is on.
        const long saved = ws.RECNO();
        // Goes by record number from 1 to LASTREC, so records marked deleted are included, each
        // with its deleted flag.
        for (long recno = 1; recno <= ws.LASTREC(); ++recno) {
            ws.DBGOTO(recno);
            Stored record;
            record.deleted = ws.DELETED();
            for (const store::Field& field : ws.fields()) record.fields[field.name] = ws.FIELDGET(field.name);
            result.push_back(std::move(record));
        }
        ws.DBGOTO(saved);
    });
    return result;
}

}  // namespace stafftest
