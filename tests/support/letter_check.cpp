/*
 * Collects the Alt letters of a window's captions and reports letters given twice. letterOf finds
 * the marked letter. lettersOf groups captions by letter per scope: the window's own buttons and
 * menu titles under the empty key, each menu's items under that menu's title. sharedLetters turns
 * every letter with two or more captions into a message, and expectLettersOfTheirOwn reports each
 * one as a failure.
 */
#include "letter_check.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace windowtest {

namespace {

char16_t letterOf(const QString& caption)
{
    // Stopping before the last character means a trailing & marks nothing; "&&" is a literal
    // ampersand and is skipped whole. For example, "Save && E&xit" skips the pair and returns 'X'.
    for (qsizetype k = 0; k + 1 < caption.size(); ++k) {
        if (caption[k] != '&') continue;
        if (caption[k + 1] == '&') {
            ++k;
            continue;
        }
        return caption[k + 1].toUpper().unicode();
    }
    return 0;
}

void addCaption(std::map<char16_t, std::vector<std::string>>& into, const QString& caption)
{
    if (const char16_t letter = letterOf(caption)) into[letter].push_back(caption.toStdString());
}

}  // namespace

char16_t altLetter(const std::string& caption)
{
    return letterOf(QString::fromStdString(caption));
}

std::map<std::string, std::map<char16_t, std::vector<std::string>>> lettersOf(const QWidget* top)
{
    std::map<std::string, std::map<char16_t, std::vector<std::string>>> letters;
    // Made even when empty, so the window's own scope always appears in the result.
    auto& own = letters[""];
    // findChildren also reaches nested widgets, so the window() test keeps out buttons of separate
    // top-level windows parented to top.
    for (const QAbstractButton* button : top->findChildren<QAbstractButton*>())
        if (button->window() == top) addCaption(own, button->text());
    for (const QMenuBar* bar : top->findChildren<QMenuBar*>()) {
        if (bar->window() != top) continue;
        for (const QAction* title : bar->actions()) {
            addCaption(own, title->text());
            if (!title->menu()) continue;
            // Two menus with the same title share one key, so their items are checked together.
            auto& items = letters[title->text().toStdString()];
            for (const QAction* item : title->menu()->actions())
                if (!item->isSeparator()) addCaption(items, item->text());
        }
    }
    return letters;
}

std::vector<std::string> sharedLetters(const QWidget* top)
{
    std::vector<std::string> lines;
    for (const auto& [where, letters] : lettersOf(top))
        for (const auto& [letter, captions] : letters) {
            // A letter used by one caption is fine.
            if (captions.size() < 2) continue;
            std::string line = (where.empty() ? std::string("the window") : "the menu " + where) + ": Alt+" +
                               QString(QChar(letter)).toStdString() + " is";
            for (std::size_t k = 0; k < captions.size(); ++k)
                line += (k == 0 ? " \"" : " and \"") + captions[k] + "\"";
            lines.push_back(line);
        }
    return lines;
}

void expectLettersOfTheirOwn(const QWidget* top, const std::string& window)
{
    for (const std::string& line : sharedLetters(top)) ADD_FAILURE() << window << ": " << line;
}

}  // namespace windowtest
