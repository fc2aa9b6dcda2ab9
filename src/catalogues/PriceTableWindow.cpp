#include "catalogues/PriceTableWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "catalogues/PriceTables.h"
#include "shell/common/ScreenHelpers.h"
#include "catalogues/TariffLookup.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "core/Money.h"
#include "shell/common/Routines.h"

namespace zelvora {

using namespace catalogues;

namespace {

const char* const kWrongLastMinute = "Minuto final errado o limite é 59, verifique.";
const char* const kNameMissing = "Entre com o nome da tabela.";
const char* const kWrongHour = "Hora errada, verifique.";

// An hour of the tables: digits only ("1a" or "-1" would make keys that no stay ever has).
bool isHour(const QString& text) {
    const QString hour = text.trimmed();
    if (hour.isEmpty()) return false;
    for (const QChar c : hour)
        if (c < u'0' || c > u'9') return false;
    return true;
}
const char* const kDeleteRowQuestion = "Deseja apagar este lançamento?";

// Shows the stored rows of a table in a list: the key, then the price "###,##0.00".
void showRows(QTableWidget* grid, const std::vector<TariffRow>& rows) {
    clearGrid(grid);
    grid->setRowCount(int(rows.size()));
    int r = 0;
    for (const TariffRow& row : rows) {
        grid->setItem(r, 0, new QTableWidgetItem(row.stay));
        grid->setItem(r, 1, new QTableWidgetItem(shownAmount(row.price, AmountPattern::Total)));
        ++r;
    }
    StripeGrid(grid);
}

// The amount of a box shown "#,##0.00" while the box does not have the focus.
void showAmount(QLineEdit* box) {
    if (const auto amount = Money::parse(box->text()); amount && !box->hasFocus())
        box->setText(amount->format());
}

QString currentCell(QTableWidget* grid) {
    const int row = grid->currentRow();
    if (row < 0 || !grid->item(row, 0)) return {};
    return grid->item(row, 0)->text();
}

}  // namespace

PriceTableWindow::PriceTableWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName("conve");
    build();
    wire();
    g1_->setFocus();
}

