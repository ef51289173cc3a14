// The expression language of report definitions: parsed once, evaluated per
// record against the work areas and the program-wide variables.
//
// It evaluates expressions only: literals, arrays, fields, alias->field,
// program variables by name, operators and a fixed set of functions. No name
// reaches the shell, the file system or any code beyond that set.
#pragma once

#include "report/item.h"
#include "runtime/program_state.h"

#include <memory>
#include <string>
#include <string_view>

namespace store { class Workspace; }

namespace report {

// What an evaluation reads: the work areas (fields of the current one,
// alias->field of others) and the program-wide variables.
struct Env {
    store::Workspace& ws;
    const runtime::ProgramState& state;
    int depth = 0;  // nested TYPE() evaluations
};

struct Node;

class Expression {
public:
    // Parses `text`. A text that does not parse gives an expression whose
    // evaluation raises "Syntax error" (or "Operation too complex").
    explicit Expression(std::string_view text);
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    Item evaluate(Env& env) const;

    // True when every function the expression calls is a core function (the
    // 64 built-in names and their abbreviations of at least four letters).
    bool callsOnlyCoreFunctions() const { return onlyCore_; }
    bool parsed() const { return root_ != nullptr; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::unique_ptr<Node> root_;
    int errorKind_ = 0;  // gen code when the text did not parse
    bool onlyCore_ = true;
};

// Parses and evaluates in one step (values read once, at definition reading).
Item evaluate(std::string_view text, Env& env);

}  // namespace report
