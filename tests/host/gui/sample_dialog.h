#pragma once
// The sample dialog of res/sample.rc as a plug-in would write it: members exchanged with the
// controls, a range check, and handlers that record the notifications they receive.

#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "host/gui/ddx.h"

#include "res/resource.h"

#include <string>
#include <vector>

class SampleDialog : public CDialog {
public:
    explicit SampleDialog(CWnd* parent = nullptr) : CDialog(IDD_SAMPLE, parent) {}

    CString m_name = "初始";
    int m_count = 3;
    double m_ratio = 1.5;
    int m_check = 0;
    int m_direction = 1;
    int m_paper = -1;
    CComboBox m_paperCombo;
    CProgressCtrl m_progress;
    std::vector<std::string> m_events;
    int m_keepFocusAnswer = 0;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_paperCombo.AddString(L"A4");
        m_paperCombo.AddString(L"A3");
        m_paperCombo.AddString(L"A2");
        m_progress.SetRange(0, 10);
        m_events.clear(); // what happened while filling the controls is not the user's doing
        return TRUE;
    }
    void DoDataExchange(CDataExchange* dx) override {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, IDC_LIST_COMBO, m_paperCombo);
        DDX_Control(dx, IDC_PROGRESS, m_progress);
        DDX_Text(dx, IDC_NAME, m_name);
        DDX_Text(dx, IDC_COUNT, m_count);
        DDV_MinMaxInt(dx, m_count, 1, 999);
        DDX_Text(dx, IDC_RATIO, m_ratio);
        DDX_Check(dx, IDC_CHECK, m_check);
        DDX_Radio(dx, IDC_RADIO1, m_direction);
        DDX_CBIndex(dx, IDC_LIST_COMBO, m_paper);
    }
    void OnOK() override {
        m_events.push_back("OnOK");
        CDialog::OnOK();
    }
    void OnCancel() override {
        m_events.push_back("OnCancel");
        CDialog::OnCancel();
    }
    void OnNameChange() { m_events.push_back("EN_CHANGE name"); }
    void OnNameKillFocus() { m_events.push_back("EN_KILLFOCUS name"); }
    void OnCheckClicked() { m_events.push_back("BN_CLICKED check"); }
    void OnApply() { m_events.push_back("BN_CLICKED apply"); }
    void OnRadio(UINT id) { m_events.push_back("BN_CLICKED radio " + std::to_string(id)); }
    void OnPaperDropDown() { m_events.push_back("CBN_DROPDOWN paper"); }
    void OnPaperChange() {
        m_events.push_back("CBN_SELCHANGE paper " + std::to_string(m_paperCombo.GetCurSel()));
    }
    void OnListChange() { m_events.push_back("LBN_SELCHANGE list"); }
    void OnLink() { m_events.push_back("STN_CLICKED link"); }
    void OnTab(NMHDR*, LRESULT* result) {
        m_events.push_back("TCN_SELCHANGE tab");
        *result = 0;
    }
    LRESULT OnKeepFocus(WPARAM, LPARAM) { return m_keepFocusAnswer; }

    DECLARE_MESSAGE_MAP()
};
