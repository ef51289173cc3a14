// Evaluation of a parsed expression: names, operators and calls.
#include "report/expression_node.h"

#include "report/dates.h"
#include "report/failures.h"
#include "runtime/alphabet.h"
#include "runtime/failure.h"
#include "runtime/program_state.h"
#include "runtime/text.h"
#include "store/workspace.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

using runtime::gen::ARG;

// Texts longer than this are refused ("String overflow"), so that no
// expression can ask for unbounded memory.
constexpr std::size_t kMaxText = 65535;

const char* opName(Op op)
{
    switch (op) {
    case Op::Plus: return "+";
    case Op::Minus: return "-";
    case Op::Times: return "*";
    case Op::Divide: return "/";
    case Op::Modulo: return "%";
    case Op::Power: return "**";
    case Op::Equal: return "=";
    case Op::ExactEqual: return "==";
    case Op::NotEqual: return "!=";
    case Op::Less: return "<";
    case Op::LessEqual: return "<=";
    case Op::Greater: return ">";
    case Op::GreaterEqual: return ">=";
    case Op::Contains: return "$";
    case Op::And: return ".AND.";
    case Op::Or: return ".OR.";
    case Op::Not: return ".NOT.";
    case Op::Negate: return "-";
    case Op::UnaryPlus: return "+";
    }
    return "?";
}

int argumentSubCode(Op op)
{
    switch (op) {
    case Op::Plus: return 1081;
    case Op::Minus: case Op::Negate: return 1082;
    case Op::Times: return 1083;
    case Op::Divide: return 1084;
    case Op::Modulo: return 1085;
    case Op::Power: return 1088;
    case Op::ExactEqual: return 1070;
    case Op::Equal: return 1071;
    case Op::NotEqual: return 1072;
    case Op::Less: return 1073;
    case Op::LessEqual: return 1074;
    case Op::Greater: return 1075;
    case Op::GreaterEqual: return 1076;
    case Op::Not: return 1077;
    case Op::And: return 1078;
    case Op::Or: return 1079;
    case Op::Contains: return 1109;
    case Op::UnaryPlus: return 1081;
    }
    return 1099;
}

[[noreturn]] void argumentError(Op op)
{
    fail(ARG, argumentSubCode(op), opName(op));
}

// Wraps an arithmetic result as a Number and fails with numeric overflow on infinity or NaN, such
// as 10 ** 400 or 0 ** -1. The width never drops below 10, so a sum of two width-4 operands gets
// width 10.
Item checkedNumber(double value, int width, int decimals)
{
    if (!std::isfinite(value))
        fail(runtime::gen::NUMOVERFLOW, 1089, "numeric overflow");
    return Item(Number{value, std::max(width, 10), decimals});
}

// -1, 0, 1 as `left` sorts before, equal to, after `right`; texts in the
// program's alphabetical order, with the prefix rule (an empty right-hand text, or a left text that begins with it, is equal).
int compareItems(const Item& a, const Item& b, Op op)
{
    if (a.isText() && b.isText()) {
        const std::string& l = a.text();
        const std::string& r = b.text();
        const std::size_t n = std::min(l.size(), r.size());
        // Characters are compared by their alphabetical weight, not their byte value, and only
        // over the common length.
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char x = runtime::alphabeticalWeight(static_cast<unsigned char>(l[i]));
            const unsigned char y = runtime::alphabeticalWeight(static_cast<unsigned char>(r[i]));
            if (x != y)
                return x < y ? -1 : 1;
        }
        // Once the common part matches, a shorter left text sorts first, but a longer or equal one
        // counts as equal: "ABC" = "AB" gives 0, "AB" vs "ABC" gives -1.
        return l.size() < r.size() ? -1 : 0;
    }
    if (a.isNumber() && b.isNumber())
        return a.value() < b.value() ? -1 : a.value() > b.value() ? 1 : 0;
    if (a.isDate() && b.isDate()) {
        const long x = dayNumber(a.date()), y = dayNumber(b.date());
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // .F. sorts before .T.
    if (a.isLogical() && b.isLogical())
        return a.logical() == b.logical() ? 0 : (a.logical() ? 1 : -1);
    // NIL is accepted only by the equality operators. NIL against NIL is equal, and NIL against
    // any other type is unequal, so NIL = 5 is false. Ordering with NIL, or comparing mixed types,
    // ends in an argument failure.
    if (a.isNil() && b.isNil() && (op == Op::Equal || op == Op::ExactEqual || op == Op::NotEqual))
        return 0;
    if ((a.isNil() || b.isNil()) && (op == Op::Equal || op == Op::ExactEqual || op == Op::NotEqual))
        return 1;
    argumentError(op);
}

