#pragma once
// The editor event source (system registry entry "AcEditor", global acedEditor) and its reactors.

#include "host/base/adesk.h"
#include "host/db/rx.h"
#include "host/ge/point3d.h"

#include <vector>

class AcDbDatabase;

// Notifications about commands, system variables and drawings; every one is empty by default.
class AcEditorReactor {
public:
    virtual ~AcEditorReactor() = default;
    virtual void commandWillStart([[maybe_unused]] const ACHAR* cmdStr) {}
    virtual void commandEnded([[maybe_unused]] const ACHAR* cmdStr) {}
    virtual void commandCancelled([[maybe_unused]] const ACHAR* cmdStr) {}
    virtual void commandFailed([[maybe_unused]] const ACHAR* cmdStr) {}
    virtual void unknownCommand([[maybe_unused]] const ACHAR* cmdStr) {}
    virtual void sysVarWillChange([[maybe_unused]] const ACHAR* varName) {}
    virtual void sysVarChanged([[maybe_unused]] const ACHAR* varName,
                               [[maybe_unused]] Adesk::Boolean success) {}
    virtual void beginDoubleClick([[maybe_unused]] const AcGePoint3d& clickPoint) {}
    virtual void beginRightClick([[maybe_unused]] const AcGePoint3d& clickPoint) {}
    virtual void beginSave([[maybe_unused]] AcDbDatabase* db, [[maybe_unused]] const ACHAR* intendedName) {}
    virtual void saveComplete([[maybe_unused]] AcDbDatabase* db, [[maybe_unused]] const ACHAR* actualName) {}
    virtual void beginClose([[maybe_unused]] AcDbDatabase* db) {}
};

class AcEditor : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcEditor);

    // Adding a reactor twice keeps one entry; removing an absent one does nothing.
    void addReactor(AcEditorReactor* reactor);
    void removeReactor(AcEditorReactor* reactor);
    bool HasReactor(const AcEditorReactor* reactor) const;

    // Calls `call(reactor)` on every reactor; one removed by an earlier call is skipped.
    template <class Call> void Notify(Call call) {
        const std::vector<AcEditorReactor*> snapshot = m_reactors;
        for (AcEditorReactor* reactor : snapshot)
            if (HasReactor(reactor))
                call(*reactor);
    }

private:
    std::vector<AcEditorReactor*> m_reactors;
};

// The current host's editor event source (null without a host).
AcEditor* acedEditorPtr();
#define acedEditor acedEditorPtr()
