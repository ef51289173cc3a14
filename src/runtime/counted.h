// A count with its noun as Romanian says it: "1 scoala", "2 scoli",
// "20 de scoli", "101 scoli", "120 de scoli".
#pragma once

#include <string>

namespace runtime {

struct Noun {
    const char* one;   // "scoala"
    const char* many;  // "scoli"
};

namespace nouns {
inline constexpr Noun kScoli{"scoala", "scoli"};
inline constexpr Noun kCadre{"cadru", "cadre"};
inline constexpr Noun kDiscipline{"disciplina", "discipline"};
inline constexpr Noun kPagini{"pagina", "pagini"};
inline constexpr Noun kInregistrari{"inregistrare", "inregistrari"};
inline constexpr Noun kUnitati{"unitate", "unitati"};
inline constexpr Noun kAni{"an", "ani"};
inline constexpr Noun kSeturi{"set de fisiere", "seturi de fisiere"};
inline constexpr Noun kCampuri{"camp", "campuri"};
}  // namespace nouns

// The noun that follows `count`: the singular for 1, the plural after "de"
// when the count's last two digits are 00 or 20 to 99 (and it is not 0),
// else the plural.
std::string nounAfter(long long count, const Noun& noun);

// `count` written in digits, then nounAfter.
std::string counted(long long count, const Noun& noun);

}  // namespace runtime
