/*
 * Composes cancel characters, names and line breaks into strings and sends them to the current
 * document through one helper.
 */
#include "shell/command_queue.h"

#include "host/ed/documents.h"
#include "shell/string_utils.h"

namespace {

bool Send(const CString& text) {
    AcApDocManager* manager = acDocManager;
    AcApDocument* document = manager != nullptr ? manager->curDocument() : nullptr;
    return document != nullptr &&
           manager->sendStringToExecute(document, text, true, false, false) == Acad::eOk;
}

} // namespace

bool Queue_Internal_Command(const CString& name) {
    // A refused cancel string stops the name from being sent; a refused name leaves the cancels
    // already queued.
    return Send(Double_Cancel_String()) && Send(name + L"\n");
}

bool Queue_Command_Again(const CString& name) {
    return Send(Concat_Literal_String(name + L"\n", Double_Cancel_String()));
}

bool Queue_Cancel() {
    return Send(Cancel_String());
}

bool Queue_Command_Text(const CString& text) {
    return Send(text);
}
