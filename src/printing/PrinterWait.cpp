/*
 * Supplies the callback that keeps the program painted while a printer is waited for.
 */
#include "printing/PrinterWait.h"

#include <QApplication>

namespace zelvora {

PrinterWait::PrinterWait()
    : progress_("Aguardando a impressora...", QApplication::activeWindow(), false) {}

std::function<void()> PrinterWait::working() {
    // The callback points at this object and must not outlive it.
    return [this] { progress_.keepPainted(); };
}

}  // namespace zelvora
