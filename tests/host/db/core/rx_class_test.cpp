#include "host/db/entity.h"
#include "tests/host/db/core/test_box.h"

#include <gtest/gtest.h>

// A class registered at run time the way applications do.
class AppEntity : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AppEntity);
    AcRxObject* clone() const override { return new AppEntity(*this); }
    int value = 42;
};

ACRX_DXF_DEFINE_MEMBERS(AppEntity, AcDbEntity, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 3071, AppEntity,
                        "ZK_Test_App")

namespace {

TEST(RxClass, RegisteredClassAnswersItsDescriptor) {
    AppEntity::rxInit();
    AcRxClass* cls = AppEntity::desc();
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->name(), L"AppEntity");
    EXPECT_STREQ(cls->dxfName(), L"AppEntity");
    EXPECT_STREQ(cls->appName(), L"\"ZK_Test_App\"");
    EXPECT_EQ(cls->myParent(), AcDbEntity::desc());
    int maintenance = 0;
    EXPECT_EQ(cls->dwgVersion(maintenance), 33);
    EXPECT_EQ(maintenance, 427);
    EXPECT_EQ(host::FindRxClassByDxfName(L"appentity"), cls);

    AcRxObject* made = cls->create();
    ASSERT_NE(AppEntity::cast(made), nullptr);
    EXPECT_TRUE(made->isKindOf(AcDbEntity::desc()));
    EXPECT_EQ(TestBox::cast(made), nullptr);
    EXPECT_EQ(made->isA(), cls);

    // Registering the same descriptor again is accepted; another one under the name is a mismatch.
    AppEntity::rxInit();
    EXPECT_EQ(AppEntity::desc(), cls);
    EXPECT_EQ(newAcRxClass(L"AppEntity", L"AcDbEntity", AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 3071,
                           &AppEntity::pseudoConstructor, L"AppEntity", L"\"ZK_Test_App\""),
              cls);
    AcRxClass* other = nullptr;
    EXPECT_EQ(host::NewRxClass(L"AppEntity", L"AcDbEntity", 33, 427, 0, nullptr, nullptr, nullptr, other),
              Acad::eClassMismatch);
    EXPECT_EQ(host::NewRxClass(L"Orphan", L"NoSuchParent", 33, 427, 0, nullptr, nullptr, nullptr, other),
              Acad::eKeyNotFound);

    // After deletion the instances keep their class and data; the registry forgets the name.
    deleteAcRxClass(cls);
    EXPECT_EQ(host::FindRxClass(L"AppEntity"), nullptr);
    EXPECT_EQ(made->isA(), cls);
    EXPECT_FALSE(cls->isRegistered());
    EXPECT_EQ(AppEntity::cast(made)->value, 42);
    delete made;
}

TEST(RxClassDeathTest, ClassMismatchAborts) {
    // In the child: another module registers the name with its own descriptor, then rxInit finds
    // a stranger under its name.
    EXPECT_DEATH(
        {
            AppEntity::rxInit();
            deleteAcRxClass(AppEntity::desc());
            newAcRxClass(L"AppEntity", L"AcDbEntity", 0, nullptr, nullptr, nullptr);
            AppEntity::rxInit();
        },
        "Class mismatch");
}

} // namespace
