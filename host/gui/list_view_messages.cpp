// The LVM_ messages of the report-view widget, as the list-view control answers them.

#include "host/gui/list_view_widget.h"
#include "host/gui/window_impl.h"

#include <QScrollBar>

#include <algorithm>
#include <cwchar>

namespace host::gui::detail {
namespace {

QString Text(LPCWSTR text) {
    return text ? ToQt(CString(text)) : QString();
}

// Copies into a caller's buffer (cchTextMax characters with the terminating zero).
int CopyText(const QString& text, LPWSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    const std::wstring wide(FromQt(text).GetString());
    const std::size_t n = std::min(wide.size(), static_cast<std::size_t>(size - 1));
    std::wmemcpy(buffer, wide.c_str(), n);
    buffer[n] = L'\0';
    return static_cast<int>(n);
}

RECT ToRect(const QRect& r) {
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

} // namespace

LRESULT ListViewMessage(HWND__*, ReportView* v, UINT message, WPARAM w, LPARAM l, bool& handled) {
    handled = true;
    const int count = static_cast<int>(v->rows.size());
    const int columns = static_cast<int>(v->columns.size());
    const int index = static_cast<int>(static_cast<LONG>(w));
    const bool validRow = index >= 0 && index < count;
    switch (message) {
    case LVM_INSERTCOLUMNW: {
        const auto* c = reinterpret_cast<const LVCOLUMN*>(l);
        if (!c || index < 0)
            return -1;
        const int at = std::min(index, columns);
        ReportView::Column column;
        if (c->mask & LVCF_TEXT)
            column.text = Text(c->pszText);
        if (c->mask & LVCF_FMT)
            column.format = c->fmt;
        if (c->mask & LVCF_WIDTH)
            column.width = std::max(0, c->cx);
        v->columns.insert(v->columns.begin() + at, column);
        for (auto& row : v->rows) {
            if (static_cast<int>(row.texts.size()) > at)
                row.texts.insert(row.texts.begin() + at, QString());
        }
        v->update();
        return at;
    }
    case LVM_DELETECOLUMN:
        if (index < 0 || index >= columns)
            return FALSE;
        v->columns.erase(v->columns.begin() + index);
        for (auto& row : v->rows) {
            if (static_cast<int>(row.texts.size()) > index)
                row.texts.erase(row.texts.begin() + index);
        }
        v->update();
        return TRUE;
    case LVM_GETCOLUMNW:
    case LVM_SETCOLUMNW: {
        auto* c = reinterpret_cast<LVCOLUMN*>(l);
        if (!c || index < 0 || index >= columns)
            return FALSE;
        ReportView::Column& column = v->columns[static_cast<std::size_t>(index)];
        if (message == LVM_GETCOLUMNW) {
            if (c->mask & LVCF_FMT)
                c->fmt = column.format;
            if (c->mask & LVCF_WIDTH)
                c->cx = column.width;
            if (c->mask & LVCF_TEXT)
                CopyText(column.text, c->pszText, c->cchTextMax);
            if (c->mask & LVCF_SUBITEM)
                c->iSubItem = index;
            return TRUE;
        }
        if (c->mask & LVCF_FMT)
            column.format = c->fmt;
        if (c->mask & LVCF_WIDTH)
            column.width = std::max(0, c->cx);
        if (c->mask & LVCF_TEXT)
            column.text = Text(c->pszText);
        v->update();
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
        return index >= 0 && index < columns ? v->columns[static_cast<std::size_t>(index)].width : 0;
    case LVM_SETCOLUMNWIDTH: {
        if (index < 0 || index >= columns)
            return FALSE;
        const int width = static_cast<int>(static_cast<short>(LOWORD(l)));
        v->columns[static_cast<std::size_t>(index)].width =
            width == LVSCW_AUTOSIZE             ? v->AutoWidth(index, false)
            : width == LVSCW_AUTOSIZE_USEHEADER ? v->AutoWidth(index, true)
                                                : std::max(0, width);
        v->update();
        return TRUE;
    }
    case LVM_INSERTITEMW: {
        const auto* item = reinterpret_cast<const LVITEM*>(l);
        if (!item || item->iItem < 0 || item->iSubItem != 0)
            return -1;
        const int at = std::min(item->iItem, count);
        ReportView::Row row;
        if (item->mask & LVIF_TEXT)
            row.texts.push_back(Text(item->pszText));
        if (item->mask & LVIF_PARAM)
            row.data = item->lParam;
        if (v->extendedStyle & LVS_EX_CHECKBOXES)
            row.state = INDEXTOSTATEIMAGEMASK(1);
        v->rows.insert(v->rows.begin() + at, row);
        v->Relayout();
        if ((item->mask & LVIF_STATE) && item->stateMask)
            v->SetState(at, item->state, item->stateMask);
        return at;
    }
    case LVM_SETITEMW:
    case LVM_SETITEMTEXTW: {
        const auto* item = reinterpret_cast<const LVITEM*>(l);
        const int row = message == LVM_SETITEMW && item ? item->iItem : index;
        if (!item || row < 0 || row >= count || item->iSubItem < 0)
            return FALSE;
        ReportView::Row& r = v->rows[static_cast<std::size_t>(row)];
        if (message == LVM_SETITEMTEXTW || (item->mask & LVIF_TEXT)) {
            const auto sub = static_cast<std::size_t>(item->iSubItem);
            if (r.texts.size() <= sub)
                r.texts.resize(sub + 1);
            r.texts[sub] = Text(item->pszText);
            v->update();
        }
        if (message == LVM_SETITEMW && (item->mask & LVIF_PARAM))
            r.data = item->lParam;
        if (message == LVM_SETITEMW && (item->mask & LVIF_STATE))
            v->SetState(row, item->state, item->stateMask);
        return TRUE;
    }
    case LVM_GETITEMW:
    case LVM_GETITEMTEXTW: {
        auto* item = reinterpret_cast<LVITEM*>(l);
        const int row = message == LVM_GETITEMW && item ? item->iItem : index;
        if (!item || row < 0 || row >= count || item->iSubItem < 0) {
            if (item && item->pszText && item->cchTextMax > 0)
                item->pszText[0] = L'\0';
            return message == LVM_GETITEMW ? FALSE : 0;
        }
        const ReportView::Row& r = v->rows[static_cast<std::size_t>(row)];
        const auto sub = static_cast<std::size_t>(item->iSubItem);
        const QString text = sub < r.texts.size() ? r.texts[sub] : QString();
        if (message == LVM_GETITEMTEXTW)
            return CopyText(text, item->pszText, item->cchTextMax);
        if (item->mask & LVIF_TEXT)
            CopyText(text, item->pszText, item->cchTextMax);
        if (item->mask & LVIF_PARAM)
            item->lParam = r.data;
        if (item->mask & LVIF_STATE)
            item->state = r.state & item->stateMask;
        return TRUE;
    }
    case LVM_DELETEITEM:
        if (!validRow)
            return FALSE;
        v->rows.erase(v->rows.begin() + index);
        v->Relayout();
        return TRUE;
    case LVM_DELETEALLITEMS:
        v->rows.clear();
        v->Relayout();
        return TRUE;
    case LVM_GETITEMCOUNT:
        return count;
    case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEM*>(l);
        if (!item || index < -1 || index >= count)
            return FALSE;
        if (index == -1) { // every row
            for (int i = 0; i < count; ++i)
                v->SetState(i, item->state, item->stateMask);
        } else {
            v->SetState(index, item->state, item->stateMask);
        }
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return validRow ? v->rows[static_cast<std::size_t>(index)].state & static_cast<UINT>(l) : 0;
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(v->rows.begin(), v->rows.end(),
                             [](const ReportView::Row& r) { return (r.state & LVIS_SELECTED) != 0; });
    case LVM_GETNEXTITEM: {
        const UINT flags = LOWORD(l);
        for (int i = std::max(0, index + 1); i < count; ++i) {
            const UINT state = v->rows[static_cast<std::size_t>(i)].state;
            if (((flags & LVNI_SELECTED) == 0 || (state & LVIS_SELECTED)) &&
                ((flags & LVNI_FOCUSED) == 0 || (state & LVIS_FOCUSED)))
                return i;
        }
        return -1;
    }
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(l);
        if (!rect || !validRow)
            return FALSE;
        const int sub = message == LVM_GETSUBITEMRECT ? rect->top : 0;
        const int area = rect->left;
        if (message == LVM_GETSUBITEMRECT && (sub < 0 || sub >= columns))
            return FALSE;
        if (message == LVM_GETITEMRECT || (sub == 0 && area == LVIR_BOUNDS))
            *rect =
                ToRect(area == LVIR_LABEL || area == LVIR_ICON ? v->CellRect(index, 0) : v->RowRect(index));
        else
            *rect = ToRect(v->CellRect(index, sub));
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(l);
        if (!info)
            return -1;
        int row = -1, column = -1;
        bool header = false;
        v->HitTest(QPoint(info->pt.x, info->pt.y), row, column, header);
        info->iItem = row;
        info->iSubItem = message == LVM_SUBITEMHITTEST ? column : 0;
        info->flags = row >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
        return row;
    }
    case LVM_ENSUREVISIBLE: {
        if (!validRow)
            return FALSE;
        const int top = v->TopIndex();
        const int page = std::max(1, v->CountPerPage());
        if (index < top)
            v->SetTopIndex(index);
        else if (index >= top + page)
            v->SetTopIndex(index - page + 1);
        return TRUE;
    }
    case LVM_GETTOPINDEX:
        return v->TopIndex();
    case LVM_GETCOUNTPERPAGE:
        return v->CountPerPage();
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = v->extendedStyle;
        const DWORD mask = w == 0 ? 0xFFFFFFFF : static_cast<DWORD>(w);
        v->extendedStyle = (old & ~mask) | (static_cast<DWORD>(l) & mask);
        // Turning check boxes on gives every row an empty box, as the control does.
        if ((v->extendedStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES)) {
            for (auto& row : v->rows) {
                if (!(row.state & LVIS_STATEIMAGEMASK))
                    row.state |= INDEXTOSTATEIMAGEMASK(1);
            }
        }
        v->update();
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return v->extendedStyle;
    default:
        handled = false;
        return 0;
    }
}

} // namespace host::gui::detail
