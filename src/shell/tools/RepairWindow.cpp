/*
 * Lists the data files of the program folder, treats them on request and adds each result to a
 * second list. load() fills the first list; treatAll() walks it row by row, while treatChosen()
 * takes its selected row. Both pass the file name to DataFileRepair::treat through
 * WorkProgress::runBeside, and the RepairOutcome that comes back gives the line for the second
 * list and decides between the success message and a warning. The helpers below build the closing
 * part of that warning.
 */
#include "shell/tools/RepairWindow.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>

#include "core/ProgramFolder.h"
#include "core/RestoreSteps.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Routines.h"
#include "shell/common/WorkProgress.h"

namespace zelvora {

namespace {

// How to restore, from a backup, the files only a backup can give back (damaged past repair,
// another program's file): "" when there is none.
QString restoreLine(const QList<RepairOutcome>& failures) {
    // A failure of another status adds no restore step; its reason is still shown by the caller.
    QStringList toRestore;
    for (const RepairOutcome& outcome : failures)
        if (outcome.status == RepairOutcome::Status::Damaged ||
            outcome.status == RepairOutcome::Status::Foreign)
            toRestore << outcome.file;
    // The line break belongs to the result, so callers can append it as it is and get no blank
    // line when nothing has to be restored.
    return toRestore.isEmpty() ? QString() : "\r\n" + restoreSteps(toRestore);
}

// Gives one "file: reason." line per failure, then the restore steps once for all of them: with
// two failures of which one is Damaged, two lines and the steps for that one file.
QString failureLines(const QList<RepairOutcome>& failures) {
    QStringList lines;
    for (const RepairOutcome& outcome : failures)
        lines << outcome.file + ": " + outcome.reason() + ".";
    return lines.join("\r\n") + restoreLine(failures);
}
}  // namespace

RepairWindow::RepairWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    setClosesOnEscape(true);  // "Volta" is the window's cancel button
    // Fixed border, no close box: the window closes through "Volta" or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FormBuilder b(this, 6540, 3945, "Manutenção");
    // The id selector keeps the grey on the widget named client; a bare background rule would also
    // pass to its child controls.
    b.client()->setStyleSheet("QWidget#client { background: #E0E0E0; }");
    b.client()->setAutoFillBackground(true);

    repairButton_ = b.button("Command3", QString(), 0, 0, 735, 735);
    ButtonPictures::show(repairButton_, ButtonPicture::Repair);
    repairButton_->setToolTip("Repara e Compacta.");
    backButton_ = b.button("Command4", QString(), 720, 0, 735, 735);
    ButtonPictures::show(backButton_, ButtonPicture::Back);
    backButton_->setToolTip("Volta");

    QFrame* shape = b.frame("Shape1", 120, 840, 6015, 1935);
    shape->setFrameShape(QFrame::Box);
    QLabel* filesLabel = b.label("Label1", "BANCOS DE DADOS :", 240, 960, 2655, 240);
    dataFileList_ = b.listBox("File1", 240, 1200, 2655, 1455);
    QLabel* doneLabel = b.label("Label2", "BANCOS DE DADOS REPARADOS:", 3000, 960, 2655, 240);
    treatedList_ = b.listBox("List1", 3000, 1200, 2655, 1425);
    for (QLabel* label : {filesLabel, doneLabel}) FormBuilder::setFont(label, "Arial", 6.75);

    QMenuBar* bar = b.menuBar();
    QAction* repair = bar->addAction("Repara");
    repair->setObjectName("Repara");
    QAction* back = bar->addAction("Volta");
    back->setObjectName("Volta");

