#pragma once
// The three small dialogs the stamp library manager opens for one stamp: its width (821; the
// height follows in proportion), its picture (818) and its validity date (820). The stamp changes
// only on OK.

#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "ui/dialog_dressing.h"
#include "ui/stamp_picture.h"

class ZK_Stamp;

// Printed stamp widths accepted, in millimetres, and the message for one outside them.
inline constexpr double Min_Stamp_Width = 10.0;
inline constexpr double Max_Stamp_Width = 200.0;
extern const wchar_t* const Stamp_Width_Message;

class Dlg_StampSize : public CDialog {
public:
    explicit Dlg_StampSize(CWnd* parent = nullptr);

    ZK_Stamp* m_Stamp = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    Small_Dialog_Dress m_Buttons;
    double m_Width = 62.0;
};

class Dlg_StampView : public CDialog {
public:
    explicit Dlg_StampView(CWnd* parent = nullptr);

    const ZK_Stamp* m_Stamp = nullptr;

protected:
    BOOL OnInitDialog() override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    Dialog_Icon m_Icon;
    Pic_Button m_Close;
    Stamp_Picture m_Picture;
};

class Dlg_Date : public CDialog {
public:
    explicit Dlg_Date(CWnd* parent = nullptr);

    ZK_Stamp* m_Stamp = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    Small_Dialog_Dress m_Buttons;
    CDateTimeCtrl m_Picker;
};
