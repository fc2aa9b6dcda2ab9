/*
 * Builds the order window and drives its first tab, moving an order between the boxes and
 * ServiceOrders. loadedNumber_ names the stored order on screen and read_ holds the state it was
 * read in; a load, a save and a reset set both, and the two must always describe the same order.
 * Saving, deleting and posting hand that state down, so they can stop when another station has
 * written meanwhile, and showAsNow then brings the screen up to date. The controls are built and
 * wired in the constructor, while lists, defaults and the first order number come later, in load.
 */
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
#include "core/Clock.h"
#include "core/PtBr.h"
#include "data/Numbering.h"
#include "shell/common/AmountBox.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"
#include "shell/common/ScreenHelpers.h"
#include "shell/common/Session.h"
#include "shell/common/TextFit.h"
#include "shell/navigation/Navigation.h"

namespace zelvora {

using catalogues::guarded;

namespace {

const char* const kNoClient = "O campo [Cliente], não pode ficar em branco.";
const char* const kSaved = "Operação realizada com sucesso.";
const char* const kPostQuestion = "Deseja lançar no caixa?";
const char* const kDeleteQuestion = "Confirma exclusão?";

}  // namespace

// The box pointers are null until build has run, so wiring and focus have to follow it.
ServiceOrderWindow::ServiceOrderWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(navigation::kCarWashOrders);
    build();
    wire();
    numberBox_->setFocus();
}

// The command row comes first, then the tab control, because the two tab builders place their
// controls on pages that the tab control creates.
void ServiceOrderWindow::build() {
    FormBuilder form(this, 11400, 8520, "Ordem de Serviço");
    // Each command is on the menu and on a toolbar picture. The pictures are wider than tall and
    // carry no tip, unlike the builder's square picture buttons.
    struct Command {
        const char* menuName;
        const char* caption;
        const char* buttonName;
        ButtonPicture shown;
        std::function<void()> run;
    };
    // One entry feeds both the menu command and the toolbar button, so the two run the same
    // function. The array is local to this method, but each connection keeps its own copy of the
    // function and outlives it.
    const Command commands[] = {
        {"sdfsd", "Grava  ", "Command16", ButtonPicture::Save, [this] { save(); }},
        {"fgf", "Novo  ", "Command8", ButtonPicture::New, [this] { newOrder(); }},
        {"ghg", "Exclui   ", "Command11", ButtonPicture::Delete, [this] { deleteOrder(); }},
        {"jkjkj", "Volta", "Command7", ButtonPicture::Back, [this] { close(); }}};
    // A button is 600 wide and the step is 660, which leaves a gap of 60: the four start at 120,
    // 780, 1440 and 2100.
    int left = 120;
    for (const Command& command : commands) {
        form.menuCommand(command.menuName, command.caption, command.run);
        auto* button = form.button(command.buttonName, QString(), left, 60, 600, 540);
        button->setToolTip(QString());
        ButtonPictures::show(button, command.shown);
        connect(button, &QPushButton::clicked, this, command.run);
        left += 660;
    }

    // The page order matters: prefill, newOrder and loadFromList select index 0 to bring the order
    // tab forward.
    tabs_ = form.tabControl("SSTab1", 120, 720, 11160, 7680,
                            {{"tabCadastro", "01- Cadastro"}, {"tabPesquisa", "02- Pesquisa"}});
    buildOrderTab(form, tabs_->widget(0));
    buildSearchTab(form, tabs_->widget(1));
}

