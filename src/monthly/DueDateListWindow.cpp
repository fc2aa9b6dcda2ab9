/*
 * Lists due customers or open installments in a grid, prints what is listed and deletes a customer
 * on a double click. The list buttons go through fillFrom(), which runs a DueDateList query and
 * hands the rows to showRows(). That method keeps them in shown_ beside the grid; printing and
 * deleting take their rows from shown_, not from the grid cells, so the two must stay in step.
 */
#include "monthly/DueDateListWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include "core/Clock.h"
#include "core/PtBr.h"
#include "core/Settings.h"
#include "data/DbError.h"
#include "monthly/DueDateCoupon.h"
#include "monthly/MonthlyRegister.h"
#include "printing/Printout.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"
#include "shell/navigation/Navigation.h"

namespace zelvora {

namespace {

void yellow(QPushButton* button) {
    button->setStyleSheet("background-color: #FFFFC0;");
}

}  // namespace

DueDateListWindow::DueDateListWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(navigation::kDueDates);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    FormBuilder form(this, 9735, 6600, "Vencimento de Mensalistas");

    QPushButton* today = form.button("Command9", "Vencendo Hoje", 120, 120, 2535, 375);
    QPushButton* all = form.button("Command1", "Ver todos", 2760, 120, 2535, 375);
    QPushButton* lastFour =
        form.button("Command2", "Vencendo últimios 4  dias", 120, 540, 2535, 375);
    QPushButton* overdue = form.button("Command3", "Vencidos", 2760, 540, 2535, 375);
    for (QPushButton* button : {today, all, lastFour, overdue}) yellow(button);

    QPushButton* back = form.button("Command7", QString(), 8880, 120, 735, 735);
    ButtonPictures::show(back, ButtonPicture::Back);
    back->setToolTip("Volta");

    grid_ = form.formattedGrid("Grid2", kListFormat, 120, 1020, 9495, 4455);

    form.label("Label1", "DATA INICIAL:", 120, 5580, 1335, 255);
    fromDateBox_ = form.maskedEdit("d1", "##/##/####", 120, 5850, 1335, 315);
    form.label("Label2", "DATA FINAL:", 1560, 5580, 1335, 255);
    toDateBox_ = form.maskedEdit("d2", "##/##/####", 1560, 5850, 1335, 315);
    chosenNameBox_ = form.lineEdit("a1", 3000, 5850, 3135, 315);
    chosenDayBox_ = form.lineEdit("a2", 6240, 5850, 1335, 315);
    // Kept out of the visible area: the amount of the row chosen for deletion.
    chosenAmountBox_ = form.lineEdit("a3", 9900, 5850, 1335, 315);
    QPushButton* printButton = form.button("Command4", "Imprimir", 7800, 5790, 1815, 435);
    for (QLineEdit* box : {fromDateBox_, toDateBox_})
        onLeave(box, [box] { DateInBoxOrToday(box); });

    connect(today, &QPushButton::clicked, this, [this] { listDueToday(); });
    connect(all, &QPushButton::clicked, this, [this] { listAll(); });
    connect(lastFour, &QPushButton::clicked, this, [this] { listLastFourDays(); });
    connect(overdue, &QPushButton::clicked, this, [this] { listOverdue(); });
    connect(back, &QPushButton::clicked, this, [this] { close(); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { deleteCustomerOf(row); });
}

// The list opens empty and waits for a button. The range runs up to yesterday, so an installment
// due today is not yet overdue: opened on the 10th, the final date is the 9th.
void DueDateListWindow::load() {
    CenterForm(this);
    showRows({});
    const QDate today = Clock::current().today();
    fromDateBox_->setText("01/01/2000");
    toDateBox_->setText(ptbr::formatDate(today.addDays(-1)));
}

// The only place that changes shown_ or the grid's rows: grid row i is shown_[i], which
// deleteCustomerOf() relies on. Sorting or filtering the grid alone would make a double click pick
// another customer.
void DueDateListWindow::showRows(const QList<DueDateRow>& rows) {
    shown_ = rows;
    grid_->setRowCount(0);
    for (const DueDateRow& r : rows) {
        const int row = grid_->rowCount();
        grid_->insertRow(row);
        const QStringList cells{r.name, r.plate, r.day, r.amount};
        for (int c = 0; c < cells.size(); ++c)
            grid_->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    StripeGrid(grid_);
}

// The rows are read in full before anything is shown. On a DbError the old list is emptied, so
// that rows of an earlier query are not taken for the result of this one.
void DueDateListWindow::fillFrom(const std::function<QList<DueDateRow>()>& read) {
    QList<DueDateRow> rows;
    try {
        rows = read();
    } catch (const DbError& failure) {
        showRows({});
        showMessage(failureText(failure));
        return;
    }
    showRows(rows);
}

void DueDateListWindow::listDueToday() {
    fillFrom([] { return DueDateList::dueOn(Clock::current().today()); });
}

void DueDateListWindow::listAll() {
    fillFrom([] { return DueDateList::allCustomers(); });
}

void DueDateListWindow::listLastFourDays() {
    fillFrom([] { return DueDateList::dueInLastFourDays(Clock::current().today()); });
}

// Both dates are fixed before the query runs and captured by value. An initial date later than the
// final one matches nothing and gives an empty list.
void DueDateListWindow::listOverdue() {
    const QDate from = DateInBoxOrToday(fromDateBox_);
    const QDate to = DateInBoxOrToday(toDateBox_);
    fillFrom([from, to] { return DueDateList::openInstallments(from, to); });
}

// Prints the rows last listed without reading the files again; the date on the coupon is the day
// of printing.
void DueDateListWindow::print() {
    if (!askYesNo("Confirma impressão em formato cupom?")) return;
    const QStringList lines = DueDateCoupon::lines(shown_, Clock::current().today());
    Printout::toPrinter(DueDateCoupon::document(lines));
}

// Nothing is deleted until both the password and the confirmation are given. A refused password
// leaves the list as it was, while answering no to the confirmation goes back to the list of all
// customers.
void DueDateListWindow::deleteCustomerOf(int row) {
    if (row < 0 || row >= shown_.size()) return;
    // Copied by value, because listAll() and showRows() replace shown_ further down.
    const DueDateRow chosen = shown_.at(row);
    chosenNameBox_->setText(chosen.name);
    chosenDayBox_->setText(chosen.day);
    chosenAmountBox_->setText(chosen.amount);
    if (!Settings::checkDeletionPassword(
            askPassword("Digite a senha para apagar o mensalista", "Senha")))
        return;
    if (!askYesNo("Deseja apagar este Mensalista?", "Mensalidade")) {
        listAll();
        return;
    }
    // The customer is removed by the name in the box, filled above from the chosen row. If the
    // removal does not succeed, the list is left alone and no success message appears.
    if (!guarded([&] { MonthlyRegister::remove(chosenNameBox_->text()); })) return;
    showMessage("Mensalista excluido.");
    // shown_ still counts the deleted row here. If it was the only one, the list becomes empty; if
    // one of three customers due today was deleted, the window shows all customers, not the two
    // left.
    if (shown_.size() == 1)
        showRows({});
    else
        listAll();
}

}  // namespace zelvora
