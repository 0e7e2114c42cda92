#pragma once
// Notices modal dialogs as they are shown and calls a step function for the one on top from inside
// its event loop, one posted call at a time, so that a script's dialog actions run while the
// dialog's DoModal waits, as a person's clicks would.

#include <QObject>

#include <functional>
#include <set>

class CDialog;

namespace host::app {

class ModalHook : public QObject {
public:
    // Watches every window shown from now on; the application must exist.
    explicit ModalHook(std::function<void(CDialog*)> step);
    ~ModalHook() override;
    ModalHook(const ModalHook&) = delete;
    ModalHook& operator=(const ModalHook&) = delete;

    // Calls the step for the dialog once the event loop runs again; one call waits per dialog.
    void Schedule(CDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(CDialog*)> m_step;
    std::set<CDialog*> m_scheduled;
};

} // namespace host::app
