/*
 * Drives the entry-only gate screen: build() makes the fields once, load() fills them and starts
 * the timer, and from then on keys, buttons and menus act on them. Recording hands a copy of the
 * fields to EntryOnlyRecording, whose callbacks put the new ticket into number_ and numberPlate_.
 * While these two are set, pressing the button again for the same plate only repeats the print
 * question. limpa() clears them, either on a key or after a print that did not fail.
 */
#include "gate/EntryOnlyWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "catalogues/VehicleModels.h"
#include "core/Clock.h"
#include "gate/CarWashHandover.h"
#include "gate/CompanyPrintFields.h"
#include "gate/EntryOnlyRecording.h"
#include "gate/EntryTicketPrint.h"
#include "gate/YardReport.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"
#include "shell/common/Session.h"
#include "shell/common/TextFit.h"

namespace zelvora {

namespace {

// Suggestions only: the recorded colour is the combo's current text, which may be one that is not
// listed here.
const QStringList kColours{"Branco", "Azul", "Preto",    "Verde", "Amarelo", "Marrom",
                           "Cinza",  "Beje", "Vermelho", "Bordo", "Prata"};

constexpr const char* kModelRegister = "CDFUN";

// A non-empty text changes only the edit line, which is what currentText() of an editable combo
// returns. For an empty text the index goes to -1 too, so no list item stays selected behind a
// blank line.
void setComboText(QComboBox* combo, const QString& text) {
    if (text.isEmpty()) combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

}  // namespace

EntryOnlyWindow::EntryOnlyWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    build();
    // The screen sees every key before its fields do.
    qApp->installEventFilter(this);
}

EntryOnlyWindow::~EntryOnlyWindow() {
    // Taken off before the members are destroyed, so that no event reaches a window that is half
    // gone.
    qApp->removeEventFilter(this);
}

void EntryOnlyWindow::build() {
    FormBuilder f(this, 8640, 6480, "Entrada de Veículos");
    setStyleSheet("QDialog#entra, QWidget#client { background-color: #E0E0E0; }");
    FormBuilder::setFont(this, "MS Sans Serif", 8.25, true);

    QMenu* options = f.menuBar()->addMenu("Opções");
    options->setObjectName("cvb");
    QAction* laser = options->addAction("Imprimir em laser");
    laser->setObjectName("sdfsd");
    connect(laser, &QAction::triggered, this, &EntryOnlyWindow::onPrintPage);
    QAction* yard = options->addAction("Relatório veículos no pátio");
    yard->setObjectName("sdsd");
    connect(yard, &QAction::triggered, this, &EntryOnlyWindow::onYardReport);

    QFrame* frame = f.frame("Frame1", 240, 240, 8160, 5040);
    frame->setFrameShape(QFrame::Box);
    FormBuilder::setFont(f.label("Label1", "REGISTRO DE ENTRADA:", 120, 60, 4000, 300, frame),
                         "Arial", 8.25, true);

    auto bigLabel = [&](const QString& name, const QString& text, int top) {
        FormBuilder::setFont(f.label(name, text, 240, top, 3000, 600, frame), "Arial", 20.25);
    };
    auto bigFont = [](QWidget* w) { FormBuilder::setFont(w, "MS Sans Serif", 18, true); };

    bigLabel("Label2", "[F1] Placa....", 600);
    plateBox_ = f.lineEdit("A1", 3360, 600, 3000, 600, frame);
    plateBox_->setMaxLength(64);
    bigFont(plateBox_);

    bigLabel("Label3", "Veículo.........", 1560);
    modelCombo_ = f.combo("A10", 3360, 1560, 3840, 600, true, frame);
    bigFont(modelCombo_);
    auto* addModelButton = f.pictureButton(
        "Command3", 7320, 1560, 600, "Clique aqui para cadastrar novos veículos.",
        ButtonPicture::AddModel, [this] { onModels(); }, frame);

    bigLabel("Label4", "Cor.............", 2520);
    colourCombo_ = f.combo("A9", 3360, 2520, 3000, 600, true, frame);
    TextFit::addChoices(colourCombo_, kColours);
    // Qt selects the first item when an empty combo is filled, which would leave "Branco" preset
    // for every new screen.
    colourCombo_->setCurrentIndex(-1);
    bigFont(colourCombo_);

    recordButton_ = f.button("Command5", "Grava Entrada", 3360, 3480, 3000, 735, frame);
    recordButton_->setStyleSheet("background-color: #FFFFC0;");

    // Field behaviour: Enter moves on along plate, model, colour, "Grava Entrada"; the combos
    // complete themselves; the boxes take the focus colour without selecting their text.
    installFieldBehaviour(plateBox_, kColourOnFocus | kEnterAsTab);
    installFieldBehaviour(modelCombo_, kColourOnFocus | kAutoComplete | kEnterAsTab);
    installFieldBehaviour(colourCombo_, kColourOnFocus | kAutoComplete | kEnterAsTab);
    onLeaveCommand(plateBox_, [this] { onPlateLeft(); });
    checkedPlate_.follow(plateBox_);

    connect(recordButton_, &QPushButton::clicked, this, &EntryOnlyWindow::onRecordEntry);

    // The button that adds models comes last, so Tab goes from the colour straight to recording
    // and not to the model register.
    setTabOrder(plateBox_, modelCombo_);
    setTabOrder(modelCombo_, colourCombo_);
    setTabOrder(colourCombo_, recordButton_);
    setTabOrder(recordButton_, addModelButton);

    dayTimer_ = new QTimer(this);
    dayTimer_->setObjectName("Timer1");
    // Two ticks a second keep today_ right when the screen stays open past midnight. The timer is
    // only started in load().
    dayTimer_->setInterval(500);
    connect(dayTimer_, &QTimer::timeout, this, &EntryOnlyWindow::tick);
}

void EntryOnlyWindow::load() {
    CenterForm(this);
    // Dates and times are written in the Brazilian forms whatever the machine's regional
    // settings, so there is no short-date-format check here.
    company_ = loadCompanyPrintFields().print;
    loadModels();
    // Sets today_ at once; the timer's first tick comes 500 ms later, and an entry may be recorded
    // before it.
    tick();
    dayTimer_->start();
    limpa();
    plateBox_->setFocus();
}

void EntryOnlyWindow::loadModels() {
    modelCombo_->clear();
    // No model file: the list stays empty and any model can still be typed.
    guardedQuietly([this] { modelCombo_->addItems(VehicleModels::names()); });
    // Undoes the selection that filling the list may have made, so the model starts blank.
    setComboText(modelCombo_, QString());
}

void EntryOnlyWindow::tick() {
    today_ = Clock::current().today();
}

// Returns the screen to its state before an entry. With number_ and numberPlate_ empty, the same
// plate typed again gets a new ticket. Clearing the plate box also makes checkedPlate_ forget its
// plate, through textChanged.
void EntryOnlyWindow::limpa() {
    plateBox_->clear();
    setComboText(modelCombo_, QString());
    setComboText(colourCombo_, QString());
    entryTime_.clear();
    number_.clear();
    numberPlate_.clear();
}

// Made afresh for each use: the company's fields date from the opening, but the ticket number and
// the operator are those of the moment, so a change of operator shows on the next print.
GatePrintContext EntryOnlyWindow::printContext() const {
    GatePrintContext c = company_;
    c.ticketNumber = number_;
    c.operatorName = Session::current().operatorName();
    return c;
}

// ---- Plate check ------------------------------------------------------------------------

// Runs once for the plate typed: leaving the box again while it holds that plate repeats no
// notice and keeps the model and colour the operator chose since.
void EntryOnlyWindow::onPlateLeft() {
    // The window's own rewrite of the box does not count as a new plate, as isNew() compares
    // normalised forms.
    if (plateBox_->text().isEmpty() || !checkedPlate_.isNew(plateBox_->text())) return;
    const EntryOnlyPlate found = EntryOnlyRecording::checkPlate(plateBox_->text());
    plateBox_->setText(found.plate);
    // Marked before the notices open, so the box losing focus to one of them does not start the
    // check a second time.
    checkedPlate_.checked(found.plate);
    // An unset value leaves the operator's text alone, while one that is set but empty blanks the
    // box.
    if (found.model) setComboText(modelCombo_, *found.model);
    if (found.colour) setComboText(colourCombo_, *found.colour);
    for (const QString& notice : found.notices) showMessage(notice);
}

// ---- Commands ---------------------------------------------------------------------------

void EntryOnlyWindow::onRecordEntry() {
    // Copied once at the press, so what is written does not depend on the fields while message
    // boxes are open.
    EntryOnlyScreen screen;
    screen.plate = plateBox_->text();
    screen.model = modelCombo_->currentText();
    screen.colour = colourCombo_->currentText();
    screen.today = today_;
    screen.entryFee = company_.entryFee;
    screen.operatorName = Session::current().operatorName();
    screen.shownNumber = number_;
    screen.shownPlate = numberPlate_;

    EntryOnlyShown shown;
    shown.entryTime = [this](const QString& time) { entryTime_ = time; };
    // Holding screen by reference works because record() calls this before it returns. The plate
    // is kept as shown, since record() normalises both plates when it compares them.
    shown.written = [this, &screen](const EntryWritten& written) {
        number_ = written.ticketNumber;
        numberPlate_ = screen.plate;
    };
    // imprime() runs inside this call, after the written callback, and so finds number_ already
    // set.
    EntryOnlyRecording::record(
        screen, [this] { imprime(); }, shown);
}

void EntryOnlyWindow::imprime() {
    GatePrintContext c = printContext();
    if (c.printsOnSystemPrinter()) {
        // c is a copy made earlier, so a size filled into company_ has to be carried over to it by
        // hand.
        company_.fillEmptyFontSize();
        c.fontSize = company_.fontSize;
    }
    const auto outcome = EntryTicketPrint::printEntryOnly(c, number_, colourCombo_->currentText());
    // A ticket that did not print keeps the entry on the screen, to be printed again.
    if (outcome == EntryTicketPrint::Outcome::Failed) return;
    // Reached on every outcome but Failed; the next press then starts a new entry.
    limpa();
    plateBox_->setFocus();
}

void EntryOnlyWindow::onPrintPage() {
    // Must come before printContext(), which copies company_ and would otherwise carry the empty
    // size.
    company_.fillEmptyFontSize();
    if (number_.isEmpty()) return;
    EntryTicketPrint::printEntryOnlyPage(printContext(), number_);
}

void EntryOnlyWindow::onYardReport() {
    YardReport::run(printContext(), YardReport::Screen::EntryOnly);
}

void EntryOnlyWindow::onCarWash() {
    // Blocks while the order window is open, so this screen is unloaded only after that window has
    // closed.
    openCarWashOrder(WashOrderPrefill{plateBox_->text(), modelCombo_->currentText()});
    // The vehicle went to the car wash as it stands: closing is not leaving the plate box.
    unload();
}

void EntryOnlyWindow::onModels() {
    WindowRegistry& registry = WindowRegistry::instance();
    // The register already open beside the screen is brought forward; it cannot be made modal.
    if (QWidget* open = registry.find(kModelRegister); open && open->isVisible()) {
        registry.show(kModelRegister);
        return;
    }
    registry.showModal(kModelRegister);
}

// ---- Keys -------------------------------------------------------------------------------

bool EntryOnlyWindow::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application and sees the events of every window. The window() test
    // leaves alone keys pressed in message boxes or other screens, and isWidgetType() must come
    // first to make the cast valid.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_F1:
            case Qt::Key_F3:
                // Both keys drop the whole entry, not just the plate. Returning true keeps the key
                // from the focused field.
                limpa();
                plateBox_->setFocus();
                return true;
            case Qt::Key_F5:
                return true;  // no field of this screen goes with it
            case Qt::Key_F7:
                onCarWash();
                // onCarWash() ends in unload(), so the key stops here and is not passed on to a
                // closing screen.
                return true;
            default:
                break;
        }
    }
    // Other keys and events still get the base window's handling.
    return FormWindow::eventFilter(watched, event);
}

}  // namespace zelvora
