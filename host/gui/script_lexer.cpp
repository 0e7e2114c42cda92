// The resource-script tokenizer and its small preprocessor.

#include "host/gui/script_lexer.h"

#include <algorithm>
#include <cctype>

namespace host::gui::detail {
namespace {

// Counts every open source, the main script included, so a script can have at most 15 includes
// open inside one another. A file that includes itself without a guard ends in an error here
// instead of looping until memory runs out.
constexpr std::size_t kMaxIncludeDepth = 16;

// Headers of the platform that scripts include for the names below; they need no file.
constexpr std::string_view kPlatformHeaders[] = {"windows.h",  "winres.h",   "afxres.h",  "winresrc.h",
                                                 "commctrl.h", "richedit.h", "winuser.h", "dlgs.h"};

// Loaded into the defines before any text is read, so these names resolve even in a script that
// includes no platform header. A #define of the same name replaces the value, and #undef removes
// it.
constexpr std::pair<std::string_view, long long> kPlatformNames[] = {
    {"IDOK", 1},           {"IDCANCEL", 2},
    {"IDABORT", 3},        {"IDRETRY", 4},
    {"IDIGNORE", 5},       {"IDYES", 6},
    {"IDNO", 7},           {"IDCLOSE", 8},
    {"IDHELP", 9},         {"IDC_STATIC", -1},
    {"LANG_NEUTRAL", 0},   {"SUBLANG_NEUTRAL", 0},
    {"LANG_CHINESE", 4},   {"SUBLANG_CHINESE_SIMPLIFIED", 2},
    {"LANG_ENGLISH", 9},   {"SUBLANG_ENGLISH_US", 1},
    {"SUBLANG_DEFAULT", 1}};

// The cast matters here and in the function below: the character functions are undefined for
// negative values, which bytes of 0x80 and above have where char is signed.
bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Carriage return counts as a blank so that directive lines from files with CRLF line ends don't
// keep one at the end of a name or value.
std::string Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// Whether `s` is well-formed UTF-8.
bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Number of continuation bytes the lead byte promises. C0 and C1 are refused because they
        // could only begin overlong forms, and F5 and above because they lie beyond the last code
        // point.
        int extra = 0;
        if (c < 0x80)
            extra = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        // Each continuation byte must look like 10xxxxxx. For C3 A9, extra is 1, A9 & C0 gives 80,
        // and i moves on by 2. A sequence cut off by the end of the text fails the bounds test.
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

} // namespace

// The resolver is held by reference, so it must outlive the lexer. The main script becomes the
// bottom of the source stack and stays there for the lexer's whole life. When it is itself a ".h"
// file, only its directives count and the token stream is just End.
ScriptLexer::ScriptLexer(std::string_view text, std::string_view fileName, const IncludeResolver& includes)
    : m_includes(includes) {
    for (const auto& [name, value] : kPlatformNames)
        m_defines.emplace(std::string(name), value);
    Source s;
    s.text = std::string(text);
    s.name = std::string(fileName);
    s.definesOnly = fileName.ends_with(".h");
    m_sources.push_back(std::move(s));
}

// Reports the place of a token already handed out. The lexer may have peeked past it, even into
// another file, so its own position would be wrong here.
void ScriptLexer::Fail(const Token& at, const std::string& message) const {
    throw ScriptFailure{ParseError{at.file, at.line, message}};
}

// Reports the current reading position of a source, for errors found while a token or directive is
// still being read.
void ScriptLexer::FailAt(const Source& s, const std::string& message) const {
    throw ScriptFailure{ParseError{s.name, s.line, message}};
}

// Reading ahead also runs the directives that stand before the next token, so Defines() may
// already hold changes from lines after the last token taken. The reference refers to the single
// lookahead slot, which the next read overwrites; copy the token to keep it.
const Token& ScriptLexer::Peek() {
    if (!m_hasPeeked) {
        m_peeked = Read();
        m_hasPeeked = true;
    }
    return m_peeked;
}

// Returns a copy, so the token stays valid after further reads. At the end of the script repeated
// calls keep returning End.
Token ScriptLexer::Next() {
    Peek();
    m_hasPeeked = false;
    return m_peeked;
}

// Every enclosing condition must hold: a true #ifdef inside a false #if is still skipped. With no
// open condition the text is active.
bool ScriptLexer::Active(const Source& s) const {
    return std::all_of(s.conditions.begin(), s.conditions.end(), [](bool b) { return b; });
}

// Skips blanks, line ends, comments and directives up to the next token of this source.
ScriptLexer::Skip ScriptLexer::SkipSpaceAndComments(Source& s) {
    while (s.pos < s.text.size()) {
        const char c = s.text[s.pos];
        if (c == '\n') {
            ++s.line;
            ++s.pos;
            s.atLineStart = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++s.pos;
        } else if (c == '/' && s.pos + 1 < s.text.size() && s.text[s.pos + 1] == '/') {
            while (s.pos < s.text.size() && s.text[s.pos] != '\n')
                ++s.pos;
        } else if (c == '/' && s.pos + 1 < s.text.size() && s.text[s.pos + 1] == '*') {
            const int startLine = s.line;
            s.pos += 2;
            while (s.pos + 1 < s.text.size() && !(s.text[s.pos] == '*' && s.text[s.pos + 1] == '/')) {
                if (s.text[s.pos] == '\n')
                    ++s.line;
                ++s.pos;
            }
            if (s.pos + 1 >= s.text.size()) {
                // The error should point at where the comment opened, not at the end of the file
                // that the search ran to.
                s.line = startLine;
                FailAt(s, "comment is not closed");
            }
            s.pos += 2;
        } else if (c == '#' && s.atLineStart) {
            if (Directive(s))
                return Skip::Included; // `s` may have moved: the caller reads the new source
        } else if (!Active(s) || s.definesOnly) {
            // Text outside a taken #if branch, or a header's declarations: skipped to the line end.
            while (s.pos < s.text.size() && s.text[s.pos] != '\n')
                ++s.pos;
        } else {
            return Skip::AtToken;
        }
    }
    return Skip::AtEnd;
}

// Returns the text of a directive up to a "//" comment, joining lines that end in a backslash. It
// stops at the line feed without consuming it, because SkipSpaceAndComments must see it to count
// the line and allow a directive on the next one. After a continued directive, errors carry its
// last line.
std::string ScriptLexer::RestOfLine(Source& s) {
    std::string out;
    while (s.pos < s.text.size() && s.text[s.pos] != '\n') {
        if (s.text[s.pos] == '\\' && s.pos + 1 < s.text.size() && s.text[s.pos + 1] == '\n') {
            s.pos += 2;
            ++s.line;
            continue;
        }
        if (s.text[s.pos] == '/' && s.pos + 1 < s.text.size() && s.text[s.pos + 1] == '/')
            break;
        out += s.text[s.pos++];
    }
    while (s.pos < s.text.size() && s.text[s.pos] != '\n')
        ++s.pos;
    return out;
}

// Evaluates a #define value or #if condition: a number, a defined name, "defined(NAME)", with
// parentheses, unary minus and "|" "+" "-" between terms. `ok` turns false when it is not such.
long long ScriptLexer::EvaluateLine([[maybe_unused]] const Source& s, const std::string& expression,
                                    bool& ok) const {
    // A small recursive evaluator sharing the cursor i. The operators have equal rank and apply
    // left to right: "0x10|2-1" gives 16, then 16|2 = 18, then 18-1 = 17. Use parentheses in the
    // script where another grouping is wanted.
    std::size_t i = 0;
    ok = true;
    auto skip = [&] {
        while (i < expression.size() && (expression[i] == ' ' || expression[i] == '\t'))
            ++i;
    };
    // Declared before expr because the two call each other: expr reads terms through primary, and
    // primary calls expr for the content of parentheses.
    std::function<long long()> primary;
    std::function<long long()> expr = [&]() -> long long {
        long long v = primary();
        skip();
        while (ok && i < expression.size() &&
               (expression[i] == '|' || expression[i] == '+' || expression[i] == '-')) {
            const char op = expression[i++];
            const long long r = primary();
            v = op == '|' ? (v | r) : op == '+' ? v + r : v - r;
            skip();
        }
        return v;
    };
    primary = [&]() -> long long {
        skip();
        if (i >= expression.size()) {
            ok = false;
            return 0;
        }
        const char c = expression[i];
        if (c == '(') {
            ++i;
            const long long v = expr();
            skip();
            if (i < expression.size() && expression[i] == ')')
                ++i;
            else
                ok = false;
            return v;
        }
        if (c == '-') {
            ++i;
            // Minus binds to the next term only, so "-1+3" is 2, while "-(1+3)" is -4.
            return -primary();
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t used = 0;
            long long v = 0;
            try {
                // Base 0 lets the prefix choose the base, so "16" and "0x10" give the same value.
                // A number too large for long long throws, and the handler turns that into a
                // failed expression.
                v = std::stoll(expression.substr(i), &used, 0);
            } catch (...) {
                ok = false;
                return 0;
            }
            i += used;
            while (i < expression.size() && (expression[i] == 'L' || expression[i] == 'l' ||
                                             expression[i] == 'U' || expression[i] == 'u'))
                ++i;
            return v;
        }
        if (IsNameStart(c)) {
            std::size_t b = i;
            while (i < expression.size() && IsNameChar(expression[i]))
                ++i;
            const std::string name = expression.substr(b, i - b);
            // This test has to precede the lookup below, since the operand of defined may be an
            // unknown name and that must yield 0 rather than fail the expression.
            if (name == "defined") {
                skip();
                const bool paren = i < expression.size() && expression[i] == '(';
                if (paren)
                    ++i;
                skip();
                b = i;
                while (i < expression.size() && IsNameChar(expression[i]))
                    ++i;
                const bool known = m_defines.count(expression.substr(b, i - b)) > 0;
                skip();
                if (paren && i < expression.size() && expression[i] == ')')
                    ++i;
                return known ? 1 : 0;
            }
            const auto it = m_defines.find(name);
            if (it == m_defines.end()) {
                ok = false;
                return 0;
            }
            return it->second;
        }
        ok = false;
        return 0;
    };
    const long long v = expr();
    skip();
    // Leftover text means the expression uses something unsupported. For "1 == 1" the first term
    // is read, "== 1" remains, and ok turns false.
    if (i != expression.size())
        ok = false;
    return v;
}

bool ScriptLexer::Directive(Source& s) {
    ++s.pos; // '#'
    const std::string line = Trim(RestOfLine(s));
    std::size_t n = 0;
    while (n < line.size() && IsNameChar(line[n]))
        ++n;
    const std::string word = line.substr(0, n);
    const std::string rest = Trim(std::string_view(line).substr(n));
    // Taken before the directive changes the condition stack, so it describes the text the
    // directive itself stands in.
    const bool active = Active(s);

    // The conditional directives are handled even in skipped text. Each nested one must push its
    // entry there too, or its #endif would close an outer condition.
    if (word == "ifdef" || word == "ifndef") {
        const bool known = m_defines.count(rest) > 0;
        s.conditions.push_back(word == "ifdef" ? known : !known);
    } else if (word == "if") {
        bool ok = true;
        // In skipped text the expression is not evaluated. One that can't be evaluated counts as
        // false without an error, so a following #else branch is taken.
        const long long v = active ? EvaluateLine(s, rest, ok) : 0;
        s.conditions.push_back(ok && v != 0);
    } else if (word == "else") {
        if (s.conditions.empty())
            FailAt(s, "#else without #if");
        s.conditions.back() = !s.conditions.back();
    } else if (word == "endif") {
        if (s.conditions.empty())
            FailAt(s, "#endif without #if");
        // Only the innermost condition closes; whether the following text is read again depends on
        // those still open.
        s.conditions.pop_back();
    } else if (!active) {
        // From here on directives have effects, so in skipped text they are ignored: no defines
        // change, no file is opened and #error does not fire.
        return false;
    } else if (word == "define") {
        std::size_t k = 0;
        while (k < rest.size() && IsNameChar(rest[k]))
            ++k;
        const std::string name = rest.substr(0, k);
        if (name.empty() || !IsNameStart(name[0]))
            FailAt(s, "#define without a name");
        bool ok = true;
        const std::string valueText = Trim(std::string_view(rest).substr(k));
        // The value is computed now and stored as a number, so later changes to names used in it
        // have no effect. "#define ID_A 100+5" stores 105, and a define without a value stores 1,
        // which makes "#if NAME" true.
        const long long v = valueText.empty() ? 1 : EvaluateLine(s, valueText, ok);
        // Only numeric definitions matter to a script; others are kept as known names (for #ifdef).
        m_defines[name] = ok ? v : 0;
    } else if (word == "undef") {
        m_defines.erase(rest);
    } else if (word == "include") {
        if (rest.size() < 2 ||
            !((rest.front() == '"' && rest.back() == '"') || (rest.front() == '<' && rest.back() == '>')))
            FailAt(s, "#include needs a quoted file name");
        const std::string name = rest.substr(1, rest.size() - 2);
        const std::string lowerName = Lower(name);
        // Compared in lower case, so "Windows.h" matches as well. Nothing is pushed, because the
        // names are already among the defines.
        if (std::find(std::begin(kPlatformHeaders), std::end(kPlatformHeaders), lowerName) !=
            std::end(kPlatformHeaders))
            return false;
        std::optional<std::string> text;
        // Calling an empty std::function would throw, so without a resolver the include fails
        // below as a file that can't be opened.
        if (m_includes)
            text = m_includes(name);
        if (!text)
            FailAt(s, "cannot open include file \"" + name + "\"");
        if (m_sources.size() >= kMaxIncludeDepth)
            FailAt(s, "includes nested too deeply at \"" + name + "\"");
        Source inc;
        inc.text = std::move(*text);
        inc.name = name;
        inc.definesOnly = lowerName.ends_with(".h");
        // This may reallocate the stack, so `s` must not be used after it. The including source
        // already stands at the end of its #include line and resumes there once this one is
        // popped.
        m_sources.push_back(std::move(inc));
        return true;
    } else if (word == "pragma" || word == "error" || word == "line") {
        if (word == "error")
            FailAt(s, "#error " + rest);
    } else if (word == "elif") {
        FailAt(s, "#elif is not supported");
    } else {
        FailAt(s, "unknown directive #" + word);
    }
    return false;
}

// Produces the next token from the top of the source stack, and pops an include when it is used up
// so that reading continues in the file that named it. Defines stay in force across files.
Token ScriptLexer::Read() {
    while (!m_sources.empty()) {
        const Skip skip = SkipSpaceAndComments(m_sources.back());
        if (skip == Skip::Included)
            continue;
        Source& s = m_sources.back();
        if (skip == Skip::AtEnd) {
            // Conditions belong to one source, so an #if must be closed in the file that opened
            // it.
            if (!m_sources.back().conditions.empty())
                FailAt(m_sources.back(), "#if without #endif");
            // The main script is never popped, which is why asking again after the end gives End
            // again.
            if (m_sources.size() == 1) {
                Token end;
                end.kind = Token::Kind::End;
                end.file = m_sources.back().name;
                end.line = m_sources.back().line;
                return end;
            }
            m_sources.pop_back();
            continue;
        }
        // Once a token has been read on a line, a later "#" there is no longer a directive and is
        // reported as an unexpected character.
        s.atLineStart = false;
        const char c = s.text[s.pos];
        // Must be tested before names, or the L of L"text" would come out as a name token. The
        // prefix is dropped: both forms give the same UTF-8 text.
        if (c == '"' || (c == 'L' && s.pos + 1 < s.text.size() && s.text[s.pos + 1] == '"')) {
            if (c == 'L')
                ++s.pos;
            return ReadString(s);
        }
        if (std::isdigit(static_cast<unsigned char>(c)))
            return ReadNumber(s);
        Token t;
        t.file = s.name;
        t.line = s.line;
        if (IsNameStart(c)) {
            const std::size_t b = s.pos;
            while (s.pos < s.text.size() && IsNameChar(s.text[s.pos]))
                ++s.pos;
            t.kind = Token::Kind::Name;
            t.text = s.text.substr(b, s.pos - b);
            return t;
        }
        // Signs are tokens of their own, so "-1" arrives as "-" followed by the number 1 and the
        // caller has to combine them.
        if (std::string_view(",|(){}-+~").find(c) != std::string_view::npos) {
            ++s.pos;
            t.kind = Token::Kind::Punct;
            t.text = std::string(1, c);
            return t;
        }
        FailAt(s, std::string("unexpected character '") + c + "'");
    }
    return Token{};
}

// Expects the position at the opening quote. Doubled quotes and backslash escapes are decoded, so
// "a""b" yields a"b, and a bare line end inside the text is an error.
Token ScriptLexer::ReadString(Source& s) {
    Token t;
    t.kind = Token::Kind::String;
    t.file = s.name;
    t.line = s.line;
    ++s.pos; // opening quote
    std::string out;
    for (;;) {
        if (s.pos >= s.text.size() || s.text[s.pos] == '\n')
            FailAt(s, "text is not closed by a quote");
        const char c = s.text[s.pos++];
        if (c == '"') {
            if (s.pos < s.text.size() && s.text[s.pos] == '"') { // "" stands for one quote
                out += '"';
                ++s.pos;
                continue;
            }
            break;
        }
        if (c == '\\' && s.pos < s.text.size()) {
            const char e = s.text[s.pos++];
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'a':
                out += '\b';
                break;
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            default: // unknown escapes stay as written
                out += '\\';
                out += e;
                break;
            }
            continue;
        }
        out += c;
    }
    // Checked on the decoded text, so every String token handed out has passed this test.
    if (!IsUtf8(out))
        FailAt(s, "text is not UTF-8 (save the script as UTF-8)");
    t.text = std::move(out);
    return t;
}

