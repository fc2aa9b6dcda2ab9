#include "payables/BillDialog.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include "payables/BillSearchWindow.h"
#include "payables/BillStore.h"
#include "payables/PayablesScreen.h"
#include "shell/common/ButtonPictures.h"
#include "core/Clock.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "core/PtBr.h"
#include "shell/common/Routines.h"

namespace zelvora {

using namespace payables;

BillDialog::BillDialog(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    build();
}

void BillDialog::build() {
    FormBuilder form(this, 8640, 5160, "Contas");
    setBackground(this, kWindowGrey);
    setBackground(form.client(), kWindowGrey);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    QLabel* title = form.label("lblTitulo", "Baixa", 120, 60, 3000, 600);
    FormBuilder::setFont(title, "Arial", 24, true);
    title->setStyleSheet("color: grey;");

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
    form.caption("D1", "OPERAÇÃO:", 120, 120, 1800, 255, frame);
    d1_ = form.combo("D1", 120, 375, 1800, 315, false, frame);
    form.caption("D2", "DATA EMISSÃO:", 2040, 120, 1400, 255, frame);
    d2_ = form.maskedEdit("D2", "##/##/####", 2040, 375, 1400, 315, frame);
    form.caption("D4", "Nº DOC.:", 3560, 120, 2000, 255, frame);
    d4_ = form.lineEdit("D4", 3560, 375, 2000, 315, frame);
    form.caption("D3", "DATA VENC.:", 5680, 120, 1400, 255, frame);
    d3_ = form.maskedEdit("D3", "##/##/####", 5680, 375, 1400, 315, frame);
    form.caption("PG", "DT.OPERAÇÃO:", 7000, 840, 1280, 255, frame);
    pg_ = form.maskedEdit("PG", "##/##/####", 7000, 1095, 1280, 315, frame);
    form.caption("D7", "TIPO:", 120, 840, 3000, 255, frame);
    d7_ = form.combo("D7", 120, 1095, 3000, 315, true, frame);
    form.caption("D5", "VALOR:", 3240, 840, 1600, 255, frame);
    d5_ = form.lineEdit("D5", 3240, 1095, 1600, 315, frame);
    form.caption("D6", "DESCRITIVO:", 120, 1560, 8160, 255, frame);
    d6_ = form.combo("D6", 120, 1815, 8160, 315, true, frame);
    form.caption("VP", "VLR. OPERAÇÃO:", 120, 2280, 1800, 255, frame);
    vp_ = form.lineEdit("VP", 120, 2535, 1800, 315, frame);
    form.caption("DVP", "PAGO COM Nº DOCUMENTO:", 2040, 2280, 3000, 255, frame);
    dvp_ = form.lineEdit("DVP", 2040, 2535, 3000, 315, frame);
    form.caption("D9", "FORNECEDOR:", 120, 3000, 8160, 255, frame);
    d9_ = form.lineEdit("D9", 120, 3255, 8160, 315, frame);
    for (QLineEdit* amount : {d5_, vp_}) amount->setAlignment(Qt::AlignRight);

    // Hidden fields: account plan, days late, interest per day and amount, control number.
    d8_ = form.combo("D8", 120, 3720, 1200, 315, true, frame);
    g1_ = form.lineEdit("G1", 1440, 3720, 900, 315, frame);
    g2_ = form.lineEdit("G2", 2460, 3720, 900, 315, frame);
    g3_ = form.lineEdit("G3", 3480, 3720, 900, 315, frame);
    nn_ = form.lineEdit("NN", 4500, 3720, 900, 315, frame);
    for (QWidget* hidden :
         {static_cast<QWidget*>(d8_), static_cast<QWidget*>(g1_), static_cast<QWidget*>(g2_),
          static_cast<QWidget*>(g3_), static_cast<QWidget*>(nn_)})
        hidden->hide();

    const QList<QWidget*> order = {d1_, d2_,  d4_, d3_,     pg_,   d7_,   d5_, d6_,
                                   vp_, dvp_, d9_, confirm, alter, erase, back};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    installFieldBehaviour(d1_, kEnterAsTab);
    for (QLineEdit* date : {d2_, d3_, pg_}) dateBox(date);
    amountBox(d5_);
    amountBox(vp_);
    for (QWidget* field :
         {static_cast<QWidget*>(d4_), static_cast<QWidget*>(d7_), static_cast<QWidget*>(d6_),
          static_cast<QWidget*>(dvp_), static_cast<QWidget*>(d9_)})
        installFieldBehaviour(field, kHighlight | kEnterAsTab);
    onLeave(vp_, [this] { leavePaidAmount(); });
}

void BillDialog::load() {
    showDate(pg_, Clock::current().today());
    CenterForm(this);
    for (QLineEdit* amount : {g3_, g2_, vp_, d5_}) amount->setText("0,00");
}

void BillDialog::openBill(const QString& code) {
    nn_->setText(code);
    std::optional<BillRecord> bill;
    guarded([&] { bill = BillStore::find(code); });
    if (!bill) return;
    d1_->clear();
    d1_->addItems({kOperationPay, kOperationReceive});
    d1_->setCurrentIndex(d1_->findText(bill->operation));
    d2_->setText(bill->issueDate);
    d3_->setText(bill->dueDate);
    d4_->setText(bill->document);
    d5_->setText(shownAmount(bill->amount, AmountPattern::Total));
    d6_->setEditText(bill->description);
    d7_->setEditText(bill->documentType);
    d8_->setEditText(bill->accountPlan);
    d9_->setText(bill->supplier);
    nn_->setText(bill->code);
    vp_->setText(d5_->text());
    const QDate due = DateInBox(d3_);
    g1_->setText(QString::number(due.isValid() ? due.daysTo(Clock::current().today()) : 0));
    pg_->setFocus();
}

void BillDialog::leavePaidAmount() {
    const auto paid = amountIn(vp_);
    const auto amount = amountIn(d5_);
    if (!paid || !amount) return;
    g3_->setText(std::max(Money(), *paid - *amount).format());
}

bool BillDialog::validate() {
    if (d1_->currentText().isEmpty()) {
        showMessage("O campo [Operação], não pode ficar em branco.");
        d1_->setFocus();
        return false;
    }
    if (d6_->currentText().isEmpty()) {
        showMessage("O campo [Histórico], não pode ficar em branco.");
        d6_->setFocus();
        return false;
    }
    for (QLineEdit* box : {d5_, vp_}) {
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
    b.code = nn_->text();
    b.operation = d1_->currentText();
    b.issueDate = d2_->text();
    b.dueDate = d3_->text();
    b.document = d4_->text();
    b.amount = amountIn(d5_).value_or(Money()).toText();
    b.description = d6_->currentText();
    b.documentType = d7_->currentText();
    b.accountPlan = d8_->currentText();
    b.supplier = d9_->text();
    b.paid = amountIn(vp_).value_or(Money()).toText();
    b.paidWith = dvp_->text();
    b.daysLate = g1_->text();
    b.interestPercent = g2_->text();
    b.interest = g3_->text();
    b.paymentDate = pg_->text();
    return b;
}

void BillDialog::finish(bool emptyCodeFirst) {
    if (auto* search = WindowRegistry::instance().find<BillSearchWindow>(BillSearchWindow::kName))
        search->billListRefresh(emptyCodeFirst);
    close();
}

void BillDialog::change() {
    // A menu, a shortcut or Enter gives the command without leaving the box being typed in.
    leaveFocusedBox(this);
    if (!validate()) return;
    bool found = false;
    if (!guarded(
            [&] {
                WaitCursor wait;
                found = BillStore::change(fromScreen());
            },
            {}, this))
        return;
    if (!found) return;
    showMessage("Alteração realizada com sucesso.");
    finish(false);
}

void BillDialog::remove() {
    if (!askYesNo("Deseja realmente apagar está conta?")) return;
    if (d1_->currentText().isEmpty()) {
        showMessage("Não há lançamento para apagar.");
        close();
        return;
    }
    bool found = false;
    if (!guarded([&] {
            WaitCursor wait;
            found = BillStore::remove(nn_->text());
        }))
        return;
    if (!found) return;
    showMessage("Exclusão realizada com sucesso.");
    finish(false);
}

void BillDialog::settle() {
    // A menu, a shortcut or Enter gives the command without leaving the box being typed in.
    leaveFocusedBox(this);
    if (!validate()) return;
    leavePaidAmount();
    BillStore::Settlement result = BillStore::Settlement::NoBill;
    if (!guarded(
            [&] {
                WaitCursor wait;
                result = BillStore::settle(fromScreen(), Clock::current().today());
            },
            {}, this))
        return;
    switch (result) {
        case BillStore::Settlement::NoBill:
            return;
        case BillStore::Settlement::AlreadySettled:
            showMessage("Esta conta já foi baixada.");
            return;
        case BillStore::Settlement::Settled:
            showMessage("Conta baixada com sucesso.");
            finish(true);
            return;
    }
}

}  // namespace zelvora
