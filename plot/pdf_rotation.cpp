/*
 * Turns a plotted PDF in place: the bytes are read whole, patched in memory at equal length and
 * written back. Rotate_Pdf_Pages drives this and turns to the PDF add-in when a page marker exists
 * but the patch comes back empty. Between these functions an empty string means failure, which is
 * unambiguous because a successful read holds at least 21 bytes.
 */
#include "plot/pdf_rotation.h"

#include "host/ed/aced.h"
#include "host/gui/message_box.h"
#include "host/os/cfile.h"
#include "host/os/safe_file.h"
#include "plot/pdf_merge.h"
#include "shell/file_helper.h"
#include "shell/messages.h"

namespace {

// The trailing space keeps "/Type /Pages", the page tree node, from matching.
constexpr std::string_view Page_Marker = " /Type /Page ";
// The largest file read whole to be turned: far beyond one plotted page.
constexpr ULONGLONG Max_Pdf_Bytes = 1ULL << 31;

} // namespace

std::string Read_Whole_File(const CString& path) {
    CFile in;
    if (!in.Open(path.GetString(), CFile::modeRead | CFile::typeBinary))
        return std::string();
    const ULONGLONG size = in.GetLength();
    // The upper limit also fits the 32-bit UINT that Read takes, so the cast below cuts nothing
    // off.
    if (size <= 20 || size > Max_Pdf_Bytes)
        return std::string();
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (in.Read(bytes.data(), static_cast<UINT>(size)) != size)
        return std::string();
    return bytes;
}

std::string Patch_Pdf_Rotation(const std::string& bytes, int angle) {
    const std::size_t n = bytes.size();
    std::size_t marker = std::string::npos;
    // Never in the first 20 bytes, never starting in the last 20.
    for (std::size_t i = 20; i + 21 <= n; ++i) {
        if (bytes.compare(i, Page_Marker.size(), Page_Marker) == 0) {
            marker = i;
            break;
        }
    }
    if (marker == std::string::npos)
        return std::string();
    const std::string entry = angle == 90 ? "/Rotate 90" : "/Rotate 270";
    // Only spaces inside this page object may go: beyond its "endobj" lie other objects and streams.
    std::size_t object_end = bytes.find("endobj", marker);
    if (object_end == std::string::npos)
        object_end = n - 1;
    std::string out;
    out.reserve(n);
    out.append(bytes, 0, marker);
    out.append(entry);
    std::size_t dropped = 0;
    // Each dropped space pays for one byte of the entry: 10 for "/Rotate 90", 11 for "/Rotate
    // 270". A space before a name can go because "/" itself starts a new token in PDF.
    for (std::size_t k = marker; k < n; ++k) {
        const bool droppable =
            dropped < entry.size() && k < object_end && k + 1 < n && bytes[k] == ' ' && bytes[k + 1] == '/';
        if (droppable) {
            ++dropped;
            continue;
        }
        out.push_back(bytes[k]);
    }
    if (dropped < entry.size())
        return std::string();
    return out;
}

bool Rotate_Pdf_Pages(const CString& path, int angle) {
    const std::string bytes = Read_Whole_File(path);
    if (bytes.empty())
        return false;
    // Patch_Pdf_Rotation returns empty for a missing marker and for too few spaces alike. Testing
    // the marker here, with the same bounds, leaves the add-in for the second case.
    const std::size_t marker = bytes.find(Page_Marker, 20);
    if (marker == std::string::npos || marker + 21 > bytes.size())
        return false;
    const std::string patched = Patch_Pdf_Rotation(bytes, angle);
    if (!patched.empty())
        return host::os::WriteFileSafely(path.ToUtf8(), patched);
    return Rotate_Pdf_By_Helper(path, angle == 90 ? 90 : 270);
}

bool Rotate_Pdf_By_Helper(const CString& path, int angle) {
    // The command below is given no angle, so the record that carries it has to be written first.
    if (!Write_Rotate_Flag(path, angle)) {
        acutPrintf(L"\n 写入 PDF_Rotate_Flag 出错 !");
        return false;
    }
    CString name, assembly;
    if (!Find_Pdf_Helper_Assembly(name, assembly, true)) {
        CString text;
        text.Format(L"旋转PDF需要调用的 %s 文件缺失，无法采用dll文件的命令旋转 !", name.Mid(1).GetString());
        Show_Message(text, CString(L"DLL文件缺失报错"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return Run_Pdf_Addin_Command(CString(L"Z_PDF_Rotate"), assembly);
}
