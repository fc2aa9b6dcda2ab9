#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zelvora {

class Database;

// What the person who installs gives: the first operator's password and the deletion password.
struct InstallOptions {
    QString adminPassword;
    QString deletionPassword;
};

// The shipped installation: one schema file per data file (install/*.sql, compiled in), with the
// rows that ship. Creates only what is missing and never touches a file that exists.
class Installation {
  public:
    // Every data file the installation makes, by name ("c15.mdb", "CADA.mdb", ...).
    static QStringList dataFiles();
    // The data files (and zelvora.ini) the folder lacks.
    static QStringList missing(const QString& folder);
    // Creates the folder, the missing data files and zelvora.ini. Throws DbError or
    // std::runtime_error when a file cannot be made; a file is either complete or absent.
    static void install(const QString& folder, const InstallOptions& options);

    // Work that completes a new file after its schema ran (for example the first operator).
    using Completion = std::function<void(Database&, const InstallOptions&)>;
    static void registerCompletion(const QString& fileName, Completion completion);
};

struct InstallCompletion {
    InstallCompletion(const QString& fileName, Installation::Completion completion) {
        Installation::registerCompletion(fileName, std::move(completion));
    }
};

}  // namespace zelvora
