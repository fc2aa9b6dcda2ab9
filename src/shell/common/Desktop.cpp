#include "shell/common/Desktop.h"

#include <QApplication>
#include <QDesktopServices>

namespace zelvora {

namespace {
class RealDesktop : public Desktop {
  public:
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
    void quit() override {
        // Leaving the event loop ends main(); windows are destroyed without their close handlers.
        QApplication::exit(0);
    }
};

RealDesktop g_real;
Desktop* g_desktop = &g_real;
}  // namespace

Desktop& Desktop::current() {
    return *g_desktop;
}
void Desktop::install(Desktop* desktop) {
    g_desktop = desktop ? desktop : &g_real;
}

}  // namespace zelvora
