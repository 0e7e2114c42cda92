/*
 * Splits drawing text into a flat list of tokens in one pass from left to right. A Tokenizer is
 * made for one text and run once: it moves mAt through the view, adds to mTokens and gives the
 * list away at the end. Both readers try a percent code before they take a character; the
 * multiline reader then also looks for braces, backslash codes and line ends. What is no code
 * becomes characters, and neighbouring characters share one Text token.
 */
#include "host/db/entities/text_codes.h"

namespace host::ent {
namespace {

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Holds a view, not a copy, so the caller's text must outlive the reader; the tokens own their
// strings and may be kept longer.
class Tokenizer {
public:
    explicit Tokenizer(std::u16string_view text) : mText(text) {}

    std::vector<TextToken> singleLine() {
        while (mAt < mText.size())
            if (!percent())
                character(mText[mAt++]);
        return std::move(mTokens);
    }

    std::vector<TextToken> multiline() {
        while (mAt < mText.size()) {
            const char16_t c = mText[mAt];
            if (percent())
                continue;
            ++mAt;
            if (c == u'{') {
                add(TextCode::GroupBegin);
            } else if (c == u'}') {
                add(TextCode::GroupEnd);
            } else if (c == u'\\') {
                // A backslash that ends the text has no code letter and is dropped.
                if (mAt < mText.size())
                    code(mText[mAt++]);
            } else if (c == u'\n' || c == u'\r') {
                if (c == u'\r' && mAt < mText.size() && mText[mAt] == u'\n')
                    ++mAt;
                add(TextCode::Break);
            } else {
                character(c);
            }
        }
        return std::move(mTokens);
    }

private:
    void add(TextCode code, std::u16string text = {}, TextSwitch toggle = TextSwitch::Toggle) {
        mTokens.push_back({code, std::move(text), toggle});
    }

    // Joins c to the Text token at the end of the list, or starts one, so "a%%cb" gives a single
    // token of three characters. A token of another kind ends the run, and a Text token is never
    // left empty.
    void character(char16_t c) {
        if (mTokens.empty() || mTokens.back().code != TextCode::Text)
            add(TextCode::Text);
        mTokens.back().text.push_back(c);
    }

    void characters(std::u16string_view text) {
        for (char16_t c : text)
            character(c);
    }

    // "%%x" at the current place; false when there is none.
    bool percent() {
        // A third character is needed, so "%%" at the very end is shown as it stands.
        if (mAt + 2 >= mText.size() || mText[mAt] != u'%' || mText[mAt + 1] != u'%')
            return false;
        const char16_t c = mText[mAt + 2];
        switch (c) {
        case u'c':
        case u'C':
            character(u'\u00D8');
            break;
        case u'd':
        case u'D':
            character(u'\u00B0');
            break;
        case u'p':
        case u'P':
            character(u'\u00B1');
            break;
        case u'%':
            character(u'%');
            break;
        case u'u':
        case u'U':
            add(TextCode::Underline);
            break;
        case u'o':
        case u'O':
            add(TextCode::Overline);
            break;
        default: {
            // An unknown letter leaves mAt alone: the caller shows the first percent sign and
            // tries again from the second.
            if (c < u'0' || c > u'9')
                return false;
            // %%nnn: up to three digits, a character by its number.
            std::size_t j = mAt + 2;
            char16_t value = 0;
            // At most three digits are taken, so value stays at 999 or less: "%%0651" gives 65,
            // shown as "A", and the "1" follows as plain text.
            while (j < mText.size() && j < mAt + 5 && mText[j] >= u'0' && mText[j] <= u'9')
                value = static_cast<char16_t>(value * 10 + (mText[j++] - u'0'));
            // Number zero shows nothing, yet its digits are still consumed.
            if (value != 0)
                character(value);
            mAt = j;
            return true;
        }
        }
        mAt += 3;
        return true;
    }

