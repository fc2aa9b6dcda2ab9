#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>
#include <utility>

#include "core/WorkBeside.h"

class QProgressDialog;
class QWidget;

namespace zelvora {

// Long work done on the screen's thread: the wait pointer from the start, and once the work has
// lasted a moment a progress window (with "Cancelar" when the work can stop halfway) that keeps
// every other window out of reach until the work ends. The pointer comes back and the window
// closes when finish() is called or the object goes.
class WorkProgress {
  public:
    // How long the work runs under the wait pointer alone before the progress window shows.
    static constexpr qint64 kShowAfterMs = 400;

    explicit WorkProgress(const QString& text, QWidget* parent = nullptr, bool cancellable = true,
                          qint64 showAfterMs = kShowAfterMs);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // Moves the bar to `done` of `total` (total 0: not known yet); false once the operator has
    // cancelled.
    bool step(qint64 done, qint64 total);
    bool cancelled() const { return cancelled_; }
    // Called again and again while one step of the work runs long (a statement that lasts
    // seconds): shows the progress window once the work has lasted a moment, and keeps it and
    // the wait pointer painted; what the operator types or clicks waits for the work's end.
    // Cheap to call very often: it does something only every few hundredths of a second.
    void keepPainted();
    // Runs one long step of the work (a statement that lasts seconds, a wait for a file another
    // station holds) on a thread of its own while this thread keeps the window and the wait
    // pointer painted (keepPainted); gives what the step gives and throws what it throws.
    template <typename Work>
    auto runBeside(Work work) {
        return zelvora::runBeside([this] { keepPainted(); }, std::move(work));
    }
    // What the progress window says from now on.
    void setText(const QString& text);
    // Ends the wait: the pointer comes back and the progress window closes.
    void finish();

  private:
    void showWindow();
    void showValue();

    QString text_;
    QWidget* parent_ = nullptr;
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer started_;
    QElapsedTimer painted_;  // since keepPainted last let the window paint
    qint64 done_ = 0;
    qint64 total_ = 0;
    bool cancellable_ = true;
    qint64 showAfterMs_ = kShowAfterMs;
    bool cancelled_ = false;
    bool waiting_ = true;
};

}  // namespace zelvora
