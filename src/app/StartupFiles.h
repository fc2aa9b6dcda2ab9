#pragma once

#include <QString>
#include <memory>

#include "app/Installation.h"

namespace zelvora {

class WorkProgress;

// The folder's data files as the program's start reads them and brings them up to date, before
// any window opens. On the screen, the wait pointer shows from the start and a progress window
// once the work lasts a moment; every read and piece of work runs beside the screen, so the
// window stays painted. A file that another station holds past the busy timeout (its own
// start-up upgrade at work, a backup) never stops the start: the window says that another
// station is bringing the files up to date and this one waits and tries again (without a screen,
// the terminal is told once).
class StartupFiles {
  public:
    explicit StartupFiles(bool onScreen);
    ~StartupFiles();
    StartupFiles(const StartupFiles&) = delete;
    StartupFiles& operator=(const StartupFiles&) = delete;

    // What installing the folder would do (Installation::plan).
    InstallPlan plan(const QString& folder);
    // Brings the folder's files up to date (Installation::upgrade).
    void upgrade(const QString& folder);
    // Ends the wait: the pointer comes back and the progress window closes (before a message is
    // shown, and before the first window opens).
    void finish();

    // What the progress window says while the files are read, upgraded, or waited for.
    static QString readingText();
    static QString upgradingText(const QString& file);
    static QString waitingText(const QString& file);

  private:
    Installation::Working working();
    Installation::Waiting waiting();
    void say(const QString& text);

    std::unique_ptr<WorkProgress> progress_;
    bool toldTerminal_ = false;
};

}  // namespace zelvora
