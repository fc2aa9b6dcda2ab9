/*
 * Receives a monthly customer's payment for one open installment and prints the receipt. Leaving
 * the customer box loads the customer and the open installments, a double click chooses one, and
 * save() checks the screen, posts the payment and prints. A filled installmentNumberBox_ means
 * that an installment is chosen; chosen_ and chosenFor_ hold its record and its customer, and the
 * three are set and dropped together. The receipt is built from the boxes, so they must still show
 * the posted payment when print() runs.
 */
#include "monthly/FeeReceiptWindow.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <exception>
#include <optional>

#include "core/Clock.h"
#include "core/Money.h"
#include "core/PtBr.h"
#include "monthly/FeeReceipts.h"
#include "monthly/MonthlyRegister.h"
#include "printing/Printout.h"
#include "shell/common/AmountBox.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"
#include "shell/common/ScreenHelpers.h"
#include "shell/common/Session.h"
#include "shell/company/CompanyRecord.h"
#include "shell/operators/OperatorStore.h"

namespace zelvora {

using catalogues::appendRow;
using catalogues::clearGrid;

namespace {

// showInstallments() fills the cells in this column order, and chooseInstallment() reads the
// amount from column 1; moving a column means changing both.
const char* kInstallmentFormat = "Vencimento  |  Valor          |  Status          | Controle   ";
const char* kChooseInstallment = "De um duplo clique na parcela a receber.";

// A box that does not read as an amount counts as zero.
Money valueOf(const QLineEdit* box) {
    return AmountBox::of(box)->amountOrZero();
}

}  // namespace

FeeReceiptWindow::FeeReceiptWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    build();
}