    // The argument of a code that ends in ';' (to the end of the text when the ';' is missing).
    std::u16string argument() {
        // Without a ';' the length end - mAt is larger than what is left, and substr stops at the
        // end of the text. In "\H2.5;A" mAt is at the "2": the value is "2.5" and reading goes on
        // at "A".
        const std::size_t end = mText.find(u';', mAt);
        std::u16string value(mText.substr(mAt, end - mAt));
        mAt = end == std::u16string_view::npos ? mText.size() : end + 1;
        return value;
    }

    void code(char16_t c) {
        switch (c) {
        case u'P':
        case u'N':
        case u'X':
            add(TextCode::Break);
            break;
        case u'f':
            add(TextCode::Font, argument());
            break;
        case u'F':
            add(TextCode::ShxFont, argument());
            break;
        case u'H':
            add(TextCode::Height, argument());
            break;
        case u'W':
            add(TextCode::WidthFactor, argument());
            break;
        case u'Q':
            add(TextCode::Oblique, argument());
            break;
        case u'C':
            add(TextCode::ColorIndex, argument());
            break;
        case u'c':
            add(TextCode::ColorRgb, argument());
            break;
        case u'p':
            add(TextCode::Paragraph, argument());
            break;
        case u'A':
        case u'T':
            // The argument is still read, as it would otherwise be shown as text.
            add(TextCode::Skipped, argument());
            break;
        case u'S':
            add(TextCode::Stacked, stacked(argument()));
            break;
        case u'L':
        case u'l':
            add(TextCode::Underline, {}, c == u'L' ? TextSwitch::On : TextSwitch::Off);
            break;
        case u'O':
        case u'o':
            add(TextCode::Overline, {}, c == u'O' ? TextSwitch::On : TextSwitch::Off);
            break;
        case u'K':
        case u'k':
            add(TextCode::Strike, {}, c == u'K' ? TextSwitch::On : TextSwitch::Off);
            break;
        case u'~':
            character(u' ');
            break;
        case u'U':
            unicode();
            break;
        default: // "\\", "\{", "\}" and unknown escapes: the character itself
            character(c);
            break;
        }
    }

    // "top^bottom", "top/bottom" or "top#bottom" shown as "top/bottom"; "\x" stands for x.
    static std::u16string stacked(std::u16string_view parts) {
        std::u16string shown;
        for (std::size_t j = 0; j < parts.size(); ++j) {
            // An escaped separator is taken together with its backslash and so never meets this
            // test: "1#2" gives "1/2", but "1\#2" gives "1#2". A backslash at the end is kept.
            if (parts[j] == u'^' || parts[j] == u'#')
                shown.push_back(u'/');
            else if (parts[j] == u'\\' && j + 1 < parts.size())
                shown.push_back(parts[++j]);
            else
                shown.push_back(parts[j]);
        }
        return shown;
    }

    // "\U+XXXX": four hexadecimal digits; anything else shows the "U".
    void unicode() {
        // mAt is at the "+", and five characters are needed from there. On failure mAt does not
        // move, so the rest follows as text: "\U+12" shows "U+12".
        if (mAt + 5 > mText.size() || mText[mAt] != u'+') {
            character(u'U');
            return;
        }
        char16_t value = 0;
        for (std::size_t i = 1; i <= 4; ++i) {
            const int digit = HexDigit(mText[mAt + i]);
            if (digit < 0) {
                character(u'U');
                return;
            }
            value = static_cast<char16_t>(value * 16 + digit);
        }
        mAt += 5;
        character(value);
    }

    std::u16string_view mText;
    std::size_t mAt = 0;
    std::vector<TextToken> mTokens;
};

} // namespace

std::vector<TextToken> SingleLineTokens(std::u16string_view text) {
    return Tokenizer(text).singleLine();
}

std::vector<TextToken> MTextTokens(std::u16string_view contents) {
    return Tokenizer(contents).multiline();
}

} // namespace host::ent
