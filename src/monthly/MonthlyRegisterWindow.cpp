/*
 * Finds, shows, edits, saves and deletes monthly customers with their plates and fee installments,
 * on three tabs: record, search and installments. The constructor builds and wires the widgets,
 * and load() fills the lists and the starting values afterwards. loadByName() reads one customer
 * into the boxes and both grids and keeps loadedName_ and read_, which tell whose rows the grids
 * hold and what was read. The grids are a working copy: rows added or removed there reach the
 * files only when save() hands them to MonthlyRegister together with those two values. A save then
 * takes over the renumbered installments and the new read_, so another save or a deletion can
 * follow at once.
 */
#include "monthly/MonthlyRegisterWindow.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <exception>

#include "catalogues/VehicleModels.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "core/Plate.h"
#include "core/PtBr.h"
#include "core/Settings.h"
#include "monthly/CustomerPrintouts.h"
#include "monthly/FeeSchedule.h"
#include "monthly/MonthlyRegister.h"
#include "shell/calendar/GetDate.h"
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

namespace zelvora {

using catalogues::appendRow;
using catalogues::clearGrid;
using catalogues::guarded;
using catalogues::padTwoDigits;

namespace {

// The columns stand in the order in which showInstallments() fills the cells and
// installmentsOnScreen() reads them back, so a change here must be made in both.
const char* kScheduleFormat =
    "Vencimento      |  Valor                           |  Status                   ";

// Used for the customer list and for the installment grid. In the installment grid the formatted
// text is also what installmentsOnScreen() reads back, so an amount goes to the save in this form
// and not as it was stored.
QString listedFee(const QString& fee) {
    return shownAmount(fee, AmountPattern::Total);
}

}  // namespace

MonthlyRegisterWindow::MonthlyRegisterWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    build();
}

void MonthlyRegisterWindow::build() {
    FormBuilder form(this, 10650, 7680, "Cadastro de Mensalistas");

    QMenuBar* menu = form.menuBar();
    form.menuCommand("mnuGrava", "Grava  ", [this] { save(); });
    form.menuCommand("mnuNovo", "Novo   ", [this] { clearScreen(); });
    form.menuCommand("mnuExclui", "Exclui  ", [this] { remove(); });
    form.menuCommand("mnuVolta", "Volta         ", [this] { close(); });
    QMenu* reports = menu->addMenu("Relatórios");
    reports->setObjectName("fhfghfg");
    // The printouts sit in a menu of their own, not on the bar.
    auto report = [&](const QString& name, const QString& caption,
                      void (*print)(QWidget*, const QString&)) {
        // The action captures the print function by value, because the local lambda and its
        // parameters are gone when the menu is used. The company name is read at the click and not
        // here, since load() fills that box only after the menu has been built.
        QAction* action = reports->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this,
                [this, print] { print(this, companyNameBox_->text()); });
    };
    report("bbb", "Lembrete de vencimento", &CustomerPrintouts::dueDateReminders);
    report("ggg", "Relatório de Mensalistas Modo Cupom - LPT1", &CustomerPrintouts::listOnPort);
    report("FDRRR", "Relatório de Mensalistas Modo Cupom - USB",
           &CustomerPrintouts::listOnPagePrinter);
    report("fvg", "Relatório de Mensalistas Modo A4", &CustomerPrintouts::listReport);
    report("ff", "Emissão de recibos para todos (F.Continuo)", &CustomerPrintouts::framedReceipts);
    report("edrt", "Emissão de recibos para todos (bobina)", &CustomerPrintouts::rollReceipts);
    form.menuCommand("mnuManutencao", "Manutenção", [this] { clearEntryCounts(); });

    // Picture buttons: they take the focus when clicked, so the box left runs its work first.
    form.recordToolbar([this] { save(); }, [this] { clearScreen(); }, [this] { remove(); },
                       [this] { close(); });

    // The company name the printouts take their header from.
    companyNameBox_ = form.lineEdit("N1", 3300, 300, 4000, 315);
    companyNameBox_->hide();
    // A work box kept outside the visible area.
    form.lineEdit("nrx", 20000, 20000, 600, 315)->hide();

    tabs_ = form.tabControl("SSTab1", 60, 900, 10530, 6720,
                            {{"tabCadastro", "01- Cadastro"},
                             {"tabPesquisa", "02- Pesquisa"},
                             {"tabMensalidades", " 03- Mensalidades"}});
    // The three pages must be built before the tab handler below is connected, because it uses
    // boxes made by the record page and the schedule page.
    buildRecordTab(form, tabs_->widget(0));
    buildSearchTab(form, tabs_->widget(1));
    buildScheduleTab(form, tabs_->widget(2));

    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        // Runs on a change to any tab, not only to the installments. The customer's fee replaces
        // whatever was typed in the schedule's fee box, and the count goes back to 0, so both must
        // be typed after the tab is opened.
        scheduleFeeBox_->setText(AmountBox::of(feeBox_)->typed());
        installmentCountBox_->setText("0");
    });
}

