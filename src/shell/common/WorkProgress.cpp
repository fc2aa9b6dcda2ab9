#include "shell/common/WorkProgress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QWindow>

namespace zelvora {

namespace {

// How long the work runs under the wait pointer alone before the progress window shows.
constexpr qint64 kShowAfterMs = 400;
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

}  // namespace

WorkProgress::WorkProgress(const QString& text, QWidget* parent, bool cancellable)
    : text_(text), parent_(parent), cancellable_(cancellable) {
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
    if (!dialog_ && started_.elapsed() >= kShowAfterMs) showWindow();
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
    if (!dialog_ && started_.elapsed() >= kShowAfterMs) {
        showWindow();
        showValue();
    }
    // Paint, exposure and the pointer's shape only: no input is handled in the middle of a step.
    paintPending();
}

void WorkProgress::showWindow() {
    dialog_ = std::make_unique<QProgressDialog>(text_, "Cancelar", 0, kSteps, parent_);
    if (!cancellable_) dialog_->setCancelButton(nullptr);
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
