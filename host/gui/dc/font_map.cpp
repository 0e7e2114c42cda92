#include "host/gui/dc/font_map.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace host::gui::dc {

namespace {

// A Windows face: the names it goes by, the family drawing it, and its metrics per pixel of
// character height (ascent and descent of the cell, average character width).
struct Face {
    std::u16string_view names[12];
    const char* family;
    double ascent;
    double descent;
    double aveWidth;
};

// Chinese faces have SimSun's square cell, one character height tall and half as wide on average,
// with the baseline where the drawn family's ideographs sit in it. The first entry also serves
// unknown names.
const Face kFaces[] = {
    {{u"宋体", u"simsun", u"新宋体", u"nsimsun", u"仿宋", u"fangsong", u"仿宋_gb2312", u"楷体", u"kaiti",
      u"楷体_gb2312", u"ms song"},
     "Noto Serif CJK SC",
     0.88,
     0.12,
     0.5},
    {{u"黑体", u"simhei", u"微软雅黑", u"microsoft yahei", u"等线", u"dengxian"},
     "Noto Sans CJK SC",
     0.88,
     0.12,
     0.5},
    {{u"arial", u"helvetica", u"ms sans serif", u"ms shell dlg", u"segoe ui", u"verdana"},
     "DejaVu Sans",
     1854.0 / 2048,
     434.0 / 2048,
     904.0 / 2048},
    {{u"tahoma", u"ms shell dlg 2"}, "DejaVu Sans", 2049.0 / 2048, 423.0 / 2048, 916.0 / 2048},
    {{u"times new roman", u"times"}, "DejaVu Serif", 1825.0 / 2048, 443.0 / 2048, 821.0 / 2048},
    {{u"courier new", u"courier", u"consolas", u"fixedsys", u"terminal"},
     "DejaVu Sans Mono",
     1705.0 / 2048,
     615.0 / 2048,
     1229.0 / 2048},
};

const Face& FindFace(const QString& faceName) {
    const QString key = faceName.trimmed().toLower();
    const std::u16string_view wanted(reinterpret_cast<const char16_t*>(key.utf16()),
                                     static_cast<std::size_t>(key.size()));
    for (const Face& face : kFaces) {
        for (std::u16string_view name : face.names) {
            if (!name.empty() && name == wanted)
                return face;
        }
    }
    return kFaces[0];
}

QString FaceNameOf(const LOGFONT& font) {
    const auto* end = std::find(std::begin(font.lfFaceName), std::end(font.lfFaceName), L'\0');
    return QString::fromWCharArray(font.lfFaceName, static_cast<int>(end - font.lfFaceName));
}

int Round(double v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

ResolvedFont ResolveFont(const LOGFONT& lf) {
    const Face& face = FindFace(FaceNameOf(lf));
    const double cellPerEm = face.ascent + face.descent;
    ResolvedFont out;
    int em = 0;
    if (lf.lfHeight < 0) {
        em = -lf.lfHeight;
        out.height = Round(em * cellPerEm);
    } else {
        // Zero asks for the default size: the 12-pixel cell of the dialog font.
        out.height = lf.lfHeight > 0 ? lf.lfHeight : 12;
        em = std::max(1, Round(out.height / cellPerEm));
    }
    out.ascent = Round(out.height * face.ascent / cellPerEm);
    out.descent = out.height - out.ascent;

    const int naturalWidth = std::max(1, Round(em * face.aveWidth));
    out.aveCharWidth = lf.lfWidth > 0 ? lf.lfWidth : naturalWidth;
    out.escapement = lf.lfEscapement;

    out.font = QFont(QString::fromLatin1(face.family));
    out.font.setPixelSize(em);
    out.font.setHintingPreference(QFont::PreferNoHinting); // glyphs keep their size: they fit the cell
    out.font.setWeight(static_cast<QFont::Weight>(std::clamp(lf.lfWeight > 0 ? lf.lfWeight : 400, 1, 1000)));
    out.font.setItalic(lf.lfItalic != 0);
    out.font.setUnderline(lf.lfUnderline != 0);
    out.font.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfWidth > 0)
        out.font.setStretch(std::clamp(Round(100.0 * lf.lfWidth / naturalWidth), 1, 4000));
    return out;
}

LOGFONT DefaultLogFont() {
    LOGFONT lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    SetFaceName(lf, L"宋体");
    return lf;
}

void SetFaceName(LOGFONT& font, LPCTSTR faceName) {
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), L'\0');
    if (!faceName)
        return;
    for (int i = 0; i < LF_FACESIZE - 1 && faceName[i] != L'\0'; ++i)
        font.lfFaceName[i] = faceName[i];
}

} // namespace host::gui::dc
