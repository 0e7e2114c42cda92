/*
 * Carries out script lines that drive the open dialogs, and turns scripted answers for colours,
 * folders and popup menus into values. ApplyDialogAction takes words off the front of a line: the
 * dialog, the action and, for actions on a control, its id. What remains goes to the parser of
 * that action, which checks it before calling the automation layer. Problems travel as text: an
 * action returns its message, empty on success, while the answer parsers return nullopt and fill
 * `error`.
 */
#include "host/app/dialog_actions.h"

#include "host/app/directive_words.h"
#include "host/base/cstring.h"
#include "host/db/color_palette.h"
#include "host/ed/key_watcher.h"
#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/gui/list_ctrl.h"
#include "host/os/safe_file.h"

#include <filesystem>
#include <system_error>

namespace host::app {
namespace {

namespace automation = host::gui::automation;

// The dialog the target names, or nullptr with `error` set.
CDialog* Target(const std::string& target, std::string& error) {
    CDialog* dialog = nullptr;
    if (Upper(target) == "TOP") {
        dialog = automation::TopDialog();
        if (dialog == nullptr)
            error = "no modal dialog is open";
    } else if (const std::optional<int> id = ParseInt(target)) {
        dialog = automation::FindDialog(*id);
        if (dialog == nullptr)
            error = "dialog " + target + " is not open";
    } else {
        error = "\"" + target + "\" is neither a dialog number nor top";
    }
    // A dialog that was found but is hidden counts as an error too, so callers need to test only
    // for nullptr.
    if (dialog != nullptr && !dialog->IsWindowVisible()) {
        error = "dialog " + std::to_string(dialog->GetTemplateId()) + " is not shown";
        dialog = nullptr;
    }
    return dialog;
}

std::string KeyAction(CDialog& dialog, const std::string& name) {
    wchar_t character = 0;
    // The character is filled in by the lookup but not needed here; only the key code is pressed.
    const std::optional<UINT> key = host::VirtualKeyOf(CString::FromUtf8(name), character);
    if (!key)
        return "unknown key \"" + name + "\"";
    return automation::PressKey(dialog, *key);
}

// The view is a copy, so taking words off it leaves the caller's text whole. An empty word marks
// the end.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    for (std::string word = TakeWord(text); !word.empty(); word = TakeWord(text))
        words.push_back(std::move(word));
    return words;
}

// Changes only the letters A to Z; other bytes, such as those of UTF-8 text, stay as they are.
std::string Lower(std::string word) {
    for (char& c : word)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return word;
}

// "ROW COL [ctrl] [shift]" of a cell click.
struct Cell {
    int row = 0;
    int column = 0;
    unsigned keys = 0;
};

// Reads "3 1 ctrl shift" as row 3, column 1 with both key bits set. Without `modifiers` a third
// word of any kind is an error.
std::optional<Cell> ParseCell(const std::vector<std::string>& words, bool modifiers, std::string& error) {
    // The size is tested first, because the words may be fewer than two.
    const std::optional<int> row = words.size() >= 2 ? ParseInt(words[0]) : std::nullopt;
    const std::optional<int> column = words.size() >= 2 ? ParseInt(words[1]) : std::nullopt;
    if (!row || !column) {
        error = "a list cell is ROW COL";
        return std::nullopt;
    }
    Cell cell{*row, *column, 0};
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string key = Upper(words[i]);
        if (modifiers && key == "CTRL") {
            cell.keys |= MK_CONTROL;
        } else if (modifiers && key == "SHIFT") {
            cell.keys |= MK_SHIFT;
        } else {
            error = "unexpected \"" + words[i] + "\" after the cell";
            return std::nullopt;
        }
    }
    return cell;
}

std::string CellAction(CDialog& dialog, int control, const std::vector<std::string>& words,
                       automation::Mouse mouse) {
    std::string error;
    // Only a right click is refused the ctrl and shift words.
    const std::optional<Cell> cell = ParseCell(words, mouse != automation::Mouse::RightClick, error);
    if (!cell)
        return error;
    return automation::ClickListCell(dialog, control, cell->row, cell->column, mouse, cell->keys);
}

std::optional<bool> ParseState(const std::string& word) {
    if (word == "0" || word == "1")
        return word == "1";
    return std::nullopt;
}

// One word sets the control itself, as in "1"; two words set a list row, so "4 1" ticks row 4. Any
// other count ends in the usage message.
std::string CheckAction(CDialog& dialog, int control, const std::vector<std::string>& words) {
    if (words.size() == 1) {
        const std::optional<bool> state = ParseState(words[0]);
        if (!state)
            return "check wants 0 or 1, not \"" + words[0] + "\"";
        return automation::SetCheck(dialog, control, *state);
    }
    const std::optional<int> row = words.size() == 2 ? ParseInt(words[0]) : std::nullopt;
    const std::optional<bool> state = words.size() == 2 ? ParseState(words[1]) : std::nullopt;
    if (!row || !state)
        return "check wants 0 or 1, or a list row and 0 or 1";
    return automation::CheckListRow(dialog, control, *row, *state);
}

