// External references loaded with their drawing (host/db/xref_loading.h), on the drawings of
// tests/fixtures/xref (tests/fixtures/make_xref_fixtures.py) copied to a folder of each test's own,
// and on drawings made here that attach a frame by every way its file is found.

#include "round_trip_support.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/line.h"
#include "host/db/entities/list_output.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/db/work_budget.h"
#include "host/db/xref_loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dxf_test::TempDir;

// Tests work on copies of this folder because several save beside a drawing, change a file's time
// or truncate it, and ASaveKeepsTheDrawingAsRead compares its frame file with the one here.
const fs::path kFixtures = fs::path(QUORLIN_SOURCE_DIR) / "tests" / "fixtures" / "xref";

std::wstring Wide(const std::string& text) {
    return CString::FromUtf8(text).GetString();
}

// The fixtures in a folder of the test's own.
std::string CopyFixtures(const TempDir& dir) {
    const std::string root = dir.file("xref");
    // The tree is copied whole because its drawings attach one another by relative paths, such as
    // ..\frames\tk_a3.dwg from sheets.
    fs::copy(kFixtures, root, fs::copy_options::recursive);
    return root;
}

std::unique_ptr<AcDbDatabase> Read(const std::string& path) {
    auto db = std::make_unique<AcDbDatabase>(false, true);
    // readDwgFile loads the external references as part of the read. A failed read is recorded
    // with the last DXF error, but the database is still returned and the test goes on with
    // whatever it holds.
    EXPECT_EQ(db->readDwgFile(Wide(path).c_str()), Acad::eOk) << host::dxf::LastDxfError();
    return db;
}

// Returns null when the table does not open or the name is absent. The record comes from
// host::ObjectOf without an open, so the caller closes nothing, but must keep `db` alive while
// using it.
const AcDbBlockTableRecord* Block(AcDbDatabase& db, const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    if (db.getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    AcDbObjectId id;
    const Acad::ErrorStatus es = table->getAt(name, id);
    table->close();
    return es == Acad::eOk ? AcDbBlockTableRecord::cast(host::ObjectOf(id)) : nullptr;
}

// Walks with the block's iterator and not with entityIds(): for a loaded reference the iterator
// gives the attached file's entities, while entityIds() stays empty. An unloaded reference gives
// an empty vector. The entities are borrowed, not owned.
std::vector<AcDbEntity*> Shown(const AcDbBlockTableRecord& block) {
    std::vector<AcDbEntity*> entities;
    AcDbBlockTableRecordIterator* raw = nullptr;
    EXPECT_EQ(block.newIterator(raw), Acad::eOk);
    const std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        entities.push_back(AcDbEntity::cast(host::ObjectOf(id)));
    }
    return entities;
}

// Ends each note with a line feed, so one comparison checks their text, number and order.
std::string Notes(const AcDbDatabase& db) {
    std::string all;
    for (const std::string& note : host::ExternalReferenceNotes(db))
        all += note + "\n";
    return all;
}

// A drawing in `folder` attaching "FRAME" by `path` with `flags`, referenced once at (1000, 0).
std::string SheetAttaching(const std::string& folder, const std::string& path, unsigned flags = 36) {
    AcDbDatabase db;
    const AcDbObjectId blockId = dxf_test::AddBlock(db, L"FRAME");
    {
        AcDbBlockTableRecord* block = nullptr;
        EXPECT_EQ(acdbOpenObject(block, blockId, AcDb::kForWrite), Acad::eOk);
        host::SetXrefFlags(*block, flags);
        block->setPathName(Wide(path).c_str());
        block->close();
    }
    dxf_test::Append(db.modelSpaceId(), new AcDbBlockReference(AcGePoint3d(1000, 0, 0), blockId));
    // The folder may exist already. The file name is fixed, so a second call for one folder
    // replaces the first sheet, and a call for the fixtures' sheets folder replaces the copied
    // sheet.dxf.
    fs::create_directories(folder);
    const std::string sheet = (fs::path(folder) / "sheet.dxf").string();
    EXPECT_EQ(db.saveAs(Wide(sheet).c_str()), Acad::eOk);
    return sheet;
}

