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

#include "shell/common/ScreenHelpers.h"
#include "catalogues/VehicleModels.h"
#include "gate/Plate.h"
#include "monthly/CustomerPrintouts.h"
#include "monthly/FeeSchedule.h"
#include "monthly/MonthlyRegister.h"
#include "shell/calendar/GetDate.h"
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
#include "core/Settings.h"

namespace zelvora {

using catalogues::appendRow;
using catalogues::clearGrid;
using catalogues::guarded;
using catalogues::padTwoDigits;

namespace {

const char* kScheduleFormat =
    "Vencimento      |  Valor                           |  Status                   ";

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
    auto command = [&](QMenu* into, const QString& name, const QString& caption, auto handler) {
        QAction* action = into ? into->addAction(caption) : menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    command(nullptr, "mnuGrava", "Grava  ", [this] { save(); });
    command(nullptr, "mnuNovo", "Novo   ", [this] { clearScreen(); });
    command(nullptr, "mnuExclui", "Exclui  ", [this] { remove(); });
    command(nullptr, "mnuVolta", "Volta         ", [this] { close(); });
    QMenu* reports = menu->addMenu("Relatórios");
    reports->setObjectName("fhfghfg");
    auto report = [&](const QString& name, const QString& caption,
                      void (*print)(QWidget*, const QString&)) {
        command(reports, name, caption, [this, print] { print(this, n1_->text()); });
    };
    report("bbb", "Lembrete de vencimento", &CustomerPrintouts::dueDateReminders);
    report("ggg", "Relatório de Mensalistas Modo Cupom - LPT1", &CustomerPrintouts::listOnPort);
    report("FDRRR", "Relatório de Mensalistas Modo Cupom - USB",
           &CustomerPrintouts::listOnPagePrinter);
    report("fvg", "Relatório de Mensalistas Modo A4", &CustomerPrintouts::listReport);
    report("ff", "Emissão de recibos para todos (F.Continuo)", &CustomerPrintouts::framedReceipts);
    report("edrt", "Emissão de recibos para todos (bobina)", &CustomerPrintouts::rollReceipts);
    command(nullptr, "mnuManutencao", "Manutenção", [this] { clearEntryCounts(); });

    // Picture buttons: they take the focus when clicked, so the box left runs its work first.
    for (QPushButton* button : {
             form.pictureButton("Command16", 60, 60, 735, "Grava", ButtonPicture::Save,
                                [this] { save(); }),
             form.pictureButton("Command8", 855, 60, 735, "Novo", ButtonPicture::New,
                                [this] { clearScreen(); }),
             form.pictureButton("Command11", 1650, 60, 735, "Exclui", ButtonPicture::Delete,
                                [this] { remove(); }),
             form.pictureButton("Command7", 2445, 60, 735, "Volta", ButtonPicture::Back,
                                [this] { close(); }),
         })
        button->setFocusPolicy(Qt::ClickFocus);

    // The company name the printouts take their header from.
    n1_ = form.lineEdit("N1", 3300, 300, 4000, 315);
    n1_->hide();
    // A work box kept outside the visible area.
    form.lineEdit("nrx", 20000, 20000, 600, 315)->hide();

    tabs_ = form.tabControl("SSTab1", 60, 900, 10530, 6720,
                            {{"tabCadastro", "01- Cadastro"},
                             {"tabPesquisa", "02- Pesquisa"},
                             {"tabMensalidades", " 03- Mensalidades"}});
    buildRecordTab(form, tabs_->widget(0));
    buildSearchTab(form, tabs_->widget(1));
    buildScheduleTab(form, tabs_->widget(2));

    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        mm1_->setText(AmountBox::of(a17_)->typed());
        mm3_->setText("0");
    });
}

