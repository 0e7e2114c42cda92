// Copies the working drawing's text style "Standard" into another drawing.

#include "shell/text_style_copy.h"

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"

namespace {

// A null database, an unopened table and a missing record all give a null id. Opening that id
// fails, so the caller needs only its openStatus check.
AcDbObjectId Standard_Style(AcDbDatabase* db) {
    AcDbTextStyleTable* table = nullptr;
    AcDbObjectId id;
    if (db == nullptr || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk)
        return id;
    if (table->getAt(L"Standard", id) != Acad::eOk)
        id.setNull();
    // Closed before the id is used: the id does not depend on the open table, while a table left
    // open for read would block a later open for write.
    table->close();
    return id;
}

} // namespace

void Copy_Standard_Text_Style(AcDbDatabase* target) {
    AcDbDatabase* source_db = acdbHostApplicationServices()->workingDatabase();
    // Within one drawing both pointers would name the same record, which cannot be opened for
    // write while it is open for read.
    if (target == nullptr || source_db == nullptr || target == source_db)
        return;
    AcDbObjectPointer<AcDbTextStyleTableRecord> source(Standard_Style(source_db), AcDb::kForRead);
    AcDbObjectPointer<AcDbTextStyleTableRecord> copy(Standard_Style(target), AcDb::kForWrite);
    if (source.openStatus() != Acad::eOk || copy.openStatus() != Acad::eOk)
        return;
    // Font file, big font and typeface are each taken over only when the source answers; otherwise
    // the target keeps its own.
    const ACHAR* file = nullptr;
    if (source->fileName(file) == Acad::eOk && file != nullptr)
        copy->setFileName(file);
    const ACHAR* big_font = nullptr;
    if (source->bigFontFileName(big_font) == Acad::eOk && big_font != nullptr)
        copy->setBigFontFileName(big_font);
    copy->setTextSize(source->textSize());
    copy->setXScale(source->xScale());
    copy->setIsShapeFile(source->isShapeFile());
    copy->setIsVertical(source->isVertical());
    copy->setObliquingAngle(source->obliquingAngle());
    copy->setFlagBits(source->flagBits());
    copy->setPriorSize(source->priorSize());
    CString typeface;
    bool bold = false, italic = false;
    int charset = 0, pitch_and_family = 0;
    if (source->font(typeface, bold, italic, charset, pitch_and_family) == Acad::eOk)
        copy->setFont(typeface, bold, italic, charset, pitch_and_family);
}
