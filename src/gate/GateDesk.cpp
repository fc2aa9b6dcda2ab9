/*
 * Runs the gate's entry and exit window: it builds the fields, fills the stay list and its
 * counters, and loads and prices a ticket at its exit. The constructor creates the widgets, and
 * load must follow to fill them and start the clock. A ticket number passes through lookupTicket,
 * which loads the row and locks the entry fields, and then priceStay, whose answer exitState hands
 * on. Recording and printing are left to the actions installed with wire, which read the desk
 * through its state methods and write back through its setters. The printer channel and font size
 * are kept in the Session, not in the window.
 */
#include "gate/GateDesk.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include "catalogues/StayPricing.h"
#include "catalogues/VehicleModels.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "core/Plate.h"
#include "core/PtBr.h"
#include "data/Database.h"
#include "data/Numbering.h"
#include "gate/CompanyPrintFields.h"
#include "gate/EntryTicket.h"
#include "gate/GateDeskActions.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/DataLabel.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"
#include "shell/common/Session.h"
#include "shell/common/TextFit.h"

namespace zelvora {

namespace {

const QStringList kColours{"Branco", "Azul", "Preto",    "Verde", "Amarelo", "Marrom",
                           "Cinza",  "Beje", "Vermelho", "Bordo", "Prata"};

// The working fields: held by the window, never shown.
const QStringList kHiddenEdits{"H", "dd", "A11", "Text1"};

// The company print fields the desk copies at its load, by the names the screen gives them.
const std::pair<const char*, QString GatePrintContext::*> kCompanyFields[] = {
    {"n1", &GatePrintContext::companyName},  {"n2", &GatePrintContext::address},
    {"n3", &GatePrintContext::phoneLine},    {"N4", &GatePrintContext::cnpj},
    {"N5", &GatePrintContext::openingHours}, {"N6", &GatePrintContext::note1},
    {"N7", &GatePrintContext::note2},        {"N8", &GatePrintContext::note3},
    {"N9", &GatePrintContext::note4}};
// The font size and the printer channel are the session's: the desk's load puts the company
// record's there, and the desk shows the channel in its label.
constexpr const char* kFontSizeField = "X5";
constexpr const char* kChannelField = "Label2";

// Must agree with the headings and widths given in build and with the cells array in appendRows.
// Columns 0, 1 and 5 are also read back by index, as number, plate and total.
constexpr int kGridColumns = 9;
// Rows fetched at a time by the long lists: more than a screen, so the first one fills the list.
constexpr int kPageRows = 200;

// The leading number of a text, 0 when there is none ("12 vagas" is 12, "" is 0).
int leadingNumber(const QString& text) {
    // "40 vagas" gives 40 and "-3" gives -3. A sign alone, or a number too large for an int, makes
    // toInt fail, which also gives 0.
    const QString trimmed = text.trimmed();
    int end = 0;
    if (end < trimmed.size() && (trimmed[end] == '-' || trimmed[end] == '+')) ++end;
    while (end < trimmed.size() && trimmed[end].isDigit()) ++end;
    return trimmed.left(end).toInt();
}

QString typeName(const QString& code) {
    if (code == TicketRecord::kHourly) return "Rotativo";
    if (code == TicketRecord::kMonthly) return GateDesk::kMonthlyMarker;
    return QString("");
}

// Dropping the index first leaves no list entry selected for an empty text. Any other text goes
// into the edit line as it is, even when the list does not contain it.
void setComboText(QComboBox* combo, const QString& text) {
    if (text.isEmpty()) combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

// One set of actions serves every desk. Being a local static, it is created at the first call, so
// wire can run before any desk exists.
GateDeskActions& installedActions() {
    static GateDeskActions actions;
    return actions;
}

// An action that was not installed is skipped, so its button or menu item then does nothing.
void runAction(const GateDeskActions::Action& action, GateDesk& desk) {
    if (action) action(desk);
}

}  // namespace

// Replaces the whole set at once. The build extensions run only in the constructor, so they must
// be wired before a desk is created; the other actions are looked up again at each use.
void GateDesk::wire(const GateDeskActions& actions) {
    installedActions() = actions;
}

const GateDeskActions& GateDesk::wiring() {
    return installedActions();
}

GateDesk::GateDesk(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    build();
    // The extensions come after build so that they can find the desk's own widgets.
    for (const auto& extend : wiring().build) extend(*this);
    // Filtering on the application lets the function keys work whichever field of the desk has the
    // focus.
    qApp->installEventFilter(this);
    ModelListSync::follow(this);
}

// Takes back both registrations while the object is still a whole GateDesk, so no key event or
// model change can reach it half destroyed.
GateDesk::~GateDesk() {
    ModelListSync::unfollow(this);
    qApp->removeEventFilter(this);
}

// Creates the widgets and connects them, but reads no data. The object names are working keys:
// fieldText, setFieldText and limpa find the widgets by them, so a renamed widget would silently
// drop out of those calls.
void GateDesk::build() {
    FormBuilder f(this, 13890, 9390, "Entrada e Saída");
    setStyleSheet("QDialog#ACESSO, QWidget#client { background-color: #E0E0E0; }");
    FormBuilder::setFont(this, "MS Sans Serif", 8.25, true);

    QMenu* options = f.menuBar()->addMenu("Opções");
    options->setObjectName("cvb");
    auto addItem = [&](const QString& name, const QString& caption, void (GateDesk::*slot)()) {
        QAction* action = options->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
    };
    addItem("dfdfd", "Reimpressão Entrada", &GateDesk::onReprintEntry);
    addItem("dfgdfgdf", "Reimpressão Saida", &GateDesk::onReprintExit);
    addItem("sdsd", "Relatório veículos no pátio", &GateDesk::onYardReport);

    auto bigFont = [](QWidget* w) { FormBuilder::setFont(w, "MS Sans Serif", 18, true); };

    // Entry, on the left.
    f.label("Label1", "REGISTRO DE ENTRADA:", 120, 60, 4000, 300);
    f.label("Label3", "[F1] Placa....", 120, 480, 1900, 420);
    entryPlateBox_ = f.maskedEdit("A1", QString(), 2040, 420, 3000, 495);
    bigFont(entryPlateBox_);
    f.label("Label4", "Veículo.........", 120, 1020, 1900, 420);
    modelCombo_ = f.combo("A10", 2040, 960, 3900, 510);
    modelCombo_->setInsertPolicy(QComboBox::NoInsert);
    bigFont(modelCombo_);
    // The picture button that opens the vehicle-model register.
    f.pictureButton("Command3", 6000, 960, 510, "Clique aqui para cadastrar novos veículos.",
                    ButtonPicture::AddModel, [this] { onModels(); });
    f.label("Label5", "Cor.............", 120, 1560, 1900, 420);
    colourCombo_ = f.combo("A9", 2040, 1500, 3000, 510);
    colourCombo_->setInsertPolicy(QComboBox::NoInsert);
    TextFit::addChoices(colourCombo_, kColours);
    // Qt selects the first item added to an empty combo box; without this line the desk would open
    // with "Branco" already chosen.
    colourCombo_->setCurrentIndex(-1);
    bigFont(colourCombo_);
    recordEntryButton_ = f.button("Command5", "F6 Grava Entrada", 2040, 2100, 3000, 495);
    recordEntryButton_->setStyleSheet("background-color: #FFFFC0;");
    auto* modelsButton = f.button("Image1", QString(), 5400, 2100, 1000, 495);
    modelsButton->setFlat(true);
    modelsButton->setToolTip("Cadastro de Veículos");
    ButtonPictures::show(modelsButton, ButtonPicture::AddModel);

    auto* line = f.frame("Line1", 6840, 60, 30, 2600);
    line->setFrameShape(QFrame::VLine);

    // Exit, on the right.
    f.label("Label6", "REGISTRO DE SAÍDA:", 7000, 60, 4000, 300);
    f.label("LabelNr", "[F5] Nr....", 7000, 480, 1800, 420);
    ticketBox_ = f.lineEdit("nr", 8900, 420, 1800, 495);
    ticketBox_->setAlignment(Qt::AlignCenter);
    bigFont(ticketBox_);
    f.label("Label8", "Placa..", 10900, 480, 800, 420);
    exitPlateBox_ = f.maskedEdit("A3", QString(), 11700, 420, 2040, 495);
    exitPlateBox_->setMaxLength(64);
    f.label("Label9", "Entrada....", 7000, 1020, 1800, 420);
    entryTimeBox_ = f.lineEdit("A2", 8900, 960, 1800, 495);
    // The lookup and the setters fill this box; the operator cannot type in it. The exit time box
    // below works the same way.
    entryTimeBox_->setEnabled(false);
    bigFont(entryTimeBox_);
    f.label("Label10", "Saída........", 7000, 1560, 1800, 420);
    exitTimeBox_ = f.lineEdit("A4", 8900, 1500, 1800, 495);
    exitTimeBox_->setEnabled(false);
    bigFont(exitTimeBox_);
    recordExitButton_ = f.button("Command6", "F2 Grava Saída", 8900, 2100, 3000, 495);
    recordExitButton_->setStyleSheet("background-color: #FFC0C0;");
    ticketNumber_ = f.add<DataLabel>("N", 11900, 960, 1800, 420);
    printerChannel_ = f.add<DataLabel>("Label2", 11900, 1500, 1800, 420);
    for (QLabel* red : {ticketNumber_, printerChannel_}) {
        red->setStyleSheet("color: red; border: 1px solid black;");
        red->setAlignment(Qt::AlignCenter);
    }

    // The list.
    stayGrid_ = f.grid(
        "Grid1",
        {"Controle", "Placa", "Veículo", "Entrada", "Saída", "Total", "Cód.", "Data", "Tipo"}, 120,
        2760, 13650, 5160);
    FormBuilder::setColumnWidths(stayGrid_, {1300, 1600, 2500, 1210, 1210, 1110, 1110, 1800, 1800});
    if (QTableWidgetItem* header = stayGrid_->horizontalHeaderItem(1))
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(stayGrid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { onGridDoubleClick(row); });
    // Asks for the next page once the view is within one page step of the end: with a maximum of
    // 180 and a step of 20, from 160 on. The car-park lists scroll through here too, but
    // fetchMoreRows returns at once for them.
    connect(stayGrid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        QScrollBar* bar = stayGrid_->verticalScrollBar();
        if (value >= bar->maximum() - bar->pageStep()) fetchMoreRows();
    });