TEST(XrefLoading, AnAttachedFrameShowsItsFileWithDependentNamesAndTheSheetsRecords) {
    const TempDir dir("xref_");
    const std::string root = CopyFixtures(dir);
    const std::unique_ptr<AcDbDatabase> sheet = Read(root + "/sheets/sheet.dxf");
    const AcDbBlockTableRecord* frame = Block(*sheet, L"TK_A3");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isFromExternalReference());
    EXPECT_FALSE(frame->isFromOverlayReference());
    EXPECT_EQ(frame->xrefStatus(), AcDb::kXrfResolved);
    ASSERT_NE(frame->xrefDatabase(), nullptr);
    // The link holds the resolved path, not the one stored in the drawing. The expected path is
    // made canonical because a temporary folder may lie behind a symbolic link.
    EXPECT_EQ(fs::path(CString(frame->xrefLink().file.c_str()).ToUtf8()),
              fs::weakly_canonical(root + "/frames/tk_a3.dxf"));
    // Its own entities stay none; walks see the file's.
    EXPECT_TRUE(frame->entityIds().empty());
    const std::vector<AcDbEntity*> shown = Shown(*frame);
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_EQ(Notes(*sheet), "");

    // Names as the platform gives them; the sheet's own record of a dependent name holds (frozen
    // there), the others are the file's; layer "0" is the sheet's.
    std::vector<std::string> layers;
    for (const AcDbEntity* entity : shown) {
        layers.push_back(entity->layer().ToUtf8());
        if (entity->layer() == CString("TK_A3|NOTE")) {
            // The entity lives in the frame's database, yet its layer id leads into the sheet's.
            // That is how freezing a dependent layer in the sheet takes effect on the frame's
            // entities.
            EXPECT_EQ(entity->layerId().database(), sheet.get());
            EXPECT_TRUE(AcDbLayerTableRecord::cast(host::ObjectOf(entity->layerId()))->isFrozen());
        } else if (entity->layer() == CString("0")) {
            EXPECT_EQ(entity->layerId(), sheet->layerZero());
        }
    }
    EXPECT_EQ(std::count(layers.begin(), layers.end(), "TK_A3|TK"), 2);
    EXPECT_EQ(std::count(layers.begin(), layers.end(), "TK_A3|NOTE"), 1);
    // The title's text style is the sheet's record of the dependent name.
    for (const AcDbEntity* entity : shown) {
        if (const auto* text = AcDbText::cast(entity)) {
            EXPECT_EQ(text->textStyle().database(), sheet.get());
        }
    }

    // The nested frame attached by "logo.dwg" loads through it; the overlay nested in it does not.
    AcDbDatabase& content = *frame->xrefDatabase();
    const AcDbBlockTableRecord* logo = Block(content, L"LOGO");
    const AcDbBlockTableRecord* grid = Block(content, L"GRID");
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(logo->xrefStatus(), AcDb::kXrfResolved);
    EXPECT_EQ(Shown(*logo).size(), 2u);
    // An overlay nested in an attached file stays without a database, and its status tells it
    // apart from a reference whose file was not found.
    EXPECT_EQ(grid->xrefDatabase(), nullptr);
    EXPECT_EQ(grid->xrefStatus(), AcDb::kXrfUnreferenced);
    EXPECT_TRUE(Shown(*grid).empty());

    // Placed by the frame file's insertion base (100, 50): the reference at (500, 0) covers
    // (500, 0)-(920, 297).
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, sheet->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    std::vector<AcDbExtents> boxes;
    for (const AcDbObjectId id : space->entityIds())
        if (const auto* reference = AcDbBlockReference::cast(host::ObjectOf(id))) {
            AcDbExtents box;
            ASSERT_EQ(reference->getGeomExtents(box), Acad::eOk);
            boxes.push_back(box);
        }
    space->close();
    // The boxes follow model space order, so boxes[1] is the second reference. It is 920 - 500 =
    // 420 wide and 297 high; ignoring the base point would shift it.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NEAR(boxes[1].minPoint().x, 500, 1e-6);
    EXPECT_NEAR(boxes[1].minPoint().y, 0, 1e-6);
    EXPECT_NEAR(boxes[1].maxPoint().x, 920, 1e-6);
    EXPECT_NEAR(boxes[1].maxPoint().y, 297, 1e-6);
}

