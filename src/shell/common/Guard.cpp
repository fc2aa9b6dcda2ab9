#include "shell/common/Guard.h"

#include <QWidget>

#include "shell/common/Dialogs.h"

namespace zelvora {

Refused::Refused(const QString& message, const QString& field)
    : std::runtime_error(message.toStdString()), message_(message), field_(field) {}

bool guarded(const std::function<void()>& work, const QString& caption, QWidget* window) {
    try {
        work();
        return true;
    } catch (const Refused& refused) {
        showMessage(refused.message(), caption);
        if (window && !refused.field().isEmpty())
            if (auto* box = window->findChild<QWidget*>(refused.field())) box->setFocus();
        return false;
    } catch (const std::exception&) {
        showMessage(kNotDoneMessage, caption);
        return false;
    }
}

bool guardedQuietly(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace zelvora
