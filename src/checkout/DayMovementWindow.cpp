/*
 * Builds and runs the window that lists a day's tickets, shows their counts, and lists and prints
 * the stays of an agreement over a period. The constructor only creates the controls; load() then
 * fills the combos, sets the dates to today and shows the first list. The boxes and combos are the
 * shared state: the commands read them anew when they run, so a printout selects its own rows and
 * does not copy them from a grid. Database reads run inside guards, and a command whose main read
 * fails stops before it changes a grid or prints.
 */
#include "checkout/DayMovementWindow.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "catalogues/Agreements.h"
#include "checkout/AgreementMovement.h"
#include "checkout/DayMovement.h"
#include "checkout/DayMovementPrint.h"
#include "core/Clock.h"
#include "core/PtBr.h"
#include "core/Settings.h"
#include "data/PrintWork.h"
#include "printing/Printout.h"
#include "printing/Reports.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/DataLabel.h"
#include "shell/common/Desktop.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"
#include "shell/common/ScreenHelpers.h"
#include "shell/company/CompanyRecord.h"
#include "shell/operators/OperatorStore.h"

namespace zelvora {

namespace {

// The eight headings stand in the order in which DayMovement::cells() returns its values; change
// both together. The customer type goes under "Detalhes". The agreement grid uses the same format.
const QString kDayFormat = QString::fromUtf8(
    "Controle   | Placa         | Tipo  | Entrada | Saída    | Valor         | Detalhes        "
    "                                | Operador                          ");
const QString kPerDayFormat = "Data                | Nr. Entradas   ";
// The tab pages start below the tab bar; the places are given from the tab control's top.
constexpr int kTabBar = 360;
constexpr int kMinRowHeight = 500;

// The result can be invalid when the text is no date, and rowsOfDay() answers an invalid day with
// no rows.
QDate boxDate(const QLineEdit* box) {
    return ptbr::parseDate(box->text());
}

void resetGrid(QTableWidget* grid) {
    // Removes the rows but keeps columns and headings. The fill methods append, so without this
    // call a new list would follow the old one.
    grid->setRowCount(0);
    grid->verticalHeader()->setMinimumSectionSize(twips::px(kMinRowHeight));
    grid->verticalHeader()->setDefaultSectionSize(twips::px(kMinRowHeight));
}

using catalogues::appendRow;

QLabel* resultLabel(FormBuilder& form, const QString& name, int left, int top, int width,
                    int height, QWidget* parent) {
    QLabel* label = form.label(name, QString(), left, top, width, height, parent);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    label->setStyleSheet("background-color: white;");
    return label;
}

}  // namespace

DayMovementWindow::DayMovementWindow(QWidget* parent) : FormWindow(parent) {
    // The name has to be set before build(), whose style sheet selects the dialog by this very id.
    setObjectName(kName);
    build();
}

void DayMovementWindow::build() {
    FormBuilder form(this, 10155, 8460, "Movimento do dia");
    setStyleSheet("QDialog#FECHAMENTO { background-color: #E0E0E0; }");

    form.menuCommand("dfgdf", "Imprimir", [this] { printDay(); });
    form.menuCommand("mnuExclui", "Exclui  ", [this] { purge(); });
    form.menuCommand("mnuVolta", "Volta", [this] { close(); });

    QPushButton* printButton = form.pictureButton("Command5", 0, 0, 735, "Imprimir",
                                                  ButtonPicture::Print, [this] { printDay(); });
    QPushButton* purgeButton = form.pictureButton("Command11", 720, 0, 735, "Exclui",
                                                  ButtonPicture::Purge, [this] { purge(); });
    QPushButton* backButton = form.pictureButton("Command7", 1440, 0, 735, "Volta",
                                                 ButtonPicture::Back, [this] { close(); });
    // Push buttons in a QDialog are auto-default, so Enter pressed in a field could trigger one of
    // them, the purge included. The other command buttons are switched off in the same way.
    for (QPushButton* b : {printButton, purgeButton, backButton}) b->setAutoDefault(false);

    form.label("Label1_23", "DATA", 2280, 120, 1095, 240);
    dayBox_ = form.maskedEdit("A4", "##/##/####", 2280, 360, 1095, 315);
    form.label("Label1_0", QString::fromUtf8("Nome do funcionário:"), 3600, 120, 4095, 240);
    operatorCombo_ = form.combo("A1", 3600, 360, 4095, 315, true);
    QPushButton* showButton = form.button("Command1", "< Ver", 7920, 360, 975, 315);
    showButton->setAutoDefault(false);
    connect(showButton, &QPushButton::clicked, this, [this] { showDay(); });

    tabs_ = form.tabControl("SSTab1", 120, 960, 9615, 7095,
                            {{"Parte1", "   Parte 1   "},
                             {"Parte2", "   Parte 2   "},
                             {"Parte3", "   Parte 3   "},
                             {"Parte4", "   Parte 4   "}});
    // The pages are the parents of the controls made below, so their tops count from the page: the
    // day grid at 720 is placed at 720 - 360 = 360.
    QWidget* p1 = tabs_->widget(0);
    QWidget* p2 = tabs_->widget(1);
    QWidget* p3 = tabs_->widget(2);
    QWidget* p4 = tabs_->widget(3);

    // First tab: the day list.
    dayGrid_ = form.formattedGrid("Grid1", kDayFormat, 240, 720 - kTabBar, 9000, 5055, p1);
    form.label("Label1_1", "Total R$", 7065, 6000 - kTabBar, 900, 315, p1);
    dayTotal_ = resultLabel(form, "T1", 8025, 6000 - kTabBar, 1215, 315, p1);
    companyName_ = form.add<DataLabel>("Label2", 7080, 6480 - kTabBar, 2175, 315, p1);
    companyName_->setFrameStyle(QFrame::Box | QFrame::Plain);
    companyName_->setAlignment(Qt::AlignCenter);
    companyName_->setStyleSheet("color: red;");

    // Second tab: the counts.
    QFrame* shape = form.frame("Shape1", 1320, 1680 - kTabBar, 6855, 3255, p2);
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    const char* captions[4] = {
        "Quantidade de carros no zelvora:", "Quantidade de carros que já sairam:",
        "Quantidade total de carros:", "Quantidade total de carros mensalistas:"};
    // Row i takes caption i and label tn(i+1), and fillDayGrid() fills counts_ in this order. For
    // the first row the caption lies at 2040 + 120 - 360 = 1800 and the value box at 1680.
    const int tops[4] = {2040, 2640, 3240, 3960};
    for (int i = 0; i < 4; ++i) {
        form.label(QString("Label1_%1").arg(i + 2), QString::fromUtf8(captions[i]), 1560,
                   tops[i] + 120 - kTabBar, 3720, 315, p2);
        counts_[i] =
            resultLabel(form, QString("tn%1").arg(i + 1), 5400, tops[i] - kTabBar, 1695, 495, p2);
        FormBuilder::setFont(counts_[i], "MS Sans Serif", 9.75, true);
        // A widget has one style sheet, and this call replaces the one from resultLabel(); the
        // white background must therefore be repeated next to the red text.
        counts_[i]->setStyleSheet("background-color: white; color: red;");
    }

    // Third tab: the movement by agreement.
    form.label("Label1_6", "DATA INICIAL", 240, 840 - kTabBar, 1095, 240, p3);
    firstDayBox_ = form.maskedEdit("XD1", "##/##/####", 240, 1080 - kTabBar, 1095, 315, p3);
    form.label("Label1_7", "DATA FINAL", 1560, 840 - kTabBar, 1095, 240, p3);
    lastDayBox_ = form.maskedEdit("XD2", "##/##/####", 1560, 1080 - kTabBar, 1095, 315, p3);
    for (QLabel* label : {p3->findChild<QLabel*>("Label1_6"), p3->findChild<QLabel*>("Label1_7")})
        FormBuilder::setFont(label, "Arial", 6.75);
    form.label("Label1_8", QString::fromUtf8("Nome  do Convênio"), 2760, 840 - kTabBar, 4935, 240,
               p3);
    agreementCombo_ = form.combo("Combo1", 2760, 1080 - kTabBar, 4935, 315, true, p3);
    QPushButton* showAgreementButton =
        form.button("Command2", "< Ver", 7920, 1080 - kTabBar, 975, 315, p3);
    agreementGrid_ = form.formattedGrid("Grid2", kDayFormat, 240, 1560 - kTabBar, 9000, 4455, p3);
    QPushButton* couponButton =
        form.button("Command3", "Imprimir em cupom", 240, 6240 - kTabBar, 2055, 375, p3);
    QPushButton* staysReportButton =
        form.button("Command4", "Imprimir em A4", 2520, 6240 - kTabBar, 2055, 375, p3);
    form.label("Label1_9", "Total R$", 6960, 6240 - kTabBar, 900, 315, p3);
    agreementTotal_ = resultLabel(form, "tc1", 7920, 6240 - kTabBar, 1215, 315, p3);

    // Fourth tab: entries per day.
    perDayGrid_ = form.formattedGrid("Grid4", kPerDayFormat, 2880, 960 - kTabBar, 3480, 5415, p4);
    nextDayBox_ = form.maskedEdit("DD1", "##/##/####", 3000, 1200 - kTabBar, 1095, 315, p4);
    perDayTotalBox_ = form.lineEdit("tt", 4200, 1200 - kTabBar, 1095, 315, p4);
    // Both boxes lie within the area of the grid and stay hidden. Their text comes from code, not
    // from the user.
    nextDayBox_->lower();
    perDayTotalBox_->lower();
    nextDayBox_->hide();
    perDayTotalBox_->hide();
    QPushButton* daysReportButton =
        form.button("Command6", "Imprimir em A4", 240, 6480 - kTabBar, 2055, 375, p4);

    for (QPushButton* b : {showAgreementButton, couponButton, staysReportButton, daysReportButton})
        b->setAutoDefault(false);
    connect(showAgreementButton, &QPushButton::clicked, this, [this] { showAgreement(); });
    connect(couponButton, &QPushButton::clicked, this, [this] { printCoupon(); });
    connect(staysReportButton, &QPushButton::clicked, this, [this] { printStaysReport(); });
    connect(daysReportButton, &QPushButton::clicked, this, [this] { printDaysReport(); });

    const QList<QWidget*> order = {backButton,      printButton,     purgeButton,
                                   operatorCombo_,  showButton,      dayBox_,
                                   tabs_,           dayGrid_,        firstDayBox_,
                                   lastDayBox_,     agreementCombo_, showAgreementButton,
                                   agreementGrid_,  couponButton,    staysReportButton,
                                   perDayGrid_,     nextDayBox_,     perDayTotalBox_,
                                   daysReportButton};
    // Links neighbouring widgets into one chain, so it must run after all of them exist. A new
    // control needs a place in the list above; Tab passes over the hidden boxes.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    onLeave(dayBox_, [this] { checkDate(dayBox_); });
    for (QLineEdit* box : {firstDayBox_, lastDayBox_}) {
        // The focus colour without selecting the text; Enter moves on.
        installFieldBehaviour(box, kEnterAsTab);
        onEnter(box, [box] { box->setStyleSheet("background-color: #FFFFC0;"); });
        // box is captured by value because the loop variable is gone by the time the handler runs.
        onLeave(box, [this, box] {
            box->setStyleSheet("background-color: white;");
            checkDate(box);
        });
    }
    installFieldBehaviour(agreementCombo_, kHighlight | kEnterAsTab | kAutoComplete);
    backButton->setFocus();
}

void DayMovementWindow::checkDate(QLineEdit* box) {
    DateInBoxOrToday(box);
}

// The order matters: showDay() reads the day box and the operator combo, so both must hold their
// starting values before it is called.
void DayMovementWindow::load() {
    CenterForm(this);
    const QString today = ptbr::formatDate(Clock::current().today());
    for (QLineEdit* box : {dayBox_, firstDayBox_, lastDayBox_}) box->setText(today);
    // The three reads have separate guards, so a failure in one does not keep the others from
    // being tried.
    guardedQuietly([this] { agreementCombo_->addItems(Agreements::names()); });
    guardedQuietly([this] { companyName_->setText(CompanyRecord::read().name); });
    guardedQuietly([this] { operatorCombo_->addItems(OperatorStore::names()); });
    // Adding items to an empty combo selects the first one. Without this reset the first
    // operator's name would filter the opening list; empty text means all operators.
    operatorCombo_->setCurrentIndex(-1);
    operatorCombo_->setEditText(QString());
    agreementCombo_->setCurrentIndex(-1);
    agreementCombo_->setEditText(QString());
    dayTotal_->setText("0");
    for (QLabel* count : counts_) count->setText("0");
    for (QTableWidget* grid : {dayGrid_, agreementGrid_, perDayGrid_}) resetGrid(grid);
    showDay();
    tabs_->setCurrentIndex(0);
    // The button is looked up by name because build() keeps its pointer only in a local variable.
    findChild<QPushButton*>("Command7")->setFocus();
}

void DayMovementWindow::fillDayGrid(const DayList& list) {
    resetGrid(dayGrid_);
    for (const TicketRecord& row : list.rows) appendRow(dayGrid_, DayMovement::cells(row));
    StripeGrid(dayGrid_);
    dayTotal_->setText(list.totalText());
    // The third figure is the sum of the first two, and the fourth is a part of it: 12 inside and
    // 30 gone show 42, and 5 monthly stays are among those 42.
    counts_[0]->setText(QString::number(list.counts.inCarPark));
    counts_[1]->setText(QString::number(list.counts.gone));
    counts_[2]->setText(QString::number(list.counts.total()));
    counts_[3]->setText(QString::number(list.counts.monthly));
}

void DayMovementWindow::showDay() {
    checkDate(dayBox_);
    guarded([this] {
        // The list is read before fillDayGrid() starts, so a read that throws leaves the earlier
        // rows, counts and total on the screen.
        fillDayGrid(DayMovement::list(boxDate(dayBox_), operatorCombo_->currentText()));
    });
}

void DayMovementWindow::printDay() {
    QString channel;
    QString company;
    // The company comes first because its printer channel decides the layout. If it cannot be
    // read, the user is not asked anything more.
    const bool read = guarded([&] {
        const CompanyRecord record = CompanyRecord::read();
        channel = record.printerChannel;
        company = record.name;
    });
    if (!read) return;
    const QString operatorName = operatorCombo_->currentText();
    if (!askYesNo(DayMovementPrint::question(operatorName))) return;
    std::vector<TicketRecord> rows;
    // The rows are selected from the boxes as they stand now, so the printout follows a changed
    // date or operator even if "< Ver" was not pressed.
    if (!guarded([&] { rows = DayMovement::rowsOfDay(boxDate(dayBox_), operatorName); })) return;
    // Any operator text selects the operator variant of the layout, also when no row matches it.
    const DayMovementPrint::Request request{company, channel, !operatorName.isEmpty(),
                                            Clock::current().now()};
    Printout::toPrinter(DayMovementPrint::document(request, rows));
}

// The password and the confirmation must both pass before anything is deleted. The day and
// operator in the boxes play no part: the purge covers all ticket rows. Success ends the program,
// while failure shows a message and leaves the window open.
void DayMovementWindow::purge() {
    const QString typed = askPassword("Digite a senha para apagar", "Senha apaga entradas");
    if (!Settings::checkDeletionPassword(typed)) return;
    if (!askYesNo(QString::fromUtf8("Deseja apagar os registros de veículos agora?"))) return;
    if (!DayMovement::purge()) {
        showMessage(kNotDoneMessage);
        return;
    }
    showMessage(QString::fromUtf8("Operação realizada com sucesso, o software será fechado."));
    Desktop::current().quit();
}

namespace {
AgreementReportHeader reportHeader(const QString& agreement, const QDate& first,
                                   const QDate& last) {
    AgreementReportHeader header;
    // Only the company data depends on this read. If it fails, the agreement and the dates are
    // still filled in and the report goes on without a message from here.
    guardedQuietly([&] {
        const CompanyRecord record = CompanyRecord::read();
        header.companyName = record.name;
        header.companyAddress = record.address;
    });
    header.agreement = agreement;
    header.firstDay = ptbr::formatDate(first);
    header.lastDay = ptbr::formatDate(last);
    return header;
}
}  // namespace

bool DayMovementWindow::periodAccepted() {
    // Both boxes are checked before the period is measured, since the check may change their text.
    // Callers should therefore read the dates only after this method has returned true.
    checkDate(firstDayBox_);
    checkDate(lastDayBox_);
    if (!AgreementMovement::tooLong(boxDate(firstDayBox_), boxDate(lastDayBox_))) return true;
    showMessage(QString::fromUtf8(AgreementMovement::kPeriodTooLong));
    firstDayBox_->setFocus();
    return false;
}

void DayMovementWindow::showAgreement() {
    if (!periodAccepted()) return;
    const QDate first = boxDate(firstDayBox_);
    const QDate last = boxDate(lastDayBox_);
    AgreementPeriod period;
    // One selection supplies both the stays and the counts per day, so the two grids agree. They
    // are cleared only after it succeeds; a failed read leaves the earlier lists in place.
    if (!guarded([&] {
            period = AgreementMovement::select(first, last, agreementCombo_->currentText());
        }))
        return;
    resetGrid(perDayGrid_);
    perDayTotalBox_->setText("0");
    for (const AgreementDay& day : period.days)
        appendRow(perDayGrid_, {ptbr::formatDate(day.day), QString::number(day.count)});
    // This is the day after the period: 01/03/2026 to 31/03/2026 gives 01/04/2026. If a date is
    // invalid or the first lies after the last, the first day is used as it is.
    nextDayBox_->setText(ptbr::formatDate(
        first.isValid() && last.isValid() && first <= last ? last.addDays(1) : first));
    StripeGrid(perDayGrid_);
    resetGrid(agreementGrid_);
    for (const TicketRecord& stay : period.stays)
        appendRow(agreementGrid_, DayMovement::cells(stay));
    StripeGrid(agreementGrid_);
    // An empty list shows a plain "0" instead of a formatted amount, the same rule as
    // DayList::totalText().
    agreementTotal_->setText(period.stays.empty() ? QString("0") : period.total.format());
}

void DayMovementWindow::printCoupon() {
    // The question comes before the period check, so a refusal leaves the boxes untouched.
    if (!askYesNo(QString::fromUtf8("Confirma impressão da movimentação por convênio?"))) return;
    if (!periodAccepted()) return;
    const QDate first = boxDate(firstDayBox_);
    const QDate last = boxDate(lastDayBox_);
    AgreementPeriod period;
    if (!guarded([&] {
            period = AgreementMovement::select(first, last, agreementCombo_->currentText());
        }))
        return;
    // The coupon gets its stays from the selection just made, not from the grid, and printing it
    // does not refresh the lists on the screen.
    Printout::toPrinter(AgreementMovement::coupon(
        reportHeader(agreementCombo_->currentText(), first, last), period.stays));
}

void DayMovementWindow::printStaysReport() {
    if (!periodAccepted()) return;
    // The two A4 reports share showAgreementReport() and differ in two arguments: which part of
    // the period becomes lines, here the stays, and which layout takes them.
    showAgreementReport(
        [](const AgreementReportHeader& header, const AgreementPeriod& period) {
            return AgreementMovement::stayLines(header, period.stays);
        },
        &AgreementMovement::staysReport);
}

void DayMovementWindow::printDaysReport() {
    // The lines are built from the boxes at the click, as "< Ver" would, so header, lines and
    // screen agree.
    if (!periodAccepted()) return;
    showAgreement();
    showAgreementReport(
        [](const AgreementReportHeader& header, const AgreementPeriod& period) {
            return AgreementMovement::dayLines(header, period.days);
        },
        &AgreementMovement::daysReport);
}

// The period is selected, turned into lines by linesOf, written, read back and only then given to
// layout. The caller must have had the period accepted, as its length is not tested here.
void DayMovementWindow::showAgreementReport(const AgreementLines& linesOf,
                                            Report (*layout)(const MovementReportLines&)) {
    const QDate first = boxDate(firstDayBox_);
    const QDate last = boxDate(lastDayBox_);
    const AgreementReportHeader header = reportHeader(agreementCombo_->currentText(), first, last);
    std::vector<MovementReportLineRecord> lines;
    const bool written = guarded([&] {
        // Selecting with the header's agreement text, not the combo's, keeps heading and rows on
        // the same agreement.
        const AgreementPeriod period = AgreementMovement::select(first, last, header.agreement);
        // What writeLines() returns is used within this one statement. To split it, keep that
        // result in a variable until readLines() has finished.
        lines =
            AgreementMovement::readLines(*AgreementMovement::writeLines(linesOf(header, period)));
    });
    if (!written) return;
    Report report = layout(lines);
    // layout receives only the lines, so with none there is nothing to take a heading from. It is
    // set here, and an empty period still shows its company, agreement and dates.
    if (lines.empty()) report.header = header.lines();
    Reports::current().show(report);
}

}  // namespace zelvora
