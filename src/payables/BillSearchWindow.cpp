/*
 * Lists bills in a grid and hands the one chosen to the bill dialog. build() ties the boxes and
 * buttons to four searches, and each search clears the list with startList, then lets fill walk
 * BillStore, adding rows and summing amounts. A control number reaches openBill from a double
 * click or from leaving its box, where codeTyped_ tells a number still to be opened from one
 * already dealt with. billListRefresh repeats the date search with looser bounds once a bill has
 * changed.
 */
#include "payables/BillSearchWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "core/Clock.h"
#include "core/Money.h"
#include "core/PtBr.h"
#include "data/Numbering.h"
#include "payables/BillDialog.h"
#include "payables/BillList.h"
#include "payables/BillStore.h"
#include "payables/PayablesScreen.h"
#include "payables/SupplierStore.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"
#include "shell/common/TextFit.h"

namespace zelvora {

using namespace payables;

namespace {

// A date box left without a valid date takes one of these, so emptying a box widens the range
// instead of leaving the query without a bound.
const QDate kEarliest(1900, 1, 1);
const QDate kLatest(2999, 12, 30);

}  // namespace

BillSearchWindow::BillSearchWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    build();
}

void BillSearchWindow::build() {
    FormBuilder form(this, 13260, 7860, "Busca - Contas");
    setBackground(this, kWindowGrey);
    setBackground(form.client(), kWindowGrey);

    form.caption("A2", "DATA INICIAL:", 120, 120, 1500, 255);
    startDateBox_ = form.maskedEdit("A2", "##/##/####", 120, 375, 1400, 315);
    form.caption("A3", "DATA FINAL:", 1680, 120, 1500, 255);
    endDateBox_ = form.maskedEdit("A3", "##/##/####", 1680, 375, 1400, 315);
    QPushButton* byDateButton = form.button("Command1", "Ver", 3180, 375, 700, 315);
    form.caption("Text1", "BUSCA POR CONTROLE:", 4200, 120, 2200, 255);
    codeBox_ = form.lineEdit("Text1", 4200, 375, 2000, 315);
    form.caption("Text2", "BUSCA POR Nº DOCUMENTO:", 6480, 120, 2600, 255);
    documentNumberBox_ = form.lineEdit("Text2", 6480, 375, 2600, 315);
    for (QLineEdit* bold : {codeBox_, documentNumberBox_})
        FormBuilder::setFont(bold, "Arial", 9, true);
    QPushButton* backButton = form.pictureButton("SSCommand5", 12480, 60, 660, "Volta",
                                                 ButtonPicture::Back, [this] { close(); });

    form.caption("D9", "FORNECEDOR:", 120, 840, 3000, 255);
    supplierCombo_ = form.combo("D9", 120, 1095, 5400, 315);
    QPushButton* bySupplierButton = form.button("Command2", "Ver", 5640, 1095, 700, 315);
    operationCombo_ = form.combo("A26", 6480, 1095, 2600, 315, false);
    // operation() reads this box. With one choice, disabled and hidden, the searches by date and
    // by supplier ask for "Pagar".
    TextFit::addChoices(operationCombo_, {"CONTAS A PAGAR"});
    operationCombo_->setCurrentIndex(0);
    operationCombo_->setEnabled(false);
    operationCombo_->hide();

    form.label("lblInstrucao",
               "PARA BAIXAR, APAGAR OU ALTERAR UMA CONTA, DE UM DUPLO CLIQUE SOBRE A MESMA OU "
               "DIGITE O Nº DE CONTROLE.",
               120, 1530, 13000, 255);
    // Headings, widths and billlist::cells share one column order; moving a column means changing
    // all three, and the index 5 in openFromList as well.
    billGrid_ =
        form.grid("Grid1", {"Venc.", "NºDoc.", "Valor", "Tipo", "Cliente", "Controle", "Histórico"},
                  120, 1800, 13020, 5280);
    FormBuilder::setColumnWidths(billGrid_, {1050, 1000, 1000, 1800, 2800, 900, 4300});
    billGrid_->setToolTip(
        "Para apagar, alterar ou baixar uma conta, de um duplo clique sobre a mesma.");

    QPushButton* allButton = form.button("Command3", "Ver todas", 120, 7200, 1400, 435);
    form.label("lblTotal", "TOTAL:", 8400, 7260, 900, 315);
    countLabel_ = form.label("NN", "0", 9300, 7260, 1200, 315);
    totalLabel_ = form.label("D11", "0,00", 10620, 7260, 2520, 315);
    for (QLabel* label : {countLabel_, totalLabel_}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FormBuilder::setFont(label, "Arial", 9, true);
    }

    const QList<QWidget*> order = {startDateBox_,    endDateBox_, codeBox_,  documentNumberBox_,
                                   supplierCombo_,   backButton,  billGrid_, byDateButton,
                                   bySupplierButton, allButton};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    connect(byDateButton, &QPushButton::clicked, this, [this] { searchByDate(); });
    connect(bySupplierButton, &QPushButton::clicked, this, [this] { searchBySupplier(); });
    connect(allButton, &QPushButton::clicked, this, [this] { searchAll(); });
    connect(billGrid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { openFromList(row); });

    // The selection waits for the event loop: a mouse press that gives the focus goes on to place
    // the cursor, which would undo a selection made at once.
    for (QLineEdit* date : {startDateBox_, endDateBox_}) {
        installFieldBehaviour(date, kEnterAsTab);
        onEnter(date, [date] { QTimer::singleShot(0, date, [date] { date->selectAll(); }); });
    }
    installFieldBehaviour(codeBox_, kHighlight | kEnterAsTab);
    installFieldBehaviour(documentNumberBox_, kHighlight);
    installFieldBehaviour(supplierCombo_, kEnterAsTab | kAutoComplete);
    // Enter in the document box moves to the control-number box, which runs the search.
    onKeyPress(documentNumberBox_, [this](int& key) {
        if (key != kKeyEnter) return;
        key = 0;
        codeBox_->setFocus(Qt::TabFocusReason);
    });
    onLeave(startDateBox_, [this] { leaveStartDate(); });
    onLeave(endDateBox_, [this] { leaveEndDate(); });
    // Leaving the box starts the search, by Enter or otherwise; an empty box leaves the list as it
    // is.
    onLeaveCommand(documentNumberBox_, [this] {
        if (!documentNumberBox_->text().isEmpty()) searchByDocument();
    });
    onLeaveCommand(codeBox_, [this] { leaveCodeBox(); });
    // textEdited comes from the user's typing and not from setText, so the padded number
    // leaveCodeBox writes back does not count as typed.
    connect(codeBox_, &QLineEdit::textEdited, this, [this] { codeTyped_ = true; });
}

