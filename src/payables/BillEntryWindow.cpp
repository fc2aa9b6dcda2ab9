/*
 * Enters new bills to pay, one after another. load prepares the boxes through limpa and fills the
 * supplier list; save asks for confirmation, checks the input, builds a BillRecord and adds it
 * through BillStore, then calls limpa again for the next bill. The menu commands and the picture
 * buttons run the same methods. The operation has no box of its own: limpa sets operation_, and
 * save shows it in its question and copies it into the record.
 */
#include "payables/BillEntryWindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "payables/BillStore.h"
#include "payables/PayablesScreen.h"
#include "payables/SupplierStore.h"
#include "shell/common/ButtonPictures.h"
#include "core/Clock.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "core/Money.h"
#include "shell/common/Routines.h"

namespace zelvora {

using namespace payables;

BillEntryWindow::BillEntryWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    build();
}

void BillEntryWindow::build() {
    FormBuilder form(this, 7200, 5175, "Contas");
    setBackground(this, kWindowGrey);
    setBackground(form.client(), kWindowGrey);

    form.menuCommand("mnuGrava", "Grava ", [this] { save(); });
    form.menuCommand("mnuNovo", "Novo   ", [this] { limpa(); });
    form.menuCommand("mnuPesquisa", "Pesquisa", [this] { showSearch(); });
    form.menuCommand("mnuVolta", "Volta", [this] { close(); });

    // Picture buttons take the focus when clicked, so the box left runs its rule first.
    QPushButton* saveButton = form.pictureButton("Command16", 60, 60, 600, "Grava",
                                                 ButtonPicture::Save, [this] { save(); });
    QPushButton* newButton = form.pictureButton("Command8", 720, 60, 600, "Novo",
                                                ButtonPicture::New, [this] { limpa(); });
    QPushButton* searchButton = form.pictureButton("Command23", 1380, 60, 600, "Pesquisa",
                                                   ButtonPicture::Search, [this] { showSearch(); });
    QPushButton* backButton = form.pictureButton("Command7", 2040, 60, 600, "Volta",
                                                 ButtonPicture::Back, [this] { close(); });

    form.caption("D2", "DATA EMISSÃO:", 120, 840, 3000, 255);
    issueDateBox_ = form.maskedEdit("D2", "##/##/####", 120, 1095, 1400, 315);
    form.caption("D3", "DATA VENC.:", 1680, 840, 1500, 255);
    dueDateBox_ = form.maskedEdit("D3", "##/##/####", 1680, 1095, 1400, 315);
    form.caption("D6", "DESCRITIVO DA CONTA A PAGAR:", 120, 1530, 3000, 255);
    descriptionCombo_ = form.combo("D6", 120, 1785, 6900, 315);
    form.caption("D4", "NÚMERO DOCUMENTO:", 120, 2220, 3000, 255);
    documentNumberBox_ = form.lineEdit("D4", 120, 2475, 3000, 315);
    form.caption("D7", "TIPO DE DOCUMENTO:", 3240, 2220, 3000, 255);
    documentTypeCombo_ = form.combo("D7", 3240, 2475, 3780, 315);
    form.caption("D5", "VALOR DA CONTA:", 120, 2910, 3000, 255);
    valueBox_ = form.lineEdit("D5", 120, 3165, 1800, 315);
    valueBox_->setAlignment(Qt::AlignRight);
    form.caption("D9", "PAGAR PARA (FORNECEDOR):", 120, 3600, 3000, 255);
    supplierCombo_ = form.combo("D9", 120, 3855, 6900, 315);

    const QList<QWidget*> order = {issueDateBox_,      dueDateBox_,        descriptionCombo_,
                                   documentNumberBox_, documentTypeCombo_, valueBox_,
                                   supplierCombo_,     saveButton,         newButton,
                                   searchButton,       backButton};
    // Links neighbours from front to back, which takes the user through the fields first and the
    // buttons last.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    dateBox(issueDateBox_);
    dateBox(dueDateBox_);
    amountBox(valueBox_);
    // These four take free text, so they get highlighting and Enter as Tab, without the date or
    // amount rules set above.
    for (QWidget* field :
         {static_cast<QWidget*>(descriptionCombo_), static_cast<QWidget*>(documentNumberBox_),
          static_cast<QWidget*>(documentTypeCombo_), static_cast<QWidget*>(supplierCombo_)})
        installFieldBehaviour(field, kHighlight | kEnterAsTab);
}

void BillEntryWindow::load() {
    CenterForm(this);
    limpa();
    // The result is not looked at: if the names cannot be read, the window still opens and a
    // supplier can be typed.
    guarded([this] { supplierCombo_->addItems(SupplierStore::names()); });
    // Adding items to an empty combo selects the first one, so without this line the first
    // supplier would stand as the proposal. The text limpa cleared has to be cleared again after
    // the list is filled.
    supplierCombo_->setEditText(QString());
    issueDateBox_->setFocus();
}

// Only the text of the combos is emptied, so the supplier list that load read stays available for
// the next bill. Both dates go back to today and the value to 0,00.
void BillEntryWindow::limpa() {
    descriptionCombo_->setEditText(QString());
    documentNumberBox_->clear();
    documentTypeCombo_->setEditText(QString());
    supplierCombo_->setEditText(QString());
    valueBox_->setText("0,00");
    const QDate today = Clock::current().today();
    showDate(issueDateBox_, today);
    showDate(dueDateBox_, today);
    operation_ = kOperationPay;
    issueDateBox_->setFocus();
}

void BillEntryWindow::showSearch() {
    WindowRegistry::instance().show("BUSCON");
}

void BillEntryWindow::save() {
    // A menu, a shortcut or Enter gives the command without leaving the box being typed in.
    if (!leaveFocusedBox(this)) return;
    // The question comes before the checks, so a bill that was confirmed can still be turned back
    // below with the boxes left as typed.
    if (!askYesNo("Confirma inclusão em:" + operation_)) return;
    // A due date that is missing or not valid becomes today without a message. It is written into
    // the box because the record below takes its text from there. The issue date gets no such
    // replacement and is stored as shown.
    if (!DateInBox(dueDateBox_).isValid()) showDate(dueDateBox_, Clock::current().today());
    if (descriptionCombo_->currentText().isEmpty()) {
        showMessage("O campo [Histórico], não pode ficar em branco.");
        descriptionCombo_->setFocus();
        return;
    }
    // A blank value counts as zero and is accepted, while text that Money cannot parse gives no
    // amount and is refused below.
    const auto amount = valueBox_->text().trimmed().isEmpty() ? std::optional(Money())
                                                              : Money::parse(valueBox_->text());
    if (!amount) {
        showMessage("O valor da conta não é um valor válido.");
        valueBox_->setFocus();
        return;
    }
    // The control number is not filled in here, unlike in the record that BillDialog builds for a
    // bill already stored.
    BillRecord bill;
    bill.operation = operation_;
    bill.issueDate = issueDateBox_->text();
    bill.dueDate = dueDateBox_->text();
    bill.document = documentNumberBox_->text();
    bill.amount = amount->toText();
    bill.description = descriptionCombo_->currentText();
    bill.documentType = documentTypeCombo_->currentText();
    bill.supplier = supplierCombo_->currentText();
    // On failure the method returns before limpa, so what was typed stays in the boxes and can be
    // saved again.
    if (!guarded(
            [&] {
                WaitCursor wait;
                BillStore::add(bill);
            },
            {}, this))
        return;
    showMessage("Inclusão realizada com sucesso.");
    limpa();
}

}  // namespace zelvora
