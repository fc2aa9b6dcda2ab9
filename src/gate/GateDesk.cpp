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
#include "data/Database.h"
#include "data/Numbering.h"
#include "gate/CompanyPrintFields.h"
#include "gate/EntryTicket.h"
#include "gate/GateDeskActions.h"
#include "gate/Plate.h"
#include "shell/common/ButtonPictures.h"
#include "core/Clock.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "core/Money.h"
#include "core/PtBr.h"
#include "shell/common/Routines.h"
#include "shell/common/Session.h"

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

constexpr int kGridColumns = 9;
// Rows fetched at a time by the long lists: more than a screen, so the first one fills the list.
constexpr int kPageRows = 200;

// The leading number of a text, 0 when there is none ("12 vagas" is 12, "" is 0).
int leadingNumber(const QString& text) {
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

void setComboText(QComboBox* combo, const QString& text) {
    if (text.isEmpty()) combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

GateDeskActions& installedActions() {
    static GateDeskActions actions;
    return actions;
}

void runAction(const GateDeskActions::Action& action, GateDesk& desk) {
    if (action) action(desk);
}

}  // namespace

void GateDesk::wire(const GateDeskActions& actions) {
    installedActions() = actions;
}

const GateDeskActions& GateDesk::wiring() {
    return installedActions();
}

GateDesk::GateDesk(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    build();
    for (const auto& extend : wiring().build) extend(*this);
    qApp->installEventFilter(this);
    ModelListSync::follow(this);
}

GateDesk::~GateDesk() {
    ModelListSync::unfollow(this);
    qApp->removeEventFilter(this);
}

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
    a1_ = f.maskedEdit("A1", QString(), 2040, 420, 3000, 495);
    bigFont(a1_);
    f.label("Label4", "Veículo.........", 120, 1020, 1900, 420);
    a10_ = f.combo("A10", 2040, 960, 3900, 510);
    a10_->setInsertPolicy(QComboBox::NoInsert);
    bigFont(a10_);
    auto* command3 = f.button("Command3", QString(), 6000, 960, 510, 510);
    command3->setToolTip("Clique aqui para cadastrar novos veículos.");
    ButtonPictures::show(command3, ButtonPicture::AddModel);
    f.label("Label5", "Cor.............", 120, 1560, 1900, 420);
    a9_ = f.combo("A9", 2040, 1500, 3000, 510);
    a9_->setInsertPolicy(QComboBox::NoInsert);
    a9_->addItems(kColours);
    a9_->setCurrentIndex(-1);
    bigFont(a9_);
    command5_ = f.button("Command5", "F6 Grava Entrada", 2040, 2100, 3000, 495);
    command5_->setStyleSheet("background-color: #FFFFC0;");
    auto* image1 = f.button("Image1", QString(), 5400, 2100, 1000, 495);
    image1->setFlat(true);
    image1->setToolTip("Cadastro de Veículos");
    ButtonPictures::show(image1, ButtonPicture::AddModel);

    auto* line = f.frame("Line1", 6840, 60, 30, 2600);
    line->setFrameShape(QFrame::VLine);

    // Exit, on the right.
    f.label("Label6", "REGISTRO DE SAÍDA:", 7000, 60, 4000, 300);
    f.label("LabelNr", "[F5] Nr....", 7000, 480, 1800, 420);
    nr_ = f.lineEdit("nr", 8900, 420, 1800, 495);
    nr_->setAlignment(Qt::AlignCenter);
    bigFont(nr_);
    f.label("Label8", "Placa..", 10900, 480, 800, 420);
    a3_ = f.maskedEdit("A3", QString(), 11700, 420, 2040, 495);
    a3_->setMaxLength(64);
    f.label("Label9", "Entrada....", 7000, 1020, 1800, 420);
    a2_ = f.lineEdit("A2", 8900, 960, 1800, 495);
    a2_->setEnabled(false);
    bigFont(a2_);
    f.label("Label10", "Saída........", 7000, 1560, 1800, 420);
    a4_ = f.lineEdit("A4", 8900, 1500, 1800, 495);
    a4_->setEnabled(false);
    bigFont(a4_);
    command6_ = f.button("Command6", "F2 Grava Saída", 8900, 2100, 3000, 495);
    command6_->setStyleSheet("background-color: #FFC0C0;");
    n_ = f.label("N", QString(), 11900, 960, 1800, 420);
    label2_ = f.label("Label2", QString(), 11900, 1500, 1800, 420);
    for (QLabel* red : {n_, label2_}) {
        red->setStyleSheet("color: red; border: 1px solid black;");
        red->setAlignment(Qt::AlignCenter);
    }

    // The list.
    grid1_ = f.grid(
        "Grid1",
        {"Controle", "Placa", "Veículo", "Entrada", "Saída", "Total", "Cód.", "Data", "Tipo"}, 120,
        2760, 13650, 5160);
    FormBuilder::setColumnWidths(grid1_, {1300, 1600, 2500, 1210, 1210, 1110, 1110, 1800, 1800});
    if (QTableWidgetItem* header = grid1_->horizontalHeaderItem(1))
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(grid1_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { onGridDoubleClick(row); });
    connect(grid1_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        QScrollBar* bar = grid1_->verticalScrollBar();
        if (value >= bar->maximum() - bar->pageStep()) fetchMoreRows();
    });

    frame1_ = f.frame("Frame1", 1200, 3000, 11400, 4200);
    frame1_->setFrameShape(QFrame::Box);
    frame1_->setStyleSheet("QFrame#Frame1 { background-color: #FFFFE0; }");
    f.label("Frame1Caption", "Informações do Mensalista", 120, 60, 6000, 300, frame1_);
    frame1_->hide();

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
        left += 1620;
    }
    auto* command2 = f.button("Command2", "Volta", 12600, 8040, 1170, 495);
    command2->setToolTip("Volta");
    ButtonPictures::show(command2, ButtonPicture::Back);
    connect(command2, &QPushButton::clicked, this, &QWidget::close);

    f.label("Label11", "Vagas:", 120, 8760, 900, 300);
    g1_ = f.label("g1", QString(), 1020, 8760, 900, 300);
    f.label("Label12", "Em uso:", 2100, 8760, 1000, 300);
    g2_ = f.label("g2", "0", 3100, 8760, 900, 300);
    f.label("Label13", "Livre :", 4200, 8760, 900, 300);
    g3_ = f.label("g3", "0", 5100, 8760, 900, 300);

    // Working fields, off the visible area.
    for (const QString& name : kHiddenEdits) f.lineEdit(name, 0, 0, 900, 300)->hide();
    f.maskedEdit("D", "##/##/####", 0, 0, 1300, 300)->hide();
    x1_ = f.combo("X1", 0, 0, 1800, 300);
    x1_->setEnabled(false);
    x1_->hide();

    // Field behaviour.
    installFieldBehaviour(a10_, kAutoComplete);
    installFieldBehaviour(a9_, kAutoComplete);
    installFieldBehaviour(nr_, kHighlight);
    onKeyPress(nr_, [this](int& key) {
        SendTabOnEnter(this, key);
        if (key > 0 && key != kKeyBackspace && key != 9 && key != 27 && !(key >= '0' && key <= '9'))
            key = 0;
    });
    onLeaveCommand(nr_, [this] { lookupTicket(); });
    installFieldBehaviour(a3_, kHighlight | kEnterAsTab);
    onEnter(a3_, [this] { a3_->clear(); });
    onLeaveCommand(a3_, [this] { onExitPlateLeft(); });
    onLeaveCommand(a1_, [this] { onEntryPlateLeft(); });

    connect(command5_, &QPushButton::clicked, this, &GateDesk::onRecordEntry);
    connect(command6_, &QPushButton::clicked, this, &GateDesk::onRecordExit);
    connect(command3, &QPushButton::clicked, this, &GateDesk::onModels);
    connect(image1, &QPushButton::clicked, this, &GateDesk::onModelsModeless);

    setTabOrder(a1_, a10_);
    setTabOrder(a10_, a9_);
    setTabOrder(a9_, command5_);
    setTabOrder(command5_, nr_);
    setTabOrder(nr_, command6_);
    setTabOrder(command6_, a3_);

    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    timer1_->setInterval(500);
    connect(timer1_, &QTimer::timeout, this, &GateDesk::tick);
}

