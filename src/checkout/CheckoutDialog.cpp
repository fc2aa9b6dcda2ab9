#include "checkout/CheckoutDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "catalogues/StayPricing.h"
#include "checkout/CarWashAtCheckout.h"
#include "checkout/CheckoutPricing.h"
#include "checkout/CheckoutService.h"
#include "checkout/ReceiptPrefill.h"
#include "core/Clock.h"
#include "core/PtBr.h"
#include "shell/common/AmountBox.h"
#include "shell/common/DataLabel.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"
#include "shell/common/Session.h"
#include "shell/common/TextFit.h"
#include "shell/company/CompanyRecord.h"

namespace zelvora {

namespace {

constexpr const char* kManualPriceTitle = "Altera valor";
constexpr const char* kManualPricePrompt = "Digite a nova opção e clique no botão OK ";
constexpr const char* kNotAnAmount = "Valor inválido.";
constexpr const char* kPrintQuestion = "Imprimir o controle de saída agora?";
constexpr const char* kCarWashFound = "Ordem de Serviço encontrada no valor de R$ ";

const char* kDateStyle = "QLabel { background: white; border: 1px solid black; }";
const char* kBigStyle = "QLabel { background: white; color: #ff0000; border: 1px solid black; }";

void setBackground(QWidget* field, const QColor& colour) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

// The system-printer receipt prints in the session's font size; an empty size becomes "9" there
// first, as the desk's own system-printer prints do.
void takeSessionFontSize(ExitReceiptData& data) {
    data.print.fontSize = Session::current().systemPrinterFontSize();
}

}  // namespace

CheckoutDialog::CheckoutDialog(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    build();
}

void CheckoutDialog::build() {
    FormBuilder form(this, 7875, 6915, "Fechamento");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setStyleSheet("CheckoutDialog { background: #e0e0e0; }");

    int captionNumber = 0;
    auto caption = [&](const QString& text, int left, int top) {
        QLabel* label =
            form.label(QString("Caption%1").arg(++captionNumber), text, left, top - 240, 2600, 240);
        FormBuilder::setFont(label, "Arial", 6.75);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->adjustSize();  // a caption is never cut short
    };
    // The values of the stay show within their boxes, however long the texts on file.
    auto dateLabel = [&](const QString& name, int left, int top, int width, int height) {
        QLabel* label = form.add<DataLabel>(name, left, top, width, height);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(kDateStyle);
        return label;
    };
    auto bigLabel = [&](const QString& name, int left, int top, int width, int height) {
        QLabel* label = form.add<DataLabel>(name, left, top, width, height);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(kBigStyle);
        FormBuilder::setFont(label, "MS Sans Serif", 18, true);
        return label;
    };

    caption("ENTRADA:", 240, 360);
    entryDate_ = dateLabel("Label2", 240, 360, 1455, 375);
    caption("DIAS:", 3240, 360);
    days_ = dateLabel("Label4", 3240, 360, 615, 375);
    caption("SAÍDA:", 5520, 360);
    exitDate_ = dateLabel("Label3", 5520, 360, 1935, 375);
    caption("PLACA:", 240, 1080);
    plate_ = bigLabel("A1", 240, 1080, 2055, 495);
    caption("VEÍCULO:", 2400, 1080);
    model_ = bigLabel("A10", 2400, 1080, 5055, 495);
    caption("COR:", 210, 1905);
    colour_ = bigLabel("A9", 210, 1905, 2925, 495);
    caption("ENTRADA:", 3180, 1920);
    entryTime_ = bigLabel("A2", 3180, 1920, 1245, 495);
    caption("SAÍDA:", 4500, 1920);
    exitTime_ = bigLabel("A4", 4500, 1920, 1245, 495);
    caption("PERMANÊNCIA:", 5835, 1920);
    stay_ = bigLabel("Text2", 5835, 1920, 1620, 495);
    QFrame* line1 = form.frame("Line1", 240, 2640, 7560, 15);
    line1->setFrameShape(QFrame::HLine);

    caption("TIPO:", 240, 3120);
    typeCombo_ = form.combo("Combo2", 240, 3120, 4095, 315, true);
    priceTable_ = form.add<DataLabel>("TT", 4440, 3120, 2415, 315);
    priceTable_->setFrameShape(QFrame::Box);
    caption("VALOR:", 240, 3840);
    priceShown_ = bigLabel("A7", 240, 3840, 1455, 495);
    caption("VALOR PAGO:", 2880, 3840);
    paidBox_ = form.lineEdit("A5", 2880, 3840, 1455, 435);
    FormBuilder::setFont(paidBox_, "MS Sans Serif", 18, true);
    caption("TROCO:", 5520, 3840);
    change_ = bigLabel("TR", 5520, 3840, 1455, 495);
    QFrame* line2 = form.frame("Line2", 210, 4440, 6750, 15);
    line2->setFrameShape(QFrame::HLine);

    caption("FORMA DE PAGAMENTO:", 240, 4800);
    paymentCombo_ = form.combo("Combo3", 240, 4800, 4095, 315, true);
    // What is collected now: the stay's price, unless paid at the entry, and the car-wash orders.
    caption("TOTAL A PAGAR:", 5520, 4800);
    due_ = bigLabel("TP", 5520, 4800, 1455, 435);
    caption("OBSERVAÇÃO PARA SAIR NA IMPRESSÃO:", 240, 5520);
    observationBox_ = form.lineEdit("OB", 240, 5520, 6735, 375);
    TextFit::holds(plate_, "MNO-1P23");
    for (QWidget* amount : std::initializer_list<QWidget*>{priceShown_, change_, due_, paidBox_})
        TextFit::holds(amount, AmountBox::kWidestAmount);

    confirmButton_ = form.button("Command1", "F1 - CONFIRMA", 240, 6120, 2175, 375);
    receiptButton_ = form.button("Command3", "RECIBO", 3000, 6120, 1215, 375);
    backButton_ = form.button("Command2", "F5 - VOLTA", 4800, 6120, 2175, 375);
    for (QPushButton* button : {confirmButton_, receiptButton_, backButton_}) {
        button->setStyleSheet("QPushButton { background: #ffffc0; }");
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    QMenu* options = form.menuBar()->addMenu("Opções");
    options->setObjectName("sdfdsf");
    laser_ = options->addAction("Imprimir em laser");
    laser_->setObjectName("sdfsdf");

    setTabOrder(typeCombo_, paidBox_);
    setTabOrder(paidBox_, paymentCombo_);
    setTabOrder(paymentCombo_, observationBox_);
    setTabOrder(observationBox_, confirmButton_);
    setTabOrder(confirmButton_, backButton_);
    setTabOrder(backButton_, receiptButton_);

    // Type box: the normal price whenever it is entered, the type's price when it is left (both
    // in the window's event filter, which also takes its keys and those of the payment form).
    // Paid amount and change.
    installFieldBehaviour(paidBox_, kHighlight | kEnterAsTab | kAmountKeys);
    onEnter(paidBox_, [this] { enterPaid(); });
    onLeave(paidBox_, [this] { leavePaid(); });
    connect(paidBox_, &QLineEdit::textEdited, this, [this] { paidSource_ = PaidSource::Typed; });
    // Payment form.
    installFieldBehaviour(paymentCombo_, kHighlight);
    // Observation: Enter confirms; leaving the box by any other way confirms nothing.
    onKeyPress(observationBox_, [this](int& key) {
        if (key != kKeyEnter) return;
        key = 0;
        QTimer::singleShot(0, this, [this] { confirm(); });
    });

    connect(confirmButton_, &QPushButton::clicked, this, &CheckoutDialog::confirm);
    connect(backButton_, &QPushButton::clicked, this, &CheckoutDialog::reject);
    connect(receiptButton_, &QPushButton::clicked, this, &CheckoutDialog::openReceipt);
    connect(laser_, &QAction::triggered, this, &CheckoutDialog::printOnSystemPrinter);

    // The window sees the keys before the focused field (F1, F5, F8, F12 work in every field).
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void CheckoutDialog::load() {
    CenterForm(this);
    paymentCombo_->clear();
    paymentCombo_->addItems(CheckoutPricing::paymentForms());
    paymentCombo_->setEditText(CheckoutPricing::kCash);
    carWash_ = "0";
    typeCombo_->clear();
    typeCombo_->addItems(CheckoutPricing::customerTypes());
    typeCombo_->setEditText(CheckoutPricing::kNormal);
}

bool CheckoutDialog::fill(const CheckoutHandover& h) {
    handover_ = h;
    entryDate_->setText(h.entryDate);
    exitDate_->setText(h.exitDate);
    days_->setText(h.days);
    plate_->setText(h.plate);
    model_->setText(h.model);
    colour_->setText(h.colour);
    entryTime_->setText(h.entryTime);
    exitTime_->setText(h.exitTime);
    stay_->setText(h.stay);
    paidSource_ = PaidSource::Handover;
    paidBox_->setText(h.paid);
    setPrice(Money::parseOrZero(h.price));
    pricedType_ = h.customerType;
    observationBox_->setText(h.observation);
    if (!h.customerType.isEmpty()) typeCombo_->setEditText(h.customerType);

    // Every open order of the plate today is announced, and every one is paid at this exit:
    // the car-wash value is their sum.
    if (!readCarWashOrders()) return false;
    for (const CarWashAtCheckout::Order& order : carWashOrders_)
        showMessage(kCarWashFound + order.value.format(), {}, Dialogs::Icon::Information);
    paymentCombo_->setEditText(CheckoutPricing::kCash);
    return true;
}

bool CheckoutDialog::readCarWashOrders() {
    std::vector<CarWashAtCheckout::Order> orders;
    const bool read = guardedQuietly([&] {
        orders = CarWashAtCheckout::openOrders(handover_.storedPlate, Clock::current().today());
    });
    if (!read) {
        carWashOrders_.clear();
        carWash_ = "0";
        showDue();
        return false;
    }
    carWashOrders_ = orders;
    const CheckoutCharge due = charge();
    carWash_ = carWashOrders_.empty() ? QString("0") : due.carWash.format();
    showDue();
    return true;
}

CheckoutCharge CheckoutDialog::charge() const {
    return CheckoutCharge::of(price_, handover_.paidAtEntry, carWashOrders_);
}

void CheckoutDialog::showDue() {
    const CheckoutCharge due = charge();
    const Money now = due.due();
    due_->setText(now.format());
    if (paidSource_ == PaidSource::Handover && due.paidAtEntry) {
        // A stay paid at its entry: the box shows that fee while nothing more is owed, and
        // proposes what is owed now (the car wash) as soon as there is something, with its change.
        if (now.isZero()) {
            paidBox_->setText(handover_.paid);
            change_->clear();
        } else {
            paidBox_->setText(now.format());
            showChange(now);
        }
        return;
    }
    if (paidSource_ == PaidSource::Proposal) {
        // A proposal the operator has not typed over follows the amount due, and so does its
        // change.
        paidBox_->setText(now.format());
        showChange(now);
        return;
    }
    // A change already worked out follows the amount due; before that it stays empty.
    if (change_->text().isEmpty()) return;
    showChange(Money::parseNonNegative(paidBox_->text()));
}

void CheckoutDialog::showChange(const std::optional<Money>& paid) {
    if (!paid || paid->isZero() || *paid < Money())
        change_->clear();
    else
        change_->setText(charge().change(*paid).format());
}

void CheckoutDialog::showEvent(QShowEvent* event) {
    FormWindow::showEvent(event);
    // Every opening shows the type "NORMAL" with the normal price, whatever the gate handed over.
    applyNormalPrice();
    typeCombo_->setFocus(Qt::OtherFocusReason);
}

void CheckoutDialog::setPrice(const Money& price, const QString& shown) {
    price_ = price;
    priceShown_->setText(shown.isEmpty() ? price.format() : shown);
    showDue();
}

void CheckoutDialog::priceByType(const QString& type) {
    StayQuery query;
    query.stay = stay_->text();
    bool ok = false;
    query.days = days_->text().trimmed().toLongLong(&ok);
    if (!ok) query.days = 0;
    query.customerType = type;
    query.paidAtEntry = handover_.paidAtEntry;
    query.dailyRate = Money::parse(handover_.dailyRate);
    const StayPrice priced = StayPricing::price(query);
    if (type != CheckoutPricing::kNormal) priceTable_->setText(priced.table);
    setPrice(priced.price);
    pricedType_ = type;
}

void CheckoutDialog::applyNormalPrice() {
    priceByType(CheckoutPricing::kNormal);
    setBackground(typeCombo_, kFocusColour);
    typeCombo_->setEditText(CheckoutPricing::kNormal);
    // The whole type is selected, so that typing a type replaces "NORMAL".
    QPointer<QLineEdit> edit(typeCombo_->lineEdit());
    QTimer::singleShot(0, this, [edit] {
        if (edit) edit->selectAll();
    });
}

void CheckoutDialog::applyTypePrice() {
    setBackground(typeCombo_, Qt::white);
    const QString type = typeCombo_->currentText();
    if (type.isEmpty()) return;
    if (type != CheckoutPricing::kNormal) priceByType(type);
    pricedType_ = type;
    QPointer<QLineEdit> paid(paidBox_);
    QTimer::singleShot(0, this, [paid] {
        if (paid && paid->isVisible()) paid->setFocus(Qt::TabFocusReason);
    });
}

void CheckoutDialog::enterPaid() {
    // Back in the box after it refused what was typed (no amount, or a negative one): the text
    // stays for the operator to mend.
    const QString typed = paidBox_->text().trimmed();
    if (!typed.isEmpty() && !Money::parseNonNegative(typed)) return;
    paidBox_->setText(charge().due().format());
    paidSource_ = PaidSource::Proposal;
}

void CheckoutDialog::leavePaid() {
    if (paidBox_->text().trimmed().isEmpty()) paidBox_->setText(Money().format());
    const std::optional<Money> paid = Money::parseNonNegative(paidBox_->text());
    // A text that is no amount (or a negative one) stays as typed: the box's amount rule refuses
    // it, saying why, and keeps the focus there.
    if (!paid) return;
    paidBox_->setText(paid->format());
    showChange(paid);
}

void CheckoutDialog::manualPrice() {
    // The fee taken at the entry is the whole price of the stay: another price would be shown and
    // printed but never collected.
    if (EntryFee::applies(handover_.paidAtEntry)) {
        showMessage(CheckoutService::kPaidAtEntry, {}, Dialogs::Icon::Warning);
        return;
    }
    const QString typed = askInput(kManualPricePrompt, kManualPriceTitle, priceShown_->text());
    if (typed.trimmed().isEmpty()) return;
    const std::optional<Money> price = CheckoutPricing::manualPrice(typed);
    if (!price) {
        showMessage(kNotAnAmount, {}, Dialogs::Icon::Warning);
        return;
    }
    setPrice(*price, typed.trimmed());  // shown as typed; it is stored as an amount
    pricedType_ = typeCombo_->currentText();
}

void CheckoutDialog::confirm() {
    if (!isVisible()) return;
    // F1 in the paid box takes what it shows, with its change; a text that is no amount stops
    // the confirmation there.
    if (!leaveFocusedBox(this)) return;
    const QString type = typeCombo_->currentText();
    // A type typed or picked but not yet left is priced now: the stay is recorded with the
    // type in the box and that type's price.
    if (!type.isEmpty() && type != pricedType_) priceByType(type);
    if (type == CheckoutPricing::kMonthly && !EntryFee::applies(handover_.paidAtEntry))
        setPrice(Money());

    CheckoutConfirmation request;
    request.ticket = handover_.ticket;
    request.storedPlate = handover_.storedPlate;
    request.plate = plate_->text();
    request.model = model_->text();
    request.entryTime = entryTime_->text();
    request.exitTime = exitTime_->text();
    request.entryDate = handover_.entryDate;
    request.paidAtEntry = handover_.paidAtEntry;
    request.customerType = type;
    request.price = price_.toText();
    request.paymentForm = paymentCombo_->currentText();
    request.carWashOrders = carWashOrders_;
    request.operatorName = Session::current().operatorName();
    request.today = Clock::current().today();

    const CheckoutService::Outcome outcome = CheckoutService::confirm(request);
    if (!outcome.done) {
        // The car-wash orders changed meanwhile: the dialog shows them as they now stand, so
        // that the next confirmation charges them so.
        if (outcome.carWashChanged && !readCarWashOrders()) {
            showMessage(kNotDoneMessage, {}, Dialogs::Icon::Warning);
            return;
        }
        showMessage(outcome.message, {}, Dialogs::Icon::Warning);
        if (outcome.focusField == "Combo3") paymentCombo_->setFocus(Qt::OtherFocusReason);
        return;
    }
    setPrice(Money::parseOrZero(outcome.price));
    // The stay is closed whatever the printer does; a receipt that could not be printed is
    // reported, and "Reimpressão Saida" on the desk prints it again.
    if (askYesNo(kPrintQuestion)) printReceipt();
    accept();
}

ExitReceipt::Result CheckoutDialog::printReceipt() {
    ExitReceiptData data = receiptData();
    if (data.print.channel == CompanyRecord::kChannelSystemPrinter) takeSessionFontSize(data);
    return ExitReceipt::print(data);
}

void CheckoutDialog::printOnSystemPrinter() {
    if (!leaveFocusedBox(this)) return;
    ExitReceiptData data = receiptData();
    takeSessionFontSize(data);
    ExitReceipt::printPage(data);
}

void CheckoutDialog::openReceipt() {
    // A new receipt each time, filled with the stay as the dialog shows it and the amount the
    // customer pays for it (the price as shown when there is nothing else); what the operator
    // changes there stays there.
    const CheckoutCharge due = charge();
    const QString amount = due.total() == price_ ? priceShown_->text() : due.total().format();
    WindowRegistry& registry = WindowRegistry::instance();
    if (auto* receipt = dynamic_cast<ReceiptPrefillTarget*>(registry.load(kOneOffReceiptWindow)))
        receipt->prefill(ReceiptPrefill{model_->text(), plate_->text(), stay_->text(), amount});
    registry.showModal(kOneOffReceiptWindow);
}

ExitReceiptData CheckoutDialog::receiptData() const {
    ExitReceiptData d;
    d.plate = plate_->text();
    d.model = model_->text();
    d.colour = colour_->text();
    d.entryTime = entryTime_->text();
    d.exitTime = exitTime_->text();
    d.stay = stay_->text();
    d.entryDate = entryDate_->text();
    d.exitDate = exitDate_->text();
    d.days = days_->text();
    d.due = charge().due();
    d.paid = paidBox_->text();
    d.change = change_->text();
    d.observation = observationBox_->text();
    d.customerType = typeCombo_->currentText();
    d.operatorName = Session::current().operatorName();
    d.today = ptbr::formatDate(Clock::current().today());
    d.print = handover_.print;
    return d;
}

bool CheckoutDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == typeCombo_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Opening and closing the type box's own drop-down list, the menu or a message box
        // neither enters nor leaves the box: the type picked from the list is priced when the box
        // is left, not replaced by "NORMAL" when the list closes.
        const bool moved = movesWithinWindow(static_cast<QFocusEvent*>(event)) &&
                           QApplication::activePopupWidget() == nullptr;
        if (moved) {
            if (event->type() == QEvent::FocusIn)
                applyNormalPrice();
            else
                applyTypePrice();
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        switch (keyEvent->key()) {
            case Qt::Key_F1:
                confirm();
                return true;
            case Qt::Key_F5:
                reject();
                return true;
            case Qt::Key_F8:
                openReceipt();
                return true;
            case Qt::Key_F12:
                manualPrice();
                return true;
            default:
                break;
        }
        // The two combo boxes: each key first completes the text from the list, then Enter
        // moves to the next field. The combo box itself holds the focus and hands its keys to
        // its line edit directly, so they are taken here, where the combo box receives them.
        if (watched == typeCombo_ || watched == paymentCombo_) {
            int key = keyCodeOf(keyEvent);
            if (key == kKeyEnter) {
                SendTabOnEnter(this, key);
                return true;
            }
            if (key != 0) {
                AutoCompleteCombo(static_cast<QComboBox*>(watched), key);
                if (key == 0) return true;
            }
        }
    }
    return FormWindow::eventFilter(watched, event);
}

}  // namespace zelvora
