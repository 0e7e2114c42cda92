/*
 * Loads, saves and looks up the settings record, stored as a stream of values behind a format
 * version. Load_BPlot_Config sets path defaults, takes the file into memory, parses it with
 * Read_BPlot_Config and ends with Apply_First_Run_Defaults; Save_BPlot_Config goes the other way
 * through Write_BPlot_Config. Both directions walk one field list, Visit_Config_Fields, with a
 * reader or a writer as visitor, so the order of those options cannot drift apart. The head of the
 * file (version, plot defaults, aliases, two options) is spelled out in both functions and must be
 * kept in step by hand.
 */
#include "shell/bplot_config.h"

#include "host/os/path.h"
#include "shell/checked_ofstream.h"
#include "shell/command_aliases.h"
#include "shell/file_helper.h"
#include "shell/profile_file.h"
#include "shell/stored_files.h"
#include "shell/token_file.h"

#include <algorithm>
#include <locale>
#include <sstream>

BPlot_Config g_BPlot_Config;

namespace {

// Visits the options after Merge_Pdf in file order with the format version that added each. The
// visitor has Int, Real and Text members taking (date, field) and Pairs taking (date, keys, values).
template <class Config, class Visitor> void Visit_Config_Fields(Config& c, Visitor& v) {
    // Values carry no names in the file, so reordering or dropping a line shifts every later value
    // in files already saved. A new option needs a date newer than those files, and
    // g_Format_Version must not be older than the newest date here, or fields just written would
    // be passed over on reading.
    v.Int(20210125, c.Choose_Output_File);
    v.Int(20210125, c.Dwg_Save_As_Block);
    v.Text(20210213, c.Sign_Library_Path);
    v.Text(20210213, c.Stamp_Library_Path);
    v.Int(20210401, c.Plot_Lineweights);
    v.Int(20210401, c.Plot_Transparency);
    v.Int(20210415, c.Stamp_Random_Tilt);
    v.Int(20211226, c.Open_Output_Folder);
    v.Int(20211226, c.Vector_Dpi_Step);
    v.Int(20220410, c.Plot_Stamp_On);
    v.Int(20220410, c.Pdf_Text_As_Graphics);
    v.Int(20220410, c.Pdf_Lines_Overwrite);
    v.Int(20220410, c.Frame_Loose_Lines);
    v.Int(20220410, c.Frame_All_Blocks);
    v.Int(20220410, c.Frame_Rect_Blocks);
    // A file of version 20220410 ends before this field: the custom paper stays at 841 by 594 and
    // the later options keep what the record held.
    v.Int(20220607, c.Custom_Paper_Width);
    v.Int(20220607, c.Custom_Paper_Height);
    v.Int(20220607, c.Open_Merged_Pdf);
    v.Int(20220615, c.Plot_Outer_Edge);
    for (auto& value : c.Multi_Drawing_Defaults)
        v.Int(20220615, value);
    v.Int(20220615, c.Multi_Drawing_Merge_Mode);
    v.Int(20220712, c.Frame_Exclude_Blank);
    v.Int(20220807, c.Raster_Dpi_Step);
    v.Int(20221004, c.Ctb_Lineweight_Black);
    v.Int(20221004, c.Ctb_Lineweight_Colour);
    v.Int(20221004, c.Stamp_Behind);
    v.Int(20221027, c.Ctb_Lineweight_Blue);
    v.Int(20221101, c.Raster_Dpi);
    v.Int(20221127, c.Pdf_Page_Orientation);
    v.Int(20221127, c.Pdf_Rotate_270);
    v.Text(20230510, c.Last_Plot_Style);
    v.Int(20230527, c.Outer_Frame_Mode);
    v.Real(20230527, c.Outer_Frame_Fixed);
    v.Real(20230527, c.Outer_Frame_Percent);
    v.Int(20230527, c.Frame_Insert_Mode);
    v.Text(20230613, c.Frame_Library_Folder);
    v.Int(20230613, c.Outer_Frame_Root2);
    v.Pairs(20231216, c.Printer_Paper_Keys, c.Printer_Paper_Values);
    v.Int(20250226, c.Signature_Solid_Fill);
    v.Text(20250517, c.Replacement_Font);
    v.Text(20250517, c.Replacement_Big_Font);
    v.Int(20250906, c.Pdf_Layer_Info);
    v.Int(20250911, c.Default_Style_Mode);
    v.Text(20250911, c.Fixed_Default_Style);
    v.Int(20251102, c.Frame_Scale_Modulus);
    v.Int(20251102, c.Frame_Scale_Percent);
    v.Int(20251102, c.Frame_Scale_Text_Position);
}

struct Config_Reader : Versioned_Stream_Reader {
    // A pair is kept only when both texts are non-empty; a count beyond the cap is damage.
    void Pairs(int date, CStringArray& keys, CStringArray& values) {
        int count = 0;
        // An older file has no pairs at this place, so the stream is left untouched for the next
        // field.
        if (version < date || !Read_Int_Value(in, count))
            return;
        if (count > Max_Config_Pairs) {
            // Setting the failbit makes the reads that follow fail too and Read_BPlot_Config
            // return false, so the load treats the file as damaged instead of looping on a wild
            // count.
            in.setstate(std::ios::failbit);
            return;
        }
        for (int i = 0; i < count; ++i) {
            CString key;
            CString value;
            if (!Read_Text_Value(in, key) || !Read_Text_Value(in, value))
                return;
            if (!key.IsEmpty() && !value.IsEmpty()) {
                keys.Add(key);
                values.Add(value);
            }
        }
    }
};

struct Config_Writer : Versioned_Stream_Writer {
    void Pairs(int, const CStringArray& keys, const CStringArray& values) {
        // The shorter list decides, so the count written always matches the pairs that follow even
        // if the two lists differ in length.
        const INT_PTR count = std::min(keys.GetSize(), values.GetSize());
        Write_Int_Value(out, static_cast<int>(count));
        for (INT_PTR i = 0; i < count; ++i) {
            Write_Text_Value(out, keys.GetAt(i));
            Write_Text_Value(out, values.GetAt(i));
        }
    }
};

// Aliases are stored unescaped, one token each; a count beyond the cap is damage.
void Read_Aliases(BPlot_Config& config, std::istream& in) {
    int count = 0;
    if (!Read_Int_Value(in, count))
        return;
    if (count > Max_Config_Aliases) {
        in.setstate(std::ios::failbit);
        return;
    }
    for (int i = 0; i < count; ++i) {
        int number = 0;
        CString alias;
        // A failure in the middle keeps the aliases read so far; the stream stays failed, which
        // the caller sees at the end.
        if (!Read_Int_Value(in, number) || !Read_Ansi_Token(in, alias))
            return;
        // Number and text are added together or not at all, which keeps the two lists aligned by
        // index.
        if (!alias.IsEmpty()) {
            config.Alias_Numbers.push_back(number);
            config.Alias_Texts.Add(alias);
        }
    }
}

// Every alias that makes one token is written, usable as a command name or not, so the file always
// reads back and keeps what the shortcut dialog showed.
void Write_Aliases(const BPlot_Config& config, std::ostream& out) {
    const INT_PTR count =
        std::min(static_cast<INT_PTR>(config.Alias_Numbers.size()), config.Alias_Texts.GetSize());
    // The count stands before the entries, so the storable ones are picked first. With three
    // aliases of which the second cannot be stored, kept is {0, 2} and the file gets the count 2
    // and two entries.
    std::vector<INT_PTR> kept;
    for (INT_PTR i = 0; i < count; ++i) {
        if (Is_Storable_Alias_Text(config.Alias_Texts.GetAt(i)))
            kept.push_back(i);
    }
    Write_Int_Value(out, static_cast<int>(kept.size()));
    for (const INT_PTR i : kept) {
        Write_Int_Value(out, config.Alias_Numbers[static_cast<std::size_t>(i)]);
        Write_Plain_Text_Value(out, config.Alias_Texts.GetAt(i));
    }
}

CString In_User_Data(const wchar_t* name) {
    return host::os::PathJoin(g_User_Data_Folder, CString(name));
}

CString Default_Frame_Folder() {
    return host::os::PathJoin(g_Plugin_Folder, CString(L"Frame"));
}

// True when the path is absolute, longer than the extension and ends with it, without regard to
// case. A relative path would name a file in whatever folder the host runs in.
bool Is_Library_Path(const CString& path, const wchar_t* extension) {
    const CString ext(extension);
    return host::os::IsAbsolutePath(path) && path.GetLength() > ext.GetLength() &&
           path.Right(ext.GetLength()).CompareNoCase(ext) == 0;
}

} // namespace

