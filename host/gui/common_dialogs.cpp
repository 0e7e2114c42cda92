// File, colour and folder dialogs: Qt's dialogs, or the script's answers in console mode.

#include "host/gui/common_dialogs.h"

#include "host/gui/application.h"
#include "host/gui/folder_browser.h"
#include "host/gui/message_box.h"
#include "host/gui/window_impl.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <cstdint>
#include <cstdlib>
#include <cwchar>

namespace {

using host::gui::detail::FromQt;
using host::gui::detail::ToQt;

// Gives null when there is no owner or the owner has no widget; the Qt dialogs then open without a
// parent.
QWidget* OwnerWidget(HWND owner) {
    return owner && owner->widget ? owner->widget.data() : nullptr;
}

// One type of a filter: as Qt shows it, and its patterns.
struct FileType {
    QString shown;
    QStringList patterns;
};

// "名称 (*.dwg)|*.dwg|全部|*.*||" -> {"名称 (*.dwg)", {"*.dwg"}}, {"全部 (*.*)", {"*.*"}}.
std::vector<FileType> FileTypes(const CString& filter) {
    // Labels and patterns alternate, so the pieces are taken in pairs. An empty filter splits into
    // a single empty piece and yields no types, and a last label without a pattern is left out.
    const QStringList parts = ToQt(filter).split(QLatin1Char('|'));
    std::vector<FileType> types;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // The closing "||" leaves empty pieces behind the last pair; the empty label ends the
        // list.
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns out of the parentheses, so a label without them gets its own:
        // "图纸|*.dwg;*.dxf" becomes "图纸 (*.dwg *.dxf)" with the patterns "*.dwg" and "*.dxf". A
        // label that already has a parenthesis is passed on unchanged, and Qt then filters by what
        // it says, while the patterns kept here decide the extension of a saved name.
        types.push_back({parts[i].contains(QLatin1Char('('))
                             ? parts[i]
                             : parts[i] + QStringLiteral(" (") + patterns + ")",
                         patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)});
    }
    return types;
}

// Qt separates the types of a filter with ";;". The shown texts go in unchanged, because
// AskSaveName finds the chosen type again by comparing them.
QString QtFilter(const std::vector<FileType>& types) {
    QStringList out;
    for (const FileType& type : types)
        out << type.shown;
    return out.join(QStringLiteral(";;"));
}

// The extensions a type names ("*.dxf" -> "dxf"); none when one of its patterns takes other names
// ("*.*", "*", "a?.txt").
QStringList TypeExtensions(const FileType& type) {
    QStringList extensions;
    for (const QString& pattern : type.patterns) {
        const QString extension = pattern.startsWith(QStringLiteral("*.")) ? pattern.mid(2) : QString();
        // One open pattern empties the whole result, even after good ones: "*.dwg *.*" gives none,
        // since a file of that type may have any name. A bare "*." gives an empty extension and
        // counts as open too.
        if (extension.isEmpty() || extension.contains(QRegularExpression(QStringLiteral("[*?\\[]"))))
            return {};
        extensions << extension;
    }
    return extensions;
}

// A save name as the chosen type has it: a name that does not end with one of the type's
// extensions gets its first one ("a.dwg" as DXF is "a.dwg.dxf"); a type of any name leaves it,
// and then a name without an extension gets the default one.
QString WithTypeExtension(const QString& path, const FileType* type, const CString& defaultExt) {
    const QStringList extensions = type != nullptr ? TypeExtensions(*type) : QStringList();
    // Without extensions from the type, only a name with no suffix is completed: with the default
    // "dwg", "plan" becomes "plan.dwg" and "plan.bak" stays. An empty default leaves the name
    // alone.
    if (extensions.isEmpty())
        return defaultExt.IsEmpty() || !QFileInfo(path).suffix().isEmpty() ? path
                                                                           : path + "." + ToQt(defaultExt);
    // Any of the type's extensions will do, in either case: for "*.jpg *.jpeg" the name "A.JPEG"
    // is kept, and "a" becomes "a.jpg".
    for (const QString& extension : extensions)
        if (path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
            return path;
    return path + QLatin1Char('.') + extensions.front();
}

// Qt's save dialog until a name is settled: the name typed with the chosen type's extension, a file
// of that name replaced only when the person says so (OFN_OVERWRITEPROMPT); empty on Cancel.
QString AskSaveName(HWND ownerHandle, DWORD flags, const CString& defaultExt, const QString& title,
                    const QString& start, const std::vector<FileType>& types) {
    QString proposed = start;
    for (;;) {
        QString chosenType;
        const QString path = QFileDialog::getSaveFileName(OwnerWidget(ownerHandle), title, proposed,
                                                          QtFilter(types), &chosenType);
        if (path.isEmpty())
            return path;
        // Qt reports the chosen type only by its shown text. When none matches, a null type goes
        // on and only the default extension can be added.
        const auto type = std::find_if(types.begin(), types.end(),
                                       [&](const FileType& t) { return t.shown == chosenType; });
        const QString named = WithTypeExtension(path, type != types.end() ? &*type : nullptr, defaultExt);
        // The dialog asked about the name typed; a file of the name given the extension is asked
        // about here.
        if (named == path || !(flags & OFN_OVERWRITEPROMPT) || !QFileInfo::exists(named))
            return named;
        const CString question = CString("“") + FromQt(named) + CString("”已存在。\n要替换它吗？");
        if (MessageBox(ownerHandle, question.GetString(), FromQt(title).GetString(),
                       MB_YESNO | MB_ICONWARNING) == IDYES)
            return named;
        // After a refusal the dialog opens again with the completed name, so the person can change
        // it or cancel.
        proposed = named;
    }
}

// The script gives several paths as lines of one answer. Empty pieces are dropped first, then the
// blanks around a path are trimmed.
std::vector<CString> SplitLines(const CString& answer) {
    std::vector<CString> out;
    for (const QString& line : ToQt(answer).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out.push_back(FromQt(line.trimmed()));
    return out;
}

} // namespace

// Null strings become empty members, so later code tests only for emptiness. The owner's handle is
// read here, not in DoModal, so the parent needs its window before this object is built. The title
// and initial folder stay null until the caller sets them in m_ofn, and those pointers must still
// be valid when DoModal runs.
CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags,
                         LPCTSTR filter, CWnd* parent)
    : m_open(openFileDialog != FALSE), m_defaultExt(defaultExt ? CString(defaultExt) : CString()),
      m_fileName(fileName ? CString(fileName) : CString()), m_filter(filter ? CString(filter) : CString()) {
    m_ofn.lStructSize = sizeof(OPENFILENAME);
    m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_ofn.Flags = flags;
}

