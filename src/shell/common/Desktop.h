#pragma once

#include <QString>
#include <QUrl>

namespace zelvora {

// The desktop around the program: opening a folder or a web address, and ending the program.
// Production uses QDesktopServices and the application's event loop; tests record the requests.
class Desktop {
  public:
    virtual ~Desktop() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    // Ends the program at once, with no question and without other windows' closing steps.
    virtual void quit() = 0;

    bool openFolder(const QString& path) { return openUrl(QUrl::fromLocalFile(path)); }

    static Desktop& current();
    // Installs a desktop (not owned); nullptr restores the real one.
    static void install(Desktop* desktop);
};

}  // namespace zelvora
