// Writing an edited field text back into the entities it was read from.

#include "host/db/entities/mtext.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"
#include "ranges/field_texts.h"
#include "ranges/frame_sheets.h"
#include "ranges/tk_library.h"
#include "shell/extents.h"
#include "shell/spaces_entities.h"

#include <optional>

namespace {

// The box by which the entity's centre is kept: the geometric box of an attribute definition, the
// attribute's own box, else the entity's box; in UCS coordinates.
AcDbExtents Text_Box(const AcDbEntity* entity) {
    AcDbExtents box;
    if (AcDbAttributeDefinition::cast(entity) != nullptr)
        Geom_Extents_Ucs(entity, box);
    else if (const auto* attribute = AcDbAttribute::cast(entity))
        Attribute_Extents(attribute, box);
    else
        box = Entity_Extents(entity);
    return box;
}

// Puts the text into the open entity; false for an entity that holds no text it can take.
bool Set_Entity_Text(AcDbEntity* entity, const CString& text) {
    if (auto* definition = AcDbAttributeDefinition::cast(entity))
        return definition->setTag(text) == Acad::eOk;
    if (auto* attribute = AcDbAttribute::cast(entity);
        attribute != nullptr && attribute->isMTextAttribute()) {
        if (attribute->setTextString(Field_Text_As_MText(text)) != Acad::eOk)
            return false;
        return attribute->updateMTextAttribute() == Acad::eOk;
    }
    if (auto* single = AcDbText::cast(entity))
        return single->setTextString(text) == Acad::eOk;
    if (auto* mtext = AcDbMText::cast(entity))
        return mtext->setContents(Field_Text_As_MText(text)) == Acad::eOk;
    return false;
}

// Writes the text into one entity; the old box when written, none otherwise.
std::optional<AcDbExtents> Write_Text(AcDbObjectId id, const CString& text) {
    AcDbEntityPointer entity(id, AcDb::kForWrite);
    if (entity.openStatus() != Acad::eOk)
        return std::nullopt;
    const AcDbExtents before = Text_Box(entity.object());
    if (!Set_Entity_Text(entity.object(), text))
        return std::nullopt;
    return before;
}

} // namespace

bool Plot_Drawing2::Write_Field_Text(int kind, const CString& text) {
    if (kind < 1 || kind > 6 || Sources[kind - 1].isEmpty())
        return false;
    const AcDbObjectIdArray& sources = Sources[kind - 1];
    const std::optional<AcDbExtents> before = Write_Text(sources[0], text);
    if (!before)
        return false;
    if (g_TK_Library.Centre_Fields[kind - 1] != 0 && before->isValid()) {
        AcDbExtents after;
        {
            AcDbEntityPointer entity(sources[0], AcDb::kForRead);
            if (entity.openStatus() == Acad::eOk)
                after = Text_Box(entity.object());
        }
        if (after.isValid()) {
            const AcGePoint2d old_centre = Box_Centre_Xy(*before);
            const AcGePoint2d new_centre = Box_Centre_Xy(after);
            Toolkit_Spaces_Entities::Move_Entity(sources[0], old_centre.x - new_centre.x,
                                                 old_centre.y - new_centre.y, 0.0);
        }
    }
    // A text joined from several entities lives now in the first one alone, so that reading the
    // field again gives exactly the edit.
    for (int i = 1; i < sources.length(); ++i)
        Write_Text(sources[i], CString());
    Texts[kind - 1] = text;
    return true;
}
