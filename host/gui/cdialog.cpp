// CDialog: building from the template, the modal loop, modeless life and data exchange.

#include "host/gui/cdialog.h"

#include "host/gui/application.h"
#include "host/gui/control_widgets.h"
#include "host/gui/ddx.h"
#include "host/gui/dialog_units.h"
#include "host/gui/main_window.h"
#include "host/gui/message_box.h"
#include "host/gui/module_resources.h"
#include "host/gui/window_impl.h"

#include <QApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QScreen>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace {

std::vector<CDialog*>& ModalStack() {
    static std::vector<CDialog*> stack;
    return stack;
}

std::vector<CDialog*>& Modeless() {
    static std::vector<CDialog*> live;
    return live;
}

// Child dialogs (tab pages) end before their parent: their handles point at it.
void DestroyChildDialogs(HWND parent) {
    if (!parent)
        return;
    const std::vector<CDialog*> live = Modeless();
    for (CDialog* d : live) {
        if (d->m_hWnd && d->m_hWnd->parent == parent)
            d->DestroyWindow();
    }
}

// A top-level dialog that its OnInitDialog left where the template put it opens centred on its
// owner (the host's main window); a dialog that placed itself (at the cursor) stays there.
void CentreIfUnplaced(HWND__* h, const QPoint& templatePosition) {
    QWidget* w = h != nullptr ? h->widget.data() : nullptr;
    if (w != nullptr && w->isWindow() && w->pos() == templatePosition)
        host::gui::detail::CentreOnOwner(w);
}

// When a modal dialog ends, Win32 activates the window beneath it, which gives the focus back to
// the control that had it, so that later typing, Tab and clicks elsewhere reach that control. Qt
// leaves no window active once the active one hides unless a window manager picks one (offscreen,
// nothing does), so the host activates it: the modal dialog still running, else the owner.
void ActivateWindowBeneath(CWnd* owner) {
    QWidget* beneath = nullptr;
    if (const CDialog* top = CDialog::TopModal(); top != nullptr && top->m_hWnd != nullptr)
        beneath = top->m_hWnd->widget;
    else if (owner != nullptr && owner->m_hWnd != nullptr && owner->m_hWnd->widget != nullptr)
        beneath = owner->m_hWnd->widget->window();
    if (beneath == nullptr || !beneath->isVisible() || QApplication::activeWindow() != nullptr)
        return;
    host::gui::ActivateWindow(beneath);
    QApplication::setActiveWindow(beneath);
}

// The dialog manager selects the whole text of an edit that it gives the focus to, on the dialog's
// initial focus and on Tab and Shift+Tab, so that typing replaces it; a click keeps the caret where
// it lands. The message goes through the control's handlers, as Win32 sends it.
void SelectEditText(HWND__* control) {
    if (control != nullptr && control->kind == host::gui::ControlKind::Edit && control->wnd != nullptr)
        control->wnd->SendMessage(EM_SETSEL, 0, -1);
}

class SelectOnTabFocus : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                SelectEditText(HWND__::Of(object));
        }
        return false;
    }
};

void SelectEditsOnTabFocus(HWND__* dialog) {
    auto* filter = new SelectOnTabFocus(dialog->widget);
    for (const auto& c : dialog->children) {
        if (c->kind == host::gui::ControlKind::Edit && c->widget != nullptr)
            c->widget->installEventFilter(filter);
    }
}

} // namespace

