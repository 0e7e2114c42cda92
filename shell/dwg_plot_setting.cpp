/*
 * Moves the plot options between memory, the working drawing's record and the settings file, and
 * tracks which block is in force. Both storage forms run the same field visitor with a reader or a
 * writer, so the field order and the version dates live in one place. Reading from a drawing
 * starts from defaults, overlays what the record holds and then corrects out-of-range values. A
 * successful write to a drawing also updates the global defaults, which later serve drawings
 * without a record.
 */
#include "shell/dwg_plot_setting.h"

#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/db/xrecord.h"
#include "host/os/path.h"
#include "shell/bplot_config.h"
#include "shell/file_helper.h"
#include "shell/token_file.h"
#include "shell/xrecord_chain.h"

#include <cmath>

Dwg_Plot_Setting* g_Active_Dwg_Plot_Setting = nullptr;
Dwg_Plot_Setting g_Dwg_Plot_Setting;

const Dwg_Plot_Setting& Options_In_Force() {
    return g_Active_Dwg_Plot_Setting != nullptr ? *g_Active_Dwg_Plot_Setting : g_BPlot_Config.Plot_Defaults;
}

Dwg_Plot_Setting& Put_Drawing_Options_In_Force(Dwg_Plot_Setting& block) {
    Read_Dwg_Plot_Setting(block);
    // Only the address is kept, so the block must outlive the time it is in force.
    g_Active_Dwg_Plot_Setting = &block;
    return block;
}

namespace {

// Read in the field's order, landscape left and portrait top get 10 and the other sides 2.
constexpr std::array<int, 8> Default_Unequal_Margins = {2, 2, 10, 2, 10, 2, 2, 2};
// A constant, so that blocks built during static initialisation (the global blocks) get it too.
constexpr const wchar_t* Default_Other_Folder = L" ";

// An outlying value goes to the fallback, not to the nearest limit: a margin of 150 becomes 0, not
// 100.
void Keep_In_Range(int& value, int low, int high, int fallback) {
    if (value < low || value > high)
        value = fallback;
}

bool Is_Existing_Absolute_Folder(const CString& path) {
    return host::os::IsAbsolutePath(path) && g_File_Helper.Path_Kind(path) == 2;
}

struct Stream_Reader : Versioned_Stream_Reader {
    // The stored number is still consumed, otherwise every later field would be read one place
    // off.
    void Skipped_Int(int date, int& field) {
        int ignored = 0;
        Int(date, ignored);
        field = 0;
    }
};

struct Stream_Writer : Versioned_Stream_Writer {
    void Skipped_Int(int, int field) { Write_Int_Value(out, field); }
};

// Takes the record's items in order while each has the expected code; the first item that is
// missing or of another kind ends the reading, leaving the later fields as they are.
struct Record_Reader {
    const resbuf* item;
    int version = 0;
    bool reading = true;

    // A record of version 20210129 yields fields up to the filter percent; those dated 20210213
    // and later are not looked for and keep their defaults.
    bool Wanted(int date) const { return reading && version >= date; }
    void Int(int date, int& field) {
        if (Wanted(date))
            reading = Resbuf_Read_Int(item, field);
    }
    void Real(int date, double& field) {
        if (Wanted(date))
            reading = Resbuf_Read_Real(item, field);
    }
    void Text(int date, CString& field) {
        CString text;
        // The assignment inside the condition is intended: it records whether the item was text,
        // and a failure stops all later reads while this field keeps its value.
        if (!Wanted(date) || !(reading = Resbuf_Read_Text(item, text)))
            return;
        Unescape_Token(text);
        field = text;
    }
    void Skipped_Int(int date, int& field) {
        int ignored = 0;
        Int(date, ignored);
        field = 0;
    }
};

struct Record_Writer {
    Resbuf_Chain& chain;

    void Int(int, int field) { chain.Append_Int(field); }
    void Real(int, double field) { chain.Append_Real(field); }
    void Text(int, const CString& field) { chain.Append_Text(Escape_Token(field)); }
    void Skipped_Int(int, int field) { chain.Append_Int(field); }
};

AcDbDatabase* Working_Database() {
    AcDbHostApplicationServices* services = acdbHostApplicationServices();
    return services != nullptr ? services->workingDatabase() : nullptr;
}

// The id of the record's dictionary in the named objects dictionary, made when missing and asked.
bool Record_Dictionary(AcDbDatabase& db, bool create, AcDbObjectId& id) {
    AcDbDictionary* named = nullptr;
    // Write access is requested only when an entry may be added, so plain reading does not open
    // the drawing's dictionary for change.
    if (db.getNamedObjectsDictionary(named, create ? AcDb::kForWrite : AcDb::kForRead) != Acad::eOk)
        return false;
    bool found = named->getAt(Dwg_Plot_Setting_Record_Name, id) == Acad::eOk;
    if (!found && create) {
        auto* dictionary = new AcDbDictionary;
        // Once entered, the new dictionary belongs to the database and must be closed, not
        // deleted. If the entry fails it is still owned here and is deleted.
        if (named->setAt(Dwg_Plot_Setting_Record_Name, dictionary, id) == Acad::eOk) {
            dictionary->close();
            found = true;
        } else {
            delete dictionary;
        }
    }
    named->close();
    return found;
}

} // namespace