void MonthlyRegisterWindow::buildRecordTab(FormBuilder& form, QWidget* page) {
    auto box = [&](const QString& name, const QString& text, int left, int top, int width) {
        // The caption stands at top and its box 255 lower: with top 120 the box is at 375, the
        // height given by hand to the combos of the same row, and with 2100 it is at 2355, level
        // with the model combo and the add button.
        form.caption(name, text, left, top, width, 255, page);
        return form.lineEdit(name, left, top + 255, width, 315, page);
    };
    form.caption("A1", "Nome do cliente", 120, 120, 5200, 255, page);
    nameCombo_ = form.combo("A1", 120, 375, 5200, 315, true, page);
    documentBox_ = box("a12", "CPF / CNPJ", 5440, 120, 2600);
    form.caption("X1", "Status", 8160, 120, 2100, 255, page);
    statusCombo_ = form.combo("X1", 8160, 375, 2100, 315, true, page);
    addressBox_ = box("A3", "Endereço", 120, 780, 4400);
    complementBox_ = box("A4", "Complemento", 4640, 780, 2200);
    cityBox_ = box("A5", "Cidade ", 6960, 780, 2400);
    stateBox_ = box("a6", "UF", 9480, 780, 780);
    contactBox_ = box("A2", "Empresa / Contato(s)", 120, 1440, 3800);
    firstPhoneBox_ = box("a8", "1º Telefone", 4040, 1440, 1800);
    secondPhoneBox_ = box("a9", "2º Telefone", 5960, 1440, 1800);
    feeBox_ = box("A17", "Mensalidade", 7880, 1440, 1400);
    feeBox_->setAlignment(Qt::AlignRight);
    dueDayBox_ = box("A10", "Dia Venc.", 9400, 1440, 860);
    dueDayBox_->setMaxLength(2);
    plateBox_ = box("A15", "Placa do Veículo", 120, 2100, 1800);
    form.caption("A16", "Veículo", 2040, 2100, 2800, 255, page);
    modelCombo_ = form.combo("A16", 2040, 2355, 2800, 315, true, page);
    QPushButton* add = form.button("Command1", "< Adiciona", 4960, 2355, 1200, 315, page);
    QPushButton* models = form.button("Command3", QString(), 6280, 2280, 465, 465, page);
    models->setToolTip("Clique aqui para cadastrar novos veículos.");
    // With ClickFocus the Tab key passes over the button, while a click still takes the focus away
    // from the box being edited.
    models->setFocusPolicy(Qt::ClickFocus);
    ButtonPictures::show(models, ButtonPicture::AddModel);
    periodBox_ = box("a11", "Período:", 6900, 2100, 3360);
    plateGrid_ = form.grid("Grid1", {QString(), QString()}, 120, 2820, 6140, 1740, page);
    FormBuilder::setColumnWidths(plateGrid_, {1800, 4000});
    form.caption("A13", "Observações:", 120, 4620, 3000, 255, page);
    notesEdit_ = form.add<QTextEdit>("A13", 120, 4875, 10140, 1380, page);
    notesEdit_->setAcceptRichText(false);

    // The order in which Tab, and Enter where kEnterAsTab is set, walks through the page. The
    // plate grid and the picture button are left out on purpose of the walk from plate to model to
    // add.
    const QList<QWidget*> order = {nameCombo_,     documentBox_,    statusCombo_, addressBox_,
                                   complementBox_, cityBox_,        stateBox_,    contactBox_,
                                   firstPhoneBox_, secondPhoneBox_, feeBox_,      dueDayBox_,
                                   plateBox_,      modelCombo_,     add,          periodBox_,
                                   notesEdit_};
    // Each call places one widget behind the one before it, so the pairs must be chained from
    // first to last: name then document, document then status, and so on.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    installFieldBehaviour(nameCombo_, kHighlight | kEnterAsTab | kAutoComplete);
    for (QLineEdit* b : {contactBox_, addressBox_, complementBox_, cityBox_, stateBox_,
                         firstPhoneBox_, secondPhoneBox_, periodBox_, documentBox_})
        installFieldBehaviour(b, kHighlight | kEnterAsTab);
    installFieldBehaviour(notesEdit_, kHighlight);
    installFieldBehaviour(dueDayBox_, kHighlight | kEnterAsTab);
    // Codes below 32 pass, so control keys go on working; a printable character that is not a
    // digit is turned into 0.
    onKeyPress(dueDayBox_, [](int& key) {
        if (key != kKeyBackspace && key != kKeyEnter && key >= 32 && (key < '0' || key > '9'))
            key = 0;
    });
    // The padding happens on leaving the box, not while typing. save() therefore makes the focused
    // box run its leave work before it reads the screen; otherwise a day just typed would be
    // stored unpadded.
    onLeave(dueDayBox_, [this] { dueDayBox_->setText(padTwoDigits(dueDayBox_->text())); });
    installFieldBehaviour(feeBox_, kEnterAsTab);
    // fromScreen() and the tab handler ask AmountBox::of() for this box's typed value, so the
    // attachment has to stay in place as long as they do.
    AmountBox::attach(feeBox_, "0");
    // The selection waits for the event loop because a mouse click that brings the focus also
    // places the cursor, which would undo a selection made at once. With feeBox_ as its context,
    // the timer's call is dropped if the box is destroyed first.
    onEnter(feeBox_, [this] { QTimer::singleShot(0, feeBox_, [this] { feeBox_->selectAll(); }); });
    installFieldBehaviour(plateBox_, kEnterAsTab);
    onLeave(plateBox_, [this] { plateBox_->setText(plateBox_->text().toUpper()); });
    installFieldBehaviour(modelCombo_, kEnterAsTab);
    installFieldBehaviour(statusCombo_, kEnterAsTab);

    // Leaving the name box is what normally brings a customer to the screen; save() and remove()
    // repeat the load themselves for a name that has not been through here.
    onLeaveCommand(nameCombo_, [this] { loadByName(); });
    connect(add, &QPushButton::clicked, this, [this] { addPlate(); });
    connect(models, &QPushButton::clicked, this,
            [] { WindowRegistry::instance().showModal("CDFUN"); });
    connect(plateGrid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { takePlateBack(row); });
}

