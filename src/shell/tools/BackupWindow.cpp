/*
 * Builds the backup screen, stamps it with the current date and time, and runs the copy while the
 * window keeps repainting. The copying side writes only two shared values, an atomic file count
 * and a mutex-guarded text; the window side polls them and is the one that touches widgets. The
 * outcome is read once both have ended, and decides between an error box and the folder label,
 * closing message and offer to open the folder.
 */
#include "shell/tools/BackupWindow.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <atomic>
#include <mutex>

#include "core/Clock.h"
#include "core/ProgramFolder.h"
#include "core/PtBr.h"
#include "shell/common/DataLabel.h"
#include "shell/common/Desktop.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Routines.h"
#include "shell/common/WorkProgress.h"
#include "shell/tools/DataBackup.h"

namespace zelvora {

namespace {
// The second entry breaks off mid-sentence and the third finishes it, so their order matters.
// backup() joins entries 0 to 2 by index; a further entry would not appear unless added there too.
const char* const kDoneMessage[] = {
    "Operação realizada com sucesso.",
    "Backup realizado no computador, porém é importante que se faça uma cópia da pasta toda do "
    "backup em um,",
    "PENDRIVE ou CD, para que não seja perdida nenhuma informação em caso de problemas com o "
    "computador.",
};

QLineEdit* redBox(FormBuilder& b, const QString& name, int left, int top, int width, int height) {
    QLineEdit* box = b.lineEdit(name, left, top, width, height);
    FormBuilder::setFont(box, "MS Sans Serif", 8.25, true);
    box->setStyleSheet("color: red;");
    box->setAlignment(Qt::AlignCenter);
    box->setReadOnly(true);
    return box;
}

QLabel* borderedLabel(FormBuilder& b, const QString& name, int left, int top, int width,
                      int height) {
    QLabel* label = b.add<DataLabel>(name, left, top, width, height);
    label->setStyleSheet("background: white; color: red; border: 1px solid #404040;");
    label->setAlignment(Qt::AlignCenter);
    return label;
}
}  // namespace

BackupWindow::BackupWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    FormBuilder b(this, 6060, 3840, "Backup");
    b.client()->setStyleSheet("QWidget#client { background: #E0E0E0; }");
    b.client()->setAutoFillBackground(true);

    QFrame* shape = b.frame("Shape1", 240, 360, 5535, 2895);
    shape->setFrameShape(QFrame::Box);
    b.label("Label1", "Data:", 480, 480, 1335, 240);
    dateBox_ = redBox(b, "Text1", 480, 720, 1335, 285);
    b.label("Label2", "Hora:", 4440, 480, 1095, 240);
    timeBox_ = redBox(b, "Text2", 4440, 720, 1095, 285);
    b.label("Label3", "Local do Backup:", 480, 1200, 5055, 240);
    folderLabel_ = borderedLabel(b, "Label4", 480, 1440, 5055, 315);
    b.label("Label5", "Arquivos:", 480, 1920, 1335, 240);
    countLabel_ = borderedLabel(b, "QTDE", 480, 2160, 1335, 315);
    FormBuilder::setFont(countLabel_, "MS Sans Serif", 8.25, true);

    QPushButton* command1 = b.button("Command1", "Realiza BACKUP ", 480, 2640, 2175, 375);
    command1->setToolTip("Clique aqui para iniciar o backup.");
    QPushButton* command2 = b.button("Command2", "Volta", 3360, 2640, 2175, 375);
    for (QPushButton* button : {command1, command2}) {
        FormBuilder::setFont(button, "MS Sans Serif", 9.75, true);
        button->setStyleSheet("background: white;");
    }
    connect(command1, &QPushButton::clicked, this, &BackupWindow::backup);
    connect(command2, &QPushButton::clicked, this, &QDialog::reject);
}

// Both boxes come from a single clock reading, so date and time belong to the same instant even
// around midnight.
void BackupWindow::load() {
    CenterForm(this);
    const QDateTime now = Clock::current().now();
    dateBox_->setText(ptbr::formatDate(now.date()));
    timeBox_->setText(ptbr::formatTime(now.time()));
}

void BackupWindow::backup() {
    // The count carries on across runs in the same window: after a first run of 40 files, before
    // is 40 here, and 3 files handled in the next run show as 43.
    const int before = counted_;
    std::atomic<int> handled{0};
    auto showCount = [&] {
        if (counted_ == before + handled.load()) return;
        counted_ = before + handled.load();
        countLabel_->setText(QString::number(counted_));
    };
    // What the backup does now, told from its thread: the progress window shows it.
    std::mutex doingMutex;
    // doing is written by the copying side and needs the mutex; shown is the window side's own
    // copy of the last text displayed.
    QString doing = DataBackup::copyingText();
    QString shown = doing;
    BackupResult result;
    {
        // The copy runs beside the window, which stays painted with its count going up, also
        // while it waits for another station's backup or for a repair at work on a data file,
        // saying so.
        WorkProgress progress(shown, this, false);
        // Folder and date are fixed before the copy starts, so the whole run works with one day
        // even if midnight passes.
        const QString folder = ProgramFolder::path();
        const QDate today = Clock::current().today();
        auto tellDoing = [&](const QString& text) {
            const std::lock_guard<std::mutex> lock(doingMutex);
            doing = text;
        };
        // The first callable is the window's polling step, the second the copy itself, whose
        // BackupResult is returned here. Widget calls belong in the first only.
        result = runBeside(
            [&] {
                showCount();
                {
                    const std::lock_guard<std::mutex> lock(doingMutex);
                    // The text is set only when it differs, and shown is updated in the same step.
                    if (doing != shown) progress.setText(shown = doing);
                }
                progress.keepPainted();
            },
            [&] {
                // Each n replaces the previous value instead of being added, so it is taken as the
                // running total of this run.
                return DataBackup(folder).run(
                    today, [&](int n) { handled = n; }, tellDoing);
            });
        // Picks up files reported after the last polling step, which would otherwise be missing
        // from the final count.
        showCount();
    }
    // On failure the folder label keeps its earlier content, while the count still includes the
    // files handled before the stop.
    if (!result.ok) {
        showMessage("O backup não foi concluído. " + result.error, {}, Dialogs::Icon::Critical);
        return;
    }
    folderLabel_->setText(QDir::toNativeSeparators(result.folder));
    showMessage(QStringList{kDoneMessage[0], kDoneMessage[1], kDoneMessage[2]}.join("\r\n"));
    if (askYesNo("Deseja abrir a pasta de backup de hoje?"))
        Desktop::current().openFolder(result.folder);
}

}  // namespace zelvora
