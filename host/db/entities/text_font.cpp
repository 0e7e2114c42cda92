#include "host/db/entities/text_font.h"

#include "host/db/open.h"
#include "host/db/text_style_table.h"

namespace host::ent {

host::text::FontSpec FontOfStyle(AcDbObjectId styleId) {
    return *FontSpecOfStyle(styleId);
}

const std::shared_ptr<const host::text::FontSpec>& FontSpecOfStyle(AcDbObjectId styleId) {
    // Never destroyed: a text measured while the program ends still finds it.
    static const auto& kDefault =
        *new std::shared_ptr<const host::text::FontSpec>(std::make_shared<const host::text::FontSpec>());
    // Every text measured asks its style: read without opening it, refused where an open for read
    // is refused (no such style, erased, open for write).
    if (!styleId.isValid() || styleId.isErased() || styleId.slot()->writer)
        return kDefault;
    const auto* style = AcDbTextStyleTableRecord::cast(styleId.slot()->object);
    return style != nullptr ? style->fontSpec() : kDefault;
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
