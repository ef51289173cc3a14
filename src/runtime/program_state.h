// The program-wide variables that windows share and report expressions read.
// A variable that has not been created yet holds no value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/value.h"
#include "runtime/text.h"

namespace runtime {

struct ProgramState {
    // The teacher selected in the staff window; kept after it closes.
    std::optional<std::string> VCNP;    // trimmed
    std::optional<std::string> VNUME;   // trimmed
    std::optional<long> VRECNO;         // 0 when no row is selected
    std::optional<double> VCODSC;       // as stored
    // Something was marked deleted while the staff window was open.
    std::optional<bool> ASTERS;
    // The selected teacher's total weekly hours (subjects window).
    std::optional<double> VTOT;
    // The school name handed to the record sheet's report, only while it prints.
    std::optional<std::string> VSCOALA;

    // The variable's value by name (any case); None when it does not exist.
    Value lookup(std::string_view name) const
    {
        const std::string upper = upperCase(name);
        if (upper == "VCNP" && VCNP) return *VCNP;
        if (upper == "VNUME" && VNUME) return *VNUME;
        if (upper == "VRECNO" && VRECNO) return static_cast<double>(*VRECNO);
        if (upper == "VCODSC" && VCODSC) return *VCODSC;
        if (upper == "ASTERS" && ASTERS) return *ASTERS;
        if (upper == "VTOT" && VTOT) return *VTOT;
        if (upper == "VSCOALA" && VSCOALA) return *VSCOALA;
        return None{};
    }

    bool exists(std::string_view name) const { return !isNone(lookup(name)); }
};

}  // namespace runtime
