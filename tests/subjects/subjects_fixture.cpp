/*
 * Drives frmTant through real Qt input and reads back what it shows. openOn opens the staff window
 * on a teacher, then builds and shows frmTant over it and makes it the active window. typeInto and
 * add type keys and click buttons on frmTant's widgets. rows and staffListHours read cells back
 * from the models behind the table views. subject builds the text record the tables are seeded
 * with.
 */
#include "subjects_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>


namespace subjectstest {

void SubjectsTest::openOn(long recno)
{
    open();
    // The teacher is selected in the staff list before frmTant is built and shown.
    control("brnume").SetValue(recno);
    frmtant.build();
    frmtant.window().Show();
    // Making frmTant the active window lets the simulated key and mouse events in typeInto and add
    // reach its widgets.
    QApplication::setActiveWindow(widget(frmtant.window()));
}

void SubjectsTest::typeInto(const char* name, const std::string& keys)
{
    QWidget* box = widget(sub(name));
    box->setFocus();
    // Only a line edit is emptied, by selecting all its text and pressing Delete; any other widget
    // gets the keys on top of what it already holds.
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
    }
    // The keys are read as Latin-1 bytes, so each byte becomes one typed character.
    QTest::keyClicks(box, QString::fromLatin1(keys.c_str()));
}

void SubjectsTest::add(long subject, const std::string& hours, const std::string& clasa, long language)
{
    sub("CBODIS").SetValue(subject);
    sub("CBOLBPRED").SetValue(language);
    typeInto("TXTNRORE", hours);
    typeInto("TXTCLASA", clasa);
    // The subject goes in only on this click; the selections and typing before it just fill the
    // boxes.
    QTest::mouseClick(widget(sub("btnew")), Qt::LeftButton);
}

std::vector<std::vector<std::string>> SubjectsTest::rows()
{
    auto* view = qobject_cast<QTableView*>(widget(sub("BRDIS")));
    std::vector<std::vector<std::string>> result;
    QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.push_back(model->index(row, column).data().toString().toStdString());
        result.push_back(std::move(cells));
    }
    return result;
}

std::string SubjectsTest::staffListHours()
{
    auto* view = qobject_cast<QTableView*>(widget(control("brnume")));
    const QModelIndexList selected = view->selectionModel()->selectedRows(1);
    return selected.isEmpty() ? std::string("<none>") : selected.first().data().toString().toStdString();
}

windowtest::Record subject(const char* cnp, const char* name, const char* codsc, const char* disciplina,
                           const char* hours, const char* clasa)
{
    // SECTIA is always ROMANA, and CLASA defaults to 5A in the declaration.
    return {{"CNP", cnp}, {"NUME", name},   {"DISCIPLINA", disciplina}, {"NRORE", hours},
            {"CLASA", clasa}, {"SECTIA", "ROMANA"}, {"CODSC", codsc}};
}

}  // namespace subjectstest