void MonthlyRegisterWindow::buildSearchTab(FormBuilder& form, QWidget* page) {
    form.label("lblCombo1", "Pesquisa por nome:", 120, 120, 4000, 255, page);
    searchNameCombo_ = form.combo("Combo1", 120, 375, 5000, 315, true, page);
    QPushButton* byName = form.button("Command2", QString(), 5200, 300, 465, 465, page);
    byName->setFocusPolicy(Qt::ClickFocus);
    ButtonPictures::show(byName, ButtonPicture::Search);
    form.label("lblpp", "Psquisa por Placa:", 6000, 120, 2400, 255, page);
    // Both plate forms, the old (ABC1234) and the Mercosul (ABC1D23), typed any way.
    searchPlateBox_ = form.lineEdit("pp", 6000, 375, 1600, 315, page);
    searchPlateBox_->setMaxLength(10);
    TextFit::holds(searchPlateBox_, "MNO-1P23");
    QPushButton* byPlate = form.button("Command4", QString(), 7680, 300, 465, 465, page);
    byPlate->setFocusPolicy(Qt::ClickFocus);
    ButtonPictures::show(byPlate, ButtonPicture::Search);
    customerGrid_ = form.grid("Grid2", {"Nome", "Veículo", "Placa", "Dia", "Valor"}, 120, 900,
                              10140, 4860, page);
    FormBuilder::setColumnWidths(customerGrid_, {4200, 2200, 1300, 700, 1500});
    auto counter = [&](const QString& name, int left) {
        QLabel* label = form.label(name, "0", left, 5880, 1400, 315, page);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFrameShape(QFrame::Box);
        label->setStyleSheet("color: red; background-color: white;");
        return label;
    };
    customerCountLabel_ = counter("T1", 7340);
    feeTotalLabel_ = counter("tt", 8860);

    installFieldBehaviour(searchNameCombo_, kHighlight | kEnterAsTab | kAutoComplete);
    installFieldBehaviour(searchPlateBox_, kHighlight | kEnterAsTab | kUpperCase);
    connect(byName, &QPushButton::clicked, this, [this] {
        const QString name = searchNameCombo_->currentText();
        // Capturing by reference is enough here and in the plate search, since fillCustomerList()
        // has finished with the test when it returns.
        fillCustomerList([&](const MonthlyCustomerRecord& c) { return c.name == name; });
    });
    connect(byPlate, &QPushButton::clicked, this, [this] {
        // Both sides are normalised before they are compared, so the way a plate is typed or
        // stored does not matter. An empty search finds nobody, where a bare comparison would list
        // the customers without a plate. The plate compared is the one in the customer record, not
        // those of its plate rows.
        const QString plate = Plate::normalise(searchPlateBox_->text());
        fillCustomerList([&](const MonthlyCustomerRecord& c) {
            return !plate.isEmpty() && Plate::normalise(c.plate) == plate;
        });
    });
    connect(customerGrid_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        // item() returns null for a cell that was never filled, so such a row is ignored.
        if (!customerGrid_->item(row, 0)) return;
        nameCombo_->setEditText(customerGrid_->item(row, 0)->text());
        // The customer is loaded before the tab changes, because the change copies the fee box to
        // the schedule: in the other order the schedule would get the fee of the customer shown
        // before.
        loadByName();
        tabs_->setCurrentIndex(0);
    });
}

