#pragma once

#include <QString>
#include <QStringList>

namespace zelvora {

// What the person who installs gives: the first operator's password and the deletion password.
struct InstallOptions {
    QString adminPassword;
    QString deletionPassword;
};

// What installing a folder would do, worked out before anything is written.
struct InstallPlan {
    QStringList newFiles;                // the data files the folder lacks
    bool newSettings = false;            // zelvora.ini is missing
    bool lacksDeletionPassword = false;  // no deletion password is stored (or none will be)
    // Names the installation makes that exist in the folder but are not files (a folder of that
    // name): nothing can be installed until they are cleared.
    QStringList blocked;
    // What stops the installation, as said to the person installing ("" when nothing does).
    QString problem() const;
    // The operators' file is new: its first operator needs a password.
    bool needsAdminPassword() const;
    bool createsSomething() const { return !newFiles.isEmpty() || newSettings; }
};

// The shipped installation: one schema file per data file (install/*.sql, compiled in), with the
// rows that ship. Creates only what is missing and never touches a file that exists.
class Installation {
  public:
    // Every data file the installation makes, by name ("c15.mdb", "CADA.mdb", ...).
    static QStringList dataFiles();
    // The data files (and zelvora.ini) the folder lacks.
    static QStringList missing(const QString& folder);
    static InstallPlan plan(const QString& folder);
    // Checks the folder and every input first (std::invalid_argument, nothing written: a name
    // taken by something that is not a file is refused), then creates the folder's
    // missing files as one set: all of them, or none when one fails (std::runtime_error or
    // DbError; the folder is left as it was). A deletion password given for a folder whose
    // settings hold none is stored; one that exists is never replaced.
    static void install(const QString& folder, const InstallOptions& options);
    // Brings the data files an earlier version made up to the current layout, each step in one
    // commit; what they hold stays readable as it was. Files already current are not touched.
    static void upgrade(const QString& folder);
};

}  // namespace zelvora