namespace host::gui::detail {

void CentreOnOwner(QWidget* window) {
    const QWidget* owner = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
    QRect area;
    if (owner != nullptr && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    else
        return;
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

} // namespace host::gui::detail

const std::vector<CDialog*>& AfxLiveDialogs() {
    return Modeless();
}

CDialog* CDialog::TopModal() {
    return ModalStack().empty() ? nullptr : ModalStack().back();
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    if (m_hWnd)
        DestroyWindow();
    auto& live = Modeless();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

BOOL CDialog::CreateFromTemplate(CWnd* parent) {
    host::gui::EnsureApplication();
    const host::gui::DialogTemplate* tpl =
        m_indirect ? m_indirect : host::gui::FindDialog(static_cast<int>(m_templateId));
    if (!tpl) {
        CString message;
        message.Format(L"dialog resource %u not found", m_templateId);
        host::gui::Log(message);
        return FALSE;
    }
    // A dialog without an owner is owned by the host's main window.
    CWnd* owner = parent != nullptr || (tpl->style & WS_CHILD) ? parent : AfxGetMainWnd();
    QWidget* parentWidget = owner && owner->m_hWnd ? owner->m_hWnd->widget.data() : nullptr;
    auto* widget = new host::gui::detail::DialogWidget(parentWidget);
    // A WS_CHILD template (a tab page) is a widget inside its parent, not a window of its own.
    const bool child = (tpl->style & WS_CHILD) && parentWidget;
    Qt::WindowFlags flags = Qt::Dialog;
    // WS_CAPTION is two bits (WS_BORDER | WS_DLGFRAME): a popup with a thin border alone has none.
    if ((tpl->style & WS_CAPTION) != WS_CAPTION)
        flags = Qt::Dialog | Qt::FramelessWindowHint;
    if (!child)
        widget->setWindowFlags(flags);
    widget->setWindowTitle(QString::fromStdString(tpl->caption));
    widget->setFont(host::gui::detail::DialogFont(*tpl));
    widget->setFixedSize(host::gui::detail::DialogUnitsX(tpl->cx), host::gui::detail::DialogUnitsY(tpl->cy));
    widget->move(host::gui::detail::DialogUnitsX(tpl->x), host::gui::detail::DialogUnitsY(tpl->y));

    auto* h = new HWND__;
    h->isDialog = true;
    h->Attach(this);
    h->id = static_cast<int>(m_templateId);
    h->templateId = static_cast<int>(m_templateId);
    h->style = tpl->style & ~WS_VISIBLE;
    h->exStyle = tpl->exStyle;
    h->parent = child ? parent->m_hWnd : nullptr;
    h->Bind(widget);
    LOGFONT lf{};
    lf.lfHeight = -MulDiv(tpl->fontPointSize > 0 ? tpl->fontPointSize : 9, 96, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    const std::wstring face = CString(tpl->fontFace.empty() ? "宋体" : tpl->fontFace.c_str()).GetString();
    std::copy_n(face.c_str(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1), lf.lfFaceName);
    h->dialogFont = std::make_unique<CFont>();
    h->dialogFont->CreateFontIndirect(&lf);
    host::gui::detail::CreateControls(h, *tpl);
    host::gui::detail::WireDialog(h);
    SelectEditsOnTabFocus(h);
    m_pParentWnd = parent;
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    if (!CreateFromTemplate(m_pParentWnd))
        return -1;
    m_modal = true;
    m_nModalResult = -1;
    ModalStack().push_back(this);
    const QPoint templatePosition = m_hWnd->widget->pos();
    const BOOL focusFirst = OnInitDialog();
    CentreIfUnplaced(m_hWnd, templatePosition);
    if (focusFirst) {
        // Win32 focuses the first tab stop when OnInitDialog returns TRUE.
        for (auto& c : m_hWnd->children) {
            if ((c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) {
                c->widget->setFocus(Qt::TabFocusReason);
                SelectEditText(c.get());
                break;
            }
        }
    }
    if (m_hWnd && m_nModalResult == -1) {
        QWidget* w = m_hWnd->widget;
        w->setWindowModality(Qt::ApplicationModal);
        m_hWnd->style |= WS_VISIBLE;
        w->show();
        host::gui::ActivateWindow(w);
        QApplication::setActiveWindow(w);
        QEventLoop loop;
        m_loop = &loop;
        loop.exec(QEventLoop::DialogExec);
        m_loop = nullptr;
    }
    ModalStack().erase(std::remove(ModalStack().begin(), ModalStack().end(), this), ModalStack().end());
    DestroyChildDialogs(m_hWnd);
    if (m_hWnd)
        CWnd::DestroyWindow();
    m_modal = false;
    ActivateWindowBeneath(m_pParentWnd);
    return m_nModalResult;
}

BOOL CDialog::InitModalIndirect(const host::gui::DialogTemplate* dialogTemplate, CWnd* parent) {
    if (!dialogTemplate || m_hWnd)
        return FALSE;
    m_indirect = dialogTemplate;
    m_templateId = static_cast<UINT>(dialogTemplate->id);
    m_pParentWnd = parent;
    return TRUE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    if (m_hWnd)
        return FALSE;
    m_templateId = templateId;
    m_indirect = nullptr;
    const host::gui::DialogTemplate* tpl = host::gui::FindDialog(static_cast<int>(templateId));
    if (!CreateFromTemplate(parent))
        return FALSE;
    m_modal = false;
    Modeless().push_back(this);
    const QPoint templatePosition = m_hWnd->widget->pos();
    OnInitDialog();
    CentreIfUnplaced(m_hWnd, templatePosition);
    if (m_hWnd && tpl && (tpl->style & WS_VISIBLE))
        ShowWindow(SW_SHOW);
    return m_hWnd ? TRUE : FALSE;
}

BOOL CDialog::DestroyWindow() {
    DestroyChildDialogs(m_hWnd);
    auto& live = Modeless();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (m_loop)
        static_cast<QEventLoop*>(m_loop)->exit();
    return CWnd::DestroyWindow();
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    if (!m_hWnd)
        return;
    if (m_modal) {
        if (m_loop)
            static_cast<QEventLoop*>(m_loop)->exit(result);
        return;
    }
    ShowWindow(SW_HIDE);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    if (!m_hWnd)
        return FALSE;
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const host::gui::detail::ExchangeFailed&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

int CDialog::GetDefID() const {
    if (!m_hWnd)
        return 0;
    return MAKELPARAM(m_hWnd->defaultButton != 0 ? m_hWnd->defaultButton : IDOK, DC_HASDEFID);
}

void CDialog::SetDefID(UINT id) {
    if (m_hWnd)
        m_hWnd->defaultButton = static_cast<int>(id);
}

void CDialog::NextDlgCtrl() {
    QWidget* focus = QApplication::focusWidget();
    if (m_hWnd && m_hWnd->widget && focus && m_hWnd->widget->isAncestorOf(focus))
        focus->nextInFocusChain()->setFocus(Qt::TabFocusReason);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (!control)
        return;
    control->SetFocus();
    if (control->m_hWnd && control->m_hWnd->kind == host::gui::ControlKind::Edit)
        control->SendMessage(EM_SETSEL, 0, -1);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == DM_GETDEFID)
        return GetDefID();
    if (message == DM_SETDEFID) {
        SetDefID(static_cast<UINT>(wParam));
        return TRUE;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
