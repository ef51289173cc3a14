// Every field of every table that the program, its report definitions and the
// staff record sheet name, with the type and the width the program needs.
#pragma once

#include <vector>

namespace tools_test {

// One field the program names: its table, its field, and what the tests require of its type, width
// and decimals.
struct NamedField {
    const char* table;
    const char* field;
    char type;         // 'C', 'N', 'L', 'D'; '?' for a free choice
    int minWidth;      // 0: no minimum beyond 1
    int exactWidth;    // 0: not fixed
    int decimals;      // -1: not fixed
};

// Built once, on the first call, and shared by both test files: supplied_rules_test checks each
// entry against the supplied tables, and store_open_test checks that the store finds each one by
// name with the type, width and decimals of its source.
inline const std::vector<NamedField>& systemFields()
{
    // Zeros in the width columns and -1 for decimals leave that property open; for example, CNP is
    // fixed at 13 characters, VECHIME needs at least 5 positions with 2 decimals, OBS at least
    // 200, and each BUGET may be of any type.
    static const std::vector<NamedField> fields = {
        {"cadre", "CODSC", 'N', 0, 0, 0},        {"cadre", "DENS", 'C', 0, 0, -1},
        {"cadre", "POSTUL", 'C', 0, 0, -1},      {"cadre", "NUME", 'C', 0, 0, -1},
        {"cadre", "CNP", 'C', 0, 13, -1},        {"cadre", "NATIONALIT", 'C', 0, 0, -1},
        {"cadre", "LOCULNAST", 'C', 0, 0, -1},   {"cadre", "NIVELSTUD", 'C', 0, 0, -1},
        {"cadre", "MODINCAD", 'C', 0, 0, -1},    {"cadre", "NRINCADR", 'C', 0, 0, -1},
        {"cadre", "VECHIME", 'N', 5, 0, 2},      {"cadre", "VECHIMEI", 'N', 5, 0, 2},
        {"cadre", "VECHIMEU", 'N', 5, 0, 2},     {"cadre", "GRADDID", 'C', 0, 0, -1},
        {"cadre", "ANGRAD", 'N', 4, 0, 0},       {"cadre", "TELEFON", 'C', 0, 0, -1},
        {"cadre", "SPECCURS", 'C', 0, 0, -1},    {"cadre", "ANCURS", 'N', 4, 0, 0},
        {"cadre", "SPECDIP", 'C', 0, 0, -1},     {"cadre", "ANDIP", 'N', 4, 0, 0},
        {"cadre", "CALIFICATI", 'C', 0, 0, -1},  {"cadre", "DEGREVAT", 'C', 0, 0, -1},
        {"cadre", "LIMBISTR", 'C', 0, 0, -1},    {"cadre", "ADRESA", 'C', 0, 0, -1},
        {"cadre", "STAREACIV", 'L', 0, 1, -1},   {"cadre", "DIRECTOR", 'L', 0, 1, -1},
        {"cadre", "LOCSOT", 'C', 0, 0, -1},      {"cadre", "NRCOPII", 'N', 1, 0, 0},
        {"cadre", "NROREN", 'N', 6, 0, 2},       {"cadre", "ALTERNATIV", 'C', 0, 0, -1},
        {"cadre", "CULTE", 'C', 0, 0, -1},       {"cadre", "OBS", 'C', 200, 0, -1},
        {"cadre", "INTRODUS", 'D', 0, 8, -1},    {"cadre", "TOTALORE", 'N', 6, 0, 2},
        {"cadre", "NROREPN", 'N', 6, 0, 2},

        {"discipline", "CNP", 'C', 0, 13, -1},   {"discipline", "NUME", 'C', 0, 0, -1},
        {"discipline", "DISCIPLINA", 'C', 0, 0, -1}, {"discipline", "NRORE", 'N', 6, 0, 2},
        {"discipline", "CLASA", 'C', 0, 0, -1},  {"discipline", "SECTIA", 'C', 0, 0, -1},
        {"discipline", "CODSC", 'N', 0, 0, 0},   {"discipline", "DATAI", 'D', 0, 8, -1},

        {"scoli", "DENSC", 'C', 0, 0, -1},       {"scoli", "CODSC", 'N', 0, 0, 0},
        {"scoli", "BUGET", '?', 0, 0, -1},
        {"retea", "DENSC", 'C', 0, 0, -1},       {"retea", "CODSC", 'N', 0, 0, 0},
        {"retea", "BUGET", '?', 0, 0, -1},

        {"calif", "CALIFICATI", 'C', 0, 0, -1},  {"grad", "GRADUL", 'C', 0, 0, -1},
        {"incad", "INCADRAT", 'C', 0, 0, -1},    {"stud", "STUDII", 'C', 0, 0, -1},
        {"nat", "NATIONALIT", 'C', 0, 0, -1},    {"profil", "POST", 'C', 0, 0, -1},
        {"alternat", "TIPAL", 'C', 0, 0, -1},    {"degr", "DEG", 'C', 0, 0, -1},
        {"avculte", "TIPCULT", 'C', 0, 0, -1},   {"specialit", "DENSP", 'C', 0, 0, -1},
        {"lbpred", "LIMBA", 'C', 0, 0, -1},

        {"tempca", "NR", 'N', 2, 0, 0},          {"tempca", "F1", 'C', 0, 0, -1},
        {"tempca", "F2", 'C', 0, 0, -1},

        {"verific", "CODSC", 'N', 0, 0, 0},      {"verific", "SCOALA", 'C', 0, 0, -1},
        {"verific", "NUME", 'C', 0, 0, -1},      {"verific", "CNP", 'C', 0, 13, -1},
        {"verific", "PROBLEMA", 'C', 0, 0, -1},

        {"istoric", "DATA", 'D', 0, 8, -1},      {"istoric", "ORA", 'C', 0, 8, -1},
        {"istoric", "OPERATIA", 'C', 0, 0, -1},  {"istoric", "CNP", 'C', 0, 13, -1},
        {"istoric", "CODSC", 'N', 0, 0, 0},      {"istoric", "NUME", 'C', 0, 0, -1},
        {"istoric", "TABELA", 'C', 0, 0, -1},    {"istoric", "CAMPUL", 'C', 0, 0, -1},
        {"istoric", "INAINTE", 'C', 0, 200, -1}, {"istoric", "DUPA", 'C', 0, 200, -1},
        {"istoric", "SURSA", 'C', 0, 0, -1},

        {"istlist", "CODSC", 'N', 0, 0, 0},      {"istlist", "SCOALA", 'C', 0, 0, -1},
        {"istlist", "CADRU", 'C', 0, 0, -1},     {"istlist", "MOMENT", 'C', 0, 19, -1},
        {"istlist", "OPERATIA", 'C', 0, 0, -1},  {"istlist", "CAMPUL", 'C', 0, 0, -1},
        {"istlist", "INAINTE", 'C', 0, 200, -1}, {"istlist", "DUPA", 'C', 0, 200, -1},
    };
    return fields;
}

// The tables of the working folder: the program's sixteen, the scratch
// table of the printed merge report (preluare), the register check's
// lines (verific), the history (istoric) and the lines of its printed list
// (istlist).
inline const std::vector<const char*>& tableNames()
{
    // Listed in alphabetical order, since the test in supplied_rules_test compares this list with
    // the sorted keys of a std::map; a name added out of order fails that test even if the table
    // exists.
    static const std::vector<const char*> names = {
        "alternat", "avculte", "cadre",  "calif", "degr",  "discipline", "grad",      "incad",
        "istlist",  "istoric", "lbpred",   "nat",   "preluare", "profil", "retea", "scoli", "specialit",
        "stud",     "tempca",  "verific"};
    return names;
}

}  // namespace tools_test
