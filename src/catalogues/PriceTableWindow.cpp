/*
 * Builds and runs the price-table screen, whose two tabs hold the general table with the daily
 * rate and the named special tables. The constructor creates the widgets before wiring them, and
 * load() then fills them from the stores and is run again after every deletion. A fill checks the
 * boxes in order, hands a range and a normalised price to PriceTables, and lists the table again
 * from what is stored. A deletion asks first and then removes by the key text in the list or by
 * the table name. shownTable_ ties the rows of the special list to their table, so it changes
 * together with that list.
 */
#include "catalogues/PriceTableWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "catalogues/PriceTables.h"
#include "catalogues/TariffLookup.h"
#include "core/Money.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Routines.h"
#include "shell/common/ScreenHelpers.h"

namespace zelvora {

using namespace catalogues;

namespace {

const char* const kWrongLastMinute = "Minuto final errado o limite é 59, verifique.";
const char* const kNameMissing = "Entre com o nome da tabela.";
const char* const kWrongHour = "Hora errada, verifique.";

// An hour of the tables: digits only ("1a" or "-1" would make keys that no stay ever has).
bool isHour(const QString& text) {
    // The test is on the characters '0' to '9' themselves, so digits of other scripts are refused
    // as well. Blanks around the hour are tolerated, but a text of blanks only is no hour.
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
    // The rows must exist before the loop, because setItem does nothing for a row beyond the row
    // count. The grid owns the items it is given.
    grid->setRowCount(int(rows.size()));
    int r = 0;
    for (const TariffRow& row : rows) {
        // The key goes in exactly as stored: currentCell reads this text back, and the deletions
        // look the row up by it. Only the price column is reformatted.
        grid->setItem(r, 0, new QTableWidgetItem(row.stay));
        grid->setItem(r, 1, new QTableWidgetItem(shownAmount(row.price, AmountPattern::Total)));
        ++r;
    }
    StripeGrid(grid);
}

// The amount of a box shown "#,##0.00" while the box does not have the focus.
void showAmount(QLineEdit* box) {
    // A box that still has the focus keeps its text, so nothing is rewritten under the cursor;
    // text that does not parse is left as it is too.
    if (const auto amount = Money::parse(box->text()); amount && !box->hasFocus())
        box->setText(amount->format());
}

QString currentCell(QTableWidget* grid) {
    // Gives the text of the first column of the current row, whichever column was clicked. A grid
    // without a current row reports -1, which ends as an empty text here, as does a row without an
    // item.
    const int row = grid->currentRow();
    if (row < 0 || !grid->item(row, 0)) return {};
    return grid->item(row, 0)->text();
}

}  // namespace

PriceTableWindow::PriceTableWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName("conve");
    build();
    wire();
    hourBox_->setFocus();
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
    hourBox_ = form.lineEdit("g1", 1680, 200, 900, 315, normal);
    // Three characters leave room for stays of 100 hours and more, whose keys look like "123:05";
    // TariffLookup::stayKey writes such hours in the same way.
    hourBox_->setMaxLength(3);
    form.label("Label2", "Mínuto inicial.....", 120, 640, 1500, 285, normal);
    firstMinuteBox_ = form.lineEdit("g2", 1680, 600, 900, 315, normal);
    form.label("Label3", "Mínuto final.......", 120, 1040, 1500, 285, normal);
    lastMinuteBox_ = form.lineEdit("g3", 1680, 1000, 900, 315, normal);
    form.label("Label4", "Valor.................", 120, 1440, 1500, 285, normal);
    valueBox_ = form.lineEdit("A2", 1680, 1400, 1200, 315, normal);
    fillNormalButton_ = yellow(
        form.button("Command2", " Lança valores              ", 120, 1900, 2760, 435, normal));
    normalGrid_ = form.grid("Grid1", {"Tempo", "Valor"}, 4200, 200, 4900, 5500, normal);
    FormBuilder::setColumnWidths(normalGrid_, {1800, 2200});
    form.label("Label5", "Após 24 horas no zelvora cobra-se ", 120, 2700, 3900, 285, normal);
    form.label("Label6", "a diária, entre com o valor da mesma:", 120, 2985, 3900, 285, normal);
    dailyRateBox_ = form.lineEdit("ddd", 120, 3360, 1500, 315, normal);
    clearNormalButton_ =
        yellow(form.button("Command3", "Apagar toda a tabela ", 120, 5250, 2760, 435, normal));

