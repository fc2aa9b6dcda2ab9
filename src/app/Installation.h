#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace zelvora {

// What the person who installs gives: the first operator's password and the deletion password.
struct InstallOptions {
    QString adminPassword;
    QString deletionPassword;
};

// A data file whose layout version is newer than the one this program knows: a later version of
// the program wrote it, and this one must not write to the folder.
struct NewerFile {
    QString file;
    int version = 0;  // the layout version the file records
    int known = 0;    // the newest layout of that file this program knows
    QString message() const;
};

// What installing a folder would do, worked out before anything is written.
struct InstallPlan {
    QStringList newFiles;  // the data files the folder lacks
    // Those of newFiles missing from a folder that holds other data files (one deleted by
    // mistake, a copy that skipped it): made empty, they would pass for the file that is gone,
    // so the person starting the program decides first (StartupFiles). The work files no screen
    // reads are not among them; nor is anything in a folder that holds no data file yet.
    QStringList lost;
    bool newSettings = false;            // zelvora.ini is missing
    bool lacksDeletionPassword = false;  // no deletion password is stored (or none will be)
    // Names the installation makes that exist in the folder but are not files (a folder of that
    // name): nothing can be installed until they are cleared.
    QStringList blocked;
    // Names the installation makes that are links to a file that does not exist: the installation
    // would write through them or over them, so nothing is installed until they are cleared.
    QStringList brokenLinks;
    // Data files a later version of the program wrote: nothing may be written to the folder.
    QList<NewerFile> newer;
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
    // Told as the upgrade goes: `done` of `total` pieces of work, the file being upgraded.
    using Progress = std::function<void(int done, int total, const QString& file)>;
    // Told, on the calling thread, while one read or piece of work runs beside it.
    using Working = std::function<void()>;
    // Told, on the calling thread, each time a data file was found held by another station past
    // the busy timeout (its own start-up upgrade at work, a backup): the read or the piece of work
    // is then tried again.
    using Waiting = std::function<void(const QString& file)>;

    // Every data file the installation makes, by name ("c15.mdb", "CADA.mdb", ...).
    static QStringList dataFiles();
    // The data files (and zelvora.ini) the folder lacks.
    static QStringList missing(const QString& folder);
    // What installing the folder would do. A file another station holds is waited for, as
    // newerFiles() does.
    static InstallPlan plan(const QString& folder, const Working& working = {},
                            const Waiting& waiting = {});
    // Checks the folder and every input first (std::invalid_argument, nothing written: a name
    // taken by something that is not a file is refused), then creates the folder's
    // missing files as one set: all of them, or none when one fails (std::runtime_error or
    // DbError; the folder is left as it was). A deletion password given for a folder whose
    // settings hold none is stored; one that exists is never replaced.
    static void install(const QString& folder, const InstallOptions& options);
    // The layout version of a data file as this program installs it (the PRAGMA user_version of
    // its schema), the newest it knows.
    static int layoutVersion(const QString& fileName);

    // The folder's data files that record a newer layout than this program knows; DbError naming
    // the file when one cannot be read (of kind Damaged, with DbError::file, when the engine finds
    // it damaged or it is cut short, so that its repair can be offered). A file another station
    // holds is waited for (`waiting` told) and read again; given `working`, each read runs on a
    // thread of its own meanwhile.
    static QList<NewerFile> newerFiles(const QString& folder, const Working& working = {},
                                       const Waiting& waiting = {});
    // Brings the data files an earlier version made up to the current layout; what they hold stays
    // readable as it was. Each step is done in short pieces, each in a commit of its own, so that
    // the other stations' writes go in between them (waiting at most one piece, within their busy
    // timeout); every piece is safe to run again, so an interrupted upgrade goes on where it
    // stopped at the next start. Files already current are not touched, and progress is not
    // called. A folder holding a file newer than this program knows is refused
    // (std::runtime_error, NewerFile::message) before anything is written.
    // Given `working`, each piece runs on a thread of its own while `working` is called on the
    // calling thread every few hundredths of a second until the piece ends, so that the caller
    // keeps its window painted through a piece that lasts seconds. A data file that cannot be read
    // stops the upgrade (DbError naming the file) before anything is written; a hot journal beside
    // a file is rolled back before its version is read, so an upgrade a crash interrupted goes on.
    // A data file that another station holds past the busy timeout (its own upgrade of the same
    // file at work, a piece longer than the timeout, a backup) is never an error: `waiting` is
    // told and the read or the piece is tried again, so two stations started together both end
    // with the files upgraded once. The pieces' commits check the file's version first: each
    // piece of another station's upgrade done meanwhile is not done twice, and a file a later
    // version of the program upgraded meanwhile stops the upgrade (NewerFile::message).
    // A file that does not record that its free pages were cleared (one an earlier version wrote,
    // or a backup of one restored) then has every free page overwritten, once, in pieces of the
    // same kind told to `progress` with the upgrade's (FreePages): what that version deleted is
    // not left on them for a repair to read back.
    static void upgrade(const QString& folder, const Progress& progress = {},
                        const Working& working = {}, const Waiting& waiting = {});
};

}  // namespace zelvora
