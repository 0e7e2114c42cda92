#pragma once
// The drawing-database toolkit object. This file holds its system-variable, undo-recording,
// display and document-lock operations; the drawing operations join it in files of their own.

#include "host/base/cstring.h"
#include "host/base/status.h"
#include "host/db/object_id.h"
#include "shell/entity_builders.h"
#include "shell/entity_texts.h"
#include "shell/layers_styles.h"
#include "shell/selection.h"
#include "shell/spaces_entities.h"
#include "shell/stamp_images.h"

class AcApDocument;

class Db_Toolkit : public Toolkit_Spaces_Entities,
                   public Toolkit_Selection,
                   public Toolkit_Layers,
                   public Toolkit_Entity_Texts,
                   public Toolkit_Builders,
                   public Toolkit_Images {
public:
    // The getters answer whether the variable exists with a value of the expected kind; otherwise
    // the output is 0, the empty text or the origin.
    bool Get_Int_Sysvar(const CString& name, short& value) const;
    int Get_Real_Sysvar(const CString& name, double& value) const;
    int Get_Point_Sysvar(const CString& name, double& x, double& y, double& z) const;
    bool Get_Text_Sysvar(const CString& name, CString& value) const;

    // True when the host accepted the value.
    bool Set_Int_Sysvar(const CString& name, short value) const;
    bool Set_Real_Sysvar(const CString& name, double value) const;
    bool Set_Point_Sysvar(const CString& name, double x, double y, double z) const;
    bool Set_Text_Sysvar(const CString& name, const CString& value) const;

    // Opens the object for write and switches its undo recording on or off; returns the open
    // error, else the status of closing it.
    Acad::ErrorStatus Set_Undo_Recording(AcDbObjectId id, bool recording) const;
    // Brings the display up to date with the drawing.
    void Regen_Display() const;
    // Releases a write lock taken on the document.
    void Unlock_Current_Document(AcApDocument* document) const;
};

extern Db_Toolkit g_Db_Toolkit;

// Locks the host's current document for write for the lifetime of the object.
class Current_Document_Lock {
public:
    Current_Document_Lock();
    ~Current_Document_Lock();
    Current_Document_Lock(const Current_Document_Lock&) = delete;
    Current_Document_Lock& operator=(const Current_Document_Lock&) = delete;
    bool Locked() const { return m_document != nullptr; }

private:
    AcApDocument* m_document = nullptr;
};