    // Named tables.
    form.label("Label7", "Nome................", 120, 240, 1500, 285, special);
    tableNameCombo_ = form.combo("NN1", 1680, 200, 2300, 315, true, special);
    form.label("Label8", "Hora..................", 120, 640, 1500, 285, special);
    namedHourBox_ = form.lineEdit("NN2", 1680, 600, 900, 315, special);
    namedHourBox_->setMaxLength(3);
    form.label("Label9", "Mínuto inicial.....", 120, 1040, 1500, 285, special);
    namedFirstMinuteBox_ = form.maskedEdit("NN3", "##", 1680, 1000, 900, 315, special);
    form.label("Label10", "Mínuto final.......", 120, 1440, 1500, 285, special);
    namedLastMinuteBox_ = form.maskedEdit("NN4", "##", 1680, 1400, 900, 315, special);
    form.label("Label11", "Valor.................", 120, 1840, 1500, 285, special);
    namedValueBox_ = form.lineEdit("NN5", 1680, 1800, 1200, 315, special);
    fillNamedButton_ = yellow(
        form.button("Command4", " Lança valores              ", 120, 2300, 2760, 435, special));
    tableNameGrid_ = form.grid("Grid3", {"Nome da Tabela"}, 120, 2850, 3860, 2300, special);
    FormBuilder::setColumnWidths(tableNameGrid_, {3500});
    namedGrid_ = form.grid("Grid2", {"Tempo", "Valor"}, 4200, 200, 4900, 5500, special);
    FormBuilder::setColumnWidths(namedGrid_, {1800, 2200});
    clearNamedButton_ =
        yellow(form.button("Command1", "Apagar toda a tabela ", 120, 5250, 2760, 435, special));

    // Enter walks the boxes of a tab to its fill button.
    const QList<QWidget*> order = {hourBox_,
                                   firstMinuteBox_,
                                   lastMinuteBox_,
                                   valueBox_,
                                   fillNormalButton_,
                                   tabs_,
                                   normalGrid_,
                                   clearNormalButton_,
                                   dailyRateBox_,
                                   tableNameCombo_,
                                   namedHourBox_,
                                   namedFirstMinuteBox_,
                                   namedLastMinuteBox_,
                                   namedValueBox_,
                                   fillNamedButton_,
                                   tableNameGrid_,
                                   clearNamedButton_,
                                   namedGrid_};
    // The pairs have to be linked from front to back. Each call moves its second widget right
    // behind the first, so another sequence would undo links already made.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void PriceTableWindow::wire() {
    // The casts give the list one element type, since it mixes line edits with a combo box.
    for (QWidget* box :
         {static_cast<QWidget*>(hourBox_), static_cast<QWidget*>(firstMinuteBox_),
          static_cast<QWidget*>(lastMinuteBox_), static_cast<QWidget*>(tableNameCombo_),
          static_cast<QWidget*>(namedHourBox_), static_cast<QWidget*>(namedFirstMinuteBox_),
          static_cast<QWidget*>(namedLastMinuteBox_)})
        installFieldBehaviour(box, kHighlight | kEnterAsTab);
    // Any key may be typed in the general table's value and the daily rate (leaving them refuses
    // a text that is no amount), but what is pasted there is read as in every amount box: an
    // amount copied with its "R$", or a spreadsheet cell with its line end, is that amount.
    for (QLineEdit* box : {valueBox_, dailyRateBox_})
        installFieldBehaviour(box, kHighlight | kEnterAsTab | kAmountPaste);
    installFieldBehaviour(namedValueBox_, kHighlight | kEnterAsTab | kAmountKeys);

    // The handler outlives the loop, so it captures the box pointer by value.
    for (QLineEdit* box : {hourBox_, firstMinuteBox_, lastMinuteBox_})
        onLeave(box, [box] { box->setText(padTwoDigits(box->text())); });
    onLeave(valueBox_, [this] { checkPriceBox(valueBox_); });
    // A text that is no amount is refused by the amount box's own rule, said once.
    onLeave(namedValueBox_, [this] {
        if (PriceText::normalise(namedValueBox_->text())) checkPriceBox(namedValueBox_);
    });
    // The daily rate has no save button: leaving its box is what stores it.
    onLeave(dailyRateBox_, [this] { saveDailyRate(); });
    onLeaveCommand(tableNameCombo_, [this] {
        if (!tableNameCombo_->currentText().isEmpty()) listSpecial(tableNameCombo_->currentText());
    });