// The boxes have to be created before the tab order, the field behaviours and the handlers in the
// second half, which use their pointers at once.
void FeeReceiptWindow::build() {
    FormBuilder form(this, 11715, 6960, "Recibo de mensalista");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    // These commands capture only this and run on a later click, so they can be wired before the
    // boxes they work on exist.
    form.menuCommand("mnuGrava", "Grava ", [this] { save(); });
    form.menuCommand("mnuNovo", "Novo   ", [this] { clearScreen(); });
    form.menuCommand("mnuVolta", "Volta", [this] { close(); });

    // The picture buttons take the focus only when clicked, as the menu commands they repeat.
    for (QPushButton* button : {form.pictureButton("Command16", 60, 60, 735, "Grava",
                                                   ButtonPicture::Save, [this] { save(); }),
                                form.pictureButton("Command8", 855, 60, 735, "Novo",
                                                   ButtonPicture::New, [this] { clearScreen(); }),
                                form.pictureButton("Command7", 1650, 60, 735, "Volta",
                                                   ButtonPicture::Back, [this] { close(); })})
        button->setFocusPolicy(Qt::ClickFocus);

    form.label("lblnv", "Recibo em quantas vias?:", 3400, 240, 2400, 255);
    copiesBox_ = form.lineEdit("nv", 5850, 200, 420, 315);
    copiesBox_->setMaxLength(1);

    form.caption("A1", "Recebemos de:", 60, 900, 4200, 255);
    customerCombo_ = form.combo("A1", 60, 1155, 4200, 315);
    form.caption("a12", "CPF / CNPJ", 60, 1500, 2400, 255);
    documentBox_ = form.lineEdit("a12", 60, 1755, 2400, 315);
    form.label("lblRef", "Referente estadia como mensalista do veículo:", 60, 2130, 4200, 255);
    form.caption("A2", "Veículo:", 60, 2400, 2000, 255);
    modelCombo_ = form.combo("A2", 60, 2655, 2000, 315);
    form.caption("A3", "Placa :", 2160, 2400, 1400, 255);
    plateCombo_ = form.combo("A3", 2160, 2655, 1400, 315);
    form.caption("A4", "Período:", 60, 3030, 2800, 255);
    periodBox_ = form.lineEdit("A4", 60, 3285, 2800, 315);
    dueDayBox_ = form.lineEdit("Text2", 2940, 3285, 600, 315);

    QGroupBox* amounts = form.add<QGroupBox>("Frame1", 4380, 900, 1980, 2760);
    // Puts a caption at top and its right-aligned box 240 lower, both inside the amounts frame:
    // the extra's caption is at 690 and its box at 930.
    auto amount = [&](const QString& name, const QString& text, int top) {
        form.label("lbl" + name, text, 120, top, 1700, 240, amounts);
        QLineEdit* box = form.lineEdit(name, 120, top + 240, 1700, 300, amounts);
        box->setAlignment(Qt::AlignRight);
        return box;
    };
    feeBox_ = amount("A7", "Mensalidade:", 180);
    extraBox_ = amount("A8", "Extra:", 690);
    subtotalBox_ = amount("A9", "Sub-Total:", 1200);
    fineBox_ = amount("A10", "Multa:", 1710);
    totalBox_ = amount("A11", "Total:", 2220);

    QGroupBox* when = form.add<QGroupBox>("Frame2", 60, 3720, 6300, 900);
    form.label("lbla5", "Data:", 120, 180, 1400, 240, when);
    dateBox_ = form.maskedEdit("a5", "##/##/####", 120, 420, 1400, 315, when);
    form.label("lblA6", "Funcionário:", 1640, 180, 4500, 240, when);
    employeeCombo_ = form.combo("A6", 1640, 420, 4500, 315, true, when);
    receiptNumberBox_ = form.lineEdit("NNN", 60, 4800, 1400, 315);

    form.label("lblGrid3", "De um duplo clique na mensalidade que esta recebendo", 6480, 900, 5100,
               255);
    installmentGrid_ = form.grid("Grid3", {}, 6480, 1155, 5160, 4800);
    FormBuilder::applyGridFormat(installmentGrid_, kInstallmentFormat);
    // The minimum is set along with the default height, so that a row cannot be dragged smaller
    // than 500 twips.
    installmentGrid_->verticalHeader()->setMinimumSectionSize(twips::px(500));
    installmentGrid_->verticalHeader()->setDefaultSectionSize(twips::px(500));
    installmentNumberBox_ = form.lineEdit("nrcd", 6480, 6060, 1400, 315);
    // Disabled because save() takes any text in this box as a chosen installment; only the code
    // may fill or clear it.
    installmentNumberBox_->setEnabled(false);
    openTotalBox_ = form.lineEdit("tpp", 10240, 6060, 1400, 315);
    openTotalBox_->setEnabled(false);
    openTotalBox_->setAlignment(Qt::AlignRight);

    // Hidden: the company data for the printout, the font size, the channel, the document.
    companyNameBox_ = form.lineEdit("N1", 0, 0, 100, 100);
    companyAddressBox_ = form.lineEdit("N2", 0, 0, 100, 100);
    companyPhoneBox_ = form.lineEdit("N3", 0, 0, 100, 100);
    companyCnpjBox_ = form.lineEdit("N4", 0, 0, 100, 100);
    fontSizeBox_ = form.lineEdit("X5", 0, 0, 100, 100);
    documentTextBox_ = form.lineEdit("Text1", 0, 0, 100, 100);
    printerChannelLabel_ = form.label("Label2", QString(), 0, 0, 100, 100);
    for (QWidget* hidden :
         {static_cast<QWidget*>(companyNameBox_), static_cast<QWidget*>(companyAddressBox_),
          static_cast<QWidget*>(companyPhoneBox_), static_cast<QWidget*>(companyCnpjBox_),
          static_cast<QWidget*>(fontSizeBox_), static_cast<QWidget*>(documentTextBox_),
          static_cast<QWidget*>(printerChannelLabel_)})
        hidden->hide();

    // setTabOrder() places one widget after another, so the 15 boxes are linked by 14 calls, from
    // first to last. A box added to the window belongs in this list at its place in the typing
    // order.
    const QList<QWidget*> order = {customerCombo_,    documentBox_, modelCombo_, plateCombo_,
                                   periodBox_,        feeBox_,      extraBox_,   subtotalBox_,
                                   fineBox_,          totalBox_,    dateBox_,    employeeCombo_,
                                   receiptNumberBox_, dueDayBox_,   copiesBox_};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    installFieldBehaviour(customerCombo_, kHighlight | kEnterAsTab | kAutoComplete);
    installFieldBehaviour(employeeCombo_, kHighlight | kEnterAsTab | kAutoComplete);
    for (QWidget* box : {static_cast<QWidget*>(modelCombo_), static_cast<QWidget*>(plateCombo_),
                         static_cast<QWidget*>(periodBox_), static_cast<QWidget*>(dateBox_),
                         static_cast<QWidget*>(documentBox_), static_cast<QWidget*>(copiesBox_)})
        installFieldBehaviour(box, kEnterAsTab);
    // The amounts are typed, read and shown as in every amount box of the program.
    for (QLineEdit* box : {feeBox_, extraBox_, subtotalBox_, fineBox_, totalBox_}) {
        installFieldBehaviour(box, kHighlight | kEnterAsTab);
        AmountBox::attach(box);
    }
    // The computed boxes take their sum on entering, before their text is selected; the total
    // follows the fine as soon as the fine is left.
    onEnter(subtotalBox_, [this] { computeSubtotal(); });
    // computeTotal() starts from the sub-total box, so it does not by itself pick up a change in
    // the fee or the extra.
    onEnter(totalBox_, [this] { computeTotal(); });
    onLeave(fineBox_, [this] { computeTotal(); });

    onLeaveCommand(customerCombo_, [this] { loadCustomer(); });
    // Only "1" or "2" stays in the box; an empty box or any other character goes back to one copy.
    onLeave(copiesBox_, [this] {
        if (copiesBox_->text() != "1" && copiesBox_->text() != "2") {
            showMessage("Somente 1 ou 2.");
            copiesBox_->setText("1");
        }
    });
    // A date that cannot be read is replaced by today as soon as the box is left; save() repeats
    // the test before it posts.
    onLeave(dateBox_, [this] {
        if (!ptbr::parseDate(dateBox_->text()).isValid())
            dateBox_->setText(ptbr::formatDate(Clock::current().today()));
    });
    // The handler takes only the row, as the column makes no difference: a double click on any
    // cell chooses the installment.
    connect(installmentGrid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { chooseInstallment(row); });
}