// Walks hand out plain pointers into the attached file's database, so the guard sits in
// acdbOpenObject: opening for write is refused for an entity of the file and for its model space,
// where new entities would go.
TEST(XrefLoading, WhatAReferenceShowsIsNeverWritten) {
    const TempDir dir("xref_");
    const std::string root = CopyFixtures(dir);
    const std::unique_ptr<AcDbDatabase> sheet = Read(root + "/sheets/sheet.dxf");
    const AcDbBlockTableRecord* frame = Block(*sheet, L"TK_A3");
    ASSERT_NE(frame, nullptr);
    const AcDbEntity* first = Shown(*frame).front();
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenObject(entity, first->objectId(), AcDb::kForWrite), Acad::eIsXRefObject);
    AcDbBlockTableRecord* model = nullptr;
    EXPECT_EQ(acdbOpenObject(model, frame->xrefDatabase()->modelSpaceId(), AcDb::kForWrite),
              Acad::eIsXRefObject);
}

// The expected text is what the writer makes of a drawing read without its references. A read that
// loads them, then a save, must give the same text, so nothing loaded leaks into the file. The
// list covers resolved, missing and unloaded references, a cycle, and the frame itself.
TEST(XrefLoading, ASaveKeepsTheDrawingAsRead) {
    const TempDir dir("xref_");
    const std::string root = CopyFixtures(dir);
    for (const char* name : {"sheets/sheet.dxf", "sheets/missing.dxf", "cycle/a.dxf", "frames/tk_a3.dxf"}) {
        SCOPED_TRACE(name);
        const std::string path = root + "/" + name;
        // Read without loading: what the file gives.
        AcDbDatabase plain(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(plain, dxf_test::FileText(path)), Acad::eOk);
        std::string asRead;
        ASSERT_EQ(host::dxf::WriteDxfToString(plain, asRead), Acad::eOk);
        const std::unique_ptr<AcDbDatabase> loaded = Read(path);
        // Saved into the folder it was read from, where relative paths stay as stored; a save into
        // another folder rewrites them.
        ASSERT_EQ(loaded->saveAs(Wide(path + ".saved.dxf").c_str()), Acad::eOk);
        EXPECT_EQ(dxf_test::FileText(path + ".saved.dxf"), asRead);
        // A save of the save is the same file.
        const std::unique_ptr<AcDbDatabase> again = Read(path + ".saved.dxf");
        ASSERT_EQ(again->saveAs(Wide(path + ".again.dxf").c_str()), Acad::eOk);
        EXPECT_EQ(dxf_test::FileText(path + ".again.dxf"), asRead);
    }
    // The frame file is never written.
    EXPECT_EQ(dxf_test::FileText(root + "/frames/tk_a3.dxf"),
              dxf_test::FileText(kFixtures / "frames/tk_a3.dxf"));
}

