#pragma once
// The two small dialogs of the signature library manager: the new-signature dialog (811), where a
// captured signature gets its person's name and its authorisation code (typed masked), and the
// signature preview (815). Both paint the signature into their black preview frame.

#include "host/base/cstring.h"
#include "host/gui/cdialog.h"
#include "ui/dialog_dressing.h"

class ZK_Sign;

// Paints the frame (control 215) black and the signature into it.
void Paint_Signature_Frame(CDialog& dialog, const ZK_Sign* sign);

class Dlg_Sign : public CDialog {
public:
    explicit Dlg_Sign(CWnd* parent = nullptr);

    // The signature named; set by the caller.
    ZK_Sign* m_Sign = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    Small_Dialog_Dress m_Buttons;
    CString m_Name;
    int m_Code = 0;
};

class Dlg_SignView : public CDialog {
public:
    explicit Dlg_SignView(CWnd* parent = nullptr);

    const ZK_Sign* m_Sign = nullptr;

protected:
    BOOL OnInitDialog() override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    Dialog_Icon m_Icon;
    Pic_Button m_Close;
};
