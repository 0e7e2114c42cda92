/*
 * Builds the PC3 and PMP text that describes an output device and its papers, and writes both into
 * the host's printer folders. Write_Plotter_Config_Files leads the way: it checks the folders,
 * removes the old PC3, looks up a driver, writes the two files and records their paths in
 * g_Saved_Layout_Plot_Config. Both texts open with the same meta block; the PC3 adds the device
 * options, the PMP the media made from papers and margins. Settings are read while the text is
 * built, so they must be in place before the call. The link object at the end offers the same
 * writer to the sheet sets.
 */
#include "plot/plotter_config_files.h"

#include "host/gui/message_box.h"
#include "host/os/path.h"
#include "plot/batch_dialog_services.h"
#include "plot/config_text.h"
#include "plot/plot_settings_context.h"
#include "plot/saved_layout_plot_config.h"
#include "ranges/plotter_config_link.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/file_helper.h"
#include "shell/messages.h"

#include <array>
#include <cstdlib>

namespace {

// The formats that plot through a generated device (all but DWG).
bool Known_Kind(int kind) {
    // An empty base name marks a kind without a generated device. The six-row tables for identity,
    // abilities and driver stems are indexed only after this test, so a kind that gains a base
    // name needs a row in each of them.
    return !Generated_Config_Base(kind).IsEmpty();
}

// The driver identity lines of one kind; null marks a line not written.
struct Identity {
    const char* tag_line;
    const char* driver_type;
    const char* family;
    const char* model;
    const char* localized_family;
    const char* localized_model;
    const char* file_only;
    const char* abilities;
    bool win_names;
    // The platform is read only when this is set, so a row with a null platform must keep it
    // false.
    bool eplot;
    const char* platform;
};

// The row number is the output kind. The stems in Find_Host_Driver and the ability strings in
// Write_Media_Caps use the same order, so rows can only be moved in all three together.
const std::array<Identity, 6> Identities = {{
    {"PDF ePlot - by Autodesk", "3", "Autodesk ePlot", "pdf", "Autodesk ePlot (PDF)", "DWG To PDF", "TRUE",
     "000550055000", false, true, "2,6,2"},
    {"DWF ePlot - by Autodesk", "3", "Autodesk ePlot", "DWF6_ePlot_for_plotting", "Autodesk ePlot (DWF)",
     "DWF6 ePlot", "TRUE", "000550055000", false, true, "2,5,1"},
    {"Raster File Formats - by Autodesk", "0", "Raster File Formats", "jfif", "Raster File Formats",
     "Independent JPEG Group JFIF (JPEG Compression)", "TRUE", "000000055000", false, false, nullptr},
    {"Raster File Formats - by Autodesk", "0", "Raster File Formats", "png", "Raster File Formats",
     "Portable Network Graphics PNG (LZH Compression)", "TRUE", "000000055000", false, false, nullptr},
    {"HPGL/2 - by Autodesk", "0", "HP", "DMSXP7595C", "HP", "DraftMaster SX Plus Sheet Feed 7595C", "FALSE",
     "000550055000", false, false, nullptr},
    {"", "0", "Adobe", "PS10", "Adobe", "Postscript Level 1", "FALSE", "555555555555", true, false, nullptr},
}};

// Used for both files, so the PC3 and its PMP name the same model path, driver and identity. For a
// kind without a generated device only the path lines and the closing lines are written, since
// there is no identity row to read.
void Write_Config_Meta(Config_Text& out, int kind, const CString& model_path, const CString& driver_path) {
    out.Line("PIAFILEVERSION_2.0,PC3VER1");
    out.Line("meta{");
    out.Ansi_Line("user_defined_model_pathname=", model_path);
    out.Text_Line("user_defined_model_basename=", "");
    out.Ansi_Line("driver_pathname=", driver_path);
    out.Text_Line("driver_version=", "1");
    if (Known_Kind(kind)) {
        const Identity& id = Identities[static_cast<std::size_t>(kind)];
        out.Text_Line("driver_tag_line=", id.tag_line);
        out.Line("toolkit_version=1");
        out.Line(std::string("driver_type=") + id.driver_type);
        out.Text_Line("canonical_family_name=", id.family);
        out.Line("show_custom_first=TRUE");
        out.Line("truetype_as_text=TRUE");
        out.Text_Line("canonical_model_name=", id.model);
        out.Text_Line("localized_family_name=", id.localized_family);
        out.Text_Line("localized_model_name=", id.localized_model);
        out.Line(std::string("file_only=") + id.file_only);
        out.Text_Line("model_abilities=", id.abilities);
        out.Text_Line("udm_description=", "");
        if (id.win_names) {
            out.Text_Line("win_device_name=", "");
            out.Text_Line("win_driver_name=", "");
        }
        out.Text_Line("short_net_name=", "");
        out.Text_Line("friendly_net_name=", "");
        if (id.eplot) {
            out.Line("dm_driver_version=0");
            out.Line("default_system_cfg=FALSE");
            out.Text_Line("platform=", id.platform);
            out.Text_Line("locale=", "4B00409");
        }
    }
    out.Text_Line("config_description=", "");
    out.Line("config_autospool=FALSE");
    out.Line("}");
}

// Writes the numbered custom entries of one block.
class Custom_Block {
public:
    // Holds a reference to the text, which must outlive the block. One block serves a whole custom
    // section, because a second one would start numbering at 0 again.
    explicit Custom_Block(Config_Text& out) : m_out(out) {}
    void Flag(const char* name, bool value) { Entry(name, value ? "value=TRUE" : "value=FALSE"); }
    void Number(const char* name, const std::string& value) { Entry(name, "value=" + value); }
    // Strings go through Text_Line, as the entry name does, while flags and numbers are written as
    // plain lines through Entry.
    void Text(const char* name, const char* value) {
        Open(name);
        m_out.Text_Line("value=", value);
        m_out.Line("}");
    }

private:
    void Open(const char* name) {
        // The number rises with each entry written, so the sequence has no gaps whichever branches
        // of Write_Custom_Entries run. The braces opened here are closed by the caller, Text or
        // Entry.
        m_out.Index_Line(m_index++);
        m_out.Text_Line("name=", name);
    }
    void Entry(const char* name, const std::string& value_line) {
        Open(name);
        m_out.Line(value_line);
        m_out.Line("}");
    }
    Config_Text& m_out;
    int m_index = 0;
};

long Background_Colour() {
    const Dwg_Plot_Setting& o = Options_In_Force();
    // Red takes the lowest byte, then green, then blue. White is 255 + 65280 + 16711680 =
    // 16777215, and pure red is 255.
    return static_cast<long>(o.Background_Red) + 256L * o.Background_Green + 65536L * o.Background_Blue;
}

// Besides writing entries this can change g_BPlot_Config, so building a PC3 text, even through
// Pc3_Text, may lower the raster slider. The lowering has to come before raster_dpi is computed:
// with vector step 3 and raster step 5, both resolutions are taken from step 3.
void Write_Custom_Entries(Config_Text& out, int kind, const CString& driver_path) {
    // The raster resolution never exceeds the vector one; the lowered position is kept.
    if (g_BPlot_Config.Raster_Dpi_Step > g_BPlot_Config.Vector_Dpi_Step)
        g_BPlot_Config.Raster_Dpi_Step = g_BPlot_Config.Vector_Dpi_Step;
    const std::string vector_dpi = std::to_string(Slider_To_Dpi(g_BPlot_Config.Vector_Dpi_Step));
    const std::string raster_dpi = std::to_string(Slider_To_Dpi(g_BPlot_Config.Raster_Dpi_Step));
    const std::string colour = std::to_string(Background_Colour());
    const bool text_as_graphics = g_BPlot_Config.Pdf_Text_As_Graphics != 0;
    Custom_Block c(out);
    // Each format has its own set of option names. A format without a case leaves the custom
    // section empty, but its braces are still written by Build_Pc3.
    switch (Format_Of(kind)) {
    case Plot_Format::Pdf: {
        c.Flag("Custom_Raster_Resolution", true);
        c.Flag("Custom_DWF_Resolution", true);
        c.Flag("Custom_Monochrome_Resolution", true);
        c.Flag("Custom_Gradient_Resolution", true);
        c.Number("Hardcopy_Resolution", vector_dpi);
        c.Number("Raster_Limit", raster_dpi);
        c.Number("Monochrome_Raster_Limit", raster_dpi);
        c.Number("Gradient_Limit", raster_dpi);
        // Hosts from 20.1 up to 21.0 get text as geometry whatever the setting says; elsewhere the
        // setting decides.
        c.Flag("All_As_Geometry", text_as_graphics || (g_Host_Version >= 20.1 && g_Host_Version <= 21.0));
        c.Number("Capture", "2");
        c.Number("Resolution", "14");
        c.Flag("Font_Capture", true);
        c.Flag("Include_Layer", g_BPlot_Config.Pdf_Layer_Info != 0);
        CString upper = driver_path;
        upper.MakeUpper();
        // The copy in capitals makes the match independent of case. The name must not stand at
        // position 0, which holds for the full path that Find_Host_Driver returns. Other PDF
        // drivers, such as pdfplot16.hdi, take the short branch.
        if (upper.Find(L"PDFPLOT9.HDI") > 0) {
            c.Flag("Include_Preview", false);
            c.Flag("Thumbnail_And_Preview", false);
            c.Flag("SuperDWF_Opcodes", true);
            c.Flag("Optimized_For_Plotting", true);
            c.Flag("Color_Depth_Control", true);
            c.Number("File_Format", "50");
            c.Flag("Show_Paper_Boundaries", false);
            c.Flag("Convert_DWG_to_DWF", false);
            c.Flag("Include_Measurement", true);
            c.Flag("Include_Scale", true);
            // This is white by the formula of Background_Colour; the background chosen in the
            // settings does not reach the PDF entries.
            c.Number("Background_Color", "16777215");
            c.Number("Format", "0");
        } else {
            c.Flag("View_New_File", false);
        }
        break;
    }
    case Plot_Format::Dwf:
        c.Flag("Custom_Monochrome_Resolution", true);
        c.Flag("Custom_Gradient_Resolution", true);
        c.Flag("Custom_Raster_Resolution", true);
        c.Flag("Custom_DWF_Resolution", true);
        c.Number("Hardcopy_Resolution", vector_dpi);
        c.Number("Raster_Limit", raster_dpi);
        c.Number("Monochrome_Raster_Limit", raster_dpi);
        c.Number("Gradient_Limit", raster_dpi);
        c.Flag("All_As_Geometry", text_as_graphics);
        c.Flag("Include_Preview", false);
        c.Number("Capture", "2");
        c.Flag("Thumbnail_And_Preview", true);
        c.Flag("SuperDWF_Opcodes", true);
        c.Flag("Optimized_For_Plotting", true);
        c.Flag("Font_Capture", true);
        c.Flag("Color_Depth_Control", true);
        c.Number("File_Format", "600");
        c.Flag("Show_Paper_Boundaries", true);
        c.Flag("Convert_DWG_to_DWF", false);
        c.Flag("Include_Measurement", true);
        c.Flag("Include_Scale", true);
        c.Flag("Include_Data_For_Markup", true);
        c.Flag("Include_Layer", true);
        c.Number("Background_Color", colour);
        c.Number("Format", "2");
        c.Number("Resolution", "18");
        break;
    case Plot_Format::Jpg:
        c.Flag("RASTER_CALS_Twist", false);
        c.Flag("RASTER_CALS_Twist_Ability", false);
        c.Number("RASTER_RGB_Back_Color", colour);
        break;
    case Plot_Format::Png:
        // From host version 24.3 on, PNG output is described with other entry names, so the two
        // branches are not interchangeable.
        if (g_Host_Version < 24.3) {
            c.Flag("RASTER_CALS_Twist", false);
            c.Flag("RASTER_CALS_Twist_Ability", false);
            c.Number("RASTER_RGB_Back_Color", colour);
            c.Text("RASTER_IE_Module_Name", "iepngwr70.dll");
            c.Text("RASTER_IE_Compression_Type", "PNG");
            c.Text("RASTER_IE_File_Type", "PNG");
        } else {
            const Dwg_Plot_Setting& o = Options_In_Force();
            // Only pure white counts as transparent: 255, 255, 255 sets both transparency flags,
            // while 254, 255, 255 gives an opaque background. The colour number is written in
            // either case.
            const bool transparent =
                o.Background_Red == 255 && o.Background_Green == 255 && o.Background_Blue == 255;
            c.Flag("RASTER_Transparent_Background", transparent);
            c.Flag("RASTER_CALS_Twist", false);
            c.Flag("RASTER_Transparent_Background_Ability", transparent);
            c.Flag("RRASTER_CALS_Twist_Ability", false);
            c.Number("RASTER_RGB_Back_Color", colour);
            c.Text("RASTER_File_Type", "PNG");
            c.Text("RASTER_Compression_Type", "PNG");
        }
        break;
    // The PLT and EPS entries are constants; neither resolution, colour nor any other setting
    // changes them.
    case Plot_Format::Plt:
        c.Flag("Override_Front_Panel", false);
        c.Number("Gamma_Correction", "1.0");
        c.Number("Print_Quality", "100");
        c.Flag("Merge_Control", false);
        c.Flag("Old_HPGL2_Printer", false);
        c.Number("Optional_RTL_Cmds_Supported", "0");
        c.Number("Optional_HPGL2_Cmds_Supported", "125");
        break;
    case Plot_Format::Eps:
        c.Text("Override_File_Extension", "EPS");
        c.Text("PS_Error_File", "Built In Handler");
        c.Flag("Tokenize_Postscipt_Code", true);
        c.Flag("JPEG_Compression", true);
        c.Flag("CCITT_4_Compression", false);
        c.Flag("CCITT_3_Compression", false);
        c.Flag("RLE_Compression", true);
        c.Flag("PS_Format", false);
        c.Flag("Timers", false);
        c.Flag("EPSF", false);
        c.Flag("WMF", true);
        c.Flag("Delta_Compression", true);
        c.Flag("Control_B_Compression", false);
        c.Flag("Postscript_Error_Handler", true);
        c.Flag("Control_Z", false);
        c.Flag("Control_D", false);
        c.Number("Postscript_Level", "1.0");
        break;
    default:
        break;
    }
}

// Top, bottom, left and right.
struct Margins {
    double top = 0, bottom = 0, left = 0, right = 0;
};

struct Margin_Set {
    Margins landscape;
    Margins portrait;
    // True when the sheet is enlarged by the margins, so the drawing keeps the full paper size;
    // false when the margins are taken out of the paper.
    bool grow = false;
};

// Unequal margins come as eight numbers, four for landscape and then four for portrait, in the
// order top, bottom, left, right. A single margin carries its mode in the sign: 5 enlarges the
// sheet by 5 mm on each side, -5 keeps the sheet and takes 5 mm from inside it, and 0 changes
// nothing.
Margin_Set Current_Margins() {
    const Dwg_Plot_Setting& o = Options_In_Force();
    Margin_Set set;
    if (o.Unequal_Margins != 0) {
        const auto& m = o.Unequal_Margins_Mm;
        set.landscape = {double(m[0]), double(m[1]), double(m[2]), double(m[3])};
        set.portrait = {double(m[4]), double(m[5]), double(m[6]), double(m[7])};
        set.grow = o.Unequal_Margin_Mode == 0;
    } else {
        const double v = std::abs(o.Margin_Mm);
        set.landscape = {v, v, v, v};
        set.portrait = set.landscape;
        set.grow = o.Margin_Mm > 0;
    }
    return set;
}

struct Geometry {
    std::string media_name;
    std::string description_name;
    double w = 0, h = 0, area = 0;
    Margins m;
};

std::string F2(double v) {
    return Fixed(v, 2);
}

// Works out sheet size, printable area and both medium names for one orientation; w and h arrive
// already turned. A 420 x 297 PDF sheet with growing margins of 5 becomes 430 x 307, and its
// printable area stays 420 x 297 = 124740.
Geometry Media_Geometry(int kind, double w, double h, bool grow, Margins m) {
    if (Format_Of(kind) == Plot_Format::Jpg || Format_Of(kind) == Plot_Format::Png) {
        // Raster sizes scale with the resolution, and the margins with them, before any growing.
        // At 150 the factor is 1.5: 420 becomes 630, a margin of 5 becomes 7.5, and the grown
        // width is 645, the same 1.5 times 430. Dividing by 100.0 keeps the fraction.
        const double factor = g_BPlot_Config.Raster_Dpi / 100.0;
        w *= factor;
        h *= factor;
        m = {m.top * factor, m.bottom * factor, m.left * factor, m.right * factor};
    }
    if (grow) {
        w += m.left + m.right;
        h += m.top + m.bottom;
    } else if (w - m.left - m.right <= 0 || h - m.top - m.bottom <= 0) {
        // Margins that would use up the sheet are all dropped, not just the pair at fault. A width
        // of 20 with 10 left and 10 right leaves 0, so the whole sheet becomes printable instead
        // of having an empty or negative area.
        m = {};
    }
    Geometry g;
    g.w = w;
    g.h = h;
    g.m = m;
    g.area = (w - m.left - m.right) * (h - m.top - m.bottom);
    // These names are the keys that tie the PMP sections together, so they are built once here and
    // reused. The example above gives P_(430.00_x_307.00_MM); the description name also holds the
    // printable corners, (5.00,_5.00) and (425.00,_302.00), and the area.
    g.media_name = "P_(" + F2(w) + "_x_" + F2(h) + "_MM)";
    g.description_name = "P_" + F2(w) + "W_x_" + F2(h) + "H_-_(" + F2(m.left) + ",_" + F2(m.bottom) +
                         ")_x_(" + F2(w - m.right) + ",_" + F2(h - m.top) + ")_=" + F2(g.area) + "_MM";
    return g;
}

// One medium of the PMP: its geometry and its paper name.
struct Media_Entry {
    Geometry g;
    CString name;
};

// Each paper gives a landscape medium and, unless it is square, a portrait one whose name ends in
// "T". A 420 x 297 paper named A3 yields A3 and A3T, while a square paper yields one medium with
// the landscape margins. The order of the result sets the numbering in the PMP.
std::vector<Media_Entry> Media_Entries(int kind, const std::vector<Config_Paper>& papers) {
    const Margin_Set set = Current_Margins();
    std::vector<Media_Entry> entries;
    for (const Config_Paper& paper : papers) {
        entries.push_back(
            {Media_Geometry(kind, paper.Long_Side, paper.Short_Side, set.grow, set.landscape), paper.Name});
        if (paper.Long_Side != paper.Short_Side)
            entries.push_back(
                {Media_Geometry(kind, paper.Short_Side, paper.Long_Side, set.grow, set.portrait),
                 paper.Name + CString(L"T")});
    }
    return entries;
}

void Write_Size_Entry(Config_Text& out, int index, const Media_Entry& e) {
    out.Index_Line(index);
    out.Line("caps_type=2");
    out.Text_Line("name=", e.g.media_name);
    out.Ansi_Line("localized_name=", e.name);
    // The link to the matching description entry, whose name must be the identical string.
    out.Text_Line("media_description_name=", e.g.description_name);
    out.Line("media_group=15");
    // Written for the portrait media too; their orientation is already in the swapped width and
    // height.
    out.Line("landscape_mode=TRUE");
    out.Line("}");
}

// Gives the sheet and its printable rectangle as lower left and upper right corners. For the 430 x
// 307 sheet with margins of 5 these are 5.0, 5.0 and 425.0, 302.0. The numbers have one decimal
// here, the names two.
void Write_Description_Entry(Config_Text& out, int index, const Media_Entry& e) {
    const Geometry& g = e.g;
    out.Index_Line(index);
    out.Line("caps_type=2");
    out.Text_Line("name=", g.description_name);
    out.Line("media_bounds_urx=" + Fixed(g.w, 1));
    out.Line("media_bounds_ury=" + Fixed(g.h, 1));
    out.Line("printable_bounds_llx=" + Fixed(g.m.left, 1));
    out.Line("printable_bounds_lly=" + Fixed(g.m.bottom, 1));
    out.Line("printable_bounds_urx=" + Fixed(g.w - g.m.right, 1));
    out.Line("printable_bounds_ury=" + Fixed(g.h - g.m.top, 1));
    out.Line("printable_area=" + Fixed(g.area, 1));
    out.Line("dimensional=TRUE");
    out.Line("}");
}

// Refers back to a size entry by its medium name; Build_Pmp uses it for the paper source of PLT
// and EPS.
void Write_Size_Name_Entry(Config_Text& out, int index, const Media_Entry& e) {
    out.Index_Line(index);
    out.Text_Line("name=", e.g.media_name);
    out.Line("caps_type=2");
    out.Line("}");
}

const char* const Caps_Zeros = "000000000000000000000000000000000000000000000000000";

// Writes the capability strings and the largest sheet the device accepts. PDF takes its limit from
// Largest_Paper_Side and returns early; the other kinds share a fixed limit, and the two raster
// formats add one for the roll height.
void Write_Media_Caps(Config_Text& out, int kind) {
    static const char* const Abilities[] = {"500005500500505555000005550000000550000500000500000",
                                            "500005500500505555000005550000000550000500000500000",
                                            "500505500500505555000005550000000550000500000500555",
                                            "500505500500505555000005550000000550000500000500555",
                                            "555555555555505555000505550000555550000550550500550",
                                            "555555555555505555000055550000555550000550550550555"};
    if (!Known_Kind(kind))
        return;
    out.Text_Line("abilities=", Abilities[kind]);
    out.Text_Line("caps_state=", Caps_Zeros);
    out.Text_Line("ui_owner=", "11111111111111111111110");
    if (Format_Of(kind) == Plot_Format::Pdf) {
        const std::string largest = std::to_string(Largest_Paper_Side) + ".0";
        out.Line("size_max_x=" + largest);
        out.Line("size_max_y=" + largest);
        return;
    }
    out.Line("size_max_x=320000.00000");
    out.Line("size_max_y=320000.00000");
    if (Format_Of(kind) == Plot_Format::Jpg || Format_Of(kind) == Plot_Format::Png)
        out.Line("max_roll_height=320000.00000");
}

// The items of a ";"-separated folder list, empty items skipped.
std::vector<CString> Folder_Items(const CString& list) {
    std::vector<CString> items;
    int start = 0;
    // The loop also runs when start equals the length, as after a closing ";" or for an empty
    // list. That pass yields an empty item, which is skipped.
    while (start <= list.GetLength()) {
        int end = list.Find(L';', start);
        if (end < 0)
            end = list.GetLength();
        const CString item = list.Mid(start, end - start);
        if (!item.IsEmpty())
            items.push_back(item);
        start = end + 1;
    }
    return items;
}

void Report_Write_Failure(const CString& error) {
    Show_Message(error, CString(L"文件执行报错"), MB_OK | MB_ICONINFORMATION);
}

} // namespace