void GateDesk::load() {
    CenterForm(this);
    frame1_->hide();
    // The desk's dates and times are written in the Brazilian forms whatever the machine's
    // regional settings, so there is no short-date-format check here.
    setWindowTitle(QString("Entrada e Saída - Operador: ") + Session::current().operatorName());
    grid1_->setRowCount(0);
    paged_.reset();
    loadCompanyFields();
    const auto rate = StayPricing::dailyRate();
    dailyRate_ = rate;
    reloadModels();
    tick();
    timer1_->start();
    limpa();
    a1_->setFocus();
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
    if (!fields.recordRead) return;
    company_.address = c.address;
    company_.openingHours = c.openingHours;
    company_.note1 = c.note1;
    company_.note2 = c.note2;
    company_.note3 = c.note3;
    company_.note4 = c.note4;
    g1_->setText(fields.spaces);
    entryFee_ = c.entryFee;
}

void GateDesk::reloadModels() {
    a10_->clear();
    try {
        a10_->addItems(VehicleModels::names());
    } catch (const DbError&) {
    }
    a10_->setCurrentIndex(-1);
    a10_->setEditText(QString());
}

void GateDesk::modelAppended(const QString& name) {
    // Adding to an empty list would put the name in the box: the typed text stays as it is.
    const QString typed = a10_->currentText();
    a10_->addItem(name);
    a10_->setEditText(typed);
}