    connect(fillNormalButton_, &QPushButton::clicked, this, [this] { fillNormal(); });
    connect(fillNamedButton_, &QPushButton::clicked, this, [this] { fillSpecial(); });
    connect(clearNormalButton_, &QPushButton::clicked, this, [this] { deleteNormalTable(); });
    connect(clearNamedButton_, &QPushButton::clicked, this, [this] { deleteSpecialTable(); });
    // A double click first makes the clicked cell current, so the handlers ignore the signal's row
    // and column and read the row through currentCell.
    connect(normalGrid_, &QTableWidget::cellDoubleClicked, this, [this] { deleteNormalMinute(); });
    connect(namedGrid_, &QTableWidget::cellDoubleClicked, this, [this] { deleteSpecialRow(); });
    connect(tableNameGrid_, &QTableWidget::cellDoubleClicked, this, [this] {
        const QString name = currentCell(tableNameGrid_);
        if (!name.isEmpty()) listSpecial(name);
    });
}

// Puts the lists, prices and table name back to their starting state and reads everything again.
// The hour and minute boxes are not touched. The special list stays empty until a table is chosen,
// also after one of its rows was deleted.
void PriceTableWindow::load() {
    CenterForm(this);
    clearGrid(normalGrid_);
    clearGrid(namedGrid_);
    clearGrid(tableNameGrid_);
    // Cleared along with the special list, as no rows of any table are on show now.
    shownTable_.clear();
    valueBox_->setText("0,00");
    namedValueBox_->setText("0,00");
    guarded([this] {
        listNormal();
        // Without a stored rate, or with one that is no amount, the box shows zero.
        dailyRateBox_->setText(Money::parseOrZero(DailyRate::readText()).format());
        tableNameCombo_->clear();
        tableNameCombo_->setEditText(QString());
        for (const QString& name : PriceTables::specialNames()) {
            appendRow(tableNameGrid_, {name});
            tableNameCombo_->addItem(name);
        }
        // Adding the first item to an empty combo box selects it and puts its name in the edit
        // line. Without this second clearing the first table would look chosen, and the fill and
        // delete buttons would act on it.
        tableNameCombo_->setEditText(QString());
        StripeGrid(tableNameGrid_);
    });
}

void PriceTableWindow::listNormal() {
    showRows(normalGrid_, PriceTables::normalRows());
}

void PriceTableWindow::listSpecial(const QString& name) {
    // The old rows go before the read, so if it fails the list is empty and does not show another
    // table's rows under the new name.
    clearGrid(namedGrid_);
    shownTable_ = name;
    guarded([&] { showRows(namedGrid_, PriceTables::specialRows(name)); });
}

void PriceTableWindow::checkPriceBox(QLineEdit* box) {
    if (box->text().trimmed().isEmpty()) {
        box->setText("0,00");
        return;
    }
    // This only tests the text. The fill normalises the box again for itself, so it does not
    // matter whether the box holds the typed or the formatted form.
    if (!PriceText::normalise(box->text())) {
        showMessage(kNotAnAmountMessage);
        refuseLeave(box);
        return;
    }
    showAmount(box);
}

// Fills one hour of the general table. With the hour or a minute box empty nothing is stored and
// no message appears, yet the minutes are still reset at the end. The first box that fails a check
// gets the focus, and the method returns with the minutes as typed.
void PriceTableWindow::fillNormal() {
    if (valueBox_->text().isEmpty()) valueBox_->setText("0,00");
    if (!hourBox_->text().isEmpty() && !firstMinuteBox_->text().isEmpty() &&
        !lastMinuteBox_->text().isEmpty()) {
        if (!isHour(hourBox_->text())) {
            showMessage(kWrongHour);
            hourBox_->setFocus();
            return;
        }
        // Only the last minute is checked here. A first minute past the last, such as 30 to 10,
        // makes a range without keys, so the fill adds nothing.
        if (leadingNumber(lastMinuteBox_->text()) >= 60) {
            showMessage(kWrongLastMinute);
            lastMinuteBox_->setFocus();
            return;
        }
        const auto price = PriceText::normalise(valueBox_->text());
        if (!price) {
            showMessage(kNotAnAmountMessage);
            valueBox_->setFocus();
            return;
        }
        hourBox_->setText(padTwoDigits(hourBox_->text()));
        // Hour "1" with minutes 0 to 15 becomes the 16 keys "01:00" to "01:15", all at the same
        // price.
        const FillRange range{hourBox_->text(), leadingNumber(firstMinuteBox_->text()),
                              leadingNumber(lastMinuteBox_->text())};
        // The list shows what the table now holds, prices of minutes that existed included.
        guarded([&] {
            PriceTables::fillNormal(range, *price);
            listNormal();
        });
    }
    // The value stays in its box while the minutes return to "00" and the focus to the hour, ready
    // for the next range at the same price.
    firstMinuteBox_->setText("00");
    lastMinuteBox_->setText("00");
    hourBox_->setFocus();
}

