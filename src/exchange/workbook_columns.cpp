#include "exchange/workbook_columns.h"

#include <utility>

namespace exchange {

namespace {

using Caption = std::pair<std::string_view, std::string_view>;

// The labels of the staff window beside the box of each field. Where one
// label covers several boxes (seniority, the two years) the header adds
// which one it is, so that no two columns share a header.
constexpr Caption kCadre[] = {
    {"DENS", "Unitatea scolara"},
    {"POSTUL", "Denumirea postului"},
    {"NUME", "Numele init. si pren."},
    {"CNP", "Cod numeric"},
    {"NATIONALIT", "Nationalitatea"},
    {"LOCULNAST", "Locul nasterii"},
    {"NIVELSTUD", "Nivelul de studii"},
    {"MODINCAD", "Statutul cadrului"},
    {"NRINCADR", "Act incadrare"},
    {"VECHIME", "Vechimea munca"},
    {"VECHIMEI", "Vechimea invatamant"},
    {"VECHIMEU", "Vechimea unitate"},
    {"GRADDID", "Gradul didactic"},
    {"ANGRAD", "Anul obtinerii"},
    {"TELEFON", "Numar telefon"},
    {"SPECCURS", "Specialitatea ultimului curs de perfectionare"},
    {"ANCURS", "Anul cursului"},
    {"SPECDIP", "Specialitatea principala si secundara"},
    {"ANDIP", "Anul specialitatii"},
    {"CALIFICATI", "Calificativul obtinut in anul precedent"},
    {"DEGREVAT", "Degrevat"},
    {"LIMBISTR", "Limbi straine cunoscute"},
    {"ADRESA", "Domiciliul (localit. strada)"},
    {"STAREACIV", "Casatorit"},
    {"DIRECTOR", "Director"},
    {"LOCSOT", "Functia si locul de munca al sotiei (sotului)"},
    {"NRCOPII", "Numarul copiilor in intretinere"},
    {"NROREN", "Numar ore in norma"},
    {"ALTERNATIV", "Aviz alternativa"},
    {"CULTE", "Aviz culte"},
    {"OBS", "Observatii (Detasare, Cresterea copilului, etc...)"},
    {"TOTALORE", "Total ore"},     // the subjects window
    {"NROREPN", "Peste norma"},    // the subjects window
};

// The labels and list columns of the subjects window.
constexpr Caption kDiscipline[] = {
    {"NUME", "Numele cadrului didactic"},
    {"DISCIPLINA", "Denumirea disciplinei"},
    {"NRORE", "Numar ore"},
    {"CLASA", "Clasa"},
    {"SECTIA", "Limba de predare"},
};

template <std::size_t N>
std::string find(const Caption (&captions)[N], std::string_view field)
{
    for (const Caption& c : captions)
        if (c.first == field)
            return std::string(c.second);
    return std::string(field);
}

}  // namespace

std::string workbookHeader(std::string_view table, std::string_view field)
{
    if (table == "cadre")
        return find(kCadre, field);
    if (table == "discipline")
        return find(kDiscipline, field);
    return std::string(field);
}

}  // namespace exchange