INT_PTR CFileDialog::DoModal() {
    // Clearing first keeps the paths of an earlier run from showing through the getters after a
    // cancel.
    m_paths.clear();
    const CString title = m_ofn.lpstrTitle ? CString(m_ofn.lpstrTitle) : CString(m_open ? "打开" : "另存为");
    host::gui::Log(title);
    const CString initial = m_ofn.lpstrInitialDir ? CString(m_ofn.lpstrInitialDir) : CString();
    if (!initial.IsEmpty() || !m_fileName.IsEmpty()) {
        // The slash is added only between two non-empty parts: "/draw" and "a.dwg" are logged as
        // "/draw/a.dwg", and "/draw/" gives the same line.
        const bool joined = !initial.IsEmpty() && !m_fileName.IsEmpty() && initial.Right(1) != CString("/");
        host::gui::Log(CString("起始位置：") + initial + (joined ? CString("/") : CString()) + m_fileName);
    }
    const std::vector<FileType> types = FileTypes(m_filter);
    if (host::gui::ScriptAnswers* answers = host::gui::GetScriptAnswers()) {
        const std::optional<CString> answer = answers->AnswerFileDialog(title, !m_open);
        if (!answer) {
            host::gui::Log(CString("file dialog went unanswered: ") + title);
            return IDCANCEL;
        }
        // A save uses the first line for its extension. The overwrite question belongs to
        // AskSaveName and is not asked on this path.
        m_paths = SplitLines(*answer);
        // The script answers as a person who kept the type the dialog opens with.
        if (!m_open && !m_paths.empty())
            m_paths[0] = FromQt(
                WithTypeExtension(ToQt(m_paths[0]), types.empty() ? nullptr : &types.front(), m_defaultExt));
    } else {
        host::gui::EnsureApplication();
        QString start = m_ofn.lpstrInitialDir ? ToQt(CString(m_ofn.lpstrInitialDir)) : QString();
        if (!m_fileName.IsEmpty())
            start = start.isEmpty() ? ToQt(m_fileName) : start + QLatin1Char('/') + ToQt(m_fileName);
        QWidget* owner = OwnerWidget(m_ofn.hwndOwner);
        const QString filter = QtFilter(types);
        if (!m_open)
            m_paths.push_back(
                FromQt(AskSaveName(m_ofn.hwndOwner, m_ofn.Flags, m_defaultExt, ToQt(title), start, types)));
        else if (m_ofn.Flags & OFN_ALLOWMULTISELECT)
            for (const QString& p : QFileDialog::getOpenFileNames(owner, ToQt(title), start, filter))
                m_paths.push_back(FromQt(p));
        else
            m_paths.push_back(FromQt(QFileDialog::getOpenFileName(owner, ToQt(title), start, filter)));
        // A cancelled dialog for a single name returns an empty string, which was pushed like a
        // path. Removing it leaves the list empty, and that is what means IDCANCEL below.
        std::erase_if(m_paths, [](const CString& p) { return p.IsEmpty(); });
    }
    if (m_paths.empty())
        return IDCANCEL;
    return IDOK;
}

CString CFileDialog::GetPathName() const {
    return m_paths.empty() ? CString() : m_paths.front();
}