void GateDesk::modelsRefilled(const QStringList& names) {
    a10_->clear();
    a10_->setEditText(QString());
    a10_->addItems(names);
    a10_->setEditText(QString());
}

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
    QWidget* widget = findChild<QWidget*>(name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // A masked box that holds nothing but its separators reads as empty.
        if (!edit->inputMask().isEmpty() && !edit->hasAcceptableInput()) {
            QString typed = edit->text();
            typed.remove('/').remove(' ');
            if (typed.isEmpty()) return QString("");
        }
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
    if (name == kChannelField) return showPrinterChannel(text);
    QWidget* widget = findChild<QWidget*>(name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (text.isEmpty()) combo->setCurrentIndex(-1);
        combo->setEditText(text);
    }
}

void GateDesk::setEntryPlate(const QString& plate) {
    a1_->setText(plate);
}

void GateDesk::setEntryModel(const QString& model) {
    setComboText(a10_, model);
}

void GateDesk::setEntryColour(const QString& colour) {
    setComboText(a9_, colour);
}

void GateDesk::setEntryTime(const QString& time) {
    a2_->setText(time);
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
    for (QLineEdit* box : {nr_, a3_, a2_, a4_}) box->setText(QString(""));
}

void GateDesk::showPrinterChannel(const QString& channel) {
    Session::current().setPrinterChannel(channel);
    label2_->setText(channel);
}

void GateDesk::focusEntryPlate() {
    a1_->setFocus(Qt::OtherFocusReason);
}

void GateDesk::focusTicketNumber() {
    nr_->setFocus(Qt::OtherFocusReason);
}

QString GateDesk::ticketNumber() const {
    return n_->text();
}

void GateDesk::setTicketNumber(const QString& number) {
    n_->setText(number);
}