TEST(XrefLoading, TheFileIsFoundByItsPathItsNameBesideTheDrawingOrInASupportFolder) {
    const TempDir dir("xref_");
    const std::string root = CopyFixtures(dir);
    const std::string frame = root + "/frames/tk_a3.dxf";
    fs::create_directories(root + "/support");
    fs::create_directories(root + "/beside");
    // These copies get names that the fixture sheets do not use and lie in one folder each, so
    // finding one shows which search step worked. The capital .DXF also needs a match that ignores
    // case.
    fs::copy(frame, root + "/support/support_frame.dxf");
    fs::copy(frame, root + "/beside/beside_frame.DXF");
    // The callback refers to the local `root` and the setting outlives the drawings read here, so
    // it is cleared at the end of the test.
    host::SetSupportFolders([&] { return std::vector<std::wstring>{Wide(root + "/support")}; });
    struct Case {
        const char* name;
        std::string folder;
        std::string path;
        bool found;
    };
    // In the first case ..\..\frames\tk_a3.dwg from root/a/b leads to root/frames, where tk_a3.dxf
    // is taken for the .dwg asked for. In the drive letter case the folder part leads nowhere, and
    // the bare name is looked for beside the sheet.
    const std::vector<Case> cases = {
        {"relative with backslashes and .dwg", root + "/a/b", "..\\..\\frames\\tk_a3.dwg", true},
        {"relative in other capitals", root + "/a", "../FRAMES/TK_A3.DXF", true},
        {"absolute", root + "/c", frame, true},
        {"a drive letter, found beside the drawing", root + "/beside", "D:\\office\\beside_frame.dwg", true},
        {"a missing folder, found by its name beside", root + "/beside", "gone/beside_frame.dxf", true},
        {"in a support folder", root + "/d", "S:\\standards\\support_frame.dwg", true},
        {"nowhere", root + "/e", "..\\frames\\no_frame.dwg", false},
        {"no path", root + "/f", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<AcDbDatabase> sheet = Read(SheetAttaching(c.folder, c.path));
        const AcDbBlockTableRecord* block = Block(*sheet, L"FRAME");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->xrefStatus(), c.found ? AcDb::kXrfResolved : AcDb::kXrfFileNotFound);
        EXPECT_EQ(Shown(*block).empty(), !c.found);
        if (!c.found) {
            // Told once, by name and path.
            ASSERT_EQ(host::ExternalReferenceNotes(*sheet).size(), 1u);
            // The path is quoted as the drawing stores it, backslashes included.
            EXPECT_EQ(host::ExternalReferenceNotes(*sheet)[0],
                      "外部参照“FRAME”（" + c.path + "）未载入，不画出：找不到文件");
        }
    }
    host::SetSupportFolders({});
}

// The record a drawing keeps of a reference nested in the one it attaches (flags 52) loads through
// that one; a reference of flags 20 (as ezdxf attaches one) that the drawing refers to loads.
TEST(XrefLoading, ANestedReferencesRecordLoadsThroughItsParent) {
    const TempDir dir("xref_");
    const std::string root = CopyFixtures(dir);
    const std::string sheet = SheetAttaching(root + "/sheets", "..\\frames\\tk_a3.dwg", 20);
    {
        // The sheet keeps the frame's nested logo as the platform saves it.
        AcDbDatabase db(false, true);
        ASSERT_EQ(db.readDwgFile(Wide(sheet).c_str()), Acad::eOk);
        const AcDbObjectId logo = dxf_test::AddBlock(db, L"LOGO");
        AcDbBlockTableRecord* block = nullptr;
        ASSERT_EQ(acdbOpenObject(block, logo, AcDb::kForWrite), Acad::eOk);
        host::SetXrefFlags(*block, 52);
        // Loading this record by its own path would end as kXrfFileNotFound, since no such file
        // exists. The kXrfUnresolved expected below shows that it was not tried.
        block->setPathName(L"missing_logo.dwg");
        block->close();
        ASSERT_EQ(db.saveAs(Wide(sheet).c_str()), Acad::eOk);
    }
    const std::unique_ptr<AcDbDatabase> read = Read(sheet);
    EXPECT_EQ(Block(*read, L"FRAME")->xrefStatus(), AcDb::kXrfResolved);
    EXPECT_EQ(Block(*read, L"LOGO")->xrefStatus(), AcDb::kXrfUnresolved);
    // Two records share the name: the sheet's LOGO stays unresolved, while the one in the frame's
    // own database is loaded.
    EXPECT_EQ(Block(*Block(*read, L"FRAME")->xrefDatabase(), L"LOGO")->xrefStatus(), AcDb::kXrfResolved);
    EXPECT_EQ(Notes(*read), "");
}