CString CFileDialog::GetFileName() const {
    return FromQt(QFileInfo(ToQt(GetPathName())).fileName());
}

CString CFileDialog::GetFileExt() const {
    return FromQt(QFileInfo(ToQt(GetPathName())).suffix());
}

// Only the last suffix is cut: "plan.v2.dwg" has the title "plan.v2", while GetFileExt gives
// "dwg".
CString CFileDialog::GetFileTitle() const {
    return FromQt(QFileInfo(ToQt(GetPathName())).completeBaseName());
}

CString CFileDialog::GetFolderPath() const {
    return FromQt(QFileInfo(ToQt(GetPathName())).path());
}

// A position is a one-based index stored in a pointer, so that null can mean the end. Two paths
// are walked as 1, 2, null.
POSITION CFileDialog::GetStartPosition() const {
    return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

CString CFileDialog::GetNextPathName(POSITION& position) const {
    const auto index = reinterpret_cast<std::uintptr_t>(position);
    // A null position or one past the list gives an empty path and ends the walk instead of
    // reading outside m_paths.
    if (index == 0 || index > m_paths.size()) {
        position = nullptr;
        return CString();
    }
    position = index < m_paths.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return m_paths[index - 1];
}

// The flags and the parent are accepted for the caller's sake and not used.
CColorDialog::CColorDialog(COLORREF initial, DWORD, CWnd*) : m_color(initial) {}

INT_PTR CColorDialog::DoModal() {
    if (host::gui::ScriptAnswers* answers = host::gui::GetScriptAnswers()) {
        const std::optional<long long> answer = answers->AnswerColorDialog(m_color);
        if (!answer) {
            host::gui::Log(CString("colour dialog went unanswered"));
            return IDCANCEL;
        }
        // A number outside 0 to 0xFFFFFF is no colour and counts as a cancel; m_color keeps its
        // value.
        if (*answer < 0 || *answer > 0xFFFFFF)
            return IDCANCEL;
        m_color = static_cast<COLORREF>(*answer);
        return IDOK;
    }
    host::gui::EnsureApplication();
    const QColor chosen =
        QColorDialog::getColor(QColor(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color)));
    // Qt returns an invalid colour on Cancel, so GetColor still gives the colour from before.
    if (!chosen.isValid())
        return IDCANCEL;
    m_color = RGB(chosen.red(), chosen.green(), chosen.blue());
    return IDOK;
}

PIDLIST_ABSOLUTE SHBrowseForFolder(BROWSEINFO* info) {
    if (!info)
        return nullptr;
    const CString title = info->lpszTitle ? CString(info->lpszTitle) : CString();
    host::gui::Log(title);
    if (info->initialFolder && *info->initialFolder)
        host::gui::Log(CString("起始位置：") + CString(info->initialFolder));
    // This comes before the script's folder answer, because a browser with a callback runs as a
    // window in console mode too.
    if (info->lpfn)
        return host::gui::detail::RunFolderBrowser(*info);
    CString folder;
    if (host::gui::ScriptAnswers* answers = host::gui::GetScriptAnswers()) {
        const std::optional<CString> answer = answers->AnswerFolderDialog(title);
        if (!answer) {
            host::gui::Log(CString("folder browser went unanswered: ") + title);
            return nullptr;
        }
        folder = *answer;
    } else {
        host::gui::EnsureApplication();
        folder = FromQt(QFileDialog::getExistingDirectory(
            OwnerWidget(info->hwndOwner), ToQt(title),
            info->initialFolder ? ToQt(CString(info->initialFolder)) : QString()));
    }
    if (folder.IsEmpty())
        return nullptr;
    // Written only when a folder was chosen. A long name is cut to MAX_PATH - 1 characters, which
    // leaves room for the terminator in the caller's buffer.
    if (info->pszDisplayName) {
        const std::wstring name(FromQt(QFileInfo(ToQt(folder)).fileName()).GetString());
        const std::size_t n = std::min<std::size_t>(name.size(), MAX_PATH - 1);
        std::wmemcpy(info->pszDisplayName, name.c_str(), n);
        info->pszDisplayName[n] = L'\0';
    }
    return new ITEMIDLIST__{folder};
}

BOOL SHGetPathFromIDList(PIDLIST_ABSOLUTE item, LPWSTR path) {
    if (!item || !path)
        return FALSE;
    const std::wstring wide(item->path.GetString());
    // A path that does not fit with its terminator is refused, not cut, since a shortened path
    // would name another place. The buffer is then left untouched.
    if (wide.size() >= static_cast<std::size_t>(MAX_PATH))
        return FALSE;
    std::wmemcpy(path, wide.c_str(), wide.size() + 1);
    return TRUE;
}

// The cast gives delete the real type, so the path string inside is released as well. Pass only
// items made by new ITEMIDLIST__, as SHBrowseForFolder does; null does nothing.
void CoTaskMemFree(void* memory) {
    delete static_cast<ITEMIDLIST__*>(memory);
}
