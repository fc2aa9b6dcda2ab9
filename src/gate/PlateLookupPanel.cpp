// The desk's plate check and its monthly-customer panel: what happens when the operator leaves
// the entry plate box, the panel Frame1 with the customer's data, entries and open installments,
// and the panel's buttons "OK  - FECHAR " and "Apaga".

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/Clock.h"
#include "core/PtBr.h"
#include "core/Settings.h"
#include "data/Database.h"
#include "gate/GateDesk.h"
#include "gate/PlateCheck.h"
#include "gate/PlateLookup.h"
#include "shell/common/DataLabel.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"

namespace zelvora {

namespace {

template <typename W>
W* place(W* widget, const QString& name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(twips::rect(left, top, width, height));
    return widget;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top,
              int width, int height) {
    auto* l = place(new QLabel(text, parent), name, left, top, width, height);
    return l;
}

// The panel's own controls, looked up inside the panel.
template <typename W>
W* panelControl(GateDesk& desk, const QString& name) {
    return desk.monthlyPanel() ? desk.monthlyPanel()->findChild<W*>(name) : nullptr;
}

// A label of the panel, built with it in buildPanel below: a name it does not hold is a fault of
// this file, never a silent write.
void showOnPanel(GateDesk& desk, const char* name, const QString& text) {
    auto* shown = panelControl<QLabel>(desk, name);
    Q_ASSERT_X(shown, "showOnPanel", name);
    if (shown) shown->setText(text);
}

// The panel closes for the plate in the box, which was checked when it opened: leaving the box
// again while it holds that plate does not reopen it; the next plate typed opens its own.
void closePanel(GateDesk& desk) {
    desk.monthlyPanel()->hide();
}

void openPanel(GateDesk& desk, const QString& plate, const QString& customerName) {
    const QDate today = Clock::current().today();
    if (auto* warning = panelControl<QLabel>(desk, "Label7")) warning->hide();
    desk.monthlyPanel()->show();
    desk.monthlyPanel()->raise();
    const MonthlyPanel panel = PlateLookup::panel(plate, customerName, today);
    showOnPanel(desk, "d1", ptbr::formatDate(panel.from));
    showOnPanel(desk, "d2", ptbr::formatDate(panel.to));
    showOnPanel(desk, "EMM", QString::number(panel.entriesThisMonth));

    auto* grid = panelControl<QTableWidget>(desk, "Grid3");
    if (!grid) return;
    grid->setRowCount(0);
    for (const OpenInstallment& i : panel.installments) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        grid->setItem(row, 0, new QTableWidgetItem(i.dueDate));
        grid->setItem(row, 1, new QTableWidgetItem(i.amount));
        grid->setItem(row, 2, new QTableWidgetItem(i.status));
    }
    if (panel.anyOverdue())
        if (auto* warning = panelControl<QLabel>(desk, "Label7")) warning->show();
    StripeGrid(grid);
}

// The plate check, run when the entry plate box is left. It runs once for the plate typed:
// leaving the box again while it holds that plate (the focus back after a message, the panel
// closed, a click elsewhere) shows nothing again and leaves the panel as it is.
void checkPlate(GateDesk& desk) {
    const QString plate = PlateLookup::normalise(desk.entryState().plate);
    if (plate.isEmpty()) {
        // An empty box is no plate: no earlier customer's panel and no monthly flag.
        desk.setEntryPlate(plate);
        desk.setMonthlyPlateShown(false);
        return;
    }
    if (!desk.checkedPlate().isNew(plate)) return;
    desk.setEntryPlate(plate);
    desk.checkedPlate().checked(plate);

    QStringList listed;
    QTableWidget* grid = desk.grid();
    for (int r = 0; r < grid->rowCount(); ++r)
        listed << (grid->item(r, 1) ? grid->item(r, 1)->text() : QString());
    for (int i = PlateLookup::countListed(listed, plate); i > 0; --i)
        showMessage("Aviso a placa digitada está registrada na tabela abaixo.");

    if (const auto memory = PlateLookup::remembered(plate)) {
        desk.setEntryModel(memory->model);
        desk.setEntryColour(memory->colour);
    }

    desk.setMonthlyPlateShown(false);
    const auto monthly = PlateLookup::monthlyPlate(plate);
    if (!monthly) return;
    desk.setEntryModel(monthly->model);
    showMessage("Aviso: Placa do mensalista: " + monthly->customerName);
    desk.setMonthlyPlateShown(true);

    if (const auto customer = PlateLookup::customer(monthly->customerName)) {
        showOnPanel(desk, "m1", customer->name);
        showOnPanel(desk, "m2", customer->dueDay);
        showOnPanel(desk, "m3", customer->monthlyFee);
        if (!customer->note.isEmpty()) showMessage("Aviso: Obs.: " + customer->note);
    }
    openPanel(desk, plate, monthly->customerName);
}

// "Apaga": the plate's counted monthly entries, behind the deletion password.
void deleteEntries(GateDesk& desk) {
    const QString typed = askPassword("Digite a senha para apagar", "Senha apaga entradas");
    if (!Settings::checkDeletionPassword(typed)) return;
    if (!guarded([&desk] { PlateLookup::removeEntries(desk.entryState().plate); })) return;
    closePanel(desk);
}

void buildPanel(GateDesk& desk) {
    QFrame* frame = desk.monthlyPanel();
    // The period the panel counts the entries of, kept with the panel and not shown.
    for (const char* name : {"d1", "d2"}) label(frame, name, QString(), 0, 0, 900, 300)->hide();

    label(frame, "Label14", "Nome:", 240, 480, 1500, 300);
    // The customer's record as the files hold it, within the panel's boxes.
    place(new DataLabel(frame), "m1", 1800, 480, 5400, 300);
    label(frame, "Label15", "Dia venc.:", 240, 840, 1500, 300);
    place(new DataLabel(frame), "m2", 1800, 840, 1200, 300);
    label(frame, "Label16", "Valor mensal:", 3240, 840, 1500, 300);
    place(new DataLabel(frame), "m3", 4800, 840, 1500, 300);
    label(frame, "Label17", "Entradas no mês:", 240, 1200, 1500, 300);
    QLabel* entries = label(frame, "EMM", QString(), 1800, 1200, 1200, 300);
    entries->setStyleSheet("color: red;");

    auto* grid = place(new QTableWidget(frame), "Grid3", 240, 1620, 7200, 2400);
    grid->setColumnCount(3);
    grid->setHorizontalHeaderLabels({"Vencimento", "Valor", "Status"});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setMinimumSectionSize(twips::px(500));
    grid->verticalHeader()->setDefaultSectionSize(twips::px(500));
    FormBuilder::setColumnWidths(grid, {2000, 2600, 2200});

    QLabel* overdue = label(frame, "Label7", "TEM MENSALIDADE SEM PAGAR", 7680, 1620, 3480, 600);
    overdue->setStyleSheet("color: red;");
    overdue->setAlignment(Qt::AlignCenter);
    overdue->hide();

    auto* ok = place(new QPushButton("OK  - FECHAR ", frame), "Command11", 7680, 2520, 3480, 495);
    auto* erase = place(new QPushButton("Apaga", frame), "Command12", 7680, 3240, 3480, 495);
    QObject::connect(ok, &QPushButton::clicked, &desk, [&desk] { closePanel(desk); });
    QObject::connect(erase, &QPushButton::clicked, &desk, [&desk] { deleteEntries(desk); });

    // The plate box: focus colour, Enter moves on to the model.
    QLineEdit* plate = desk.entryPlateBox();
    plate->setMaxLength(64);
    installFieldBehaviour(plate, kColourOnFocus | kEnterAsTab);
    for (QComboBox* combo : {desk.entryModelBox(), desk.entryColourBox()})
        installFieldBehaviour(combo, kColourOnFocus | kEnterAsTab);
}

}  // namespace

void PlateCheck::buildPanel(GateDesk& desk) {
    zelvora::buildPanel(desk);
}
void PlateCheck::checkPlate(GateDesk& desk) {
    zelvora::checkPlate(desk);
}

}  // namespace zelvora