TEST(XrefLoading, AFileIsReadOnceHoweverManyReferencesAndDrawingsNameIt) {
    const TempDir dir("xref_");
    const std::string root = CopyFixtures(dir);
    // The counter is not reset for a test, so the checks use differences from this value. The
    // folder is new, so its files cannot have been read before.
    const std::uint64_t before = host::ExternalReferenceFileReads();
    const std::unique_ptr<AcDbDatabase> sheet = Read(root + "/sheets/sheet.dxf");
    // The frame and its logo, for two references.
    EXPECT_EQ(host::ExternalReferenceFileReads() - before, 2u);
    const std::unique_ptr<AcDbDatabase> far = Read(root + "/far/deeper/sheet_far.dxf");
    const std::unique_ptr<AcDbDatabase> again = Read(root + "/sheets/sheet.dxf");
    // Still 2: a drawing in another folder and the same sheet read again both use what the first
    // read loaded.
    EXPECT_EQ(host::ExternalReferenceFileReads() - before, 2u);
    EXPECT_EQ(Block(*far, L"TK_A3")->xrefStatus(), AcDb::kXrfResolved);
    // A file changed since is read again.
    fs::last_write_time(root + "/frames/logo.dxf",
                        fs::last_write_time(root + "/frames/logo.dxf") + std::chrono::seconds(2));
    const std::unique_ptr<AcDbDatabase> changed = Read(root + "/sheets/sheet.dxf");
    // 2 + 1 = 3: the logo is read anew, but the unchanged frame that attaches it is not.
    EXPECT_EQ(host::ExternalReferenceFileReads() - before, 3u);
}

// Goes through references not found, unloaded in the drawing, cyclic and damaged. The drawing
// itself still reads with eOk each time; the failure shows in the block's status and in a note.
TEST(XrefLoading, WhatCannotBeLoadedIsToldOnceAndShowsNothing) {
    const TempDir dir("xref_");
    const std::string root = CopyFixtures(dir);
    const std::unique_ptr<AcDbDatabase> missing = Read(root + "/sheets/missing.dxf");
    EXPECT_EQ(Block(*missing, L"TK_A3")->xrefStatus(), AcDb::kXrfResolved);
    EXPECT_EQ(Block(*missing, L"TK_B")->xrefStatus(), AcDb::kXrfFileNotFound);
    EXPECT_EQ(Block(*missing, L"TK_U")->xrefStatus(), AcDb::kXrfUnloaded);
    EXPECT_TRUE(Block(*missing, L"TK_U")->isUnloaded());
    EXPECT_EQ(Notes(*missing), "外部参照“TK_B”（tk_b.dwg）未载入，不画出：找不到文件\n"
                               "外部参照“TK_U”（..\\frames\\tk_a3.dxf）在图形中已卸载，未载入\n");
    // readDwgFile gives them among the read's notes.
    EXPECT_NE(host::dxf::LastDxfWarnings().find("“TK_B”（tk_b.dwg）"), std::string::npos);

    // A attaches B attaches A: the cycle is cut where it closes.
    const std::unique_ptr<AcDbDatabase> a = Read(root + "/cycle/a.dxf");
    const AcDbBlockTableRecord* b = Block(*a, L"B");
    ASSERT_EQ(b->xrefStatus(), AcDb::kXrfResolved);
    const AcDbBlockTableRecord* back = Block(*b->xrefDatabase(), L"A");
    // Not kXrfFileNotFound, because a.dxf exists: it is still being loaded when B asks for it, and
    // following it again would not end. The note names the outer block, then the nested one.
    EXPECT_EQ(back->xrefStatus(), AcDb::kXrfUnresolved);
    EXPECT_TRUE(Shown(*back).empty());
    const std::string canonical = fs::weakly_canonical(root + "/cycle/a.dxf").string();
    EXPECT_EQ(Notes(*a), "外部参照“B”中的“A”（a.dxf）未载入，不画出：它参照的文件“" + canonical +
                             "”正在载入，形成循环\n");

    // A damaged file.
    std::ofstream(root + "/frames/tk_a3.dxf", std::ios::trunc) << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n";
    // The stream above is a temporary, closed when its statement ends, so the file is complete on
    // disk before this read. It breaks off inside a LINE. The frame was loaded intact earlier in
    // this test, so the damage shows only if the changed file is read again.
    const std::unique_ptr<AcDbDatabase> damaged = Read(root + "/sheets/sheet.dxf");
    EXPECT_EQ(Block(*damaged, L"TK_A3")->xrefStatus(), AcDb::kXrfUnresolved);
    // Matched in parts, because the detailed reason between them is not fixed by this test.
    EXPECT_NE(Notes(*damaged).find("外部参照“TK_A3”（..\\frames\\tk_a3.dwg）未载入，不画出：“"),
              std::string::npos)
        << Notes(*damaged);
    EXPECT_NE(Notes(*damaged).find("文件已损坏"), std::string::npos) << Notes(*damaged);
}