namespace {

// The text is a tree of braces, and the order of lines is its structure. The medium named here is
// a fixed starting sheet of 594 x 420, with area 249480; the real papers are found through the PMP
// path in the meta block.
Config_Text Build_Pc3(int kind, const CString& pmp_path, const CString& driver_path) {
    Config_Text out;
    Write_Config_Meta(out, kind, pmp_path, driver_path);
    for (const char* line : {"media{", "selection_method=2"})
        out.Line(line);
    out.Text_Line("type=", "");
    for (const char* line : {"dm_orientation=1", "actual_printable_bounds_llx=0.0",
                             "actual_printable_bounds_lly=0.0", "actual_printable_bounds_urx=594.0",
                             "actual_printable_bounds_ury=420.0", "number_of_copies=1", "size{"})
        out.Line(line);
    // "毫米" in GBK.
    out.Text_Line("name=", "UserDefinedMetric (594.00 x 420.00\xBA\xC1\xC3\xD7)");
    // The four closing braces before "io{" end media_bounds, media_description, size and media.
    for (const char* line :
         {"group=0", "landscape_mode=TRUE", "longplot_reduction=1.0", "media_description{",
          "printable_bounds_llx=0.0", "printable_bounds_lly=0.0", "printable_bounds_urx=594.0",
          "printable_bounds_ury=420.0", "printable_area=249480.00000", "dimensional=TRUE", "media_bounds{",
          "urx=594.0", "ury=420.0", "}", "}", "}", "}", "io{", "type=2"})
        out.Line(line);
    out.Text_Line("pathname=", "");
    for (const char* line : {"allsysvalid=FALSE", "plot_to_file=TRUE", "}", "res_color_mem{"})
        out.Line(line);
    out.Text_Line("name=", "RGB");
    for (const char* line : {"num_colors=16777216", "color_depth=32", "num_undithered_colors=16777216",
                             "color_system=1", "dm_color=1"})
        out.Line(line);
    // Written for every kind, not only for PDF.
    out.Line(g_BPlot_Config.Pdf_Lines_Overwrite != 0 ? "lines_overwrite=TRUE" : "lines_overwrite=FALSE");
    out.Line("resolution{");
    out.Text_Line("name=", "Default");
    // The two closing braces end resolution and res_color_mem. "custom{" stays open for the
    // entries that follow and is closed after them.
    for (const char* line : {"phys_resolution_x=600.0", "phys_resolution_y=600.0", "addr_resolution_x=1.0",
                             "addr_resolution_y=1.0", "effective_resolution_x=600.0",
                             "effective_resolution_y=600.0", "}", "}", "custom{"})
        out.Line(line);
    Write_Custom_Entries(out, kind, driver_path);
    out.Line("}");
    return out;
}

// All sections are written from one list of entries, so a medium has the same number under size,
// description and size_names. The media section stays open until the end, because the paper source
// belongs inside it.
Config_Text Build_Pmp(int kind, const std::vector<Config_Paper>& papers, const CString& pmp_path,
                      const CString& driver_path) {
    Config_Text out;
    Write_Config_Meta(out, kind, pmp_path, driver_path);
    for (const char* line : {"udm{", "calibration{", "_x=1.0", "_y=1.0", "}", "media{"})
        out.Line(line);
    Write_Media_Caps(out, kind);
    const std::vector<Media_Entry> entries = Media_Entries(kind, papers);
    out.Line("size{");
    for (std::size_t i = 0; i < entries.size(); ++i)
        Write_Size_Entry(out, static_cast<int>(i), entries[i]);
    out.Line("}");
    out.Line("description{");
    for (std::size_t i = 0; i < entries.size(); ++i)
        Write_Description_Entry(out, static_cast<int>(i), entries[i]);
    out.Line("}");
    // Only PLT and EPS describe a paper source, with section names that differ between the two.
    if (Format_Of(kind) == Plot_Format::Plt || Format_Of(kind) == Plot_Format::Eps) {
        out.Line("source{");
        out.Line(Format_Of(kind) == Plot_Format::Plt ? "Manual_Source{" : "SheetSrc{");
        out.Line("caps_type=0");
        out.Line("entry{");
        out.Line(Format_Of(kind) == Plot_Format::Plt ? "Manual_Feed{" : "Standard_Tray{");
        out.Line("size_names{");
        for (std::size_t i = 0; i < entries.size(); ++i)
            Write_Size_Name_Entry(out, static_cast<int>(i), entries[i]);
        // Closes size_names, the feed or tray, entry, the named source and source, in that order.
        for (int i = 0; i < 5; ++i)
            out.Line("}");
    }
    out.Line("}");
    out.Line("}");
    return out;
}

} // namespace

