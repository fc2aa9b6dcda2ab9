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

#include "shell/common/ScreenHelpers.h"
#include "monthly/FeeReceipts.h"
#include "monthly/MonthlyRegister.h"
#include "printing/Printout.h"
#include "shell/company/CompanyRecord.h"
#include "shell/common/AmountBox.h"
#include "shell/common/ButtonPictures.h"
#include "core/Clock.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "core/Money.h"
#include "core/PtBr.h"
#include "shell/common/Routines.h"
#include "shell/common/Session.h"
#include "shell/operators/OperatorStore.h"

namespace zelvora {

using catalogues::appendRow;
using catalogues::clearGrid;

namespace {

const char* kInstallmentFormat =
    "Vencimento      |  Valor                      |  Status               | Controle       ";
const char* kChooseInstallment = "De um duplo clique na parcela a receber.";

// A sum as the boxes take it: decimal comma, no grouping, no trailing zeros (150, 150,5).
QString plainText(Money amount) {
    QString text = amount.toText();
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith(',')) text.chop(1);
    return text;
}

// A box that does not read as an amount counts as zero.
Money valueOf(const QLineEdit* box) {
    return AmountBox::of(box)->amountOrZero();
}

}  // namespace

FeeReceiptWindow::FeeReceiptWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    build();
}

