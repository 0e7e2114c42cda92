/*
 * Turns the attributes of one block reference into rows of tag, value and tick, orders them, and
 * writes the ticked rows into other references. Collecting filters by usability, while writing
 * passes each ticked row's tag and value on to the shared text helper. The rows are the only state
 * and belong to the caller, so a sort or a changed tick between the two steps decides what is
 * written and in which order.
 */
#include "tools/attribute_brush.h"

#include "host/db/entities/block_reference.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"
#include "ranges/field_texts.h"
#include "shell/entity_texts.h"

#include <algorithm>
#include <memory>
#include <vector>

bool Is_Attribute_Usable(const AcDbAttribute* attribute) {
    return attribute != nullptr && !attribute->isInvisible() && Is_Entity_Usable(attribute);
}

void Collect_Block_Attributes(const AcDbBlockReference* reference, Attribute_Records& records) {
    records.removeAll();
    if (reference == nullptr)
        return;
    // The iterator is allocated for the caller, so the smart pointer must free it.
    const std::unique_ptr<AcDbObjectIterator> walk(reference->attributeIterator());
    for (walk->start(); !walk->done(); walk->step()) {
        AcDbObjectPointer<AcDbAttribute> attribute(walk->objectId(), AcDb::kForRead);
        if (attribute.openStatus() != Acad::eOk || !Is_Attribute_Usable(attribute.object()))
            continue;
        Attribute_Record record;
        record.Tag = CString(attribute->tagConst());
        if (attribute->isMTextAttribute()) {
            // getMTextAttribute hands over a new AcDbMText that the caller owns; without the smart
            // pointer each multiline attribute would leak one.
            const std::unique_ptr<AcDbMText> mtext(attribute->getMTextAttribute());
            record.Value = Get_MText_Contents(mtext.get()).value_or(CString());
        } else {
            record.Value = Get_Text_String(attribute.object()).value_or(CString());
        }
        records.append(record);
    }
}

void Sort_Attribute_Records(Attribute_Records& records, bool by_value, bool ascending) {
    std::vector<Attribute_Record> rows;
    for (int i = 0; i < records.length(); ++i)
        rows.push_back(records[i]);
    std::stable_sort(rows.begin(), rows.end(),
                     [by_value, ascending](const Attribute_Record& a, const Attribute_Record& b) {
                         const CString& first = by_value ? a.Value : a.Tag;
                         const CString& second = by_value ? b.Value : b.Tag;
                         // Descending swaps the strict test instead of reversing the result, so
                         // rows with equal keys keep their order both ways.
                         return ascending ? first.Compare(second) < 0 : first.Compare(second) > 0;
                     });
    for (int i = 0; i < records.length(); ++i)
        records[i] = rows[static_cast<std::size_t>(i)];
}

int Ticked_Count(const Attribute_Records& records) {
    int ticked = 0;
    for (int i = 0; i < records.length(); ++i)
        ticked += records[i].Ticked != 0 ? 1 : 0;
    return ticked;
}

void Write_Attribute_Records(const Attribute_Records& records, const AcDbObjectIdArray& references) {
    for (int i = 0; i < records.length(); ++i) {
        if (records[i].Ticked != 0)
            Toolkit_Entity_Texts::Set_Attributes_By_Tag(references, records[i].Tag, records[i].Value);
    }
}
