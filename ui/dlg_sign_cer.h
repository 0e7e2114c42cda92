#pragma once
// The signature authorisation dialogs. Dlg_SignCer (817) lists the persons whose signatures the
// drawing holds: those whose library entry has a code, with the days left and whether they are
// authorised, those that need no authorisation, and those missing from the library. A click on
// the authorisation cell of a person who needs it opens Dlg_Cer (701), where the person's code
// (typed masked, only compared) and a term in days are entered. The codes are never shown.

#include "host/base/acarray.h"
#include "host/base/cstring_array.h"
#include "host/base/obarray.h"
#include "host/gui/cdialog.h"
#include "ui/dialog_dressing.h"
#include "ui/list_ctrl_rudav_uriz.h"

class ZK_Sign;

class Dlg_Cer : public CDialog {
public:
    explicit Dlg_Cer(CWnd* parent = nullptr);

    // The code the typed one must equal; set by the caller.
    int m_Stored_Code = 0;
    // Days, 0..2000.
    UINT m_Term = 30;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    Small_Dialog_Dress m_Buttons;
    int m_Code = 0;
};

class Dlg_SignCer : public CDialog {
public:
    explicit Dlg_SignCer(CWnd* parent = nullptr);

    // The library entries of persons that need a code (days: their fewest days left, then the
    // term accepted) and of persons that need none, borrowed; the names missing from the library.
    CTypedPtrArray<CObArray, ZK_Sign*> m_Needs_Code;
    CTypedPtrArray<CObArray, ZK_Sign*> m_No_Code;
    CStringArray m_Missing;
    // 1 once the user accepted a Dlg_Cer.
    int m_Changed = 0;

    // The needs-code entry of the person, or null.
    ZK_Sign* Find_Entry(int person_number) const;
    // The same, but only when the person's authorisation was accepted in this dialog.
    ZK_Sign* Find_Accepted_Entry(int person_number) const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnListClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // Shows the days and the state of a needs-code row.
    void Show_Authorisation(int row);

    Dialog_Icon m_Icon;
    Pic_Button m_Close;
    ListCtrl_RudavUriz m_List;
    AcArray<int> m_Accepted;
};