Dwg_Plot_Setting::Dwg_Plot_Setting() {
    Default_Dwg_Plot_Setting(*this);
}

void Default_Dwg_Plot_Setting(Dwg_Plot_Setting& block) {
    block.Output_Format = 0;
    block.Output_Folder_Mode = 1;
    block.Other_Output_Folder = Default_Other_Folder;
    block.Margin_Mm = 0;
    block.Background_Red = 255;
    block.Background_Green = 255;
    block.Background_Blue = 255;
    block.Plot_Scale = 100.0;
    block.Name_Prefix = L"???";
    block.Name_Start_Number = 1;
    block.Name_Suffix.Empty();
    block.Name_Digits = 2;
    block.Sheet_Order = 1;
    block.Frame_Sheet_Order = 0;
    block.Auto_Scale = 0;
    block.Filter_Percent = 0.0;
    block.Print_Signatures = 1;
    block.Registration_Stamp_On = 0;
    block.Issue_Stamp_On = 0;
    block.Registration_Stamp_Name.Empty();
    block.Issue_Stamp_Name.Empty();
    block.Image_Frame_Cleared = 0;
    block.Project_Stamp_On = 0;
    block.As_Built_Stamp_On = 0;
    block.Project_Stamp_Name.Empty();
    block.As_Built_Stamp_Name.Empty();
    block.Print_Stamps = 0;
    block.Paper_Printer_Name.Empty();
    block.Paper_To_Plt_Files = 0;
    block.Paper_Auto_Rotate = 1;
    block.Plt_Folder.Empty();
    block.Paper_Collate = 1;
    block.Style_Mode_Notice = 1;
    block.Plot_Style_Name.Empty();
    block.Unequal_Margins = 0;
    block.Unequal_Margin_Mode = 0;
    block.Unequal_Margins_Mm = Default_Unequal_Margins;
}

void Copy_Dwg_Plot_Setting(Dwg_Plot_Setting& target, const Dwg_Plot_Setting& source) {
    // The result is built in a separate copy, so the target's own naming and style fields can be
    // carried over before the target is overwritten.
    Dwg_Plot_Setting copy = source;
    copy.Name_Prefix = target.Name_Prefix;
    copy.Name_Start_Number = target.Name_Start_Number;
    copy.Name_Suffix = target.Name_Suffix;
    copy.Name_Digits = target.Name_Digits;
    copy.Style_Mode_Notice = target.Style_Mode_Notice;
    copy.Plot_Style_Name = target.Plot_Style_Name;
    copy.Auto_Scale = 0;
    copy.Image_Frame_Cleared = 0;
    target = copy;
}

void Sanitize_Dwg_Plot_Setting(Dwg_Plot_Setting& block) {
    Keep_In_Range(block.Output_Format, 0, 6, 0);
    Keep_In_Range(block.Output_Folder_Mode, 0, 2, 1);
    Keep_In_Range(block.Margin_Mm, -100, 100, 0);
    Keep_In_Range(block.Background_Red, 0, 255, 255);
    Keep_In_Range(block.Background_Green, 0, 255, 255);
    Keep_In_Range(block.Background_Blue, 0, 255, 255);
    // The finite test comes first because NaN compares false with everything and would slip past
    // the second test. Infinity becomes 100.0, while 0 or -5 becomes 1.0.
    if (!std::isfinite(block.Plot_Scale))
        block.Plot_Scale = 100.0;
    else if (block.Plot_Scale <= 1e-5)
        block.Plot_Scale = 1.0;
    Keep_In_Range(block.Name_Digits, 1, 5, 2);
    Keep_In_Range(block.Sheet_Order, 1, 9, 1);
    Keep_In_Range(block.Frame_Sheet_Order, 0, 1, 0);
    block.Auto_Scale = 0;
    if (!std::isfinite(block.Filter_Percent) || block.Filter_Percent < 0.0 || block.Filter_Percent > 100.0)
        block.Filter_Percent = 0.0;
    Keep_In_Range(block.Unequal_Margin_Mode, 0, 1, 0);
    for (std::size_t i = 0; i < block.Unequal_Margins_Mm.size(); ++i)
        Keep_In_Range(block.Unequal_Margins_Mm[i], -100, 100, Default_Unequal_Margins[i]);
}