void MonthlyRegisterWindow::buildScheduleTab(FormBuilder& form, QWidget* page) {
    form.label("lblmm1", "Mensalidade", 120, 120, 1500, 255, page);
    scheduleFeeBox_ = form.lineEdit("mm1", 120, 375, 1500, 315, page);
    scheduleFeeBox_->setAlignment(Qt::AlignRight);
    form.label("lblmm2", "Vencimento da primeira", 1740, 120, 2200, 255, page);
    firstDueDateBox_ = form.maskedEdit("mm2", "##/##/####", 1740, 375, 1500, 315, page);
    QPushButton* calendar = form.button("Command6", QString(), 3300, 375, 465, 465, page);
    calendar->setFocusPolicy(Qt::ClickFocus);
    ButtonPictures::show(calendar, ButtonPicture::Calendar);
    form.label("lblmm3", "Nr. parcelas", 4200, 120, 1200, 255, page);
    installmentCountBox_ = form.lineEdit("mm3", 4200, 375, 900, 315, page);
    installmentCountBox_->setAlignment(Qt::AlignRight);
    installmentCountBox_->setMaxLength(2);
    QPushButton* add = form.button("Command5", "< Adiciona", 5220, 375, 1200, 315, page);
    scheduleGrid_ = form.grid("Grid3", {}, 120, 900, 7000, 5300, page);
    FormBuilder::applyGridFormat(scheduleGrid_, kScheduleFormat);
    scheduleGrid_->verticalHeader()->setMinimumSectionSize(twips::px(500));
    scheduleGrid_->verticalHeader()->setDefaultSectionSize(twips::px(500));

    const QList<QWidget*> order = {
        scheduleGrid_, scheduleFeeBox_, firstDueDateBox_, installmentCountBox_, add, calendar};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    installFieldBehaviour(scheduleFeeBox_, kHighlight | kEnterAsTab);
    AmountBox::attach(scheduleFeeBox_, QString());
    installFieldBehaviour(firstDueDateBox_, kHighlight | kEnterAsTab);
    installFieldBehaviour(installmentCountBox_, kHighlight | kEnterAsTab);
    // The same digit filter as on the due day; together with the maximum length of 2, typing gives
    // at most 99 installments.
    onKeyPress(installmentCountBox_, [](int& key) {
        if (key != kKeyBackspace && key != kKeyEnter && key >= 32 && (key < '0' || key > '9'))
            key = 0;
    });
    connect(add, &QPushButton::clicked, this, [this] { buildSchedule(); });
    connect(calendar, &QPushButton::clicked, this,
            [this] { GetDate::pickInto(firstDueDateBox_, "Data"); });
    connect(scheduleGrid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { removeInstallment(row); });
}

