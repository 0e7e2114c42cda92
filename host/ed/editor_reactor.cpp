/*
 * Keeps a list of reactor pointers without nulls or duplicates, and hands out the current host's
 * event source.
 */
#include "host/ed/editor_reactor.h"

#include "host/ed/editor_host.h"

#include <algorithm>

ACRX_HOST_NO_CONS_DEFINE_MEMBERS(AcEditor, AcRxObject)

void AcEditor::addReactor(AcEditorReactor* reactor) {
    if (reactor != nullptr && !HasReactor(reactor))
        m_reactors.push_back(reactor);
}

void AcEditor::removeReactor(AcEditorReactor* reactor) {
    // The list does not own its reactors, so one must be removed before it is destroyed.
    std::erase(m_reactors, reactor);
}

bool AcEditor::HasReactor(const AcEditorReactor* reactor) const {
    return std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end();
}

AcEditor* acedEditorPtr() {
    host::EditorHost* current = host::EditorHost::Current();
    return current != nullptr ? &current->editor() : nullptr;
}
