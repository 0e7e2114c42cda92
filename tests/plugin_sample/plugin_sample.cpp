// A small plug-in: the group "SAMPLE_GROUP" with SampleHello (alias SH) and SampleQueue, and an
// editor reactor that writes the command events to the command line.

#include "host/ed/aced.h"

namespace {

// Adds two commands and an alias to the host and echoes command events, so that the order in which
// commands start and end can be read from the command line. The entry point registers the commands
// and one reactor on load and takes both back on unload. SampleQueue sends input that starts
// SampleHello twice, once by its name and once by the alias.
class SampleReactor : public AcEditorReactor {
public:
    void commandWillStart(const ACHAR* name) override { acutPrintf(L"\n<start %s>", name); }
    void commandEnded(const ACHAR* name) override { acutPrintf(L"\n<end %s>", name); }
    void commandCancelled(const ACHAR* name) override { acutPrintf(L"\n<cancel %s>", name); }
};

// Null while no reactor is registered; the entry point tests it so as not to add a second one.
SampleReactor* g_reactor = nullptr;

void Hello() {
    ads_point pt;
    // Holds for the next input call alone, so it must stay directly before acedGetPoint. Enter or
    // a cancel matches neither branch below and prints nothing.
    acedInitGet(0, L"Skip");
    const int status = acedGetPoint(nullptr, L"\nPoint or [Skip]: ", pt);
    if (status == RTNORM)
        acutPrintf(L"\nhello at %.1f,%.1f", pt[0], pt[1]);
    else if (status == RTKWORD)
        acutPrintf(L"\nhello skipped");
}

// The strings wait until this command has ended, so "queued by" is printed first. The first then
// answers the prompt with 1,2 and gives "hello at 1.0,2.0"; the second answers with the keyword.
void QueueTwo() {
    AcApDocument* doc = acDocManager->curDocument();
    acDocManager->sendStringToExecute(doc, L"SampleHello\n1,2\n", true, false, false);
    acDocManager->sendStringToExecute(doc, L"sh Skip\n", true, false, false);
    acutPrintf(L"\nqueued by %s", acedGetAppName());
}

// Gives null when the entry is missing or of another class, which both callers check.
AcEditor* Editor() {
    AcRxObject* source = acrxSysRegistry()->at(L"AcEditor");
    return source != nullptr && source->isKindOf(AcEditor::desc()) ? static_cast<AcEditor*>(source) : nullptr;
}

AcEdCommandStack* Commands() {
    return AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
}

} // namespace

ACRX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
    if (msg == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(pkt);
        acrxDynamicLinker->registerAppMDIAware(pkt);
        AcEdCommandStack* commands = Commands();
        commands->addCommand(L"SAMPLE_GROUP", L"SampleHello", L"SampleHello", ACRX_CMD_USEPICKSET, Hello);
        commands->addCommand(L"SAMPLE_GROUP", L"SampleQueue", L"SampleQueue", ACRX_CMD_USEPICKSET, QueueTwo);
        commands->addCommand(L"SAMPLE_GROUP", L"SH", L"SH", ACRX_CMD_USEPICKSET, Hello);
        if (AcEditor* editor = Editor(); editor != nullptr && g_reactor == nullptr) {
            g_reactor = new SampleReactor;
            editor->addReactor(g_reactor);
        }
        acutPrintf(L"\nsample loaded");
    } else if (msg == AcRx::kUnloadAppMsg) {
        Commands()->removeGroup(L"SAMPLE_GROUP");
        // Taken off the editor before the delete, or the editor would call a destroyed object.
        if (AcEditor* editor = Editor(); editor != nullptr && g_reactor != nullptr)
            editor->removeReactor(g_reactor);
        delete g_reactor;
        g_reactor = nullptr;
    }
    return AcRx::kRetOK;
}

ACRX_DEFINE_API_VERSION()
