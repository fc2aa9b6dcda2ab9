#include "shell/common/WorkProgress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QWindow>

namespace zelvora {

namespace {

constexpr int kSteps = 1000;
// How long the progress window may take to be mapped on the screen before the work goes on.
constexpr qint64 kMapWithinMs = 300;
// How often a long step of the work lets the progress window paint.
constexpr qint64 kRepaintEveryMs = 40;

// Draws what waits to be drawn and sends the pointer's shape to the screen, leaving the keys and
// clicks for later: the work holds the thread between two of its pieces.
void paintPending() {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Keeps Enter (Return and the keypad's Enter) from the progress window: pressed while the work
// runs, it is meant for the question that follows, and it never presses "Cancelar", whatever
// keys the desktop lets press a button.
class EnterIgnored : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
};

}  // namespace

WorkProgress::WorkProgress(const QString& text, QWidget* parent, bool cancellable,
                           qint64 showAfterMs)
    : text_(text), parent_(parent), cancellable_(cancellable), showAfterMs_(showAfterMs) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    paintPending();
    started_.start();
}

WorkProgress::~WorkProgress() {
    finish();
}

bool WorkProgress::step(qint64 done, qint64 total) {
    if (cancelled_ || !waiting_) return !cancelled_;
    done_ = done;
    total_ = total;
    if (!dialog_) paintPending();
    if (!dialog_ && started_.elapsed() >= showAfterMs_) showWindow();
    if (dialog_) {
        showValue();
        // The modal progress window takes the clicks: only "Cancelar" reaches the work.
        QApplication::processEvents();
        if (dialog_->wasCanceled()) cancelled_ = true;
    }
    return !cancelled_;
}

void WorkProgress::keepPainted() {
    if (!waiting_ || (painted_.isValid() && painted_.elapsed() < kRepaintEveryMs)) return;
    painted_.start();
    if (!dialog_ && started_.elapsed() >= showAfterMs_) {
        showWindow();
        showValue();
    }
    // Paint, exposure and the pointer's shape only: no input is handled in the middle of a step.
    paintPending();
}

void WorkProgress::showWindow() {
    dialog_ = std::make_unique<QProgressDialog>(text_, QString(), 0, kSteps, parent_);
    auto* enterIgnored = new EnterIgnored(dialog_.get());
    dialog_->installEventFilter(enterIgnored);
    if (cancellable_) {
        // Only a click on it or Esc cancels: it is not the window's default button.
        auto* cancel = new QPushButton("Cancelar");
        cancel->setAutoDefault(false);
        cancel->setDefault(false);
        cancel->installEventFilter(enterIgnored);
        dialog_->setCancelButton(cancel);
    }
    dialog_->setMinimumWidth(420);
    dialog_->setWindowTitle("Zelvora");
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->show();
    // The window is drawn before the work goes on: a piece of work can hold the thread for
    // seconds, and a window mapped but not yet drawn shows as a black box meanwhile.
    QElapsedTimer mapping;
    mapping.start();
    while (!dialog_->windowHandle()->isExposed() && mapping.elapsed() < kMapWithinMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void WorkProgress::showValue() {
    if (total_ > 0) {
        dialog_->setMaximum(kSteps);
        dialog_->setValue(int(std::min<qint64>(kSteps, done_ * kSteps / total_)));
    } else {
        dialog_->setMaximum(0);  // a busy bar while the size of the work is not known
    }
}

void WorkProgress::setText(const QString& text) {
    text_ = text;
    if (dialog_) dialog_->setLabelText(text);
}

void WorkProgress::finish() {
    if (!waiting_) return;
    waiting_ = false;
    if (dialog_) {
        dialog_->close();
        dialog_.reset();
    }
    QApplication::restoreOverrideCursor();
}

}  // namespace zelvora
