// System variables, undo recording, display refresh and the document lock.

#include "host/db/open.h"
#include "host/ed/display.h"
#include "host/ed/documents.h"
#include "host/ed/sysvar_api.h"
#include "shell/db_toolkit.h"

#include <memory>

Db_Toolkit g_Db_Toolkit;

namespace {

// A variable's value in a result buffer that frees its text when it goes.
class Sysvar_Value {
public:
    // m_value is declared before m_status, so it is already zeroed when this call fills it.
    // Swapping the two members would wipe the value just read.
    explicit Sysvar_Value(const CString& name) : m_status(acedGetVar(name, &m_value)) {}
    ~Sysvar_Value() {
        // Only a successful text read owns an allocation. For the other kinds the union holds
        // numbers, and rstring would be a meaningless pointer.
        if (m_status == RTNORM && m_value.restype == RTSTR)
            delete[] m_value.resval.rstring;
    }
    // A copy would delete the same text twice.
    Sysvar_Value(const Sysvar_Value&) = delete;
    Sysvar_Value& operator=(const Sysvar_Value&) = delete;

    int Status() const { return m_status; }
    bool Is(short kind) const { return m_status == RTNORM && m_value.restype == kind; }
    const resbuf& Value() const { return m_value; }

private:
    resbuf m_value{};
    int m_status;
};

bool Set_Value(const CString& name, const resbuf& value) {
    return acedSetVar(name, &value) == RTNORM;
}

} // namespace

bool Db_Toolkit::Get_Int_Sysvar(const CString& name, short& value) const {
    const Sysvar_Value read(name);
    value = read.Is(RTSHORT) ? read.Value().resval.rint : 0;
    return read.Is(RTSHORT);
}

int Db_Toolkit::Get_Real_Sysvar(const CString& name, double& value) const {
    const Sysvar_Value read(name);
    value = read.Is(RTREAL) ? read.Value().resval.rreal : 0.0;
    // The host's status passes through on a match and on a failed read. A variable that exists
    // with another kind gives RTERROR, so asking for CMDECHO, a short, gives 0.0 and RTERROR
    // instead of RTNORM.
    return read.Is(RTREAL) || read.Status() != RTNORM ? read.Status() : RTERROR;
}

int Db_Toolkit::Get_Point_Sysvar(const CString& name, double& x, double& y, double& z) const {
    const Sysvar_Value read(name);
    // A two-dimensional point counts as success too: x and y are taken and z stays 0.
    const bool point = read.Is(RT3DPOINT) || read.Is(RTPOINT);
    x = point ? read.Value().resval.rpoint[0] : 0.0;
    y = point ? read.Value().resval.rpoint[1] : 0.0;
    z = read.Is(RT3DPOINT) ? read.Value().resval.rpoint[2] : 0.0;
    return point || read.Status() != RTNORM ? read.Status() : RTERROR;
}

bool Db_Toolkit::Get_Text_Sysvar(const CString& name, CString& value) const {
    const Sysvar_Value read(name);
    // A present but empty text still answers true; only a wrong kind, a failed read or a null
    // pointer answers false.
    const bool text = read.Is(RTSTR) && read.Value().resval.rstring != nullptr;
    value = text ? CString(read.Value().resval.rstring) : CString();
    return text;
}

bool Db_Toolkit::Set_Int_Sysvar(const CString& name, short value) const {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    return Set_Value(name, rb);
}

bool Db_Toolkit::Set_Real_Sysvar(const CString& name, double value) const {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    return Set_Value(name, rb);
}

bool Db_Toolkit::Set_Point_Sysvar(const CString& name, double x, double y, double z) const {
    resbuf rb{};
    rb.restype = RT3DPOINT;
    rb.resval.rpoint[0] = x;
    rb.resval.rpoint[1] = y;
    rb.resval.rpoint[2] = z;
    return Set_Value(name, rb);
}

bool Db_Toolkit::Set_Text_Sysvar(const CString& name, const CString& value) const {
    // The result buffer takes a non-const pointer, so the value is duplicated. The copy outlives
    // the call below and is freed on return.
    const std::unique_ptr<ACHAR[]> copy(acutNewString(value));
    if (!copy)
        return false;
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = copy.get();
    return Set_Value(name, rb);
}

Acad::ErrorStatus Db_Toolkit::Set_Undo_Recording(AcDbObjectId id, bool recording) const {
    AcDbObject* object = nullptr;
    const Acad::ErrorStatus opened = acdbOpenObject(object, id, AcDb::kForWrite);
    if (opened != Acad::eOk)
        return opened;
    // The host's switch is the opposite of the parameter: recording true passes false to the
    // disabling call.
    object->disableUndoRecording(!recording);
    return object->close();
}

// Without a current document there is no graphics queue to flush; the display is updated anyway.
void Db_Toolkit::Regen_Display() const {
    if (AcTransactionManager* transactions = actrTransactionManager)
        transactions->flushGraphics();
    acedUpdateDisplay();
}

void Db_Toolkit::Unlock_Current_Document(AcApDocument* document) const {
    // A null document is accepted, which lets the lock's destructor call this even when no lock
    // was taken.
    if (document != nullptr && acDocManager != nullptr)
        acDocManager->unlockDocument(document);
}

Current_Document_Lock::Current_Document_Lock() {
    AcApDocManager* manager = acDocManager;
    AcApDocument* document = manager != nullptr ? manager->curDocument() : nullptr;
    // The document is remembered only once its lock is granted. The destructor then unlocks that
    // same document, even if another one has become current meanwhile.
    if (document != nullptr &&
        manager->lockDocument(document, AcAp::kWrite, nullptr, nullptr, true) == Acad::eOk)
        m_document = document;
}

Current_Document_Lock::~Current_Document_Lock() {
    g_Db_Toolkit.Unlock_Current_Document(m_document);
}
