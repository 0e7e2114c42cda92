// Text output and measurement. Lines are the font's cell height apart; the baseline lies the
// cell's ascent below a line's top.

#include "host/gui/dc/cdc.h"

#include "host/gui/dc/cdc_internal.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cwchar>
#include <vector>

using namespace host::gui::dc;

namespace {

QString ToQString(LPCTSTR text, int count) {
    if (!text)
        return {};
    if (count < 0)
        count = static_cast<int>(std::wcslen(text));
    return QString::fromWCharArray(text, count);
}

QString ToQString(const CString& text) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.Utf16().data()), text.GetLength());
}

// Text after "&" processing: "&&" shows "&", "&x" shows x underlined (the last such x counts).
struct Shown {
    QString text;
    int underline = -1;
};

Shown StripPrefixes(const QString& text, bool markUnderline) {
    Shown out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&' && markUnderline)
                out.underline = static_cast<int>(out.text.size());
        }
        out.text += text[i];
    }
    return out;
}

// A line as a range of the shown text.
struct Line {
    int start;
    int length;
};

bool IsWide(QChar c) {
    return c.unicode() >= 0x2E80 && !c.isSurrogate();
}

// Breaks one line into pieces no wider than width, after blanks or around wide (CJK) characters.
// A word wider than the width stands alone; the blanks at a break belong to neither piece.
void WrapLine(const QString& text, Line line, const QFontMetrics& fm, int width, std::vector<Line>& out) {
    const int end = line.start + line.length;
    int start = line.start;
    int contentEnd = start;
    bool hasContent = false;
    for (int pos = start; pos < end;) {
        const bool blank = text[pos].isSpace();
        int next = pos + 1;
        while (next < end && !IsWide(text[pos]) && !IsWide(text[next]) && text[next].isSpace() == blank)
            ++next;
        if (!blank) {
            if (hasContent && MeasureText(fm, text.mid(start, next - start)) > width) {
                out.push_back({start, contentEnd - start});
                start = pos;
            }
            hasContent = true;
            contentEnd = next;
        }
        pos = next;
    }
    out.push_back({start, hasContent ? contentEnd - start : end - start});
}

std::vector<Line> SplitLines(const QString& text, UINT format, const QFontMetrics& fm, int width) {
    std::vector<Line> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back({0, static_cast<int>(text.size())});
        return lines;
    }
    int start = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n' && text[i] != u'\r')
            continue;
        const Line line{start, i - start};
        if (format & DT_WORDBREAK)
            WrapLine(text, line, fm, width, lines);
        else
            lines.push_back(line);
        if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

// The length of the text's start that ends before `length`, not inside a surrogate pair.
qsizetype WholeCharacters(const QString& text, qsizetype length) {
    return length > 0 && length < text.size() && text[length - 1].isHighSurrogate() ? length - 1 : length;
}

// Cuts the end of the text and adds "..." so that it fits the width: the longest start that fits
// with the dots, else the dots alone. The length is searched for: starts of doubling length are
// measured until one is too wide (or the whole text fits), then the step is halved, so a text far
// longer than its cell is measured a few dozen times over about the part the cell shows, never
// once per character and never whole.
QString Ellipsize(const QString& text, const QFontMetrics& fm, int width) {
    const qsizetype size = text.size();
    // The length of a start too wide even without the dots.
    qsizetype tooLong = 16;
    while (tooLong < size && MeasureText(fm, text.left(WholeCharacters(text, tooLong))) <= width)
        tooLong *= 2;
    if (tooLong >= size) {
        if (MeasureText(fm, text) <= width)
            return text;
        tooLong = size;
    }
    const QString dots = QStringLiteral("...");
    // The longest length in [1, tooLong - 1] whose start fits with the dots: `fits` fits (0 for
    // none), `wide` does not.
    qsizetype fits = 0;
    qsizetype wide = tooLong;
    while (wide - fits > 1) {
        const qsizetype middle = fits + (wide - fits) / 2;
        if (MeasureText(fm, text.left(WholeCharacters(text, middle)) + dots) <= width)
            fits = middle;
        else
            wide = middle;
    }
    const qsizetype kept = WholeCharacters(text, fits);
    return kept > 0 ? text.left(kept) + dots : dots;
}

