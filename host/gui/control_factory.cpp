// Building a dialog's controls from its template: one Qt widget per control, at its dialog-unit
// place, with the texts and the styles that change what the control does.

#include "host/gui/control_widgets.h"
#include "host/gui/controls.h"
#include "host/gui/dc/font_map.h"
#include "host/gui/dialog_units.h"
#include "host/gui/list_view_widget.h"
#include "host/gui/module_resources.h"
#include "host/gui/window_impl.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>

namespace host::gui::detail {

// Horizontal dialog units are quarters of the base width, vertical ones eighths of the base
// height. MulDiv rounds to the nearest pixel, so were the base 6, 7 units would be 10.5 and become
// 11.
int DialogUnitsX(int du) {
    return MulDiv(du, kDialogBaseUnitX, 4);
}

int DialogUnitsY(int du) {
    return MulDiv(du, kDialogBaseUnitY, 8);
}

QFont DialogFont(const DialogTemplate& tpl) {
    // Every dialog uses 9-point "宋体"; a template naming another face keeps its face, mapped.
    LOGFONT lf = host::gui::dc::DefaultLogFont();
    // An empty face keeps the one from DefaultLogFont.
    if (!tpl.fontFace.empty())
        host::gui::dc::SetFaceName(lf, CString(tpl.fontFace.c_str()).GetString());
    const int points = tpl.fontPointSize > 0 ? tpl.fontPointSize : 9;
    // A negative lfHeight asks for the height of the characters, a positive one for the whole
    // cell. At 96 dots per inch 9 points are 9 * 96 / 72 = 12 pixels, so the field becomes -12.
    lf.lfHeight = -MulDiv(points, 96, 72);
    return host::gui::dc::ResolveFont(lf).font;
}

QString ToQt(const CString& text) {
    return QString::fromStdU16String(text.Utf16());
}

CString FromQt(const QString& text) {
    return CString(text.toStdU16String());
}

// A static's text as shown: "&&" is "&" and a single "&" marks a mnemonic (not drawn).
QString ShownStaticText(const QString& raw, DWORD style) {
    if (style & SS_NOPREFIX)
        return raw;
    QString out;
    for (int i = 0; i < raw.size(); ++i) {
        // A doubled sign is consumed as a pair and gives one character, a single one gives none:
        // "A&&B &C" is shown as "A&B C". A lone "&" at the very end is dropped as well.
        if (raw[i] == QLatin1Char('&')) {
            if (i + 1 < raw.size() && raw[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += raw[i];
    }
    return out;
}

namespace {

// The template carries the image's resource number as text. Text that is not a number, a number
// without data and data Qt cannot load each end in a null pixmap, which the caller tests for.
QPixmap ResourceImage(ResourceType type, const std::string& idText) {
    int id = 0;
    try {
        id = std::stoi(idText);
    } catch (...) {
        return {};
    }
    const std::string* bytes = FindFileData(type, id);
    QPixmap pixmap;
    if (bytes)
        pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<uint>(bytes->size()));
    return pixmap;
}

QWidget* MakeStatic(QWidget* parent, const ControlTemplate& c) {
    const DWORD type = c.style & SS_TYPEMASK;
    // For these two types the text names an image and must not be shown as a caption.
    if (type == SS_ICON || type == SS_BITMAP) {
        // Owner-drawn once a subclass makes it SS_OWNERDRAW.
        auto* label = new OwnerDrawLabel(parent);
        const QPixmap pixmap =
            ResourceImage(type == SS_ICON ? ResourceType::Icon : ResourceType::Bitmap, c.text);
        // Without an image the label is still returned, empty, so the control keeps its place and
        // its id.
        if (!pixmap.isNull())
            label->setPixmap(pixmap);
        return label;
    }
    if (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME || type == SS_ETCHEDFRAME ||
        type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT || type == SS_BLACKRECT || type == SS_GRAYRECT ||
        type == SS_WHITERECT) {
        auto* frame = new QFrame(parent);
        // The three plain frame colours share one box style. The rectangle types reach the last
        // branch, which fills the area with the palette's background instead of drawing a frame.
        if (type == SS_ETCHEDHORZ)
            frame->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        else if (type == SS_ETCHEDVERT)
            frame->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        else if (type == SS_ETCHEDFRAME)
            frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        else if (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME)
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        else
            frame->setAutoFillBackground(true);
        return frame;
    }
    auto* label = new OwnerDrawLabel(parent);
    // Without this QLabel would guess the format, and a caption that looks like markup would be
    // rendered instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setText(ShownStaticText(QString::fromStdString(c.text), c.style));
    Qt::Alignment align = Qt::AlignTop;
    if (type == SS_CENTER)
        align |= Qt::AlignHCenter;
    else if (type == SS_RIGHT)
        align |= Qt::AlignRight;
    else
        align |= Qt::AlignLeft;
    // The top flag is removed before the centre one is added, because the two vertical alignments
    // exclude each other.
    if (c.style & SS_CENTERIMAGE)
        align = (align & ~Qt::AlignTop) | Qt::AlignVCenter;
    label->setAlignment(align);
    // Only the left, centred and right types wrap; other text types stay on one line and are
    // aligned left.
    label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    if (c.style & SS_SUNKEN)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

QWidget* MakeEdit(QWidget* parent, const ControlTemplate& c) {
    const QString text = QString::fromStdString(c.text);
    // Qt has separate widgets for several lines and for one, so code that works on an edit's
    // widget must expect either class.
    if (c.style & ES_MULTILINE) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setPlainText(text);
        edit->setReadOnly(c.style & ES_READONLY);
        // Otherwise Tab would type a tab character and the keyboard could not leave the field with
        // it.
        edit->setTabChangesFocus(true);
        if (!(c.style & WS_BORDER))
            edit->setFrameStyle(QFrame::NoFrame);
        return edit;
    }
    auto* edit = new QLineEdit(parent);
    edit->setText(text);
    edit->setReadOnly(c.style & ES_READONLY);
    edit->setFrame((c.style & WS_BORDER) || (c.exStyle & WS_EX_CLIENTEDGE));
    if (c.style & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    // The pattern accepts digits and the empty text, so "12" can be typed but "-3" and "1.5"
    // cannot. It checks typing only: text set by the program is not held back. The edit owns the
    // validator and deletes it with itself.
    if (c.style & ES_NUMBER)
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    const DWORD align = c.style & (ES_CENTER | ES_RIGHT);
    edit->setAlignment(Qt::AlignVCenter | (align == ES_CENTER  ? Qt::AlignHCenter
                                           : align == ES_RIGHT ? Qt::AlignRight
                                                               : Qt::AlignLeft));
    return edit;
}

QWidget* MakeButton(QWidget* parent, const ControlTemplate& c) {
    const QString text = QString::fromStdString(c.text);
    switch (c.style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        auto* box = new QCheckBox(text, parent);
        const DWORD kind = c.style & BS_TYPEMASK;
        // The plain and the automatic styles build the same widget here; only the two three-state
        // styles allow the partly checked state.
        box->setTristate(kind == BS_3STATE || kind == BS_AUTO3STATE);
        return box;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* radio = new QRadioButton(text, parent);
        // Left on, Qt would treat the radio buttons under one parent as a single group, and
        // checking one would clear those of the other groups.
        radio->setAutoExclusive(false); // groups follow WS_GROUP, handled by the framework
        return radio;
    }
    case BS_GROUPBOX: {
        auto* group = new QGroupBox(text, parent);
        // The box covers the area it frames, so without this it would take mouse events meant for
        // the dialog.
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        return group;
    }
    default: {
        auto* button = new OwnerDrawButton(text, parent);
        // An auto-default button becomes the default while it has the focus. Turning that off
        // leaves the role with the button the template marks.
        button->setAutoDefault(false);
        button->setDefault((c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        return button;
    }
    }
}

QWidget* MakeCombo(QWidget* parent, const ControlTemplate& c) {
    auto* combo = new NotifyingComboBox(parent);
    // The low two bits hold the combo's type, and only the drop-down list type refuses typed text.
    combo->setEditable((c.style & 0x3) != CBS_DROPDOWNLIST);
    // Qt would otherwise add the typed text to the list when Enter is pressed, changing the items
    // and their count.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // An editable box gets a completer from Qt that would complete what the person types. Only
    // editable boxes have one, hence the test.
    if (combo->isEditable())
        combo->setCompleter(nullptr);
    return combo;
}

// The widget class chosen here and the wrapper class from MakeWrapper belong together: a new
// control kind needs a case in both, or it ends up as a plain widget or a plain CWnd.
QWidget* MakeWidget(QWidget* parent, const ControlTemplate& c) {
    switch (c.kind) {
    case ControlKind::Static:
        return MakeStatic(parent, c);
    case ControlKind::Edit:
        return MakeEdit(parent, c);
    case ControlKind::Button:
        return MakeButton(parent, c);
    case ControlKind::ComboBox:
        return MakeCombo(parent, c);
    case ControlKind::ListBox: {
        auto* list = new QListWidget(parent);
        if (c.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))
            MakeOwnerDrawn(list);
        return list;
    }
    case ControlKind::ScrollBar:
        return new QScrollBar((c.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    case ControlKind::ListView:
        return new ReportView(parent);
    case ControlKind::Progress: {
        auto* bar = new QProgressBar(parent);
        // The percentage text Qt draws by default is turned off.
        bar->setTextVisible(false);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setOrientation((c.style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        return bar;
    }
    case ControlKind::Tab: {
        auto* tabs = new QTabBar(parent);
        // Tabs keep the width of their text instead of stretching to fill the bar.
        tabs->setExpanding(false);
        return tabs;
    }
    case ControlKind::Trackbar: {
        auto* slider = new QSlider((c.style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        // A QSlider starts with the range 0 to 99, so the upper end has to be set to reach 100.
        slider->setRange(0, 100);
        slider->setTickPosition((c.style & TBS_NOTICKS) ? QSlider::NoTicks : QSlider::TicksBelow);
        return slider;
    }
    case ControlKind::DateTimePicker: {
        auto* date = new QDateEdit(QDate::currentDate(), parent);
        date->setCalendarPopup(true);
        // Month and day have no leading zero: the fifth of March 2024 reads 2024/3/5.
        date->setDisplayFormat(QStringLiteral("yyyy/M/d"));
        return date;
    }
    case ControlKind::Unknown:
        break;
    }
    // An unknown kind still gets an empty widget, so CreateControl has something to place and
    // bind, and the control can be found by its id.
    return new QWidget(parent);
}

// The control's own wrapper, of the class its window class names, so that a caller may take what
// GetDlgItem returns for that class (a combo box's for a CComboBox) as on the platform.
std::unique_ptr<CWnd> MakeWrapper(ControlKind kind) {
    switch (kind) {
    case ControlKind::Static:
        return std::make_unique<CStatic>();
    case ControlKind::Edit:
        return std::make_unique<CEdit>();
    case ControlKind::Button:
        return std::make_unique<CButton>();
    case ControlKind::ComboBox:
        return std::make_unique<CComboBox>();
    case ControlKind::ListBox:
        return std::make_unique<CListBox>();
    case ControlKind::ScrollBar:
        return std::make_unique<CScrollBar>();
    case ControlKind::ListView:
        return std::make_unique<CListCtrl>();
    case ControlKind::Progress:
        return std::make_unique<CProgressCtrl>();
    case ControlKind::Tab:
        return std::make_unique<CTabCtrl>();
    case ControlKind::Trackbar:
        return std::make_unique<CSliderCtrl>();
    case ControlKind::DateTimePicker:
        return std::make_unique<CDateTimeCtrl>();
    case ControlKind::Unknown:
        break;
    }
    return std::make_unique<CWnd>();
}

} // namespace

// The dialog's widget must exist and have its font already, because the font is copied from it
// here. The dialog owns the new control through its children; the returned pointer is only
// borrowed.
HWND__* CreateControl(HWND__* dialog, const ControlTemplate& c, const QRect& pixels) {
    QWidget* parent = dialog->widget;
    auto h = std::make_unique<HWND__>();
    h->parent = dialog;
    h->kind = c.kind;
    h->id = c.id;
    h->style = c.style;
    h->exStyle = c.exStyle;
    QWidget* w = MakeWidget(parent, c);
    w->setFont(parent->font());
    // Keeps the template's text as written, with its "&" signs, which a static's label no longer
    // has after ShownStaticText.
    w->setProperty("winText", QString::fromStdString(c.text));
    w->setGeometry(pixels);
    if (c.kind == ControlKind::Static && !(c.style & SS_NOTIFY))
        w->setAttribute(Qt::WA_TransparentForMouseEvents); // the dialog gets the mouse, as in Win32
    w->setEnabled(!(c.style & WS_DISABLED));
    // Strong focus can be reached with Tab and by a click, click focus not with Tab. An edit gets
    // strong focus even without WS_TABSTOP.
    w->setFocusPolicy((c.style & WS_TABSTOP) || c.kind == ControlKind::Edit ? Qt::StrongFocus
                                                                            : Qt::ClickFocus);
    // Must follow the general rule above, which it overrides: statics and group boxes never take
    // the focus, even with WS_TABSTOP.
    if (c.kind == ControlKind::Static ||
        (c.kind == ControlKind::Button && (c.style & BS_TYPEMASK) == BS_GROUPBOX))
        w->setFocusPolicy(Qt::NoFocus);
    w->setVisible(c.style & WS_VISIBLE);
    // The first default button in the template wins; a later one does not replace its id.
    if (c.kind == ControlKind::Button && (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
        dialog->defaultButton == 0)
        dialog->defaultButton = c.id;
    h->Bind(w);
    // The handle owns its wrapper, and the two point at each other through m_hWnd and wnd. Moving
    // the unique_ptr into children below leaves the handle at the same address, so these raw
    // pointers stay valid.
    h->ownWrapper = MakeWrapper(c.kind);
    h->ownWrapper->m_hWnd = h.get();
    h->wnd = h->ownWrapper.get();
    dialog->children.push_back(std::move(h));
    return dialog->children.back().get();
}

void CreateControls(HWND__* dialog, const DialogTemplate& tpl) {
    std::vector<QWidget*> groupBoxes;
    // Controls are created in template order, and the dialog's children keep that order.
    for (const ControlTemplate& c : tpl.controls) {
        int height = DialogUnitsY(c.cy);
        if (c.kind == ControlKind::ComboBox) // the template's height includes the drop-down list
            height = std::min(height, 21);
        HWND__* h =
            CreateControl(dialog, c, QRect(DialogUnitsX(c.x), DialogUnitsY(c.y), DialogUnitsX(c.cx), height));
        if (c.kind == ControlKind::Button && (c.style & BS_TYPEMASK) == BS_GROUPBOX)
            groupBoxes.push_back(h->widget);
    }
    // Group boxes lie under the controls they frame, whatever their place in the template.
    for (QWidget* g : groupBoxes)
        g->lower();
}

void NotifyingComboBox::showPopup() {
    // Called before the list opens, so a handler can still fill or change the items that are about
    // to be shown. Without a handler the box acts as a plain QComboBox.
    if (onDropDown)
        onDropDown();
    QComboBox::showPopup();
}

void NotifyingComboBox::hidePopup() {
    // The list is closed first, so the handler runs when the popup is already gone.
    QComboBox::hidePopup();
    if (onCloseUp)
        onCloseUp();
}

} // namespace host::gui::detail
