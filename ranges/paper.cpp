/*
 * Turns measured lengths into paper sizes in whole millimetres, names them and keeps lists of
 * them. Lengths pass through Paper_Millimetres, Snap_To_Standard pulls near misses onto the rows
 * of the size tables, and Standard_Name then compares both sides exactly, so a measured size
 * should be snapped before it is named. The tables hold the long side first, and the functions
 * that build a paper from two sides order them the same way. Lists own their papers through plain
 * pointers, so adding hands a paper over and removing a duplicate deletes it. The last functions
 * look for usable printer folders and a PC3 file.
 */
#include "ranges/paper.h"

#include "host/os/files.h"
#include "host/os/find.h"
#include "host/os/path.h"
#include "shell/file_helper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

struct Named_Size {
    int Long_Side;
    int Short_Side;
    const wchar_t* Name;
};

// Sizes with a name of their own: the A and B series and the lengthened sizes with a tag.
constexpr Named_Size Plain_Sizes[] = {
    {210, 148, L"ZK_A5"}, {297, 210, L"ZK_A4"},  {420, 297, L"ZK_A3"},  {594, 420, L"ZK_A2"},
    {841, 594, L"ZK_A1"}, {1189, 841, L"ZK_A0"}, {250, 176, L"ZK_B5"},  {353, 250, L"ZK_B4"},
    {500, 353, L"ZK_B3"}, {707, 500, L"ZK_B2"},  {1000, 707, L"ZK_B1"}, {1414, 1000, L"ZK_B0"},
};

struct Lengthened_Size {
    int Long_Side;
    int Short_Side;
    const wchar_t* Base;
    const wchar_t* Tag;
};

// The lengthened sizes with a tag, in the order of the library's custom names.
constexpr Lengthened_Size Lengthened_Sizes[Lengthened_Name_Count] = {
    {630, 297, L"A3", L"1+1-2"},   {841, 297, L"A3", L"1+1"},     {1051, 297, L"A3", L"1+3-2"},
    {1261, 297, L"A3", L"1+2"},    {1471, 297, L"A3", L"1+5-2"},  {1682, 297, L"A3", L"1+3"},
    {1892, 297, L"A3", L"1+7-2"},  {668, 420, L"A2", L"1+1-8"},   {743, 420, L"A2", L"1+1-4"},
    {817, 420, L"A2", L"1+3-8"},   {891, 420, L"A2", L"1+1-2"},   {965, 420, L"A2", L"1+5-8"},
    {1040, 420, L"A2", L"1+3-4"},  {1115, 420, L"A2", L"1+7-8"},  {1189, 420, L"A2", L"1+1"},
    {1263, 420, L"A2", L"1+9-8"},  {1338, 420, L"A2", L"1+5-4"},  {1412, 420, L"A2", L"1+11-8"},
    {1486, 420, L"A2", L"1+3-2"},  {1560, 420, L"A2", L"1+13-8"}, {1635, 420, L"A2", L"1+7-4"},
    {1709, 420, L"A2", L"1+15-8"}, {1783, 420, L"A2", L"1+2"},    {1857, 420, L"A2", L"1+17-8"},
    {1932, 420, L"A2", L"1+9-4"},  {2006, 420, L"A2", L"1+19-8"}, {2080, 420, L"A2", L"1+5-2"},
    {946, 594, L"A1", L"1+1-8"},   {1051, 594, L"A1", L"1+1-4"},  {1156, 594, L"A1", L"1+3-8"},
    {1261, 594, L"A1", L"1+1-2"},  {1367, 594, L"A1", L"1+5-8"},  {1471, 594, L"A1", L"1+3-4"},
    {1576, 594, L"A1", L"1+7-8"},  {1682, 594, L"A1", L"1+1"},    {1787, 594, L"A1", L"1+9-8"},
    {1892, 594, L"A1", L"1+5-4"},  {1997, 594, L"A1", L"1+11-8"}, {2102, 594, L"A1", L"1+3-2"},
    {1338, 841, L"A0", L"1+1-8"},  {1486, 841, L"A0", L"1+1-4"},  {1635, 841, L"A0", L"1+3-8"},
    {1783, 841, L"A0", L"1+1-2"},  {1932, 841, L"A0", L"1+5-8"},  {2080, 841, L"A0", L"1+3-4"},
    {2229, 841, L"A0", L"1+7-8"},  {2378, 841, L"A0", L"1+1"},
};