// "X,Y": a client point.
std::optional<std::pair<int, int>> ParsePoint(std::string_view text) {
    // Splits at the first comma, so "12,40" gives x 12 and y 40; both parts must be numbers.
    const auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> x = ParseInt(text.substr(0, comma));
    const std::optional<int> y = ParseInt(text.substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    return std::make_pair(*x, *y);
}

// "move|down|up X,Y" at a client point of the control (0: the dialog).
std::string MouseAction(CDialog& dialog, int control, const std::vector<std::string>& words) {
    const std::string kind = words.empty() ? std::string() : Upper(words[0]);
    // The point has to be a single word: "12, 40" with a blank makes one word too many and is
    // refused.
    const auto point = words.size() == 2 ? ParsePoint(words[1]) : std::nullopt;
    if ((kind != "MOVE" && kind != "DOWN" && kind != "UP") || !point)
        return "mouse wants move, down or up and a client point X,Y";
    const auto [x, y] = *point;
    if (kind == "MOVE")
        return automation::MoveMouse(dialog, control, x, y);
    // Only DOWN and UP are left at this point, so "not DOWN" means the button is released.
    return automation::PressMouse(dialog, control, x, y, kind == "DOWN");
}

// The actions that name a control first.
std::string ControlAction(CDialog& dialog, const std::string& action, int control, std::string_view rest) {
    // Handled before the rest is split into words, since splitting would lose the blanks of the
    // text.
    if (action == "SET")
        return automation::SetText(dialog, control, CString::FromUtf8(rest));
    const std::vector<std::string> words = Words(rest);
    if (action == "CLICK")
        return words.empty() ? automation::Click(dialog, control)
                             : CellAction(dialog, control, words, automation::Mouse::Click);
    if (action == "DBLCLICK")
        return words.empty() ? automation::DoubleClick(dialog, control)
                             : CellAction(dialog, control, words, automation::Mouse::DoubleClick);
    // Has no form without a cell: with no words, the cell parser answers with its message.
    if (action == "RCLICK")
        return CellAction(dialog, control, words, automation::Mouse::RightClick);
    if (action == "CHECK")
        return CheckAction(dialog, control, words);
    if (action == "MOUSE")
        return MouseAction(dialog, control, words);
    if (action == "LEAVE")
        return words.empty() ? automation::Leave(dialog, control) : "leave takes no argument";
    // Only HEADER and CHOOSE get this far, both with exactly one number. This relies on
    // IsControlAction: an action added there without a branch above would be treated as CHOOSE.
    const std::optional<int> value = words.size() == 1 ? ParseInt(words[0]) : std::nullopt;
    if (!value)
        return Lower(action) + " wants " + (action == "HEADER" ? "a column" : "an item") + " number, not \"" +
               std::string(rest) + "\"";
    const int number = *value;
    return action == "HEADER" ? automation::ClickListHeader(dialog, control, number)
                              : automation::Choose(dialog, control, number);
}

bool IsControlAction(const std::string& action) {
    for (const char* known :
         {"SET", "CHECK", "CHOOSE", "CLICK", "DBLCLICK", "RCLICK", "HEADER", "MOUSE", "LEAVE"})
        if (action == known)
            return true;
    return false;
}

// A menu label without its "&" prefixes ("&&" stays one "&").
std::string PlainLabel(std::string_view label) {
    std::string plain;
    for (std::size_t i = 0; i < label.size(); ++i) {
        // Skips the "&" and then takes the next character as it is: "Save && &Close" becomes "Save
        // & Close". A "&" at the very end has nothing to mark and stays.
        if (label[i] == '&' && i + 1 < label.size())
            ++i;
        plain += label[i];
    }
    return plain;
}

// "cells CTRL FILE": every cell of the list written to FILE, one line each: row, column, the
// rectangle in the dialog's picture and the text, separated by tabs.
std::string CellsAction(CDialog& dialog, std::string_view args) {
    // Once the control id is taken off, all the rest is the file name, so it may contain blanks.
    const std::string controlWord = TakeWord(args);
    const std::optional<int> control = ParseInt(controlWord);
    if (!control || args.empty())
        return "cells wants a list control id and a file name";
    std::vector<automation::ListCell> cells;
    // If the list cannot be read, the function leaves before anything is written.
    if (std::string error = automation::ListCells(dialog, *control, cells); !error.empty())
        return error;
    std::string text;
    for (const automation::ListCell& cell : cells)
        text += std::to_string(cell.row) + "\t" + std::to_string(cell.column) + "\t" +
                std::to_string(cell.rect.left) + "," + std::to_string(cell.rect.top) + "," +
                std::to_string(cell.rect.right) + "," + std::to_string(cell.rect.bottom) + "\t" +
                cell.text.ToUtf8() + "\n";
    const std::string path(args);
    return host::os::WriteFileSafely(path, text) ? std::string() : "cannot write " + path;
}

} // namespace

