#pragma once
// Tokens of a resource script, with its preprocessor lines handled on the way: #include pushes the
// named file, #define/#undef edit the defines, #ifdef/#ifndef/#if/#else/#endif skip text, #pragma
// is ignored. Headers (names ending in ".h") contribute their defines only.

#include "host/gui/resource_script.h"

#include <map>
#include <string>
#include <vector>

namespace host::gui::detail {

// A failure while reading a script; ParseResourceScript turns it into a ParseError.
struct ScriptFailure {
    ParseError error;
};

struct Token {
    enum class Kind { Name, Number, String, Punct, End };
    Kind kind = Kind::End;
    std::string text; // the name, the decoded string, or the punctuation character
    long long number = 0;
    std::string file;
    int line = 0;
};

class ScriptLexer {
public:
    ScriptLexer(std::string_view text, std::string_view fileName, const IncludeResolver& includes);

    const Token& Peek();
    Token Next();
    std::map<std::string, long long>& Defines() { return m_defines; }

    [[noreturn]] void Fail(const Token& at, const std::string& message) const;

private:
    struct Source {
        std::string text;
        std::string name;
        std::size_t pos = 0;
        int line = 1;
        bool definesOnly = false;
        bool atLineStart = true;
        std::vector<bool> conditions; // one per open #if: whether its text is taken
    };

    enum class Skip { AtToken, AtEnd, Included };

    Token Read();
    Skip SkipSpaceAndComments(Source& s);
    // Handles one directive line; answers true when it pushed an included source.
    bool Directive(Source& s);
    std::string RestOfLine(Source& s);
    bool Active(const Source& s) const;
    Token ReadString(Source& s);
    Token ReadNumber(Source& s);
    [[noreturn]] void FailAt(const Source& s, const std::string& message) const;
    long long EvaluateLine(const Source& s, const std::string& expression, bool& ok) const;

    std::vector<Source> m_sources;
    const IncludeResolver& m_includes;
    std::map<std::string, long long> m_defines;
    Token m_peeked;
    bool m_hasPeeked = false;
};

} // namespace host::gui::detail