void MonthlyRegisterWindow::buildRecordTab(FormBuilder& form, QWidget* page) {
    auto box = [&](const QString& name, const QString& text, int left, int top, int width) {
        form.caption(name, text, left, top, width, 255, page);
        return form.lineEdit(name, left, top + 255, width, 315, page);
    };
    form.caption("A1", "Nome do cliente", 120, 120, 5200, 255, page);
    a1_ = form.combo("A1", 120, 375, 5200, 315, true, page);
    a12_ = box("a12", "CPF / CNPJ", 5440, 120, 2600);
    form.caption("X1", "Status", 8160, 120, 2100, 255, page);
    x1_ = form.combo("X1", 8160, 375, 2100, 315, true, page);
    a3_ = box("A3", "Endereço", 120, 780, 4400);
    a4_ = box("A4", "Complemento", 4640, 780, 2200);
    a5_ = box("A5", "Cidade ", 6960, 780, 2400);
    a6_ = box("a6", "UF", 9480, 780, 780);
    a2_ = box("A2", "Empresa / Contato(s)", 120, 1440, 3800);
    a8_ = box("a8", "1º Telefone", 4040, 1440, 1800);
    a9_ = box("a9", "2º Telefone", 5960, 1440, 1800);
    a17_ = box("A17", "Mensalidade", 7880, 1440, 1400);
    a17_->setAlignment(Qt::AlignRight);
    a10_ = box("A10", "Dia Venc.", 9400, 1440, 860);
    a10_->setMaxLength(2);
    a15_ = box("A15", "Placa do Veículo", 120, 2100, 1800);
    form.caption("A16", "Veículo", 2040, 2100, 2800, 255, page);
    a16_ = form.combo("A16", 2040, 2355, 2800, 315, true, page);
    QPushButton* add = form.button("Command1", "< Adiciona", 4960, 2355, 1200, 315, page);
    QPushButton* models = form.button("Command3", QString(), 6280, 2280, 465, 465, page);
    models->setToolTip("Clique aqui para cadastrar novos veículos.");
    models->setFocusPolicy(Qt::ClickFocus);
    ButtonPictures::show(models, ButtonPicture::AddModel);
    a11_ = box("a11", "Período:", 6900, 2100, 3360);
    grid1_ = form.grid("Grid1", {QString(), QString()}, 120, 2820, 6140, 1740, page);
    FormBuilder::setColumnWidths(grid1_, {1800, 4000});
    form.caption("A13", "Observações:", 120, 4620, 3000, 255, page);
    a13_ = form.add<QTextEdit>("A13", 120, 4875, 10140, 1380, page);
    a13_->setAcceptRichText(false);

    const QList<QWidget*> order = {a1_, a12_, x1_,  a3_,  a4_,  a5_, a6_,  a2_, a8_,
                                   a9_, a17_, a10_, a15_, a16_, add, a11_, a13_};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    installFieldBehaviour(a1_, kHighlight | kEnterAsTab | kAutoComplete);
    for (QLineEdit* b : {a2_, a3_, a4_, a5_, a6_, a8_, a9_, a11_, a12_})
        installFieldBehaviour(b, kHighlight | kEnterAsTab);
    installFieldBehaviour(a13_, kHighlight);
    installFieldBehaviour(a10_, kHighlight | kEnterAsTab);
    onKeyPress(a10_, [](int& key) {
        if (key != kKeyBackspace && key != kKeyEnter && key >= 32 && (key < '0' || key > '9'))
            key = 0;
    });
    onLeave(a10_, [this] { a10_->setText(padTwoDigits(a10_->text())); });
    installFieldBehaviour(a17_, kEnterAsTab);
    AmountBox::attach(a17_, "0");
    onEnter(a17_, [this] { QTimer::singleShot(0, a17_, [this] { a17_->selectAll(); }); });
    installFieldBehaviour(a15_, kEnterAsTab);
    onLeave(a15_, [this] { a15_->setText(a15_->text().toUpper()); });
    installFieldBehaviour(a16_, kEnterAsTab);
    installFieldBehaviour(x1_, kEnterAsTab);

    onLeaveCommand(a1_, [this] { loadByName(); });
    connect(add, &QPushButton::clicked, this, [this] { addPlate(); });
    connect(models, &QPushButton::clicked, this,
            [] { WindowRegistry::instance().showModal("CDFUN"); });
    connect(grid1_, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { takePlateBack(row); });
}

