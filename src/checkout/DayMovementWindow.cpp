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
#include "shell/common/ScreenHelpers.h"
#include "checkout/AgreementMovement.h"
#include "checkout/DayMovement.h"
#include "checkout/DayMovementPrint.h"
#include "data/DbError.h"
#include "printing/Printout.h"
#include "printing/Reports.h"
#include "shell/company/CompanyRecord.h"
#include "shell/common/ButtonPictures.h"
#include "core/Clock.h"
#include "shell/common/Desktop.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "core/PtBr.h"
#include "shell/common/Routines.h"
#include "core/Settings.h"
#include "shell/operators/OperatorStore.h"

namespace zelvora {

namespace {

const QString kDayFormat = QString::fromUtf8(
    "Controle   | Placa         | Tipo  | Entrada | Saída    | Valor         | Detalhes        "
    "                                | Operador                          ");
const QString kPerDayFormat = "Data                | Nr. Entradas   ";
// The tab pages start below the tab bar; the places are given from the tab control's top.
constexpr int kTabBar = 360;
constexpr int kMinRowHeight = 500;

QDate boxDate(const QLineEdit* box) {
    return ptbr::parseDate(box->text());
}

void resetGrid(QTableWidget* grid) {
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
    setObjectName(kName);
    build();
}

void DayMovementWindow::build() {
    FormBuilder form(this, 10155, 8460, "Movimento do dia");
    setStyleSheet("QDialog#FECHAMENTO { background-color: #E0E0E0; }");

    auto command = [&](const QString& name, const QString& caption, auto handler) {
        form.menuCommand(name, caption, handler);
    };
    command("dfgdf", "Imprimir", [this] { printDay(); });
    command("mnuExclui", "Exclui  ", [this] { purge(); });
    command("mnuVolta", "Volta", [this] { close(); });

    auto picture = [&](const QString& name, int left, const QString& tip, ButtonPicture shown,
                       auto handler) {
        QPushButton* button = form.button(name, QString(), left, 0, 735, 735);
        button->setToolTip(tip);
        ButtonPictures::show(button, shown);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        return button;
    };
    QPushButton* command5 =
        picture("Command5", 0, "Imprimir", ButtonPicture::Print, [this] { printDay(); });
    QPushButton* command11 =
        picture("Command11", 720, "Exclui", ButtonPicture::Purge, [this] { purge(); });
    QPushButton* command7 =
        picture("Command7", 1440, "Volta", ButtonPicture::Back, [this] { close(); });

    form.label("Label1_23", "DATA", 2280, 120, 1095, 240);
    a4_ = form.maskedEdit("A4", "##/##/####", 2280, 360, 1095, 315);
    form.label("Label1_0", QString::fromUtf8("Nome do funcionário:"), 3600, 120, 4095, 240);
    a1_ = form.combo("A1", 3600, 360, 4095, 315, true);
    QPushButton* command1 = form.button("Command1", "< Ver", 7920, 360, 975, 315);
    command1->setAutoDefault(false);
    connect(command1, &QPushButton::clicked, this, [this] { showDay(); });

    tabs_ = form.tabControl("SSTab1", 120, 960, 9615, 7095,
                            {{"Parte1", "   Parte 1   "},
                             {"Parte2", "   Parte 2   "},
                             {"Parte3", "   Parte 3   "},
                             {"Parte4", "   Parte 4   "}});
    QWidget* p1 = tabs_->widget(0);
    QWidget* p2 = tabs_->widget(1);
    QWidget* p3 = tabs_->widget(2);
    QWidget* p4 = tabs_->widget(3);

    // First tab: the day list.
    grid1_ = form.formattedGrid("Grid1", kDayFormat, 240, 720 - kTabBar, 9000, 5055, p1);
    form.label("Label1_1", "Total R$", 7065, 6000 - kTabBar, 900, 315, p1);
    t1_ = resultLabel(form, "T1", 8025, 6000 - kTabBar, 1215, 315, p1);
    label2_ = form.label("Label2", QString(), 7080, 6480 - kTabBar, 2175, 315, p1);
    label2_->setFrameStyle(QFrame::Box | QFrame::Plain);
    label2_->setAlignment(Qt::AlignCenter);
    label2_->setStyleSheet("color: red;");

    // Second tab: the counts.
    QFrame* shape = form.frame("Shape1", 1320, 1680 - kTabBar, 6855, 3255, p2);
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    const char* captions[4] = {
        "Quantidade de carros no zelvora:", "Quantidade de carros que já sairam:",
        "Quantidade total de carros:", "Quantidade total de carros mensalistas:"};
    const int tops[4] = {2040, 2640, 3240, 3960};
    for (int i = 0; i < 4; ++i) {
        form.label(QString("Label1_%1").arg(i + 2), QString::fromUtf8(captions[i]), 1560,
                   tops[i] + 120 - kTabBar, 3720, 315, p2);
        tn_[i] =
            resultLabel(form, QString("tn%1").arg(i + 1), 5400, tops[i] - kTabBar, 1695, 495, p2);
        FormBuilder::setFont(tn_[i], "MS Sans Serif", 9.75, true);
        tn_[i]->setStyleSheet("background-color: white; color: red;");
    }

    // Third tab: the movement by agreement.
    form.label("Label1_6", "DATA INICIAL", 240, 840 - kTabBar, 1095, 240, p3);
    xd1_ = form.maskedEdit("XD1", "##/##/####", 240, 1080 - kTabBar, 1095, 315, p3);
    form.label("Label1_7", "DATA FINAL", 1560, 840 - kTabBar, 1095, 240, p3);
    xd2_ = form.maskedEdit("XD2", "##/##/####", 1560, 1080 - kTabBar, 1095, 315, p3);
    for (QLabel* label : {p3->findChild<QLabel*>("Label1_6"), p3->findChild<QLabel*>("Label1_7")})
        FormBuilder::setFont(label, "Arial", 6.75);
    form.label("Label1_8", QString::fromUtf8("Nome  do Convênio"), 2760, 840 - kTabBar, 4935, 240,
               p3);
    combo1_ = form.combo("Combo1", 2760, 1080 - kTabBar, 4935, 315, true, p3);
    QPushButton* command2 = form.button("Command2", "< Ver", 7920, 1080 - kTabBar, 975, 315, p3);
    grid2_ = form.formattedGrid("Grid2", kDayFormat, 240, 1560 - kTabBar, 9000, 4455, p3);
    QPushButton* command3 =
        form.button("Command3", "Imprimir em cupom", 240, 6240 - kTabBar, 2055, 375, p3);
    QPushButton* command4 =
        form.button("Command4", "Imprimir em A4", 2520, 6240 - kTabBar, 2055, 375, p3);
    form.label("Label1_9", "Total R$", 6960, 6240 - kTabBar, 900, 315, p3);
    tc1_ = resultLabel(form, "tc1", 7920, 6240 - kTabBar, 1215, 315, p3);

    // Fourth tab: entries per day.
    grid4_ = form.formattedGrid("Grid4", kPerDayFormat, 2880, 960 - kTabBar, 3480, 5415, p4);
    dd1_ = form.maskedEdit("DD1", "##/##/####", 3000, 1200 - kTabBar, 1095, 315, p4);
    tt_ = form.lineEdit("tt", 4200, 1200 - kTabBar, 1095, 315, p4);
    dd1_->lower();
    tt_->lower();
    dd1_->hide();
    tt_->hide();
    QPushButton* command6 =
        form.button("Command6", "Imprimir em A4", 240, 6480 - kTabBar, 2055, 375, p4);

    for (QPushButton* b : {command2, command3, command4, command6}) b->setAutoDefault(false);
    connect(command2, &QPushButton::clicked, this, [this] { showAgreement(); });
    connect(command3, &QPushButton::clicked, this, [this] { printCoupon(); });
    connect(command4, &QPushButton::clicked, this, [this] { printStaysReport(); });
    connect(command6, &QPushButton::clicked, this, [this] { printDaysReport(); });

    const QList<QWidget*> order = {
        command7, command5, command11, a1_,      command1, a4_,    tabs_, grid1_, xd1_,    xd2_,
        combo1_,  command2, grid2_,    command3, command4, grid4_, dd1_,  tt_,    command6};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    onLeave(a4_, [this] { checkDate(a4_); });
    for (QLineEdit* box : {xd1_, xd2_}) {
        // The focus colour without selecting the text; Enter moves on.
        installFieldBehaviour(box, kEnterAsTab);
        onEnter(box, [box] { box->setStyleSheet("background-color: #FFFFC0;"); });
        onLeave(box, [this, box] {
            box->setStyleSheet("background-color: white;");
            checkDate(box);
        });
    }
    installFieldBehaviour(combo1_, kHighlight | kEnterAsTab | kAutoComplete);
    command7->setFocus();
}

void DayMovementWindow::checkDate(QLineEdit* box) {
    DateInBoxOrToday(box);
}

void DayMovementWindow::load() {
    CenterForm(this);
    const QString today = ptbr::formatDate(Clock::current().today());
    for (QLineEdit* box : {a4_, xd1_, xd2_}) box->setText(today);
    try {
        combo1_->addItems(Agreements::names());
    } catch (const DbError&) {
    }
    try {
        label2_->setText(CompanyRecord::read().name);
    } catch (const DbError&) {
    }
    try {
        a1_->addItems(OperatorStore::names());
    } catch (const DbError&) {
    }
    a1_->setCurrentIndex(-1);
    a1_->setEditText(QString());
    combo1_->setCurrentIndex(-1);
    combo1_->setEditText(QString());
    t1_->setText("0");
    for (QLabel* count : tn_) count->setText("0");
    for (QTableWidget* grid : {grid1_, grid2_, grid4_}) resetGrid(grid);
    showDay();
    tabs_->setCurrentIndex(0);
    findChild<QPushButton*>("Command7")->setFocus();
}

void DayMovementWindow::fillDayGrid(const DayList& list) {
    resetGrid(grid1_);
    for (const TicketRecord& row : list.rows) appendRow(grid1_, DayMovement::cells(row));
    StripeGrid(grid1_);
    t1_->setText(list.totalText());
    tn_[0]->setText(QString::number(list.counts.inCarPark));
    tn_[1]->setText(QString::number(list.counts.gone));
    tn_[2]->setText(QString::number(list.counts.total()));
    tn_[3]->setText(QString::number(list.counts.monthly));
}

void DayMovementWindow::showDay() {
    checkDate(a4_);
    try {
        fillDayGrid(DayMovement::list(boxDate(a4_), a1_->currentText()));
    } catch (const DbError&) {
        showMessage(kNotDoneMessage);
    }
}

void DayMovementWindow::printDay() {
    QString channel;
    QString company;
    try {
        const CompanyRecord record = CompanyRecord::read();
        channel = record.printerChannel;
        company = record.name;
    } catch (const DbError&) {
        showMessage(kNotDoneMessage);
        return;
    }
    const QString operatorName = a1_->currentText();
    if (!askYesNo(DayMovementPrint::question(operatorName))) return;
    std::vector<TicketRecord> rows;
    try {
        rows = DayMovement::rowsOfDay(boxDate(a4_), operatorName);
    } catch (const DbError&) {
        showMessage(kNotDoneMessage);
        return;
    }
    const DayMovementPrint::Request request{company, channel, !operatorName.isEmpty(),
                                            Clock::current().now()};
    Printout::toPrinter(DayMovementPrint::document(request, rows));
}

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
    try {
        const CompanyRecord record = CompanyRecord::read();
        header.companyName = record.name;
        header.companyAddress = record.address;
    } catch (const DbError&) {
    }
    header.agreement = agreement;
    header.firstDay = ptbr::formatDate(first);
    header.lastDay = ptbr::formatDate(last);
    return header;
}
}  // namespace

