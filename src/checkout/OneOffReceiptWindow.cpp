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
    payerBox_ = box("X1", "Recebemos de:", 5760);
    documentBox_ = box("X2", "CPF ou CNPJ:", 3000);
    addressBox_ = box("X3", "Endereço:", 5760);
    vehicleBox_ = box("X4", "Veículo:", 3900);
    plateBox_ = box("X5", "Placa:", 1800);
    stayBox_ = box("X6", "Permanência:", 1800);
    amountBox_ = box("X7", "Valor:", 1800);
    amountBox_->setAlignment(Qt::AlignRight);
    printButton_ = form.button("Command1", "IMPRIMIR", 1860, 4140, 2175, 495);
    backButton_ = form.button("Command2", "VOLTA", 4380, 4140, 2175, 495);

    const QList<QWidget*> order = {payerBox_, documentBox_, addressBox_,  vehicleBox_, plateBox_,
                                   stayBox_,  amountBox_,   printButton_, backButton_};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    for (QLineEdit* text : {payerBox_, documentBox_, addressBox_, vehicleBox_, plateBox_, stayBox_})
        installFieldBehaviour(text, kEnterAsTab);
    // The amount: highlighted while entered, amount keys only, "0,00" when left empty, Enter on
    // to "IMPRIMIR" so that a further Enter prints.
    installFieldBehaviour(amountBox_, kHighlight | kEnterAsTab);
    AmountBox::attach(amountBox_, "0,00");

    connect(printButton_, &QPushButton::clicked, this, &OneOffReceiptWindow::print);
    connect(backButton_, &QPushButton::clicked, this, &OneOffReceiptWindow::close);
}

void OneOffReceiptWindow::load() {
    CenterForm(this);
    payerBox_->setFocus();
}

void OneOffReceiptWindow::prefill(const ReceiptPrefill& prefill) {
    vehicleBox_->setText(prefill.vehicle);
    plateBox_->setText(prefill.plate);
    stayBox_->setText(prefill.stay);
    AmountBox::of(amountBox_)->setTyped(prefill.amount);
}

OneOffReceiptFields OneOffReceiptWindow::fields() const {
    return OneOffReceiptFields{payerBox_->text(),
                               documentBox_->text(),
                               addressBox_->text(),
                               vehicleBox_->text(),
                               plateBox_->text(),
                               stayBox_->text(),
                               AmountBox::of(amountBox_)->typed()};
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