// For texts, == compares byte for byte, without weights or the prefix rule, so "ABC" == "AB" is
// false while "ABC" = "AB" is true; other types go through compareItems.
bool exactEqual(const Item& a, const Item& b)
{
    if (a.isText() && b.isText())
        return a.text() == b.text();
    return compareItems(a, b, Op::ExactEqual) == 0;
}

// Numbers keep the larger width and the larger number of decimals: 1.5 (1 decimal) + 2.25 (2
// decimals) gives 3.75 with 2 decimals. A number added to a date, on either side, moves the date
// by that many days.
Item plus(Item a, const Item& b)
{
    if (a.isText() && b.isText()) {
        if (a.text().size() + b.text().size() > kMaxText)
            fail(runtime::gen::STROVERFLOW, 1209, "+");
        a.text() += b.text();
        return a;
    }
    if (a.isNumber() && b.isNumber())
        return checkedNumber(a.value() + b.value(), std::max(a.num().width, b.num().width),
                             std::max(a.num().decimals, b.num().decimals));
    if (a.isDate() && b.isNumber())
        return Item(addDays(a.date(), b.value()));
    if (a.isNumber() && b.isDate())
        return Item(addDays(b.date(), a.value()));
    argumentError(Op::Plus);
}

Item minus(Item a, const Item& b)
{
    if (a.isText() && b.isText()) {
        // The left text's trailing blanks move to the end of the result.
        std::string& l = a.text();
        // Worked case: "AB  " - "CD" keeps "AB", appends "CD", then restores the two blanks,
        // giving "ABCD  ".
        const std::size_t kept = runtime::trimmedRight(l).size();
        const std::size_t blanks = l.size() - kept;
        // The full left length, blanks included, equals the length of the result, so it is the
        // length checked against the limit.
        if (l.size() + b.text().size() > kMaxText)
            fail(runtime::gen::STROVERFLOW, 1209, "-");
        l.resize(kept);
        l += b.text();
        l.append(blanks, ' ');
        return a;
    }
    if (a.isNumber() && b.isNumber())
        return checkedNumber(a.value() - b.value(), std::max(a.num().width, b.num().width),
                             std::max(a.num().decimals, b.num().decimals));
    if (a.isDate() && b.isNumber())
        return Item(addDays(a.date(), -b.value()));
    // Date minus date gives a count of days; an empty date on either side gives 0 rather than
    // reaching dayNumber.
    if (a.isDate() && b.isDate()) {
        if (a.date().empty() || b.date().empty())
            return Item::number(0);
        return Item::number(static_cast<double>(dayNumber(a.date()) - dayNumber(b.date())));
    }
    argumentError(Op::Minus);
}

// Times adds the two decimal counts, capped at 9 (2 and 3 give 5). Divide and Power show at least
// 2 decimals, so 7/2 gives 3.5 with 2 decimals. Modulo uses fmod, so -7 % 3 gives -1, with the
// sign of the left operand.
Item arithmetic(Op op, const Item& a, const Item& b)
{
    if (!a.isNumber() || !b.isNumber())
        argumentError(op);
    const Number& x = a.num();
    const Number& y = b.num();
    switch (op) {
    case Op::Times:
        return checkedNumber(x.value * y.value, std::max(x.width, y.width), std::min(x.decimals + y.decimals, 9));
    case Op::Divide:
        // A zero divisor does not fail here; the result is whatever zeroDivisor returns for this
        // operator.
        if (y.value == 0)
            return Item::number(zeroDivisor("/"));
        return checkedNumber(x.value / y.value, std::max(x.width, y.width), std::max({x.decimals, y.decimals, 2}));
    case Op::Modulo:
        if (y.value == 0)
            return Item::number(zeroDivisor("%"));
        return checkedNumber(std::fmod(x.value, y.value), std::max(x.width, y.width), std::max(x.decimals, y.decimals));
    // Only Power reaches this case, because binary passes just these four operators here.
    default:
        return checkedNumber(std::pow(x.value, y.value), std::max(x.width, y.width), std::max({x.decimals, y.decimals, 2}));
    }
}

