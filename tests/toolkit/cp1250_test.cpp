#include <gtest/gtest.h>

#include <QLineEdit>

#include "fixture.h"
#include "runtime/cp1250.h"

namespace {

TEST(Cp1250, EveryByteComesBackUnchanged)
{
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(runtime::cp1250FromUtf8(runtime::utf8FromCp1250(all)), all);
}

TEST(Cp1250, RomanianAndOtherLetters)
{
    struct Case {
        const char* utf8;
        const char* cp1250;
    };
    const Case cases[] = {
        {"\xC4\x83\xC3\xA2\xC3\xAE", "\xE3\xE2\xEE"},          // a breve, a circumflex, i circumflex
        {"\xC5\x9F\xC5\xA3\xC5\x9E\xC5\xA2", "\xBA\xFE\xAA\xDE"},  // s, t, S, T with cedilla
        {"\xC8\x99\xC8\x9B\xC8\x98\xC8\x9A", "\xBA\xFE\xAA\xDE"},  // comma below: stored as cedilla
        {"\xE2\x82\xAC", "\x80"},                                  // euro sign
        {"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", "\xE9??"},      // e acute kept; CJK and emoji have no byte
        {"A\xC3", "A?"},                                           // cut UTF-8 sequence
        {"\xFF" "B", "?B"},                                        // a byte that never starts UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(runtime::cp1250FromUtf8(c.utf8), c.cp1250) << c.utf8;
    EXPECT_EQ(runtime::utf8FromCp1250("\xBA\xFE"), "\xC5\x9F\xC5\xA3");
}

class Cp1250Widgets : public toolkittest::ToolkitTest {};

TEST_F(Cp1250Widgets, TextCrossesTheWidgetAs1250)
{
    auto w = toolkit::Window::define({.name = "frmText", .title = "T", .workspace = &ws});
    auto box = w.textBox("TxtNume", {10, 10, 200, 20}, {});
    box.SetValue(std::string("P\xE3un \xBA" "i"));  // "Păun şi" in 1250
    auto* line = static_cast<QLineEdit*>(widget(box));
    EXPECT_EQ(line->text(), QString::fromUtf8("P\xC4\x83un \xC5\x9Fi"));

    line->setText(QString::fromUtf8("\xC8\x98tefan \xC8\x9A\xC4\x83ranu \xE2\x98\x83"));  // comma below, a snowman
    EXPECT_EQ(box.Value().text(), "\xAAtefan \xDE\xE3ranu ?");
}

}  // namespace