void FeeReceiptWindow::build() {
    FormBuilder form(this, 11715, 6960, "Recibo de mensalista");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto command = [&](const QString& name, const QString& caption, auto handler) {
        form.menuCommand(name, caption, handler);
    };
    command("mnuGrava", "Grava ", [this] { save(); });
    command("mnuNovo", "Novo   ", [this] { clearScreen(); });
    command("mnuVolta", "Volta", [this] { close(); });

    auto picture = [&](const QString& name, int left, const QString& tip, ButtonPicture shown,
                       auto handler) {
        QPushButton* button = form.button(name, QString(), left, 60, 735, 735);
        button->setFocusPolicy(Qt::ClickFocus);
        button->setToolTip(tip);
        ButtonPictures::show(button, shown);
        connect(button, &QPushButton::clicked, this, handler);
    };
    picture("Command16", 60, "Grava", ButtonPicture::Save, [this] { save(); });
    picture("Command8", 855, "Novo", ButtonPicture::New, [this] { clearScreen(); });
    picture("Command7", 1650, "Volta", ButtonPicture::Back, [this] { close(); });

    form.label("lblnv", "Recibo em quantas vias?:", 3400, 240, 2400, 255);
    nv_ = form.lineEdit("nv", 5850, 200, 420, 315);
    nv_->setMaxLength(1);

    auto caption = [&](const QString& box, const QString& text, int left, int top, int width) {
        form.label("lbl" + box, text, left, top, width, 255);
    };
    caption("A1", "Recebemos de:", 60, 900, 4200);
    a1_ = form.combo("A1", 60, 1155, 4200, 315);
    caption("a12", "CPF / CNPJ", 60, 1500, 2400);
    a12_ = form.lineEdit("a12", 60, 1755, 2400, 315);
    form.label("lblRef", "Referente estadia como mensalista do veículo:", 60, 2130, 4200, 255);
    caption("A2", "Veículo:", 60, 2400, 2000);
    a2_ = form.combo("A2", 60, 2655, 2000, 315);
    caption("A3", "Placa :", 2160, 2400, 1400);
    a3_ = form.combo("A3", 2160, 2655, 1400, 315);
    caption("A4", "Período:", 60, 3030, 2800);
    a4_ = form.lineEdit("A4", 60, 3285, 2800, 315);
    text2_ = form.lineEdit("Text2", 2940, 3285, 600, 315);

    QGroupBox* amounts = form.add<QGroupBox>("Frame1", 4380, 900, 1980, 2760);
    auto amount = [&](const QString& name, const QString& text, int top) {
        form.label("lbl" + name, text, 120, top, 1700, 240, amounts);
        QLineEdit* box = form.lineEdit(name, 120, top + 240, 1700, 300, amounts);
        box->setAlignment(Qt::AlignRight);
        return box;
    };
    a7_ = amount("A7", "Mensalidade:", 180);
    a8_ = amount("A8", "Extra:", 690);
    a9_ = amount("A9", "Sub-Total:", 1200);
    a10_ = amount("A10", "Multa:", 1710);
    a11_ = amount("A11", "Total:", 2220);

    QGroupBox* when = form.add<QGroupBox>("Frame2", 60, 3720, 6300, 900);
    form.label("lbla5", "Data:", 120, 180, 1400, 240, when);
    a5_ = form.maskedEdit("a5", "##/##/####", 120, 420, 1400, 315, when);
    form.label("lblA6", "Funcionário:", 1640, 180, 4500, 240, when);
    a6_ = form.combo("A6", 1640, 420, 4500, 315, true, when);
    nnn_ = form.lineEdit("NNN", 60, 4800, 1400, 315);

    form.label("lblGrid3", "De um duplo clique na mensalidade que esta recebendo", 6480, 900, 5100,
               255);
    grid3_ = form.grid("Grid3", {}, 6480, 1155, 5160, 4800);
    FormBuilder::applyGridFormat(grid3_, kInstallmentFormat);
    grid3_->verticalHeader()->setMinimumSectionSize(twips::px(500));
    grid3_->verticalHeader()->setDefaultSectionSize(twips::px(500));
    nrcd_ = form.lineEdit("nrcd", 6480, 6060, 1400, 315);
    nrcd_->setEnabled(false);
    tpp_ = form.lineEdit("tpp", 10240, 6060, 1400, 315);
    tpp_->setEnabled(false);
    tpp_->setAlignment(Qt::AlignRight);

    // Hidden: the company data for the printout, the font size, the channel, the document.
    n1_ = form.lineEdit("N1", 0, 0, 100, 100);
    n2_ = form.lineEdit("N2", 0, 0, 100, 100);
    n3_ = form.lineEdit("N3", 0, 0, 100, 100);
    n4_ = form.lineEdit("N4", 0, 0, 100, 100);
    x5_ = form.lineEdit("X5", 0, 0, 100, 100);
    text1_ = form.lineEdit("Text1", 0, 0, 100, 100);
    label2_ = form.label("Label2", QString(), 0, 0, 100, 100);
    for (QWidget* hidden :
         {static_cast<QWidget*>(n1_), static_cast<QWidget*>(n2_), static_cast<QWidget*>(n3_),
          static_cast<QWidget*>(n4_), static_cast<QWidget*>(x5_), static_cast<QWidget*>(text1_),
          static_cast<QWidget*>(label2_)})
        hidden->hide();

    const QList<QWidget*> order = {a1_,  a12_, a2_, a3_, a4_,  a7_,    a8_, a9_,
                                   a10_, a11_, a5_, a6_, nnn_, text2_, nv_};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    installFieldBehaviour(a1_, kHighlight | kEnterAsTab | kAutoComplete);
    installFieldBehaviour(a6_, kHighlight | kEnterAsTab | kAutoComplete);
    for (QWidget* box :
         {static_cast<QWidget*>(a2_), static_cast<QWidget*>(a3_), static_cast<QWidget*>(a4_),
          static_cast<QWidget*>(a5_), static_cast<QWidget*>(a12_), static_cast<QWidget*>(nv_)})
        installFieldBehaviour(box, kEnterAsTab);
    // The amounts are typed, read and shown as in every amount box of the program.
    for (QLineEdit* box : {a7_, a8_, a9_, a10_, a11_}) {
        installFieldBehaviour(box, kHighlight | kEnterAsTab);
        AmountBox::attach(box);
    }
    // The computed boxes take their sum on entering, before their text is selected.
    onEnter(a9_, [this] { a9_->setText(plainText(valueOf(a7_) + valueOf(a8_))); });
    onEnter(a11_, [this] { a11_->setText(plainText(valueOf(a9_) + valueOf(a10_))); });
    onLeave(a10_, [this] { a11_->setText(plainText(valueOf(a9_) + valueOf(a10_))); });

    onLeaveCommand(a1_, [this] { loadCustomer(); });
    onLeave(nv_, [this] {
        if (nv_->text() != "1" && nv_->text() != "2") {
            showMessage("Somente 1 ou 2.");
            nv_->setText("1");
        }
    });
    onLeave(a5_, [this] {
        if (!ptbr::parseDate(a5_->text()).isValid())
            a5_->setText(ptbr::formatDate(Clock::current().today()));
    });
    connect(grid3_, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { chooseInstallment(row); });
}