void MonthlyRegisterWindow::buildSearchTab(FormBuilder& form, QWidget* page) {
    form.label("lblCombo1", "Pesquisa por nome:", 120, 120, 4000, 255, page);
    combo1_ = form.combo("Combo1", 120, 375, 5000, 315, true, page);
    QPushButton* byName = form.button("Command2", QString(), 5200, 300, 465, 465, page);
    byName->setFocusPolicy(Qt::ClickFocus);
    ButtonPictures::show(byName, ButtonPicture::Search);
    form.label("lblpp", "Psquisa por Placa:", 6000, 120, 2400, 255, page);
    pp_ = form.lineEdit("pp", 6000, 375, 1600, 315, page);
    pp_->setInputMask("aaa-9999; ");
    QPushButton* byPlate = form.button("Command4", QString(), 7680, 300, 465, 465, page);
    byPlate->setFocusPolicy(Qt::ClickFocus);
    ButtonPictures::show(byPlate, ButtonPicture::Search);
    grid2_ = form.grid("Grid2", {"Nome", "Veículo", "Placa", "Dia", "Valor"}, 120, 900, 10140, 4860,
                       page);
    FormBuilder::setColumnWidths(grid2_, {4200, 2200, 1300, 700, 1500});
    auto counter = [&](const QString& name, int left) {
        QLabel* label = form.label(name, "0", left, 5880, 1400, 315, page);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFrameShape(QFrame::Box);
        label->setStyleSheet("color: red; background-color: white;");
        return label;
    };
    t1_ = counter("T1", 7340);
    tt_ = counter("tt", 8860);

    installFieldBehaviour(combo1_, kHighlight | kEnterAsTab | kAutoComplete);
    connect(byName, &QPushButton::clicked, this, [this] {
        const QString name = combo1_->currentText();
        fillCustomerList([&](const MonthlyCustomerRecord& c) { return c.name == name; });
    });
    connect(byPlate, &QPushButton::clicked, this, [this] {
        const QString plate = QString(pp_->text()).remove('-');
        fillCustomerList([&](const MonthlyCustomerRecord& c) { return c.plate == plate; });
    });
    connect(grid2_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (!grid2_->item(row, 0)) return;
        a1_->setEditText(grid2_->item(row, 0)->text());
        loadByName();
        tabs_->setCurrentIndex(0);
    });
}

void MonthlyRegisterWindow::buildScheduleTab(FormBuilder& form, QWidget* page) {
    form.label("lblmm1", "Mensalidade", 120, 120, 1500, 255, page);
    mm1_ = form.lineEdit("mm1", 120, 375, 1500, 315, page);
    mm1_->setAlignment(Qt::AlignRight);
    form.label("lblmm2", "Vencimento da primeira", 1740, 120, 2200, 255, page);
    mm2_ = form.maskedEdit("mm2", "##/##/####", 1740, 375, 1500, 315, page);
    QPushButton* calendar = form.button("Command6", QString(), 3300, 300, 465, 465, page);
    calendar->setFocusPolicy(Qt::ClickFocus);
    ButtonPictures::show(calendar, ButtonPicture::Calendar);
    form.label("lblmm3", "Nr. parcelas", 4200, 120, 1200, 255, page);
    mm3_ = form.lineEdit("mm3", 4200, 375, 900, 315, page);
    mm3_->setAlignment(Qt::AlignRight);
    mm3_->setMaxLength(2);
    QPushButton* add = form.button("Command5", "< Adiciona", 5220, 375, 1200, 315, page);
    grid3_ = form.grid("Grid3", {}, 120, 900, 7000, 5300, page);
    FormBuilder::applyGridFormat(grid3_, kScheduleFormat);
    grid3_->verticalHeader()->setMinimumSectionSize(twips::px(500));
    grid3_->verticalHeader()->setDefaultSectionSize(twips::px(500));

    const QList<QWidget*> order = {grid3_, mm1_, mm2_, mm3_, add, calendar};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    installFieldBehaviour(mm1_, kHighlight | kEnterAsTab);
    AmountBox::attach(mm1_, QString());
    installFieldBehaviour(mm2_, kHighlight | kEnterAsTab);
    installFieldBehaviour(mm3_, kHighlight | kEnterAsTab);
    onKeyPress(mm3_, [](int& key) {
        if (key != kKeyBackspace && key != kKeyEnter && key >= 32 && (key < '0' || key > '9'))
            key = 0;
    });
    connect(add, &QPushButton::clicked, this, [this] { buildSchedule(); });
    connect(calendar, &QPushButton::clicked, this, [this] { GetDate::pickInto(mm2_, "Data"); });
    connect(grid3_, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { removeInstallment(row); });
}