// Rows are 420 apart, and a label sits 60 below the top of its box to line up with the text: the
// date label is at 720 and its box at 660. A new row should keep both distances.
void ServiceOrderWindow::buildOrderTab(FormBuilder& form, QWidget* page) {
    auto label = [&](const QString& name, const QString& text, int top) {
        form.label(name, text, 240, top, 2300, 255, page);
    };
    label("Label1", "NÚMERO:", 300);
    // From R2 on, the control names equal the columns of table servi; this one holds the number,
    // which is stored as CODIGO.
    numberBox_ = form.lineEdit("R1", 2640, 240, 1200, 315, page);
    label("Label2", "DATA:", 720);
    orderDateBox_ = form.maskedEdit("R2", "##/##/####", 2640, 660, 1335, 315, page);
    label("Label3", "CLIENTE:", 1140);
    // The combos are written with setEditText and read with currentText, so an order can show and
    // keep a client that is not, or no longer, among the choices.
    clientCombo_ = form.combo("R3", 2640, 1080, 5400, 315, true, page);
    label("Label4", "TELEFONE CONTATO:", 1560);
    phoneBox_ = form.lineEdit("R4", 2640, 1500, 3000, 315, page);
    label("Label5", "PLACA:", 1980);
    plateBox_ = form.lineEdit("R5", 2640, 1920, 1800, 315, page);
    label("Label6", "VEÍCULO:", 2400);
    vehicleCombo_ = form.combo("R6", 2640, 2340, 3600, 315, true, page);
    label("Label7", "EXECUTADO  POR:", 2820);
    // fillLists leaves this combo alone; its text comes from typing or from a stored order.
    executedByCombo_ = form.combo("R7", 2640, 2760, 3600, 315, true, page);
    label("Label8", "SERVIÇO A REALIZAR:", 3240);
    serviceCombo_ = form.combo("R8", 2640, 3180, 6000, 315, true, page);
    label("Label9", "POSIÇÃO", 3660);
    statusCombo_ = form.combo("R10", 2640, 3600, 2400, 315, true, page);
    TextFit::addChoices(statusCombo_, {orderstatus::kOpen, orderstatus::kClosed, orderstatus::kPaid,
                                       orderstatus::kToReceive});
    label("Label10", "VALOR", 4080);
    valueBox_ = form.lineEdit("R11", 2640, 4020, 1800, 315, page);
    valueBox_->setAlignment(Qt::AlignRight);

    printEntryButton_ =
        form.button("Command4", "Imprimir entrada de O.S.", 240, 4800, 3000, 495, page);
    printExitButton_ =
        form.button("Command5", "Imprimir saída de O.S.", 3480, 4800, 3000, 495, page);
    usbOption_ = form.add<QRadioButton>("Option1", 6720, 4800, 2400, 255, page);
    usbOption_->setText("Imprime na USB");
    lpt1Option_ = form.add<QRadioButton>("Option2", 6720, 5100, 2400, 255, page);
    lpt1Option_->setText("Imprime na LPT1");
    // Sibling radio buttons exclude each other in Qt, so one of the two is checked from the start
    // and printSlip needs to test only lpt1Option_.
    usbOption_->setChecked(true);

    // Fields the screen keeps without showing them.
    for (auto [box, name] : {std::pair{&secondServiceBox_, "R9"},
                             {&companyNameBox_, "N1"},
                             {&companyPhoneBox_, "N2"},
                             {&companyCnpjBox_, "N3"},
                             {&slipExtraLineBox_, "N4"},
                             {&postedCashRowBox_, "nn"}}) {
        *box = form.lineEdit(name, 9000, 240, 600, 315, page);
        (*box)->hide();
    }

    // Follows the visible fields from top to bottom. The hidden boxes are left out, as the focus
    // cannot land on them.
    QWidget* order[] = {numberBox_,   orderDateBox_, clientCombo_,      phoneBox_,
                        plateBox_,    vehicleCombo_, executedByCombo_,  serviceCombo_,
                        statusCombo_, valueBox_,     printEntryButton_, printExitButton_};
    // Starts at 1 because each call links a control to the one before it: twelve controls give
    // eleven links.
    for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void ServiceOrderWindow::buildSearchTab(FormBuilder& form, QWidget* page) {
    form.label("Label11", "DATA INICIAL:", 240, 300, 1500, 255, page);
    // The two dates bound the search by client as well as the search by date.
    fromDateBox_ = form.maskedEdit("D1", "##/##/####", 1800, 240, 1335, 315, page);
    form.label("Label12", "DATA FINAL:", 240, 720, 1500, 255, page);
    toDateBox_ = form.maskedEdit("D2", "##/##/####", 1800, 660, 1335, 315, page);
    searchByDateButton_ = form.button("Command1", "< Busca", 3300, 420, 1000, 375, page);
    form.label("Label13", "CLIENTE:", 4560, 300, 1000, 255, page);
    searchClientCombo_ = form.combo("Combo1", 5580, 240, 3780, 315, true, page);
    searchByClientButton_ = form.button("Command2", "< Busca", 9480, 220, 1000, 375, page);
    // The column order is shared with other code: search fills it from OrderListRow::cells, report
    // reads columns 0 to 5 back into that type, and loadFromList takes the order number from
    // column 0.
    orderGrid_ =
        form.grid("Grid2",
                  {QString("Número").leftJustified(9), QString(" Veículo").leftJustified(30),
                   QString("  Placa").leftJustified(19), QString(" Cliente").leftJustified(50),
                   QString(" Valor").leftJustified(12), QString(" Posição").leftJustified(18)},
                  240, 1200, 10680, 4920, page);
    // The widths add up to 10600, just inside the grid's 10680.
    FormBuilder::setColumnWidths(orderGrid_, {720, 2400, 1500, 3600, 1080, 1300});
    form.label("Label14", "O.S. ABERTAS", 240, 6240, 1500, 255, page);
    orderCountLabel_ = form.label("NR1", QString(), 240, 6500, 1500, 375, page);
    orderCountLabel_->setAlignment(Qt::AlignCenter);
    orderCountLabel_->setFrameShape(QFrame::Box);
    orderCountLabel_->setStyleSheet("background: white;");
    reportButton_ = form.button("Command3", "Relatório", 2040, 6500, 1500, 375, page);
    form.label("Label15", "TOTAL", 8400, 6240, 2400, 255, page);
    totalLabel_ = form.label("TL", QString(), 8400, 6500, 2400, 375, page);
    totalLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalLabel_->setFrameShape(QFrame::Box);
    totalLabel_->setStyleSheet("background: white; color: red;");
}

// Runs once, from the constructor. The callbacks capture this and read the boxes when they fire,
// so they see the current text and not the text at wiring time.
void ServiceOrderWindow::wire() {
    const int field = kHighlight | kEnterAsTab;
    installFieldBehaviour(numberBox_, field | kDigitKeys);
    installFieldBehaviour(orderDateBox_, field);
    installFieldBehaviour(clientCombo_, field | kAutoComplete);
    for (QWidget* box : std::initializer_list<QWidget*>{
             phoneBox_, plateBox_, vehicleCombo_, executedByCombo_, serviceCombo_, statusCombo_})
        installFieldBehaviour(box, field);
    installFieldBehaviour(valueBox_, field);
    // shownOrder fetches this attachment through AmountBox::of and dereferences the result, so the
    // box must be attached before an order can be saved or printed.
    AmountBox::attach(valueBox_);
    installFieldBehaviour(searchClientCombo_, kEnterAsTab | kAutoComplete);
    // Leaving the number box is what loads a stored order; there is no separate open command on
    // this tab.
    onLeaveCommand(numberBox_, [this] { loadTypedNumber(); });
    onLeave(serviceCombo_, [this] { copyCatalogPrice(); });
    // Each callback takes its own copy of the pointer, since the loop variable is gone by the time
    // a box is left.
    for (QLineEdit* box : {fromDateBox_, toDateBox_})
        onLeave(box, [this, box] { DateInBoxOrToday(box); });

    connect(printEntryButton_, &QPushButton::clicked, this,
            [this] { printSlip(OrderSlips::Kind::Entry); });
    connect(printExitButton_, &QPushButton::clicked, this,
            [this] { printSlip(OrderSlips::Kind::Exit); });
    connect(searchByDateButton_, &QPushButton::clicked, this, [this] { searchByDate(); });
    connect(searchByClientButton_, &QPushButton::clicked, this, [this] { searchByClient(); });
    connect(reportButton_, &QPushButton::clicked, this, [this] { report(); });
    // The clicked cell is ignored: loadFromList works from the grid's current row.
    connect(orderGrid_, &QTableWidget::cellDoubleClicked, this, [this] { loadFromList(); });
}

// Fills the lists before resetOrder, which blanks the combos again and asks the database for the
// next number.
void ServiceOrderWindow::load() {
    CenterForm(this);
    fillLists();
    statusCombo_->setEditText(orderstatus::kOpen);
    // The slips and the report take the company's data from these hidden boxes and not from the
    // session. Without a company in the session they are left as they are.
    if (const auto& company = Session::current().company()) {
        companyNameBox_->setText(company->name);
        companyPhoneBox_->setText(company->phoneLine);
        companyCnpjBox_->setText(company->cnpj);
    }
    // Read once, so both boxes and the listed period agree even when midnight passes in between.
    const QDate today = Clock::current().today();
    fromDateBox_->setText(ptbr::formatDate(today));
    toDateBox_->setText(ptbr::formatDate(today));
    // The report passes this period on even when no search has run yet, so it needs valid dates
    // from the start.
    listedFrom_ = listedTo_ = today;
    orderGrid_->setRowCount(0);
    resetOrder();
}

// Two separate guarded blocks: when the services cannot be read, the clients and vehicles are
// still loaded.
void ServiceOrderWindow::fillLists() {
    guarded([this] {
        // Fetched before the combo is cleared, so a read that throws leaves the old choices in
        // place.
        const QStringList services = WashServices::descriptions();
        serviceCombo_->clear();
        serviceCombo_->addItems(services);
        // Adding items to an empty combo selects the first one; without this line a new order
        // would start with that service already chosen.
        serviceCombo_->setEditText(QString());
    });
    guarded([this] {
        const QStringList clients = OrderLists::clientNames();
        // The list is read once and shared, so the order tab and the search tab offer the same
        // clients.
        for (QComboBox* box : {clientCombo_, searchClientCombo_}) {
            box->clear();
            box->addItems(clients);
            box->setEditText(QString());
        }
        vehicleCombo_->clear();
        vehicleCombo_->addItems(OrderLists::modelNames());
        vehicleCombo_->setEditText(QString());
    });
}

// A new order: today's date, "ABERTA", "0,00", the next number and the count of orders.
void ServiceOrderWindow::resetOrder() {
    // With no loaded number the next save inserts instead of replacing. The read and the slip's
    // cash row belong to the previous order and must go with it.
    loadedNumber_.clear();
    read_ = RecordRead();
    slipPaid_.clear();
    orderDateBox_->setText(ptbr::formatDate(Clock::current().today()));
    for (QComboBox* box : {clientCombo_, vehicleCombo_, executedByCombo_, serviceCombo_})
        box->setEditText(QString());
    for (QLineEdit* box : {phoneBox_, plateBox_, secondServiceBox_}) box->clear();
    statusCombo_->setEditText(orderstatus::kOpen);
    valueBox_->setText("0,00");
    guarded([this] {
        // The number is only a proposal and reserves nothing. If another station stores an order
        // under it first, the save takes the next free number and shows it.
        numberBox_->setText(ServiceOrders::nextNumber());
        orderCountLabel_->setText(Numbering::pad(ServiceOrders::count(), 5));
    });
}

void ServiceOrderWindow::prefill(const WashOrderPrefill& prefill) {
    // Has to come before the boxes are filled: newOrder clears the plate and vehicle, and it moves
    // the focus to the client box.
    if (isVisible()) newOrder();
    plateBox_->setText(prefill.plate);
    vehicleCombo_->setEditText(prefill.model);
    tabs_->setCurrentIndex(0);
    numberBox_->setFocus();
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

// The values are positional and must follow the field order of ServiceOrderRecord; as all are
// strings, a swapped pair would still compile. Nothing is padded or checked here: save and
// printSlip pad the number themselves.
ServiceOrderRecord ServiceOrderWindow::shownOrder() const {
    return ServiceOrderRecord{numberBox_->text(),
                              orderDateBox_->text(),
                              clientCombo_->currentText(),
                              phoneBox_->text(),
                              plateBox_->text(),
                              vehicleCombo_->currentText(),
                              executedByCombo_->currentText(),
                              serviceCombo_->currentText(),
                              secondServiceBox_->text(),
                              statusCombo_->currentText(),
                              AmountBox::of(valueBox_)->typed()};
}

// Fills the boxes only. The caller must set loadedNumber_ and read_ as well, otherwise a save
// would treat the order as a new one or check it against the wrong read.
void ServiceOrderWindow::showOrder(const ServiceOrderRecord& o) {
    numberBox_->setText(o.number);
    orderDateBox_->setText(o.date);
    clientCombo_->setEditText(o.client);
    phoneBox_->setText(o.phone);
    plateBox_->setText(o.plate);
    vehicleCombo_->setEditText(o.model);
    executedByCombo_->setEditText(o.doneBy);
    // Setting the text does not fetch the catalogue price; that happens when the box is left, so
    // the order's own stored value stays on screen.
    serviceCombo_->setEditText(o.service);
    secondServiceBox_->setText(o.service2);
    statusCombo_->setEditText(o.status);
    valueBox_->setText(o.value);
}

// An unknown number is no error: the boxes and loadedNumber_ stay as they were. With order 0007
// loaded and an unused 0099 typed, a save finds the two numbers different and adds the shown data
// as a new order, leaving 0007 untouched.
void ServiceOrderWindow::loadTypedNumber() {
    const QString number = ServiceOrders::padNumber(numberBox_->text());
    numberBox_->setText(number);
    // An empty number has nothing to look up, and the order on screen stays.
    if (number.isEmpty()) return;
    guarded([&] {
        if (auto stored = ServiceOrders::load(number)) {
            showOrder(stored->order);
            loadedNumber_ = number;
            read_ = std::move(stored->read);
            // A cash row posted for an order that was never stored must not be attached to this
            // one.
            slipPaid_.clear();
        }
    });
}

void ServiceOrderWindow::showAsNow() {
    // Copied first, because resetOrder clears the member.
    const QString number = loadedNumber_;
    // Blanks everything before the reload, so no outdated value remains if the order cannot be
    // read again.
    resetOrder();
    if (number.isEmpty()) return;
    // resetOrder has just put the next free number in the box; this puts the shown order's number
    // back.
    numberBox_->setText(number);
    // Stays false when the order is gone and also when the read fails, so both cases end in a new
    // order.
    bool shown = false;
    guarded([&] {
        if (auto stored = ServiceOrders::load(number)) {
            showOrder(stored->order);
            loadedNumber_ = number;
            read_ = std::move(stored->read);
            shown = true;
        }
    });
    // Gone: the window holds a new order under the next number.
    if (!shown) resetOrder();
}

// Overwrites whatever amount is in the value box. A service without a catalogue price, such as one
// typed freely, leaves the amount alone.
void ServiceOrderWindow::copyCatalogPrice() {
    const QString service = serviceCombo_->currentText();
    if (service.isEmpty()) return;
    guarded([&] {
        if (const auto price = WashServices::priceOf(service)) valueBox_->setText(*price);
    });
}

// Stores the order first and only then offers the cash posting, so a refused or failed posting
// never undoes the save.
void ServiceOrderWindow::save() {
    if (clientCombo_->currentText().isEmpty()) {
        showMessage(kNoClient);
        clientCombo_->setFocus();
        return;
    }
    // One date serves both the save, where it replaces an unreadable order date, and the posting
    // that may follow.
    const QDate today = Clock::current().today();
    // Stays empty when the save throws, which is how the code after the guard recognises a
    // failure.
    std::optional<ServiceOrders::Saved> saved;
    guardedRecord(
        [&] { saved = ServiceOrders::save(shownOrder(), loadedNumber_, read_, today, slipPaid_); },
        [this] { showAsNow(); });
    if (!saved) return;
    // Set before the posting question: the order is stored by now, and pressing save again must
    // update it rather than add a second one.
    loadedNumber_ = saved->order.number;
    read_ = saved->read;
    // The save has stored this cash row with the new order, so it must not be used for another.
    slipPaid_.clear();
    // The stored values can differ from the typed ones: a taken number is replaced, an unreadable
    // date becomes today and the amount is reformatted.
    numberBox_->setText(saved->order.number);
    orderDateBox_->setText(saved->order.date);
    valueBox_->setText(saved->order.value);
    showMessage(kSaved);
    if (!saved->offerPosting || !askYesNo(kPostQuestion)) return;
    // A posting that fails leaves the order closed and still to be paid: the next closing asks
    // again, and the exit slip posts it.
    guardedRecord(
        [&] {
            if (auto posted = OrderPosting::postClosedOrder(saved->order, read_, today)) {
                postedCashRowBox_->setText(posted->cashRow);
                // The posting changes the order's row. Keeping the earlier read would make the
                // next save mistake this window's own change for one from another station.
                read_ = std::move(posted->read);
            }
        },
        [this] { showAsNow(); });
}

// Empties the search list as well, so orders found earlier have to be searched for again.
void ServiceOrderWindow::newOrder() {
    orderGrid_->setRowCount(0);
    resetOrder();
    tabs_->setCurrentIndex(0);
    // Number and date are already filled, so typing starts at the client.
    clientCombo_->setFocus();
}

void ServiceOrderWindow::deleteOrder() {
    if (!askYesNo(kDeleteQuestion)) return;
    // Padded so that a short typed number can equal loadedNumber_, which is held in padded form.
    const QString number = ServiceOrders::padNumber(numberBox_->text());
    // The stored order the window shows is deleted only while still as read; a number only typed
    // deletes whatever order has it.
    const bool shown = !number.isEmpty() && number == loadedNumber_;
    // Refused or failed, nothing was deleted: the window keeps (or shows anew) the order.
    if (guardedRecord([&] { ServiceOrders::remove(number, shown ? read_ : RecordRead()); },
                      [this] { showAsNow(); }))
        newOrder();
}

void ServiceOrderWindow::loadFromList() {
    const int row = orderGrid_->currentRow();
    // currentRow is -1 when no row is current, and a cell without an item returns null.
    if (row < 0 || !orderGrid_->item(row, 0)) return;
    tabs_->setCurrentIndex(0);
    numberBox_->setText(orderGrid_->item(row, 0)->text());
    // Called directly, because setting the text of the box does not count as leaving it.
    loadTypedNumber();
    orderDateBox_->setFocus();
}

}  // namespace zelvora
