#include "host/app/dialog_actions.h"

#include "host/app/directive_words.h"
#include "host/base/cstring.h"
#include "host/ed/key_watcher.h"
#include "host/gui/automation.h"
#include "host/gui/cdialog.h"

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
    if (dialog != nullptr && !dialog->IsWindowVisible()) {
        error = "dialog " + std::to_string(dialog->GetTemplateId()) + " is not shown";
        dialog = nullptr;
    }
    return dialog;
}

std::string KeyAction(CDialog& dialog, const std::string& name) {
    wchar_t character = 0;
    const std::optional<UINT> key = host::VirtualKeyOf(CString::FromUtf8(name), character);
    if (!key)
        return "unknown key \"" + name + "\"";
    return automation::PressKey(dialog, *key);
}

// The actions that name a control first.
std::string ControlAction(CDialog& dialog, const std::string& action, int control, std::string_view rest) {
    if (action == "SET")
        return automation::SetText(dialog, control, CString::FromUtf8(rest));
    if (action == "CLICK")
        return automation::Click(dialog, control);
    if (action == "DBLCLICK")
        return automation::DoubleClick(dialog, control);
    if (action == "LEAVE")
        return automation::Leave(dialog, control);
    const std::optional<int> value = ParseInt(rest);
    if (action == "CHECK") {
        if (!value || (*value != 0 && *value != 1))
            return "check wants 0 or 1, not \"" + std::string(rest) + "\"";
        return automation::SetCheck(dialog, control, *value == 1);
    }
    if (!value)
        return "choose wants an item number, not \"" + std::string(rest) + "\"";
    return automation::Choose(dialog, control, *value);
}

} // namespace

std::string ApplyDialogAction(std::string_view args) {
    const std::string target = TakeWord(args);
    const std::string action = Upper(TakeWord(args));
    if (target.empty() || action.empty())
        return "a dialog action needs a dialog and an action";
    std::string error;
    CDialog* dialog = Target(target, error);
    if (dialog == nullptr)
        return error;
    if (action == "CLOSE")
        return args.empty() ? automation::Close(*dialog) : "close takes no argument";
    if (action == "PNG")
        return args.empty() ? "png wants a file name" : automation::SavePng(*dialog, std::string(args));
    if (action == "KEY")
        return KeyAction(*dialog, std::string(args));
    if (action != "SET" && action != "CHECK" && action != "CHOOSE" && action != "CLICK" &&
        action != "DBLCLICK" && action != "LEAVE")
        return "unknown dialog action \"" + action + "\"";
    // "set" keeps the rest of the line verbatim, blanks included.
    const std::string controlWord = TakeWord(args);
    const std::optional<int> control = ParseInt(controlWord);
    if (!control)
        return action + " wants a control id, not \"" + controlWord + "\"";
    return ControlAction(*dialog, action, *control, args);
}

} // namespace host::app