    monthlyPanel_ = f.frame("Frame1", 1200, 3000, 11400, 4200);
    monthlyPanel_->setFrameShape(QFrame::Box);
    monthlyPanel_->setStyleSheet("QFrame#Frame1 { background-color: #FFFFE0; }");
    f.label("Frame1Caption", "Informações do Mensalista", 120, 60, 6000, 300, monthlyPanel_);
    monthlyPanel_->hide();

    // Commands and counters along the bottom.
    struct Command {
        const char* name;
        const char* caption;
        void (GateDesk::*slot)();
    };
    const Command commands[] = {
        {"Command1", "F3 Nova", &GateDesk::onNew},
        {"Command4", "F7 Lavacar", &GateDesk::onCarWash},
        {"Command7", "Ver todos", &GateDesk::listAll},
        {"Command8", "Ver fechados", &GateDesk::listClosed},
        {"Command13", "Mensalistas", &GateDesk::listMonthly},
        {"Command9", "Imprime Senha", &GateDesk::onWaitingTicket},
        {"Command10", "Pesquisas", &GateDesk::onSearches},
    };
    int left = 120;
    for (const Command& c : commands) {
        auto* button = f.button(c.name, c.caption, left, 8040, 1560, 495);
        connect(button, &QPushButton::clicked, this, c.slot);
        // The step is the button width of 1560 plus a gap of 60. The seventh button starts at 9840
        // and ends at 11400, clear of the back button at 12600.
        left += 1620;
    }
    auto* backButton = f.button("Command2", "Volta", 12600, 8040, 1170, 495);
    backButton->setToolTip("Volta");
    ButtonPictures::show(backButton, ButtonPicture::Back);
    connect(backButton, &QPushButton::clicked, this, &QWidget::close);