// Draws one line with its top-left at (x, top): the cell filled with the background colour when
// opaque, the glyphs in the text colour, an underline under the character at `underline`.
void DrawLine(QPainter& p, const HDC__& dc, const ResolvedFont& rf, const QString& text, int x, int top,
              int underline, bool opaque) {
    const QFontMetrics fm(rf.font);
    const int width = MeasureText(fm, text);
    if (opaque)
        p.fillRect(QRect(x, top, width, rf.height), ToQColor(dc.state.bkColor));
    p.setBackgroundMode(Qt::TransparentMode);
    p.setFont(rf.font);
    p.setPen(ToQColor(dc.state.textColor));
    const int baseline = top + rf.ascent;
    p.drawText(QPoint(x, baseline), text);
    if (underline >= 0 && underline < text.size()) {
        const int ux = x + MeasureText(fm, text.left(underline));
        const int uw = MeasureText(fm, text.mid(underline, 1));
        p.fillRect(QRect(ux, baseline + 1, uw, 1), ToQColor(dc.state.textColor));
    }
}

int DrawTextImpl(HDC dc, const QString& source, LPRECT rect, UINT format) {
    if (!dc || !rect)
        return 0;
    const ResolvedFont rf = CurrentFont(*dc);
    const QFontMetrics fm(rf.font);
    QString text = source;
    if (format & DT_SINGLELINE)
        text.remove(u'\r').remove(u'\n');
    const Shown shown =
        (format & DT_NOPREFIX) ? Shown{text, -1} : StripPrefixes(text, !(format & DT_HIDEPREFIX));
    const CRect box(*rect);
    const std::vector<Line> lines = SplitLines(shown.text, format, fm, box.Width());
    const int total = static_cast<int>(lines.size()) * rf.height;

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, MeasureText(fm, shown.text.mid(line.start, line.length)));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }

    int top = box.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = box.top + (box.Height() - rf.height) / 2;
        else if (format & DT_BOTTOM)
            top = box.bottom - rf.height;
    }
    const bool ellipsis = (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0;
    const bool opaque = dc->state.bkMode == OPAQUE;
    PaintWith(dc, [&](QPainter& p) {
        if (!(format & DT_NOCLIP))
            p.setClipRect(QRect(box.left, box.top, box.Width(), box.Height()), Qt::IntersectClip);
        int y = top;
        for (const Line& line : lines) {
            QString piece = shown.text.mid(line.start, line.length);
            int underline = shown.underline - line.start;
            if (ellipsis) {
                const QString cut = Ellipsize(piece, fm, box.Width());
                if (cut != piece)
                    underline = std::min(underline, static_cast<int>(cut.size()) - 4);
                piece = cut;
            }
            const int width = MeasureText(fm, piece);
            int x = box.left;
            if (format & DT_CENTER)
                x = box.left + (box.Width() - width) / 2;
            else if (format & DT_RIGHT)
                x = box.right - width;
            DrawLine(p, *dc, rf, piece, x, y, underline, opaque);
            y += rf.height;
        }
    });
    return (top - box.top) + total;
}

} // namespace

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return DrawTextImpl(m_hDC, ToQString(text), rect, format);
}

