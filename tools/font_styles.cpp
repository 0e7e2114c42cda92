/*
 * Turns the working drawing's text styles into Text_Style objects and later carries edited file
 * names back into the style records. Collect_Text_Styles fills five parallel lists,
 * Make_Text_Styles joins them by position and marks files the index lacks, and
 * Write_Changed_Text_Styles compares each object with its stored names to decide which records to
 * reopen. No record stays open between reading and writing, so the object id is the only link. The
 * list `all` owns the objects and `missing` points to the same ones, so Delete_Text_Styles belongs
 * on `all` alone, after the last use of `missing`.
 */
#include "tools/font_styles.h"

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"
#include "tools/font_index.h"

#include <algorithm>
#include <memory>

namespace {

CString Lower(CString text) {
    text.MakeLower();
    return text;
}

// The record's file name as the host gives it; empty when it gives none.
CString Record_Text(const AcDbTextStyleTableRecord* record,
                    Acad::ErrorStatus (AcDbTextStyleTableRecord::*get)(const ACHAR*&) const) {
    const ACHAR* text = nullptr;
    // Passing the getter as a member pointer lets one function serve both the font and the big
    // font. The text is copied at once, so the result outlives the closing of the record.
    return (record->*get)(text) == Acad::eOk && text != nullptr ? CString(text) : CString();
}

} // namespace

void Normalise_Font_File_Name(CString& name) {
    const int length = name.GetLength();
    if (length == 0)
        return;
    const CString ending = name.Right(4);
    // "hztxt" ends in "ztxt" and becomes "hztxt.shx", "simplex.fon" becomes "simplex.fon.shx", and
    // "Arial.TTF" stays as it is.
    if (length <= 3 ||
        (ending.CompareNoCase(CString(L".ttf")) != 0 && ending.CompareNoCase(CString(L".shx")) != 0))
        name += L".shx";
}

void Collect_Text_Styles(CStringArray& names, CStringArray& font_files, CStringArray& big_font_files,
                         CStringArray& typefaces, AcDbObjectIdArray& ids) {
    // Emptied before anything can fail, so an early return leaves five empty lists and not those
    // of an earlier call.
    names.RemoveAll();
    font_files.RemoveAll();
    big_font_files.RemoveAll();
    typefaces.RemoveAll();
    ids.removeAll();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbTextStyleTable* table = nullptr;
    if (db == nullptr || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk)
        return;
    AcDbTextStyleTableIterator* raw = nullptr;
    table->newIterator(raw);
    const std::unique_ptr<AcDbTextStyleTableIterator> walk(raw);
    for (walk->start(); !walk->done(); walk->step()) {
        AcDbTextStyleTableRecord* record = nullptr;
        if (walk->getRecord(record, AcDb::kForRead) != Acad::eOk)
            continue;
        CString name;
        record->getName(name);
        // A record without a name is left out of all five lists but still reaches the close below.
        if (!name.IsEmpty()) {
            CString font = Record_Text(record, &AcDbTextStyleTableRecord::fileName);
            CString big_font = Record_Text(record, &AcDbTextStyleTableRecord::bigFontFileName);
            Normalise_Font_File_Name(font);
            Normalise_Font_File_Name(big_font);
            CString typeface;
            bool bold = false;
            bool italic = false;
            int charset = 0;
            int pitch = 0;
            // The typeface is cleared on failure so that no partly filled value gets into the
            // list.
            if (record->font(typeface, bold, italic, charset, pitch) != Acad::eOk)
                typeface.Empty();
            // One entry goes into every list for each named record; a skipped or extra one would
            // shift the pairing that Make_Text_Styles relies on.
            names.Add(name);
            font_files.Add(font);
            big_font_files.Add(big_font);
            typefaces.Add(typeface);
            ids.append(record->objectId());
        }
        record->close();
    }
    table->close();
}

// A style without a big font has an empty name there, and counting it as present keeps it from
// being reported as missing.
bool Font_File_Present(const Font_Index& index, const CString& file_name) {
    return file_name.IsEmpty() || index.Find(file_name) != nullptr;
}

void Make_Text_Styles(const Font_Index& index, Text_Style_List& all, Text_Style_List& missing) {
    CStringArray names;
    CStringArray fonts;
    CStringArray big_fonts;
    CStringArray typefaces;
    AcDbObjectIdArray ids;
    Collect_Text_Styles(names, fonts, big_fonts, typefaces, ids);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        auto* style = new Text_Style;
        style->Name = names[i];
        style->Id = ids[static_cast<int>(i)];
        // Both copies start out equal: Font_File may be edited later, while the stored one stays
        // as the reference for Text_Style_Changed.
        style->Font_File = style->Stored_Font_File = fonts[i];
        style->Typeface = typefaces[i];
        style->Big_Font_File = style->Stored_Big_Font_File = big_fonts[i];
        style->Font_Missing = Font_File_Present(index, fonts[i]) ? 0 : 1;
        style->Big_Font_Missing = Font_File_Present(index, big_fonts[i]) ? 0 : 1;
        style->Any_Missing = style->Font_Missing || style->Big_Font_Missing ? 1 : 0;
        all.Add(style);
    }
    // Names that differ only in case compare equal and keep their table order, because the sort is
    // stable. It moves the pointers within the list's own storage.
    std::stable_sort(
        all.GetData(), all.GetData() + all.GetSize(),
        [](const Text_Style* a, const Text_Style* b) { return Lower(a->Name).Compare(Lower(b->Name)) < 0; });
    // Runs after the sort so that `missing` comes out in the same order as `all`.
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        Text_Style* style = all[i];
        style->Font_File.MakeLower();
        style->Big_Font_File.MakeLower();
        if (style->Font_Missing || style->Big_Font_Missing)
            missing.Add(style);
    }
}

// Lower-casing alone is no change: "Txt.SHX" as read and "txt.shx" now compare equal. The stored
// name is already normalised, so an added ".shx" is none either.
bool Text_Style_Changed(const Text_Style& style) {
    return style.Font_File.CompareNoCase(style.Stored_Font_File) != 0 ||
           style.Big_Font_File.CompareNoCase(style.Stored_Big_Font_File) != 0;
}

bool Write_Changed_Text_Styles(const Text_Style_List& styles) {
    bool changed = false;
    for (INT_PTR i = 0; i < styles.GetSize(); ++i) {
        const Text_Style* style = styles[i];
        if (!Text_Style_Changed(*style))
            continue;
        // Set before the record is opened, so the result is true even when the record then cannot
        // be written.
        changed = true;
        AcDbObjectPointer<AcDbTextStyleTableRecord> record(style->Id, AcDb::kForWrite);
        if (record.openStatus() != Acad::eOk)
            continue;
        record->setFileName(style->Font_File);
        record->setBigFontFileName(style->Big_Font_File);
        CString typeface;
        bool bold = false;
        bool italic = false;
        int charset = 0;
        int pitch = 0;
        // Only a typeface still in the record needs removing; a style that had none from the start
        // fails the last test. The other font values are read first and handed back unchanged.
        if (style->Typeface.IsEmpty() && record->font(typeface, bold, italic, charset, pitch) == Acad::eOk &&
            !typeface.IsEmpty())
            record->setFont(L"", bold, italic, charset, pitch);
    }
    return changed;
}

void Delete_Text_Styles(Text_Style_List& styles) {
    for (INT_PTR i = 0; i < styles.GetSize(); ++i)
        delete styles[i];
    styles.RemoveAll();
}
