#include "host/db/entities/text_font.h"

#include "host/db/open.h"
#include "host/db/text_style_table.h"

namespace host::ent {

host::text::FontSpec FontOfStyle(AcDbObjectId styleId) {
    return *FontSpecOfStyle(styleId);
}

std::shared_ptr<const host::text::FontSpec> FontSpecOfStyle(AcDbObjectId styleId) {
    // Never destroyed: a text measured while the program ends still finds it.
    static const auto& kDefault =
        *new std::shared_ptr<const host::text::FontSpec>(std::make_shared<const host::text::FontSpec>());
    AcDbTextStyleTableRecord* style = nullptr;
    if (styleId.isNull() || acdbOpenObject(style, styleId, AcDb::kForRead) != Acad::eOk)
        return kDefault;
    std::shared_ptr<const host::text::FontSpec> font = style->fontSpec();
    style->close();
    return font;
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
