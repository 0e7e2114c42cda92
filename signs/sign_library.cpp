#include "signs/sign_library.h"

#include "host/gui/dc/cdc.h"
#include "host/gui/dc/gdi_objects.h"
#include "host/gui/message_box.h"
#include "shell/checked_ofstream.h"
#include "shell/messages.h"
#include "shell/token_file.h"
#include "signs/library_entries.h"
#include "signs/library_files.h"
#include "signs/stored_code.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <vector>

Sign_Library g_Sign_Library;
int g_Sign_Library_Generation = 0;

namespace {

// The fewest bytes a loop (three values and their line ends) and a point line take in a file.
constexpr std::streamoff Min_Loop_Bytes = 6;
constexpr std::streamoff Min_Point_Bytes = 4;

std::streamoff Remaining(std::istream& in, std::streamoff data_end) {
    const std::streamoff at = in.tellg();
    return at < 0 ? 0 : std::max<std::streamoff>(data_end - at, 0);
}

} // namespace

bool MyShape::Read(std::istream& in, std::streamoff data_end) {
    xs.removeAll();
    ys.removeAll();
    int version = 0;
    int count = 0;
    if (!Read_Int_Value(in, version) || !Read_Int_Value(in, kind) || !Read_Int_Value(in, count))
        return false;
    if (count < 0 || count > Max_Sign_Vertices || count > Remaining(in, data_end) / Min_Point_Bytes)
        return false;
    for (int i = 0; i < count; ++i) {
        double x = 0.0;
        double y = 0.0;
        if (!Read_Real_Value(in, x) || !Read_Real_Value(in, y))
            return false;
        xs.append(x);
        ys.append(y);
    }
    return true;
}

void MyShape::Write(std::ostream& out) const {
    Write_Int_Value(out, g_Format_Version);
    Write_Int_Value(out, kind);
    const int count = std::min(xs.length(), ys.length());
    Write_Int_Value(out, count);
    for (int i = 0; i < count; ++i)
        out << xs[i] << "   " << ys[i] << '\n';
}

ZK_Sign::~ZK_Sign() {
    Clear_Loops();
}

void ZK_Sign::Clear_Loops() {
    for (INT_PTR i = 0; i < loops.GetSize(); ++i)
        delete loops.GetAt(i);
    loops.RemoveAll();
}

void ZK_Sign::Get_Entity_Geometry(AcArray<int>& sizes, AcGePoint3dArray& vertices) const {
    sizes.removeAll();
    vertices.removeAll();
    for (INT_PTR i = 0; i < loops.GetSize(); ++i) {
        const MyShape* loop = loops.GetAt(i);
        const int count = std::min(loop->xs.length(), loop->ys.length());
        if (count < 1)
            continue;
        sizes.append(loop->kind == 0 ? -count : count);
        for (int k = 0; k < count; ++k)
            vertices.append(AcGePoint3d(loop->xs[k], loop->ys[k], 0.0));
    }
}

void ZK_Sign::Paint_Preview(CDC& dc, const RECT& rect) const {
    if (loops.IsEmpty())
        return;
    const COLORREF ground = RGB(192, 192, 192);
    dc.FillSolidRect(&rect, ground);
    double largest_x = 0.0;
    double largest_y = 0.0;
    for (INT_PTR i = 0; i < loops.GetSize(); ++i) {
        const MyShape* loop = loops.GetAt(i);
        for (int k = 0; k < loop->xs.length(); ++k)
            largest_x = std::max(largest_x, std::fabs(loop->xs[k]));
        for (int k = 0; k < loop->ys.length(); ++k)
            largest_y = std::max(largest_y, std::fabs(loop->ys[k]));
    }
    if (largest_x == 0.0 && largest_y == 0.0)
        return;
    const double width = rect.right - rect.left;
    const double height = rect.bottom - rect.top;
    const double unbounded = std::numeric_limits<double>::infinity();
    const double scale = std::min(largest_x > 0.0 ? width / largest_x / 2.2 : unbounded,
                                  largest_y > 0.0 ? height / largest_y / 2.2 : unbounded);
    const int cx = static_cast<int>(rect.left + width * 0.5);
    const int cy = static_cast<int>(rect.top + height * 0.5);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old_pen = dc.SelectObject(&pen);
    for (INT_PTR i = 0; i < loops.GetSize(); ++i) {
        const MyShape* loop = loops.GetAt(i);
        const int count = std::min(loop->xs.length(), loop->ys.length());
        if (count < 1)
            continue;
        std::vector<POINT> points(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k)
            points[static_cast<std::size_t>(k)] = {static_cast<LONG>(cx + scale * loop->xs[k]),
                                                   static_cast<LONG>(cy - scale * loop->ys[k])};
        for (int k = 0; k < count; ++k) {
            const POINT& from = points[static_cast<std::size_t>(k)];
            const POINT& to = points[static_cast<std::size_t>((k + 1) % count)];
            dc.MoveTo(from.x, from.y);
            dc.LineTo(to.x, to.y);
        }
        CBrush brush(loop->kind != 0 ? RGB(0, 76, 0) : ground);
        CBrush* old_brush = dc.SelectObject(&brush);
        dc.Polygon(points.data(), count);
        dc.SelectObject(old_brush);
    }
    dc.SelectObject(old_pen);
}

