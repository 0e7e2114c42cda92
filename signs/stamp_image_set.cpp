/*
 * Carries library stamps into the drawing by way of picture files. The calls build on each other:
 * Make_Temp_Folder first, then Write_Picture_File and Picture_Readable for each kind, then
 * Insert_Image for each sheet. They share picture_paths, where an empty path means the kind has no
 * picture to place, and image_ids, which collects the placed images for the destructor to erase.
 */
#include "signs/stamp_image_set.h"

#include "host/db/entities/raster_image.h"
#include "host/ge/tol.h"
#include "host/os/path.h"
#include "shell/db_toolkit.h"
#include "shell/file_helper.h"
#include "shell/private_folder.h"
#include "signs/stamp_library.h"

#include <cmath>

namespace {

constexpr const wchar_t* Kind_Prefixes[] = {L"A", L"B", L"C", L"D"};

CString Image_Name(int kind) {
    CString name;
    name.Format(L"Temp_Pic%d", kind);
    return name;
}

bool Valid_Kind(int kind) {
    return kind >= 1 && kind <= 4;
}

} // namespace

void Remove_Stamp_Image_Defs() {
    for (int kind = 1; kind <= 4; ++kind)
        g_Db_Toolkit.Remove_Image_Definition(Image_Name(kind));
}

Stamp_Image_Set::Stamp_Image_Set() = default;

Stamp_Image_Set::~Stamp_Image_Set() {
    // The images go before their definitions, since they refer to them.
    if (!image_ids.isEmpty())
        g_Db_Toolkit.Erase_Entities_Unlocked(image_ids);
    Remove_Stamp_Image_Defs();
    // The folder and its pictures go after the images that showed them.
}

bool Stamp_Image_Set::Make_Temp_Folder() {
    m_folder = std::make_unique<Private_Folder>(
        host::os::PathJoin(g_User_Data_Folder, CString(L"Zenkor_Temp")), CString(L"Stamp_Pictures-"));
    temp_folder = m_folder->Path;
    return !temp_folder.IsEmpty();
}

void Stamp_Image_Set::Write_Picture_File(int kind, const CString& stamp_name) {
    const ZK_Stamp* stamp = g_Stamp_Library.Find_By_Name(stamp_name);
    if (stamp == nullptr || !Valid_Kind(kind) || temp_folder.IsEmpty())
        return;
    const CString path =
        host::os::PathJoin(temp_folder, g_File_Helper.Unique_Name(CString(Kind_Prefixes[kind - 1])));
    // The path is kept only when the picture was saved; otherwise the kind keeps the path it had.
    if (stamp->Save_Picture(path))
        picture_paths[static_cast<std::size_t>(kind - 1)] = path;
}

bool Stamp_Image_Set::Picture_Readable(int kind) {
    if (!Valid_Kind(kind))
        return false;
    CString& path = picture_paths[static_cast<std::size_t>(kind - 1)];
    if (path.IsEmpty())
        return false;
    // A local definition tries the load, so nothing is added to the drawing by the test.
    AcDbRasterImageDef picture;
    if (picture.setSourceFileName(path) == Acad::eOk && picture.load() == Acad::eOk)
        return true;
    path.Empty();
    return false;
}

void Stamp_Image_Set::Insert_Image(int kind, const CString& stamp_name, const AcGePoint3d& centre,
                                   double scale, double rotation) {
    // The comparison uses the library's point tolerance, so tiny rounding differences still count
    // as unset.
    if (centre.isEqualTo(AcGePoint3d(Unset_Stamp_X, Unset_Stamp_Y, 0.0)))
        return;
    const ZK_Stamp* stamp = g_Stamp_Library.Find_By_Name(stamp_name);
    if (stamp == nullptr || !Valid_Kind(kind))
        return;
    const CString& path = picture_paths[static_cast<std::size_t>(kind - 1)];
    if (path.IsEmpty())
        return;
    // The fraction is cut off, not rounded: a width of 45.5 at scale 1.5 is 68.25 and becomes 68.
    const double width = std::trunc(scale * stamp->width);
    const double height = std::trunc(scale * stamp->height);
    // Written as negated comparisons so that NaN is refused too; the limit also keeps the values
    // within the range of int for the casts below.
    if (!(std::fabs(width) < 1e9) || !(std::fabs(height) < 1e9))
        return;
    const AcDbObjectId id = g_Db_Toolkit.Insert_Stamp_Image(
        Image_Name(kind), path, centre, static_cast<int>(width), static_cast<int>(height), rotation);
    if (!id.isNull())
        image_ids.append(id);
}
