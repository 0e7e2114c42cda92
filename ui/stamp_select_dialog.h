#pragma once
// The stamp-selection dialog of a frame-type batch: for each stamp kind (registration, issue,
// project, as-built) whether to place it and which library stamp, with the stamp's code typed to
// prove the right to use it. Only what can be placed is offered: a kind needs an enabled library
// stamp and a stamp position in the chosen sheets' title blocks. On OK the choice is in the plot
// settings in force; otherwise they are unchanged. Codes are typed masked and never shown.

#include "host/base/obarray.h"
#include "host/gui/cdialog.h"
#include "host/gui/controls.h"

#include <array>

class Dwg_Plot_Setting;
class Stamp_Library;
class ZK_Stamp;

class Dlg_Stamp_Select : public CDialog {
public:
    static constexpr int Kinds = 4;

    explicit Dlg_Stamp_Select(CWnd* parent = nullptr);

    // Whether the chosen sheets' title blocks define each kind's position (the caller sets them).
    std::array<BYTE, Kinds> m_available{1, 1, 1, 1};
    // The stamps offered per kind, borrowed from the library.
    std::array<CTypedPtrArray<CObArray, ZK_Stamp*>, Kinds> m_stamps;
    // The settings the choice is read from and written to (those in force by default).
    Dwg_Plot_Setting* m_settings = nullptr;

    // Fills the lists from the library's enabled stamps: each goes to the list of its kind, a stamp
    // of no particular kind to all four; other kinds to none.
    void Fill_Stamp_Lists(const Stamp_Library& library);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnStampChange(UINT id);
    void OnCodeChange(UINT id);
    void OnCheck(UINT id);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    // Enables each row by its check and shows whether the typed code fits the chosen stamp.
    void Update_Marks();
    // The stamp chosen for the kind (index 0..3), or null.
    const ZK_Stamp* Selected_Stamp(int kind) const;
    // True when the kind is checked with a stamp whose code is not the one typed.
    bool Code_Wrong(int kind) const;
    // The typed code of the kind's edit; 0 when it is empty or not a number.
    int Typed_Code(int kind) const;
    int& Switch_Of(int kind);
    CString& Name_Of(int kind);

    std::array<int, Kinds> m_checks{1, 1, 1, 1};
    std::array<CComboBox, Kinds> m_lists;
    std::array<int, Kinds> m_selected{0, 0, 0, 0};
    std::array<int, Kinds> m_codes{0, 0, 0, 0};
};