// Short sides that name any other long side by their series.
struct Series_Side {
    int Short_Side;
    const wchar_t* Series;
};
constexpr Series_Side Series_Sides[] = {{148, L"A5"}, {176, L"B5"}, {210, L"A4"}, {250, L"B4"},
                                        {297, L"A3"}, {353, L"B3"}, {420, L"A2"}, {500, L"B2"},
                                        {594, L"A1"}, {707, L"B1"}, {841, L"A0"}, {1000, L"B0"}};

struct Size {
    int Long_Side;
    int Short_Side;
};

constexpr Size A_Rows[] = {{210, 148}, {297, 210}, {420, 297}, {594, 420}, {841, 594}, {1189, 841}};
constexpr Size B_Rows[] = {{250, 176}, {353, 250}, {500, 353}, {707, 500}, {1000, 707}, {1414, 1000}};
// The targets of snapping, fewer than the named sizes: 668 x 420 and the other odd eighths of A2
// and A1 have a name in Lengthened_Sizes but no row here, so a size near them is not pulled onto
// them.
constexpr Size Lengthened_Rows[] = {
    {630, 297},  {841, 297},  {1051, 297}, {1261, 297}, {1471, 297}, {1682, 297}, {1892, 297}, {743, 420},
    {891, 420},  {1040, 420}, {1189, 420}, {1338, 420}, {1486, 420}, {1635, 420}, {1783, 420}, {1932, 420},
    {2080, 420}, {1051, 594}, {1261, 594}, {1471, 594}, {1682, 594}, {1892, 594}, {2102, 594}, {1338, 841},
    {1486, 841}, {1635, 841}, {1783, 841}, {1932, 841}, {2080, 841}, {2229, 841}, {2378, 841}};

constexpr Size Standard_Papers[Standard_Paper_Count] = {
    {297, 210},  {420, 297},  {594, 420},  {841, 594},  {1189, 841}, {743, 420},  {891, 420},
    {1040, 420}, {1189, 420}, {1051, 594}, {1261, 594}, {1471, 594}, {1682, 594}, {1338, 841},
    {1486, 841}, {1635, 841}, {1783, 841}, {1932, 841}, {2080, 841}, {2229, 841}, {2378, 841}};

// The deviation as a fraction of the target: 300 against 297 is 0.0101, just outside a tolerance
// of 0.01.
double Relative(int value, int target) {
    return std::fabs(static_cast<double>(value) - target) / target;
}

double Absolute(int value, int target) {
    return std::fabs(static_cast<double>(value) - target);
}