// Sets the starting state of a window whose widgets already exist. The defaults that need no file
// are set first, outside the guard, so they are in place even when reading the lists fails.
void MonthlyRegisterWindow::load() {
    CenterForm(this);
    if (const auto& company = Session::current().company()) companyNameBox_->setText(company->name);
    clearGrid(plateGrid_);
    clearGrid(scheduleGrid_);
    firstDueDateBox_->setText(ptbr::formatDate(Clock::current().today()));
    feeBox_->setText("0,00");
    statusCombo_->clear();
    TextFit::addChoices(statusCombo_, {"ATIVO", "INATIVO"});
    statusCombo_->setEditText("ATIVO");
    guarded([this] {
        modelCombo_->clear();
        modelCombo_->addItems(VehicleModels::names());
        // Adding items to an empty combo makes the first one current, so the text is emptied
        // again; otherwise the first model would look chosen.
        modelCombo_->setEditText(QString());
        // Clearing an editable combo empties its text as well, and fillNameLists() carries the
        // text over, so the name box starts blank.
        nameCombo_->clear();
        fillNameLists();
        fillCustomerList([](const MonthlyCustomerRecord&) { return true; });
    });
    tabs_->setCurrentIndex(0);
    nameCombo_->setFocus();
}

// Refills both name combos and keeps what is typed in each. The names are read before either combo
// is cleared, so a failed read leaves both as they were. Errors are not caught here: load() and
// clearScreen() call it inside guarded().
void MonthlyRegisterWindow::fillNameLists() {
    const QStringList names = MonthlyRegister::names();
    for (QComboBox* combo : {nameCombo_, searchNameCombo_}) {
        const QString typed = combo->currentText();
        combo->clear();
        combo->addItems(names);
        // Without this the combo would show the first name of the new list, and leaving the box or
        // saving would then take that customer for the one meant.
        combo->setEditText(typed);
    }
}

// Lists the customers that pass the test, with their number and the sum of their fees. The old
// list and totals go first, so a failed read leaves an empty list with zero totals, never the
// result of an earlier search.
void MonthlyRegisterWindow::fillCustomerList(
    const std::function<bool(const MonthlyCustomerRecord&)>& passes) {
    clearGrid(customerGrid_);
    customerCountLabel_->setText("0");
    feeTotalLabel_->setText("0");
    int count = 0;
    Money total;
    guarded([&] {
        for (const MonthlyCustomerRecord& c : MonthlyRegister::all()) {
            if (!passes(c)) continue;
            appendRow(customerGrid_,
                      {c.name, c.model, Plate::dashed(c.plate), c.dueDay, listedFee(c.fee)});
            ++count;
            // The sum is taken from the stored fee and not from the formatted text of the cell.
            // Two listed customers with fees of 100 and 50 give a count of 2 and a total of 150.
            total += Money::parseOrZero(c.fee);
        }
    });
    customerCountLabel_->setText(QString::number(count));
    feeTotalLabel_->setText(total.format());
    StripeGrid(customerGrid_);
}