void Read_Dwg_Plot_Setting_Block(Dwg_Plot_Setting& block, std::istream& in) {
    int version = 0;
    // Without a readable version the block keeps whatever the caller put in it; no defaults are
    // set here.
    if (!Read_Int_Value(in, version))
        return;
    Stream_Reader reader{in, version};
    Visit_Dwg_Plot_Setting(block, reader);
    Sanitize_Dwg_Plot_Setting(block);
}

void Write_Dwg_Plot_Setting_Block(const Dwg_Plot_Setting& block, std::ostream& out) {
    // The version goes first, since the reader needs it to decide which fields follow.
    Write_Int_Value(out, g_Format_Version);
    Stream_Writer writer{out};
    Visit_Dwg_Plot_Setting(block, writer);
}

void Read_Dwg_Plot_Setting(Dwg_Plot_Setting& block) {
    // Defaults go in first because a short or older record leaves its later fields untouched. They
    // are also the whole result when there is no working database.
    Default_Dwg_Plot_Setting(block);
    AcDbDatabase* db = Working_Database();
    if (db == nullptr)
        return;
    AcDbObjectId dictionary_id;
    AcDbObjectId record_id;
    bool found = Record_Dictionary(*db, false, dictionary_id);
    if (found) {
        // The name is used twice: for the dictionary among the named objects and for the record
        // inside it.
        AcDbObjectPointer<AcDbDictionary> dictionary(dictionary_id, AcDb::kForRead);
        found = dictionary.openStatus() == Acad::eOk &&
                dictionary->getAt(Dwg_Plot_Setting_Record_Name, record_id) == Acad::eOk;
    }
    AcDbObjectPointer<AcDbXrecord> record;
    if (!found || record.open(record_id, AcDb::kForRead) != Acad::eOk) {
        Copy_Dwg_Plot_Setting(block, g_BPlot_Config.Plot_Defaults);
        return;
    }
    resbuf* chain = nullptr;
    if (record->rbChain(&chain) == Acad::eOk) {
        Record_Reader reader{chain};
        // The first item must be the version; if it is not an integer, no field is read and the
        // defaults stand.
        if (Resbuf_Read_Int(reader.item, reader.version))
            Visit_Dwg_Plot_Setting(block, reader);
    }
    acutRelRb(chain);
    Sanitize_Dwg_Plot_Setting(block);
    // The other output folder is the user's choice even when it is gone: a run makes it again.
    if (!host::os::IsAbsolutePath(block.Other_Output_Folder))
        block.Other_Output_Folder = Default_Other_Folder;
    if (!Is_Existing_Absolute_Folder(block.Plt_Folder))
        block.Plt_Folder.Empty();
}

bool Write_Dwg_Plot_Setting(const Dwg_Plot_Setting& block) {
    AcDbDatabase* db = Working_Database();
    AcDbObjectId dictionary_id;
    if (db == nullptr || !Record_Dictionary(*db, true, dictionary_id))
        return false;
    AcDbObjectPointer<AcDbDictionary> dictionary(dictionary_id, AcDb::kForWrite);
    if (dictionary.openStatus() != Acad::eOk)
        return false;

    Resbuf_Chain chain;
    chain.Append_Int(g_Format_Version);
    Record_Writer writer{chain};
    Visit_Dwg_Plot_Setting(block, writer);

    bool stored = false;
    AcDbObjectId record_id;
    AcDbObjectPointer<AcDbXrecord> record;
    // An existing record keeps its object and only its data is replaced. When it is missing or
    // cannot be opened for write, a fresh record is entered under the name.
    if (dictionary->getAt(Dwg_Plot_Setting_Record_Name, record_id) == Acad::eOk &&
        record.open(record_id, AcDb::kForWrite) == Acad::eOk) {
        stored = record->setFromRbChain(*chain.Head()) == Acad::eOk;
    } else {
        auto* fresh = new AcDbXrecord;
        // The same ownership rule as for the dictionary: close it after a successful entry, delete
        // it when either step fails.
        if (fresh->setFromRbChain(*chain.Head()) == Acad::eOk &&
            dictionary->setAt(Dwg_Plot_Setting_Record_Name, fresh, record_id) == Acad::eOk) {
            fresh->close();
            stored = true;
        } else {
            delete fresh;
        }
    }
    // The global defaults follow only a stored record, and they keep their own naming fields,
    // style notice and style name.
    if (stored)
        Copy_Dwg_Plot_Setting(g_BPlot_Config.Plot_Defaults, block);
    return stored;
}