// Creates the folder when it can. The result of CreateDirectory is not used because it also fails
// for a folder that exists already; the attributes read afterwards decide.
bool Folder_Usable(const CString& folder) {
    CreateDirectory(folder);
    const DWORD attributes = GetFileAttributes(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Tries the entries in order and stops at the first usable one, so later entries are neither
// tested nor created.
CString First_Usable_Folder(const CString& list) {
    CString remaining = list;
    while (!remaining.IsEmpty()) {
        const int separator = remaining.Find(L';');
        CString item;
        if (separator > 0) {
            item = remaining.Left(separator);
            remaining = remaining.Mid(separator + 1);
        } else {
            item = remaining;
            remaining.Empty();
        }
        if (Folder_Usable(item))
            return item;
    }
    return list;
}

} // namespace

// Goes from the most specific form to the most general and looks at the sides alone, not at
// Standard: 420 x 297 is ZK_A3, 630 x 297 is ZK_A3_Plus_1+1-2, 1003 x 594 is ZK_A1_Plus_1003 and
// 500 x 300 is ZK_500x300.
CString MyPaper::Standard_Name() const {
    for (const Named_Size& size : Plain_Sizes) {
        if (size.Long_Side == Long_Side && size.Short_Side == Short_Side)
            return CString(size.Name);
    }
    for (const Lengthened_Size& size : Lengthened_Sizes) {
        if (size.Long_Side == Long_Side && size.Short_Side == Short_Side) {
            CString name;
            name.Format(L"ZK_%s_Plus_%s", size.Base, size.Tag);
            return name;
        }
    }
    CString name;
    for (const Series_Side& series : Series_Sides) {
        if (series.Short_Side == Short_Side) {
            name.Format(L"ZK_%s_Plus_%d", series.Series, Long_Side);
            return name;
        }
    }
    name.Format(L"ZK_%dx%d", Long_Side, Short_Side);
    return name;
}

// The order of the steps matters: whole A and B rows first, then the short side alone, then the
// lengthened rows, which see the sides as the short-side step left them. For example 424 x 299 is
// within 1% of A3 on both sides and becomes 420 x 297 at once.
void MyPaper::Snap_To_Standard() {
    Standard = false;
    for (const Size& row : A_Rows) {
        if (Relative(Long_Side, row.Long_Side) < 0.01 && Relative(Short_Side, row.Short_Side) < 0.01) {
            Long_Side = row.Long_Side;
            Short_Side = row.Short_Side;
            Standard = true;
            return;
        }
    }
    for (const Size& row : B_Rows) {
        // The 4 mm limit only bites at the 1414 side, where 0.3% would allow 4.2 mm.
        if (Relative(Long_Side, row.Long_Side) < 0.003 && Relative(Short_Side, row.Short_Side) < 0.003 &&
            Absolute(Long_Side, row.Long_Side) < 4 && Absolute(Short_Side, row.Short_Side) < 4) {
            Long_Side = row.Long_Side;
            Short_Side = row.Short_Side;
            Standard = true;
            return;
        }
    }
    // A short side that is almost standard becomes standard, the long side keeping the proportions.
    const auto snap_short = [this](int side, double tolerance) {
        // The standard short sides lie much further apart than the tolerances, so at most one of
        // them matches. A paper of 1010 x 598 becomes 1003 x 594 and, with no row for it, stays
        // not standard.
        if (Relative(Short_Side, side) < tolerance) {
            // Must come before Short_Side is overwritten, since the proportion is taken from the
            // measured side.
            Long_Side = Paper_Millimetres(static_cast<double>(side) / Short_Side * Long_Side);
            Short_Side = side;
        }
    };
    for (int side : {148, 210, 297, 420, 594, 841})
        snap_short(side, 0.01);
    for (int side : {176, 250, 353, 500, 707, 1000})
        snap_short(side, 0.003);
    // The short-side step can bring a paper into reach of a row: 848 x 299 is 7 mm off 841, but it
    // has become 842 x 297 by now and so matches 841 x 297.
    for (const Size& row : Lengthened_Rows) {
        // On the long rows the 6 mm limit decides, as 0.6% of 2378 would allow 14 mm.
        if (Relative(Long_Side, row.Long_Side) < 0.006 && Relative(Short_Side, row.Short_Side) < 0.006 &&
            Absolute(Long_Side, row.Long_Side) < 6 && Absolute(Short_Side, row.Short_Side) < 6) {
            Long_Side = row.Long_Side;
            Short_Side = row.Short_Side;
            Standard = true;
            return;
        }
    }
}

// Does not look for papers that are listed already; a second call on the same list adds them all
// again.
void Add_Standard_Papers(Paper_List& papers) {
    for (const Size& size : Standard_Papers) {
        auto* paper = new MyPaper(size.Long_Side, size.Short_Side);
        paper->Standard = true;
        papers.Add(paper);
    }
}

void Paper_Size_By_Type(int type, double width, double height, int& long_side, int& short_side) {
    int first = 297;
    int second = 210;
    // A_Rows begins with A5, hence the offset of one: type 0 takes row 1, 297 x 210.
    if (type >= 0 && type <= 4) {
        first = A_Rows[type + 1].Long_Side;
        second = A_Rows[type + 1].Short_Side;
    } else if (type >= 5 && type <= 9) {
        // Type 5 takes row 1 as well, but only its short side. Type 6 with a range of 2000 x 1000
        // gives 2000 / 1000 * 297 = 594, so the paper is 594 x 297.
        second = A_Rows[type - 4].Short_Side;
        const double smaller = std::min(width, height);
        const double larger = std::max(width, height);
        // A range without extent in one direction has no proportions; the long side then stays at
        // the initial 297.
        if (smaller > 0.0)
            first = Paper_Millimetres(larger / smaller * second);
    }
    MyPaper paper(std::max(first, second), std::min(first, second));
    paper.Snap_To_Standard();
    long_side = paper.Long_Side;
    short_side = paper.Short_Side;
}

bool Paper_From_Frame_Size(double e, double f, MyPaper& paper) {
    // The negated comparisons also turn away values that are not a number. Infinity has to be
    // refused here because dividing it by 10 never brings it down, and the loops below would not
    // end.
    if (!(e > 1e-5) || !(f > 1e-5) || !std::isfinite(e) || !std::isfinite(f))
        return false;
    double long_side = std::max(e, f);
    double short_side = std::min(e, f);
    while (short_side < 100.0) {
        long_side *= 10.0;
        short_side *= 10.0;
    }
    // A frame of 42000 x 29700 takes two turns here and ends as 420 x 297.
    while (short_side > 1000.0) {
        long_side /= 10.0;
        short_side /= 10.0;
    }
    // This may push the short side below 100 again: 8000 x 150 ends as 800 x 15.
    while (long_side > Largest_Paper_Side) {
        long_side /= 10.0;
        short_side /= 10.0;
    }
    // The sides are only rounded, not snapped, and Standard keeps the value it had.
    paper.Long_Side = Paper_Millimetres(long_side);
    paper.Short_Side = Paper_Millimetres(short_side);
    return true;
}

MyPaper* Find_Paper_By_Name(const Paper_List& papers, const CString& name) {
    for (INT_PTR i = 0; i < papers.GetSize(); ++i) {
        MyPaper* paper = papers.GetAt(i);
        // The name is worked out from the sides for each paper, so a changed size is found under
        // its new name. The list still owns the paper that is returned.
        if (paper != nullptr && paper->Standard_Name().CompareNoCase(name) == 0)
            return paper;
    }
    return nullptr;
}

// The sides are snapped before the search, so 299 and 424 find a listed A3. The new paper is held
// by a unique_ptr until it is known to be missing, which deletes it when a listed one is returned.
MyPaper* Find_Or_Add_Paper(Paper_List& papers, int first_side, int second_side, bool& added) {
    auto paper =
        std::make_unique<MyPaper>(std::max(first_side, second_side), std::min(first_side, second_side));
    paper->Snap_To_Standard();
    for (INT_PTR i = 0; i < papers.GetSize(); ++i) {
        MyPaper* listed = papers.GetAt(i);
        if (listed != nullptr && listed->Long_Side == paper->Long_Side &&
            listed->Short_Side == paper->Short_Side) {
            added = false;
            return listed;
        }
    }
    added = true;
    // From here on the list owns the paper, and the caller must not delete the result.
    MyPaper* result = paper.release();
    papers.Add(result);
    return result;
}

void Add_Snapped_Paper(Paper_List& papers, MyPaper* paper) {
    if (paper == nullptr)
        return;
    paper->Snap_To_Standard();
    papers.Add(paper);
}

void Remove_Duplicate_Papers(Paper_List& papers) {
    // The first paper of each size is kept, in its place: one pass, the sizes met kept aside.
    std::set<std::pair<int, int>> sizes;
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < papers.GetSize(); ++i) {
        MyPaper* paper = papers.GetAt(i);
        // Null entries are kept and not counted as a size. A deleted paper must not be used by
        // anyone who still holds its pointer.
        if (paper != nullptr && !sizes.emplace(paper->Long_Side, paper->Short_Side).second) {
            delete paper;
            continue;
        }
        // The write position never passes the read position, so no unread entry is overwritten.
        papers.SetAt(kept++, paper);
    }
    // Cuts off the tail, whose pointers have been moved forward or deleted.
    papers.SetSize(kept);
}

