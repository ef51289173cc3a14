/*
 * Builds three 256-entry tables once, in one static Weights, and answers every function here by
 * looking a byte up in them. The sort weight puts every byte that is not a letter first, in byte
 * order. Then come the letters of kAlphabet in order, each capital beside its small form and
 * followed by its kVariants, with ß after S. The search letter maps each letter to its plain
 * capital and leaves any other byte as it is. A byte's weight run is the lowest and highest weight
 * among the bytes that share its search letter.
 */
#include "runtime/alphabet.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "runtime/text.h"

namespace runtime {

namespace {

// The letters of the alphabet in order, as 1250 capitals.
constexpr std::string_view kAlphabet = "A\xC3\xC2"
                                       "BCDEFGHI\xCE"
                                       "JKLMNOPQRS\xAA"
                                       "T\xDE"
                                       "UVWXYZ";

// Capitals of other languages and the plain letter they follow.
struct Variant {
    unsigned char capital;
    char letter;
};
// The order of the entries for one letter is the order of their weights. Each entry's letter must
// be a capital of kAlphabet, or the second pass never places that entry and its weight stays 0.
constexpr Variant kVariants[] = {
    {0xC1, 'A'}, {0xC4, 'A'}, {0xA5, 'A'},                            // Á Ä Ą
    {0xC6, 'C'}, {0xC7, 'C'}, {0xC8, 'C'},                            // Ć Ç Č
    {0xCF, 'D'}, {0xD0, 'D'},                                         // Ď Đ
    {0xC9, 'E'}, {0xCA, 'E'}, {0xCB, 'E'}, {0xCC, 'E'},               // É Ę Ë Ě
    {0xCD, 'I'},                                                      // Í
    {0xC5, 'L'}, {0xA3, 'L'}, {0xBC, 'L'},                            // Ĺ Ł Ľ
    {0xD1, 'N'}, {0xD2, 'N'},                                         // Ń Ň
    {0xD3, 'O'}, {0xD4, 'O'}, {0xD5, 'O'}, {0xD6, 'O'},               // Ó Ô Ő Ö
    {0xC0, 'R'}, {0xD8, 'R'},                                         // Ŕ Ř
    {0x8A, 'S'}, {0x8C, 'S'},                                         // Š Ś
    {0x8D, 'T'},                                                      // Ť
    {0xD9, 'U'}, {0xDA, 'U'}, {0xDB, 'U'}, {0xDC, 'U'},               // Ů Ú Ű Ü
    {0xDD, 'Y'},                                                      // Ý
    {0x8E, 'Z'}, {0x8F, 'Z'}, {0xAF, 'Z'},                            // Ž Ź Ż
};
constexpr unsigned char kSharpS = 0xDF;  // ß, a small letter only, after the S variants

struct Weights {
    std::array<unsigned char, 256> of{};
    std::array<char, 256> searchAs{};  // searchLetter
    std::array<WeightRun, 256> run{};  // searchWeights

