// Reading an expression text into its parsed form.
#include "report/expression_node.h"

#include "report/failures.h"
#include "runtime/failure.h"
#include "runtime/text.h"

#include <cctype>
#include <cmath>
#include <utility>

namespace report {

namespace {

// Levels of nesting the Parser allows, counted by Deeper: each expression() call, each primary()
// and each prefix .NOT., sign or ^ adds one, so "((1))" already uses several. Passing the limit
// throws SyntaxError with the COMPLEXITY code instead of recursing further.
constexpr int kMaxDepth = 200;
// Operators in one expression; a long chain of them nests as deep as it is long.
constexpr int kMaxOperators = 2000;

// Both cast to unsigned char first, since passing a negative char to isalpha or isalnum is
// undefined; isDigit accepts only ASCII 0 to 9, whatever the locale.
bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Bad is produced for any character or dotted word the lexer cannot place; advance() turns it
// straight into a SYNTAX error, so no Bad token ever reaches the grammar.
enum class Tok { End, Number, Text, Logical, Name, Op, LParen, RParen, LBrace, RBrace, Comma, Arrow, Bad };

// Only the field that matches kind is meaningful: text for Name and Text, number for Number,
// logical for Logical, op for Op.
struct Token {
    Tok kind = Tok::End;
    std::string text;  // Name (upper case), Text
    Number number;
    bool logical = false;
    Op op = Op::Plus;
};

// Carries the failure kind out of the recursive descent; the Expression constructor stores it and
// reports it only at evaluation.
struct SyntaxError {
    int genCode;
};

// Holds a view of the text, not a copy, so the text must outlive the lexer; each next() consumes
// one token starting at pos_.
class Lexer {
public:
    explicit Lexer(std::string_view text) : s_(text) {}

    // Skips blanks, tabs and line breaks, then picks the token kind from the first character; at
    // the end of the text it returns the default End token.
    Token next()
    {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n'))
            ++pos_;
        Token t;
        if (pos_ >= s_.size())
            return t;
        const char c = s_[pos_];
        // A dot followed by a digit starts a number, so ".5" is a number while ".T." goes to
        // dotted().
        if (isDigit(c) || (c == '.' && pos_ + 1 < s_.size() && isDigit(s_[pos_ + 1])))
            return number();
        if (c == '.')
            return dotted();
        // Names are upper-cased here, so keywords, aliases and function lookups are all
        // case-insensitive: "field" and "Field" both give FIELD.
        if (isNameStart(c)) {
            const std::size_t start = pos_;
            while (pos_ < s_.size() && isNameChar(s_[pos_]))
                ++pos_;
            t.kind = Tok::Name;
            t.text = runtime::upperCase(s_.substr(start, pos_ - start));
            return t;
        }
        // Double or single quotes always open text; '[' does so only when an operand is expected,
        // otherwise it reaches the switch and becomes Bad.
        if (c == '"' || c == '\'' || (c == '[' && quoteBracket_))
            return quoted(c == '[' ? ']' : c);
        // The first character is consumed before the switch, so two() looks at the character after
        // it.
        ++pos_;
        auto two = [&](char second) {
            if (pos_ < s_.size() && s_[pos_] == second) {
                ++pos_;
                return true;
            }
            return false;
        };
        t.kind = Tok::Op;
        switch (c) {
        case '+': t.op = Op::Plus; break;
        case '-':
            if (two('>')) {
                t.kind = Tok::Arrow;
                return t;
            }
            t.op = Op::Minus;
            break;
        // "**" and "^" both give Power.
        case '*': t.op = two('*') ? Op::Power : Op::Times; break;
        case '^': t.op = Op::Power; break;
        case '/': t.op = Op::Divide; break;
        case '%': t.op = Op::Modulo; break;
        case '$': t.op = Op::Contains; break;
        // '#', "!=" and "<>" all give NotEqual, while "==" is ExactEqual, distinct from a single
        // '='.
        case '#': t.op = Op::NotEqual; break;
        case '=': t.op = two('=') ? Op::ExactEqual : Op::Equal; break;
        case '!': t.op = two('=') ? Op::NotEqual : Op::Not; break;
        case '<': t.op = two('=') ? Op::LessEqual : (two('>') ? Op::NotEqual : Op::Less); break;
        case '>': t.op = two('=') ? Op::GreaterEqual : Op::Greater; break;
        case '(': t.kind = Tok::LParen; break;
        case ')': t.kind = Tok::RParen; break;
        case '{': t.kind = Tok::LBrace; break;
        case '}': t.kind = Tok::RBrace; break;
        case ',': t.kind = Tok::Comma; break;
        // Anything else, such as '@' or a '[' after an operand, is Bad.
        default: t.kind = Tok::Bad; break;
        }
        return t;
    }