// Searches from the front, bounded by the shorter list. Reading a file does not remove duplicate
// printers, so the first one wins here, and Set_Config_Pair_Value replaces that same one.
CString BPlot_Config::Config_Pair_Value(const CString& key) const {
    for (INT_PTR i = 0; i < Printer_Paper_Keys.GetSize() && i < Printer_Paper_Values.GetSize(); ++i) {
        if (Printer_Paper_Keys.GetAt(i).CompareNoCase(key) == 0)
            return Printer_Paper_Values.GetAt(i);
    }
    return CString();
}

// An empty value is held in memory, but Config_Reader::Pairs drops pairs with an empty side, so it
// does not outlast a reload.
void BPlot_Config::Set_Config_Pair_Value(const CString& key, const CString& value) {
    for (INT_PTR i = 0; i < Printer_Paper_Keys.GetSize() && i < Printer_Paper_Values.GetSize(); ++i) {
        if (Printer_Paper_Keys.GetAt(i).CompareNoCase(key) == 0) {
            Printer_Paper_Values.SetAt(i, value);
            return;
        }
    }
    Printer_Paper_Keys.Add(key);
    Printer_Paper_Values.Add(value);
}

CString BPlot_Config_Path() {
    return In_User_Data(L"BPlot_Cfg_ACAD.cfg");
}