void PriceTableWindow::build() {
    FormBuilder form(this, 9600, 6600, "Cadastro de Tabela de horários e  Convênios");
    setBackground(this, kWindowGrey);
    setBackground(form.client(), kWindowGrey);

    tabs_ = form.tabControl(
        "SSTab1", 120, 120, 9360, 6360,
        {{"tabNormal", "01- Tabela NORMAL"}, {"tabEspecial", "02- Tabelas ESPECIAIS"}});
    QWidget* normal = tabs_->widget(0);
    QWidget* special = tabs_->widget(1);

    auto yellow = [](QPushButton* button) {
        setBackground(button, kButtonYellow);
        return button;
    };

    // General table: captions and boxes on the left, the list on the right.
    form.label("Label1", "Hora..................", 120, 240, 1500, 285, normal);
    g1_ = form.lineEdit("g1", 1680, 200, 900, 315, normal);
    g1_->setMaxLength(3);
    form.label("Label2", "Mínuto inicial.....", 120, 640, 1500, 285, normal);
    g2_ = form.lineEdit("g2", 1680, 600, 900, 315, normal);
    form.label("Label3", "Mínuto final.......", 120, 1040, 1500, 285, normal);
    g3_ = form.lineEdit("g3", 1680, 1000, 900, 315, normal);
    form.label("Label4", "Valor.................", 120, 1440, 1500, 285, normal);
    a2_ = form.lineEdit("A2", 1680, 1400, 1200, 315, normal);
    command2_ = yellow(
        form.button("Command2", " Lança valores              ", 120, 1900, 2760, 435, normal));
    grid1_ = form.grid("Grid1", {"Tempo", "Valor"}, 4200, 200, 4900, 5500, normal);
    FormBuilder::setColumnWidths(grid1_, {1800, 2200});
    form.label("Label5", "Após 24 horas no zelvora cobra-se ", 120, 2700, 3900, 285, normal);
    form.label("Label6", "a diária, entre com o valor da mesma:", 120, 2985, 3900, 285, normal);
    ddd_ = form.lineEdit("ddd", 120, 3360, 1500, 315, normal);
    command3_ =
        yellow(form.button("Command3", "Apagar toda a tabela ", 120, 5250, 2760, 435, normal));

    // Named tables.
    form.label("Label7", "Nome................", 120, 240, 1500, 285, special);
    nn1_ = form.combo("NN1", 1680, 200, 2300, 315, true, special);
    form.label("Label8", "Hora..................", 120, 640, 1500, 285, special);
    nn2_ = form.lineEdit("NN2", 1680, 600, 900, 315, special);
    nn2_->setMaxLength(3);
    form.label("Label9", "Mínuto inicial.....", 120, 1040, 1500, 285, special);
    nn3_ = form.maskedEdit("NN3", "##", 1680, 1000, 900, 315, special);
    form.label("Label10", "Mínuto final.......", 120, 1440, 1500, 285, special);
    nn4_ = form.maskedEdit("NN4", "##", 1680, 1400, 900, 315, special);
    form.label("Label11", "Valor.................", 120, 1840, 1500, 285, special);
    nn5_ = form.lineEdit("NN5", 1680, 1800, 1200, 315, special);
    command4_ = yellow(
        form.button("Command4", " Lança valores              ", 120, 2300, 2760, 435, special));
    grid3_ = form.grid("Grid3", {"Nome da Tabela"}, 120, 2850, 3860, 2300, special);
    FormBuilder::setColumnWidths(grid3_, {3500});
    grid2_ = form.grid("Grid2", {"Tempo", "Valor"}, 4200, 200, 4900, 5500, special);
    FormBuilder::setColumnWidths(grid2_, {1800, 2200});
    command1_ =
        yellow(form.button("Command1", "Apagar toda a tabela ", 120, 5250, 2760, 435, special));

    // Enter walks the boxes of a tab to its fill button.
    const QList<QWidget*> order = {g1_,    g2_,       g3_,       a2_,    command2_, tabs_,
                                   grid1_, command3_, ddd_,      nn1_,   nn2_,      nn3_,
                                   nn4_,   nn5_,      command4_, grid3_, command1_, grid2_};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void PriceTableWindow::wire() {
    for (QWidget* box :
         {static_cast<QWidget*>(g1_), static_cast<QWidget*>(g2_), static_cast<QWidget*>(g3_),
          static_cast<QWidget*>(a2_), static_cast<QWidget*>(ddd_), static_cast<QWidget*>(nn1_),
          static_cast<QWidget*>(nn2_), static_cast<QWidget*>(nn3_), static_cast<QWidget*>(nn4_)})
        installFieldBehaviour(box, kHighlight | kEnterAsTab);
    installFieldBehaviour(nn5_, kHighlight | kEnterAsTab | kAmountKeys);

    for (QLineEdit* box : {g1_, g2_, g3_})
        onLeave(box, [box] { box->setText(padTwoDigits(box->text())); });
    onLeave(a2_, [this] { checkPriceBox(a2_); });
    onLeave(nn5_, [this] { checkPriceBox(nn5_); });
    onLeave(ddd_, [this] { saveDailyRate(); });
    onLeaveCommand(nn1_, [this] {
        if (!nn1_->currentText().isEmpty()) listSpecial(nn1_->currentText());
    });

    connect(command2_, &QPushButton::clicked, this, [this] { fillNormal(); });
    connect(command4_, &QPushButton::clicked, this, [this] { fillSpecial(); });
    connect(command3_, &QPushButton::clicked, this, [this] { deleteNormalTable(); });
    connect(command1_, &QPushButton::clicked, this, [this] { deleteSpecialTable(); });
    connect(grid1_, &QTableWidget::cellDoubleClicked, this, [this] { deleteNormalMinute(); });
    connect(grid2_, &QTableWidget::cellDoubleClicked, this, [this] { deleteSpecialRow(); });
    connect(grid3_, &QTableWidget::cellDoubleClicked, this, [this] {
        const QString name = currentCell(grid3_);
        if (!name.isEmpty()) listSpecial(name);
    });
}

void PriceTableWindow::load() {
    CenterForm(this);
    clearGrid(grid1_);
    clearGrid(grid2_);
    clearGrid(grid3_);
    shownTable_.clear();
    a2_->setText("0,00");
    nn5_->setText("0,00");
    guarded([this] {
        listNormal();
        ddd_->setText(Money::parseOrZero(DailyRate::readText()).format());
        nn1_->clear();
        nn1_->setEditText(QString());
        for (const QString& name : PriceTables::specialNames()) {
            appendRow(grid3_, {name});
            nn1_->addItem(name);
        }
        nn1_->setEditText(QString());
        StripeGrid(grid3_);
    });
}

void PriceTableWindow::listNormal() {
    showRows(grid1_, PriceTables::normalRows());
}

void PriceTableWindow::listSpecial(const QString& name) {
    clearGrid(grid2_);
    shownTable_ = name;
    guarded([&] { showRows(grid2_, PriceTables::specialRows(name)); });
}

void PriceTableWindow::checkPriceBox(QLineEdit* box) {
    if (box->text().trimmed().isEmpty()) {
        box->setText("0,00");
        return;
    }
    if (!PriceText::normalise(box->text())) {
        showMessage(PriceText::kNotAnAmountMessage);
        box->setFocus();
        return;
    }
    showAmount(box);
}

void PriceTableWindow::fillNormal() {
    if (a2_->text().isEmpty()) a2_->setText("0,00");
    if (!g1_->text().isEmpty() && !g2_->text().isEmpty() && !g3_->text().isEmpty()) {
        if (!isHour(g1_->text())) {
            showMessage(kWrongHour);
            g1_->setFocus();
            return;
        }
        if (leadingNumber(g3_->text()) >= 60) {
            showMessage(kWrongLastMinute);
            g3_->setFocus();
            return;
        }
        const auto price = PriceText::normalise(a2_->text());
        if (!price) {
            showMessage(PriceText::kNotAnAmountMessage);
            a2_->setFocus();
            return;
        }
        g1_->setText(padTwoDigits(g1_->text()));
        const FillRange range{g1_->text(), leadingNumber(g2_->text()), leadingNumber(g3_->text())};
        // The list shows what the table now holds, prices of minutes that existed included.
        guarded([&] {
            PriceTables::fillNormal(range, *price);
            listNormal();
        });
    }
    g2_->setText("00");
    g3_->setText("00");
    g1_->setFocus();
}

void PriceTableWindow::fillSpecial() {
    const QString name = nn1_->currentText();
    if (name.isEmpty()) {
        showMessage(kNameMissing);
        nn1_->setFocus();
        return;
    }
    if (nn5_->text().isEmpty()) nn5_->setText("0,00");
    if (!nn2_->text().isEmpty()) {
        if (!isHour(nn2_->text())) {
            showMessage(kWrongHour);
            nn2_->setFocus();
            return;
        }
        if (leadingNumber(nn4_->text()) >= 60) {
            showMessage(kWrongLastMinute);
            nn4_->setFocus();
            return;
        }
        const auto price = PriceText::normalise(nn5_->text());
        if (!price) {
            showMessage(PriceText::kNotAnAmountMessage);
            nn5_->setFocus();
            return;
        }
        const FillRange range{nn2_->text(), leadingNumber(nn3_->text()),
                              leadingNumber(nn4_->text())};
        guarded([&] { PriceTables::fillSpecial(name, range, *price); });
        listSpecial(name);
        StripeGrid(grid3_);
    }
    nn3_->setText("00");
    nn4_->setText("00");
    nn2_->setFocus();
}

void PriceTableWindow::deleteNormalMinute() {
    if (grid1_->rowCount() == 0) return;
    if (!askYesNo(kDeleteRowQuestion, "Tabela")) return;
    const QString key = currentCell(grid1_);
    guarded([&] { PriceTables::deleteNormal(key); });
    showMessage("Lançamento excluido.");
    load();
    g1_->setFocus();
}

void PriceTableWindow::deleteSpecialRow() {
    if (grid2_->rowCount() == 0) return;
    if (!askYesNo(kDeleteRowQuestion, "Tabela")) return;
    const QString key = currentCell(grid2_);
    guarded([&] { PriceTables::deleteSpecial(shownTable_, key); });
    showMessage("Lançamento excluido.");
    load();
}

void PriceTableWindow::deleteNormalTable() {
    if (!askYesNo("Confirma exclusão da tabela toda?")) return;
    guarded([] { PriceTables::deleteNormalTable(); });
    load();
    g1_->setFocus();
}

void PriceTableWindow::deleteSpecialTable() {
    const QString name = nn1_->currentText();
    if (name.isEmpty()) {
        showMessage(kNameMissing);
        nn1_->setFocus();
        return;
    }
    if (!askYesNo("Confirma exclusão da tabela: " + name)) return;
    guarded([&] { PriceTables::deleteSpecialTable(name); });
    load();
}

void PriceTableWindow::saveDailyRate() {
    if (ddd_->text().trimmed().isEmpty()) ddd_->setText("0,00");
    const auto rate = PriceText::normalise(ddd_->text());
    if (!rate) {
        showMessage(PriceText::kNotAnAmountMessage);
        ddd_->setFocus();
        return;
    }
    guarded([&] { DailyRate::write(*rate); });
    showAmount(ddd_);
}

}  // namespace zelvora
