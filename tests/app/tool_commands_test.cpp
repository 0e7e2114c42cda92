// The drawing tools' commands run in-process with scripted input: what the text brush's cursor
// overlay shows while the targets are picked, and an append to multiline contents that end with a
// line feed (which no drawing file can hold).

#include "app/reactors.h"
#include "app/tool_commands.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/text.h"
#include "host/ed/draw_recorder.h"
#include "shell/watch_flags.h"
#include "tests/shell/toolkit/toolkit_test_host.h"

#include <memory>
#include <string>

namespace {

class ToolCommandsTest : public ToolkitTest {
protected:
    void TearDown() override {
        Detach_Point_Monitor();
        ToolkitTest::TearDown();
    }
    // The texts the overlay drew at the last cursor move.
    std::vector<std::string> Overlay_Texts() {
        std::vector<std::string> texts;
        for (const host::DrawnPrimitive& drawn : m_host->transientGraphics().Primitives())
            if (drawn.kind == host::DrawnPrimitive::Kind::Text)
                texts.push_back(drawn.text.ToUtf8());
        return texts;
    }
};

TEST_F(ToolCommandsTest, TheCursorShowsTheBeginningOfTheSourceWhileTargetsArePicked) {
    struct Case {
        const char* source_pick;
        const char* preview;
    };
    const Case cases[] = {{"1,0", "ABCD..."}, {"1,20", "ABCD"}, {"W -1,30 40,52", "L1 L..."}};
    for (const Case& c : cases) {
        Open_Fixture("tools_texts.dxf");
        Attach_Point_Monitor();
        Answer((std::string(c.source_pick) + "\n::move 300,200\n\n").c_str());
        Cmd_Text_Brush();
        EXPECT_EQ(Overlay_Texts(), std::vector<std::string>{c.preview}) << c.source_pick;
        EXPECT_EQ(g_Text_Brush_Show_Source, 0);
        EXPECT_EQ(g_Text_Brush_Source_Preview.ToUtf8(), c.preview);
        Detach_Point_Monitor();
    }
}

TEST_F(ToolCommandsTest, AnAppendToContentsEndingWithALineFeedAddsNoParagraph) {
    New_Drawing();
    auto source = std::make_unique<AcDbText>(AcGePoint3d(0, 0, 0), L"X");
    source->setHeight(5);
    Toolkit_Spaces_Entities::Append_Entity(source, -1, true, AcDbObjectId::kNull);
    auto target = std::make_unique<AcDbMText>();
    target->setLocation(AcGePoint3d(100, 50, 0));
    target->setTextHeight(5);
    target->setContents(L"A\n");
    const AcDbObjectId id = Toolkit_Spaces_Entities::Append_Entity(target, -1, true, AcDbObjectId::kNull);
    Answer("1,0\n::hold Tab\nW 95,20 130,52\n::release Tab\n\n");
    Cmd_Text_Brush();
    AcDbObjectPointer<AcDbMText> mtext(id, AcDb::kForRead);
    EXPECT_EQ(CString(mtext->contentsConst()).ToUtf8(), "A\nX");
}

} // namespace
