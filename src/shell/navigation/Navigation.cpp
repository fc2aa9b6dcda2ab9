#include "shell/navigation/Navigation.h"

#include <QTableWidget>
#include <QUrl>

#include "shell/MainWindow.h"
#include "shell/common/Desktop.h"
#include "shell/common/Settings.h"
#include "shell/common/WindowRegistry.h"

namespace zelvora::navigation {

bool isGranted(const QString& label) {
    MainWindow* main = MainWindow::instance();
    QTableWidget* rights = main ? main->rightsList() : nullptr;
    if (!rights) return false;
    for (int row = 0; row < rights->rowCount(); ++row) {
        const QTableWidgetItem* item = rights->item(row, 0);
        if (item && item->text() == label) {
            rights->setCurrentCell(row, 0);
            return true;
        }
    }
    return false;
}

void openModeless(const QString& window) {
    WindowRegistry::instance().show(window);
}

void openModal(const QString& window) {
    WindowRegistry::instance().showModal(window);
}

void openGuarded(const QString& label, const QString& window) {
    if (isGranted(label)) openModeless(window);
}

void openLink(const QString& settingsKey) {
    const QUrl url(Settings::value(settingsKey).trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) return;
    Desktop::current().openUrl(url);
}

}  // namespace zelvora::navigation
