/*
 * Each reader asks the variant for its own alternative through get_if, so a value of another kind
 * yields that kind's empty value instead of throwing.
 */
#include "toolkit/datum.h"

namespace toolkit {

double Datum::number() const
{
    const double* n = std::get_if<double>(&data_);
    return n ? *n : 0.0;
}

std::string Datum::text() const
{
    const std::string* t = std::get_if<std::string>(&data_);
    return t ? *t : std::string();
}

bool Datum::logical() const
{
    const bool* b = std::get_if<bool>(&data_);
    return b ? *b : false;
}

}  // namespace toolkit