// The names are built once, at the first call, so the reference stays valid for later use. An
// index out of range gives an empty name.
const CString& Lengthened_Internal_Name(int index) {
    static const std::vector<CString> names = [] {
        std::vector<CString> list;
        for (const Lengthened_Size& size : Lengthened_Sizes) {
            CString name;
            name.Format(L"ZK_%s_Plus_%s", size.Base, size.Tag);
            list.push_back(name);
        }
        return list;
    }();
    static const CString none;
    return index >= 0 && index < Lengthened_Name_Count ? names[static_cast<std::size_t>(index)] : none;
}

// Both limits are themselves allowed: a side of exactly 5080 is not too large, and one of exactly
// 50 is not too small.
bool Paper_Too_Large(const MyPaper& paper) {
    return paper.Long_Side > Largest_Paper_Side || paper.Short_Side > Largest_Paper_Side;
}

bool Paper_Too_Small(const MyPaper& paper) {
    return paper.Long_Side < Smallest_Paper_Side || paper.Short_Side < Smallest_Paper_Side;
}

int Paper_Millimetres(double millimetres) {
    // Written as a negation so that a value that is not a number ends here too.
    if (!(millimetres >= 0.5))
        return 1;
    // Has to come before the cast, because converting a double that does not fit into an int is
    // undefined.
    if (!(millimetres < Largest_Paper_Millimetres))
        return Largest_Paper_Millimetres;
    return static_cast<int>(std::floor(millimetres + 0.5));
}