// Returns false only when the read failed. A name that is not stored is a successful load with
// recordStored_ false: that is how a new customer begins. Each call replaces both grids, so plate
// and installment changes not yet saved are lost.
bool MonthlyRegisterWindow::loadByName() {
    const QString name = nameCombo_->currentText();
    MonthlyRegister::Loaded loaded;
    try {
        loaded = MonthlyRegister::load(name);
    } catch (const std::exception& failure) {
        // Nothing of the name was read: the screen stays as it was before the name changed, so
        // a save never puts the rows shown under a name they do not belong to.
        nameCombo_->setEditText(loadedName_);
        showMessage(failureText(failure));
        return false;
    }
    showInstallments(loaded.installments);
    showPlates(loaded.plates);
    // For a name that is not stored the boxes keep their contents and only the grids are emptied,
    // so details already typed for a new customer survive.
    if (loaded.record) display(*loaded.record);
    // Taken after display(), which puts the stored spelling in the name box: a customer stored as
    // JOÃO and typed as joão is kept here as JOÃO. loadedName_, read_ and the grids must change
    // together, since save() passes them on as belonging to one customer.
    loadedName_ = nameCombo_->currentText();
    read_ = loaded.read;
    recordStored_ = loaded.record.has_value();
    return true;
}

// Run by guardedRecord() for save() and remove() to show what the files hold now. When the
// customer is no longer stored, loadByName() would leave its details in the boxes, so the whole
// screen is cleared. If the read fails, the screen stays as it is.
void MonthlyRegisterWindow::showAsStored() {
    if (loadByName() && !recordStored_) clearScreen();
}

void MonthlyRegisterWindow::display(const MonthlyCustomerRecord& r) {
    plateBox_->setText(r.plate);
    modelCombo_->setEditText(r.model);
    feeBox_->setText(r.fee);
    statusCombo_->setEditText(r.status);
    nameCombo_->setEditText(r.name);
    contactBox_->setText(r.company);
    addressBox_->setText(r.address);
    complementBox_->setText(r.complement);
    cityBox_->setText(r.city);
    stateBox_->setText(r.state);
    firstPhoneBox_->setText(r.phone1);
    secondPhoneBox_->setText(r.phone2);
    dueDayBox_->setText(r.dueDay);
    periodBox_->setText(r.period);
    documentBox_->setText(r.document);
    notesEdit_->setPlainText(r.note);
}

// The counterpart of display(). The record starts out blank, so a field that is not read from a
// box here is saved blank; a new field needs a line in both methods.
MonthlyCustomerRecord MonthlyRegisterWindow::fromScreen() const {
    MonthlyCustomerRecord r;
    r.name = nameCombo_->currentText();
    r.company = contactBox_->text();
    r.address = addressBox_->text();
    r.complement = complementBox_->text();
    r.city = cityBox_->text();
    r.state = stateBox_->text();
    r.phone1 = firstPhoneBox_->text();
    r.phone2 = secondPhoneBox_->text();
    r.dueDay = dueDayBox_->text();
    r.period = periodBox_->text();
    r.document = documentBox_->text();
    r.note = notesEdit_->toPlainText();
    r.plate = plateBox_->text();
    r.model = modelCombo_->currentText();
    // The typed value is asked of the AmountBox rather than read from the box's text, as in the
    // tab handler and buildSchedule(). It can be empty, a case save() deals with after adding a
    // customer.
    r.fee = AmountBox::of(feeBox_)->typed();
    r.status = statusCombo_->currentText();
    return r;
}

void MonthlyRegisterWindow::showPlates(const QList<CustomerPlateRecord>& plates) {
    clearGrid(plateGrid_);
    for (const CustomerPlateRecord& p : plates) appendRow(plateGrid_, {p.plate, p.model});
    StripeGrid(plateGrid_);
}

// Relies on every row having an item in both columns, which holds because rows come only from
// appendRow() with two values. A row without them would mean a null pointer here and in
// takePlateBack().
QList<CustomerPlateRecord> MonthlyRegisterWindow::platesOnScreen() const {
    QList<CustomerPlateRecord> plates;
    for (int row = 0; row < plateGrid_->rowCount(); ++row)
        plates << CustomerPlateRecord{plateGrid_->item(row, 0)->text(),
                                      plateGrid_->item(row, 1)->text()};
    return plates;
}

