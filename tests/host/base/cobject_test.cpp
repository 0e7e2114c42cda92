/*
 * Exercises the runtime class records that the macros attach to CObject subclasses. CFrame sits
 * under CShape, and CShape and CLabel sit side by side under CObject. The tests follow the base
 * links, ask for kinds, downcast through a CObject pointer and build an object from its record.
 */
#include "host/base/cobject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CFrame : public CShape {
    DECLARE_DYNCREATE(CFrame)
public:
    // The value is not zero, so the creation test can tell that the object was really initialised.
    int sheets = 3;
};
IMPLEMENT_DYNCREATE(CFrame, CShape)

class CLabel : public CObject {
    DECLARE_DYNAMIC(CLabel)
};
IMPLEMENT_DYNAMIC(CLabel, CObject)

TEST(CObject, RuntimeClassKnowsNameAndBase) {
    EXPECT_STREQ(RUNTIME_CLASS(CFrame)->m_lpszClassName, "CFrame");
    EXPECT_EQ(RUNTIME_CLASS(CFrame)->m_pBaseClass, RUNTIME_CLASS(CShape));
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
    EXPECT_TRUE(RUNTIME_CLASS(CFrame)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CFrame)));
}

TEST(CObject, IsKindOfAndDowncast) {
    CFrame frame;
    CLabel label;
    CObject* object = &frame;
    EXPECT_EQ(object->GetRuntimeClass(), RUNTIME_CLASS(CFrame));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(label.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, object), &frame);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, static_cast<CObject*>(&label)), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, static_cast<CObject*>(nullptr)), nullptr);
}

TEST(CObject, DynCreateBuildsOnlyDeclaredClasses) {
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CFrame)->CreateObject());
    ASSERT_NE(made, nullptr);
    // The kind is asserted first because the static_cast below checks nothing.
    ASSERT_TRUE(made->IsKindOf(RUNTIME_CLASS(CFrame)));
    EXPECT_EQ(static_cast<CFrame*>(made.get())->sheets, 3);
    // CShape is declared with DECLARE_DYNAMIC, not DECLARE_DYNCREATE, so its record answers null.
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
}

} // namespace
