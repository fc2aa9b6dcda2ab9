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
    QPushButton* command16 = form.pictureButton("Command16", 60, 60, 600, "Grava",
                                                ButtonPicture::Save, [this] { save(); });
    QPushButton* command8 = form.pictureButton("Command8", 720, 60, 600, "Novo", ButtonPicture::New,
                                               [this] { limpa(); });
    QPushButton* command23 = form.pictureButton("Command23", 1380, 60, 600, "Pesquisa",
                                                ButtonPicture::Search, [this] { showSearch(); });
    QPushButton* command7 = form.pictureButton("Command7", 2040, 60, 600, "Volta",
                                               ButtonPicture::Back, [this] { close(); });

    form.caption("D2", "DATA EMISSÃO:", 120, 840, 3000, 255);
    d2_ = form.maskedEdit("D2", "##/##/####", 120, 1095, 1400, 315);
    form.label("lblD3", "DATA VENC.:", 1680, 840, 1500, 255);
    d3_ = form.maskedEdit("D3", "##/##/####", 1680, 1095, 1400, 315);
    form.caption("D6", "DESCRITIVO DA CONTA A PAGAR:", 120, 1530, 3000, 255);
    d6_ = form.combo("D6", 120, 1785, 6900, 315);
    form.caption("D4", "NÚMERO DOCUMENTO:", 120, 2220, 3000, 255);
    d4_ = form.lineEdit("D4", 120, 2475, 3000, 315);
    form.label("lblD7", "TIPO DE DOCUMENTO:", 3240, 2220, 3000, 255);
    d7_ = form.combo("D7", 3240, 2475, 3780, 315);
    form.caption("D5", "VALOR DA CONTA:", 120, 2910, 3000, 255);
    d5_ = form.lineEdit("D5", 120, 3165, 1800, 315);
    d5_->setAlignment(Qt::AlignRight);
    form.caption("D9", "PAGAR PARA (FORNECEDOR):", 120, 3600, 3000, 255);
    d9_ = form.combo("D9", 120, 3855, 6900, 315);

    const QList<QWidget*> order = {d2_, d3_,       d6_,      d4_,       d7_,     d5_,
                                   d9_, command16, command8, command23, command7};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    dateBox(d2_);
    dateBox(d3_);
    amountBox(d5_);
    for (QWidget* field : {static_cast<QWidget*>(d6_), static_cast<QWidget*>(d4_),
                           static_cast<QWidget*>(d7_), static_cast<QWidget*>(d9_)})
        installFieldBehaviour(field, kHighlight | kEnterAsTab);
}

void BillEntryWindow::load() {
    CenterForm(this);
    limpa();
    guarded([this] { d9_->addItems(SupplierStore::names()); });
    d9_->setEditText(QString());
    d2_->setFocus();
}

void BillEntryWindow::limpa() {
    d6_->setEditText(QString());
    d4_->clear();
    d7_->setEditText(QString());
    d9_->setEditText(QString());
    d5_->setText("0,00");
    const QDate today = Clock::current().today();
    showDate(d2_, today);
    showDate(d3_, today);
    operation_ = kOperationPay;
    d2_->setFocus();
}

void BillEntryWindow::showSearch() {
    WindowRegistry::instance().show("BUSCON");
}

void BillEntryWindow::save() {
    // A menu, a shortcut or Enter gives the command without leaving the box being typed in.
    leaveFocusedBox(this);
    if (!askYesNo("Confirma inclusão em:" + operation_)) return;
    if (!DateInBox(d3_).isValid()) showDate(d3_, Clock::current().today());
    if (d6_->currentText().isEmpty()) {
        showMessage("O campo [Histórico], não pode ficar em branco.");
        d6_->setFocus();
        return;
    }
    const auto amount =
        d5_->text().trimmed().isEmpty() ? std::optional(Money()) : Money::parse(d5_->text());
    if (!amount) {
        showMessage("O valor da conta não é um valor válido.");
        d5_->setFocus();
        return;
    }
    BillRecord bill;
    bill.operation = operation_;
    bill.issueDate = d2_->text();
    bill.dueDate = d3_->text();
    bill.document = d4_->text();
    bill.amount = amount->toText();
    bill.description = d6_->currentText();
    bill.documentType = d7_->currentText();
    bill.supplier = d9_->currentText();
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
