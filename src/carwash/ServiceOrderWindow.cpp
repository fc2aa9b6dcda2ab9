#include "carwash/ServiceOrderWindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include "carwash/OrderLists.h"
#include "carwash/OrderPosting.h"
#include "carwash/ServiceOrders.h"
#include "carwash/WashServices.h"
#include "shell/common/ScreenHelpers.h"
#include "data/Numbering.h"
#include "shell/common/AmountBox.h"
#include "shell/common/ButtonPictures.h"
#include "core/Clock.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "core/PtBr.h"
#include "shell/common/Routines.h"
#include "shell/common/Session.h"
#include "shell/navigation/Navigation.h"

namespace zelvora {

using catalogues::guarded;

namespace {

const char* const kNoClient = "O campo [Cliente], não pode ficar em branco.";
const char* const kSaved = "Operação realizada com sucesso.";
const char* const kPostQuestion = "Deseja lançar no caixa?";
const char* const kDeleteQuestion = "Confirma exclusão?";

}  // namespace

ServiceOrderWindow::ServiceOrderWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(navigation::kCarWashOrders);
    build();
    wire();
    r1_->setFocus();
}

void ServiceOrderWindow::build() {
    FormBuilder form(this, 11400, 8520, "Ordem de Serviço");
    QMenuBar* menu = form.menuBar();
    const QList<std::pair<QString, QString>> items{
        {"sdfsd", "Grava  "}, {"fgf", "Novo  "}, {"ghg", "Exclui   "}, {"jkjkj", "Volta"}};
    for (const auto& [name, caption] : items) menu->addAction(caption)->setObjectName(name);

    int left = 120;
    const std::pair<const char*, ButtonPicture> pictures[] = {{"Command16", ButtonPicture::Save},
                                                              {"Command8", ButtonPicture::New},
                                                              {"Command11", ButtonPicture::Delete},
                                                              {"Command7", ButtonPicture::Back}};
    for (const auto& [name, shown] : pictures) {
        auto* button = form.button(name, QString(), left, 60, 600, 540);
        button->setToolTip(QString());
        ButtonPictures::show(button, shown);
        left += 660;
    }

    tabs_ = form.tabControl("SSTab1", 120, 720, 11160, 7680,
                            {{"tabCadastro", "01- Cadastro"}, {"tabPesquisa", "02- Pesquisa"}});
    buildOrderTab(form, tabs_->widget(0));
    buildSearchTab(form, tabs_->widget(1));
}

