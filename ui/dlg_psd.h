#pragma once
// The authorisation-code change dialog (816): whoever knows the current code of a library
// signature or stamp sets a new one; an entry without a code (0) gets one without being asked for
// the old one. Both codes are typed masked. IDOK means the target's code was replaced.

#include "host/gui/cdialog.h"
#include "ui/dialog_dressing.h"

class ZK_Sign;
class ZK_Stamp;

// The message for a code outside 0..999999.
extern const wchar_t* const Code_Range_Message;

class Dlg_Psd : public CDialog {
public:
    explicit Dlg_Psd(CWnd* parent = nullptr);

    // Exactly one is set by the caller; the signature wins when both are.
    ZK_Sign* m_Sign = nullptr;
    ZK_Stamp* m_Stamp = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    // The code the target holds now; 0 without a target.
    int Stored_Code() const;

    Small_Dialog_Dress m_Buttons;
    int m_Old_Code = 0;
    int m_New_Code = 0;
};

// The text colour of the two notes under the codes (controls 229 and 230), for the dialogs that
// show them; false for another control.
bool Colour_Code_Notes(CDC* dc, CWnd* control);
