/*
 * Evaluates an arithmetic text in one pass from left to right, without building a tree. Each
 * grammar level calls the next tighter one, so precedence comes from the depth of the calls. They
 * share the reading position and the first error; nothing is thrown, and parsing carries on with 0
 * until parse() discards the value.
 */
#include "tracks/layer_expr.h"

#include <cctype>
#include <string_view>
#include <cstdlib>

namespace tarvik {

namespace {

// Recursive descent: sum := product (('+'|'-') product)*; product := unary (('*'|'/') unary)*;
// unary := '-' unary | primary; primary := number | name | '(' sum ')'.
class Parser {
public:
    Parser(const std::string& text, const ExprNames& names) : s_(text), names_(names) {}

    ExprResult parse() {
        ExprResult r;
        r.value = sum();
        skip();
        // Text left over after a complete sum is an error too: "2 3" reads 2 and then reports the
        // '3'.
        if (error_.empty() && i_ != s_.size()) fail("unexpected '" + std::string(1, s_[i_]) + "'");
        r.error = error_;
        if (!r.error.empty()) r.value = 0;
        return r;
    }

private:
    void skip() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    void fail(const std::string& why) {
        // Only the first message is kept, since later ones may merely follow from it.
        if (error_.empty()) error_ = why + " in \"" + s_ + "\"";
    }

    /// After any spaces, takes the next character into `op` if it is one of `ops`.
    bool nextOperator(std::string_view ops, char& op) {
        skip();
        if (i_ >= s_.size() || ops.find(s_[i_]) == std::string_view::npos) return false;
        op = s_[i_++];
        return true;
    }

    double sum() {
        double v = product();
        // Looping here makes the operators group from the left: "10 - 4 - 3" goes 10, 6, 3.
        for (char op; nextOperator("+-", op);) {
            double r = product();
            v = op == '+' ? v + r : v - r;
        }
        return v;
    }
    double product() {
        double v = unary();
        for (char op; nextOperator("*/", op);) {
            double r = unary();
            if (op == '/' && r == 0) {
                fail("division by zero");
                return 0;
            }
            v = op == '*' ? v * r : v / r;
        }
        return v;
    }
    double unary() {
        skip();
        // Signs are taken below the level of * and /, so "2 * -3" works and "--3" is 3.
        if (i_ < s_.size() && s_[i_] == '-') {
            ++i_;
            return -unary();
        }
        if (i_ < s_.size() && s_[i_] == '+') {
            ++i_;
            return unary();
        }
        return primary();
    }
    double primary() {
        skip();
        if (i_ >= s_.size()) {
            fail("missing value");
            return 0;
        }
        char c = s_[i_];
        if (c == '(') {
            ++i_;
            double v = sum();
            skip();
            if (i_ >= s_.size() || s_[i_] != ')') {
                fail("missing ')'");
                return 0;
            }
            ++i_;
            return v;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            const char* start = s_.c_str() + i_;
            char* end = nullptr;
            double v = std::strtod(start, &end);
            // Advances by what strtod accepted, so "1e3" is read whole as 1000. A lone "." moves
            // nothing and is then reported by parse() as unexpected.
            i_ += static_cast<size_t>(end - start);
            return v;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t b = i_;
            while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_')) ++i_;
            std::string name = s_.substr(b, i_ - b);
            // An empty lookup function counts as knowing no names.
            auto v = names_ ? names_(name) : std::nullopt;
            if (!v) {
                fail("unknown name '" + name + "'");
                return 0;
            }
            return *v;
        }
        fail("unexpected '" + std::string(1, c) + "'");
        ++i_;
        return 0;
    }

    // Both are references, so the parser must not outlive its arguments; evalExpr uses it within a
    // single expression.
    const std::string& s_;
    const ExprNames& names_;
    size_t i_ = 0;
    std::string error_;
};

} // namespace

ExprResult evalExpr(const std::string& text, const ExprNames& names) { return Parser(text, names).parse(); }

} // namespace tarvik
