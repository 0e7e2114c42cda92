#pragma once
// Keys from the script: "::key NAME" sends WM_KEYDOWN (and WM_CHAR for a printable key) to every
// window-message watcher; "::hold NAME" and "::release NAME" set what GetKeyState and
// GetAsyncKeyState report. NAME is a letter or digit, Tab, Enter, Esc, Space, Back, PgUp, PgDn,
// Home, End, Left, Up, Right, Down, Shift, Ctrl, Alt, F1..F12, or a code as 0x53.

#include "host/base/cstring.h"
#include "host/base/key_messages.h"

#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

using AcedWatchWinMsgFn = void (*)(const MSG*);

namespace host {

class KeyWatcher {
public:
    bool Add(AcedWatchWinMsgFn fn);
    bool Remove(AcedWatchWinMsgFn fn);
    // Sends the key-down (and character) messages to every watcher.
    void Press(UINT virtualKey, wchar_t character);
    // Esc pressed where the watchers do not see it (in a running command's dialog): noted for the
    // user's break and counted, as a press of it is.
    void NoteEscape() {
        m_break = true;
        ++m_escPresses;
    }
    void SetHeld(UINT virtualKey, bool held);
    bool Held(UINT virtualKey) const { return m_held.contains(virtualKey); }
    // Whether Esc was pressed since the break was last taken or forgotten (acedUsrBrk).
    bool TakeBreak() { return std::exchange(m_break, false); }
    // How many times Esc was pressed so far, taken or not.
    unsigned EscPresses() const { return m_escPresses; }
    void ForgetBreak() { m_break = false; }
    // Where a character posted to the document window goes: a window's command-line input when one
    // is set (the windowed host), else the command processor's pending text.
    using CharacterTarget = std::function<void(wchar_t)>;
    void SetCharacterTarget(CharacterTarget target) { m_characterTarget = std::move(target); }
    const CharacterTarget& GetCharacterTarget() const { return m_characterTarget; }

private:
    CharacterTarget m_characterTarget;
    std::vector<AcedWatchWinMsgFn> m_watchers;
    std::set<UINT> m_held;
    bool m_break = false;
    unsigned m_escPresses = 0;
};

// Posts a character into the current command-line input, as a WM_CHAR to the document window does:
// U+0008 erases the last character not yet ended, "\n" ends the answer. It goes to the character
// target when one is set. False without a host or for the character 0.
bool PostInputCharacter(wchar_t character);

// The virtual key of a name as above, and its character (0 when it has none).
std::optional<UINT> VirtualKeyOf(const CString& name, wchar_t& character);

} // namespace host

bool acedRegisterWatchWinMsg(AcedWatchWinMsgFn fn);
bool acedRemoveWatchWinMsg(AcedWatchWinMsgFn fn);
// The high bit is set while the key is held ("::hold").
SHORT GetKeyState(int nVirtKey);
SHORT GetAsyncKeyState(int vKey);