int Whole_Paper_Side(double millimetres) {
    // 296.9 gives 296, while 0.9 is cut to 0 and then raised to 1.
    return Paper_Millimetres(std::trunc(millimetres));
}

bool Beyond_Any_Paper(double millimetres) {
    return !(millimetres <= Largest_Paper_Millimetres);
}

bool Paper_Sides_At_Scale(double width, double height, double scale, int& first_side, int& second_side) {
    // The scale is tested first, so the divisions never see zero. At scale 100 a width of 42000
    // gives a side of 420.
    if (!(scale > 0.0) || Beyond_Any_Paper(width / scale) || Beyond_Any_Paper(height / scale))
        return false;
    first_side = Paper_Millimetres(width / scale);
    second_side = Paper_Millimetres(height / scale);
    return true;
}

void Printer_Folders(CString& config_folder, CString& desc_folder) {
    config_folder = First_Usable_Folder(g_Printer_Config_Dirs);
    desc_folder = First_Usable_Folder(g_Printer_Desc_Dirs);
}

// The prefix must be in upper case already, as it is compared with the upper-cased name. The path
// gets the name in its own spelling and is left alone when nothing matches.
bool Find_Pc3_By_Prefix(const CString& folder, const CString& prefix, CString& path) {
    WIN32_FIND_DATA data{};
    const CString pattern = host::os::PathJoin(folder, CString(L"*"));
    HANDLE search = FindFirstFile(pattern, &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool found = false;
    do {
        // In a do-while loop this jumps to the condition, so the search still moves on to the next
        // file.
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        CString name(data.cFileName);
        CString upper = name;
        upper.MakeUpper();
        if (upper.Find(prefix) == 0 && upper.Find(L".PC3", 1) >= 1) {
            path = host::os::PathJoin(folder, name);
            found = true;
            break;
        }
    } while (FindNextFile(search, &data));
    FindClose(search);
    return found;
}
