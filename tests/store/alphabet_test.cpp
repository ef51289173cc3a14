// Romanian alphabetical order: the key of a text, the upper-casing of typed
// letters, the letters a search takes alike, and name orders sorted and
// searched by that key.
#include "runtime/alphabet.h"
#include "runtime/text.h"
#include "support.h"

#include <algorithm>
#include <set>

using namespace store;
using namespace storetest;

namespace {

// Windows-1250 bytes of the Romanian letters.
const std::string kAb = "\xC3", kAs = "\xE3";  // Ă ă
const std::string kAc = "\xC2", kAcs = "\xE2";  // Â â
const std::string kIc = "\xCE", kIcs = "\xEE";  // Î î
const std::string kSh = "\xAA", kShs = "\xBA";  // Ş ş
const std::string kTz = "\xDE", kTzs = "\xFE";  // Ţ ţ

bool alphabeticallyBefore(const std::string& a, const std::string& b)
{
    return runtime::alphabeticalKey(a) < runtime::alphabeticalKey(b);
}

TEST(Alphabet, EveryByteHasItsOwnPlace)
{
    std::set<unsigned char> places;
    for (int b = 0; b < 256; ++b) places.insert(runtime::alphabeticalWeight(static_cast<unsigned char>(b)));
    EXPECT_EQ(places.size(), 256u);
}

TEST(Alphabet, LettersFollowTheRomanianAlphabetWithCapitalsBesideTheirSmallLetters)
{
    // Each text sorts before the next one.
    const std::vector<std::string> sequence = {
        "",     " ",   "-",    "0",   "9",   "A",    "a",   "\xC1" /* Á */, "\xE1" /* á */, kAb, kAs, kAc, kAcs,
        "B",    "b",   "I",    "i",   "\xCD" /* Í */,   kIc,  kIcs, "J",   "S",  "s",  "\x8A" /* Š */,
        "\xDF" /* ß */, kSh, kShs, "T", "t", kTz, kTzs, "U", "\xDC" /* Ü */, "Z", "z", "\x8E" /* Ž */,
    };
    for (std::size_t k = 0; k + 1 < sequence.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(alphabeticallyBefore(sequence[k], sequence[k + 1]));
    }
    // Whole words: a letter's place decides before anything after it.
    struct Case {
        std::string before, after;
    };
    const Case words[] = {
        {"SANDU", "S" + kAb + "NDULESCU"},
        {"S" + kAb + "NDULESCU", "SB" + kAc + "RCEA"},
        {"STOICA", kSh + "ERBAN"},
        {kSh + "ERBAN", "ZAMFIR"},  // no longer after Z
        {"TUDOR", kTz + "EPE" + kSh},
        {"ION", kIc + "NCU"},
        // A small letter sorts right after its capital, in every place.
        {"POZNA", "Popa"},
        {"Popa", "PRAHOVEANU"},
        {"POPA", "Popa"},
        {"POP ION", "POPA"},  // the blank before every letter
    };
    for (const Case& c : words) {
        SCOPED_TRACE(c.before + " < " + c.after);
        EXPECT_TRUE(alphabeticallyBefore(c.before, c.after));
        EXPECT_FALSE(alphabeticallyBefore(c.after, c.before));
    }
}

TEST(Alphabet, TypedLettersAreUpperCasedRomanianOnesIncluded)
{
    struct Case {
        std::string typed, upper;
    };
    const Case cases[] = {
        {kShs + "tef", kSh + "TEF"},
        {kAs + kAcs + kIcs + kShs + kTzs, kAb + kAc + kIc + kSh + kTz},
        {"x10b", "X10B"},
        {"fizica aplicata", "FIZICA APLICATA"},
        {"\xFC" "ber", "\xDC" "BER"},          // ü
        {"\x9A" "\xB3" "\xBF", "\x8A" "\xA3" "\xAF"},  // š ł ż
        {"\xDF", "\xDF"},                       // ß has no capital
        {"\xF7 \xFF 5-a", "\xF7 \xFF 5-A"},     // ÷ and ˙ are no letters
        {kSh + "TEF", kSh + "TEF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(runtime::upperCaseLetters(c.typed), c.upper);
    }
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const char upper = runtime::upperCaseLetter(c);
        if (upper != c) {
            EXPECT_EQ(runtime::lowerCaseLetter(upper), c) << b;
        }
    }
    // Names of fields and files keep the plain a-z rule.
    EXPECT_EQ(runtime::upperCase(kShs + "a"), kShs + "A");
}

TEST(Alphabet, ASearchTakesEachLetterForItsPlainCapital)
{
    struct Case {
        std::string text, wanted;
        bool begins;
    };
    const Case cases[] = {
        {kSh + "ERBAN", "serb", true},
        {kSh + "ERBAN", "SERB", true},
        {kSh + "ERBAN", kShs + "erb", true},
        {"SERBAN", kSh + "ERB", true},
        {kAb + kAc + kIc + kSh + kTz, "aaist", true},
        {"aaist", kAs + kAcs + kIcs + kShs + kTzs, true},
        {"C" + kAc + "MPEANU", "campeanu", true},
        {"KOV\xC1" "CS", "kovacs", true},         // Á
        {"SZAB\xD3", "szabo", true},              // Ó
        {"STRA\xDF" "E", "strase", true},         // ß
        {"POPA", "popa ", false},                  // the blank counts
        {"POP", "popa", false},                    // longer than the text
        {"POPA", "", true},
        {"ION", "IAN", false},
        {"5A", "5a", true},
        {"\xF7", "\xF7", true},                    // ÷ is no letter: itself
        {"\xF7", "/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.wanted);
        EXPECT_EQ(runtime::beginsLike(c.text, c.wanted), c.begins);
    }
}

TEST(Alphabet, TheBytesASearchTakesForOneLetterAreOneRunOfTheOrder)
{
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const runtime::WeightRun run = runtime::searchWeights(byte);
        for (int other = 0; other < 256; ++other) {
            const auto weight = runtime::alphabeticalWeight(static_cast<unsigned char>(other));
            const bool alike = runtime::searchLetter(static_cast<char>(other)) == runtime::searchLetter(byte);
            EXPECT_EQ(weight >= run.low && weight <= run.high, alike) << b << " " << other;
        }
    }
    EXPECT_EQ(runtime::searchLetter('\xBA'), 'S');  // ş
    EXPECT_EQ(runtime::searchLetter('\xFE'), 'T');  // ţ
    EXPECT_EQ(runtime::searchLetter('\xE2'), 'A');  // â
    EXPECT_EQ(runtime::searchLetter('\xEE'), 'I');  // î
    EXPECT_EQ(runtime::searchLetter('7'), '7');
}

const std::vector<Col> kCols = {{"NUME", 'C', 40}};

class NameOrders : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ws.SET(setting::DELETED, std::string("ON"));
        std::vector<Row> rows;
        for (const std::string& name : kStored) rows.push_back(Row{{name}});
        table("cadre", kCols, rows);
        ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
        ws.DBCREATEINDEX("idnume", "NUME");
    }
    std::vector<std::string> walk()
    {
        std::vector<std::string> out;
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP())
            out.emplace_back(runtime::trimmedRight(textOf(ws.FIELDGET("NUME"))));
        return out;
    }

    const std::vector<std::string> kStored = {
        "ZAMFIR ION",          kSh + "ERBAN ANA",  "STAN DAN",     kTz + "EPE" + kSh + " VLAD",
        "TOMA ION",            kIc + "NCU MARIA",  "IONESCU ANA",  "ANTON DAN",
        kAb + "STILEAN ION",   kAc + "RGE" + kSh + "ANU ION",      "BARBU ION",
        "Popa Maria",          "POPESCU ION",      "S" + kAb + "NDULESCU EMIL",  "SANDU IOANA",
    };
};