// Sets the starting values first, then makes three separate reads: the company, the operators and
// the customers. The name, phone and CNPJ of the company come from the session, while the address,
// the printer channel and the font size come from the company record.
void FeeReceiptWindow::load() {
    CenterForm(this);
    showInstallments({});
    for (QLineEdit* box : {feeBox_, extraBox_, subtotalBox_, fineBox_, totalBox_})
        box->setText("0,00");
    copiesBox_->setText("1");
    if (const auto& company = Session::current().company()) {
        employeeCombo_->setEditText(Session::current().operatorName());
        companyNameBox_->setText(company->name);
        companyPhoneBox_->setText(company->phoneLine);
        companyCnpjBox_->setText(company->cnpj);
    }
    dateBox_->setText(ptbr::formatDate(Clock::current().today()));
    // Each read that fails leaves its part empty; the operator is told once.
    bool failed = false;
    // The call stands on the right of |=, so each read runs even after an earlier one failed; a
    // short-circuiting || would skip the remaining ones.
    failed |= !guardedQuietly([&] {
        const CompanyRecord company = CompanyRecord::read();
        companyAddressBox_->setText(company.address);
        printerChannelLabel_->setText(company.printerChannel);
        fontSizeBox_->setText(company.fontSize);
    });
    failed |= !guardedQuietly([&] {
        // The operator's name is kept aside and put back last, because clear() empties the text
        // and filling an empty combo selects its first entry.
        const QString employee = employeeCombo_->currentText();
        employeeCombo_->clear();
        employeeCombo_->addItems(OperatorStore::names());
        employeeCombo_->setEditText(employee);
    });
    failed |= !guardedQuietly([&] {
        customerCombo_->clear();
        customerCombo_->addItems(MonthlyRegister::names());
        // Filling the combo selects the first customer; the blank text keeps the window from
        // opening with someone already chosen.
        customerCombo_->setEditText(QString());
    });
    if (failed) showMessage(kNotDoneMessage);
    customerCombo_->setFocus();
}

// The vehicle boxes and the list are emptied first, and all three reads finish before any result
// is shown. If one fails, none of the others is used. Leaving the box again with the same name
// keeps the chosen installment, since chosenFor_ still matches.
void FeeReceiptWindow::loadCustomer() {
    const QString name = customerCombo_->currentText();
    // The chosen installment belongs to the customer it was chosen for.
    if (!installmentNumberBox_->text().isEmpty() && name != chosenFor_) dropChosenInstallment();
    modelCombo_->clear();
    plateCombo_->clear();
    showInstallments({});
    QList<CustomerPlateRecord> plates;
    std::optional<MonthlyCustomerRecord> record;
    QList<FeeInstallmentRecord> open;
    try {
        plates = MonthlyRegister::plates(name);
        record = MonthlyRegister::find(name);
        open = FeeReceipts::openInstallments(name);
    } catch (const std::exception& failure) {
        // Nothing that was not read can be paid: the list stays empty, no installment chosen.
        dropChosenInstallment();
        showMessage(failureText(failure));
        return;
    }
    // Each plate adds one entry to both combos, so the same position in the two lists belongs to
    // the same vehicle.
    for (const CustomerPlateRecord& p : plates) {
        plateCombo_->addItem(p.plate);
        modelCombo_->addItem(p.model);
    }
    // The first entry was selected by the filling; it is blanked so that the vehicle shown is the
    // one in the customer's record, or none if the record is not found.
    modelCombo_->setEditText(QString());
    plateCombo_->setEditText(QString());
    if (record) {
        modelCombo_->setEditText(record->model);
        plateCombo_->setEditText(record->plate);
        // The fee of the register is only a first value; choosing an installment replaces it with
        // that installment's amount.
        feeBox_->setText(record->fee);
        documentBox_->setText(record->document);
        dueDayBox_->setText(record->dueDay);
    }
    showInstallments(open);
}

