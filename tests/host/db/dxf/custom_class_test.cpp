#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dwg_filer.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/dxf/numbers.h"
#include "host/db/open.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

// Outside an anonymous namespace: the registration macro defines members that only the registry calls.
namespace dxf_custom_test {

// A class of the kind a plug-in registers at run time, with no DXF filing of its own.
class TestSign : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(TestSign);
    TestSign() = default;

    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
        AcDbEntity::dwgOutFields(filer);
        filer->writeItem(kind);
        filer->writeItem(number);
        filer->writeString(label);
        filer->writeItem(flag);
        filer->writeItem(where);
        filer->writeItem(scale);
        filer->writeHardPointerId(layerRef);
        return filer->filerStatus();
    }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
        assertWriteEnabled();
        AcDbEntity::dwgInFields(filer);
        filer->readItem(&kind);
        filer->readItem(&number);
        filer->readString(label);
        filer->readItem(&flag);
        filer->readItem(&where);
        filer->readItem(&scale);
        filer->readHardPointerId(&layerRef);
        return filer->filerStatus();
    }

    Adesk::Int16 kind = 0;
    Adesk::Int32 number = 0;
    CString label;
    bool flag = false;
    AcGePoint3d where;
    double scale = 0.0;
    AcDbObjectId layerRef;
};

// A temporary marker: it files nothing and is never written to a drawing.
class TestMarker : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(TestMarker);
    TestMarker() = default;
};

ACRX_DXF_DEFINE_MEMBERS(TestSign, AcDbEntity, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 3071, TEST_SIGN,
                        TestApp)
ACRX_DXF_DEFINE_MEMBERS(TestMarker, AcDbEntity, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 3071, TEST_MARKER,
                        TestApp)

} // namespace dxf_custom_test

namespace {

using dxf_custom_test::TestMarker;
using dxf_custom_test::TestSign;

AcDbObjectId AppendToModel(AcDbDatabase& db, AcDbEntity* entity) {
    AcDbBlockTableRecord* model = nullptr;
    EXPECT_EQ(acdbOpenObject(model, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(model->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
    model->close();
    return id;
}

TEST(DxfCustomClass, FieldsTravelThroughDxfAndBack) {
    TestSign::rxInit();
    TestMarker::rxInit();
    AcDbDatabase db(true, true);
    auto* sign = new TestSign();
    sign->kind = -7;
    sign->number = 123456789;
    sign->label = CString(L"签名 ZK");
    sign->flag = true;
    sign->where = AcGePoint3d(1.5, -2.25, 0.1);
    sign->scale = 0.1 + 0.2;
    sign->layerRef = db.layerZero();
    AppendToModel(db, sign);
    AppendToModel(db, new TestMarker());

    std::string text;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, text), Acad::eOk);
    EXPECT_EQ(text.find("TEST_MARKER\n  5"), std::string::npos);
    EXPECT_NE(text.find("  0\nCLASS\n  1\nTEST_SIGN\n  2\nTestSign\n  3\nTestApp\n 90\n3071\n 91\n1\n"),
              std::string::npos);

    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, text), Acad::eOk) << host::dxf::LastDxfError();
    const auto* model = AcDbBlockTableRecord::cast(host::ObjectOf(reloaded.modelSpaceId()));
    ASSERT_EQ(model->entityIds().size(), 1u);
    const auto* read = TestSign::cast(host::ObjectOf(model->entityIds()[0]));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->kind, -7);
    EXPECT_EQ(read->number, 123456789);
    EXPECT_EQ(read->label, CString(L"签名 ZK"));
    EXPECT_TRUE(read->flag);
    EXPECT_EQ(read->where, AcGePoint3d(1.5, -2.25, 0.1));
    EXPECT_EQ(read->scale, 0.1 + 0.2);
    EXPECT_EQ(read->layerRef, reloaded.layerZero());

    deleteAcRxClass(TestSign::desc());
    deleteAcRxClass(TestMarker::desc());
    // Once the class is gone, a drawing holding its instance still reads: as a proxy that keeps it.
    AcDbDatabase withoutClass(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(withoutClass, text), Acad::eOk) << host::dxf::LastDxfError();
    const auto* kept = AcDbBlockTableRecord::cast(host::ObjectOf(withoutClass.modelSpaceId()));
    ASSERT_EQ(kept->entityIds().size(), 1u);
    EXPECT_EQ(std::wstring(host::ObjectOf(kept->entityIds()[0])->isA()->dxfName()), L"TEST_SIGN");
}

// A field that is no finite number cannot be read back: the save is refused, naming it.
TEST(DxfCustomClass, AFieldNotFiniteRefusesTheSave) {
    TestSign::rxInit();
    AcDbDatabase db(true, true);
    auto* sign = new TestSign();
    sign->scale = std::numeric_limits<double>::infinity();
    const AcDbObjectId id = AppendToModel(db, sign);
    std::string text;
    EXPECT_EQ(host::dxf::WriteDxfToString(db, text), Acad::eInvalidInput);
    EXPECT_EQ(host::dxf::LastDxfError(), "TEST_SIGN（句柄 " + host::dxf::FormatHex(id.handle().value()) +
                                             "）组码 40 的值为 inf，不是有限的数，无法写入 DXF");
    deleteAcRxClass(TestSign::desc());
}

} // namespace