// Serves .AND., .OR. and .NOT.; any operand that is not logical fails with the code of that
// operator.
bool logicalOperand(const Item& item, Op op)
{
    if (!item.isLogical())
        argumentError(op);
    return item.logical();
}

Item binary(const Node& node, Env& env)
{
    const Op op = node.op;
    if (op == Op::And || op == Op::Or) {
        const bool left = logicalOperand(evaluateNode(*node.children[0], env), op);
        // Short circuit: .AND. with a false left side, or .OR. with a true one, returns without
        // evaluating the right side, so a failing right side, such as an unknown field, is never
        // reached.
        if (op == Op::And ? !left : left)
            return Item(left);
        return Item(logicalOperand(evaluateNode(*node.children[1], env), op));
    }
    // All other operators evaluate left then right before any type check, so a failure inside the
    // left side surfaces first.
    Item a = evaluateNode(*node.children[0], env);
    const Item b = evaluateNode(*node.children[1], env);
    switch (op) {
    case Op::Plus: return plus(std::move(a), b);
    case Op::Minus: return minus(std::move(a), b);
    case Op::Times:
    case Op::Divide:
    case Op::Modulo:
    case Op::Power: return arithmetic(op, a, b);
    case Op::ExactEqual: return Item(exactEqual(a, b));
    case Op::Equal: return Item(compareItems(a, b, op) == 0);
    case Op::NotEqual: return Item(compareItems(a, b, op) != 0);
    case Op::Less: return Item(compareItems(a, b, op) < 0);
    case Op::LessEqual: return Item(compareItems(a, b, op) <= 0);
    case Op::Greater: return Item(compareItems(a, b, op) > 0);
    case Op::GreaterEqual: return Item(compareItems(a, b, op) >= 0);
    // Tests whether the left text occurs in the right one: "B" $ "ABC" is true, and an empty left
    // text is found in any right text.
    case Op::Contains:
        if (!a.isText() || !b.isText())
            argumentError(op);
        return Item(b.text().find(a.text()) != std::string::npos);
    default: argumentError(op);
    }
}

Item unary(const Node& node, Env& env)
{
    Item a = evaluateNode(*node.children[0], env);
    switch (node.op) {
    case Op::Not: return Item(!logicalOperand(a, Op::Not));
    case Op::Negate:
        if (!a.isNumber())
            argumentError(Op::Negate);
        // Negation keeps width and decimals; flipping the sign of a finite number cannot overflow,
        // so no check is made.
        return Item(Number{-a.value(), a.num().width, a.num().decimals});
    default:
        if (!a.isNumber())
            argumentError(Op::UnaryPlus);
        return a;
    }
}

// The field `name` of the current area, remembered by position; false when
// the current area has no such field.
bool readField(const Node& node, std::string_view name, Env& env, Item& out)
{
    // The remembered position is used only when the area is unchanged, the position is in range
    // and the field there still has this name. Otherwise FIELDPOS looks it up again and the answer
    // is remembered. A miss stores 0, which fails the range test, so each later call looks it up
    // again.
    store::Workspace& ws = env.ws;
    const auto& fields = ws.fields();
    int position = node.cachedPosition;
    if (node.cachedArea != ws.currentArea() || position < 1 || position > static_cast<int>(fields.size()) ||
        fields[static_cast<std::size_t>(position) - 1].name != name) {
        position = ws.FIELDPOS(name);
        node.cachedArea = ws.currentArea();
        node.cachedPosition = position;
        if (position == 0)
            return false;
    }
    const store::Field& field = fields[static_cast<std::size_t>(position) - 1];
    // Reads into the node's own fieldValue, which is reused from record to record.
    ws.FIELDGET(position, node.fieldValue);
    // Numeric fields take the width and decimals declared for the field; every other type converts
    // through fromValue.
    if (field.type == 'N')
        out = Item(Number{runtime::numberOf(node.fieldValue), field.width, field.decimals});
    else
        out = fromValue(node.fieldValue);
    return true;
}

