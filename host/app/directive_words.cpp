/*
 * Peels words off the front of a directive line and turns single words into integers or button
 * ids. No helper keeps state: the rest of the line lives in the view the caller passes to
 * TakeWord, and a word that does not parse gives nullopt.
 */
#include "host/app/directive_words.h"

#include "host/gui/window_messages.h"

#include <charconv>

namespace host::app {

std::string TakeWord(std::string_view& text) {
    const auto start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    // A word that runs to the end gives npos; the bound makes that the length, so remove_prefix
    // stays in range.
    const auto end = std::min(text.find_first_of(" \t"), text.size());
    std::string word(text.substr(0, end));
    text.remove_prefix(end);
    const auto next = text.find_first_not_of(" \t");
    text.remove_prefix(next == std::string_view::npos ? text.size() : next);
    return word;
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end test turns down "12x"; an
    // overflowing number comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string Upper(std::string_view word) {
    std::string upper(word);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::optional<int> ParseButton(std::string_view word) {
    std::string name = Upper(word);
    // Capitals come first, so that "IdYes" also loses its prefix and matches "YES".
    if (name.starts_with("ID"))
        name.erase(0, 2);
    struct Button {
        const char* name;
        int id;
    };
    static constexpr Button kButtons[] = {{"OK", IDOK},       {"CANCEL", IDCANCEL}, {"ABORT", IDABORT},
                                          {"RETRY", IDRETRY}, {"IGNORE", IDIGNORE}, {"YES", IDYES},
                                          {"NO", IDNO}};
    for (const Button& button : kButtons)
        if (name == button.name)
            return button.id;
    return std::nullopt;
}

} // namespace host::app