// Gives the same bytes that Write_Pc3 would save, without touching the disk.
std::string Pc3_Text(int kind, const CString& pmp_path, const CString& driver_path) {
    return Build_Pc3(kind, pmp_path, driver_path).Bytes();
}

std::string Pmp_Text(int kind, const std::vector<Config_Paper>& papers, const CString& pmp_path,
                     const CString& driver_path) {
    return Build_Pmp(kind, papers, pmp_path, driver_path).Bytes();
}

// The PMP path is only written into the text, so the PMP need not exist yet.
bool Write_Pc3(int kind, const CString& pc3_path, const CString& pmp_path, const CString& driver_path,
               CString& error) {
    return Build_Pc3(kind, pmp_path, driver_path).Save(pc3_path, error);
}

bool Write_Pmp(int kind, const std::vector<Config_Paper>& papers, const CString& pmp_path,
               const CString& driver_path, CString& error) {
    return Build_Pmp(kind, papers, pmp_path, driver_path).Save(pmp_path, error);
}

// Folder order counts before driver number: the first folder with a match wins, and within it the
// highest number. If the first folder holds pdfplot9.hdi and the second pdfplot16.hdi, the first
// is returned. An empty result means that no driver was found or that the kind has no generated
// device.
CString Find_Host_Driver(int kind) {
    static const wchar_t* const Stems[] = {L"pdfplot", L"dwfplot", L"raster", L"raster", L"hpgl", L"ps"};
    if (!Known_Kind(kind))
        return CString();
    // HPGL drivers are tried from 250 down to 29, the others from 25 down to 8.
    const int high = Format_Of(kind) == Plot_Format::Plt ? 250 : 25;
    const int low = Format_Of(kind) == Plot_Format::Plt ? 29 : 8;
    for (const CString& folder : Folder_Items(g_Driver_Folders)) {
        for (int n = high; n >= low; --n) {
            CString name;
            name.Format(L"%s%d.hdi", Stems[kind], n);
            const CString path = host::os::PathJoin(folder, name);
            if (g_File_Helper.Check_File_Exists(path, false))
                return path;
        }
    }
    return CString();
}