TEST_F(NameOrders, AnOrderOnNamesWalksInRomanianAlphabeticalOrder)
{
    const std::vector<std::string> expected = {
        "ANTON DAN",   kAb + "STILEAN ION",   kAc + "RGE" + kSh + "ANU ION", "BARBU ION",
        "IONESCU ANA", kIc + "NCU MARIA",     "POPESCU ION",                 "Popa Maria",
        "SANDU IOANA", "S" + kAb + "NDULESCU EMIL", "STAN DAN",              kSh + "ERBAN ANA",
        "TOMA ION",    kTz + "EPE" + kSh + " VLAD", "ZAMFIR ION",
    };
    EXPECT_EQ(walk(), expected);

    // A written name moves to its alphabetical place; so does an appended one.
    ws.DBGOTO(1);  // ZAMFIR ION
    ws.FIELDPUT("NUME", kSh + "TEFAN ION");
    ASSERT_TRUE(ws.DBAPPEND());
    ws.FIELDPUT("NUME", kAb + "LDEA DAN");
    ws.DBCOMMIT();
    std::vector<std::string> after = expected;
    after.pop_back();
    after.insert(std::find(after.begin(), after.end(), "TOMA ION"), kSh + "TEFAN ION");
    after.insert(std::find(after.begin(), after.end(), kAb + "STILEAN ION"), kAb + "LDEA DAN");
    EXPECT_EQ(walk(), after);
}

