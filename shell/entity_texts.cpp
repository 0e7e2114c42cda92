// Reading the text of any kind of text entity, and writing attribute values by tag.

#include "shell/entity_texts.h"

#include "host/db/entities/block_reference.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/text.h"
#include "host/db/entities/text_codes.h"
#include "host/db/open.h"
#include "shell/spaces_entities.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

const CString kParagraph(L"\\P");

bool Is_Multiline_Kind(const CString& kind_name) {
    return kind_name.CompareNoCase(CString("TCH_MTEXT")) == 0 ||
           kind_name.CompareNoCase(CString("IAEC_MTEXT")) == 0;
}

} // namespace

CString Shown_Text(const CString& text) {
    std::u16string shown;
    for (const host::ent::TextToken& token : host::ent::SingleLineTokens(text.Utf16())) {
        if (token.code == host::ent::TextCode::Text)
            shown += token.text;
    }
    return CString(shown);
}

std::optional<CString> Get_Text_String(const AcDbText* text) {
    if (text == nullptr || text->textStringConst() == nullptr)
        return std::nullopt;
    return CString(text->textStringConst());
}

int Toolkit_Entity_Texts::Read_Entity_Text(const AcDbEntity* entity, CString& text, CString& second) {
    text.Empty();
    second.Empty();
    if (entity == nullptr)
        return kText_None;
    if (const auto* single = AcDbText::cast(entity)) {
        text = Get_Text_String(single).value_or(CString());
        return kText_Single;
    }
    if (const auto* mtext = AcDbMText::cast(entity)) {
        text = CString(mtext->contentsConst());
        return kText_Multiline;
    }
    const CString kind(entity->isA()->dxfName());
    const bool tch_text = kind.CompareNoCase(CString("TCH_TEXT")) == 0;
    const bool tch_mtext = kind.CompareNoCase(CString("TCH_MTEXT")) == 0;
    const bool iaec_text = kind.CompareNoCase(CString("IAEC_TEXT")) == 0;
    const bool iaec_mtext = kind.CompareNoCase(CString("IAEC_MTEXT")) == 0;
    if (!tch_text && !tch_mtext && !iaec_text && !iaec_mtext)
        return kText_None;
    if (iaec_mtext) {
        AcDbVoidPtrArray pieces;
        entity->explode(pieces);
        for (void* piece : pieces) {
            CString line, unused;
            Read_Exploded_Text(static_cast<AcDbEntity*>(piece), CString("IAEC_TEXT"), line, unused);
            if (line.IsEmpty())
                continue;
            for (CString* output : {&text, &second}) {
                if (!output->IsEmpty())
                    *output += kParagraph;
                *output += line;
            }
        }
        Toolkit_Spaces_Entities::Delete_Exploded_Entities(pieces);
    } else {
        Read_Exploded_Text(entity, kind, text, second);
    }
    text.Replace(L"^C", L"");
    return tch_text || iaec_text ? kText_Custom_Single : kText_Custom_Multiline;
}

int Toolkit_Entity_Texts::Entity_Text(const AcDbEntity* entity, CString& text) {
    CString second;
    return Read_Entity_Text(entity, text, second);
}

void Toolkit_Entity_Texts::Read_Exploded_Text(const AcDbEntity* entity, const CString& kind_name,
                                              CString& text, CString& second) {
    text.Empty();
    second.Empty();
    if (entity == nullptr)
        return;
    const bool multiline = Is_Multiline_Kind(kind_name);
    AcDbVoidPtrArray pieces;
    entity->explode(pieces);
    AcGePoint3d previous_centre;
    double previous_height = 0.0;
    for (void* raw : pieces) {
        const auto* piece = AcDbText::cast(static_cast<AcDbEntity*>(raw));
        if (piece == nullptr || piece->textStringConst() == nullptr || piece->textStringConst()[0] == 0)
            continue;
        AcGePoint3d centre;
        const double height = piece->height();
        if (multiline) {
            AcDbExtents box;
            if (piece->getGeomExtents(box) == Acad::eOk)
                centre.set((box.minPoint().x + box.maxPoint().x) / 2.0,
                           (box.minPoint().y + box.maxPoint().y) / 2.0, 0.0);
        }
        if (!text.IsEmpty() && multiline) {
            // Distance of this centre from the line through the previous one along this text.
            const double dx = centre.x - previous_centre.x;
            const double dy = centre.y - previous_centre.y;
            const double distance =
                std::fabs(std::cos(piece->rotation()) * dy - std::sin(piece->rotation()) * dx);
            if (distance > std::max(height, previous_height) / 2.0)
                text += kParagraph;
        }
        text += CString(piece->textStringConst());
        previous_centre = centre;
        previous_height = height;
    }
    second = text;
    Toolkit_Spaces_Entities::Delete_Exploded_Entities(pieces);
}

void Toolkit_Entity_Texts::Set_Attributes_By_Tag(const AcDbObjectIdArray& references, const CString& tag,
                                                 const CString& value) {
    const AcDbObjectIdArray own = references;
    for (const AcDbObjectId& id : own)
        Set_Block_Attributes(id, tag, value);
}

void Toolkit_Entity_Texts::Set_Block_Attributes(AcDbObjectId reference, const CString& tag,
                                                const CString& value) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, reference, AcDb::kForRead) != Acad::eOk)
        return;
    if (const auto* block_reference = AcDbBlockReference::cast(entity))
        Set_Reference_Attributes(block_reference, tag, value);
    entity->close();
}

void Toolkit_Entity_Texts::Set_Reference_Attributes(const AcDbBlockReference* reference, const CString& tag,
                                                    const CString& value) {
    if (reference == nullptr)
        return;
    const std::unique_ptr<AcDbObjectIterator> walk(reference->attributeIterator());
    for (walk->start(); !walk->done(); walk->step()) {
        AcDbObjectPointer<AcDbAttribute> attribute(walk->objectId(), AcDb::kForWrite);
        AcDbAttribute* target =
            attribute.openStatus() == Acad::eOk ? attribute.object() : AcDbAttribute::cast(walk->entity());
        if (target == nullptr || CString(target->tagConst()).CompareNoCase(tag) != 0)
            continue;
        target->setTextString(value);
        if (target->isMTextAttribute())
            target->updateMTextAttribute();
    }
}