    // The button and the menu item of each action share one slot, so both ways behave alike.
    connect(repairButton_, &QPushButton::clicked, this, &RepairWindow::treatAll);
    connect(repair, &QAction::triggered, this, &RepairWindow::treatAll);
    connect(backButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(back, &QAction::triggered, this, &QDialog::reject);
    // Mouse events of a list widget arrive at its viewport, so a filter on the list itself would
    // not see the double click.
    dataFileList_->viewport()->installEventFilter(this);

    // Each call puts its second widget right after its first, so the pairs must stay chained in
    // this order.
    setTabOrder(dataFileList_, treatedList_);
    setTabOrder(treatedList_, repairButton_);
    setTabOrder(repairButton_, backButton_);
}

void RepairWindow::load() {
    const DataFileRepair repair(ProgramFolder::path());
    // What a treatment cut off left (a power cut, the program killed) is not kept until the next
    // one.
    repair.removeLeftovers();
    // Clearing first keeps a repeated load from listing the files twice.
    dataFileList_->clear();
    dataFileList_->addItems(repair.dataFiles());
    CenterForm(this);
    dataFileList_->setFocus();
}

bool RepairWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dataFileList_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The first press of the double click has chosen the file under the pointer.
        treatChosen();
        // The event ends here, so the list's own double-click handling does not run as well.
        return true;
    }
    return FormWindow::eventFilter(watched, event);
}

void RepairWindow::treatAll() {
    const int count = dataFileList_->count();
    // With no files there is neither a question nor a message.
    if (count == 0) return;
    const QString question =
        count == 1 ? QString("Deseja reparar o Banco de Dado existente?")
                   : QString("Deseja reparar os %1 Bancos de Dados existentes?").arg(count);
    if (!askYesNo(question)) return;

    // Cleared only after a yes, so a refused question leaves the earlier results on view.
    treatedList_->clear();
    const DataFileRepair repair(ProgramFolder::path());
    // A file that fails does not stop the loop; its outcome waits here for the single warning at
    // the end.
    QList<RepairOutcome> failures;
    {
        // A long file takes seconds: its treatment runs beside the window it names.
        WorkProgress progress(QString(), this, false);
        for (int i = 0; i < count; ++i) {
            const QString name = dataFileList_->item(i)->text();
            // A skipped file gets no treatment and no row in the treated list.
            if (DataFileRepair::isSkippedByTreatAll(name)) continue;
            progress.setText(DataFileRepair::repairingText(name));
            // The lambda may capture by reference because runBeside returns the outcome, so the
            // work has ended before name changes.
            const RepairOutcome outcome = progress.runBeside([&] { return repair.treat(name); });
            treatedList_->addItem(outcome.listText());
            // Draws the new row at once instead of leaving it to a later paint event.
            treatedList_->repaint();
            if (!outcome.repaired()) failures << outcome;
        }
    }
    // The block above has ended, so the progress object is gone before a message opens.
    if (failures.isEmpty()) {
        showMessage("Operação realizada com sucesso.", {}, Dialogs::Icon::Information);
    } else {
        showMessage("Operação realizada, mas os Bancos de Dados abaixo não foram reparados:\r\n" +
                        failureLines(failures),
                    {}, Dialogs::Icon::Warning);
    }
}

// Works from the selection, not from the mouse position, and adds to the treated list without
// clearing it: treating one file twice gives two rows.
void RepairWindow::treatChosen() {
    const QList<QListWidgetItem*> chosen = dataFileList_->selectedItems();
    if (chosen.isEmpty()) {
        showMessage("Selecione o Banco de dados a ser reparado.", {}, Dialogs::Icon::Information);
        return;
    }
    const QString name = chosen.first()->text();
    // Declared outside the block so that it outlives the progress object, which must be gone
    // before the messages below.
    RepairOutcome outcome;
    {
        // A long file takes seconds: its treatment runs beside the window it names.
        WorkProgress progress(DataFileRepair::repairingText(name), this, false);
        // The folder is read while the lambda is being built, before the work starts, and is held
        // by value.
        outcome = progress.runBeside(
            [&, folder = ProgramFolder::path()] { return DataFileRepair(folder).treat(name); });
    }
    treatedList_->addItem(outcome.listText());
    if (outcome.repaired()) {
        showMessage("Banco de Dados reparado com sucesso.", {}, Dialogs::Icon::Information);
    } else {
        showMessage("O Banco de Dados " + outcome.file + " não foi reparado: " + outcome.reason() +
                        "." + restoreLine({outcome}),
                    {}, Dialogs::Icon::Warning);
    }
}

}  // namespace zelvora