int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) {
    return DrawTextImpl(m_hDC, ToQString(text, count), rect, format);
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
    return ExtTextOut(x, y, 0, nullptr, text, nullptr);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) {
    return ExtTextOut(x, y, 0, nullptr, text, static_cast<UINT>(std::max(count, 0)), nullptr);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const int* dx) {
    const QString s = ToQString(text);
    const std::wstring wide = s.toStdWString();
    return ExtTextOut(x, y, options, rect, wide.c_str(), static_cast<UINT>(wide.size()), dx);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, const int* dx) {
    if (!m_hDC)
        return FALSE;
    const QString s = ToQString(text, static_cast<int>(count));
    const ResolvedFont rf = CurrentFont(*m_hDC);
    const QFontMetrics fm(rf.font);
    const UINT align = m_hDC->state.textAlign;
    if (align & TA_UPDATECP) {
        x = m_hDC->state.position.x();
        y = m_hDC->state.position.y();
    }
    int width = 0;
    if (dx) {
        for (UINT i = 0; i < count; ++i)
            width += dx[i];
    } else {
        width = MeasureText(fm, s);
    }
    int left = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        left = -width / 2;
    else if (align & TA_RIGHT)
        left = -width;
    int top = 0;
    if ((align & TA_BASELINE) == TA_BASELINE)
        top = -rf.ascent;
    else if (align & TA_BOTTOM)
        top = -rf.height;
    if (align & TA_UPDATECP)
        m_hDC->state.position.rx() += (align & TA_RIGHT) ? 0 : width;

    const HDC__& dc = *m_hDC;
    const bool drawn = PaintWith(m_hDC, [&](QPainter& p) {
        if (rect && (options & ETO_OPAQUE))
            p.fillRect(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)),
                       ToQColor(dc.state.bkColor));
        if (rect && (options & ETO_CLIPPED))
            p.setClipRect(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)),
                          Qt::IntersectClip);
        p.translate(x, y);
        if (rf.escapement != 0)
            p.rotate(-rf.escapement / 10.0);
        const bool opaque = dc.state.bkMode == OPAQUE && !(rect && (options & ETO_OPAQUE));
        if (!dx) {
            DrawLine(p, dc, rf, s, left, top, -1, opaque);
            return;
        }
        int cx = left;
        for (int i = 0; i < s.size(); ++i) {
            DrawLine(p, dc, rf, s.mid(i, 1), cx, top, -1, opaque);
            cx += dx[i];
        }
    });
    return drawn ? TRUE : FALSE;
}

CSize CDC::GetTextExtent(const CString& text) const {
    if (!m_hDC)
        return {};
    const ResolvedFont rf = CurrentFont(*m_hDC);
    return {MeasureText(QFontMetrics(rf.font), ToQString(text)), rf.height};
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
    if (!m_hDC)
        return {};
    const ResolvedFont rf = CurrentFont(*m_hDC);
    return {MeasureText(QFontMetrics(rf.font), ToQString(text, count)), rf.height};
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const {
    if (!m_hDC || !metrics)
        return FALSE;
    const LOGFONT& lf = m_hDC->state.font ? m_hDC->state.font->font : DefaultLogFont();
    const ResolvedFont rf = ResolveFont(lf);
    const QFontMetrics fm(rf.font);
    *metrics = TEXTMETRIC{};
    metrics->tmHeight = rf.height;
    metrics->tmAscent = rf.ascent;
    metrics->tmDescent = rf.descent;
    metrics->tmInternalLeading = std::max(0, rf.height - rf.font.pixelSize());
    metrics->tmAveCharWidth = rf.aveCharWidth;
    metrics->tmMaxCharWidth = std::max(rf.aveCharWidth, fm.maxWidth());
    metrics->tmWeight = lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL;
    metrics->tmDigitizedAspectX = 96;
    metrics->tmDigitizedAspectY = 96;
    metrics->tmFirstChar = L' ';
    metrics->tmLastChar = 0xFFFF;
    metrics->tmDefaultChar = L'?';
    metrics->tmBreakChar = L' ';
    metrics->tmItalic = lf.lfItalic;
    metrics->tmUnderlined = lf.lfUnderline;
    metrics->tmStruckOut = lf.lfStrikeOut;
    metrics->tmPitchAndFamily = lf.lfPitchAndFamily;
    metrics->tmCharSet = lf.lfCharSet;
    return TRUE;
}