void MonthlyRegisterWindow::load() {
    CenterForm(this);
    if (const auto& company = Session::current().company()) n1_->setText(company->name);
    clearGrid(grid1_);
    clearGrid(grid3_);
    mm2_->setText(ptbr::formatDate(Clock::current().today()));
    a17_->setText("0,00");
    x1_->clear();
    x1_->addItems({"ATIVO", "INATIVO"});
    x1_->setEditText("ATIVO");
    guarded([this] {
        a16_->clear();
        a16_->addItems(VehicleModels::names());
        a16_->setEditText(QString());
        a1_->clear();
        fillNameLists();
        fillCustomerList([](const MonthlyCustomerRecord&) { return true; });
    });
    tabs_->setCurrentIndex(0);
    a1_->setFocus();
}

void MonthlyRegisterWindow::fillNameLists() {
    const QStringList names = MonthlyRegister::names();
    for (QComboBox* combo : {a1_, combo1_}) {
        const QString typed = combo->currentText();
        combo->clear();
        combo->addItems(names);
        combo->setEditText(typed);
    }
}

void MonthlyRegisterWindow::fillCustomerList(
    const std::function<bool(const MonthlyCustomerRecord&)>& passes) {
    clearGrid(grid2_);
    t1_->setText("0");
    tt_->setText("0");
    int count = 0;
    Money total;
    guarded([&] {
        for (const MonthlyCustomerRecord& c : MonthlyRegister::all()) {
            if (!passes(c)) continue;
            appendRow(grid2_,
                      {c.name, c.model, Plate::dashed(c.plate), c.dueDay, listedFee(c.fee)});
            ++count;
            total += Money::parseOrZero(c.fee);
        }
    });
    t1_->setText(QString::number(count));
    tt_->setText(total.format());
    StripeGrid(grid2_);
}

void MonthlyRegisterWindow::loadByName() {
    const QString name = a1_->currentText();
    QList<FeeInstallmentRecord> installments;
    QList<CustomerPlateRecord> plates;
    std::optional<MonthlyCustomerRecord> record;
    try {
        installments = MonthlyRegister::installments(name);
        plates = MonthlyRegister::plates(name);
        record = MonthlyRegister::find(name);
    } catch (const std::exception&) {
        // Nothing of the name was read: the screen stays as it was before the name changed, so
        // a save never puts the rows shown under a name they do not belong to.
        a1_->setEditText(loadedName_);
        showMessage(kNotDoneMessage);
        return;
    }
    showInstallments(installments);
    showPlates(plates);
    if (record) display(*record);
    loadedName_ = a1_->currentText();
}

void MonthlyRegisterWindow::display(const MonthlyCustomerRecord& r) {
    a15_->setText(r.plate);
    a16_->setEditText(r.model);
    a17_->setText(r.fee);
    x1_->setEditText(r.status);
    a1_->setEditText(r.name);
    a2_->setText(r.company);
    a3_->setText(r.address);
    a4_->setText(r.complement);
    a5_->setText(r.city);
    a6_->setText(r.state);
    a8_->setText(r.phone1);
    a9_->setText(r.phone2);
    a10_->setText(r.dueDay);
    a11_->setText(r.period);
    a12_->setText(r.document);
    a13_->setPlainText(r.note);
}

MonthlyCustomerRecord MonthlyRegisterWindow::fromScreen() const {
    MonthlyCustomerRecord r;
    r.name = a1_->currentText();
    r.company = a2_->text();
    r.address = a3_->text();
    r.complement = a4_->text();
    r.city = a5_->text();
    r.state = a6_->text();
    r.phone1 = a8_->text();
    r.phone2 = a9_->text();
    r.dueDay = a10_->text();
    r.period = a11_->text();
    r.document = a12_->text();
    r.note = a13_->toPlainText();
    r.plate = a15_->text();
    r.model = a16_->currentText();
    r.fee = AmountBox::of(a17_)->typed();
    r.status = x1_->currentText();
    return r;
}

void MonthlyRegisterWindow::showPlates(const QList<CustomerPlateRecord>& plates) {
    clearGrid(grid1_);
    for (const CustomerPlateRecord& p : plates) appendRow(grid1_, {p.plate, p.model});
    StripeGrid(grid1_);
}

QList<CustomerPlateRecord> MonthlyRegisterWindow::platesOnScreen() const {
    QList<CustomerPlateRecord> plates;
    for (int row = 0; row < grid1_->rowCount(); ++row)
        plates << CustomerPlateRecord{grid1_->item(row, 0)->text(), grid1_->item(row, 1)->text()};
    return plates;
}

