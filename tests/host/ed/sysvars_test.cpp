#include "test_host.h"

#include "host/ed/aced.h"

#include <string>
#include <vector>

namespace {

class VarRecorder : public AcEditorReactor {
public:
    void sysVarChanged(const ACHAR* name, [[maybe_unused]] Adesk::Boolean ok) override {
        changed.push_back(CString(name).ToUtf8());
    }
    std::vector<std::string> changed;
};

resbuf Short(int value) {
    resbuf rb{nullptr, RTSHORT, {}};
    rb.resval.rint = static_cast<short>(value);
    return rb;
}

resbuf Real(double value) {
    resbuf rb{nullptr, RTREAL, {}};
    rb.resval.rreal = value;
    return rb;
}

std::string Text(const ACHAR* name) {
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSTR)
        return "<none>";
    const std::string text = CString(rb.resval.rstring).ToUtf8();
    acutDelString(rb.resval.rstring);
    return text;
}

using SysVarTest = EditorTest;

TEST_F(SysVarTest, ReadsEachKindWithItsResultType) {
    m_host->documents().New();
    struct Case {
        const ACHAR* name;
        int type;
    };
    const Case cases[] = {{L"cmdecho", RTSHORT},    {L"VIEWSIZE", RTREAL}, {L"VIEWDIR", RT3DPOINT},
                          {L"SCREENSIZE", RTPOINT}, {L"ACADVER", RTSTR},   {L"LTSCALE", RTREAL}};
    for (const Case& c : cases) {
        resbuf rb{};
        ASSERT_EQ(acedGetVar(c.name, &rb), RTNORM) << CString(c.name).ToUtf8();
        EXPECT_EQ(rb.restype, c.type) << CString(c.name).ToUtf8();
        if (rb.restype == RTSTR)
            acutDelString(rb.resval.rstring);
    }
    EXPECT_EQ(Text(L"ACADVER"), "25.1s");
    EXPECT_EQ(Text(L"DWGNAME"), "Drawing1.dxf");
}

TEST_F(SysVarTest, SetsAreCheckedAndReported) {
    m_host->documents().New();
    VarRecorder recorder;
    m_host->editor().addReactor(&recorder);
    struct Case {
        const ACHAR* name;
        resbuf value;
        int expected;
    };
    const Case cases[] = {
        {L"FILEDIA", Short(0), RTNORM},   {L"filedia", Short(2), RTERROR},
        {L"DWGNAME", Short(1), RTERROR},  {L"NOSUCHVAR", Short(1), RTERROR},
        {L"CMDECHO", Real(0.5), RTERROR}, {L"LTSCALE", Short(3), RTNORM},
        {L"LTSCALE", Real(0.0), RTERROR}, {L"VIEWTWIST", Real(1.0), RTERROR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(acedSetVar(c.name, &c.value), c.expected) << CString(c.name).ToUtf8();
    const std::vector<std::string> expected = {"FILEDIA", "LTSCALE"};
    EXPECT_EQ(recorder.changed, expected);
    resbuf rb{};
    ASSERT_EQ(acedGetVar(L"LTSCALE", &rb), RTNORM);
    EXPECT_DOUBLE_EQ(rb.resval.rreal, 3.0);
    m_host->editor().removeReactor(&recorder);
}

TEST_F(SysVarTest, DocumentValuesFollowTheCurrentDocument) {
    AcApDocument* first = m_host->documents().New();
    const resbuf frame = Short(2);
    ASSERT_EQ(acedSetVar(L"IMAGEFRAME", &frame), RTNORM);
    m_host->documents().New();
    resbuf rb{};
    acedGetVar(L"IMAGEFRAME", &rb);
    EXPECT_EQ(rb.resval.rint, 1);
    EXPECT_EQ(Text(L"DWGNAME"), "Drawing2.dxf");
    m_host->documents().setCurDocument(first);
    acedGetVar(L"IMAGEFRAME", &rb);
    EXPECT_EQ(rb.resval.rint, 2);
}

TEST_F(SysVarTest, RootPrefixesEndWithASeparatorAndNameTheHostFolders) {
    const std::string local = Text(L"LOCALROOTPREFIX");
    const std::string roamable = Text(L"ROAMABLEROOTPREFIX");
    EXPECT_EQ(local.rfind((m_dir / "local").string(), 0), 0u);
    EXPECT_EQ(roamable.rfind((m_dir / "roaming").string(), 0), 0u);
    EXPECT_EQ(local.back(), '/');
    EXPECT_EQ(roamable.back(), '/');
}

TEST(SysVarWithoutHost, AnswersError) {
    resbuf rb{};
    EXPECT_EQ(acedGetVar(L"CMDECHO", &rb), RTERROR);
}

} // namespace
