#include "host/db/entities/text_font.h"

#include "host/base/cstring.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"

namespace host::ent {

host::text::FontSpec FontOfStyle(AcDbObjectId styleId) {
    host::text::FontSpec fontSpec;
    AcDbTextStyleTableRecord* style = nullptr;
    if (styleId.isNull() || acdbOpenObject(style, styleId, AcDb::kForRead) != Acad::eOk)
        return fontSpec;
    const ACHAR* name = nullptr;
    if (style->fileName(name) == Acad::eOk && name != nullptr)
        fontSpec.fileName = CString(name).Utf16();
    if (style->bigFontFileName(name) == Acad::eOk && name != nullptr)
        fontSpec.bigFontFileName = CString(name).Utf16();
    CString typeface;
    bool bold = false, italic = false;
    int charset = 0, pitch = 0;
    if (style->font(typeface, bold, italic, charset, pitch) == Acad::eOk) {
        fontSpec.typeface = typeface.Utf16();
        fontSpec.bold = bold;
        fontSpec.italic = italic;
    }
    style->close();
    return fontSpec;
}

double HeightOfStyle(AcDbObjectId styleId) {
    AcDbTextStyleTableRecord* style = nullptr;
    if (styleId.isNull() || acdbOpenObject(style, styleId, AcDb::kForRead) != Acad::eOk)
        return 2.5;
    const double size = style->textSize();
    style->close();
    return size > 0.0 ? size : 2.5;
}

} // namespace host::ent