// Expects the position at a digit. The value is unsigned 32-bit at most: 0xFFFFFFFF becomes
// 4294967295, not -1. The token's text keeps the spelling, with prefix and suffix.
Token ScriptLexer::ReadNumber(Source& s) {
    Token t;
    t.kind = Token::Kind::Number;
    t.file = s.name;
    t.line = s.line;
    const std::size_t b = s.pos;
    int base = 10;
    if (s.text[s.pos] == '0' && s.pos + 1 < s.text.size() &&
        (s.text[s.pos + 1] == 'x' || s.text[s.pos + 1] == 'X')) {
        base = 16;
        s.pos += 2;
    }
    unsigned long long v = 0;
    bool any = false;
    while (s.pos < s.text.size() && std::isxdigit(static_cast<unsigned char>(s.text[s.pos]))) {
        const char c = s.text[s.pos];
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        // The loop accepts hex digits for both bases, so a decimal number has to stop here. In
        // "12ab" reading ends at the "a", and the check after the suffix reports a bad number.
        if (d >= base)
            break;
        // For "0x1F" v becomes 1, then 1*16+15 = 31. Testing the limit after each digit keeps v
        // far too small to overflow its 64 bits.
        v = v * base + d;
        if (v > 0xFFFFFFFFull)
            FailAt(s, "number too large: " + s.text.substr(b, s.pos - b + 1));
        any = true;
        ++s.pos;
    }
    while (s.pos < s.text.size() &&
           (s.text[s.pos] == 'L' || s.text[s.pos] == 'l' || s.text[s.pos] == 'U' || s.text[s.pos] == 'u'))
        ++s.pos;
    // Refuses "0x" without digits and numbers that run straight into a name, which would otherwise
    // split into two tokens.
    if (!any || (s.pos < s.text.size() && IsNameChar(s.text[s.pos])))
        FailAt(s, "bad number \"" + s.text.substr(b, s.pos - b + 1) + "\"");
    t.number = static_cast<long long>(v);
    t.text = s.text.substr(b, s.pos - b);
    return t;
}

} // namespace host::gui::detail
