#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "app/Installation.h"

namespace zelvora {

class WorkProgress;

// The folder's data files as the program's start reads them and brings them up to date, before
// any window opens. On the screen, the wait pointer shows from the start and a progress window
// once the work lasts a moment; every read and piece of work runs beside the screen, so the
// window stays painted. A file that another station holds past the busy timeout (its own
// start-up upgrade at work, a backup) never stops the start: the window says that another
// station is bringing the files up to date and this one waits and tries again (without a screen,
// the terminal is told once). On the screen, a data file found damaged is offered for repair at
// once (DamagedFileOffer), with nothing written to it before: repaired, the start reads the files
// again and goes on; not repaired, the start stops. Without a screen the damaged file stops the
// start with its message. A data file missing from a folder that holds the others is named before
// anything is written, and the person starting chooses between creating it empty and restoring it
// from a backup (in a box on the screen; on the terminal without one).
class StartupFiles {
  public:
    // Puts a yes/no question to the person at the terminal: the answer, or nothing when there is
    // no terminal to ask on.
    using TerminalQuestion = std::function<std::optional<bool>(const QString& question)>;

    explicit StartupFiles(bool onScreen);
    ~StartupFiles();
    StartupFiles(const StartupFiles&) = delete;
    StartupFiles& operator=(const StartupFiles&) = delete;

    // How the terminal is asked, without a screen (no question can be asked unless set).
    void setTerminalQuestion(TerminalQuestion ask) { terminalQuestion_ = std::move(ask); }
    // Data files missing among the others are created empty without a question.
    void setCreateMissing(bool create) { createMissing_ = create; }

    // What installing the folder would do (Installation::plan); nothing when the start stops (the
    // screen or the terminal said why): on a damaged file that was not repaired, on a folder that
    // cannot be installed or that a later version wrote (InstallPlan::problem), or on data files
    // missing among the others (InstallPlan::lost) that the person starting did not choose to
    // create empty. A plan that still holds lost files is one they chose to create.
    std::optional<InstallPlan> plan(const QString& folder);
    // Creates what the folder lacks (Installation::install); false when it cannot (said why, naming
    // the file and the system's refusal: on the screen, a plain start, as the reason the program
    // does not open the folder; without one, --install, as a failure of the installation).
    bool install(const QString& folder, const InstallOptions& options);
    // Brings the folder's files up to date (Installation::upgrade); false when the start stops on
    // a damaged file that was not repaired (the screen said why).
    bool upgrade(const QString& folder);
    // Runs one read of the start; on the screen, a damaged data file it meets is offered for
    // repair and, once repaired, the read runs again. False when the start stops on a damaged file
    // that was not repaired (the screen said why); every other failure is thrown.
    bool repairing(const QString& folder, const std::function<void()>& read);
    // An operators' file left without any operator (a repair that could keep none) is met as a
    // missing one: said so (unless its repair said it), its first operator is set up with the
    // password `given` gives (the command line, the environment, the terminal) or, when that is
    // "", the one asked in a box. False when the start stops (said why): no password was given, or
    // the operator could not be written to the file (the system's refusal, named).
    bool keepsAnOperator(const QString& folder, const std::function<QString()>& given);
    // Ends the wait: the pointer comes back and the progress window closes (before a message is
    // shown, and before the first window opens).
    void finish();
    // Stops the start with `text`: in a box on the screen (through Dialogs), and on the terminal.
    void stop(const QString& text);
    // The first operator's password for a new operators' file, asked in a box on the screen; ""
    // when the box is cancelled or there is no screen.
    QString askFirstOperatorPassword();

    // What the progress window says while the files are read, upgraded, or waited for.
    static QString readingText();
    static QString upgradingText(const QString& file);
    static QString waitingText(const QString& file);
    // Why the start stops on a damaged file without a screen (--install), and how to repair it.
    static QString damagedWithoutScreenText(const QString& file);
    // Why a folder cannot be installed.
    static QString installFailureText(const QString& folder, const QString& reason);
    // Why a plain start stops when the files the folder lacks cannot be made.
    static QString notCreatedText(const QString& folder, const QString& reason);
    // Why the start stops when the first operator cannot be written to the operators' file.
    static QString operatorNotWrittenText(const QString& reason);
    // Data files missing from a folder that holds the others: the question, why the start stops
    // when the answer is no, and what to do when no terminal could be asked.
    static QString missingQuestion(const QStringList& files, const QString& folder);
    static QString missingStopText(const QStringList& files, const QString& folder);
    static QString missingWithoutTerminalText(const QStringList& files, const QString& folder);

  private:
    Installation::Working working();
    Installation::Waiting waiting();
    void say(const QString& text);
    // The progress window again after a question closed it.
    void showProgress();
    // Whether the lost files are to be created empty, asked as the start is made.
    bool createsLost(const QStringList& files, const QString& folder);
    QString askPasswordOnScreen(const QString& prompt);

    bool onScreen_ = false;
    std::unique_ptr<WorkProgress> progress_;
    bool toldTerminal_ = false;
    TerminalQuestion terminalQuestion_;
    bool createMissing_ = false;
    // The repair of the operators' file said that it kept no operator.
    bool operatorsLossTold_ = false;
};

}  // namespace zelvora