    // A "[" opens a text literal where an operand is expected.
    void expectOperand(bool yes) { quoteBracket_ = yes; }

private:
    // Reads a fraction only when the dot is followed by a digit, so "3." leaves the dot for the
    // next token. The width is at least 10 whole places plus the fraction and its dot: "12.345"
    // has 2 whole digits and 3 decimals, giving width max(10, 2) + 4 = 14; ".5" gives width 12
    // with 1 decimal.
    Token number()
    {
        const std::size_t start = pos_;
        while (pos_ < s_.size() && isDigit(s_[pos_]))
            ++pos_;
        int decimals = 0;
        if (pos_ + 1 < s_.size() && s_[pos_] == '.' && isDigit(s_[pos_ + 1])) {
            ++pos_;
            while (pos_ < s_.size() && isDigit(s_[pos_])) {
                ++pos_;
                ++decimals;
            }
        }
        Token t;
        t.kind = Tok::Number;
        const double value = runtime::parseNumber(s_.substr(start, pos_ - start));
        const int wholeDigits = static_cast<int>(pos_ - start) - (decimals > 0 ? decimals + 1 : 0);
        t.number = Number{value, std::max(10, wholeDigits) + (decimals > 0 ? decimals + 1 : 0), decimals};
        return t;
    }

    // .T. .F. .Y. .N. .AND. .OR. .NOT. in any case.
    Token dotted()
    {
        // Looks for the next dot and tests the word between the two; an unknown word or no closing
        // dot gives Bad after one character, which advance() rejects. ".and." becomes the And
        // operator and pos_ moves past its closing dot.
        const std::size_t close = s_.find('.', pos_ + 1);
        Token t;
        t.kind = Tok::Bad;
        if (close == std::string_view::npos) {
            ++pos_;
            return t;
        }
        const std::string word = runtime::upperCase(s_.substr(pos_ + 1, close - pos_ - 1));
        if (word == "T" || word == "Y" || word == "F" || word == "N") {
            t.kind = Tok::Logical;
            t.logical = word == "T" || word == "Y";
        } else if (word == "AND" || word == "OR" || word == "NOT") {
            t.kind = Tok::Op;
            t.op = word == "AND" ? Op::And : word == "OR" ? Op::Or : Op::Not;
        } else {
            ++pos_;
            return t;
        }
        pos_ = close + 1;
        return t;
    }

    // Takes everything up to the first matching closer, with no escapes, so a quote of the same
    // kind cannot appear inside; '' or [] gives empty text. With no closer the rest of the text is
    // consumed and Bad is returned.
    Token quoted(char closer)
    {
        const std::size_t close = s_.find(closer, pos_ + 1);
        Token t;
        if (close == std::string_view::npos) {
            pos_ = s_.size();
            t.kind = Tok::Bad;
            return t;
        }
        t.kind = Tok::Text;
        t.text = std::string(s_.substr(pos_ + 1, close - pos_ - 1));
        pos_ = close + 1;
        return t;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    // True at the start, so an expression may begin with [text]; the parser sets it again before
    // every token.
    bool quoteBracket_ = true;
};

// Recursive descent with precedence from loosest to tightest: .OR., .AND., .NOT., comparisons, +
// and -, * / %, prefix signs, ^, then primaries. The constructor reads the first token, so cur_
// always holds the next unconsumed token. onlyCore_ refers to the caller's flag and is only ever
// cleared here, when a call names a non-core or unknown function.
class Parser {
public:
    Parser(std::string_view text, bool& onlyCore) : lexer_(text), onlyCore_(onlyCore) { advance(true); }

    // The whole text must be one expression: anything left after it, as in "1 2", is a SYNTAX
    // error.
    std::unique_ptr<Node> parseAll()
    {
        auto node = expression();
        if (cur_.kind != Tok::End)
            throw SyntaxError{runtime::gen::SYNTAX};
        return node;
    }

private:
    // operandNext says whether an operand follows the token about to be read, so that '[' can open
    // text: true after operators, opening brackets and commas, false after a literal, a name or a
    // closing bracket.
    void advance(bool operandNext)
    {
        lexer_.expectOperand(operandNext);
        cur_ = lexer_.next();
        if (cur_.kind == Tok::Bad)
            throw SyntaxError{runtime::gen::SYNTAX};
    }

    bool isOp(Op op) const { return cur_.kind == Tok::Op && cur_.op == op; }

    // Consumes the required token or throws SYNTAX; operandNext is passed on for the token after
    // it.
    void expect(Tok kind, bool operandNext)
    {
        if (cur_.kind != kind)
            throw SyntaxError{runtime::gen::SYNTAX};
        advance(operandNext);
    }

