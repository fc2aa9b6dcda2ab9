#pragma once

#include <QApplication>
#include <QCursor>
#include <QProgressDialog>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace zelvora::test {

// Watches the screen every 10 ms while long work runs on it, as the operator sees it: how often the
// event loop came round (`ticks`: the windows were painted), how often the wait pointer was up,
// and each text the visible progress window showed, in turn. `onText` is told each text as it
// shows (say, to let another station go once the window names the wait).
class ProgressWatch {
  public:
    explicit ProgressWatch(std::function<void(const QString&)> onText = {})
        : onText_(std::move(onText)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            ++ticks;
            const QCursor* pointer = QApplication::overrideCursor();
            if (pointer && pointer->shape() == Qt::WaitCursor) ++waitPointer;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<QProgressDialog*>(top);
                if (!progress || !progress->isVisible()) continue;
                if (shown.isEmpty() || shown.last() != progress->labelText())
                    shown << progress->labelText();
                if (onText_) onText_(progress->labelText());
            }
        });
        timer_.start(10);
    }
    void stop() { timer_.stop(); }

    QStringList shown;
    int ticks = 0;
    int waitPointer = 0;

  private:
    std::function<void(const QString&)> onText_;
    QTimer timer_;
};

}  // namespace zelvora::test
