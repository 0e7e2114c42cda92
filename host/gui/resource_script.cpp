// The grammar of resource scripts over ScriptLexer's tokens.

#include "host/gui/resource_script.h"

#include "host/gui/script_lexer.h"
#include "host/gui/style_names.h"
#include "host/gui/window_styles.h"

#include <algorithm>
#include <cctype>

namespace host::gui {

// Parses resource script text into dialogs, menus, strings and file names by recursive descent.
// ParseResourceScript puts a Parser over a ScriptLexer; Run takes one statement after another, and
// the functions below it read their operands in written order. One token of lookahead decides the
// path: Peek looks, Next consumes, so a function must leave the lexer just behind what it read.
// The first error, raised through the lexer's Fail, ends the parse as a ScriptFailure.
std::string ParseError::Text() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

namespace {

using detail::ScriptLexer;
using detail::Token;

std::string Upper(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: toupper is undefined for negative values, which plain
    // char can give for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

// Only the token is upper-cased, so `word` must be passed in upper case. A quoted "END" is a
// String token and never matches, which lets texts contain keywords.
bool IsWord(const Token& t, std::string_view word) {
    return t.kind == Token::Kind::Name && Upper(t.text) == word;
}
bool IsPunct(const Token& t, char c) {
    return t.kind == Token::Kind::Punct && t.text.size() == 1 && t.text[0] == c;
}

std::string Describe(const Token& t) {
    switch (t.kind) {
    case Token::Kind::End:
        return "the end of the file";
    case Token::Kind::String:
        return "text \"" + t.text + "\"";
    default:
        return "\"" + t.text + "\"";
    }
}

// How a control statement writes its operands and what style it starts from.
struct StatementForm {
    std::string_view keyword;
    std::string_view className;
    DWORD style;
    bool hasText;
};

constexpr StatementForm kStatements[] = {
    {"LTEXT", "Static", SS_LEFT | WS_GROUP, true},
    {"RTEXT", "Static", SS_RIGHT | WS_GROUP, true},
    {"CTEXT", "Static", SS_CENTER | WS_GROUP, true},
    {"ICON", "Static", SS_ICON, true},
    {"PUSHBUTTON", "Button", BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"PUSHBOX", "Button", BS_PUSHBOX | WS_TABSTOP, true},
    {"CHECKBOX", "Button", BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", "Button", BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"STATE3", "Button", BS_3STATE | WS_TABSTOP, true},
    {"AUTO3STATE", "Button", BS_AUTO3STATE | WS_TABSTOP, true},
    {"RADIOBUTTON", "Button", BS_RADIOBUTTON | WS_TABSTOP, true},
    {"AUTORADIOBUTTON", "Button", BS_AUTORADIOBUTTON | WS_TABSTOP, true},
    {"GROUPBOX", "Button", BS_GROUPBOX, true},
    {"EDITTEXT", "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"COMBOBOX", "ComboBox", CBS_SIMPLE | WS_TABSTOP, false},
    {"LISTBOX", "ListBox", LBS_NOTIFY | WS_BORDER, false},
    {"SCROLLBAR", "ScrollBar", SBS_HORZ, false},
};

// Maps a class name in whatever case the script uses to one spelling and a ControlKind. "BUTTON"
// and "button" both become "Button"; a class that is not in the table makes the script fail.
struct ClassKind {
    std::string_view name; // upper case
    std::string_view canonical;
    ControlKind kind;
};

constexpr ClassKind kClasses[] = {
    {"BUTTON", "Button", ControlKind::Button},
    {"EDIT", "Edit", ControlKind::Edit},
    {"STATIC", "Static", ControlKind::Static},
    {"COMBOBOX", "ComboBox", ControlKind::ComboBox},
    {"LISTBOX", "ListBox", ControlKind::ListBox},
    {"SCROLLBAR", "ScrollBar", ControlKind::ScrollBar},
    {"SYSLISTVIEW32", "SysListView32", ControlKind::ListView},
    {"MSCTLS_PROGRESS32", "msctls_progress32", ControlKind::Progress},
    {"SYSTABCONTROL32", "SysTabControl32", ControlKind::Tab},
    {"MSCTLS_TRACKBAR32", "msctls_trackbar32", ControlKind::Trackbar},
    {"SYSDATETIMEPICK32", "SysDateTimePick32", ControlKind::DateTimePicker},
};

// Resource types that MFC's wizard writes and that describe nothing the host shows: skipped whole.
constexpr std::string_view kSkippedTypes[] = {"TEXTINCLUDE", "DESIGNINFO", "AFX_DIALOG_LAYOUT",
                                              "VERSIONINFO", "TOOLBAR",    "ACCELERATORS"};

// Memory options that may stand between a resource type and its content; they are read over
// without effect.
constexpr std::string_view kLoadOptions[] = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                             "PURE",    "IMPURE",     "SHARED", "NONSHARED"};

// Holds the lexer by reference, so the lexer must outlive it. Run moves the collected script out,
// which makes a parser good for one run.
class Parser {
public:
    Parser(ScriptLexer& lexer) : m_lex(lexer) {}

    ResourceScript Run() {
        for (;;) {
            const Token& t = m_lex.Peek();
            if (t.kind == Token::Kind::End)
                break;
            Statement();
        }
        // Copied at the end, when the defines of the whole script and its includes have been seen.
        m_script.defines = m_lex.Defines();
        return std::move(m_script);
    }

private:
    Token Expect(Token::Kind kind, const char* what) {
        Token t = m_lex.Next();
        if (t.kind != kind)
            m_lex.Fail(t, std::string("expected ") + what + ", found " + Describe(t));
        return t;
    }
    void ExpectComma() {
        const Token t = m_lex.Next();
        if (!IsPunct(t, ','))
            m_lex.Fail(t, "expected \",\", found " + Describe(t));
    }
    // Used for optional operands: the answer tells whether another operand follows, and without a
    // comma nothing is consumed.
    bool TakeComma() {
        if (IsPunct(m_lex.Peek(), ',')) {
            m_lex.Next();
            return true;
        }
        return false;
    }
    void Begin() {
        const Token t = m_lex.Next();
        if (!IsWord(t, "BEGIN") && !IsPunct(t, '{'))
            m_lex.Fail(t, "expected BEGIN, found " + Describe(t));
    }
    // Only peeks, so the caller still has to consume the closing END or brace. Failing at the end
    // of the file is what stops the block loops when END is missing.
    bool AtEndOfBlock() {
        const Token& t = m_lex.Peek();
        if (t.kind == Token::Kind::End)
            m_lex.Fail(t, "BEGIN without END");
        return IsWord(t, "END") || IsPunct(t, '}');
    }

    // Reads one operand. Signs and "~" apply to the next operand alone, so -1 + 3 is 2. A name is
    // looked up among the script's defines first and the built-in style names second, so a define
    // can override a style. The code after each Fail counts on it not returning.
    long long Primary() {
        const Token t = m_lex.Next();
        if (t.kind == Token::Kind::Number)
            return t.number;
        if (IsPunct(t, '-'))
            return -Primary();
        if (IsPunct(t, '~'))
            return ~Primary();
        if (IsPunct(t, '(')) {
            const long long v = Expression();
            const Token close = m_lex.Next();
            if (!IsPunct(close, ')'))
                m_lex.Fail(close, "expected \")\", found " + Describe(close));
            return v;
        }
        if (t.kind == Token::Kind::Name) {
            const auto& defines = m_lex.Defines();
            if (const auto it = defines.find(t.text); it != defines.end())
                return it->second;
            if (const auto style = StyleByName(t.text))
                return *style;
            m_lex.Fail(t, "undefined name \"" + t.text + "\"");
        }
        m_lex.Fail(t, "expected a number, found " + Describe(t));
    }
    // All three operators rank equally and run from left to right: 1 | 2 + 1 is (1 | 2) + 1 = 4.
    // Parentheses, handled in Primary, change the order.
    long long Expression() {
        long long v = Primary();
        for (;;) {
            const Token& t = m_lex.Peek();
            if (IsPunct(t, '|')) {
                m_lex.Next();
                v |= Primary();
            } else if (IsPunct(t, '+')) {
                m_lex.Next();
                v += Primary();
            } else if (IsPunct(t, '-')) {
                m_lex.Next();
                v -= Primary();
            } else {
                return v;
            }
        }
    }
    int Int() {
        const Token& at = m_lex.Peek();
        // Copied before Expression moves the lexer on, so that a range error points at the start
        // of the number.
        const Token copy = at;
        const long long v = Expression();
        // Accepts the signed and the unsigned 32-bit range together, because ids are written both
        // ways: 0xFFFFFFFF passes and becomes -1, the same as a written -1.
        if (v < -2147483648LL || v > 0xFFFFFFFFLL)
            m_lex.Fail(copy, "number out of range");
        return static_cast<int>(v);
    }
    // A style: terms joined by "|", "NOT term" clearing bits of `start`.
    DWORD Style(DWORD start) {
        // Terms take effect in written order on top of `start`. From WS_CHILD | WS_VISIBLE
        // (0x50000000), "NOT WS_VISIBLE | WS_TABSTOP" first leaves 0x40000000 and then gives
        // 0x40010000. Terms are read with Primary, not Expression, because Expression would
        // swallow the "|" and a NOT behind it would be an error.
        DWORD style = start;
        for (;;) {
            if (IsWord(m_lex.Peek(), "NOT")) {
                m_lex.Next();
                style &= ~static_cast<DWORD>(Primary());
            } else {
                style |= static_cast<DWORD>(Primary());
            }
            if (!IsPunct(m_lex.Peek(), '|'))
                return style;
            m_lex.Next();
        }
    }
    // Expects a Number or Name token, which Statement has checked. Style names do not count here,
    // unlike in Primary.
    int ResourceId(const Token& t) {
        if (t.kind == Token::Kind::Number)
            return static_cast<int>(t.number);
        const auto& defines = m_lex.Defines();
        if (const auto it = defines.find(t.text); it != defines.end())
            return static_cast<int>(it->second);
        m_lex.Fail(t, "undefined resource name \"" + t.text + "\"");
    }
    void SkipLoadOptions() {
        while (m_lex.Peek().kind == Token::Kind::Name &&
               std::find(std::begin(kLoadOptions), std::end(kLoadOptions), Upper(m_lex.Peek().text)) !=
                   std::end(kLoadOptions))
            m_lex.Next();
    }
    void SkipBlock() {
        // Passes over whatever stands between the type and its block, such as the fixed fields of
        // VERSIONINFO.
        while (!IsWord(m_lex.Peek(), "BEGIN") && !IsPunct(m_lex.Peek(), '{')) {
            if (m_lex.Peek().kind == Token::Kind::End)
                m_lex.Fail(m_lex.Peek(), "expected BEGIN, found the end of the file");
            m_lex.Next();
        }
        int depth = 0;
        // The first token taken is the opening BEGIN, which raises depth to 1; nested blocks raise
        // it further, and the loop ends with the END that brings it back to 0.
        do {
            const Token t = m_lex.Next();
            if (t.kind == Token::Kind::End)
                m_lex.Fail(t, "BEGIN without END");
            if (IsWord(t, "BEGIN") || IsPunct(t, '{'))
                ++depth;
            else if (IsWord(t, "END") || IsPunct(t, '}'))
                --depth;
        } while (depth > 0);
    }

    void Statement() {
        const Token first = m_lex.Next();
        if (IsWord(first, "LANGUAGE")) {
            // The two language numbers are read and dropped, so resources of different languages
            // end up in the same lists.
            Int();
            ExpectComma();
            Int();
            return;
        }
        if (IsWord(first, "STRINGTABLE")) {
            StringTable();
            return;
        }
        if (first.kind != Token::Kind::Name && first.kind != Token::Kind::Number)
            m_lex.Fail(first, "expected a resource id, found " + Describe(first));
        const Token type = m_lex.Next();
        if (type.kind != Token::Kind::Name)
            m_lex.Fail(type, "expected a resource type, found " + Describe(type));
        const std::string typeName = Upper(type.text);
        if (std::find(std::begin(kSkippedTypes), std::end(kSkippedTypes), typeName) !=
            std::end(kSkippedTypes)) {
            SkipBlock();
            return;
        }
        // Resolved only after the skipped types have left, so a skipped resource may carry a name
        // that has no define.
        const int id = ResourceId(first);
        if (typeName == "DIALOGEX" || typeName == "DIALOG")
            Dialog(id, typeName == "DIALOGEX");
        else if (typeName == "MENU")
            Menu(id);
        else if (typeName == "ICON" || typeName == "BITMAP" || typeName == "CURSOR")
            File(id, typeName == "ICON"     ? ResourceType::Icon
                     : typeName == "BITMAP" ? ResourceType::Bitmap
                                            : ResourceType::Cursor);
        else
            m_lex.Fail(type, "unsupported resource type \"" + type.text + "\"");
    }

    void File(int id, ResourceType type) {
        SkipLoadOptions();
        const Token name = Expect(Token::Kind::String, "a file name");
        // Records the name only; the registry reads the bytes after the parse.
        m_script.files.push_back(FileResource{type, id, name.text});
    }

    void StringTable() {
        SkipLoadOptions();
        Begin();
        while (!AtEndOfBlock()) {
            const int id = Int();
            // The comma between id and text is optional.
            TakeComma();
            const Token text = Expect(Token::Kind::String, "a text");
            // A repeated id replaces the earlier text.
            m_script.strings[id] = text.text;
        }
        m_lex.Next();
    }

    void Dialog(int id, bool extended) {
        DialogTemplate d;
        d.id = id;
        SkipLoadOptions();
        d.x = Int();
        ExpectComma();
        d.y = Int();
        ExpectComma();
        d.cx = Int();
        ExpectComma();
        d.cy = Int();
        // Only DIALOGEX has this operand. After a plain DIALOG the comma stays unread and Begin
        // reports it.
        if (extended && TakeComma())
            Int(); // help id
        bool styled = false;
        // Style bits implied by CAPTION and FONT are gathered apart, because STYLE assigns d.style
        // afresh and would wipe them if it came later.
        DWORD extraStyle = 0;
        for (;;) {
            const Token& t = m_lex.Peek();
            if (IsWord(t, "STYLE")) {
                m_lex.Next();
                d.style = Style(0);
                styled = true;
            } else if (IsWord(t, "EXSTYLE")) {
                m_lex.Next();
                d.exStyle = Style(0);
            } else if (IsWord(t, "CAPTION")) {
                m_lex.Next();
                d.caption = Expect(Token::Kind::String, "a caption").text;
                extraStyle |= WS_CAPTION;
            } else if (IsWord(t, "FONT")) {
                m_lex.Next();
                d.fontPointSize = Int();
                ExpectComma();
                d.fontFace = Expect(Token::Kind::String, "a font name").text;
                // Weight, italic and character set are optional from the right; of these only the
                // weight is kept.
                if (TakeComma()) {
                    d.fontWeight = Int();
                    if (TakeComma()) {
                        Int(); // italic
                        if (TakeComma())
                            Int(); // character set
                    }
                }
                extraStyle |= DS_SETFONT;
            } else if (IsWord(t, "MENU") || IsWord(t, "CLASS")) {
                // Drops the keyword and its single operand.
                m_lex.Next();
                m_lex.Next();
            } else if (IsWord(t, "LANGUAGE")) {
                m_lex.Next();
                Int();
                ExpectComma();
                Int();
            } else if (IsWord(t, "CHARACTERISTICS") || IsWord(t, "VERSION")) {
                m_lex.Next();
                Int();
            } else {
                break;
            }
        }
        // The style of a dialog without a STYLE line. The test is on `styled`, not on a zero
        // style, so an explicit STYLE 0 is respected.
        if (!styled)
            d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        d.style |= extraStyle;
        Begin();
        while (!AtEndOfBlock())
            d.controls.push_back(Control());
        m_lex.Next();
        m_script.dialogs.push_back(std::move(d));
    }

    // The text operand of a control: a string, or an icon's resource number or name.
    std::string ControlText() {
        const Token& t = m_lex.Peek();
        if (t.kind == Token::Kind::String)
            return m_lex.Next().text;
        // A number or a defined name is stored as decimal text: with a define of 101 for the icon,
        // the text becomes "101".
        return std::to_string(Int());
    }

    ControlTemplate Control() {
        const Token keyword = m_lex.Next();
        if (keyword.kind != Token::Kind::Name)
            m_lex.Fail(keyword, "expected a control statement, found " + Describe(keyword));
        const std::string word = Upper(keyword.text);
        ControlTemplate c;
        c.line = keyword.line;
        // The general form names its class and always gives a style and a rectangle: text, id,
        // class, style, x, y, cx, cy and an optional extended style. The keyword forms below put
        // the style after the rectangle and may leave it out.
        if (word == "CONTROL") {
            c.text = ControlText();
            ExpectComma();
            c.id = Int();
            ExpectComma();
            const Token cls = m_lex.Next();
            if (cls.kind != Token::Kind::String && cls.kind != Token::Kind::Name)
                m_lex.Fail(cls, "expected a class name, found " + Describe(cls));
            SetClass(c, cls);
            ExpectComma();
            c.style = Style(WS_CHILD | WS_VISIBLE);
            ExpectComma();
            Rectangle(c);
            if (TakeComma())
                c.exStyle = Style(0);
            return c;
        }
        const auto form = std::find_if(std::begin(kStatements), std::end(kStatements),
                                       [&](const StatementForm& f) { return f.keyword == word; });
        if (form == std::end(kStatements))
            m_lex.Fail(keyword, "unknown control statement \"" + keyword.text + "\"");
        // Copying the keyword keeps its position in the token, so an error from SetClass would
        // point at this statement.
        Token cls = keyword;
        cls.text = std::string(form->className);
        SetClass(c, cls);
        if (form->hasText) {
            c.text = ControlText();
            ExpectComma();
        }
        c.id = Int();
        ExpectComma();
        c.x = Int();
        ExpectComma();
        c.y = Int();
        // An ICON may stop after its position. Style operands can follow only when a size is
        // given, since they come after it.
        if (word == "ICON" && !IsPunct(m_lex.Peek(), ',')) {
            c.style = WS_CHILD | WS_VISIBLE | form->style;
            return c;
        }
        ExpectComma();
        c.cx = Int();
        ExpectComma();
        c.cy = Int();
        c.style = WS_CHILD | WS_VISIBLE | form->style;
        if (TakeComma()) {
            // A combo box's type (simple, drop-down, drop-down list) is one value in the low two
            // bits: a type given replaces the default simple one instead of adding to it.
            const bool combo = word == "COMBOBOX";
            // For example, CBS_DROPDOWN (2) added to the default CBS_SIMPLE (1) would make 3,
            // which is CBS_DROPDOWNLIST; with the two bits cleared first it stays 2.
            c.style = Style(combo ? c.style & ~static_cast<DWORD>(0x3) : c.style);
            // A style that names no type, such as WS_VSCROLL alone, falls back to simple.
            if (combo && (c.style & 0x3) == 0)
                c.style |= CBS_SIMPLE;
            if (TakeComma())
                c.exStyle = Style(0);
        }
        return c;
    }

    void Rectangle(ControlTemplate& c) {
        c.x = Int();
        ExpectComma();
        c.y = Int();
        ExpectComma();
        c.cx = Int();
        ExpectComma();
        c.cy = Int();
    }

    void SetClass(ControlTemplate& c, const Token& cls) {
        const std::string upper = Upper(cls.text);
        const auto it = std::find_if(std::begin(kClasses), std::end(kClasses),
                                     [&](const ClassKind& k) { return k.name == upper; });
        if (it == std::end(kClasses))
            m_lex.Fail(cls, "unknown control class \"" + cls.text + "\"");
        c.className = std::string(it->canonical);
        c.kind = it->kind;
    }

    void Menu(int id) {
        MenuTemplate m;
        m.id = id;
        SkipLoadOptions();
        MenuItems(m.items);
        m_script.menus.push_back(std::move(m));
    }

    void MenuOptions(MenuItemTemplate& item) {
        for (;;) {
            // Options may be separated by commas or by blanks alone, so a comma is taken if
            // present before each look. The break and HELP options are consumed without being
            // stored.
            TakeComma();
            const Token& t = m_lex.Peek();
            if (IsWord(t, "CHECKED"))
                item.checked = true;
            else if (IsWord(t, "GRAYED") || IsWord(t, "INACTIVE"))
                item.grayed = true;
            else if (!(IsWord(t, "MENUBARBREAK") || IsWord(t, "MENUBREAK") || IsWord(t, "HELP")))
                return;
            m_lex.Next();
        }
    }

    void MenuItems(std::vector<MenuItemTemplate>& items) {
        Begin();
        while (!AtEndOfBlock()) {
            const Token t = m_lex.Next();
            MenuItemTemplate item;
            if (IsWord(t, "POPUP")) {
                item.popup = true;
                item.text = Expect(Token::Kind::String, "a menu text").text;
                MenuOptions(item);
                // A popup's items form a block of the same grammar, so submenus nest by recursion
                // and each END closes its own level.
                MenuItems(item.children);
            } else if (IsWord(t, "MENUITEM")) {
                if (IsWord(m_lex.Peek(), "SEPARATOR")) {
                    m_lex.Next();
                    item.separator = true;
                } else {
                    item.text = Expect(Token::Kind::String, "a menu text").text;
                    ExpectComma();
                    item.id = Int();
                    MenuOptions(item);
                }
            } else {
                m_lex.Fail(t, "expected POPUP or MENUITEM, found " + Describe(t));
            }
            items.push_back(std::move(item));
        }
        m_lex.Next();
    }

    ScriptLexer& m_lex;
    ResourceScript m_script;
};

} // namespace

ParseResult ParseResourceScript(std::string_view text, std::string_view fileName,
                                const IncludeResolver& includes) {
    ParseResult result;
    try {
        ScriptLexer lexer(text, fileName, includes);
        Parser parser(lexer);
        // The script is assigned only after Run has returned, so a failed parse leaves no
        // half-read resources in the result, just the error.
        result.script = parser.Run();
        result.ok = true;
    } catch (const detail::ScriptFailure& failure) {
        result.error = failure.error;
    }
    return result;
}

} // namespace host::gui