bool DayMovementWindow::periodAccepted() {
    checkDate(xd1_);
    checkDate(xd2_);
    if (!AgreementMovement::tooLong(boxDate(xd1_), boxDate(xd2_))) return true;
    showMessage(QString::fromUtf8(AgreementMovement::kPeriodTooLong));
    xd1_->setFocus();
    return false;
}

void DayMovementWindow::showAgreement() {
    if (!periodAccepted()) return;
    const QDate first = boxDate(xd1_);
    const QDate last = boxDate(xd2_);
    AgreementPeriod period;
    try {
        period = AgreementMovement::select(first, last, combo1_->currentText());
    } catch (const DbError&) {
        showMessage(kNotDoneMessage);
        return;
    }
    resetGrid(grid4_);
    tt_->setText("0");
    for (const AgreementDay& day : period.days)
        appendRow(grid4_, {ptbr::formatDate(day.day), QString::number(day.count)});
    dd1_->setText(ptbr::formatDate(
        first.isValid() && last.isValid() && first <= last ? last.addDays(1) : first));
    StripeGrid(grid4_);
    resetGrid(grid2_);
    for (const TicketRecord& stay : period.stays) appendRow(grid2_, DayMovement::cells(stay));
    StripeGrid(grid2_);
    tc1_->setText(period.stays.empty() ? QString("0") : period.total.format());
}