// Keeps listed_ and the grid in the same order, so that a grid row can be used as an index into
// listed_. The cells show formatted amounts, while listed_ keeps the records as they were read.
void FeeReceiptWindow::showInstallments(const QList<FeeInstallmentRecord>& open) {
    clearGrid(installmentGrid_);
    listed_ = open;
    Money total;
    for (const FeeInstallmentRecord& i : open) {
        const auto value = Money::parse(i.amount);
        appendRow(installmentGrid_,
                  {i.dueDate, shownAmount(i.amount, AmountPattern::Total), i.status, i.number});
        // An amount that does not parse counts as zero in the sum but still has its row: 100,00,
        // 50,00 and an unreadable one add up to 150,00.
        total += value.value_or(Money());
    }
    openTotalBox_->setText(open.isEmpty() ? QString("0") : total.format());
    StripeGrid(installmentGrid_);
}

// With an installment of 100,00, an extra of 10,00 and a fine of 5,00, the sub-total becomes
// 110,00 and the total 115,00. The sub-total has to be computed first, because the total reads its
// box.
void FeeReceiptWindow::chooseInstallment(int row) {
    if (row < 0 || row >= listed_.size() || row >= installmentGrid_->rowCount()) return;
    // The installment's amount is the fee being paid: the sub-total and the total follow it, so
    // that a fine typed afterwards is added to it.
    feeBox_->setText(installmentGrid_->item(row, 1)->text());
    computeSubtotal();
    computeTotal();
    installmentNumberBox_->setText(listed_.at(row).number);
    // The whole record is kept, not just its number, because save() hands it to the posting as it
    // was listed.
    chosen_ = listed_.at(row);
    chosenFor_ = customerCombo_->currentText();
}

// The choice is dropped before the new read, so no old installment can be paid whatever the read
// gives. If the read fails too, the list is left empty.
void FeeReceiptWindow::showLedgerAsStored() {
    dropChosenInstallment();
    try {
        showInstallments(FeeReceipts::openInstallments(customerCombo_->currentText()));
    } catch (const std::exception& failure) {
        showInstallments({});
        showMessage(failureText(failure));
    }
}

// Fee plus extra, where a box that is not an amount counts as zero: an unreadable fee and an extra
// of 10,00 give 10,00.
void FeeReceiptWindow::computeSubtotal() {
    subtotalBox_->setText((valueOf(feeBox_) + valueOf(extraBox_)).format());
}

// Adds the fine to the sub-total as its box shows it. After a change in the fee or the extra,
// computeSubtotal() must run before this.
void FeeReceiptWindow::computeTotal() {
    totalBox_->setText((valueOf(subtotalBox_) + valueOf(fineBox_)).format());
}

// The number box is tested before it is cleared, since it tells whether an installment was chosen.
// Only then are the two sums zeroed; the fee, the extra and the fine keep their values.
void FeeReceiptWindow::dropChosenInstallment() {
    if (!installmentNumberBox_->text().isEmpty()) {
        subtotalBox_->setText("0,00");
        totalBox_->setText("0,00");
    }
    installmentNumberBox_->clear();
    chosen_ = FeeInstallmentRecord();
    chosenFor_.clear();
}

