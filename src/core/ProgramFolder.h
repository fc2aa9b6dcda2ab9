#pragma once

#include <QString>

namespace zelvora {

// The one folder that holds every data file and zelvora.ini. Chosen once at start-up
// (--dir, ZELVORA_HOME, or the user's application-data folder); tests point it at a temporary
// folder.
class ProgramFolder {
  public:
    static QString path();
    static void set(const QString& path);
    // Full path of a file of the program folder, letter case kept as given.
    static QString file(const QString& name);
    // The folder chosen from the command line and environment, without changing the current one.
    static QString resolve(const QString& commandLineDir);
};

}  // namespace zelvora
