/*
 * Turns signatures into library text and back, and keeps the library's entries in memory.
 * Sign_Library::Read_Content walks the text once through one stream, and each ZK_Sign reads its
 * MyShape loops from that same stream, so the order of reads must match the order of writes in
 * Content and the Write methods. A count is checked against a fixed limit and, for loops and
 * points, against the bytes left before its items are read. The lists hold plain pointers, which
 * their owners delete.
 */
#include "signs/sign_library.h"

#include "shell/token_file.h"
#include "signs/library_entries.h"
#include "signs/stored_code.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace {

// The fewest bytes a loop (three values and their line ends) and a point line take in a file.
constexpr std::streamoff Min_Loop_Bytes = 6;
// The shortest point line is "0 0" and its line end, 4 bytes; a loop without points is three
// one-digit lines, 6 bytes.
constexpr std::streamoff Min_Point_Bytes = 4;

// Bytes between the read position and the end of the data. A failed stream reports position -1 and
// gives 0 here, so a positive count checked against it is refused.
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
    // With 40 bytes left at most 40 / 4 = 10 points are accepted, so a damaged count is caught
    // before the loop starts filling the arrays.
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

// The count is the shorter of the two coordinate arrays and equals the point lines that follow,
// which keeps the next record aligned when the file is read back.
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
    // Removing pointers from the list does not free what they point to, so each loop is deleted
    // first.
    for (INT_PTR i = 0; i < loops.GetSize(); ++i)
        delete loops.GetAt(i);
    loops.RemoveAll();
}

// Flattens the loops into one vertex list, with sizes telling where each loop ends. An outer loop
// of 5 points followed by a hole of 4 gives sizes 5 and -4 and nine vertices.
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
        // The loop joins the list before it is read, so on a failed read the signature still owns
        // it and its destructor frees it.
        loops.Add(loop);
        if (!loop->Read(in, data_end))
            return false;
        // Each loop obeys the vertex limit alone, but the limit also holds for their sum: loops of
        // 20000 and 15000 points pass one by one and fail together at 35000.
        vertices += loop->xs.length();
        if (vertices > Max_Sign_Vertices)
            return false;
    }
    int stored_code = 0;
    if (!Read_Real_Value(in, width) || !Read_Real_Value(in, height) || !Read_Int_Value(in, person_number) ||
        !Read_Text_Value(in, name) || !Read_Int_Value(in, stored_code) || !Read_Int_Value(in, start_date) ||
        !Read_Int_Value(in, end_date) || !Read_Int_Value(in, reserved) || !Read_Int_Value(in, enabled))
        return false;
    // The code is decoded only after the last field was read, so a record cut short keeps its
    // earlier code.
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

// The list receives a bare pointer; whoever owns the list must delete the shape, as Clear_Loops
// does for a signature.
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

// The result still belongs to the library and is valid only until that entry is removed or the
// library is cleared.
ZK_Sign* Sign_Library::Find_By_Person(int person_number) const {
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        if (entries.GetAt(i)->person_number == person_number)
            return entries.GetAt(i);
    }
    return nullptr;
}

// Appends to whatever entries are present, so these win over records with the same person number.
// After damage the records read so far stay in the list although the result is false.
bool Sign_Library::Read_Content(const std::string& content) {
    std::istringstream in(content);
    // The classic locale keeps the decimal sign a point and leaves out digit grouping, whatever
    // locale the program runs in; Content sets the same.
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
        // Such a record was read to its end, so the stream stands at the next one and reading can
        // go on; only the result turns false. A repeated person number is dropped without changing
        // the result.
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
    // The text is built with bare line feeds and gets its CR LF ends in one step here.
    return With_Crlf(out.str());
}

void Sign_Library::Sort_By_Name() {
    Sort_Entries_By_Name(entries);
}

void Sign_Library::Remove_At(INT_PTR index) {
    Delete_Entry_At(entries, index);
}
