/*
 * Short calls that hand window names to the registry, right labels to the session, and a web
 * address from the settings to the desktop.
 */
#include "shell/navigation/Navigation.h"

#include <QUrl>

#include "shell/common/Desktop.h"
#include "shell/common/Session.h"
#include "core/Settings.h"
#include "shell/common/WindowRegistry.h"

namespace zelvora::navigation {

bool isGranted(const QString& label) {
    return Session::current().isGranted(label);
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
