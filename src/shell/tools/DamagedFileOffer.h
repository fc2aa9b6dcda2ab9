#pragma once

#include <QSet>
#include <QString>
#include <functional>

#include "repair/DataFileRepair.h"

namespace zelvora {

// The repair of a data file found damaged while the program starts, offered at once: the repair
// window is inside the program, which cannot open on a damaged file. The question and the
// messages go through the Dialogs seam; the repair itself is the repair window's treatment of one
// file (DataFileRepair::treat).
class DamagedFileOffer {
  public:
    // Repairs one data file of the folder; the start runs it beside a progress window.
    using Repair = std::function<RepairOutcome(const QString& file)>;

    explicit DamagedFileOffer(QString folder);

    // How the repair runs (DataFileRepair(folder).treat unless set).
    void setRepair(Repair repair) { repair_ = std::move(repair); }
    // Called before any box is shown (the start closes its progress window).
    void setBeforeAsking(std::function<void()> beforeAsking) {
        beforeAsking_ = std::move(beforeAsking);
    }
    // Gives a line added to what is said of a file once repaired ("" for none): what the repair
    // left that the program now sees to (an operators' file with no operator kept).
    void setRepairedNote(std::function<QString(const QString& file)> note) {
        note_ = std::move(note);
    }

    // Runs `work` (the start's reading of the files). When it stops on a damaged data file
    // (DbError of kind Damaged naming the file), asks whether to repair that file: Yes repairs it,
    // tells the outcome and, once repaired, runs `work` again from its start; No, a repair that
    // fails or a file still damaged after its repair shows why the program does not open and gives
    // false. A repair that finds the file in use at another station (its own repair of the file,
    // a backup) is no failure: that is said once, and `work` runs again (another station may have
    // repaired the file meanwhile), the repair again while the file is still damaged, without
    // asking again. Every other failure goes to the caller as it came.
    bool run(const std::function<void()>& work);

    static QString question(const QString& file);
    static QString repairedText(const RepairOutcome& outcome);
    static QString notRepairedText(const RepairOutcome& outcome);
    // Said when the repair found the file in use at another station, before trying again.
    static QString inUseText(const QString& file);
    // Why the program does not open a folder with a damaged file that was not repaired.
    static QString stopText(const QString& file);

  private:
    void beforeAsking() const;

    QString folder_;
    Repair repair_;
    std::function<void()> beforeAsking_;
    std::function<QString(const QString& file)> note_;
    QSet<QString> repaired_;
    QSet<QString> accepted_;   // files the operator answered "Sim" for
    QSet<QString> toldInUse_;  // files said to be in use at another station
};

}  // namespace zelvora