void BillSearchWindow::load() {
    CenterForm(this);
    guardedQuietly([this] { supplierCombo_->addItems(SupplierStore::names()); });
    // Filling an empty combo makes its first name current; clearing the text keeps
    // searchBySupplier idle until a supplier is chosen.
    supplierCombo_->setEditText(QString());
    countLabel_->setText("0");
    const QDate today = Clock::current().today();
    showDate(startDateBox_, today);
    showDate(endDateBox_, today);
    setTotal("0,00");
    clearGrid(billGrid_);
    startDateBox_->setFocus();
}

QString BillSearchWindow::operation() const {
    return operationCombo_->currentText() == "CONTAS A RECEBER" ? kOperationReceive : kOperationPay;
}

void BillSearchWindow::setTotal(const QString& text) {
    totalLabel_->setText(text.isEmpty() ? "0,00" : text);
}

// clear() does not emit textEdited, so the flag is reset by hand along with the text.
void BillSearchWindow::emptyCodeBox() {
    codeBox_->clear();
    codeTyped_ = false;
}

void BillSearchWindow::leaveStartDate() {
    if (!DateInBox(startDateBox_).isValid()) showDate(startDateBox_, kEarliest);
}

// The start is checked too, so both bounds are real days afterwards: two empty boxes become
// 01/01/1900 and 30/12/2999.
void BillSearchWindow::leaveEndDate() {
    leaveStartDate();
    if (!DateInBox(endDateBox_).isValid()) showDate(endDateBox_, kLatest);
}

// fill only appends, so a new list has to begin here. Pass the same counting to both; with false
// the number on screen stays that of an earlier list.
void BillSearchWindow::startList(bool counting) {
    clearGrid(billGrid_);
    setTotal("0,00");
    if (counting) countLabel_->setText("0");
}