bool Read_BPlot_Config(BPlot_Config& config, std::istream& in) {
    int version = 0;
    // Without a version nothing after it can be interpreted, so the record is left as it was.
    if (!Read_Int_Value(in, version))
        return false;
    Read_Dwg_Plot_Setting_Block(config.Plot_Defaults, in);
    Read_Aliases(config, in);
    Read_Int_Value(in, config.Single_Plot_Pick_Objects);
    Read_Int_Value(in, config.Merge_Pdf);
    Config_Reader reader{in, version};
    Visit_Config_Fields(config, reader);
    // These checks run even when the stream has failed, so the record ends with absolute library
    // and frame paths in any case. A stored L"Sign.zklib1" without a folder, for example, is
    // replaced by the one in the user data folder.
    if (!Is_Library_Path(config.Sign_Library_Path, L".zklib1"))
        config.Sign_Library_Path = In_User_Data(L"Sign.zklib1");
    if (!Is_Library_Path(config.Stamp_Library_Path, L".zklib2"))
        config.Stamp_Library_Path = In_User_Data(L"Stamp.zklib2");
    if (!host::os::IsAbsolutePath(config.Frame_Library_Folder))
        config.Frame_Library_Folder = Default_Frame_Folder();
    // Only a failed read counts: reaching the end of the data while taking the last value sets
    // eofbit alone and is still success.
    return !in.fail();
}

void Write_BPlot_Config(const BPlot_Config& config, std::ostream& out) {
    Write_Int_Value(out, g_Format_Version);
    Write_Dwg_Plot_Setting_Block(config.Plot_Defaults, out);
    Write_Aliases(config, out);
    Write_Int_Value(out, config.Single_Plot_Pick_Objects);
    Write_Int_Value(out, config.Merge_Pdf);
    Config_Writer writer{out};
    // Config is deduced as const here, which lets the same field list serve reading and writing.
    Visit_Config_Fields(config, writer);
}