// All checks come before the posting, so a refusal up to there writes nothing. Leaving the focused
// box first runs its leave handler, which brings a fine just typed into the total before the total
// is checked.
void FeeReceiptWindow::save() {
    // A menu, a shortcut or Enter gives the command without leaving the box being typed in.
    if (!leaveFocusedBox(this)) return;
    if (installmentNumberBox_->text().isEmpty()) {
        showMessage(kChooseInstallment);
        return;
    }
    // An emptied total becomes 0,00 and is then refused below like any other total that is not
    // above zero.
    if (totalBox_->text().isEmpty()) totalBox_->setText("0,00");
    // A payment is an amount above zero.
    const auto total = AmountBox::of(totalBox_)->amount();
    if (!total || *total <= Money()) {
        showMessage("Sem valor  total, verifique.");
        return;
    }
    bool exists = false;
    // After a posting the new number stays in its box, so giving the command again on the same
    // screen is stopped here. clearScreen() empties the box for the next receipt.
    if (!guarded([&] { exists = FeeReceipts::receiptExists(receiptNumberBox_->text()); })) return;
    if (exists) {
        showMessage("Este recibo já foi incluido.");
        return;
    }
    if (employeeCombo_->currentText().isEmpty()) {
        showMessage("Digite o nome do funcionário.");
        employeeCombo_->setFocus();
        return;
    }

    // The clock is read once, so the posting's date and time belong to the same moment even around
    // midnight.
    const QDateTime now = Clock::current().now();
    QDate receiptDate = ptbr::parseDate(dateBox_->text());
    if (!receiptDate.isValid()) {
        receiptDate = now.date();
        dateBox_->setText(ptbr::formatDate(receiptDate));
    }
    FeePosting posting;
    // Paid, removed or changed at another station since it was listed: the operator is told so,
    // the list shows the ledger as it is now, and the operator chooses again.
    if (!guardedRecord(
            [&] {
                // The amount posted is the total checked above, fine and extra included, not the
                // installment's own amount.
                posting = FeeReceipts::post({customerCombo_->currentText(), chosen_,
                                             plateCombo_->currentText(), modelCombo_->currentText(),
                                             *total, receiptDate, now.date(), now.time()});
            },
            [this] { showLedgerAsStored(); }))
        return;
    if (!posting.posted) return;
    // The number must be in its box before print(), because fields() reads it from there.
    receiptNumberBox_->setText(posting.receiptNumber);
    showMessage("Baixa registrada.");
    fontSizeBox_->setText(filledFontSize(fontSizeBox_->text()));
    print();
}

// Collects the receipt from the screen as it stands at the call, hidden company boxes included.
// Any copies text other than "2" means one copy.
FeeReceiptFields FeeReceiptWindow::fields() const {
    FeeReceiptFields f;
    f.companyName = companyNameBox_->text();
    f.address = companyAddressBox_->text();
    f.phoneLine = companyPhoneBox_->text();
    f.cnpj = companyCnpjBox_->text();
    f.number = receiptNumberBox_->text();
    f.customer = customerCombo_->currentText();
    f.document = documentBox_->text();
    f.fee = feeBox_->text();
    f.extra = extraBox_->text();
    f.subtotal = subtotalBox_->text();
    f.fine = fineBox_->text();
    f.total = totalBox_->text();
    f.vehicle = modelCombo_->currentText();
    f.plate = plateCombo_->currentText();
    f.period = periodBox_->text();
    f.dueDay = dueDayBox_->text();
    // The date is parsed and laid out again for the receipt, so 05/12/2024 in the box prints as
    // 5/12/2024.
    f.receiptDate = FeeReceipts::dateText(ptbr::parseDate(dateBox_->text()));
    f.employee = employeeCombo_->currentText();
    f.twoCopies = copiesBox_->text() == "2";
    f.printedAt = Clock::current().now();
    return f;
}

// The channel text selects the layout, and a text that is neither of the two prints nothing and
// asks nothing. The payment is already posted by now, so answering no skips only the paper.
void FeeReceiptWindow::print() {
    const QString channel = printerChannelLabel_->text();
    if (channel == CompanyRecord::kChannelPort) {
        if (!askYesNo("Confirma a impressão (Matrial)?")) return;
        // fields() runs after the question is answered, so the time on the copy line is that of
        // the confirmation.
        Printout::toPort(FeeReceiptPrintout::portBytes(fields()));
    } else if (channel == CompanyRecord::kChannelSystemPrinter) {
        if (!askYesNo("Confirma a impressão (USB)?")) return;
        Printout::toPrinter(
            FeeReceiptPrintout::pageDocument(fields(), printFontPoints(fontSizeBox_->text())));
    }
}

// Makes the window ready for another payment. The employee is emptied as well, and save() refuses
// to post until a name is entered again.
void FeeReceiptWindow::clearScreen() {
    dropChosenInstallment();
    customerCombo_->setEditText(QString());
    modelCombo_->setEditText(QString());
    plateCombo_->setEditText(QString());
    periodBox_->clear();
    employeeCombo_->setEditText(QString());
    documentBox_->clear();
    receiptNumberBox_->clear();
    showInstallments({});
    dateBox_->setText(ptbr::formatDate(Clock::current().today()));
    for (QLineEdit* box : {feeBox_, extraBox_, subtotalBox_, fineBox_, totalBox_})
        box->setText("0,00");
    // The focus moves last: if it was in the fine box, leaving it runs computeTotal() on amounts
    // that are already zero, and the total stays 0,00.
    customerCombo_->setFocus();
}

}  // namespace zelvora