void FeeReceiptWindow::load() {
    CenterForm(this);
    showInstallments({});
    for (QLineEdit* box : {a7_, a8_, a9_, a10_, a11_}) box->setText("0,00");
    nv_->setText("1");
    if (const auto& company = Session::current().company()) {
        a6_->setEditText(Session::current().operatorName());
        n1_->setText(company->name);
        n3_->setText(company->phoneLine);
        n4_->setText(company->cnpj);
    }
    a5_->setText(ptbr::formatDate(Clock::current().today()));
    // Each read that fails leaves its part empty; the operator is told once.
    bool failed = false;
    try {
        const CompanyRecord company = CompanyRecord::read();
        n2_->setText(company.address);
        label2_->setText(company.printerChannel);
        x5_->setText(company.fontSize);
    } catch (const std::exception&) {
        failed = true;
    }
    try {
        const QString employee = a6_->currentText();
        a6_->clear();
        a6_->addItems(OperatorStore::names());
        a6_->setEditText(employee);
    } catch (const std::exception&) {
        failed = true;
    }
    try {
        a1_->clear();
        a1_->addItems(MonthlyRegister::names());
        a1_->setEditText(QString());
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed) showMessage(kNotDoneMessage);
    a1_->setFocus();
}

void FeeReceiptWindow::loadCustomer() {
    const QString name = a1_->currentText();
    // The chosen installment belongs to the customer it was chosen for.
    if (!nrcd_->text().isEmpty() && name != chosenFor_) dropChosenInstallment();
    a2_->clear();
    a3_->clear();
    showInstallments({});
    QList<CustomerPlateRecord> plates;
    std::optional<MonthlyCustomerRecord> record;
    QList<FeeInstallmentRecord> open;
    try {
        plates = MonthlyRegister::plates(name);
        record = MonthlyRegister::find(name);
        open = FeeReceipts::openInstallments(name);
    } catch (const std::exception&) {
        // Nothing that was not read can be paid: the list stays empty, no installment chosen.
        dropChosenInstallment();
        showMessage(kNotDoneMessage);
        return;
    }
    for (const CustomerPlateRecord& p : plates) {
        a3_->addItem(p.plate);
        a2_->addItem(p.model);
    }
    a2_->setEditText(QString());
    a3_->setEditText(QString());
    if (record) {
        a2_->setEditText(record->model);
        a3_->setEditText(record->plate);
        a7_->setText(record->fee);
        a12_->setText(record->document);
        text2_->setText(record->dueDay);
    }
    showInstallments(open);
}

void FeeReceiptWindow::showInstallments(const QList<FeeInstallmentRecord>& open) {
    clearGrid(grid3_);
    listed_ = open;
    Money total;
    for (const FeeInstallmentRecord& i : open) {
        const auto value = Money::parse(i.amount);
        appendRow(grid3_,
                  {i.dueDate, shownAmount(i.amount, AmountPattern::Total), i.status, i.number});
        total += value.value_or(Money());
    }
    tpp_->setText(open.isEmpty() ? QString("0") : total.format());
    StripeGrid(grid3_);
}

void FeeReceiptWindow::chooseInstallment(int row) {
    if (row < 0 || row >= listed_.size() || row >= grid3_->rowCount()) return;
    a11_->setText(grid3_->item(row, 1)->text());
    nrcd_->setText(listed_.at(row).number);
    chosen_ = listed_.at(row);
    chosenFor_ = a1_->currentText();
}

void FeeReceiptWindow::dropChosenInstallment() {
    if (!nrcd_->text().isEmpty()) a11_->setText("0,00");
    nrcd_->clear();
    chosen_ = FeeInstallmentRecord();
    chosenFor_.clear();
}