    f.label("Label11", "Vagas:", 120, 8760, 900, 300);
    spacesLabel_ = f.add<DataLabel>("g1", 1020, 8760, 900, 300);
    f.label("Label12", "Em uso:", 2100, 8760, 1000, 300);
    inUseLabel_ = f.label("g2", "0", 3100, 8760, 900, 300);
    f.label("Label13", "Livre :", 4200, 8760, 900, 300);
    freeLabel_ = f.label("g3", "0", 5100, 8760, 900, 300);

    // Working fields, off the visible area.
    for (const QString& name : kHiddenEdits) f.lineEdit(name, 0, 0, 900, 300)->hide();
    // Holds the desk's date although it is never seen: tick and setDeskDate write it, and
    // entryState and priceStay read it.
    f.maskedEdit("D", "##/##/####", 0, 0, 1300, 300)->hide();
    customerTypeCombo_ = f.combo("X1", 0, 0, 1800, 300);
    customerTypeCombo_->setEnabled(false);
    customerTypeCombo_->hide();

    // Field behaviour.
    installFieldBehaviour(modelCombo_, kAutoComplete);
    installFieldBehaviour(colourCombo_, kAutoComplete);
    installFieldBehaviour(ticketBox_, kHighlight);
    // The key is passed by reference and 0 drops it. Besides digits only backspace, tab (9) and
    // escape (27) get through; the Enter handling runs first and may already have used up the key.
    onKeyPress(ticketBox_, [this](int& key) {
        SendTabOnEnter(this, key);
        if (key > 0 && key != kKeyBackspace && key != 9 && key != 27 && !(key >= '0' && key <= '9'))
            key = 0;
    });
    // Leaving the box is what starts the lookup, so code that fills in a number and sets the focus
    // here relies on the operator moving on.
    onLeaveCommand(ticketBox_, [this] { lookupTicket(); });
    installFieldBehaviour(exitPlateBox_, kHighlight | kEnterAsTab);
    // Empties the plate that a lookup put here, so that the search on leaving uses what was typed
    // since.
    onEnter(exitPlateBox_, [this] { exitPlateBox_->clear(); });
    onLeaveCommand(exitPlateBox_, [this] { onExitPlateLeft(); });
    onLeaveCommand(entryPlateBox_, [this] { onEntryPlateLeft(); });
    checkedPlate_.follow(entryPlateBox_);