void Load_BPlot_Config(BPlot_Config& config) {
    // Set before reading because an older or damaged file may end before these fields.
    config.Sign_Library_Path = In_User_Data(L"Sign.zklib1");
    config.Stamp_Library_Path = In_User_Data(L"Stamp.zklib2");
    config.Frame_Library_Folder = Default_Frame_Folder();
    g_File_Helper.Create_Folder(config.Frame_Library_Folder);
    // Read_Aliases and Config_Reader::Pairs append, so loading again without emptying the lists
    // would double their entries.
    config.Alias_Numbers.clear();
    config.Alias_Texts.RemoveAll();
    config.Printer_Paper_Keys.RemoveAll();
    config.Printer_Paper_Values.RemoveAll();
    Begin_Profile_Write_Reports();
    Begin_Damaged_File_Reports();
    const CString path = BPlot_Config_Path();
    const CString what(L"设置文件");
    std::string bytes;
    const Stored_File_State state = Read_Stored_File(path, Max_Token_File_Bytes, bytes);
    if (state == Stored_File_State::Read) {
        std::istringstream in(bytes);
        // The classic locale keeps the decimal point and digit grouping of the numbers independent
        // of the host's global locale.
        in.imbue(std::locale::classic());
        // What was parsed before the damage stays in the record; the raw bytes are handed on for
        // the report.
        if (!Read_BPlot_Config(config, in))
            Note_Damaged_File(path, what, bytes);
    } else if (state != Stored_File_State::Missing) {
        Note_Unread_File(path, what, state);
    }
    // A file that is there but cannot be read is no first run: its settings are not reset.
    Apply_First_Run_Defaults(config, state != Stored_File_State::Missing);
}

bool Save_BPlot_Config(const BPlot_Config& config, bool report) {
    Checked_Ofstream file(BPlot_Config_Path());
    // The content is gathered in memory only; the file on disk is replaced inside
    // Close_And_Verify_Write.
    Write_BPlot_Config(config, file.Stream());
    return Close_And_Verify_Write(file, report);
}

namespace {

First_Run_Reset g_First_Run_Library_Reset = nullptr;

} // namespace

void Set_First_Run_Library_Reset(First_Run_Reset reset) {
    g_First_Run_Library_Reset = reset;
}

void Apply_First_Run_Defaults(BPlot_Config& config, bool settings_file_found) {
    config.Menubar_On_Pending = false;
    Profile_Lists lists;
    Read_Profile_Ini(lists);
    if (lists.Set_Up_Profiles.IsEmpty() && !settings_file_found) {
        // A reset must be installed before the load to have effect, since the first run is
        // recognised only while no settings file and no recorded profile exist.
        if (g_First_Run_Library_Reset != nullptr)
            g_First_Run_Library_Reset();
        config.Plot_Stamp_On = 0;
        config.Plot_Lineweights = 1;
        // Raises a low step but never lowers one: 10 becomes 43, while 60 stays 60.
        config.Vector_Dpi_Step = std::max(config.Vector_Dpi_Step, 43);
        config.Plot_Defaults.Filter_Percent = 0.0;
        config.Pdf_Lines_Overwrite = 1;
        config.Signature_Solid_Fill = 0;
        // A failure is not reported here; the options still apply to the record in memory.
        Save_BPlot_Config(config, false);
    }
    // Must be asked before Write_Profile_Ini records the current profile, or no profile would ever
    // look new.
    if (!Profile_Key_Known(lists, Profile_Key(g_Host_Year)))
        config.Menubar_On_Pending = true;
    Write_Profile_Ini(lists);
}

// The first entry with the number decides, even when its text is missing from a shorter text list;
// then the result is empty.
CString Command_Alias(int n) {
    const BPlot_Config& config = g_BPlot_Config;
    for (std::size_t i = 0; i < config.Alias_Numbers.size(); ++i) {
        if (config.Alias_Numbers[i] == n)
            return static_cast<INT_PTR>(i) < config.Alias_Texts.GetSize() ? config.Alias_Texts.GetAt(i)
                                                                          : CString();
    }
    return CString();
}
