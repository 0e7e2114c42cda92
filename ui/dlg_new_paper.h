#pragma once
// The custom paper dialog (dialog 714, "自定义纸张"): a width and a height in millimetres. It opens
// with the size last accepted; on IDOK the caller reads m_Width and m_Height as typed, and the
// settings already remember them truncated to whole millimetres.

#include "host/gui/cdialog.h"
#include "ui/dialog_dressing.h"

class Dlg_New_Paper : public CDialog {
public:
    explicit Dlg_New_Paper(CWnd* parent = nullptr);

    double m_Width;
    double m_Height;

protected:
    Small_Dialog_Dress m_Buttons;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Runs the dialog with the plug-in's resources; true with the size when the user accepted one.
bool Ask_Custom_Paper(double& width, double& height);
// The same, opening with the given size instead of the one last accepted.
bool Ask_Custom_Paper_From(double& width, double& height);
