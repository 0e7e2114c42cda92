#include "tklib/insert_frame_state.h"

#include "host/ed/editor_reactor.h"
#include "shell/command_queue.h"

#include <deque>

Insert_Frame_State g_Insert_Frame_State;
Adesk::UInt8 g_Insert_Frame_Requeued = 0;
AcGeMatrix3d g_Fit_Translation;
AcGeMatrix3d g_Fit_Scaling;

void Insert_Frame_State::Reset() {
    Picked_Ids.removeAll();
    Library_File.Empty();
    Attribute_Blocks.RemoveAll();
    Drawing_Area.removeAll();
    Drawing_Area.setGrowLength(8);
    Outline.removeAll();
    Outline.setGrowLength(8);
    for (AcGePoint2d& corner : Area_Corners)
        corner = AcGePoint2d(0, 0);
    Centre = AcGePoint2d(0, 0);
}

namespace {

constexpr const wchar_t* kInsert_Frame_Command = L"ZK_RudavUriz_22";

// The command name without the "_" and "-" that ask for its global or command-line form.
CString Bare_Command_Name(const CString& name) {
    int start = 0;
    while (start < name.GetLength() && (name[start] == L'_' || name[start] == L'-'))
        ++start;
    return name.Mid(start);
}

// Follows the commands that start after a run queued its syncs and its repeat: each expected one
// is struck off as it starts; any other command ends the wait and clears the repeat flag.
class Requeue_Watch : public AcEditorReactor {
public:
    void Start(const CStringArray& attribute_blocks) {
        m_expected.clear();
        for (INT_PTR i = 0; i < attribute_blocks.GetSize(); ++i)
            m_expected.push_back(CString(L"ATTSYNC"));
        m_expected.push_back(CString(kInsert_Frame_Command));
        if (AcEditor* editor = acedEditor)
            editor->addReactor(this);
    }
    void Stop() {
        m_expected.clear();
        if (AcEditor* editor = acedEditor)
            editor->removeReactor(this);
    }
    void commandWillStart(const ACHAR* command) override {
        const CString name = Bare_Command_Name(CString(command != nullptr ? command : L""));
        if (!m_expected.empty() && name.CompareNoCase(m_expected.front()) == 0) {
            m_expected.pop_front();
            // The repeat itself clears the flag when it runs.
            if (m_expected.empty())
                Stop();
            return;
        }
        Clear_Insert_Frame_Repeat();
    }

private:
    std::deque<CString> m_expected;
};

Requeue_Watch g_Requeue_Watch;

} // namespace

void Queue_Insert_Frame_Repeat(const CStringArray& attribute_blocks) {
    for (INT_PTR i = 0; i < attribute_blocks.GetSize(); ++i) {
        CString text;
        text.Format(L"_ATTSYNC Name %s\n", attribute_blocks[i]);
        Queue_Command_Text(text);
    }
    Queue_Command_Again(CString(kInsert_Frame_Command));
    g_Insert_Frame_Requeued = 1;
    g_Requeue_Watch.Start(attribute_blocks);
}

void Clear_Insert_Frame_Repeat() {
    g_Insert_Frame_Requeued = 0;
    g_Requeue_Watch.Stop();
}