    connect(recordEntryButton_, &QPushButton::clicked, this, &GateDesk::onRecordEntry);
    connect(recordExitButton_, &QPushButton::clicked, this, &GateDesk::onRecordExit);
    connect(modelsButton, &QPushButton::clicked, this, &GateDesk::onModelsModeless);

    setTabOrder(entryPlateBox_, modelCombo_);
    setTabOrder(modelCombo_, colourCombo_);
    setTabOrder(colourCombo_, recordEntryButton_);
    setTabOrder(recordEntryButton_, ticketBox_);
    // The exit button comes before the exit plate, so Enter on a typed number looks the ticket up
    // and moves on to the button that records its exit.
    setTabOrder(ticketBox_, recordExitButton_);
    setTabOrder(recordExitButton_, exitPlateBox_);

    dayTimer_ = new QTimer(this);
    dayTimer_->setObjectName("Timer1");
    // Twice a second keeps the time field at most about half a second behind, which matters
    // because lookupTicket takes the exit time from it. The timer stands still until load starts
    // it.
    dayTimer_->setInterval(500);
    connect(dayTimer_, &QTimer::timeout, this, &GateDesk::tick);
}

void GateDesk::load() {
    CenterForm(this);
    monthlyPanel_->hide();
    // The desk's dates and times are written in the Brazilian forms whatever the machine's
    // regional settings, so there is no short-date-format check here.
    setWindowTitle(QString("Entrada e Saída - Operador: ") + Session::current().operatorName());
    stayGrid_->setRowCount(0);
    paged_.reset();
    // Must come before limpa, whose recount subtracts from the number of spaces that this puts in
    // the label.
    loadCompanyFields();
    const auto rate = StayPricing::dailyRate();
    // Kept for all the pricing that follows. limpa does not read the rate again, so a changed rate
    // reaches the desk at its next load.
    dailyRate_ = rate;
    reloadModels();
    // The first timeout comes only after 500 ms; this call fills the time and date fields at once.
    tick();
    dayTimer_->start();
    limpa();
    entryPlateBox_->setFocus();
}

void GateDesk::loadCompanyFields() {
    const CompanyPrintFields fields = loadCompanyPrintFields();
    const GatePrintContext& c = fields.print;
    company_.companyName = c.companyName;
    company_.phoneLine = c.phoneLine;
    company_.cnpj = c.cnpj;
    // The printer is this desk's from its load: none when the record cannot be read.
    Session::current().setFontSize(c.fontSize);
    showPrinterChannel(c.channel);
    // Without a record the address, opening hours, notes, spaces and entry fee keep what the desk
    // already held. The name, phone line, CNPJ, font size and channel above are replaced either
    // way.
    if (!fields.recordRead) return;
    company_.address = c.address;
    company_.openingHours = c.openingHours;
    company_.note1 = c.note1;
    company_.note2 = c.note2;
    company_.note3 = c.note3;
    company_.note4 = c.note4;
    spacesLabel_->setText(fields.spaces);
    entryFee_ = c.entryFee;
}

void GateDesk::reloadModels() {
    modelCombo_->clear();
    // When the names cannot be read the list stays empty, and the operator can still type a model.
    guardedQuietly([this] { modelCombo_->addItems(VehicleModels::names()); });
    modelCombo_->setCurrentIndex(-1);
    modelCombo_->setEditText(QString());
}

void GateDesk::modelAppended(const QString& name) {
    // Adding to an empty list would put the name in the box: the typed text stays as it is.
    const QString typed = modelCombo_->currentText();
    modelCombo_->addItem(name);
    modelCombo_->setEditText(typed);
}

// Unlike modelAppended, this drops the typed text. The second clearing is needed because filling
// an empty combo box puts its first name in the edit line.
void GateDesk::modelsRefilled(const QStringList& names) {
    modelCombo_->clear();
    modelCombo_->setEditText(QString());
    modelCombo_->addItems(names);
    modelCombo_->setEditText(QString());
}

// Refreshes the hidden time and date fields, so the desk's date rolls over at midnight by itself.
// A date written by setDeskDate likewise lasts only until the next tick.
void GateDesk::tick() {
    const QDateTime now = Clock::current().now();
    setFieldText("H", ptbr::formatTime(now.time()));
    setFieldText("dd", ptbr::formatDate(now.date()));
    setFieldText("D", ptbr::formatDate(now.date()));
}

// ---- Fields -------------------------------------------------------------------------------

QString GateDesk::fieldText(const QString& name) const {
    for (const auto& [field, member] : kCompanyFields)
        if (name == field) return company_.*member;
    if (name == kFontSizeField) return Session::current().fontSize();
    // Reached only when the name is neither a company field nor the font size. An unknown name
    // finds no widget, every cast below then gives null, and the answer is "".
    QWidget* widget = findChild<QWidget*>(name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // A masked box that holds nothing but its separators reads as empty.
        if (!edit->inputMask().isEmpty() && !edit->hasAcceptableInput()) {
            QString typed = edit->text();
            typed.remove('/').remove(' ');
            if (typed.isEmpty()) return QString("");
        }
        // A half-filled date is returned as it stands; entryState and priceStay fall back to the
        // clock's date when it does not parse.
        return edit->text();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
    return QString("");
}

void GateDesk::setFieldText(const QString& name, const QString& text) {
    for (const auto& [field, member] : kCompanyFields) {
        if (name == field) {
            company_.*member = text;
            return;
        }
    }
    if (name == kFontSizeField) return Session::current().setFontSize(text);
    // Writing to the label alone would leave the Session, and with it printContext, on the old
    // channel.
    if (name == kChannelField) return showPrinterChannel(text);
    QWidget* widget = findChild<QWidget*>(name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // The same steps as setComboText, here for any combo box found by name.
        if (text.isEmpty()) combo->setCurrentIndex(-1);
        combo->setEditText(text);
    }
}

void GateDesk::setEntryPlate(const QString& plate) {
    entryPlateBox_->setText(plate);
}

void GateDesk::setEntryModel(const QString& model) {
    setComboText(modelCombo_, model);
}

void GateDesk::setEntryColour(const QString& colour) {
    setComboText(colourCombo_, colour);
}

void GateDesk::setEntryTime(const QString& time) {
    entryTimeBox_->setText(time);
}

void GateDesk::setDeskDate(const QDate& date) {
    setFieldText("D", ptbr::formatDate(date));
}

void GateDesk::clearEntryVehicle() {
    setEntryColour(QString());
    setEntryPlate(QString());
    setEntryModel(QString());
}

void GateDesk::clearExit() {
    for (QLineEdit* box : {ticketBox_, exitPlateBox_, entryTimeBox_, exitTimeBox_})
        box->setText(QString(""));
}

void GateDesk::showPrinterChannel(const QString& channel) {
    Session::current().setPrinterChannel(channel);
    printerChannel_->setText(channel);
}

void GateDesk::focusEntryPlate() {
    entryPlateBox_->setFocus(Qt::OtherFocusReason);
}

void GateDesk::focusTicketNumber() {
    ticketBox_->setFocus(Qt::OtherFocusReason);
}

// The number of the ticket last loaded or written. It can differ from the text in ticketBox_,
// which the operator may be typing over.
QString GateDesk::ticketNumber() const {
    return ticketNumber_->text();
}

void GateDesk::setTicketNumber(const QString& number) {
    ticketNumber_->setText(number);
}

// Keeps the plate and model of a looked-up ticket from being typed over; the colour stays open. A
// lookup sets the lock, while onNew and a double-click in the list lift it.
void GateDesk::setEntryLocked(bool locked) {
    entryPlateBox_->setEnabled(!locked);
    modelCombo_->setEnabled(!locked);
}

// There is no separate flag: the enabled state of the plate box is the lock itself, so disabling
// that box in any other way would also count as locked.
bool GateDesk::entryLocked() const {
    return !entryPlateBox_->isEnabled();
}

DeskEntry GateDesk::entryState() const {
    DeskEntry e;
    e.plate = entryPlateBox_->text();
    e.model = modelCombo_->currentText();
    e.colour = colourCombo_->currentText();
    e.entryTime = entryTimeBox_->text();
    e.date = ptbr::parseDate(fieldText("D"));
    if (!e.date.isValid()) e.date = Clock::current().today();
    e.entryFee = entryFee_;
    e.customerType = customerTypeCombo_->currentText();
    e.document = fieldText("Text1");
    // The lock counts as well as the time: a lookup that finds no row can leave the exit time
    // empty, yet the fields are already locked.
    e.exitShown = !exitTimeBox_->text().isEmpty() || entryLocked();
    return e;
}

DeskExit GateDesk::exitState() const {
    DeskExit x;
    x.ticket = ticketBox_->text();
    x.plate = entryPlateBox_->text();
    x.exitPlate = exitPlateBox_->text();
    x.model = modelCombo_->currentText();
    x.colour = colourCombo_->currentText();
    x.entryTime = entryTimeBox_->text();
    x.exitTime = exitTimeBox_->text();
    // The date comes from the loaded row, not from the desk's date field, which follows the clock.
    // It is empty when no ticket is loaded.
    x.stayDate = loadedTicket_ ? loadedTicket_->date : QString();
    x.dailyRate = dailyRate_ ? dailyRate_->format() : QString();
    // Carries the price worked out by the last lookup; nothing is priced again here, and it is
    // empty when no stay was priced.
    x.stay = exitStay_;
    x.print = printContext();
    return x;
}

// Starts from the company fields copied at load and lays the current values over them: number,
// fee, operator, font size and channel. Each call therefore reflects the desk and Session as they
// are now.
GatePrintContext GateDesk::printContext() const {
    GatePrintContext c = company_;
    c.ticketNumber = ticketNumber_->text();
    c.fontSize = Session::current().fontSize();
    c.channel = Session::current().printerChannel();
    c.entryFee = entryFee_;
    c.operatorName = Session::current().operatorName();
    return c;
}

GatePrintContext GateDesk::systemPrinterContext() {
    GatePrintContext c = printContext();
    c.fontSize = Session::current().systemPrinterFontSize();
    return c;
}

int GateDesk::printFontSize() {
    return printFontPoints(systemPrinterContext().fontSize);
}

// ---- Reset and lists --------------------------------------------------------------------

void GateDesk::limpa() {
    // The entry lock is not part of this reset; onNew lifts it before calling here. N is emptied
    // too, so no ticket number is left for a reprint.
    for (const char* name : {"X1", "A9", "A10", "nr", "A1", "A2", "A3", "A4", "N"})
        setFieldText(name, QString());
    setFieldText("A11", TicketRecord::kUnderCheckout);
    exitUnderWay_ = false;
    // These zeros stay on the screen if the car park cannot be read, since recount runs only after
    // a successful read.
    inUseLabel_->setText("0");
    freeLabel_->setText("0");
    stayGrid_->setRowCount(0);
    paged_.reset();
    // The three parts of a lookup are dropped together, so that no price outlives the ticket it
    // belongs to.
    loadedStay_ = LoadedStay::None;
    loadedTicket_.reset();
    exitStay_.reset();
    // A file that cannot be read leaves the emptied desk and the header row.
    guardedQuietly([this] {
        const auto rows = TicketStore::carPark();
        fillList(rows, true);
        recount(int(rows.size()));
    });
    StripeGrid(stayGrid_);
}

// Both counters are worked out from the rows listed, so here they count monthly cars alone: 5 of
// them with 40 spaces show 5 in use and 35 free.
void GateDesk::listMonthly() {
    ticketNumber_->clear();
    inUseLabel_->setText("0");
    freeLabel_->setText("0");
    stayGrid_->setRowCount(0);
    paged_.reset();
    guardedQuietly([this] {
        const auto rows = TicketStore::monthlyInCarPark();
        fillList(rows, true);
        recount(int(rows.size()));
    });
    StripeGrid(stayGrid_);
}

void GateDesk::listAll() {
    startPagedList(TicketStore::Listing::All);
}

void GateDesk::listClosed() {
    startPagedList(TicketStore::Listing::NotHourly);
}

// Begins a long list that grows as it is scrolled. pagedBelow_ carries the last number of one page
// into the request for the next, and 0 asks for the first page.
void GateDesk::startPagedList(TicketStore::Listing listing) {
    stayGrid_->setRowCount(0);
    paged_ = listing;
    pagedBelow_ = 0;
    pagedMore_ = true;
    fetchMoreRows();
}

void GateDesk::fetchMoreRows() {
    // Stops both for the car-park lists, which have no paging, and for a long list that has
    // reached its end.
    if (!paged_ || !pagedMore_) return;
    std::vector<TicketRecord> rows;
    if (!guardedQuietly([&] { rows = TicketStore::page(*paged_, pagedBelow_, kPageRows); })) {
        // A failed read ends the list; otherwise every further scroll near the end would try the
        // database again.
        pagedMore_ = false;
        return;
    }
    // A short page is the last one: 150 rows for 200 asked end the list. When exactly 200 come,
    // one more request follows and returns nothing.
    if (int(rows.size()) < kPageRows) pagedMore_ = false;
    if (!rows.empty()) pagedBelow_ = rows.back().number.toLongLong();
    appendRows(rows, false);
    StripeGrid(stayGrid_);
}

// Replaces the list with a complete set of rows. Dropping the paging keeps a later scroll from
// adding rows of the previous long list below it.
void GateDesk::fillList(const std::vector<TicketRecord>& rows, bool carParkCells) {
    paged_.reset();
    stayGrid_->setRowCount(0);
    appendRows(rows, carParkCells);
}

// Adds rows below those already shown. With carParkCells the plate is shown as stored, the total
// is blank and the type is spelled out; otherwise the plate is dashed, the amount is shown and the
// last column is blank. exitPlateSearch compares against the plate text written here.
void GateDesk::appendRows(const std::vector<TicketRecord>& rows, bool carParkCells) {
    // Holds back repainting while the cells are filled one by one. It must be switched on again
    // before the method ends, or the list would stay frozen.
    stayGrid_->setUpdatesEnabled(false);
    const int first = stayGrid_->rowCount();
    stayGrid_->setRowCount(first + int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const int r = first + i;
        const TicketRecord& t = rows[size_t(i)];
        const QString cells[kGridColumns] = {
            t.number,
            carParkCells ? t.plate : Plate::dashed(t.plate),
            t.model,
            t.entryTime,
            t.exitTime,
            carParkCells ? QString() : shownAmount(t.amount, AmountPattern::Grid),
            t.type,
            t.date,
            carParkCells ? typeName(t.type) : QString(),
        };
        for (int c = 0; c < kGridColumns; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 5) item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // The table takes ownership of the item, so nothing is deleted here; setRowCount(0)
            // frees the items with their rows.
            stayGrid_->setItem(r, c, item);
        }
    }
    stayGrid_->setUpdatesEnabled(true);
}

// With "40" in the spaces label, 12 cars leave 28 free. Nothing stops the figure at zero: 42 cars
// show -2.
void GateDesk::recount(int inUse) {
    inUseLabel_->setText(QString::number(inUse));
    freeLabel_->setText(QString::number(leadingNumber(spacesLabel_->text()) - inUse));
}

// ---- The exit lookup --------------------------------------------------------------------

void GateDesk::lookupTicket() {
    // Leaving the box empty is not a lookup: the loaded ticket, its price and the lock stay as
    // they are.
    if (ticketBox_->text().isEmpty()) return;
    exitStay_.reset();
    // The padded text goes back into the box because both the load below and the comparison in
    // holdsOpenStay use it.
    ticketBox_->setText(Numbering::padTyped(ticketBox_->text(), TicketRecord::kNumberWidth));
    // Locked before the read, so the fields stay locked when the number matches no row.
    setEntryLocked(true);

    std::optional<TicketRecord> ticket;
    // A failed read leaves `ticket` empty and is then treated like a number without a row:
    // loadedStay_ becomes None.
    guardedQuietly([&] { ticket = TicketStore::load(ticketBox_->text()); });
    loadedTicket_ = ticket;
    loadedStay_ = ticket ? classifyStay(*ticket) : LoadedStay::None;
    if (ticket) {
        ticketNumber_->setText(ticket->number);
        entryPlateBox_->setText(ticket->plate);
        entryTimeBox_->setText(ticket->entryTime);
        setEntryColour(ticket->colour);
        // A filled exit plate also steers printEntry, which sends the port's entry ticket only
        // while this box is empty.
        exitPlateBox_->setText(ticket->plate);
        setEntryModel(ticket->model);
        setFieldText("X1", ticket->customerType);
        // The exit time is the clock field's, whatever exit time the row itself holds.
        exitTimeBox_->setText(fieldText("H"));
    }
    // When the number matched nothing, the box can still hold an earlier ticket's time; priceStay
    // then stops because loadedTicket_ is empty.
    if (entryTimeBox_->text().isEmpty()) return;
    priceStay();
}

// Uses the times in the boxes and the date of the loaded row. Entry at 22:00 yesterday and exit at
// 01:15 today give 86400 + 4500 - 79200 = 11700 seconds, so the key is "03:15" with 1 day. Without
// a loaded ticket exitStay_ stays empty.
void GateDesk::priceStay() {
    QDate today = ptbr::parseDate(fieldText("D"));
    if (!today.isValid()) today = Clock::current().today();
    exitStay_.reset();
    if (!loadedTicket_) return;
    // The length and the one pricing of the stay, worked out once here; the hand-over and the
    // dialog take the answer.
    const auto stay = ExitLookup::stayLength(entryTimeBox_->text(), exitTimeBox_->text(),
                                             loadedTicket_->date, today);
    // Called even when the length could not be worked out; the price is then asked for with an
    // empty key and 0 days.
    exitStay_ = ExitLookup::price(*loadedTicket_, stay, dailyRate_);
}

// The number in the box can be changed after a lookup, so an open stay counts only while the box
// still shows the number of the loaded row.
bool GateDesk::holdsOpenStay() const {
    return loadedStay_ == LoadedStay::Open && loadedTicket_ &&
           loadedTicket_->number == ticketBox_->text() && !ticketBox_->text().isEmpty();
}

// Looks for the plate in the rows now on the screen, not in the database, so what it can find
// depends on the list being shown. A match is loaded again by its number and passed to
// lookupTicket.
void GateDesk::exitPlateSearch() {
    const QString plate = Plate::normalise(exitPlateBox_->text());
    exitPlateBox_->setText(plate);
    // While exitUnderWay_ is set only the spelling of the plate is tidied: no lookup replaces the
    // loaded ticket and the focus is not moved.
    if (exitUnderWay_) return;
    const int rows = stayGrid_->rowCount();
    for (int r = 0; r < rows; ++r) {
        QTableWidgetItem* plateCell = stayGrid_->item(r, 1);
        if (!plateCell || plateCell->text() != plate) continue;
        QTableWidgetItem* numberCell = stayGrid_->item(r, 0);
        guardedQuietly([&] {
            if (auto ticket = TicketStore::load(numberCell ? numberCell->text() : QString())) {
                ticketNumber_->setText(ticket->number);
                ticketBox_->setText(ticket->number);
            }
        });
        lookupTicket();
    }
    recordExitButton_->setFocus();
}

// Only brings the number into the ticket box; the lookup runs when the focus leaves that box. The
// row is checked first because it is used as an index into the table.
void GateDesk::onGridDoubleClick(int row) {
    if (row < 0 || row >= stayGrid_->rowCount()) return;
    setEntryLocked(false);
    QTableWidgetItem* number = stayGrid_->item(row, 0);
    QTableWidgetItem* total = stayGrid_->item(row, 5);
    ticketBox_->setText(number ? number->text() : QString());
    ticketBox_->setFocus();
    // Kept for the exit reprint, which prints this total. It is blank for a row of a car-park
    // list, whose total column is left empty.
    listedTotal_ = total ? total->text() : QString();
}

// ---- Commands ---------------------------------------------------------------------------

void GateDesk::onRecordEntry() {
    runAction(wiring().recordEntry, *this);
}

void GateDesk::onRecordExit() {
    runAction(wiring().recordExit, *this);
}

void GateDesk::onNew() {
    // Unlocked first, because a disabled plate box could not take the focus at the end.
    setEntryLocked(false);
    limpa();
    exitStay_.reset();
    entryPlateBox_->setFocus();
}

void GateDesk::onCarWash() {
    runAction(wiring().carWash, *this);
}

void GateDesk::onWaitingTicket() {
    runAction(wiring().waitingTicket, *this);
}

void GateDesk::onSearches() {
    WindowRegistry::instance().show("pesqui");
}

void GateDesk::onModels() {
    // Modal, so the desk waits until the register is closed; onModelsModeless opens the same
    // window and leaves the desk usable.
    WindowRegistry::instance().showModal("CDFUN");
}

void GateDesk::onModelsModeless() {
    WindowRegistry::instance().show("CDFUN");
}

void GateDesk::onReprintEntry() {
    runAction(wiring().reprintEntry, *this);
}

void GateDesk::onReprintExit() {
    runAction(wiring().reprintExit, *this);
}

void GateDesk::onYardReport() {
    runAction(wiring().yardReport, *this);
}

void GateDesk::onEntryPlateLeft() {
    runAction(wiring().entryPlateLeft, *this);
}

void GateDesk::onExitPlateLeft() {
    exitPlateSearch();
}

// ---- Function keys ----------------------------------------------------------------------

bool GateDesk::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the events of the whole application. The widget test makes the cast below
    // valid, and the window test leaves keys pressed in other windows and dialogs alone. A handled
    // key is swallowed before the focused field gets it.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() == this && handleFunctionKey(static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return FormWindow::eventFilter(watched, event);
}

bool GateDesk::handleFunctionKey(int key) {
    switch (key) {
        case Qt::Key_F1:
            limpa();
            // F1 resets but does not unlock, so after a lookup the plate box may be disabled and
            // the focus is left where it is; F3 goes through onNew, which unlocks.
            if (entryPlateBox_->isEnabled()) entryPlateBox_->setFocus();
            return true;
        case Qt::Key_F2:
            onRecordExit();
            return true;
        case Qt::Key_F3:
            onNew();
            return true;
        case Qt::Key_F5:
            ticketBox_->setFocus();
            return true;
        case Qt::Key_F6:
            onRecordEntry();
            return true;
        case Qt::Key_F7:
            onCarWash();
            // F7 also closes the desk once the action returns; the car-wash button runs the same
            // action and leaves the desk open.
            close();
            return true;
        default:
            // Every other key goes on to the focused field as usual.
            return false;
    }
}

}  // namespace zelvora