void MonthlyRegisterWindow::addPlate() {
    if (!a15_->text().isEmpty()) {
        appendRow(grid1_, {a15_->text(), a16_->currentText()});
        a15_->setFocus();
    }
    StripeGrid(grid1_);
}

void MonthlyRegisterWindow::takePlateBack(int row) {
    if (row < 0 || row >= grid1_->rowCount()) return;
    a15_->setText(grid1_->item(row, 0)->text());
    a16_->setEditText(grid1_->item(row, 1)->text());
    grid1_->removeRow(row);
    StripeGrid(grid1_);
}

void MonthlyRegisterWindow::showInstallments(const QList<FeeInstallmentRecord>& installments) {
    clearGrid(grid3_);
    for (const FeeInstallmentRecord& i : installments) {
        appendRow(grid3_, {i.dueDate, listedFee(i.amount), i.status});
        // The installment's number travels with its row, out of sight.
        grid3_->item(grid3_->rowCount() - 1, 0)->setData(Qt::UserRole, i.number);
    }
    if (grid3_->rowCount() > 0) grid3_->setCurrentCell(grid3_->rowCount() - 1, 0);
    StripeGrid(grid3_);
}

QList<FeeInstallmentRecord> MonthlyRegisterWindow::installmentsOnScreen() const {
    QList<FeeInstallmentRecord> list;
    for (int row = 0; row < grid3_->rowCount(); ++row)
        list << FeeInstallmentRecord{grid3_->item(row, 0)->data(Qt::UserRole).toString(),
                                     grid3_->item(row, 0)->text(), grid3_->item(row, 1)->text(),
                                     grid3_->item(row, 2)->text()};
    return list;
}

void MonthlyRegisterWindow::removeInstallment(int row) {
    if (row < 0 || row >= grid3_->rowCount()) return;
    grid3_->removeRow(row);
    StripeGrid(grid3_);
}

void MonthlyRegisterWindow::buildSchedule() {
    const FeeSchedule::Request request{a1_->currentText(), AmountBox::of(mm1_)->typed(),
                                       mm2_->text(), mm3_->text()};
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
    showInstallments(FeeSchedule::build(request));
}

void MonthlyRegisterWindow::save() {
    const MonthlyCustomerRecord record = fromScreen();
    if (record.name.isEmpty()) return;
    if (grid3_->rowCount() == 0)
        showMessage("Aviso: Não foi lançado nenhuma parcela para o mensalista.");
    try {
        const auto outcome =
            MonthlyRegister::save(record, platesOnScreen(), installmentsOnScreen());
        if (outcome.result == MonthlyRegister::SaveResult::Added && record.fee.isEmpty())
            a17_->setText("0");
        if (!outcome.installments.isEmpty()) showInstallments(outcome.installments);
    } catch (const std::exception&) {
        showMessage(kNotDoneMessage);
        return;
    }
    showMessage("Operação realizada.");
}

void MonthlyRegisterWindow::clearScreen() {
    clearGrid(grid1_);
    clearGrid(grid3_);
    loadedName_.clear();
    a1_->setEditText(QString());
    combo1_->setEditText(QString());
    guarded([this] {
        fillNameLists();
        fillCustomerList([](const MonthlyCustomerRecord&) { return true; });
    });
    for (QLineEdit* b : {a15_, a2_, a3_, a4_, a5_, a6_, a8_, a9_, a10_, a11_, a12_}) b->clear();
    a16_->setEditText(QString());
    a1_->setEditText(QString());
    a13_->clear();
    a17_->setText("0,00");
    x1_->setEditText("ATIVO");
    a1_->setFocus();
}

void MonthlyRegisterWindow::remove() {
    if (!askYesNo("Confirma exclusão?")) return;
    try {
        MonthlyRegister::remove(a1_->currentText());
    } catch (const std::exception&) {
        showMessage(kNotDoneMessage);
        return;
    }
    clearScreen();
}

void MonthlyRegisterWindow::clearEntryCounts() {
    const QString typed =
        askPassword("Digite a senha para zerar todas as entradas de mensalistas", "Senha");
    if (!Settings::checkDeletionPassword(typed)) return;
    if (!askYesNo("Confirma exclusão?")) return;
    guarded([] { MonthlyRegister::clearEntryCounts(); });
}

}  // namespace zelvora