TEST_F(NameOrders, ASearchFindsTheFirstNameThatTheListShowsWithThatBeginning)
{
    struct Case {
        std::string wanted;
        const char* found;  // nullptr: not found
    };
    const std::string serban = kSh + "ERBAN ANA", tepes = kTz + "EPE" + kSh + " VLAD", incu = kIc + "NCU MARIA";
    const std::string sandulescu = "S" + kAb + "NDULESCU EMIL";
    const Case cases[] = {
        {kSh, serban.c_str()},
        {kSh + "ER", serban.c_str()},
        {"S", "SANDU IOANA"},
        {"SA", "SANDU IOANA"},
        {"S" + kAb, sandulescu.c_str()},
        {"ST", "STAN DAN"},
        {kTz, tepes.c_str()},
        {"T", "TOMA ION"},
        {kIc, incu.c_str()},
        {"POP", "POPESCU ION"},
        {"Pop", "Popa Maria"},
        {kSh + "T", nullptr},
        {kShs + "ER", nullptr},  // the search compares letters as stored: the windows upper-case what is typed
        {"ZZ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        const bool found = ws.DBSEEK(c.wanted);
        EXPECT_EQ(found, c.found != nullptr);
        if (c.found)
            EXPECT_EQ(runtime::trimmedRight(textOf(ws.FIELDGET("NUME"))), c.found);
        else
            EXPECT_TRUE(ws.EOF_());
    }
}

TEST_F(NameOrders, ASearchLikeFindsTheFirstNameWithThatBeginningWithOrWithoutMarksInAnyCase)
{
    struct Case {
        std::string wanted;
        const char* found;  // nullptr: not found
    };
    const std::string serban = kSh + "ERBAN ANA", tepes = kTz + "EPE" + kSh + " VLAD", incu = kIc + "NCU MARIA";
    const std::string sandulescu = "S" + kAb + "NDULESCU EMIL", astilean = kAb + "STILEAN ION";
    const std::string arge = kAc + "RGE" + kSh + "ANU ION";
    const Case cases[] = {
        {"serb", serban.c_str()},
        {"SERB", serban.c_str()},
        {kShs + "erb", serban.c_str()},
        {"s", "SANDU IOANA"},
        {"sandu", "SANDU IOANA"},
        {"sandul", sandulescu.c_str()},  // past SANDU IOANA, found in the next run
        {"st", "STAN DAN"},
        {"tepes", tepes.c_str()},
        {"t", "TOMA ION"},
        {"inc", incu.c_str()},
        {"ast", astilean.c_str()},
        {"arg", arge.c_str()},
        {"pop", "POPESCU ION"},
        {"popa", "Popa Maria"},
        {"ST" + kAb, "STAN DAN"},        // a marked letter typed finds it unmarked
        {"zz", nullptr},
        {std::string(41, 'a'), nullptr},  // longer than the key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        const bool found = ws.seekLike(c.wanted);
        EXPECT_EQ(found, c.found != nullptr);
        EXPECT_EQ(ws.FOUND(), c.found != nullptr);
        if (c.found)
            EXPECT_EQ(runtime::trimmedRight(textOf(ws.FIELDGET("NUME"))), c.found);
        else
            EXPECT_TRUE(ws.EOF_());
    }

    // A deleted name is passed over for the next that matches.
    ASSERT_TRUE(ws.DBAPPEND());
    ws.FIELDPUT("NUME", kShs + "erbu ion");  // after ŞERBAN ANA: a small letter after its capital
    ws.DBCOMMIT();
    ASSERT_TRUE(ws.seekLike("serb"));
    EXPECT_EQ(runtime::trimmedRight(textOf(ws.FIELDGET("NUME"))), serban);
    ws.DBDELETE();
    ASSERT_TRUE(ws.seekLike("SERB"));
    EXPECT_EQ(runtime::trimmedRight(textOf(ws.FIELDGET("NUME"))), kShs + "erbu ion");
}

TEST_F(NameOrders, ASearchPastLeadingBlanksFindsTheFirstNameInOrderWhateverBlanksItBeginsWith)
{
    // Names that begin with blanks sort before every letter, more blanks first.
    for (const std::string& name : std::vector<std::string>{"  SERBU ION", " " + kSh + "ERB DAN", "   ", "  STAN ANA", " ANTON ION"}) {
        ASSERT_TRUE(ws.DBAPPEND());
        ws.FIELDPUT("NUME", name);
    }
    ws.DBCOMMIT();
    struct Case {
        std::string wanted;
        const char* found;        // past leading blanks; nullptr: not found
        const char* foundAsKeyed;  // the key as it is
    };
    const std::string serb = " " + kSh + "ERB DAN", serban = kSh + "ERBAN ANA";
    const Case cases[] = {
        {"serb", "  SERBU ION", serban.c_str()},  // two blanks sort before one
        {"serba", serban.c_str(), serban.c_str()},
        {"st", "  STAN ANA", "STAN DAN"},
        {"anton i", " ANTON ION", nullptr},
        {"anton", " ANTON ION", "ANTON DAN"},
        {" anton", nullptr, " ANTON ION"},  // a trimmed name never begins with a blank
        {"zz", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        for (const bool past : {true, false}) {
            const char* want = past ? c.found : c.foundAsKeyed;
            EXPECT_EQ(ws.seekLike(c.wanted, past), want != nullptr) << past;
            EXPECT_EQ(ws.FOUND(), want != nullptr) << past;
            if (want)
                EXPECT_EQ(runtime::trimmedRight(textOf(ws.FIELDGET("NUME"))), want) << past;
            else
                EXPECT_TRUE(ws.EOF_()) << past;
        }
    }

    // A deleted name is passed over for the next in any of the runs.
    ASSERT_TRUE(ws.seekLike("serb", true));
    ws.DBDELETE();
    ASSERT_TRUE(ws.seekLike("serb", true));
    EXPECT_EQ(runtime::trimmedRight(textOf(ws.FIELDGET("NUME"))), serb);
    ws.DBDELETE();
    ASSERT_TRUE(ws.seekLike("serb", true));
    EXPECT_EQ(runtime::trimmedRight(textOf(ws.FIELDGET("NUME"))), serban);
}

}  // namespace
