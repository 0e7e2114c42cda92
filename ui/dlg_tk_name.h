#pragma once
// The naming-rule dialog of a title-block frame (dialog 718): the rule from which each sheet's
// file name is built (A-F the field texts, T the paper, a doubled letter the letter itself), with
// a live example on sample values. OK cleans the rule like a file name and refuses an empty one; the
// rule accepted also becomes the library's default rule. The digit index only passes through.

#include "host/base/cstring.h"
#include "host/gui/cdialog.h"
#include "ui/dialog_dressing.h"

class Dlg_TK_Name : public CDialog {
public:
    explicit Dlg_TK_Name(CWnd* parent = nullptr);

    CString m_Rule = L"File";
    // The record's sequence digit count minus one (0..4).
    int m_Digit_Index = 1;
    CString m_Example;

    void Update_Example();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnRuleChange();
    void OnDigitsChange();
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    Small_Dialog_Dress m_Dress;
    bool m_Ready = false;
};

// Runs the dialog with the plug-in's resources on the rule and the digit count; true with both
// changed when the user accepted.
bool Edit_Naming_Rule(CString& rule, int& digits);
