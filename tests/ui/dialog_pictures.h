#pragma once
// Pictures of dialogs saved as PNG on the offscreen platform, into the folder QUORLIN_PICTURES_DIR
// names (docs/pictures when the pictures are remade), else into a scratch folder of their own; each
// picture must show ink inside every control that has a text.

#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "tests/support/scratch_home.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

inline std::string Picture_Path(const std::filesystem::path& scratch, const char* name) {
    const char* folder = std::getenv("QUORLIN_PICTURES_DIR");
    return ((folder != nullptr && *folder ? std::filesystem::path(folder) : scratch) / name).string();
}

// Pixels inside the control that differ from the colour at its top-left corner.
inline int Ink_In(const QImage& picture, CDialog& d, int id) {
    CWnd* control = d.GetDlgItem(id);
    if (control == nullptr)
        return 0;
    RECT r{};
    control->GetWindowRect(&r);
    d.ScreenToClient(&r);
    const QRgb background = picture.pixel(std::max<LONG>(0, r.left + 3), std::max<LONG>(0, r.top + 3));
    int ink = 0;
    for (LONG y = std::max<LONG>(0, r.top); y < std::min<LONG>(picture.height(), r.bottom); ++y)
        for (LONG x = std::max<LONG>(0, r.left); x < std::min<LONG>(picture.width(), r.right); ++x)
            ink += picture.pixel(static_cast<int>(x), static_cast<int>(y)) != background ? 1 : 0;
    return ink;
}

// Saves the dialog and checks that each listed control shows something.
inline void Save_Picture(CDialog& d, const char* name, std::initializer_list<int> texts) {
    const quorlin::test::Scratch_Folder scratch("quorlin-pictures");
    ASSERT_FALSE(scratch.path().empty());
    const std::string path = Picture_Path(scratch.path(), name);
    ASSERT_EQ(host::gui::automation::SavePng(d, path), "");
    const QImage picture(QString::fromStdString(path));
    ASSERT_FALSE(picture.isNull()) << path;
    for (const int id : texts)
        EXPECT_GT(Ink_In(picture, d, id), 20) << name << " control " << id;
}