// A table exists only through its rows, so a name that is not stored yet starts a new table with
// the first row filled. The name is passed on as it stands in the box, blanks included.
void PriceTableWindow::fillSpecial() {
    const QString name = tableNameCombo_->currentText();
    if (name.isEmpty()) {
        showMessage(kNameMissing);
        tableNameCombo_->setFocus();
        return;
    }
    if (namedValueBox_->text().isEmpty()) namedValueBox_->setText("0,00");
    // Only an empty hour skips the fill here; unlike in fillNormal, the minute boxes are not
    // tested for being empty.
    if (!namedHourBox_->text().isEmpty()) {
        if (!isHour(namedHourBox_->text())) {
            showMessage(kWrongHour);
            namedHourBox_->setFocus();
            return;
        }
        if (leadingNumber(namedLastMinuteBox_->text()) >= 60) {
            showMessage(kWrongLastMinute);
            namedLastMinuteBox_->setFocus();
            return;
        }
        const auto price = PriceText::normalise(namedValueBox_->text());
        if (!price) {
            showMessage(kNotAnAmountMessage);
            namedValueBox_->setFocus();
            return;
        }
        // The hour box is not padded first as in fillNormal; FillRange::keys pads the hour itself,
        // so "1" still gives keys that start with "01:".
        const FillRange range{namedHourBox_->text(), leadingNumber(namedFirstMinuteBox_->text()),
                              leadingNumber(namedLastMinuteBox_->text())};
        guarded([&] { PriceTables::fillSpecial(name, range, *price); });
        listSpecial(name);
        StripeGrid(tableNameGrid_);
    }
    namedFirstMinuteBox_->setText("00");
    namedLastMinuteBox_->setText("00");
    namedHourBox_->setFocus();
}

void PriceTableWindow::deleteNormalMinute() {
    if (normalGrid_->rowCount() == 0) return;
    if (!askYesNo(kDeleteRowQuestion, "Tabela")) return;
    const QString key = currentCell(normalGrid_);
    guarded([&] { PriceTables::deleteNormal(key); });
    showMessage("Lançamento excluido.");
    load();
    hourBox_->setFocus();
}

void PriceTableWindow::deleteSpecialRow() {
    if (namedGrid_->rowCount() == 0) return;
    if (!askYesNo(kDeleteRowQuestion, "Tabela")) return;
    const QString key = currentCell(namedGrid_);
    // The table is the one whose rows are listed, not the name in the combo box, which may have
    // been edited since. This has to run before load(), which clears shownTable_.
    guarded([&] { PriceTables::deleteSpecial(shownTable_, key); });
    showMessage("Lançamento excluido.");
    load();
}

void PriceTableWindow::deleteNormalTable() {
    if (!askYesNo("Confirma exclusão da tabela toda?")) return;
    // The daily rate is kept in a store of its own and survives this.
    guarded([] { PriceTables::deleteNormalTable(); });
    load();
    hourBox_->setFocus();
}

void PriceTableWindow::deleteSpecialTable() {
    // Here the combo box decides, not shownTable_, so the table to be deleted can differ from the
    // one listed. That is why the question names it.
    const QString name = tableNameCombo_->currentText();
    if (name.isEmpty()) {
        showMessage(kNameMissing);
        tableNameCombo_->setFocus();
        return;
    }
    if (!askYesNo("Confirma exclusão da tabela: " + name)) return;
    guarded([&] { PriceTables::deleteSpecialTable(name); });
    load();
}

void PriceTableWindow::saveDailyRate() {
    if (dailyRateBox_->text().trimmed().isEmpty()) dailyRateBox_->setText("0,00");
    // DailyRate::write accepts whatever Money::parse reads, so the rule that a rate is not
    // negative is applied here, before the call.
    const auto rate = PriceText::normalise(dailyRateBox_->text());
    if (!rate) {
        showMessage(kNotAnAmountMessage);
        dailyRateBox_->setFocus();
        return;
    }
    guarded([&] { DailyRate::write(*rate); });
    // The store keeps the text as typed; only the box shows the formatted amount.
    showAmount(dailyRateBox_);
}

}  // namespace zelvora