void FeeReceiptWindow::save() {
    // A menu, a shortcut or Enter gives the command without leaving the box being typed in.
    leaveFocusedBox(this);
    if (nrcd_->text().isEmpty()) {
        showMessage(kChooseInstallment);
        return;
    }
    if (a11_->text().isEmpty()) a11_->setText("0,00");
    // A payment is an amount above zero.
    const auto total = AmountBox::of(a11_)->amount();
    if (!total || *total <= Money()) {
        showMessage("Sem valor  total, verifique.");
        return;
    }
    try {
        if (FeeReceipts::receiptExists(nnn_->text())) {
            showMessage("Este recibo já foi incluido.");
            return;
        }
    } catch (const std::exception&) {
        showMessage(kNotDoneMessage);
        return;
    }
    if (a6_->currentText().isEmpty()) {
        showMessage("Digite o nome do funcionário.");
        a6_->setFocus();
        return;
    }

    const QDateTime now = Clock::current().now();
    QDate receiptDate = ptbr::parseDate(a5_->text());
    if (!receiptDate.isValid()) {
        receiptDate = now.date();
        a5_->setText(ptbr::formatDate(receiptDate));
    }
    FeePosting posting;
    try {
        posting =
            FeeReceipts::post({a1_->currentText(), chosen_, a3_->currentText(), a2_->currentText(),
                               *total, receiptDate, now.date(), now.time()});
    } catch (const std::exception&) {
        showMessage(kNotDoneMessage);
        return;
    }
    if (!posting.posted) {
        // Paid, removed or changed since it was listed: the list shows the ledger as it is now,
        // and the operator chooses again.
        dropChosenInstallment();
        showMessage(kChooseInstallment);
        try {
            showInstallments(FeeReceipts::openInstallments(a1_->currentText()));
        } catch (const std::exception&) {
            showInstallments({});
            showMessage(kNotDoneMessage);
        }
        return;
    }
    nnn_->setText(posting.receiptNumber);
    showMessage("Baixa registrada.");
    x5_->setText(filledFontSize(x5_->text()));
    print();
}

FeeReceiptFields FeeReceiptWindow::fields() const {
    FeeReceiptFields f;
    f.companyName = n1_->text();
    f.address = n2_->text();
    f.phoneLine = n3_->text();
    f.cnpj = n4_->text();
    f.number = nnn_->text();
    f.customer = a1_->currentText();
    f.document = a12_->text();
    f.fee = a7_->text();
    f.extra = a8_->text();
    f.subtotal = a9_->text();
    f.fine = a10_->text();
    f.total = a11_->text();
    f.vehicle = a2_->currentText();
    f.plate = a3_->currentText();
    f.period = a4_->text();
    f.dueDay = text2_->text();
    f.receiptDate = FeeReceipts::dateText(ptbr::parseDate(a5_->text()));
    f.employee = a6_->currentText();
    f.twoCopies = nv_->text() == "2";
    f.printedAt = Clock::current().now();
    return f;
}

void FeeReceiptWindow::print() {
    const QString channel = label2_->text();
    if (channel == CompanyRecord::kChannelPort) {
        if (!askYesNo("Confirma a impressão (Matrial)?")) return;
        Printout::toPort(FeeReceiptPrintout::portBytes(fields()));
    } else if (channel == CompanyRecord::kChannelSystemPrinter) {
        if (!askYesNo("Confirma a impressão (USB)?")) return;
        Printout::toPrinter(
            FeeReceiptPrintout::pageDocument(fields(), printFontPoints(x5_->text())));
    }
}

void FeeReceiptWindow::clearScreen() {
    dropChosenInstallment();
    a1_->setEditText(QString());
    a2_->setEditText(QString());
    a3_->setEditText(QString());
    a4_->clear();
    a6_->setEditText(QString());
    a12_->clear();
    nnn_->clear();
    showInstallments({});
    a5_->setText(ptbr::formatDate(Clock::current().today()));
    for (QLineEdit* box : {a7_, a8_, a9_, a10_, a11_}) box->setText("0,00");
    a1_->setFocus();
}

}  // namespace zelvora
