#pragma once
// The modeless batch dialogs and the progress window, each owned through a global pointer while it
// is open. The windows themselves come with the batch user interface; for now the pointers stay
// empty and the plug-in's unload closes whatever is open.

class Dlg_BPlot1 {
public:
    virtual ~Dlg_BPlot1() = default;
    virtual void DestroyWindow() {}
};

class Dlg_BPlot2 {
public:
    virtual ~Dlg_BPlot2() = default;
    virtual void DestroyWindow() {}
};

class Dlg_BPlot3 {
public:
    virtual ~Dlg_BPlot3() = default;
    virtual void DestroyWindow() {}
};

class Dlg_Progress {
public:
    virtual ~Dlg_Progress() = default;
    virtual void DestroyWindow() {}
};

extern Dlg_BPlot1* g_Dlg_BPlot1;
extern Dlg_BPlot2* g_Dlg_BPlot2;
extern Dlg_BPlot3* g_Dlg_BPlot3;
extern Dlg_Progress* g_Progress_Window;

// Destroys and frees the open progress window, if any.
void Close_Progress_Window();
