/*
 * Runs the cash screen: an entry band, a list of entries and three totals over one ledger. Opening
 * the screen or leaving the date box goes through showDay(), which reads a day's rows and a
 * balance and replaces both list and totals; searchPlate() fills the same list with a plate's rows
 * instead. save() appends an entry and then adjusts the list and totals in memory, without reading
 * the day again. Saving or picking an entry keeps its stored reference in shown_, and
 * deleteEntry() works from that reference, not from the boxes. The amounts behind the labels are
 * kept as members, so code that changes them must also refresh the labels.
 */
#include "cashbook/CashScreen.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <exception>

#include "core/Clock.h"
#include "core/PtBr.h"
#include "core/Settings.h"
#include "data/DbError.h"
#include "data/Numbering.h"
#include "gate/TicketStore.h"
#include "ledger/CashBook.h"
#include "ledger/CashLedger.h"
#include "ledger/PaymentForms.h"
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

namespace {

// These are the grid's column positions, counted from 0, so kAmount is 4 and kNumber is 6.
// kHeadings, kWidths and cellsOf() list their values in this same order: a column added or moved
// here must be added or moved in all three.
enum Column { kDate, kOperation, kDocument, kForm, kAmount, kHistory, kNumber, kPlan };

const QStringList kHeadings = {"Data",  "Operação",  "Nº Doc.",    "Tipo",
                               "Valor", "Histórico", "Lançamento", "Plano de Contas"};
const QList<int> kWidths = {1000, 1000, 1000, 1100, 1000, 3800, 1100, 4100};

const QColor kWindowGrey(224, 224, 224);

// Gives a row's texts in Column order. The fields that may be absent in the stored row become
// empty cells, so the list has a text for each column.
QStringList cellsOf(const CashEntryRecord& row) {
    return {CashLedger::dateCell(row),
            row.operation,
            row.document.value_or(QString()),
            row.form.value_or(QString()),
            CashLedger::amountCell(row),
            row.history.value_or(QString()),
            row.number,
            row.plan.value_or(QString())};
}

// The stored row a line of the list was read from, kept with its number cell.
constexpr int kRowRole = Qt::UserRole + 1;

// A restored pointer whatever way the operation ends.
struct Hourglass {
    // Each object puts one pointer on Qt's override stack and takes one off when its scope ends,
    // by a return or an exception alike. Scopes may nest, since each removes as many as it added.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

CashScreen::CashScreen(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    build();
}

void CashScreen::build() {
    FormBuilder form(this, 9600, 6750, "Caixa");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    catalogues::setBackground(this, kWindowGrey);

    form.menuCommand("mnuGrava", "Grava  ", [this] { save(); });
    form.menuCommand("mnuNovo", "Novo  ", [this] { startNew(); });
    form.menuCommand("hg", "Exclui   ", [this] { deleteEntry(); });
    form.menuCommand("mnuPesquisa", "Pesquisa", [this] { openSearch(); });
    form.menuCommand("mnuRelatorios", "Relatórios", [this] { openReports(); });
    form.menuCommand("mnuVolta", "Volta", [this] { close(); });

    // The toolbar repeats the six menu commands with the same handlers, so a change made in a
    // handler reaches both.
    const QList<QPushButton*> toolbar = {
        form.pictureButton("Command16", 0, 0, 735, "Grava", ButtonPicture::Save,
                           [this] { save(); }),
        form.pictureButton("Command8", 735, 0, 735, "Novo", ButtonPicture::New,
                           [this] { startNew(); }),
        form.pictureButton("Command11", 1470, 0, 735, "Exclui", ButtonPicture::Delete,
                           [this] { deleteEntry(); }),
        form.pictureButton("Command23", 2205, 0, 735, "Pesquisa", ButtonPicture::Search,
                           [this] { openSearch(); }),
        form.pictureButton("Command5", 2940, 0, 735, "Relatórios", ButtonPicture::Reports,
                           [this] { openReports(); }),
        form.pictureButton("Command7", 3675, 0, 735, "Volta", ButtonPicture::Back,
                           [this] { close(); }),
    };
    for (QPushButton* button : toolbar) catalogues::setBackground(button, Qt::white);

    // The entry band.
    QGroupBox* entry = form.add<QGroupBox>("Frame1", 60, 780, 9480, 1440);
    form.smallCaption("A1", "DATA:", 120, 180, 1200, 200, entry);
    dateBox_ = form.maskedEdit("A1", "##/##/####", 120, 380, 1200, 315, entry);
    form.smallCaption("A2", "OPERAÇÃO:", 1440, 180, 1300, 200, entry);
    operationCombo_ = form.combo("A2", 1440, 380, 1300, 315, false, entry);
    form.smallCaption("A3", "Nº DOC.:", 2860, 180, 1300, 200, entry);
    documentBox_ = form.lineEdit("A3", 2860, 380, 1300, 315, entry);
    form.smallCaption("A4", "FORMA DE PGTO:", 4280, 180, 2300, 200, entry);
    paymentFormCombo_ = form.combo("A4", 4280, 380, 2300, 315, true, entry);
    QPushButton* command2 = form.button("Command2", QString(), 6600, 380, 375, 315, entry);
    command2->setToolTip("Formas de pagamento");
    ButtonPictures::show(command2, ButtonPicture::PaymentForms);
    form.smallCaption("A5", "VALOR:", 7100, 180, 2200, 200, entry);
    valueBox_ = form.lineEdit("A5", 7100, 380, 2200, 315, entry);
    valueBox_->setAlignment(Qt::AlignRight);
    form.smallCaption("A6", "HISTÓRICO:", 120, 780, 5400, 200, entry);
    descriptionCombo_ = form.combo("A6", 120, 980, 5400, 315, true, entry);
    form.smallCaption("Combo1", "PLANO DE CONTAS:", 5640, 780, 3660, 200, entry);
    accountPlanCombo_ = form.combo("Combo1", 5640, 980, 3660, 315, true, entry);
    // Typing is never completed from a list in these boxes.
    for (QComboBox* box : {paymentFormCombo_, descriptionCombo_, accountPlanCombo_})
        box->setCompleter(nullptr);

    // The list band.
    QGroupBox* listBand = form.add<QGroupBox>("Frame2", 60, 2280, 9480, 2820);
    form.smallCaption("Movimento", "MOVIMENTAÇÃO DO DIA", 120, 120, 3000, 200, listBand);
    form.smallCaption("Selecao", "PARA SELECIONAR UM LANÇAMENTO, DE UM DUPLO CLIQUE SOBRE O MESMO.",
                      3960, 120, 5400, 200, listBand);
    entryGrid_ = form.grid("Grid1", kHeadings, 240, 360, 9015, 2415, listBand);
    FormBuilder::setColumnWidths(entryGrid_, kWidths);
    entryGrid_->horizontalHeader()->setStretchLastSection(false);

    // The bottom row.
    form.smallCaption("Text5", "CONTROLE:", 60, 5160, 1000, 200);
    ticketBox_ = form.lineEdit("Text5", 60, 5360, 1000, 315);
    QPushButton* command1 = form.button("Command1", "< Apaga", 1080, 5360, 900, 315);
    form.smallCaption("Text2", "PLACA:", 2100, 5160, 1200, 200);
    plateBox_ = form.lineEdit("Text2", 2100, 5360, 1200, 315);
    QPushButton* command3 = form.button("Command3", "< Busca", 3320, 5360, 900, 315);
    // Makes one total: a caption and, under it, a boxed value that share the same name. The value
    // starts at \"0,00\" and is rewritten later by showTotals() or searchPlate().
    auto total = [&](const QString& name, const QString& text, int left) {
        form.smallCaption(name, text, left, 5160, 1640, 200);
        QLabel* label = form.label(name, "0,00", left, 5360, 1640, 315);
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
        label->setPalette(palette);
        label->setFrameShape(QFrame::Box);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FormBuilder::setFont(label, "MS Sans Serif", 8.25, true);
        return label;
    };
    debitTotalLabel_ = total("A7", "DÉBITOS:", 4440);
    creditTotalLabel_ = total("A8", "CRÉDITO:", 6180);
    balanceLabel_ = total("A9", "SALDO GERAL:", 7920);

    // Kept out of sight: the number of the entry saved or picked last, and the company name.
    entryNumberBox_ = form.lineEdit("NN", 0, 0, 100, 100);
    entryNumberBox_->hide();
    companyNameLabel_ = form.label("NOME", QString(), 0, 0, 100, 100);
    companyNameLabel_->hide();

    // Tab starts at the operation and reaches the date after the account plan, so entries of one
    // day can be typed in a row without passing the date. The toolbar and the payment forms button
    // come last.
    QList<QWidget*> order = {operationCombo_,   documentBox_,      paymentFormCombo_, valueBox_,
                             descriptionCombo_, accountPlanCombo_, dateBox_,          entryGrid_,
                             command1,          ticketBox_,        plateBox_,         command3};
    for (QPushButton* button : toolbar) order << button;
    order << command2;
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    for (QWidget* box :
         {static_cast<QWidget*>(operationCombo_), static_cast<QWidget*>(documentBox_),
          static_cast<QWidget*>(descriptionCombo_), static_cast<QWidget*>(accountPlanCombo_)})
        installFieldBehaviour(box, kHighlight | kEnterAsTab);
    // The date and payment form boxes go without kEnterAsTab because the key handlers below give
    // Enter its own target in each.
    installFieldBehaviour(dateBox_, kHighlight);
    installFieldBehaviour(paymentFormCombo_, kHighlight);
    installFieldBehaviour(valueBox_, kHighlight | kEnterAsTab);
    amount_ = AmountBox::attach(valueBox_);
    installFieldBehaviour(ticketBox_, kEnterAsTab);
    // From the date, Enter goes to the document number; the tab order would lead to the grid
    // instead. Setting the key to 0 uses it up, so the box does not act on it as well.
    onKeyPress(dateBox_, [this](int& key) {
        if (key != kKeyEnter) return;
        key = 0;
        documentBox_->setFocus(Qt::TabFocusReason);
    });
    onKeyPress(paymentFormCombo_, [this](int& key) {
        if (key != kKeyEnter) return;
        key = 0;
        valueBox_->setFocus(Qt::TabFocusReason);
    });
    onEnter(operationCombo_, [] {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    });
    // Leaving the date box reads the day again even when the date did not change, which also
    // brings in rows stored by other stations since.
    onLeave(dateBox_, [this] { leaveDate(); });
    // The number is padded when the box is left, so deleteTicket() finds the padded form once the
    // focus has moved on.
    onLeave(ticketBox_,
            [this] { ticketBox_->setText(Numbering::padTyped(ticketBox_->text(), 5)); });

    connect(entryGrid_, &QTableWidget::cellDoubleClicked, this, [this](int row) { pick(row); });
    connect(command1, &QPushButton::clicked, this, [this] { deleteTicket(); });
    connect(command3, &QPushButton::clicked, this, [this] { searchPlate(); });
    connect(command2, &QPushButton::clicked, this, [this] { editPaymentForms(); });
}

void CashScreen::load() {
    CenterForm(this);
    // The totals are zeroed and shown before anything is read, so the labels hold a defined value
    // until showDay() replaces them.
    debit_ = credit_ = balance_ = Money();
    showTotals();
    amount_->setTyped("0,00");
    const QDate today = Clock::current().today();
    dateBox_->setText(ptbr::formatDate(today));
    if (const auto& company = Session::current().company())
        companyNameLabel_->setText(company->name);
    operationCombo_->clear();
    TextFit::addChoices(operationCombo_, {CashBook::kDebit, CashBook::kCredit});
    operationCombo_->setCurrentIndex(0);
    refillPaymentForms();
    paymentFormCombo_->setEditText(QString());
    // The day is read after the combos are filled.
    showDay(today, BalanceSpan::Today);
    operationCombo_->setFocus(Qt::OtherFocusReason);
}

// Gives an invalid date when the text cannot be read as one. Callers test for it: leaveDate()
// falls back to today, save() refuses the entry.
QDate CashScreen::typedDate() const {
    return ptbr::parseDate(dateBox_->text());
}

// Puts today in the box when the typed date is not valid, so the list and the date shown above it
// agree.
void CashScreen::leaveDate() {
    QDate day = typedDate();
    if (!day.isValid()) {
        day = Clock::current().today();
        dateBox_->setText(ptbr::formatDate(day));
    }
    showDay(day, BalanceSpan::Today);
}

// Shows the entries and totals of the given day beside a balance taken at today, whichever day is
// listed. With today the 12th and the 10th typed, debits and credits are those of the 10th and the
// balance is that of the 12th. The span chooses between balanceOf() and balanceUpTo() for that
// balance.
void CashScreen::showDay(const QDate& day, BalanceSpan span) {
    const QDate today = Clock::current().today();
    CashListing listing;
    Money balance;
    // Both reads finish before the screen changes, so a failure in the second cannot leave a new
    // list beside old totals. On failure the list is emptied and the totals go to zero, so figures
    // of another day do not stay under the date typed.
    try {
        listing = CashLedger::day(day);
        balance = span == BalanceSpan::Today ? CashLedger::balanceOf(today)
                                             : CashLedger::balanceUpTo(today);
    } catch (const std::exception& failure) {
        clearGrid(entryGrid_);
        debit_ = credit_ = balance_ = Money();
        showTotals();
        showMessage(failureText(failure));
        return;
    }
    fillList(listing);
    debit_ = listing.debit;
    credit_ = listing.credit;
    balance_ = balance;
    showTotals();
}

void CashScreen::fillList(const CashListing& listing) {
    clearGrid(entryGrid_);
    // Painting is held back while the rows go in, so a long day is drawn once and not row by row.
    entryGrid_->setUpdatesEnabled(false);
    for (const CashListedRow& row : listing.rows)
        appendLine(row, CashLedger::amountCell(row.entry));
    entryGrid_->setUpdatesEnabled(true);
}

// The amount's text comes from the caller because the two callers form it differently: fillList()
// uses the ledger's cell text, save() the plain format of the amount just typed.
void CashScreen::appendLine(const CashListedRow& row, const QString& amountCell) {
    QStringList cells = cellsOf(row.entry);
    cells[kAmount] = amountCell;
    appendRow(entryGrid_, cells);
    // The new line is the last row. Its number cell carries the stored row's reference, which
    // pick() reads back, so the reference stays with its line when other lines are removed.
    if (QTableWidgetItem* number = entryGrid_->item(entryGrid_->rowCount() - 1, kNumber))
        number->setData(kRowRole, QVariant::fromValue(row.ref));
}

void CashScreen::showTotals() {
    debitTotalLabel_->setText(debit_.format());
    creditTotalLabel_->setText(credit_.format());
    balanceLabel_->setText(balance_.format());
}

// Fills the list again from the stored names. When they cannot be read, nothing is added and the
// combo stays empty, though a form can still be typed in it.
void CashScreen::refillPaymentForms() {
    paymentFormCombo_->clear();
    guarded([&] { paymentFormCombo_->addItems(PaymentForms::names()); });
    // Qt selects the first item when an empty combo is filled, which would put a payment form in
    // the box that nobody chose. The text is therefore cleared after the filling.
    paymentFormCombo_->setEditText(QString());
}

void CashScreen::save() {
    // A menu, a shortcut or Enter gives the command without leaving the box being typed in.
    if (!leaveFocusedBox(this)) return;
    if (descriptionCombo_->currentText().isEmpty()) {
        showMessage("O campo [Histórico], não pode ficar em branco.");
        operationCombo_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (operationCombo_->currentText().isEmpty()) {
        showMessage("O campo [Operação], não pode ficar em branco.");
        operationCombo_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!askYesNo("Confirma lançamento?")) return;

    // The date and the amount are read once the operator has confirmed. If either cannot be read,
    // the entry is refused before anything is written.
    const QDate date = typedDate();
    const std::optional<Money> amount = amount_->amount();
    if (!date.isValid() || !amount) {
        showMessage(kFailed);
        return;
    }
    CashEntryRecord entry = CashBook::entry({.kind = operationCombo_->currentText(),
                                             .document = documentBox_->text(),
                                             .form = paymentFormCombo_->currentText(),
                                             .amount = CashBook::toCents(*amount),
                                             .history = descriptionCombo_->currentText(),
                                             .plan = accountPlanCombo_->currentText(),
                                             .date = date,
                                             .companyName = companyNameLabel_->text()});
    // Stays empty when append() throws, which is how the code after the block tells a failure from
    // a stored entry. The message is kept in a variable and shown later, after the wait pointer is
    // gone.
    std::optional<CashListedRow> saved;
    QString failed = kFailed;
    {
        Hourglass hourglass;
        try {
            saved = CashLedger::append(entry);
        } catch (const std::exception& failure) {
            failed = failureText(failure);
        }
    }
    if (!saved) {
        showMessage(failed);
        return;
    }
    // The number is known only now, from the row the ledger gave back.
    entry.number = saved->entry.number;
    entryNumberBox_->setText(entry.number);
    // With this reference kept, the delete command right after a save acts on the entry just
    // stored, without it being picked from the list.
    shown_ = saved->ref;
    appendLine(*saved, entry.amount.format());
    // The totals follow the new entry without a fresh read. With debits at 100,00 and credits at
    // 250,00, a debit of 30,00 makes the debits 130,00 and leaves the credits alone. The balance
    // takes the signed amount, so one line serves both operations.
    if (CashBook::isDebit(entry.operation)) debit_ += entry.amount;
    if (CashBook::isCredit(entry.operation)) credit_ += entry.amount;
    balance_ += CashBook::signedAmount(entry.operation, entry.amount);

    // The date and the operation keep their values, ready for the next entry of the same kind and
    // day; the other boxes are emptied.
    accountPlanCombo_->setEditText(QString());
    documentBox_->clear();
    paymentFormCombo_->setEditText(QString());
    descriptionCombo_->setEditText(QString());
    amount_->setTyped("0,00");
    operationCombo_->setFocus(Qt::OtherFocusReason);
    showTotals();
}

// Brings a line of the list back into the entry boxes and takes it off the list. The ledger is not
// touched: the entry stays stored unless deleteEntry() follows.
void CashScreen::pick(int row) {
    if (row < 0 || row >= entryGrid_->rowCount()) return;
    // A cell without an item reads as an empty text, so the boxes below can be filled without
    // checking each one.
    auto cell = [&](int column) {
        const QTableWidgetItem* item = entryGrid_->item(row, column);
        return item ? item->text() : QString();
    };
    dateBox_->setText(cell(kDate));
    // findText() gives -1 for an operation that is not among the choices, which leaves the combo
    // with none selected.
    operationCombo_->setCurrentIndex(operationCombo_->findText(cell(kOperation)));
    documentBox_->setText(cell(kDocument));
    paymentFormCombo_->setEditText(cell(kForm));
    amount_->setTyped(cell(kAmount));
    descriptionCombo_->setEditText(cell(kHistory));
    entryNumberBox_->setText(cell(kNumber));
    // The old reference is dropped before the new one is looked for. Without this, a line that
    // carries no reference would leave the earlier entry chosen, and the delete command would act
    // on that one.
    shown_.reset();
    if (const QTableWidgetItem* number = entryGrid_->item(row, kNumber))
        if (number->data(kRowRole).canConvert<CashRowRef>())
            shown_ = number->data(kRowRole).value<CashRowRef>();
    accountPlanCombo_->setEditText(cell(kPlan));
    // The row goes last because cell() and the reference above read from it.
    entryGrid_->removeRow(row);
}

// Empties the boxes and the list, goes back to today and reads the day. This is the one caller
// that asks for the balance up to today; load() and leaveDate() ask for today's own.
void CashScreen::startNew() {
    accountPlanCombo_->setEditText(QString());
    debit_ = credit_ = balance_ = Money();
    showTotals();
    clearGrid(entryGrid_);
    const QDate today = Clock::current().today();
    dateBox_->setText(ptbr::formatDate(today));
    documentBox_->clear();
    paymentFormCombo_->setEditText(QString());
    amount_->setTyped("0,00");
    descriptionCombo_->setEditText(QString());
    dateBox_->setFocus(Qt::OtherFocusReason);
    Hourglass hourglass;
    showDay(today, BalanceSpan::UpToToday);
}

void CashScreen::deleteEntry() {
    if (!askYesNo("Deseja realmente apagar este lançamento?")) return;
    // Nothing picked or saved yet: there is no entry to delete.
    if (!shown_) return;
    // Two outcomes must be told apart: a failure, on which guarded() gives false and the method
    // ends, and a call that ran but removed nothing, which leaves this flag false.
    bool deleted = false;
    if (!guarded([&] {
            // The pointer lives inside the lambda, so it is restored before a message below is
            // shown.
            Hourglass hourglass;
            deleted = CashLedger::remove(*shown_);
        }))
        return;
    // Only the entry this screen showed, as it showed it: one another station changed, deleted
    // or replaced by a new entry with the same number is left alone.
    if (!deleted) {
        showMessage(kChangedElsewhere);
        return;
    }
    // The entry is gone: nothing is chosen any more.
    shown_.reset();
    showMessage("Exclusão realizada com sucesso.");
}

void CashScreen::openSearch() {
    // The search emptied the book ("Apaga tudo"): the day shown lists what is left.
    if (WindowRegistry::instance().showModal("BUSCAIXA") != QDialog::Accepted) return;
    // The chosen entry may have gone with the rest of the book, so its reference is dropped before
    // the day in the date box is read again.
    shown_.reset();
    leaveDate();
}

void CashScreen::openReports() {
    // This is the name CashReportWindow holds in kName.
    WindowRegistry::instance().showModal("Impecx");
}

// Asks for the password first and the confirmation second, and removes the ticket after both. A
// wrong password ends the command. The box is cleared once the removal went through, so after a
// failure the number is still there to try again.
void CashScreen::deleteTicket() {
    const QString typed = askPassword("Digite a senha para apagar entrada de veículo", "Senha");
    if (!Settings::checkDeletionPassword(typed)) return;
    if (!askYesNo("Confirma exclusão?")) return;
    if (!guarded([&] { TicketStore::remove(ticketBox_->text()); })) return;
    ticketBox_->clear();
}

// Replaces the day's list with the entries found for a plate. No balance is read for a plate, so
// that label stays at \"0\" while the search result is shown.
void CashScreen::searchPlate() {
    const QString plate = plateBox_->text();
    if (plate.isEmpty()) {
        showMessage("Digite a placa antes da busca.");
        return;
    }
    // The labels are written directly instead of through showTotals(), which would show a
    // formatted zero. The members are zeroed too, so a failed search leaves no sums of the earlier
    // list behind.
    debitTotalLabel_->setText("0");
    creditTotalLabel_->setText("0");
    balanceLabel_->setText("0");
    clearGrid(entryGrid_);
    debit_ = credit_ = balance_ = Money();
    CashListing listing;
    if (!guarded([&] {
            Hourglass hourglass;
            listing = CashLedger::plate(plate);
        }))
        return;
    fillList(listing);
    // These flags record whether a kind of entry occurs at all, which a sum cannot tell: a plate
    // with no debit keeps the plain \"0\", while debits that add up to zero show as a formatted
    // amount.
    bool anyDebit = false;
    bool anyCredit = false;
    for (const CashListedRow& row : listing.rows) {
        anyDebit = anyDebit || CashBook::isDebit(row.entry.operation);
        anyCredit = anyCredit || CashBook::isCredit(row.entry.operation);
    }
    // The members take the plate's sums even where the label keeps its \"0\". A save() made after
    // the search adds to these.
    debit_ = listing.debit;
    credit_ = listing.credit;
    if (anyDebit) debitTotalLabel_->setText(debit_.formatGrid());
    if (anyCredit) creditTotalLabel_->setText(credit_.formatGrid());
}

// One question serves both to add and to remove: a name already stored is removed after a
// confirmation, a new one is added. The question starts with the text now in the combo, so a form
// picked there can be removed without typing it again.
void CashScreen::editPaymentForms() {
    const QString name =
        Dialogs::current().input("Digite a nova opção e clique no botão OK ", "Cadastro",
                                 paymentFormCombo_->currentText(), false);
    if (name.isEmpty()) return;
    // The lookup is inside the try as well, since reading the stored names can fail just as
    // changing them can.
    try {
        if (PaymentForms::contains(name)) {
            if (!askYesNo("Confirma exclusão: " + name + "?", "Cadastro")) return;
            PaymentForms::remove(name);
            showMessage("Operação realizada com sucesso.", {}, Dialogs::Icon::Information);
        } else {
            PaymentForms::add(name);
        }
    } catch (const std::exception& failure) {
        showMessage(failureText(failure));
        return;
    }
    // Reached after an actual change; a refusal or a failure returns earlier and leaves the combo
    // with its list and text. The refill also clears the form typed for the current entry.
    refillPaymentForms();
}

}  // namespace zelvora
