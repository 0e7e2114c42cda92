#include "host/ed/menu_source.h"

#include "host/base/code_page.h"
#include "host/os/read_file.h"

#include <vector>

namespace host {

namespace {

bool IsBlank(char16_t ch) {
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\v' || ch == u'\f' || ch == u'\x3000';
}

std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

CString Upper(std::u16string_view text) {
    CString upper{text};
    upper.MakeUpper();
    return upper;
}

// One logical line: continuation lines joined, with the number of its first physical line.
struct SourceLine {
    int number = 0;
    std::u16string text;
};

class MenuSourceParser {
public:
    std::optional<MenuGroup> Parse(std::u16string_view text, CString& error);

private:
    bool Fail(int line, const CString& problem);
    bool SplitLines(std::u16string_view text, std::vector<SourceLine>& lines);
    bool Section(const SourceLine& line, std::u16string_view name);
    bool Entry(const SourceLine& line);
    bool EndSection();

    std::optional<MenuGroup> m_group;
    std::shared_ptr<PopMenu> m_pop; // the POP section being read
    int m_popLine = 0;
    bool m_inOtherSection = false;
    bool m_hasTitle = false;
    std::vector<std::pair<std::shared_ptr<PopMenu>, int>> m_open; // open submenus, with their lines
    std::size_t m_entries = 0;
    CString m_error;
};

bool MenuSourceParser::Fail(int line, const CString& problem) {
    if (m_error.IsEmpty())
        m_error.Format(CString("第 %d 行：%s"), line, problem);
    return false;
}

bool MenuSourceParser::SplitLines(std::u16string_view text, std::vector<SourceLine>& lines) {
    int number = 0;
    SourceLine pending;
    bool continued = false;
    while (!text.empty() || continued) {
        if (text.empty())
            return Fail(number, CString("以“+”结尾的行后面没有下一行"));
        const std::size_t end = text.find(u'\n');
        std::u16string_view physical = text.substr(0, end);
        text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
        ++number;
        if (physical.size() > kMaxMenuLineUnits)
            return Fail(number, CString("行太长"));
        if (!continued)
            pending = SourceLine{number, {}};
        std::u16string_view body = physical;
        while (!body.empty() && IsBlank(body.back()))
            body.remove_suffix(1);
        continued = !body.empty() && body.back() == u'+' && !StartsWith(Trimmed(body), u"//");
        if (continued)
            body.remove_suffix(1);
        pending.text.append(body);
        if (pending.text.size() > kMaxMenuLineUnits)
            return Fail(pending.number, CString("行太长"));
        if (!continued)
            lines.push_back(std::move(pending));
    }
    return true;
}

bool MenuSourceParser::EndSection() {
    if (m_pop != nullptr) {
        if (!m_open.empty()) {
            CString problem;
            problem.Format(CString("子菜单“%s”没有用“<-”结束"), m_open.back().first->name);
            return Fail(m_open.back().second, problem);
        }
        if (!m_hasTitle) {
            CString problem;
            problem.Format(CString("菜单段“***%s”没有标题行"), m_pop->section);
            return Fail(m_popLine, problem);
        }
        m_group->menus.push_back(std::move(m_pop));
    }
    m_pop = nullptr;
    m_inOtherSection = false;
    m_hasTitle = false;
    return true;
}

bool MenuSourceParser::Section(const SourceLine& line, std::u16string_view name) {
    const CString upper = Upper(name);
    if (upper.Left(10) == CString("MENUGROUP=")) {
        if (m_group)
            return Fail(line.number, CString("“***MENUGROUP=”只能出现一次"));
        const std::u16string_view groupName = Trimmed(name.substr(10));
        if (groupName.empty())
            return Fail(line.number, CString("菜单组名为空"));
        m_group.emplace();
        m_group->name = CString(groupName);
        return true;
    }
    if (!m_group)
        return Fail(line.number, CString("文件不以“***MENUGROUP=”开头"));
    if (!EndSection())
        return false;
    if (upper.Left(3) == CString("POP")) {
        const CString digits = upper.Mid(3);
        const bool numbered = !digits.IsEmpty() && digits.GetLength() <= 3 &&
                              digits.SpanIncluding(CString("0123456789")) == digits;
        if (!numbered)
            return Fail(line.number, CString("菜单段名“***") + CString(name) + CString("”无效"));
        for (const std::shared_ptr<PopMenu>& menu : m_group->menus)
            if (menu->section == upper)
                return Fail(line.number, CString("菜单段“***") + upper + CString("”重复"));
        m_pop = std::make_shared<PopMenu>();
        m_pop->section = upper;
        m_popLine = line.number;
        return true;
    }
    m_inOtherSection = true;
    return true;
}

bool MenuSourceParser::Entry(const SourceLine& line) {
    const std::u16string_view text = Trimmed(line.text);
    if (StartsWith(text, u"**")) {
        if (m_pop != nullptr && !m_hasTitle)
            m_pop->tag = CString(Trimmed(text.substr(2)));
        return true;
    }
    const std::size_t open = text.find(u'[');
    if (open == std::u16string_view::npos)
        return Fail(line.number, CString("缺少“[”"));
    const std::size_t close = text.find(u']', open);
    if (close == std::u16string_view::npos)
        return Fail(line.number, CString("缺少“]”"));
    if (++m_entries > kMaxMenuEntries)
        return Fail(line.number, CString("菜单项太多"));
    const CString id{Trimmed(text.substr(0, open))};
    std::u16string_view label = text.substr(open + 1, close - open - 1);
    // Blanks after "]" are part of the macro (each is an Enter); trailing ones are not.
    const CString macro{text.substr(close + 1)};
    if (!m_hasTitle) {
        m_pop->name = CString(label);
        m_hasTitle = true;
        return true;
    }
    MenuItem item;
    item.id = id;
    item.macro = macro;
    item.impliedBlank = true;
    const bool opens = StartsWith(label, u"->");
    if (opens)
        label.remove_prefix(2);
    std::size_t closes = 0;
    while (StartsWith(label, u"<-")) {
        label.remove_prefix(2);
        ++closes;
    }
    if (StartsWith(label, u"~")) {
        label.remove_prefix(1);
        item.disabled = true;
    }
    item.label = CString(label);
    if (label == u"--")
        item.kind = MenuItem::Kind::Separator;
    std::vector<MenuItem>& items = m_open.empty() ? m_pop->items : m_open.back().first->items;
    if (opens) {
        if (m_open.size() >= kMaxSubMenuDepth)
            return Fail(line.number, CString("子菜单嵌套太深"));
        item.kind = MenuItem::Kind::SubMenu;
        item.subMenu = std::make_shared<PopMenu>();
        item.subMenu->name = item.label;
        items.push_back(item);
        m_open.emplace_back(item.subMenu, line.number);
        return true;
    }
    items.push_back(std::move(item));
    if (closes > m_open.size())
        return Fail(line.number, CString("“<-”没有可结束的子菜单"));
    m_open.resize(m_open.size() - closes);
    return true;
}

std::optional<MenuGroup> MenuSourceParser::Parse(std::u16string_view text, CString& error) {
    std::vector<SourceLine> lines;
    bool ok = SplitLines(text, lines);
    for (std::size_t i = 0; ok && i < lines.size(); ++i) {
        const std::u16string_view body = Trimmed(lines[i].text);
        if (body.empty() || StartsWith(body, u"//"))
            continue;
        if (StartsWith(body, u"***"))
            ok = Section(lines[i], body.substr(3));
        else if (!m_group)
            ok = Fail(lines[i].number, CString("文件不以“***MENUGROUP=”开头"));
        else if (m_pop != nullptr)
            ok = Entry(lines[i]);
        else if (!m_inOtherSection)
            ok = Fail(lines[i].number, CString("这一行不在任何菜单段中"));
    }
    if (ok && !m_group)
        ok = Fail(lines.empty() ? 1 : lines.back().number, CString("文件中没有“***MENUGROUP=”行"));
    if (ok)
        ok = EndSection();
    if (!ok) {
        error = m_error;
        return std::nullopt;
    }
    return std::move(m_group);
}

} // namespace

std::optional<MenuGroup> ParseMenuSource(std::u16string_view text, CString& error) {
    return MenuSourceParser().Parse(text, error);
}

std::optional<CString> ReadMenuSourceFile(const CString& path, CString& error) {
    std::string bytes;
    host::os::ReadError why = host::os::ReadError::None;
    if (!host::os::ReadWholeFile(path.ToUtf8(), kMaxMenuFileBytes, bytes, &why)) {
        error = why == host::os::ReadError::NotFound   ? CString("找不到文件")
                : why == host::os::ReadError::TooLarge ? CString("文件太大")
                : why == host::os::ReadError::NotAFile ? CString("不是普通文件")
                                                       : CString("无法读取文件");
        return std::nullopt;
    }
    return CString(DecodeText(bytes, TextEncoding::Ansi));
}

} // namespace host
