// The Romanian alphabetical order of Windows-1250 text:
//   A a Ă ă Â â B b C c ... I i Î î J j ... S s Ş ş T t Ţ ţ U u ... Z z
// each capital beside its small letter, an accented letter of another
// language (Á, Ö, Č, ...) right after its plain letter, and the blank, the
// digits and the signs before every letter.
//
// A search takes each letter for its plain capital: a, ă, â, Ă and Â are all
// A, î and Î are I, ş and Ş are S, ţ and Ţ are T (the comma-below forms are
// stored as these), and the marked letters of other languages are their
// plain letters (Á, ö, č, ...); so "serb" finds ŞERBAN.
#pragma once

#include <string>
#include <string_view>

namespace runtime {

// The place of a byte in that order. Every byte has its own place, so two
// texts have equal keys only when they are equal, and a key's leading part is
// the key of the text's leading part.
unsigned char alphabeticalWeight(unsigned char byte);

// The key of a text: one weight per byte; keys compared byte by byte
// (memcmp) compare their texts in alphabetical order.
void alphabeticalKey(std::string_view text, char* out);
std::string alphabeticalKey(std::string_view text);

// The letter a search takes a byte for: a letter as its plain capital (ß as
// S); any other byte as it is.
char searchLetter(char byte);
// Whether `text` begins with `wanted`, each byte taken as searchLetter takes it.
bool beginsLike(std::string_view text, std::string_view wanted);

// The weights of the bytes a search takes for the same letter as `byte`:
// every weight from `low` to `high`, and no other. (Each letter's marked forms
// follow it in the alphabetical order, so they are one run.)
struct WeightRun {
    unsigned char low = 0;
    unsigned char high = 0;
};
WeightRun searchWeights(char byte);

}  // namespace runtime