bool Write_Plotter_Config_Files(int kind, const std::vector<Config_Paper>& papers) {
    CString pc3_folder, pmp_folder;
    Printer_Folders(pc3_folder, pmp_folder);
    // The old configuration is searched for below the configuration folder: without an existing
    // folder that search would walk whatever an empty or relative path names.
    if (g_File_Helper.Path_Kind(pc3_folder) != 2 || g_File_Helper.Path_Kind(pmp_folder) != 2 ||
        !host::os::IsAbsolutePath(pc3_folder)) {
        Show_Message(CString(L"未找到可用的打印机配置文件夹，无法生成打印机配置文件 !"),
                     CString(L"文件执行报错"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    const CString base = Generated_Config_Base(kind);
    const CString pc3_name = base.IsEmpty() ? CString() : base + CString(L".pc3");
    const CString pc3_path = host::os::PathJoin(pc3_folder, pc3_name);
    // The search covers subfolders, so an older PC3 of the same name lying deeper is removed as
    // well. An empty name must not reach it.
    if (!pc3_name.IsEmpty())
        g_File_Helper.Delete_Named_File_In_Tree(pc3_folder, pc3_name, false);
    const CString pmp_path =
        base.IsEmpty() ? CString() : host::os::PathJoin(pmp_folder, base + CString(L".pmp"));
    g_File_Helper.Clear_File_Attributes(pc3_path);
    g_File_Helper.Clear_File_Attributes(pmp_path);
    const CString driver = Find_Host_Driver(kind);
    // A kind without a base name always ends here, before anything is written to the empty paths
    // it would have.
    if (driver.IsEmpty()) {
        Show_Message(CString(L"未找到AutoCAD内置打印机的驱动文件 !"), CString(L"文件执行报错"),
                     MB_OK | MB_ICONINFORMATION);
        return false;
    }
    CString error;
    // The PMP is tried only after the PC3 has been saved, so `error` belongs to the first write
    // that failed.
    if (!Write_Pc3(kind, pc3_path, pmp_path, driver, error) ||
        !Write_Pmp(kind, papers, pmp_path, driver, error)) {
        Report_Write_Failure(error);
        return false;
    }
    // Recorded only after both writes have succeeded; after a failure the paths of the last
    // successful run stay in force.
    g_Saved_Layout_Plot_Config.Pc3_Folder = pc3_folder;
    g_Saved_Layout_Plot_Config.Pmp_Folder = pmp_folder;
    g_Saved_Layout_Plot_Config.Pc3_Path = pc3_path;
    g_Saved_Layout_Plot_Config.Pmp_Path = pmp_path;
    return true;
}

// Copies sides and name out of the paper objects, so that the writer does not depend on the list.
// Null entries are skipped, and the result can be shorter than the input.
std::vector<Config_Paper> Config_Papers(const Paper_List& papers) {
    std::vector<Config_Paper> list;
    for (int i = 0; i < papers.GetSize(); ++i) {
        const MyPaper* paper = papers[i];
        if (paper != nullptr)
            list.push_back({paper->Long_Side, paper->Short_Side, paper->Standard_Name()});
    }
    return list;
}

bool Make_Plotter_Config(const Paper_List& papers) {
    // The output format comes from the options in force, while the link below is told the format
    // by its caller.
    return Write_Plotter_Config_Files(Options_In_Force().Output_Format, Config_Papers(papers));
}

namespace {

// The paper assignment of the sheet sets reaches the writer and the layout's device through this.
class Plot_Driver_Config_Link : public Plotter_Config_Link {
public:
    // The object announces itself while it exists and withdraws in its destructor, so no pointer
    // to a destroyed object stays registered.
    Plot_Driver_Config_Link() { Set_Plotter_Config(this); }
    ~Plot_Driver_Config_Link() override { Set_Plotter_Config(nullptr); }
    bool Make_Plotter_Config(int output_kind, const Paper_List& papers) override {
        // Only the kind is taken from the caller; margins and background still come from the
        // options in force.
        return Write_Plotter_Config_Files(output_kind, Config_Papers(papers));
    }
    void Set_Layout_Device(const CString& device) override {
        // The lock is taken before the context and, as locals are destroyed in reverse order,
        // released after it.
        Current_Document_Lock lock;
        Plot_Settings_Context context;
        context.Set_Device(device);
    }
};

// Registration happens during static initialisation, so Set_Plotter_Config must work before the
// globals of other source files are constructed.
Plot_Driver_Config_Link g_Plot_Driver_Config_Link;

} // namespace