// A name the program state lacks fails as NOVAR. A whole number gets 0 decimals and any other
// number 2: 3 stays 3 and 3.25 shows 2 decimals, both with width 10.
Item variable(const std::string& name, Env& env)
{
    runtime::Value value = env.state.lookup(name);
    if (runtime::isNone(value))
        fail(runtime::gen::NOVAR, 1003, name);
    if (runtime::isNumber(value)) {
        const double v = runtime::numberOf(value);
        return Item(Number{v, 10, v == std::floor(v) ? 0 : 2});
    }
    return fromValue(value);
}

Item aliasField(const Node& node, Env& env)
{
    // An unknown alias fails as NOALIAS before any Scope is opened.
    if (env.ws.areaOf(node.alias) == 0)
        fail(runtime::gen::NOALIAS, 1002, node.alias);
    store::Workspace::Scope scope(env.ws, node.alias);
    Item out;
    // The read happens inside the Scope for the alias, so readField's cache records that alias's
    // area; a scope that is not ok, or a missing field, fails as NOVAR naming ALIAS->FIELD.
    if (!scope.ok() || !readField(node, node.name, env, out))
        fail(runtime::gen::NOVAR, 1003, node.alias + "->" + node.name);
    return out;
}

Item call(const Node& node, Env& env)
{
    const FunctionDef& f = *node.function;
    const int count = static_cast<int>(node.children.size());
    // Too many arguments always fails. Too few fails here only for IIF; other functions receive
    // the span padded to minArgs with default Items, so a two-argument minimum called with one
    // argument gets an empty args[1].
    if (count > f.maxArgs || (f.call == nullptr && count < f.minArgs))
        fail(ARG, 1099, f.name);
    // IIF evaluates only the branch it takes.
    if (f.call == nullptr) {
        const Item test = evaluateNode(*node.children[0], env);
        if (!test.isLogical())
            fail(ARG, 1099, f.name);
        // Only the chosen branch is evaluated, so a failing name in the other branch raises
        // nothing.
        return evaluateNode(*node.children[test.logical() ? 1 : 2], env);
    }
    Item args[4];
    for (int i = 0; i < count; ++i)
        args[i] = evaluateNode(*node.children[static_cast<std::size_t>(i)], env);
    return callFunction(f, env, std::span<Item>(args, static_cast<std::size_t>(std::max(count, f.minArgs))));
}

}  // namespace

Item evaluateNode(const Node& node, Env& env)
{
    switch (node.kind) {
    case Node::Kind::Literal: return node.literal;
    // Elements are evaluated in order, and each evaluated value becomes one array element.
    case Node::Kind::ArrayList: {
        Array items;
        items.reserve(node.children.size());
        for (const auto& child : node.children)
            items.push_back(evaluateNode(*child, env));
        return Item(std::move(items));
    }
    // Every child is evaluated in order and the last value is returned; a list with no children
    // gives an empty Item.
    case Node::Kind::List: {
        Item last;
        for (const auto& child : node.children)
            last = evaluateNode(*child, env);
        return last;
    }
    // A bare name first tries a field of the current area and only then a program variable, so a
    // field hides a variable of the same name.
    case Node::Kind::Name: {
        Item out;
        if (readField(node, node.name, env, out))
            return out;
        return variable(node.name, env);
    }
    case Node::Kind::FieldOnly: {
        Item out;
        if (!readField(node, node.name, env, out))
            fail(runtime::gen::NOVAR, 1003, "FIELD->" + node.name);
        return out;
    }
    case Node::Kind::Variable: return variable(node.name, env);
    case Node::Kind::AliasField: return aliasField(node, env);
    case Node::Kind::Call: return call(node, env);
    // A name not in the function table fails only when evaluated, so an IIF branch that is never
    // taken may call one without error.
    case Node::Kind::Unknown: fail(runtime::gen::NOFUNC, 1001, node.name);
    case Node::Kind::Unary: return unary(node, env);
    case Node::Kind::Binary: return binary(node, env);
    }
    return {};
}

// Functions format dates through the workspace's DTOC, so they share its date format.
std::string dateText(Env& env, runtime::Date d)
{
    return env.ws.DTOC(d);
}

}  // namespace report
