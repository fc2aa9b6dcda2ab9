/*
 * Shows one stored bill and settles, changes or deletes it. openBill reads the bill through
 * BillStore and keeps the result of that read in read_, which the three commands later hand back
 * to BillStore. The hidden codeBox_ holds the control number that ties the screen to the stored
 * bill, so it has to keep its text from opening until a command. Change and settlement send a
 * record that fromScreen builds from the boxes, while deletion sends just the control number. A
 * command that succeeds ends in finish, which refreshes the search list and closes the dialog.
 */
#include "payables/BillDialog.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/Clock.h"
#include "core/PtBr.h"
#include "payables/BillSearchWindow.h"
#include "payables/BillStore.h"
#include "payables/PayablesScreen.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"
#include "shell/common/TextFit.h"

namespace zelvora {

using namespace payables;

BillDialog::BillDialog(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    // CustomizeWindowHint drops the default title bar hints, so the bar has just the title and the
    // close button named here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    build();
}

void BillDialog::build() {
    FormBuilder form(this, 8640, 5160, "Contas");
    setBackground(this, kWindowGrey);
    setBackground(form.client(), kWindowGrey);
    // The layout holds the dialog at its size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    QLabel* title = form.label("lblTitulo", "Baixa", 120, 60, 3000, 600);
    FormBuilder::setFont(title, "Arial", 24, true);
    title->setStyleSheet("color: grey;");

    // The buttons stand in one row, 1080 wide with a gap of 60: a left of 3960 puts the next one
    // at 5100. Passing this as the connection's context ends the connection when the dialog is
    // destroyed.
    auto button = [&](const QString& name, const QString& caption, int left, ButtonPicture shown,
                      auto handler) {
        QPushButton* b = form.button(name, caption, left, 60, 1080, 600);
        ButtonPictures::show(b, shown);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    QPushButton* confirm =
        button("SSCommand4", "&Confirma", 3960, ButtonPicture::Confirm, [this] { settle(); });
    QPushButton* alter =
        button("SSCommand1", "&Altera", 5100, ButtonPicture::Change, [this] { change(); });
    QPushButton* erase =
        button("SSCommand3", "A&paga", 6240, ButtonPicture::Delete, [this] { remove(); });
    QPushButton* back =
        button("SSCommand5", "&Volta", 7380, ButtonPicture::Back, [this] { close(); });

    QFrame* frame = form.frame("Frame1", 120, 780, 8400, 4260);
    frame->setFrameShape(QFrame::Box);
    // Each field starts where its caption ends: a caption at top 120 and 255 high puts its field
    // at 375.
    form.caption("D1", "OPERAÇÃO:", 120, 120, 1800, 255, frame);
    operationCombo_ = form.combo("D1", 120, 375, 1800, 315, false, frame);
    form.caption("D2", "DATA EMISSÃO:", 2040, 120, 1400, 255, frame);
    issueDateBox_ = form.maskedEdit("D2", "##/##/####", 2040, 375, 1400, 315, frame);
    form.caption("D4", "Nº DOC.:", 3560, 120, 2000, 255, frame);
    documentNumberBox_ = form.lineEdit("D4", 3560, 375, 2000, 315, frame);
    form.caption("D3", "DATA VENC.:", 5680, 120, 1400, 255, frame);
    dueDateBox_ = form.maskedEdit("D3", "##/##/####", 5680, 375, 1400, 315, frame);
    form.caption("PG", "DT.OPERAÇÃO:", 7000, 840, 1280, 255, frame);
    operationDateBox_ = form.maskedEdit("PG", "##/##/####", 7000, 1095, 1280, 315, frame);
    form.caption("D7", "TIPO:", 120, 840, 3000, 255, frame);
    documentTypeCombo_ = form.combo("D7", 120, 1095, 3000, 315, true, frame);
    form.caption("D5", "VALOR:", 3240, 840, 1600, 255, frame);
    valueBox_ = form.lineEdit("D5", 3240, 1095, 1600, 315, frame);
    form.caption("D6", "DESCRITIVO:", 120, 1560, 8160, 255, frame);
    descriptionCombo_ = form.combo("D6", 120, 1815, 8160, 315, true, frame);
    form.caption("VP", "VLR. OPERAÇÃO:", 120, 2280, 1800, 255, frame);
    paidAmountBox_ = form.lineEdit("VP", 120, 2535, 1800, 315, frame);
    form.caption("DVP", "PAGO COM Nº DOCUMENTO:", 2040, 2280, 3000, 255, frame);
    paidWithDocumentBox_ = form.lineEdit("DVP", 2040, 2535, 3000, 315, frame);
    form.caption("D9", "FORNECEDOR:", 120, 3000, 8160, 255, frame);
    supplierBox_ = form.lineEdit("D9", 120, 3255, 8160, 315, frame);
    for (QLineEdit* amount : {valueBox_, paidAmountBox_}) amount->setAlignment(Qt::AlignRight);

    // Hidden fields: account plan, days late, interest per day and amount, control number.
    accountPlanCombo_ = form.combo("D8", 120, 3720, 1200, 315, true, frame);
    daysLateBox_ = form.lineEdit("G1", 1440, 3720, 900, 315, frame);
    interestPercentBox_ = form.lineEdit("G2", 2460, 3720, 900, 315, frame);
    interestBox_ = form.lineEdit("G3", 3480, 3720, 900, 315, frame);
    codeBox_ = form.lineEdit("NN", 4500, 3720, 900, 315, frame);
    // Hiding the boxes does not take them out of use: load, openBill and leavePaidAmount fill
    // them, and fromScreen reads them into the record.
    for (QWidget* hidden :
         {static_cast<QWidget*>(accountPlanCombo_), static_cast<QWidget*>(daysLateBox_),
          static_cast<QWidget*>(interestPercentBox_), static_cast<QWidget*>(interestBox_),
          static_cast<QWidget*>(codeBox_)})
        hidden->hide();

    const QList<QWidget*> order = {operationCombo_,
                                   issueDateBox_,
                                   documentNumberBox_,
                                   dueDateBox_,
                                   operationDateBox_,
                                   documentTypeCombo_,
                                   valueBox_,
                                   descriptionCombo_,
                                   paidAmountBox_,
                                   paidWithDocumentBox_,
                                   supplierBox_,
                                   confirm,
                                   alter,
                                   erase,
                                   back};
    // Links neighbours from front to back, so the 15 widgets take 14 calls. The hidden boxes are
    // left out of the chain.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    installFieldBehaviour(operationCombo_, kEnterAsTab);
    for (QLineEdit* date : {issueDateBox_, dueDateBox_, operationDateBox_}) dateBox(date);
    amountBox(valueBox_);
    amountBox(paidAmountBox_);
    for (QWidget* field :
         {static_cast<QWidget*>(documentNumberBox_), static_cast<QWidget*>(documentTypeCombo_),
          static_cast<QWidget*>(descriptionCombo_), static_cast<QWidget*>(paidWithDocumentBox_),
          static_cast<QWidget*>(supplierBox_)})
        installFieldBehaviour(field, kHighlight | kEnterAsTab);
    // Typing a paid amount updates the hidden interest as soon as the box is left. The bill's own
    // value box has no such handler, which is why settle calculates the interest again.
    onLeave(paidAmountBox_, [this] { leavePaidAmount(); });
}

// Has to run before openBill: afterwards it would overwrite the loaded amounts with zeros.
// openBill does not touch the operation date, so today's date set here remains as the proposal.
void BillDialog::load() {
    showDate(operationDateBox_, Clock::current().today());
    CenterForm(this);
    for (QLineEdit* amount : {interestBox_, interestPercentBox_, paidAmountBox_, valueBox_})
        amount->setText("0,00");
}

void BillDialog::openBill(const QString& code) {
    codeBox_->setText(code);
    // Forgets the previous read first, so that when no bill is opened below, read_ does not still
    // describe an earlier one.
    read_ = RecordRead();
    std::optional<BillStore::Opened> opened;
    guarded([&] { opened = BillStore::open(code); });
    // Returns with the boxes as they were; showAsNow therefore clears them before it calls this
    // method.
    if (!opened) return;
    read_ = std::move(opened->read);
    // Just the read member was moved out, so the bill is still intact and the pointer holds until
    // the method ends.
    const BillRecord* bill = &opened->bill;
    operationCombo_->clear();
    TextFit::addChoices(operationCombo_, {kOperationPay, kOperationReceive});
    // A stored operation that is neither of the two choices makes findText return -1. The combo
    // then has no selection, and validate refuses the bill for its empty operation.
    operationCombo_->setCurrentIndex(operationCombo_->findText(bill->operation));
    issueDateBox_->setText(bill->issueDate);
    dueDateBox_->setText(bill->dueDate);
    documentNumberBox_->setText(bill->document);
    valueBox_->setText(shownAmount(bill->amount, AmountPattern::Total));
    descriptionCombo_->setEditText(bill->description);
    documentTypeCombo_->setEditText(bill->documentType);
    accountPlanCombo_->setEditText(bill->accountPlan);
    supplierBox_->setText(bill->supplier);
    codeBox_->setText(bill->code);
    // Proposes payment in full. Paid and due amounts are then equal, which agrees with the
    // interest of 0,00 set next.
    paidAmountBox_->setText(valueBox_->text());
    interestBox_->setText("0,00");
    // Counts from the due date to today: due on the 10th and opened on the 15th gives 5, due on
    // the 20th gives -5. A due date that is not valid gives 0.
    const QDate due = DateInBox(dueDateBox_);
    daysLateBox_->setText(
        QString::number(due.isValid() ? due.daysTo(Clock::current().today()) : 0));
    operationDateBox_->setFocus();
}

// Emptying the operation combo marks the dialog as holding no bill, which remove tests for. The
// control number, the operation date and the interest percentage keep their contents.
void BillDialog::clearBill() {
    operationCombo_->clear();
    for (QLineEdit* box : {issueDateBox_, dueDateBox_, documentNumberBox_, paidWithDocumentBox_,
                           supplierBox_, daysLateBox_})
        box->clear();
    for (QComboBox* box : {descriptionCombo_, documentTypeCombo_, accountPlanCombo_})
        box->setEditText(QString());
    for (QLineEdit* amount : {valueBox_, paidAmountBox_, interestBox_}) amount->setText("0,00");
}

void BillDialog::showAsNow() {
    const QString code = codeBox_->text();
    // Clearing comes first because openBill fills the boxes only when it gets a bill; for a
    // deleted one they stay empty.
    clearBill();
    openBill(code);
}

// Interest is what was paid above the bill's value, and not less than zero: 110,00 paid on 100,00
// gives 10,00, and 90,00 paid gives 0,00. If either box does not read as an amount, the interest
// stays as it was.
void BillDialog::leavePaidAmount() {
    const auto paid = amountIn(paidAmountBox_);
    const auto amount = amountIn(valueBox_);
    if (!paid || !amount) return;
    interestBox_->setText(std::max(Money(), *paid - *amount).format());
}

// Stops at the first field that fails, shows its message and moves the focus there. Since both
// amounts have been read successfully here, the zero fallbacks in fromScreen do not come into play
// for change and settle.
bool BillDialog::validate() {
    if (operationCombo_->currentText().isEmpty()) {
        showMessage("O campo [Operação], não pode ficar em branco.");
        operationCombo_->setFocus();
        return false;
    }
    if (descriptionCombo_->currentText().isEmpty()) {
        showMessage("O campo [Histórico], não pode ficar em branco.");
        descriptionCombo_->setFocus();
        return false;
    }
    for (QLineEdit* box : {valueBox_, paidAmountBox_}) {
        if (!amountIn(box)) {
            showMessage("O valor informado não é um valor válido.");
            box->setFocus();
            return false;
        }
    }
    return true;
}

BillRecord BillDialog::fromScreen() const {
    BillRecord b;
    b.code = codeBox_->text();
    b.operation = operationCombo_->currentText();
    b.issueDate = issueDateBox_->text();
    b.dueDate = dueDateBox_->text();
    b.document = documentNumberBox_->text();
    // The bill's value and the paid amount are rewritten through Money, whereas the interest, its
    // percentage and the days late go in exactly as their boxes show them.
    b.amount = amountIn(valueBox_).value_or(Money()).toText();
    b.description = descriptionCombo_->currentText();
    b.documentType = documentTypeCombo_->currentText();
    b.accountPlan = accountPlanCombo_->currentText();
    b.supplier = supplierBox_->text();
    b.paid = amountIn(paidAmountBox_).value_or(Money()).toText();
    b.paidWith = paidWithDocumentBox_->text();
    b.daysLate = daysLateBox_->text();
    b.interestPercent = interestPercentBox_->text();
    b.interest = interestBox_->text();
    b.paymentDate = operationDateBox_->text();
    return b;
}

void BillDialog::finish(bool emptyCodeFirst) {
    // The search window may not be open; find then gives null and the dialog just closes.
    if (auto* search = WindowRegistry::instance().find<BillSearchWindow>(BillSearchWindow::kName))
        search->billListRefresh(emptyCodeFirst);
    close();
}

void BillDialog::change() {
    // A menu, a shortcut or Enter gives the command without leaving the box being typed in.
    if (!leaveFocusedBox(this)) return;
    if (!validate()) return;
    if (!guardedRecord(
            [&] {
                // The wait cursor object lives inside the lambda, so it is gone before the success
                // message appears.
                WaitCursor wait;
                BillStore::change(fromScreen(), read_);
            },
            [this] { showAsNow(); }, {}, this))
        return;
    showMessage("Alteração realizada com sucesso.");
    finish(false);
}

// Neither leaves the focused box nor validates, because nothing typed is sent: the deletion works
// from the control number and read_ alone.
void BillDialog::remove() {
    if (!askYesNo("Deseja realmente apagar está conta?")) return;
    // An empty operation means that no bill is shown, for instance after showAsNow found it gone,
    // so there is nothing to delete.
    if (operationCombo_->currentText().isEmpty()) {
        showMessage("Não há lançamento para apagar.");
        close();
        return;
    }
    if (!guardedRecord(
            [&] {
                WaitCursor wait;
                BillStore::remove(codeBox_->text(), read_);
            },
            [this] { showAsNow(); }))
        return;
    showMessage("Exclusão realizada com sucesso.");
    finish(false);
}

void BillDialog::settle() {
    // A menu, a shortcut or Enter gives the command without leaving the box being typed in.
    if (!leaveFocusedBox(this)) return;
    if (!validate()) return;
    // Brings the interest up to date with a value edited after the paid amount. With 110,00 paid
    // on 100,00 the box holds 10,00; raising the value to 105,00 makes it 5,00 only here.
    leavePaidAmount();
    BillStore::Settlement result = BillStore::Settlement::Settled;
    if (!guardedRecord(
            [&] {
                WaitCursor wait;
                result = BillStore::settle(fromScreen(), read_, Clock::current().today());
            },
            [this] { showAsNow(); }, {}, this))
        return;
    // An already settled bill arrives as an ordinary result, not as a failure, so it passes the
    // check above. The dialog stays open and the search list is not rebuilt.
    if (result == BillStore::Settlement::AlreadySettled) {
        showMessage("Esta conta já foi baixada.");
        return;
    }
    showMessage("Conta baixada com sucesso.");
    finish(true);
}

}  // namespace zelvora
