// Bitmaps and cursors by resource id: found in the module's resource script, system cursors for
// a null instance, and nothing (without a message) for what the script lacks.

#include "gui_test_env.h"

#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "host/gui/ddx.h"
#include "host/gui/list_ctrl.h"

#include "res/resource.h"

#include "host/gui/dc/cdc.h"
#include "host/gui/module_instance.h"
#include "host/gui/mouse_input.h"

#include <QImage>

namespace {

using ResourceImagesTest = GuiTest;

QImage Logo() {
    const std::string* bytes = host::gui::FindFileData(host::gui::ResourceType::Bitmap, IDB_LOGO);
    QImage image;
    if (bytes)
        image.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size()));
    return image;
}

TEST_F(ResourceImagesTest, BitmapResourceLoadsTheScriptsImage) {
    const QImage logo = Logo();
    ASSERT_FALSE(logo.isNull());
    // By number and by MAKEINTRESOURCE, as callers write either.
    CBitmap byNumber;
    CBitmap byName;
    ASSERT_TRUE(byNumber.LoadBitmap(static_cast<UINT>(IDB_LOGO)));
    ASSERT_TRUE(byName.LoadBitmap(MAKEINTRESOURCE(IDB_LOGO)));
    EXPECT_EQ(byNumber.GetBitmapDimension(), CSize(logo.width(), logo.height()));
    EXPECT_EQ(byName.GetBitmapDimension(), CSize(logo.width(), logo.height()));

    // Its pixels are the image's: read through a memory device context.
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CBitmap* old = memory.SelectObject(&byNumber);
    int compared = 0;
    for (int y = 0; y < logo.height(); y += 5) {
        for (int x = 0; x < logo.width(); x += 5) {
            const QRgb p = logo.pixel(x, y);
            if (qAlpha(p) != 255)
                continue;
            EXPECT_EQ(memory.GetPixel(x, y), RGB(qRed(p), qGreen(p), qBlue(p))) << x << "," << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
    memory.SelectObject(old);
}

TEST_F(ResourceImagesTest, MissingBitmapsGiveAnEmptyHandleQuietly) {
    const std::size_t logged = log.size();
    for (UINT id : {static_cast<UINT>(IDB_MISSING), 4711u}) {
        CBitmap bitmap;
        EXPECT_FALSE(bitmap.LoadBitmap(id)) << id;
        EXPECT_EQ(static_cast<HBITMAP>(bitmap), nullptr) << id;
    }
    EXPECT_EQ(log.size(), logged);
}

TEST_F(ResourceImagesTest, LoadCursorTakesResourcesAndSystemCursors) {
    void* module = AfxGetResourceHandle();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(AfxGetInstanceHandle(), module);
    const HCURSOR hand = LoadCursor(module, MAKEINTRESOURCE(IDC_HAND_CURSOR));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand, LoadCursorResource(IDC_HAND_CURSOR));
    EXPECT_EQ(CursorResourceId(hand), static_cast<UINT>(IDC_HAND_CURSOR));
    EXPECT_EQ(LoadCursor(module, MAKEINTRESOURCE(4711)), nullptr);

    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow); // shared, like the system's
    EXPECT_NE(LoadCursor(nullptr, IDC_HAND), arrow);
    EXPECT_EQ(CursorResourceId(arrow), 0u);
    // A null instance never reaches the module's resources.
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_HAND_CURSOR)), nullptr);

    const HCURSOR old = SetCursor(arrow);
    EXPECT_EQ(GetCursor(), arrow);
    SetCursor(old);
}

} // namespace