// For "top click 1" the target is "top", the action CLICK and the control 1; nothing remains, so
// the control itself is clicked rather than a list cell.
std::string ApplyDialogAction(std::string_view args) {
    const std::string target = TakeWord(args);
    const std::string action = Upper(TakeWord(args));
    if (target.empty() || action.empty())
        return "a dialog action needs a dialog and an action";
    std::string error;
    CDialog* dialog = Target(target, error);
    if (dialog == nullptr)
        return error;
    // The actions on the whole dialog come first because they have no control id; what follows
    // them is their own argument.
    if (action == "CLOSE")
        return args.empty() ? automation::Close(*dialog) : "close takes no argument";
    if (action == "PNG")
        return args.empty() ? "png wants a file name" : automation::SavePng(*dialog, std::string(args));
    if (action == "KEY")
        return KeyAction(*dialog, std::string(args));
    if (action == "CELLS")
        return CellsAction(*dialog, args);
    // Tested before the control id is read, so a misspelt action is reported as such and not as a
    // bad id.
    if (!IsControlAction(action))
        return "unknown dialog action \"" + action + "\"";
    // "set" keeps the rest of the line verbatim, blanks included.
    const std::string controlWord = TakeWord(args);
    const std::optional<int> control = ParseInt(controlWord);
    if (!control)
        return action + " wants a control id, not \"" + controlWord + "\"";
    return ControlAction(*dialog, action, *control, args);
}

// An empty answer gives -1, which no colour can be, as black is 0. It is a valid result, unlike
// nullopt, which means the text was wrong.
std::optional<long long> ParseColorAnswer(std::string_view text, std::string& error) {
    if (text.empty())
        return -1;
    const std::string word(text);
    // Without a comma the answer is a colour index, translated to its RGB value through the
    // palette.
    if (word.find(',') == std::string::npos) {
        const std::optional<int> index = ParseInt(word);
        if (!index || *index < 1 || *index > 255) {
            error = "\"" + word + "\" is neither an ACI index 1..255 nor R,G,B";
            return std::nullopt;
        }
        return static_cast<long long>(acedGetRGB(*index));
    }
    std::vector<int> parts;
    std::string_view rest = text;
    while (true) {
        const auto comma = rest.find(',');
        const std::optional<int> value = ParseInt(rest.substr(0, comma));
        // Having three parts already means this is a fourth, so "1,2,3,4" is refused here.
        if (!value || *value < 0 || *value > 255 || parts.size() == 3) {
            error = "\"" + word + "\" is not R,G,B with each part 0..255";
            return std::nullopt;
        }
        parts.push_back(*value);
        // Leaving only after the value is stored makes the part behind the last comma count.
        // "255,128,0" ends with three parts and gives 255 + 128 * 256 = 33023.
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    // Catches too few parts, such as "10,20"; too many were stopped in the loop.
    if (parts.size() != 3) {
        error = "\"" + word + "\" is not R,G,B with each part 0..255";
        return std::nullopt;
    }
    return static_cast<long long>(RGB(parts[0], parts[1], parts[2]));
}

std::optional<CString> CheckFolderAnswer(std::string_view text, std::string& error) {
    // An empty answer is accepted and passed on as an empty path, without looking at the disk.
    if (text.empty())
        return CString();
    std::error_code failed;
    // Built from a u8string so that the bytes are read as UTF-8 whatever the locale.
    const std::filesystem::path folder(std::u8string(text.begin(), text.end()));
    // With the error code given, a path that cannot be examined answers false instead of throwing.
    if (!std::filesystem::is_directory(folder, failed)) {
        error = "\"" + std::string(text) + "\" is not a folder";
        return std::nullopt;
    }
    return CString::FromUtf8(text);
}

// Each item is an id, a blank and a label. With "101 &Open" and "102 &Save", the answers "102",
// "Save" and "&Save" all give 102. An empty answer gives 0, and the first match wins.
std::optional<int> ChooseMenuItem(std::string_view answer, const std::vector<CString>& items,
                                  std::string& error) {
    if (answer.empty())
        return 0;
    const std::optional<int> id = ParseInt(answer);
    const std::string label = PlainLabel(answer);
    for (const CString& item : items) {
        const std::string text = item.ToUtf8();
        const auto blank = text.find(' ');
        const std::optional<int> itemId = ParseInt(std::string_view(text).substr(0, blank));
        const std::string itemLabel =
            blank == std::string::npos ? std::string() : PlainLabel(text.substr(blank + 1));
        // A numeric answer is compared with the ids only, any other with the labels only, where
        // upper and lower case must agree.
        if ((id && itemId == id) || (!id && itemLabel == label))
            return itemId;
    }
    // The message lists the items as they stand, so a script's writer can see which ids and labels
    // would have matched.
    std::string choices;
    for (const CString& item : items)
        choices += (choices.empty() ? "" : ", ") + item.ToUtf8();
    error = "the popup menu has no item \"" + std::string(answer) + "\" (it offers " +
            (choices.empty() ? std::string("nothing") : choices) + ")";
    return std::nullopt;
}

} // namespace host::app