    // Counts one level of nesting for its lifetime; the destructor undoes it also when a
    // SyntaxError unwinds the stack, so depth_ always matches the current recursion.
    struct Deeper {
        explicit Deeper(int& depth) : depth_(depth)
        {
            if (++depth_ > kMaxDepth)
                throw SyntaxError{runtime::gen::COMPLEXITY};
        }
        ~Deeper() { --depth_; }
        int& depth_;
    };

    // Every binary and unary node is counted against kMaxOperators before it is built.
    std::unique_ptr<Node> binary(Op op, std::unique_ptr<Node> left, std::unique_ptr<Node> right)
    {
        counted();
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Binary;
        n->op = op;
        n->children.push_back(std::move(left));
        n->children.push_back(std::move(right));
        return n;
    }

    std::unique_ptr<Node> unary(Op op, std::unique_ptr<Node> operand)
    {
        counted();
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Unary;
        n->op = op;
        n->children.push_back(std::move(operand));
        return n;
    }

    // Unlike depth_, this total never goes down: it counts all operator nodes of the expression,
    // and the 2001st throws COMPLEXITY.
    void counted()
    {
        if (++operators_ > kMaxOperators)
            throw SyntaxError{runtime::gen::COMPLEXITY};
    }

    // Every parenthesised group, argument and array element comes back here, so this Deeper bounds
    // bracket nesting. Chains fold to the left: a .OR. b .OR. c becomes Or(Or(a, b), c).
    std::unique_ptr<Node> expression()
    {
        Deeper d(depth_);
        auto left = conjunction();
        while (isOp(Op::Or)) {
            advance(true);
            left = binary(Op::Or, std::move(left), conjunction());
        }
        return left;
    }

    // The same left folding for .AND., which binds tighter than .OR.
    std::unique_ptr<Node> conjunction()
    {
        auto left = negation();
        while (isOp(Op::And)) {
            advance(true);
            left = binary(Op::And, std::move(left), negation());
        }
        return left;
    }

    // Prefix .NOT. recurses on itself, each one a level deeper, and binds looser than comparisons:
    // .NOT. a = b gives Not(a = b).
    std::unique_ptr<Node> negation()
    {
        if (isOp(Op::Not)) {
            Deeper d(depth_);
            advance(true);
            return unary(Op::Not, negation());
        }
        return comparison();
    }

    static bool isComparison(Op op)
    {
        return op == Op::Equal || op == Op::ExactEqual || op == Op::NotEqual || op == Op::Less ||
               op == Op::LessEqual || op == Op::Greater || op == Op::GreaterEqual || op == Op::Contains;
    }

    // All comparisons, $ included, share one level and fold left, so a < b < c parses as (a < b) <
    // c.
    std::unique_ptr<Node> comparison()
    {
        auto left = sum();
        while (cur_.kind == Tok::Op && isComparison(cur_.op)) {
            const Op op = cur_.op;
            advance(true);
            left = binary(op, std::move(left), sum());
        }
        return left;
    }

    std::unique_ptr<Node> sum()
    {
        auto left = product();
        while (isOp(Op::Plus) || isOp(Op::Minus)) {
            const Op op = cur_.op;
            advance(true);
            left = binary(op, std::move(left), product());
        }
        return left;
    }

    // * / and % fold left over signed operands, so -a * b is Negate(a) times b.
    std::unique_ptr<Node> product()
    {
        auto left = signedOperand();
        while (isOp(Op::Times) || isOp(Op::Divide) || isOp(Op::Modulo)) {
            const Op op = cur_.op;
            advance(true);
            left = binary(op, std::move(left), signedOperand());
        }
        return left;
    }

    // Prefix signs bind looser than ^ but tighter than *: -2^2 is Negate(Power(2, 2)). ^ is
    // right-associative because its right side is again a signedOperand, so 2^3^2 is Power(2,
    // Power(3, 2)) and 2^-1 is accepted.
    std::unique_ptr<Node> signedOperand()
    {
        if (isOp(Op::Minus) || isOp(Op::Plus)) {
            Deeper d(depth_);
            const Op op = cur_.op == Op::Minus ? Op::Negate : Op::UnaryPlus;
            advance(true);
            return unary(op, signedOperand());
        }
        auto base = primary();
        if (isOp(Op::Power)) {
            Deeper d(depth_);
            advance(true);
            return binary(Op::Power, std::move(base), signedOperand());
        }
        return base;
    }