void ServiceOrderWindow::buildOrderTab(FormBuilder& form, QWidget* page) {
    auto label = [&](const QString& name, const QString& text, int top) {
        form.label(name, text, 240, top, 2300, 255, page);
    };
    label("Label1", "NÚMERO:", 300);
    r1_ = form.lineEdit("R1", 2640, 240, 1200, 315, page);
    label("Label2", "DATA:", 720);
    r2_ = form.maskedEdit("R2", "##/##/####", 2640, 660, 1335, 315, page);
    label("Label3", "CLIENTE:", 1140);
    r3_ = form.combo("R3", 2640, 1080, 5400, 315, true, page);
    label("Label4", "TELEFONE CONTATO:", 1560);
    r4_ = form.lineEdit("R4", 2640, 1500, 3000, 315, page);
    label("Label5", "PLACA:", 1980);
    r5_ = form.lineEdit("R5", 2640, 1920, 1800, 315, page);
    label("Label6", "VEÍCULO:", 2400);
    r6_ = form.combo("R6", 2640, 2340, 3600, 315, true, page);
    label("Label7", "EXECUTADO  POR:", 2820);
    r7_ = form.combo("R7", 2640, 2760, 3600, 315, true, page);
    label("Label8", "SERVIÇO A REALIZAR:", 3240);
    r8_ = form.combo("R8", 2640, 3180, 6000, 315, true, page);
    label("Label9", "POSIÇÃO", 3660);
    r10_ = form.combo("R10", 2640, 3600, 2400, 315, true, page);
    r10_->addItems(
        {orderstatus::kOpen, orderstatus::kClosed, orderstatus::kPaid, orderstatus::kToReceive});
    label("Label10", "VALOR", 4080);
    r11_ = form.lineEdit("R11", 2640, 4020, 1800, 315, page);
    r11_->setAlignment(Qt::AlignRight);

    command4_ = form.button("Command4", "Imprimir entrada de O.S.", 240, 4800, 3000, 495, page);
    command5_ = form.button("Command5", "Imprimir saída de O.S.", 3480, 4800, 3000, 495, page);
    option1_ = form.add<QRadioButton>("Option1", 6720, 4800, 2400, 255, page);
    option1_->setText("Imprime na USB");
    option2_ = form.add<QRadioButton>("Option2", 6720, 5100, 2400, 255, page);
    option2_->setText("Imprime na LPT1");
    option1_->setChecked(true);

    // Fields the screen keeps without showing them.
    for (auto [box, name] : {std::pair{&r9_, "R9"},
                             {&n1_, "N1"},
                             {&n2_, "N2"},
                             {&n3_, "N3"},
                             {&n4_, "N4"},
                             {&nn_, "nn"}}) {
        *box = form.lineEdit(name, 9000, 240, 600, 315, page);
        (*box)->hide();
    }

    QWidget* order[] = {r1_, r2_, r3_, r4_, r5_, r6_, r7_, r8_, r10_, r11_, command4_, command5_};
    for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void ServiceOrderWindow::buildSearchTab(FormBuilder& form, QWidget* page) {
    form.label("Label11", "DATA INICIAL:", 240, 300, 1500, 255, page);
    d1_ = form.maskedEdit("D1", "##/##/####", 1800, 240, 1335, 315, page);
    form.label("Label12", "DATA FINAL:", 240, 720, 1500, 255, page);
    d2_ = form.maskedEdit("D2", "##/##/####", 1800, 660, 1335, 315, page);
    command1_ = form.button("Command1", "< Busca", 3300, 420, 1000, 375, page);
    form.label("Label13", "CLIENTE:", 4560, 300, 1000, 255, page);
    combo1_ = form.combo("Combo1", 5580, 240, 3780, 315, true, page);
    command2_ = form.button("Command2", "< Busca", 9480, 220, 1000, 375, page);
    grid2_ = form.grid("Grid2",
                       {QString("Número").leftJustified(9), QString(" Veículo").leftJustified(30),
                        QString("  Placa").leftJustified(19), QString(" Cliente").leftJustified(50),
                        QString(" Valor").leftJustified(12), QString(" Posição").leftJustified(18)},
                       240, 1200, 10680, 4920, page);
    FormBuilder::setColumnWidths(grid2_, {720, 2400, 1500, 3600, 1080, 1300});
    form.label("Label14", "O.S. ABERTAS", 240, 6240, 1500, 255, page);
    nr1_ = form.label("NR1", QString(), 240, 6500, 1500, 375, page);
    nr1_->setAlignment(Qt::AlignCenter);
    nr1_->setFrameShape(QFrame::Box);
    nr1_->setStyleSheet("background: white;");
    command3_ = form.button("Command3", "Relatório", 2040, 6500, 1500, 375, page);
    form.label("Label15", "TOTAL", 8400, 6240, 2400, 255, page);
    tl_ = form.label("TL", QString(), 8400, 6500, 2400, 375, page);
    tl_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tl_->setFrameShape(QFrame::Box);
    tl_->setStyleSheet("background: white; color: red;");
}

void ServiceOrderWindow::wire() {
    const int field = kHighlight | kEnterAsTab;
    installFieldBehaviour(r1_, field | kDigitKeys);
    installFieldBehaviour(r2_, field);
    installFieldBehaviour(r3_, field | kAutoComplete);
    for (QWidget* box : std::initializer_list<QWidget*>{r4_, r5_, r6_, r7_, r8_, r10_})
        installFieldBehaviour(box, field);
    installFieldBehaviour(r11_, field);
    AmountBox::attach(r11_);
    installFieldBehaviour(combo1_, kEnterAsTab | kAutoComplete);
    onLeaveCommand(r1_, [this] { loadTypedNumber(); });
    onLeave(r8_, [this] { copyCatalogPrice(); });
    for (QLineEdit* box : {d1_, d2_}) onLeave(box, [this, box] { DateInBoxOrToday(box); });

    const std::pair<const char*, std::function<void()>> commands[] = {
        {"sdfsd", [this] { save(); }},
        {"fgf", [this] { newOrder(); }},
        {"ghg", [this] { deleteOrder(); }},
        {"jkjkj", [this] { close(); }}};
    const char* buttons[] = {"Command16", "Command8", "Command11", "Command7"};
    for (size_t i = 0; i < std::size(commands); ++i) {
        connect(findChild<QAction*>(commands[i].first), &QAction::triggered, this,
                commands[i].second);
        connect(findChild<QPushButton*>(buttons[i]), &QPushButton::clicked, this,
                commands[i].second);
    }
    connect(command4_, &QPushButton::clicked, this, [this] { printSlip(OrderSlips::Kind::Entry); });
    connect(command5_, &QPushButton::clicked, this, [this] { printSlip(OrderSlips::Kind::Exit); });
    connect(command1_, &QPushButton::clicked, this, [this] { searchByDate(); });
    connect(command2_, &QPushButton::clicked, this, [this] { searchByClient(); });
    connect(command3_, &QPushButton::clicked, this, [this] { report(); });
    connect(grid2_, &QTableWidget::cellDoubleClicked, this, [this] { loadFromList(); });
}

void ServiceOrderWindow::load() {
    CenterForm(this);
    fillLists();
    r10_->setEditText(orderstatus::kOpen);
    if (const auto& company = Session::current().company()) {
        n1_->setText(company->name);
        n2_->setText(company->phoneLine);
        n3_->setText(company->cnpj);
    }
    const QDate today = Clock::current().today();
    d1_->setText(ptbr::formatDate(today));
    d2_->setText(ptbr::formatDate(today));
    listedFrom_ = listedTo_ = today;
    grid2_->setRowCount(0);
    resetOrder();
}

void ServiceOrderWindow::fillLists() {
    guarded([this] {
        const QStringList services = WashServices::descriptions();
        r8_->clear();
        r8_->addItems(services);
        r8_->setEditText(QString());
    });
    guarded([this] {
        const QStringList clients = OrderLists::clientNames();
        for (QComboBox* box : {r3_, combo1_}) {
            box->clear();
            box->addItems(clients);
            box->setEditText(QString());
        }
        r6_->clear();
        r6_->addItems(OrderLists::modelNames());
        r6_->setEditText(QString());
    });
}

// A new order: today's date, "ABERTA", "0,00", the next number and the count of orders.
void ServiceOrderWindow::resetOrder() {
    loadedNumber_.clear();
    slipPaid_.clear();
    r2_->setText(ptbr::formatDate(Clock::current().today()));
    for (QComboBox* box : {r3_, r6_, r7_, r8_}) box->setEditText(QString());
    for (QLineEdit* box : {r4_, r5_, r9_}) box->clear();
    r10_->setEditText(orderstatus::kOpen);
    r11_->setText("0,00");
    guarded([this] {
        r1_->setText(ServiceOrders::nextNumber());
        nr1_->setText(Numbering::pad(ServiceOrders::count(), 5));
    });
}

void ServiceOrderWindow::prefill(const WashOrderPrefill& prefill) {
    if (isVisible()) newOrder();
    r5_->setText(prefill.plate);
    r6_->setEditText(prefill.model);
    tabs_->setCurrentIndex(0);
    r1_->setFocus();
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

ServiceOrderRecord ServiceOrderWindow::shownOrder() const {
    return ServiceOrderRecord{
        r1_->text(), r2_->text(),         r3_->currentText(),          r4_->text(),
        r5_->text(), r6_->currentText(),  r7_->currentText(),          r8_->currentText(),
        r9_->text(), r10_->currentText(), AmountBox::of(r11_)->typed()};
}

void ServiceOrderWindow::showOrder(const ServiceOrderRecord& o) {
    r1_->setText(o.number);
    r2_->setText(o.date);
    r3_->setEditText(o.client);
    r4_->setText(o.phone);
    r5_->setText(o.plate);
    r6_->setEditText(o.model);
    r7_->setEditText(o.doneBy);
    r8_->setEditText(o.service);
    r9_->setText(o.service2);
    r10_->setEditText(o.status);
    r11_->setText(o.value);
}

void ServiceOrderWindow::loadTypedNumber() {
    const QString number = ServiceOrders::padNumber(r1_->text());
    r1_->setText(number);
    if (number.isEmpty()) return;
    guarded([&] {
        if (const auto stored = ServiceOrders::find(number)) {
            showOrder(*stored);
            loadedNumber_ = number;
            slipPaid_.clear();
        }
    });
}

void ServiceOrderWindow::copyCatalogPrice() {
    const QString service = r8_->currentText();
    if (service.isEmpty()) return;
    guarded([&] {
        if (const auto price = WashServices::priceOf(service)) r11_->setText(*price);
    });
}

void ServiceOrderWindow::save() {
    if (r3_->currentText().isEmpty()) {
        showMessage(kNoClient);
        r3_->setFocus();
        return;
    }
    const QDate today = Clock::current().today();
    std::optional<ServiceOrders::Saved> saved;
    guarded([&] { saved = ServiceOrders::save(shownOrder(), loadedNumber_, today, slipPaid_); });
    if (!saved) return;
    loadedNumber_ = saved->order.number;
    slipPaid_.clear();
    r1_->setText(saved->order.number);
    r2_->setText(saved->order.date);
    r11_->setText(saved->order.value);
    showMessage(kSaved);
    if (!saved->offerPosting || !askYesNo(kPostQuestion)) return;
    // A posting that fails leaves the order closed and still to be paid: the next closing asks
    // again, and the exit slip posts it.
    guarded([&] {
        if (const auto number = OrderPosting::postClosedOrder(saved->order, today))
            nn_->setText(*number);
    });
}

void ServiceOrderWindow::newOrder() {
    grid2_->setRowCount(0);
    resetOrder();
    tabs_->setCurrentIndex(0);
    r3_->setFocus();
}

void ServiceOrderWindow::deleteOrder() {
    if (!askYesNo(kDeleteQuestion)) return;
    const QString number = ServiceOrders::padNumber(r1_->text());
    guarded([&] { ServiceOrders::remove(number); });
    newOrder();
}

void ServiceOrderWindow::loadFromList() {
    const int row = grid2_->currentRow();
    if (row < 0 || !grid2_->item(row, 0)) return;
    tabs_->setCurrentIndex(0);
    r1_->setText(grid2_->item(row, 0)->text());
    loadTypedNumber();
    r2_->setFocus();
}

}  // namespace zelvora
