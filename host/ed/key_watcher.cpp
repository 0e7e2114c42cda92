#include "host/ed/key_watcher.h"

#include "host/ed/editor_host.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace host {

bool KeyWatcher::Add(AcedWatchWinMsgFn fn) {
    if (fn == nullptr)
        return false;
    if (std::find(m_watchers.begin(), m_watchers.end(), fn) == m_watchers.end())
        m_watchers.push_back(fn);
    return true;
}

bool KeyWatcher::Remove(AcedWatchWinMsgFn fn) {
    return std::erase(m_watchers, fn) > 0;
}

void KeyWatcher::Press(UINT virtualKey, wchar_t character) {
    if (virtualKey == VK_ESCAPE)
        NoteEscape();
    const std::vector<AcedWatchWinMsgFn> snapshot = m_watchers;
    MSG msg{};
    msg.message = WM_KEYDOWN;
    msg.wParam = virtualKey;
    msg.lParam = 1;
    for (AcedWatchWinMsgFn fn : snapshot)
        fn(&msg);
    if (character == 0)
        return;
    msg.message = WM_CHAR;
    msg.wParam = static_cast<WPARAM>(character);
    for (AcedWatchWinMsgFn fn : snapshot)
        fn(&msg);
}

void KeyWatcher::SetHeld(UINT virtualKey, bool held) {
    if (held)
        m_held.insert(virtualKey);
    else
        m_held.erase(virtualKey);
}

bool PostInputCharacter(wchar_t character) {
    EditorHost* current = EditorHost::Current();
    if (current == nullptr || character == 0)
        return false;
    if (const KeyWatcher::CharacterTarget& target = current->keys().GetCharacterTarget())
        target(character);
    else
        current->processor().Type(CString(character));
    return true;
}

std::optional<UINT> VirtualKeyOf(const CString& name, wchar_t& character) {
    CString upper = name;
    upper.Trim();
    upper.MakeUpper();
    character = 0;
    if (upper.GetLength() == 1) {
        const wchar_t ch = upper.GetAt(0);
        if ((ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9')) {
            character = CString(name).Trim().GetAt(0);
            return static_cast<UINT>(ch);
        }
    }
    struct Named {
        const char* name;
        UINT key;
        wchar_t character;
    };
    static const Named names[] = {
        {"TAB", VK_TAB, L'\t'},   {"ENTER", VK_RETURN, L'\r'},
        {"ESC", VK_ESCAPE, 0x1B}, {"SPACE", VK_SPACE, L' '},
        {"BACK", VK_BACK, L'\b'}, {"PGUP", VK_PRIOR, 0},
        {"PGDN", VK_NEXT, 0},     {"HOME", VK_HOME, 0},
        {"END", VK_END, 0},       {"LEFT", VK_LEFT, 0},
        {"UP", VK_UP, 0},         {"RIGHT", VK_RIGHT, 0},
        {"DOWN", VK_DOWN, 0},     {"SHIFT", VK_SHIFT, 0},
        {"CTRL", VK_CONTROL, 0},  {"ALT", VK_MENU, 0},
    };
    for (const Named& named : names)
        if (upper == CString(named.name)) {
            character = named.character;
            return named.key;
        }
    const std::string text = upper.ToUtf8();
    unsigned value = 0;
    if (text.size() > 1 && text[0] == 'F') {
        const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), value);
        if (ec == std::errc() && end == text.data() + text.size() && value >= 1 && value <= 12)
            return VK_F1 + value - 1;
    }
    if (text.starts_with("0X")) {
        const auto [end, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
        if (ec == std::errc() && end == text.data() + text.size() && value > 0 && value < 0x100)
            return value;
    }
    return std::nullopt;
}

} // namespace host

bool acedRegisterWatchWinMsg(AcedWatchWinMsgFn fn) {
    host::EditorHost* current = host::EditorHost::Current();
    return current != nullptr && current->keys().Add(fn);
}

bool acedRemoveWatchWinMsg(AcedWatchWinMsgFn fn) {
    host::EditorHost* current = host::EditorHost::Current();
    return current != nullptr && current->keys().Remove(fn);
}

SHORT GetKeyState(int nVirtKey) {
    host::EditorHost* current = host::EditorHost::Current();
    return current != nullptr && current->keys().Held(static_cast<UINT>(nVirtKey))
               ? static_cast<SHORT>(0x8000)
               : 0;
}

SHORT GetAsyncKeyState(int vKey) {
    return GetKeyState(vKey);
}