    // Arguments or elements up to `closer`; an empty place is NIL.
    void list(Node& into, Tok closer)
    {
        // An immediate closer gives no children, so f() has none. Otherwise every place before a
        // comma or the closer is filled, a missing one by a default Node: f(, 1) gives [NIL, 1]
        // and f(1,) gives [1, NIL].
        if (cur_.kind == closer) {
            advance(false);
            return;
        }
        for (;;) {
            if (cur_.kind == Tok::Comma || cur_.kind == closer)
                into.children.push_back(std::make_unique<Node>());
            else
                into.children.push_back(expression());
            if (cur_.kind == Tok::Comma) {
                advance(true);
                continue;
            }
            // After the last element only the closer is accepted; advance(false) because an
            // operator may follow it.
            expect(closer, false);
            return;
        }
    }

    // Literals are consumed with advance(false), since an operator or closer follows them.
    std::unique_ptr<Node> primary()
    {
        Deeper d(depth_);
        auto n = std::make_unique<Node>();
        switch (cur_.kind) {
        case Tok::Number:
            n->literal = Item(cur_.number);
            advance(false);
            return n;
        case Tok::Text:
            n->literal = Item(std::move(cur_.text));
            advance(false);
            return n;
        case Tok::Logical:
            n->literal = Item(cur_.logical);
            advance(false);
            return n;
        // A parenthesised list of one element is plain grouping and returns that element itself;
        // () is an error, while (a, b) stays a List node.
        case Tok::LParen: {
            advance(true);
            n->kind = Node::Kind::List;
            list(*n, Tok::RParen);
            if (n->children.empty())
                throw SyntaxError{runtime::gen::SYNTAX};
            if (n->children.size() == 1)
                return std::move(n->children.front());
            return n;
        }
        // Braces build an ArrayList; {} is accepted and has no elements.
        case Tok::LBrace:
            advance(true);
            n->kind = Node::Kind::ArrayList;
            list(*n, Tok::RBrace);
            return n;
        case Tok::Name:
            return named(std::move(n));
        default:
            throw SyntaxError{runtime::gen::SYNTAX};
        }
    }

    // The name is consumed before looking at the next token. With "(" it becomes a call whose
    // function may be found by abbreviation; an unknown name still parses, as an Unknown node.
    // With "->" it is FIELD->x (field only), M->x or MEMVAR->x (variable), or alias->x with the
    // alias kept upper-cased. A bare NIL is the empty literal; anything else is a plain Name.
    std::unique_ptr<Node> named(std::unique_ptr<Node> n)
    {
        std::string name = std::move(cur_.text);
        advance(false);
        if (cur_.kind == Tok::LParen) {
            advance(true);
            n->name = name;
            n->function = findFunction(name);
            n->kind = n->function ? Node::Kind::Call : Node::Kind::Unknown;
            if (!n->function || !n->function->core)
                onlyCore_ = false;
            list(*n, Tok::RParen);
            return n;
        }
        if (cur_.kind == Tok::Arrow) {
            advance(false);
            if (cur_.kind != Tok::Name)
                throw SyntaxError{runtime::gen::SYNTAX};
            n->name = std::move(cur_.text);
            advance(false);
            if (name == "FIELD" || name == "_FIELD") {
                n->kind = Node::Kind::FieldOnly;
            } else if (name == "M" || name == "MEMVAR") {
                n->kind = Node::Kind::Variable;
            } else {
                n->kind = Node::Kind::AliasField;
                n->alias = std::move(name);
            }
            return n;
        }
        if (name == "NIL")
            return n;  // a literal holding no value
        n->kind = Node::Kind::Name;
        n->name = std::move(name);
        return n;
    }

    Lexer lexer_;
    Token cur_;
    int depth_ = 0;
    int operators_ = 0;
    bool& onlyCore_;
};

}  // namespace

// Only SyntaxError is caught: a bad text leaves root_ empty and remembers the failure kind, and
// nothing is raised until evaluate(). Any partly built tree is freed as the stack unwinds.
Expression::Expression(std::string_view text) : text_(text)
{
    try {
        Parser parser(text, onlyCore_);
        root_ = parser.parseAll();
    } catch (const SyntaxError& e) {
        root_.reset();
        errorKind_ = e.genCode;
    }
}

Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

Item Expression::evaluate(Env& env) const
{
    // An unparsed expression fails on every evaluation, with one sub-code for SYNTAX and another
    // for any other kind; fail() never returns.
    if (!root_)
        fail(errorKind_, errorKind_ == runtime::gen::SYNTAX ? 1449 : 1450, text_);
    return evaluateNode(*root_, env);
}

// Parses the text anew on each call; code that evaluates the same text often can keep an
// Expression instead.
Item evaluate(std::string_view text, Env& env)
{
    return Expression(text).evaluate(env);
}

}  // namespace report
