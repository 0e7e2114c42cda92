// File, colour and folder dialogs: Qt's dialogs, or the script's answers in console mode.

#include "host/gui/common_dialogs.h"

#include "host/gui/application.h"
#include "host/gui/folder_browser.h"
#include "host/gui/message_box.h"
#include "host/gui/window_impl.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>
#include <cwchar>

namespace {

using host::gui::detail::FromQt;
using host::gui::detail::ToQt;

QWidget* OwnerWidget(HWND owner) {
    return owner && owner->widget ? owner->widget.data() : nullptr;
}

// "名称 (*.dwg)|*.dwg|全部|*.*||" -> "名称 (*.dwg);;全部 (*.*)".
QString QtFilter(const CString& filter) {
    const QStringList parts = ToQt(filter).split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << (parts[i].contains(QLatin1Char('(')) ? parts[i]
                                                    : parts[i] + QStringLiteral(" (") + patterns + ")");
    }
    return out.join(QStringLiteral(";;"));
}

std::vector<CString> SplitLines(const CString& answer) {
    std::vector<CString> out;
    for (const QString& line : ToQt(answer).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out.push_back(FromQt(line.trimmed()));
    return out;
}

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags,
                         LPCTSTR filter, CWnd* parent)
    : m_open(openFileDialog != FALSE), m_defaultExt(defaultExt ? CString(defaultExt) : CString()),
      m_fileName(fileName ? CString(fileName) : CString()), m_filter(filter ? CString(filter) : CString()) {
    m_ofn.lStructSize = sizeof(OPENFILENAME);
    m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_ofn.Flags = flags;
}

INT_PTR CFileDialog::DoModal() {
    m_paths.clear();
    const CString title = m_ofn.lpstrTitle ? CString(m_ofn.lpstrTitle) : CString(m_open ? "打开" : "另存为");
    host::gui::Log(title);
    const CString initial = m_ofn.lpstrInitialDir ? CString(m_ofn.lpstrInitialDir) : CString();
    if (!initial.IsEmpty() || !m_fileName.IsEmpty()) {
        const bool joined = !initial.IsEmpty() && !m_fileName.IsEmpty() && initial.Right(1) != CString("/");
        host::gui::Log(CString("起始位置：") + initial + (joined ? CString("/") : CString()) + m_fileName);
    }
    if (host::gui::ScriptAnswers* answers = host::gui::GetScriptAnswers()) {
        const std::optional<CString> answer = answers->AnswerFileDialog(title, !m_open);
        if (!answer) {
            host::gui::Log(CString("file dialog went unanswered: ") + title);
            return IDCANCEL;
        }
        m_paths = SplitLines(*answer);
    } else {
        host::gui::EnsureApplication();
        QString start = m_ofn.lpstrInitialDir ? ToQt(CString(m_ofn.lpstrInitialDir)) : QString();
        if (!m_fileName.IsEmpty())
            start = start.isEmpty() ? ToQt(m_fileName) : start + QLatin1Char('/') + ToQt(m_fileName);
        QWidget* owner = OwnerWidget(m_ofn.hwndOwner);
        const QString filter = QtFilter(m_filter);
        if (!m_open)
            m_paths.push_back(FromQt(QFileDialog::getSaveFileName(owner, ToQt(title), start, filter)));
        else if (m_ofn.Flags & OFN_ALLOWMULTISELECT)
            for (const QString& p : QFileDialog::getOpenFileNames(owner, ToQt(title), start, filter))
                m_paths.push_back(FromQt(p));
        else
            m_paths.push_back(FromQt(QFileDialog::getOpenFileName(owner, ToQt(title), start, filter)));
        std::erase_if(m_paths, [](const CString& p) { return p.IsEmpty(); });
    }
    if (m_paths.empty())
        return IDCANCEL;
    // A save name without an extension gets the default one.
    if (!m_open && !m_defaultExt.IsEmpty() && QFileInfo(ToQt(m_paths[0])).suffix().isEmpty())
        m_paths[0] += CString(".") + m_defaultExt;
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

CString CFileDialog::GetFileTitle() const {
    return FromQt(QFileInfo(ToQt(GetPathName())).completeBaseName());
}

CString CFileDialog::GetFolderPath() const {
    return FromQt(QFileInfo(ToQt(GetPathName())).path());
}

POSITION CFileDialog::GetStartPosition() const {
    return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

CString CFileDialog::GetNextPathName(POSITION& position) const {
    const auto index = reinterpret_cast<std::uintptr_t>(position);
    if (index == 0 || index > m_paths.size()) {
        position = nullptr;
        return CString();
    }
    position = index < m_paths.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return m_paths[index - 1];
}

CColorDialog::CColorDialog(COLORREF initial, DWORD, CWnd*) : m_color(initial) {}

INT_PTR CColorDialog::DoModal() {
    if (host::gui::ScriptAnswers* answers = host::gui::GetScriptAnswers()) {
        const std::optional<long long> answer = answers->AnswerColorDialog(m_color);
        if (!answer) {
            host::gui::Log(CString("colour dialog went unanswered"));
            return IDCANCEL;
        }
        if (*answer < 0 || *answer > 0xFFFFFF)
            return IDCANCEL;
        m_color = static_cast<COLORREF>(*answer);
        return IDOK;
    }
    host::gui::EnsureApplication();
    const QColor chosen =
        QColorDialog::getColor(QColor(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color)));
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
    if (wide.size() >= static_cast<std::size_t>(MAX_PATH))
        return FALSE;
    std::wmemcpy(path, wide.c_str(), wide.size() + 1);
    return TRUE;
}

void CoTaskMemFree(void* memory) {
    delete static_cast<ITEMIDLIST__*>(memory);
}
