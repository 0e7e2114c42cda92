// Writes the signature and stamp libraries of the end-to-end tests with the libraries' own
// writers:  make_sign_libraries OUT_FOLDER STAMP_PICTURE.png
//   signs_30.zklib1, signs_174.zklib1, signs_200.zklib1  that many enabled signatures "签名001" ...
//   signs_disabled.zklib1   three signatures, all disabled
//   signature_100x50.zklib1 one enabled signature "宽签名" of 100 x 50 without code, person 7
//   persons.zklib1          the persons of sign_persons.dxf: 101 "张三" with code 123456, 102 "李四"
//                           with code 0, 104 "赵六" with code 654321 (103 "王五" is missing)
//   stamps.zklib2           five stamps on the picture: "A章" (registration, 62 x 28, code 111111,
//                           valid to 2025-02-12), "B章" (issue, code 0, valid to 2027-03-01,
//                           disabled), "C章" (project), "D章" (as-built), "E章" (kind 9)

#include "signs/library_files.h"
#include "signs/sign_library.h"
#include "signs/stamp_library.h"

#include <iostream>
#include <string>

namespace {

// A signature of one square outer loop of the size, centred on the origin.
ZK_Sign* Signature(int person, const CString& name, int code, double width, double height, int enabled = 1) {
    auto* sign = new ZK_Sign;
    sign->person_number = person;
    sign->name = name;
    sign->code = code;
    sign->enabled = enabled;
    sign->width = width;
    sign->height = height;
    AcGePoint3dArray outline;
    for (const auto& [x, y] : {std::pair{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}, {-0.5, -0.5}})
        outline.append(AcGePoint3d(x * width, y * height, 0));
    Append_Shape(outline, 1, sign->loops);
    return sign;
}

bool Save(Sign_Library& library, const std::string& path) {
    library.Sort_By_Name();
    return Write_Library_File(CString::FromUtf8(path), library.Content(), false);
}

ZK_Stamp* Stamp(const char* name, int kind, int code, int validity, const CString& picture, int enabled = 1) {
    auto* stamp = new ZK_Stamp;
    stamp->name = CString(name);
    stamp->kind = kind;
    stamp->code = code;
    stamp->validity_date = validity;
    stamp->enabled = enabled;
    stamp->Load_Picture(picture);
    return stamp;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_sign_libraries OUT_FOLDER STAMP_PICTURE.png\n";
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/";
    bool written = true;
    for (int count : {30, 174, 200}) {
        Sign_Library library;
        for (int i = 1; i <= count; ++i) {
            CString name;
            name.Format(L"签名%03d", i);
            library.entries.Add(Signature(i, name, 0, 40, 20));
        }
        written = Save(library, out + "signs_" + std::to_string(count) + ".zklib1") && written;
    }
    Sign_Library disabled;
    for (int i = 1; i <= 3; ++i)
        disabled.entries.Add(
            Signature(i, CString(L"停用") + CString(std::to_string(i).c_str()), 0, 40, 20, 0));
    written = Save(disabled, out + "signs_disabled.zklib1") && written;
    Sign_Library wide;
    wide.entries.Add(Signature(7, CString(L"宽签名"), 0, 100, 50));
    written = Save(wide, out + "signature_100x50.zklib1") && written;
    Sign_Library persons;
    persons.entries.Add(Signature(101, CString(L"张三"), 123456, 40, 20));
    persons.entries.Add(Signature(102, CString(L"李四"), 0, 40, 20));
    persons.entries.Add(Signature(104, CString(L"赵六"), 654321, 40, 20));
    written = Save(persons, out + "persons.zklib1") && written;

    const CString picture = CString::FromUtf8(argv[2]);
    Stamp_Library stamps;
    stamps.entries.Add(Stamp("A章", Registration_Seal, 111111, 20250212, picture));
    stamps.entries.Add(Stamp("B章", Issue_Seal, 0, 20270301, picture, 0));
    stamps.entries.Add(Stamp("C章", Project_Seal, 0, 20270301, picture));
    stamps.entries.Add(Stamp("D章", As_Built_Seal, 0, 20270301, picture));
    stamps.entries.Add(Stamp("E章", 9, 0, 20270301, picture));
    stamps.Sort_By_Name();
    written =
        Write_Library_File(CString::FromUtf8(out + "stamps.zklib2"), stamps.Content(), false) && written;
    if (!written)
        std::cerr << "make_sign_libraries: a library could not be written to " << out << "\n";
    return written ? 0 : 1;
}