// Copies the plate and model boxes into a new grid row; an empty plate adds nothing. The boxes
// keep their text, so the plate last typed is also the one fromScreen() puts in the record itself.
void MonthlyRegisterWindow::addPlate() {
    if (!plateBox_->text().isEmpty()) {
        appendRow(plateGrid_, {plateBox_->text(), modelCombo_->currentText()});
        plateBox_->setFocus();
    }
    StripeGrid(plateGrid_);
}

// Moves a row back into the boxes for correction, replacing what they hold. Unless it is added
// again, the plate is missing from the list at the next save. The texts are copied first because
// removeRow() deletes the cells.
void MonthlyRegisterWindow::takePlateBack(int row) {
    if (row < 0 || row >= plateGrid_->rowCount()) return;
    plateBox_->setText(plateGrid_->item(row, 0)->text());
    modelCombo_->setEditText(plateGrid_->item(row, 1)->text());
    plateGrid_->removeRow(row);
    StripeGrid(plateGrid_);
}

void MonthlyRegisterWindow::showInstallments(const QList<FeeInstallmentRecord>& installments) {
    clearGrid(scheduleGrid_);
    for (const FeeInstallmentRecord& i : installments) {
        appendRow(scheduleGrid_, {i.dueDate, listedFee(i.amount), i.status});
        // The installment's number travels with its row, out of sight.
        scheduleGrid_->item(scheduleGrid_->rowCount() - 1, 0)->setData(Qt::UserRole, i.number);
    }
    // Makes the last installment the current row. The test keeps an empty grid from asking for row
    // -1.
    if (scheduleGrid_->rowCount() > 0)
        scheduleGrid_->setCurrentCell(scheduleGrid_->rowCount() - 1, 0);
    StripeGrid(scheduleGrid_);
}

// Reads the rows back with the number hidden in the first cell. That number is what lets the save
// recognise a stored open installment; a row without one is added as new.
QList<FeeInstallmentRecord> MonthlyRegisterWindow::installmentsOnScreen() const {
    QList<FeeInstallmentRecord> list;
    for (int row = 0; row < scheduleGrid_->rowCount(); ++row)
        list << FeeInstallmentRecord{scheduleGrid_->item(row, 0)->data(Qt::UserRole).toString(),
                                     scheduleGrid_->item(row, 0)->text(),
                                     scheduleGrid_->item(row, 1)->text(),
                                     scheduleGrid_->item(row, 2)->text()};
    return list;
}

// Takes the row off the grid only. At the next save an open installment missing here is deleted,
// while a paid one stays stored and returns to the grid. Removing the last row does not empty the
// ledger: the save leaves it alone when the list is empty, and the stored rows appear again.
void MonthlyRegisterWindow::removeInstallment(int row) {
    if (row < 0 || row >= scheduleGrid_->rowCount()) return;
    scheduleGrid_->removeRow(row);
    StripeGrid(scheduleGrid_);
}

