// The parsed form of an expression and the function table (inside report/ only).
#pragma once

#include "report/expression.h"
#include "runtime/value.h"

#include <span>
#include <string>
#include <vector>

namespace report {

struct FunctionDef;

enum class Op {
    Plus, Minus, Times, Divide, Modulo, Power,
    Equal, ExactEqual, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains,
    And, Or, Not, Negate, UnaryPlus,
};

struct Node {
    enum class Kind { Literal, ArrayList, List, Name, AliasField, FieldOnly, Variable, Call, Unknown, Unary, Binary };
    Kind kind = Kind::Literal;
    Item literal;                 // Literal
    std::string name;             // Name, AliasField (field), FieldOnly, Variable, Call, Unknown (upper case)
    std::string alias;            // AliasField (upper case)
    Op op = Op::Plus;             // Unary, Binary
    const FunctionDef* function = nullptr;  // Call
    std::vector<std::unique_ptr<Node>> children;

    // Field lookups remembered between records: the area and field position
    // found last time, checked again before use.
    mutable int cachedArea = 0;
    mutable int cachedPosition = 0;
    mutable runtime::Value fieldValue;
};

struct FunctionDef {
    const char* name;
    bool core;
    int minArgs;
    int maxArgs;
    Item (*call)(Env& env, std::span<Item> args);  // nullptr: IIF, which evaluates only the branch it takes
};

// The function a name calls: an exact name, or (for the core functions) a name
// of at least four letters that begins one; nullptr when there is none.
const FunctionDef* findFunction(std::string_view upperName);

// Calls `f` with its arguments (failures name the function).
Item callFunction(const FunctionDef& f, Env& env, std::span<Item> args);

// Evaluation of a parsed node.
Item evaluateNode(const Node& node, Env& env);

// Shared with the functions.
std::string dateText(Env& env, runtime::Date d);

}  // namespace report