void GateDesk::setEntryLocked(bool locked) {
    a1_->setEnabled(!locked);
    a10_->setEnabled(!locked);
}

bool GateDesk::entryLocked() const {
    return !a1_->isEnabled();
}

DeskEntry GateDesk::entryState() const {
    DeskEntry e;
    e.plate = a1_->text();
    e.model = a10_->currentText();
    e.colour = a9_->currentText();
    e.entryTime = a2_->text();
    e.date = ptbr::parseDate(fieldText("D"));
    if (!e.date.isValid()) e.date = Clock::current().today();
    e.entryFee = entryFee_;
    e.customerType = x1_->currentText();
    e.document = fieldText("Text1");
    e.exitShown = !a4_->text().isEmpty() || entryLocked();
    return e;
}

DeskExit GateDesk::exitState() const {
    DeskExit x;
    x.ticket = nr_->text();
    x.plate = a1_->text();
    x.exitPlate = a3_->text();
    x.model = a10_->currentText();
    x.colour = a9_->currentText();
    x.entryTime = a2_->text();
    x.exitTime = a4_->text();
    x.stayDate = loadedTicket_ ? loadedTicket_->date : QString();
    x.dailyRate = dailyRate_ ? dailyRate_->format() : QString();
    x.stay = exitStay_;
    x.print = printContext();
    return x;
}

GatePrintContext GateDesk::printContext() const {
    GatePrintContext c = company_;
    c.ticketNumber = n_->text();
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
    for (const char* name : {"X1", "A9", "A10", "nr", "A1", "A2", "A3", "A4", "N"})
        setFieldText(name, QString());
    setFieldText("A11", TicketRecord::kUnderCheckout);
    exitUnderWay_ = false;
    g2_->setText("0");
    g3_->setText("0");
    grid1_->setRowCount(0);
    paged_.reset();
    loadedStay_ = LoadedStay::None;
    loadedTicket_.reset();
    exitStay_.reset();
    try {
        const auto rows = TicketStore::carPark();
        fillList(rows, true);
        recount(int(rows.size()));
    } catch (const DbError&) {
        // A file that cannot be read leaves the emptied desk and the header row.
    }
    StripeGrid(grid1_);
}

void GateDesk::listMonthly() {
    n_->clear();
    g2_->setText("0");
    g3_->setText("0");
    grid1_->setRowCount(0);
    paged_.reset();
    try {
        const auto rows = TicketStore::monthlyInCarPark();
        fillList(rows, true);
        recount(int(rows.size()));
    } catch (const DbError&) {
    }
    StripeGrid(grid1_);
}

void GateDesk::listAll() {
    startPagedList(TicketStore::Listing::All);
}

void GateDesk::listClosed() {
    startPagedList(TicketStore::Listing::NotHourly);
}

void GateDesk::startPagedList(TicketStore::Listing listing) {
    grid1_->setRowCount(0);
    paged_ = listing;
    pagedBelow_ = 0;
    pagedMore_ = true;
    fetchMoreRows();
}

void GateDesk::fetchMoreRows() {
    if (!paged_ || !pagedMore_) return;
    std::vector<TicketRecord> rows;
    try {
        rows = TicketStore::page(*paged_, pagedBelow_, kPageRows);
    } catch (const DbError&) {
        pagedMore_ = false;
        return;
    }
    if (int(rows.size()) < kPageRows) pagedMore_ = false;
    if (!rows.empty()) pagedBelow_ = rows.back().number.toLongLong();
    appendRows(rows, false);
    StripeGrid(grid1_);
}

void GateDesk::fillList(const std::vector<TicketRecord>& rows, bool carParkCells) {
    paged_.reset();
    grid1_->setRowCount(0);
    appendRows(rows, carParkCells);
}

