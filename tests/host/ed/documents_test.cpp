/*
 * Checks the document manager through the public interface that plug-ins use: creating, switching
 * and closing documents, locking them, and saving and opening files. Some tests call the manager
 * directly, while the file tests feed command scripts through the editor and look at the printed
 * text. The current document links these paths, as the working database, the default lock and the
 * system variables all follow it.
 */
#include "test_host.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/region.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/ed/aced.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Writes each notice down as one line of text, so that a test can compare the whole sequence and
// not just the number of events.
class DocRecorder : public AcApDocManagerReactor {
public:
    void documentCreated(AcApDocument* doc) override { events.push_back("created " + Title(doc)); }
    void documentToBeActivated(AcApDocument* doc) override {
        events.push_back("activate " + Title(doc));
        // A reactor that keeps something on the current document finds the one activated there.
        if (acDocManager->curDocument() != doc)
            events.push_back("not current " + Title(doc));
    }
    void documentToBeDestroyed(AcApDocument* doc) override { events.push_back("destroy " + Title(doc)); }
    static std::string Title(AcApDocument* doc) { return CString(doc->docTitle()).ToUtf8(); }
    std::vector<std::string> events;
};

using DocumentTest = EditorTest;

TEST_F(DocumentTest, DocumentsSwitchCloseAndNotify) {
    DocRecorder recorder;
    acDocManager->addReactor(&recorder);
    AcApDocument* first = m_host->documents().New();
    AcApDocument* second = m_host->documents().New();
    EXPECT_EQ(acDocManager->curDocument(), second);
    // The working database must move with the current document, or code that uses the default
    // database would change the wrong drawing.
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), second->database());
    EXPECT_EQ(acDocManager->setCurDocument(first), Acad::eOk);
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), first->database());
    EXPECT_EQ(acDocManager->document(second->database()), second);
    EXPECT_EQ(acDocManager->closeDocument(first), Acad::eOk);
    EXPECT_EQ(acDocManager->curDocument(), second);
    // The second "activate Drawing1" comes from setCurDocument. Closing the current document
    // reports its destruction first and only then activates the one that remains.
    const std::vector<std::string> expected = {"created Drawing1",  "activate Drawing1", "created Drawing2",
                                               "activate Drawing2", "activate Drawing1", "destroy Drawing1",
                                               "activate Drawing2"};
    EXPECT_EQ(recorder.events, expected);
    int count = 0;
    AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
    for (; !it->done(); it->step())
        ++count;
    // The caller owns the iterator and has to delete it.
    delete it;
    EXPECT_EQ(count, 1);
    // The recorder lives on this function's stack, so it must be taken off the manager before it
    // goes out of scope.
    acDocManager->removeReactor(&recorder);
}

TEST_F(DocumentTest, LocksNestAndAreCounted) {
    AcApDocument* doc = m_host->documents().New();
    EXPECT_EQ(doc->lockMode(), AcAp::kNotLocked);
    EXPECT_EQ(acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true), Acad::eOk);
    {
        // With no argument the lock goes to the current document, which is the one just created.
        // It raises the count to 2, and its destructor at the end of the block brings it back to
        // 1.
        AcAxDocLock inner;
        EXPECT_EQ(inner.lockStatus(), Acad::eOk);
        EXPECT_EQ(doc->LockCount(), 2);
    }
    EXPECT_EQ(doc->LockCount(), 1);
    EXPECT_EQ(doc->lockMode(), AcAp::kWrite);
    EXPECT_EQ(acDocManager->unlockDocument(doc), Acad::eOk);
    // The lock count is already zero here, so an unlock without a matching lock is refused instead
    // of taking the count below zero.
    EXPECT_EQ(acDocManager->unlockDocument(doc), Acad::eNotApplicable);
    EXPECT_EQ(acDocManager->lockDocument(nullptr), Acad::eNoDocument);
}

TEST_F(DocumentTest, SavesOpensAndRefusesMissingFiles) {
    m_host->documents().New();
    const std::filesystem::path file = m_dir / "saved.dxf";
    // Command names and their answers alternate, one to a line: save the drawing, open the saved
    // file, then try one that does not exist.
    const std::string script = "SAVEAS\n" + file.string() + "\nOPEN\n" + file.string() + "\nOPEN\n" +
                               (m_dir / "missing.dxf").string();
    const std::string printed = Run(script.c_str());
    EXPECT_TRUE(std::filesystem::exists(file));
    // The new drawing and the one opened from the file. The failed OPEN adds no document and
    // leaves the opened one current, as the next check shows.
    EXPECT_EQ(acDocManager->documentCount(), 2);
    EXPECT_EQ(CString(acDocManager->curDocument()->fileName()).ToUtf8(), file.string());
    EXPECT_NE(printed.find("missing.dxf"), std::string::npos);
    resbuf rb{};
    ASSERT_EQ(acedGetVar(L"DWGNAME", &rb), RTNORM);
    EXPECT_EQ(CString(rb.resval.rstring).ToUtf8(), "saved.dxf");
    // acedGetVar allocates the string it returns, and the caller must release it with
    // acutDelString.
    acutDelString(rb.resval.rstring);
}

TEST_F(DocumentTest, SaveSaysWhatTheFileCannotHold) {
    AcApDocument* doc = m_host->documents().New();
    auto* outline = new AcDbPolyline();
    for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(10, 0), AcGePoint2d(10, 10)})
        outline->addVertexAt(outline->numVerts(), p);
    outline->setClosed(true);
    AcDbVoidPtrArray curves, regions;
    curves.append(outline);
    ASSERT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
    // The region has its own geometry, and the curve was never added to a database, so it still
    // belongs to this test.
    delete outline;
    {
        // The extra block releases the lock before SAVEAS runs.
        AcAxDocLock lock(doc->database());
        AcDbBlockTableRecord* model = nullptr;
        ASSERT_EQ(acdbOpenObject(model, doc->database()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* region = static_cast<AcDbRegion*>(regions[0]);
        ASSERT_EQ(model->appendAcDbEntity(region), Acad::eOk);
        // Once appended, the region belongs to the database: it is closed, not deleted. Both
        // objects must be closed before the save reads them.
        region->close();
        model->close();
    }
    const std::filesystem::path file = m_dir / "region.dxf";
    const std::string printed = Run(("SAVEAS\n" + file.string()).c_str());
    // An object that DXF cannot hold does not stop the save. The file is written without it, and
    // the message gives the count and the class left out.
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_NE(printed.find("有 1 个 AcDbRegion 类的对象不能写入 DXF，未保存"), std::string::npos) << printed;
}

} // namespace