// walk is one of the BillStore loops, given a visitor that returns true to ask for the next bill.
// Bills of 100,00 and 50,50 give two rows, a count of 2 and a total of 150,50. Both figures are
// written after the guarded part, so they match the rows even when the reading stops early.
void BillSearchWindow::fill(
    const std::function<void(const std::function<bool(const BillRecord&)>&)>& walk, bool counting) {
    Money total;
    qint64 count = 0;
    // The list shows what was read before a file that fails.
    guardedQuietly([&] {
        walk([&](const BillRecord& bill) {
            appendRow(billGrid_, billlist::cells(bill));
            total += Money::parseOrZero(bill.amount);
            ++count;
            return true;
        });
    });
    setTotal(total.format());
    if (counting) countLabel_->setText(QString::number(count));
}

void BillSearchWindow::searchByDate() {
    WaitCursor wait;
    startList(true);
    const QDate from = DateInBox(startDateBox_), to = DateInBox(endDateBox_);
    fill([&](const auto& visit) { BillStore::forEachOpen(from, to, operation(), {}, visit); },
         true);
    StripeGrid(billGrid_);
}

void BillSearchWindow::searchBySupplier() {
    const QString supplier = supplierCombo_->currentText();
    // Returns before startList, so without a supplier the previous list stays on screen.
    if (supplier.isEmpty()) return;
    startList(true);
    const QDate from = DateInBox(startDateBox_), to = DateInBox(endDateBox_);
    fill([&](const auto& visit) { BillStore::forEachOpen(from, to, operation(), supplier, visit); },
         true);
    StripeGrid(billGrid_);
}

// Ignores the date boxes and operation(): settled bills and bills to receive are listed and summed
// too.
void BillSearchWindow::searchAll() {
    startList(true);
    fill([](const auto& visit) { BillStore::forEachBill(visit); }, true);
    StripeGrid(billGrid_);
}

void BillSearchWindow::searchByDocument() {
    WaitCursor wait;
    startList(false);
    const QString document = documentNumberBox_->text();
    // Repainting is off while rows arrive and must come back on afterwards; the guard inside fill
    // keeps a failing file from skipping that step.
    billGrid_->setUpdatesEnabled(false);
    fill([&](const auto& visit) { BillStore::forEachOpenWithDocument(document, visit); }, false);
    billGrid_->setUpdatesEnabled(true);
    codeBox_->setFocus(Qt::OtherFocusReason);
}

// Without the codeTyped_ test, merely passing through the box would open the same bill again. The
// code width is 6, so a typed 2 is looked up as 000002.
void BillSearchWindow::leaveCodeBox() {
    if (codeBox_->text().isEmpty() || !codeTyped_) return;
    codeBox_->setText(Numbering::padTyped(codeBox_->text(), BillStore::kCodeWidth));
    openBill(codeBox_->text());
}

void BillSearchWindow::openFromList(int row) {
    if (row < 0 || row >= billGrid_->rowCount()) return;
    QTableWidgetItem* cell = billGrid_->item(row, 5);
    if (!cell) return;
    billGrid_->setCurrentCell(row, 5);
    cell->setText(Numbering::padTyped(cell->text(), BillStore::kCodeWidth));
    openBill(cell->text());
}

void BillSearchWindow::openBill(const QString& code) {
    // Cleared before the dialog appears, because the dialog takes the focus and the box could
    // otherwise ask for the same bill a second time.
    codeTyped_ = false;
    WaitCursor wait;
    WindowRegistry& registry = WindowRegistry::instance();
    auto* dialog = registry.load<BillDialog>(BillDialog::kName);
    if (!dialog) return;
    dialog->openBill(code);
    // showModal returns only when the dialog closes, so the normal pointer must be back first; the
    // destructor then has nothing left to restore.
    wait.restore();
    registry.showModal(dialog);
}

void BillSearchWindow::billListRefresh(bool emptyCodeFirst) {
    if (emptyCodeFirst) emptyCodeBox();
    // Only the end gets a default here. An invalid start is passed on, and forEachForRefresh
    // treats it as no lower bound.
    if (!DateInBox(endDateBox_).isValid()) showDate(endDateBox_, Clock::current().today());
    // The count and the total follow the list rebuilt, as after a search; the change itself is
    // done, so a file that fails leaves the list as far as it was rebuilt.
    startList(true);
    const QDate from = DateInBox(startDateBox_), to = DateInBox(endDateBox_);
    fill(
        [&](const auto& visit) {
            // Unlike searchByDate, this walk also keeps bills without a due date. The control
            // number box is emptied as each bill arrives, so when none does and emptyCodeFirst is
            // false, its text stays.
            BillStore::forEachForRefresh(from, to, operation(), [&](const BillRecord& bill) {
                emptyCodeBox();
                return visit(bill);
            });
        },
        true);
}

}  // namespace zelvora