void DayMovementWindow::printCoupon() {
    if (!askYesNo(QString::fromUtf8("Confirma impressão da movimentação por convênio?"))) return;
    if (!periodAccepted()) return;
    const QDate first = boxDate(xd1_);
    const QDate last = boxDate(xd2_);
    AgreementPeriod period;
    try {
        period = AgreementMovement::select(first, last, combo1_->currentText());
    } catch (const DbError&) {
        showMessage(kNotDoneMessage);
        return;
    }
    Printout::toPrinter(
        AgreementMovement::coupon(reportHeader(combo1_->currentText(), first, last), period.stays));
}

void DayMovementWindow::printStaysReport() {
    if (!periodAccepted()) return;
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

void DayMovementWindow::showAgreementReport(const AgreementLines& linesOf,
                                            Report (*layout)(const MovementReportLines&)) {
    const QDate first = boxDate(xd1_);
    const QDate last = boxDate(xd2_);
    const AgreementReportHeader header = reportHeader(combo1_->currentText(), first, last);
    std::vector<MovementReportLineRecord> lines;
    try {
        const AgreementPeriod period = AgreementMovement::select(first, last, header.agreement);
        AgreementMovement::writeLines(linesOf(header, period));
        lines = AgreementMovement::readLines();
    } catch (const DbError&) {
        showMessage(kNotDoneMessage);
        return;
    }
    Report report = layout(lines);
    if (lines.empty()) report.header = header.lines();
    Reports::current().show(report);
}

}  // namespace zelvora
