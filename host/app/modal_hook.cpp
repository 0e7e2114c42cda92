#include "host/app/modal_hook.h"

#include "host/gui/automation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace host::app {

ModalHook::ModalHook(std::function<void(CDialog*)> step) : m_step(std::move(step)) {
    QCoreApplication::instance()->installEventFilter(this);
}

ModalHook::~ModalHook() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void ModalHook::Schedule(CDialog* dialog) {
    if (!m_scheduled.insert(dialog).second)
        return;
    // A posted call runs in a later pass of the loop: after an action ended the dialog, its loop
    // has returned before the next step could run.
    QMetaObject::invokeMethod(
        this,
        [this, dialog] {
            m_scheduled.erase(dialog);
            m_step(dialog);
        },
        Qt::QueuedConnection);
}

bool ModalHook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (CDialog* top = host::gui::automation::TopDialog())
                    Schedule(top);
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace host::app