void MonthlyRegisterWindow::buildSchedule() {
    const FeeSchedule::Request request{nameCombo_->currentText(),
                                       AmountBox::of(scheduleFeeBox_)->typed(),
                                       firstDueDateBox_->text(), installmentCountBox_->text()};
    // Checked in two steps: what is refused here never reaches the question, and the second check
    // runs only after a yes. Both look at the same request, taken once from the screen.
    QString refusal = FeeSchedule::refusalBeforeQuestion(request);
    if (!refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    if (!askYesNo("Confirma lançamento?")) return;
    refusal = FeeSchedule::refusalAfterQuestion(request);
    if (!refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    // The new schedule replaces all rows of the grid, including those loaded from the files, and
    // nothing is written until save().
    showInstallments(FeeSchedule::build(request));
}

void MonthlyRegisterWindow::save() {
    // The menu gives the command without leaving the box being typed in: the box's rules apply
    // first, and a name typed but not loaded yet is loaded as leaving the name box loads it, so
    // that the menu saves what the picture button saves and the grids are always those of the
    // name in the box.
    if (!leaveFocusedBox(this)) return;
    // Tested after the focused box has done its leave work, since that work may have changed the
    // name.
    if (nameCombo_->currentText().isEmpty()) return;
    // Names differing only in letter case count as loaded, so correcting the case does not reload
    // the grids and lose their changes. Loading a stored customer also refills the boxes, so the
    // record is taken from the screen only afterwards.
    if (!MonthlyRegister::sameCustomer(nameCombo_->currentText(), loadedName_) && !loadByName())
        return;
    const MonthlyCustomerRecord record = fromScreen();
    // A notice, not a refusal: the save goes on and leaves the stored installments untouched.
    if (scheduleGrid_->rowCount() == 0)
        showMessage("Aviso: Não foi lançado nenhuma parcela para o mensalista.");
    if (!guardedRecord(
            [&] {
                const auto outcome = MonthlyRegister::save(
                    record, platesOnScreen(), installmentsOnScreen(), loadedName_, read_);
                // An added customer with an empty fee is stored with "0", so the box is brought
                // into line with the file. A changed customer gets no such default, hence the test
                // for Added.
                if (outcome.result == MonthlyRegister::SaveResult::Added && record.fee.isEmpty())
                    feeBox_->setText("0");
                // New installments got their numbers in this save. Without showing them again, the
                // next save would send them without numbers, and the rows just stored would be
                // deleted and added once more under other numbers.
                showInstallments(outcome.installments);
                // The save itself changed the stored rows, so the earlier read_ no longer matches
                // them; keeping it would make the next save fail with ChangedElsewhere.
                read_ = outcome.read;
            },
            [this] { showAsStored(); }))
        return;
    showMessage("Operação realizada.");
}

void MonthlyRegisterWindow::clearScreen() {
    clearGrid(plateGrid_);
    clearGrid(scheduleGrid_);
    // Forgotten along with the grids: the next name typed then differs from loadedName_ and has to
    // be loaded before a save or a deletion.
    loadedName_.clear();
    read_ = RecordRead();
    // Emptied before the lists are refilled, because fillNameLists() puts back whatever text it
    // finds in the combos.
    nameCombo_->setEditText(QString());
    searchNameCombo_->setEditText(QString());
    // A failed read ends only this block; the boxes below are still cleared.
    guarded([this] {
        fillNameLists();
        fillCustomerList([](const MonthlyCustomerRecord&) { return true; });
    });
    for (QLineEdit* b : {plateBox_, contactBox_, addressBox_, complementBox_, cityBox_, stateBox_,
                         firstPhoneBox_, secondPhoneBox_, dueDayBox_, periodBox_, documentBox_})
        b->clear();
    modelCombo_->setEditText(QString());
    nameCombo_->setEditText(QString());
    notesEdit_->clear();
    feeBox_->setText("0,00");
    statusCombo_->setEditText("ATIVO");
    nameCombo_->setFocus();
}

void MonthlyRegisterWindow::remove() {
    // The customer deleted is the one the window shows: a name typed and not loaded yet is loaded
    // first, as leaving the name box loads it.
    if (!MonthlyRegister::sameCustomer(nameCombo_->currentText(), loadedName_) && !loadByName())
        return;
    // Asked after any load, so the customer on screen while the user answers is the one that will
    // be deleted.
    if (!askYesNo("Confirma exclusão?")) return;
    if (!guardedRecord([&] { MonthlyRegister::remove(nameCombo_->currentText(), read_); },
                       [this] { showAsStored(); }))
        return;
    // Reached only when the deletion went through; after a failure the screen is left to
    // showAsStored().
    clearScreen();
}

// Acts on the entries of all customers, not just the one shown, so it needs both the deletion
// password and a yes. A password that does not pass ends the command without a message from here,
// and the screen is not changed in any case.
void MonthlyRegisterWindow::clearEntryCounts() {
    const QString typed =
        askPassword("Digite a senha para zerar todas as entradas de mensalistas", "Senha");
    if (!Settings::checkDeletionPassword(typed)) return;
    if (!askYesNo("Confirma exclusão?")) return;
    guarded([] { MonthlyRegister::clearEntryCounts(); });
}

}  // namespace zelvora