void GateDesk::appendRows(const std::vector<TicketRecord>& rows, bool carParkCells) {
    grid1_->setUpdatesEnabled(false);
    const int first = grid1_->rowCount();
    grid1_->setRowCount(first + int(rows.size()));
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
            grid1_->setItem(r, c, item);
        }
    }
    grid1_->setUpdatesEnabled(true);
}

void GateDesk::recount(int inUse) {
    g2_->setText(QString::number(inUse));
    g3_->setText(QString::number(leadingNumber(g1_->text()) - inUse));
}

// ---- The exit lookup --------------------------------------------------------------------

void GateDesk::lookupTicket() {
    if (nr_->text().isEmpty()) return;
    exitStay_.reset();
    nr_->setText(Numbering::padTyped(nr_->text(), TicketRecord::kNumberWidth));
    setEntryLocked(true);

    std::optional<TicketRecord> ticket;
    try {
        ticket = TicketStore::load(nr_->text());
    } catch (const DbError&) {
    }
    loadedTicket_ = ticket;
    loadedStay_ = ticket ? classifyStay(*ticket) : LoadedStay::None;
    if (ticket) {
        n_->setText(ticket->number);
        a1_->setText(ticket->plate);
        a2_->setText(ticket->entryTime);
        setEntryColour(ticket->colour);
        a3_->setText(ticket->plate);
        setEntryModel(ticket->model);
        setFieldText("X1", ticket->customerType);
        a4_->setText(fieldText("H"));
    }
    if (a2_->text().isEmpty()) return;
    priceStay();
}

void GateDesk::priceStay() {
    QDate today = ptbr::parseDate(fieldText("D"));
    if (!today.isValid()) today = Clock::current().today();
    exitStay_.reset();
    if (!loadedTicket_) return;
    // The length and the one pricing of the stay, worked out once here; the hand-over and the
    // dialog take the answer.
    const auto stay = ExitLookup::stayLength(a2_->text(), a4_->text(), loadedTicket_->date, today);
    exitStay_ = ExitLookup::price(*loadedTicket_, stay, dailyRate_);
}

bool GateDesk::holdsOpenStay() const {
    return loadedStay_ == LoadedStay::Open && loadedTicket_ &&
           loadedTicket_->number == nr_->text() && !nr_->text().isEmpty();
}

void GateDesk::exitPlateSearch() {
    const QString plate = Plate::normalise(a3_->text());
    a3_->setText(plate);
    if (exitUnderWay_) return;
    const int rows = grid1_->rowCount();
    for (int r = 0; r < rows; ++r) {
        QTableWidgetItem* plateCell = grid1_->item(r, 1);
        if (!plateCell || plateCell->text() != plate) continue;
        QTableWidgetItem* numberCell = grid1_->item(r, 0);
        try {
            if (auto ticket = TicketStore::load(numberCell ? numberCell->text() : QString())) {
                n_->setText(ticket->number);
                nr_->setText(ticket->number);
            }
        } catch (const DbError&) {
        }
        lookupTicket();
    }
    command6_->setFocus();
}

void GateDesk::onGridDoubleClick(int row) {
    if (row < 0 || row >= grid1_->rowCount()) return;
    setEntryLocked(false);
    QTableWidgetItem* number = grid1_->item(row, 0);
    QTableWidgetItem* total = grid1_->item(row, 5);
    nr_->setText(number ? number->text() : QString());
    nr_->setFocus();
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
    setEntryLocked(false);
    limpa();
    exitStay_.reset();
    a1_->setFocus();
    runAction(wiring().newStay, *this);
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
            if (a1_->isEnabled()) a1_->setFocus();
            return true;
        case Qt::Key_F2:
            onRecordExit();
            return true;
        case Qt::Key_F3:
            onNew();
            return true;
        case Qt::Key_F5:
            nr_->setFocus();
            return true;
        case Qt::Key_F6:
            onRecordEntry();
            return true;
        case Qt::Key_F7:
            onCarWash();
            close();
            return true;
        default:
            return false;
    }
}

}  // namespace zelvora
