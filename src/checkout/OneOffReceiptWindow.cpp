#include "checkout/OneOffReceiptWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gate/GateDesk.h"
#include "shell/common/AmountBox.h"
#include "core/Clock.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Routines.h"

namespace zelvora {

OneOffReceiptWindow::OneOffReceiptWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    build();
}

void OneOffReceiptWindow::build() {
    FormBuilder form(this, 7860, 5205, "Recibo Avulso");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    int row = 0;
    auto box = [&](const QString& name, const QString& caption, int width) {
        const int top = 240 + row * 480;
        ++row;
        form.label("Label" + QString::number(row), caption, 240, top + 30, 1560, 255);
        return form.lineEdit(name, 1860, top, width, 315);
    };
    x1_ = box("X1", "Recebemos de:", 5760);
    x2_ = box("X2", "CPF ou CNPJ:", 3000);
    x3_ = box("X3", "Endereço:", 5760);
    x4_ = box("X4", "Veículo:", 3900);
    x5_ = box("X5", "Placa:", 1800);
    x6_ = box("X6", "Permanência:", 1800);
    x7_ = box("X7", "Valor:", 1800);
    x7_->setAlignment(Qt::AlignRight);
    command1_ = form.button("Command1", "IMPRIMIR", 1860, 4140, 2175, 495);
    command2_ = form.button("Command2", "VOLTA", 4380, 4140, 2175, 495);

    const QList<QWidget*> order = {x1_, x2_, x3_, x4_, x5_, x6_, x7_, command1_, command2_};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    for (QLineEdit* text : {x1_, x2_, x3_, x4_, x5_, x6_}) installFieldBehaviour(text, kEnterAsTab);
    // The amount: highlighted while entered, amount keys only, "0,00" when left empty, Enter on
    // to "IMPRIMIR" so that a further Enter prints.
    installFieldBehaviour(x7_, kHighlight | kEnterAsTab);
    AmountBox::attach(x7_, "0,00");

    connect(command1_, &QPushButton::clicked, this, &OneOffReceiptWindow::print);
    connect(command2_, &QPushButton::clicked, this, &OneOffReceiptWindow::close);
}

void OneOffReceiptWindow::load() {
    CenterForm(this);
    x1_->setFocus();
}

void OneOffReceiptWindow::prefill(const ReceiptPrefill& prefill) {
    x4_->setText(prefill.vehicle);
    x5_->setText(prefill.plate);
    x6_->setText(prefill.stay);
    AmountBox::of(x7_)->setTyped(prefill.amount);
}

OneOffReceiptFields OneOffReceiptWindow::fields() const {
    return OneOffReceiptFields{x1_->text(),
                               x2_->text(),
                               x3_->text(),
                               x4_->text(),
                               x5_->text(),
                               x6_->text(),
                               AmountBox::of(x7_)->typed()};
}

void OneOffReceiptWindow::print() {
    // The desk under the checkout holds the company fields, the stay's number and the font size;
    // they are read now, so a size the desk filled meanwhile is the one printed with. An empty
    // size becomes "9" on the desk first, as the desk's own system-printer prints do.
    GatePrintContext context;
    if (auto* desk = WindowRegistry::instance().load<GateDesk>(GateDesk::kName))
        context = desk->systemPrinterContext();
    OneOffReceipt::print(fields(), context, Clock::current().today());
}

}  // namespace zelvora
