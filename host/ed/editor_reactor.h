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
    virtual void commandWillStart(const ACHAR* cmdStr) {}
    virtual void commandEnded(const ACHAR* cmdStr) {}
    virtual void commandCancelled(const ACHAR* cmdStr) {}
    virtual void commandFailed(const ACHAR* cmdStr) {}
    virtual void unknownCommand(const ACHAR* cmdStr) {}
    virtual void sysVarWillChange(const ACHAR* varName) {}
    virtual void sysVarChanged(const ACHAR* varName, Adesk::Boolean success) {}
    virtual void beginDoubleClick(const AcGePoint3d& clickPoint) {}
    virtual void beginRightClick(const AcGePoint3d& clickPoint) {}
    virtual void beginSave(AcDbDatabase* db, const ACHAR* intendedName) {}
    virtual void saveComplete(AcDbDatabase* db, const ACHAR* actualName) {}
    virtual void beginClose(AcDbDatabase* db) {}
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