TEST(XrefLoading, LoadingCountsAsWorkAndItsBoundStopsIt) {
    const TempDir dir("xref_");
    const std::string root = CopyFixtures(dir);
    // Not enough work for the frame's records: it and what follows are left unloaded.
    host::SetWorkLimit(20);
    const std::unique_ptr<AcDbDatabase> sheet = Read(root + "/sheets/sheet.dxf");
    // Put back before the checks, since the limit is not tied to one drawing and would hold for
    // the reads below. Read expects eOk even under the limit: the frame is given up, not the
    // sheet.
    host::SetWorkLimit(0);
    EXPECT_EQ(Block(*sheet, L"TK_A3")->xrefStatus(), AcDb::kXrfUnresolved);
    EXPECT_EQ(Notes(*sheet),
              "外部参照“TK_A3”（..\\frames\\tk_a3.dwg）未载入，不画出：载入已达工作量的上限\n");
    // Work spent while loading is counted on the thread.
    const std::uint64_t spent = host::WorkSpent();
    const std::unique_ptr<AcDbDatabase> loaded = Read(root + "/sheets/sheet.dxf");
    EXPECT_GT(host::WorkSpent(), spent);

    // Esc while a frame of many records loads.
    AcDbDatabase big;
    for (int i = 0; i < 3000; ++i)
        dxf_test::Append(big.modelSpaceId(), new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 100, 0)));
    ASSERT_EQ(big.saveAs(Wide(root + "/frames/big.dxf").c_str()), Acad::eOk);
    const std::string attaching = SheetAttaching(root + "/esc", "../frames/big.dxf");
    // Set after the sheet is made, so its own save is not interrupted. The look answers yes
    // whenever asked, yet the sheet must still read with eOk; the frame alone is given up.
    host::SetWorkStopLook([] { return true; });
    const std::unique_ptr<AcDbDatabase> stopped = Read(attaching);
    host::SetWorkStopLook({});
    EXPECT_EQ(Block(*stopped, L"FRAME")->xrefStatus(), AcDb::kXrfUnresolved);
    EXPECT_EQ(Notes(*stopped), "外部参照“FRAME”（../frames/big.dxf）未载入，不画出：载入时按了 Esc\n");
}