    Weights()
    {
        std::array<bool, 256> placed{};
        int next = 0;
        // A byte gets the next weight only the first time it is reached, so a byte reached twice
        // keeps one weight and no two bytes share a weight.
        const auto place = [&](unsigned char byte) {
            if (placed[byte]) return;
            placed[byte] = true;
            of[byte] = static_cast<unsigned char>(next++);
        };
        // Marks the bytes held back from the first pass: each capital in kAlphabet and kVariants,
        // their small forms, and ß.
        std::array<bool, 256> letter{};
        const auto markLetter = [&](unsigned char capital) {
            letter[capital] = true;
            letter[static_cast<unsigned char>(lowerCaseLetter(static_cast<char>(capital)))] = true;
        };
        for (char c : kAlphabet) markLetter(static_cast<unsigned char>(c));
        for (const Variant& v : kVariants) markLetter(v.capital);
        letter[kSharpS] = true;

        // First pass: each byte that is not a letter, in byte order, so the blank, the digits and
        // the signs come before any letter.
        for (int b = 0; b < 256; ++b)
            if (!letter[static_cast<std::size_t>(b)]) place(static_cast<unsigned char>(b));
        // Second pass, one kAlphabet entry at a time: the capital, its small form, then each
        // variant naming it in kVariants order with its small form. ß comes last within S.
        for (char c : kAlphabet) {
            const auto capital = static_cast<unsigned char>(c);
            place(capital);
            place(static_cast<unsigned char>(lowerCaseLetter(c)));
            for (const Variant& v : kVariants) {
                if (static_cast<unsigned char>(v.letter) != capital) continue;
                place(v.capital);
                place(static_cast<unsigned char>(lowerCaseLetter(static_cast<char>(v.capital))));
            }
            if (c == 'S') place(kSharpS);
        }

        // A search's letters: every byte itself, the letters of the alphabet
        // and their variants their plain capital.
        for (int b = 0; b < 256; ++b) searchAs[static_cast<std::size_t>(b)] = static_cast<char>(b);
        // Makes both cases of a capital search as `plain`. A later call for the same byte
        // overwrites an earlier one.
        const auto takeFor = [this](unsigned char capital, char plain) {
            searchAs[capital] = plain;
            searchAs[static_cast<unsigned char>(lowerCaseLetter(static_cast<char>(capital)))] = plain;
        };
        // plainOf folds the Romanian letters onto their base letter. Every other kAlphabet letter
        // maps to itself.
        for (char c : kAlphabet) takeFor(static_cast<unsigned char>(c), plainOf(c));
        for (const Variant& v : kVariants) takeFor(v.capital, v.letter);
        searchAs[kSharpS] = 'S';
        // Each byte's run starts as its own weight alone.
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<std::size_t>(b);
            run[byte] = {of[byte], of[byte]};
        }
        // Widens the run stored at each plain capital so it covers every byte that searches as
        // that capital. The run at 'A', for example, grows to span A, a, each marked A and its
        // small form.
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<std::size_t>(b);
            WeightRun& plain = run[static_cast<unsigned char>(searchAs[byte])];
            plain.low = std::min(plain.low, of[byte]);
            plain.high = std::max(plain.high, of[byte]);
        }
        // Copies the plain capital's run to each byte that searches as it, so 'a' and 'A' get the
        // same run. A plain capital searches as itself, so its own entry is only read here and
        // never changed mid-loop.
        for (int b = 0; b < 256; ++b)
            run[static_cast<std::size_t>(b)] = run[static_cast<unsigned char>(searchAs[static_cast<std::size_t>(b)])];
    }

    // The plain letter of a letter of the Romanian alphabet: the one it follows.
    static char plainOf(char c)
    {
        switch (static_cast<unsigned char>(c)) {
        case 0xC3:  // Ă
        case 0xC2:  // Â
            return 'A';
        case 0xCE: return 'I';  // Î
        case 0xAA: return 'S';  // Ş
        case 0xDE: return 'T';  // Ţ
        default: return c;
        }
    }
};

// Built on first use; C++ runs the initialisation of a function-local static only once, even with
// concurrent callers.
const Weights& weights()
{
    static const Weights table;
    return table;
}

}  // namespace

unsigned char alphabeticalWeight(unsigned char byte)
{
    return weights().of[byte];
}

// `out` must have room for text.size() bytes, and no terminator is written.
void alphabeticalKey(std::string_view text, char* out)
{
    const auto& of = weights().of;
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(of[static_cast<unsigned char>(text[i])]);
}

std::string alphabeticalKey(std::string_view text)
{
    std::string key(text.size(), '\0');
    alphabeticalKey(text, key.data());
    return key;
}

char searchLetter(char byte)
{
    return weights().searchAs[static_cast<unsigned char>(byte)];
}

// An empty `wanted` matches any text. "serb" matches ŞERBAN because s and Ş both search as S, e as
// E, and so on.
bool beginsLike(std::string_view text, std::string_view wanted)
{
    if (wanted.size() > text.size()) return false;
    const auto& letter = weights().searchAs;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (letter[static_cast<unsigned char>(text[i])] != letter[static_cast<unsigned char>(wanted[i])]) return false;
    return true;
}

WeightRun searchWeights(char byte)
{
    return weights().run[static_cast<unsigned char>(byte)];
}

}  // namespace runtime
