#include "shell/common/WorkProgress.h"

#include <QApplication>
#include <QProgressDialog>

namespace zelvora {

namespace {

// How long the work runs under the wait pointer alone before the progress window shows.
constexpr qint64 kShowAfterMs = 400;
constexpr int kSteps = 1000;

}  // namespace

WorkProgress::WorkProgress(const QString& text, QWidget* parent) : text_(text), parent_(parent) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    started_.start();
}

WorkProgress::~WorkProgress() {
    finish();
}

bool WorkProgress::step(qint64 done, qint64 total) {
    if (cancelled_ || !waiting_) return !cancelled_;
    if (!dialog_ && started_.elapsed() >= kShowAfterMs) {
        dialog_ = std::make_unique<QProgressDialog>(text_, "Cancelar", 0, kSteps, parent_);
        dialog_->setWindowTitle("Zelvora");
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->show();
    }
    if (dialog_) {
        if (total > 0) {
            dialog_->setMaximum(kSteps);
            dialog_->setValue(int(std::min<qint64>(kSteps, done * kSteps / total)));
        } else {
            dialog_->setMaximum(0);  // a busy bar while the size of the work is not known
        }
        // The modal progress window takes the clicks: only "Cancelar" reaches the work.
        QApplication::processEvents();
        if (dialog_->wasCanceled()) cancelled_ = true;
    }
    return !cancelled_;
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
