#pragma once
// Answers the next choice popup (dialog 605) of a dialog test as a user would: a click on the cell
// of a choice, or Escape; and notes what the popup showed.

#include "host/gui/automation.h"
#include "ui/dlg_options.h"

#include <string>
#include <vector>

namespace popup_answers {

struct Popup_Seen {
    std::string Title;
    std::vector<std::string> Items;
    int Current = -2;
    int Extra_Columns = -1;
};

// Clicks the cell of a popup.
inline void Click_Cell(CDialog& popup, const Popup_Item& cell) {
    namespace ui = host::gui::automation;
    const int x = cell.X + cell.Width / 2, y = cell.Y + cell.Height / 2;
    ui::MoveMouse(popup, 0, x, y);
    ui::PressMouse(popup, 0, x, y, true);
    ui::PressMouse(popup, 0, x, y, false);
}

// Picks `choice` (-1: Escape) in the next popup shown, noting what it showed in `seen`.
inline void Answer_Popup(int choice, Popup_Seen* seen = nullptr) {
    host::gui::automation::WhenModalShown([choice, seen](CDialog& d) {
        auto& popup = static_cast<Dlg_Options&>(d);
        if (seen != nullptr) {
            seen->Title = popup.Title.ToUtf8();
            for (INT_PTR i = 0; i < popup.Items.GetSize(); ++i)
                seen->Items.push_back(popup.Items[i].ToUtf8());
            seen->Current = popup.Current;
            seen->Extra_Columns = popup.Extra_Columns;
        }
        if (choice < 0) {
            host::gui::automation::PressKey(d, VK_ESCAPE);
            return;
        }
        for (const Popup_Item& cell : popup.Cells) {
            if (static_cast<int>(cell.Value) == choice) {
                Click_Cell(d, cell);
                return;
            }
        }
    });
}

} // namespace popup_answers