bool ZK_Sign::Read(std::istream& in, std::streamoff data_end) {
    Clear_Loops();
    int version = 0;
    int count = 0;
    if (!Read_Int_Value(in, version) || !Read_Int_Value(in, count))
        return false;
    if (count < 0 || count > Max_Sign_Loops || count > Remaining(in, data_end) / Min_Loop_Bytes)
        return false;
    int vertices = 0;
    for (int i = 0; i < count; ++i) {
        auto* loop = new MyShape;
        loops.Add(loop);
        if (!loop->Read(in, data_end))
            return false;
        vertices += loop->xs.length();
        if (vertices > Max_Sign_Vertices)
            return false;
    }
    int stored_code = 0;
    if (!Read_Real_Value(in, width) || !Read_Real_Value(in, height) || !Read_Int_Value(in, person_number) ||
        !Read_Text_Value(in, name) || !Read_Int_Value(in, stored_code) || !Read_Int_Value(in, start_date) ||
        !Read_Int_Value(in, end_date) || !Read_Int_Value(in, reserved) || !Read_Int_Value(in, enabled))
        return false;
    code = Decode_Stored_Code(stored_code);
    return true;
}

void ZK_Sign::Write(std::ostream& out) const {
    Write_Int_Value(out, g_Format_Version);
    Write_Int_Value(out, static_cast<int>(loops.GetSize()));
    for (INT_PTR i = 0; i < loops.GetSize(); ++i)
        loops.GetAt(i)->Write(out);
    Write_Real_Value(out, width);
    Write_Real_Value(out, height);
    Write_Int_Value(out, person_number);
    Write_Text_Value(out, name);
    Write_Int_Value(out, Encode_Stored_Code(code));
    Write_Int_Value(out, start_date);
    Write_Int_Value(out, end_date);
    Write_Int_Value(out, reserved);
    Write_Int_Value(out, enabled);
}

void Append_Shape(const AcGePoint3dArray& points, int kind, CTypedPtrArray<CObArray, MyShape*>& shapes) {
    auto* shape = new MyShape;
    shape->kind = kind;
    for (int i = 0; i < points.length(); ++i) {
        shape->xs.append(points[i].x);
        shape->ys.append(points[i].y);
    }
    shapes.Add(shape);
}

Sign_Library::~Sign_Library() {
    Clear();
}

void Sign_Library::Clear() {
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        delete entries.GetAt(i);
    entries.RemoveAll();
}

ZK_Sign* Sign_Library::Find_By_Person(int person_number) const {
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        if (entries.GetAt(i)->person_number == person_number)
            return entries.GetAt(i);
    }
    return nullptr;
}

void Sign_Library::Read(const CString& path, bool ask) {
    if (!ask) {
        Clear();
    } else if (!entries.IsEmpty()) {
        if (Show_Message(CString(L"原签名库信息是否保留 ？"), CString(L"Zenkor"),
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
            Clear();
    }
    Read_Library(path, CString(L"签名库文件"),
                 [this](const std::string& content) { return Read_Content(content); });
}

bool Sign_Library::Read_Content(const std::string& content) {
    std::istringstream in(content);
    in.imbue(std::locale::classic());
    const auto data_end = static_cast<std::streamoff>(content.size());
    int version = 0;
    int stored_code = 0;
    int count = 0;
    if (!Read_Int_Value(in, version) || !Read_Int_Value(in, stored_code))
        return false;
    library_code = Decode_Stored_Code(stored_code);
    if (!Read_Int_Value(in, count) || count < 0 || count > Max_Sign_Records)
        return false;
    bool whole = true;
    for (int i = 0; i < count; ++i) {
        auto* sign = new ZK_Sign;
        if (!sign->Read(in, data_end)) {
            delete sign;
            return false;
        }
        if (!Is_Valid_Code(sign->code)) {
            whole = false;
            delete sign;
        } else if (Find_By_Person(sign->person_number) != nullptr) {
            delete sign;
        } else {
            entries.Add(sign);
        }
    }
    return whole;
}

std::string Sign_Library::Content() const {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    Write_Int_Value(out, g_Format_Version);
    Write_Int_Value(out, Encode_Stored_Code(library_code));
    Write_Int_Value(out, static_cast<int>(entries.GetSize()));
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        entries.GetAt(i)->Write(out);
    return With_Crlf(out.str());
}

bool Sign_Library::Write(const CString& path) {
    Sort_By_Name();
    return Write_Library_File(path, Content(), true);
}

void Sign_Library::Sort_By_Name() {
    Sort_Entries_By_Name(entries);
}

void Sign_Library::Remove_At(INT_PTR index) {
    Delete_Entry_At(entries, index);
}