TEST(XrefLoading, ASaveInAnotherFolderWritesAPathThatStillFindsTheFile) {
    const TempDir dir("xref_");
    const std::string root = CopyFixtures(dir);
    const std::unique_ptr<AcDbDatabase> sheet = Read(root + "/sheets/sheet.dxf");
    fs::create_directories(root + "/out/sub");
    // From out/sub the stored ..\frames\tk_a3.dwg would lead to out/frames, which does not exist,
    // so the save has to rewrite it.
    ASSERT_EQ(sheet->saveAs(Wide(root + "/out/sub/moved.dxf").c_str()), Acad::eOk);
    const std::unique_ptr<AcDbDatabase> moved = Read(root + "/out/sub/moved.dxf");
    const AcDbBlockTableRecord* frame = Block(*moved, L"TK_A3");
    const ACHAR* path = nullptr;
    frame->pathName(path);
    // The .dwg of the stored path is kept although the file found is a .dxf.
    EXPECT_EQ(CString(path).ToUtf8(), "../../frames/tk_a3.dwg");
    EXPECT_EQ(frame->xrefStatus(), AcDb::kXrfResolved);
    EXPECT_EQ(Notes(*moved), "");

    // `path` is the path as stored, `base` the folder it is relative to, `file` the file found for
    // it, `target` the folder saved into and `written` the expected result.
    struct Case {
        const char* path;
        const char* base;
        const char* file;
        const char* target;
        const char* written;
    };
    // Saved into the same folder, a path stays untouched, backslashes included. From /o/out the
    // found file's folder /o/frames becomes ../frames, and the stored name tk.dwg is kept.
    // Absolute paths stay as they are, even the drive letter one whose file was found elsewhere.
    const Case cases[] = {
        {"..\\frames\\tk.dwg", "/o/sheets", "/o/frames/tk.dxf", "/o/sheets", "..\\frames\\tk.dwg"},
        {"..\\frames\\tk.dwg", "/o/sheets", "/o/frames/tk.dxf", "/o/out", "../frames/tk.dwg"},
        {"tk.dxf", "/o/sheets", "", "/o", "sheets/tk.dxf"},
        {"/o/frames/tk.dxf", "/o/sheets", "/o/frames/tk.dxf", "/p", "/o/frames/tk.dxf"},
        {"C:\\frames\\tk.dwg", "/o/sheets", "/o/sheets/tk.dxf", "/p", "C:\\frames\\tk.dwg"},
        {"tk.dxf", "", "", "/p", "tk.dxf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            CString(host::XrefPathFrom(Wide(c.path), Wide(c.base), Wide(c.file), Wide(c.target)).c_str())
                .ToUtf8(),
            c.written)
            << c.path << " from " << c.target;
}

// At namespace scope so that the list writer, a lambda without captures, can reach it. Nothing
// empties it.
std::vector<std::string> gListed;

TEST(XrefLoading, ListSaysAReferenceIsToAnExternalReferenceWithItsPath) {
    const TempDir dir("xref_");
    const std::string root = CopyFixtures(dir);
    const std::unique_ptr<AcDbDatabase> missing = Read(root + "/sheets/missing.dxf");
    host::ent::SetListWriter([](const std::string& line) { gListed.push_back(line); });
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, missing->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    for (const AcDbObjectId id : space->entityIds())
        if (const auto* reference = AcDbBlockReference::cast(host::ObjectOf(id)))
            reference->list();
    space->close();
    host::ent::SetListWriter(nullptr);
    const std::string found = fs::weakly_canonical(root + "/frames/tk_a3.dxf").string();
    // Three lines for each reference: its block name, the path as stored, then either the
    // canonical path of the loaded file or the state that kept it from loading.
    const std::vector<std::string> wanted = {
        "  外部参照: \"TK_A3\"",       "  路径: \"..\\frames\\tk_a3.dwg\"",
        "  已载入: \"" + found + "\"", "  外部参照: \"TK_B\"",
        "  路径: \"tk_b.dwg\"",        "  状态: \"找不到文件，未载入\"",
        "  外部参照: \"TK_U\"",        "  路径: \"..\\frames\\tk_a3.dxf\"",
        "  状态: \"已卸载\""};
    for (const std::string& line : wanted)
        EXPECT_NE(std::find(gListed.begin(), gListed.end(), line), gListed.end()) << line;
}

} // namespace
