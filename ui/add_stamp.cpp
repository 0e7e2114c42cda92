#include "ui/add_stamp.h"

#include "host/db/entities/raster_image.h"
#include "host/gui/common_dialogs.h"
#include "host/gui/message_box.h"
#include "shell/extension_module.h"
#include "shell/messages.h"
#include "signs/stamp_library.h"
#include "ui/new_stamp_dialog.h"

#include <memory>

namespace {

// True when the host reads the picture file whole, every pixel decoded, as it must to place the
// stamp on a sheet: a picture it cannot decode is refused when it is added, not at plot time.
bool Decodes_As_Picture(const CString& path) {
    AcDbRasterImageDef picture;
    return picture.setSourceFileName(path) == Acad::eOk && picture.load() == Acad::eOk;
}

} // namespace

bool Add_Stamp(Stamp_Library& library) {
    CFileDialog chooser(TRUE, L"png", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                        L"印章图片 (*.png;*.jpg;*.jpeg;*.bmp)|*.png;*.jpg;*.jpeg;*.bmp||");
    chooser.m_ofn.lpstrTitle = L"请选择印章图片...";
    if (chooser.DoModal() != IDOK)
        return false;
    auto stamp = std::make_unique<ZK_Stamp>();
    if (!stamp->Load_Picture(chooser.GetPathName()) || !Decodes_As_Picture(chooser.GetPathName())) {
        Show_Message(CString(L"印章图片读取有误 !"), CString(L"增加印章"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    CAcModuleResourceOverride resources;
    Dlg_Stamp dialog;
    dialog.m_stamp = stamp.get();
    dialog.m_library = &library;
    if (dialog.DoModal() != IDOK || !library.Append(stamp.get()))
        return false;
    stamp.release();
    return true;
}
