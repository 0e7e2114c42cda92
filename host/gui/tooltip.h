#pragma once
// CToolTipCtrl: tips for a dialog's controls, shown by Qt when the mouse rests on them. Delays,
// width and colours are kept and readable; showing tips is cosmetic and never blocks a script.

#include "host/gui/cwnd.h"

inline constexpr DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr DWORD TTS_NOPREFIX = 0x02;
inline constexpr DWORD TTF_IDISHWND = 0x0001;
inline constexpr DWORD TTF_SUBCLASS = 0x0010;
inline constexpr DWORD TTDT_AUTOMATIC = 0;
inline constexpr DWORD TTDT_RESHOW = 1;
inline constexpr DWORD TTDT_AUTOPOP = 2;
inline constexpr DWORD TTDT_INITIAL = 3;

class CToolTipCtrl : public CWnd {
public:
    BOOL Create(CWnd* parent, DWORD style = 0);
    // The tip of a control (its whole window); FALSE for a window that does not exist.
    BOOL AddTool(CWnd* window, LPCTSTR text = nullptr, LPCRECT rect = nullptr, UINT_PTR toolId = 0);
    void UpdateTipText(LPCTSTR text, CWnd* window, UINT_PTR toolId = 0);
    void DelTool(CWnd* window, UINT_PTR toolId = 0);
    CString GetToolText(CWnd* window) const;
    // Qt shows tips from its own mouse events; relaying messages is accepted and needs nothing.
    void RelayEvent(LPMSG) {}
    void Activate(BOOL activate);
    void SetDelayTime(UINT milliseconds) { SetDelayTime(TTDT_AUTOMATIC, static_cast<int>(milliseconds)); }
    void SetDelayTime(DWORD which, int milliseconds);
    int GetDelayTime(DWORD which) const;
    int SetMaxTipWidth(int width);
    int GetMaxTipWidth() const { return m_maxWidth; }
    void SetTipTextColor(COLORREF color) { m_textColor = color; }
    COLORREF GetTipTextColor() const { return m_textColor; }

private:
    CWnd* m_parent = nullptr;
    bool m_active = true;
    int m_initial = 500;
    int m_autoPop = 5000;
    int m_maxWidth = -1;
    COLORREF m_textColor = 0;
};
