/*
 * Lists the cash book for a period, shows its debits, credits and balance, and writes cell edits
 * back through a CashSearchModel. build() wires the controls in the constructor; load() then fills
 * the list and the sums. Leaving the end date runs search() and choosing a sort runs sort(); both
 * turn the date boxes into a CashSelection and pass it to list(), which commits a pending row
 * before replacing the rows. A pending row is also committed when the current row changes and when
 * the window closes through done().
 */
#include "cashbook/CashSearchWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <exception>

#include "core/Clock.h"
#include "core/PtBr.h"
#include "core/Settings.h"
#include "data/Database.h"
#include "ledger/CashBook.h"
#include "ledger/CashLedger.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"
#include "shell/common/TextFit.h"
#include "shell/common/WorkProgress.h"

namespace zelvora {

namespace {

// The position links this list to kOrders: sort() checks the combo's index against this one and
// uses it in the other, so both must keep the same length and order. "VALOR" is index 2 and gives
// Order::Amount; "TIPO" is index 3 and gives Order::Form.
const QStringList kSorts = {"OPERAÇÃO", "Nº DOC", "VALOR", "TIPO", "PLANO", "HISTÓRICO"};
const CashSelection::Order kOrders[] = {
    CashSelection::Order::Operation, CashSelection::Order::Document, CashSelection::Order::Amount,
    CashSelection::Order::Form,      CashSelection::Order::Plan,     CashSelection::Order::History};

// The list: its open cell editor can be committed from outside, when the window closes.
class SearchGrid : public QTableView {
  public:
    using QTableView::QTableView;
    // state(), commitData() and closeEditor() are protected in the Qt view, hence this subclass.
    // With no editor open it does nothing; otherwise the text goes to the model first, and NoHint
    // closes the editor without opening another cell.
    void commitOpenEditor() {
        if (state() != QAbstractItemView::EditingState) return;
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
};

}  // namespace

CashSearchWindow::CashSearchWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    build();
}

void CashSearchWindow::build() {
    FormBuilder form(this, 8355, 6765, "Busca - Caixa");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    QGroupBox* band = form.add<QGroupBox>("Frame1", 120, 60, 8115, 900);
    form.smallCaption("A2", "DATA INICIAL:", 120, 180, 1300, 200, band);
    fromDateBox_ = form.maskedEdit("A2", "##/##/####", 120, 400, 1300, 315, band);
    form.smallCaption("A3", "DATA FINAL:", 1560, 180, 1300, 200, band);
    toDateBox_ = form.maskedEdit("A3", "##/##/####", 1560, 400, 1300, 315, band);
    form.smallCaption("Combo2", "ORDENAR:", 3000, 180, 2400, 200, band);
    sortCombo_ = form.combo("Combo2", 3000, 400, 2400, 315, false, band);
    TextFit::addChoices(sortCombo_, kSorts);
    sortCombo_->setCurrentIndex(-1);
    QPushButton* exit = form.button("SSCommand1", QString(), 7300, 120, 735, 700, band);
    exit->setToolTip("Volta");
    ButtonPictures::show(exit, ButtonPicture::Back);

    model_ = new CashSearchModel(this);
    grid_ = form.add<SearchGrid>("DBGrid1", 210, 1080, 7935, 4335);
    grid_->setModel(model_);
    FormBuilder::fitHeadings(grid_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->verticalHeader()->setVisible(true);
    // Tab then leaves the grid for the next control instead of walking through its cells.
    grid_->setTabKeyNavigation(false);

    QPushButton* eraseAll = form.button("Command1", "Apaga tudo", 210, 5700, 1400, 400);
    auto sum = [&](const QString& name, const QString& text, int left) {
        form.smallCaption(name, text, left, 5520, 1500, 200);
        QLineEdit* box = form.lineEdit(name, left, 5760, 1500, 315);
        box->setAlignment(Qt::AlignRight);
        box->setReadOnly(true);
        return box;
    };
    debitBox_ = sum("A7", "DEBITO:", 3480);
    creditBox_ = sum("A8", "CRÉDITO:", 5040);
    balanceBox_ = sum("A9", "TOTAL:", 6600);

    const QList<QWidget*> order = {fromDateBox_, toDateBox_, exit,  debitBox_, creditBox_,
                                   balanceBox_,  sortCombo_, grid_, eraseAll};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    for (QWidget* box : {static_cast<QWidget*>(fromDateBox_), static_cast<QWidget*>(toDateBox_),
                         static_cast<QWidget*>(sortCombo_)})
        installFieldBehaviour(box, kEnterAsTab);
    // Each entry into the start date puts both boxes back to the full period, 01/01/2000 to today.
    // The selection waits for a zero timer because the mouse press that gave the focus would
    // otherwise undo it.
    onEnter(fromDateBox_, [this] {
        resetDates();
        QTimer::singleShot(0, fromDateBox_, [this] { fromDateBox_->selectAll(); });
    });
    onEnter(toDateBox_,
            [this] { QTimer::singleShot(0, toDateBox_, [this] { toDateBox_->selectAll(); }); });
    onLeave(fromDateBox_, [this] { DateInBoxOrToday(fromDateBox_); });
    // Leaving the end date is what starts a query; search() asks first, so a user who only passes
    // through the box can decline.
    onLeaveCommand(toDateBox_, [this] { search(); });
    connect(sortCombo_, &QComboBox::activated, this, [this](int choice) { sort(choice); });
    connect(exit, &QPushButton::clicked, this, [this] { close(); });
    connect(eraseAll, &QPushButton::clicked, this, [this] { this->eraseAll(); });
    // setModel() gives the view a new selection model, so this connection has to come after it.
    // Edits within one row stay pending together: moving from row 3 to row 4 commits them, moving
    // to another column of row 3 does not.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (current.row() != previous.row()) model_->commitPending();
            });
    connect(model_, &CashSearchModel::writeBackRefused, this,
            [this](CashSearchModel::WriteBack result) {
                showMessage(result == CashSearchModel::WriteBack::Refused
                                ? CashSearchModel::kChangedElsewhere
                                : kFailed);
            });
    // A refused cell is told once its editor has closed.
    connect(
        model_, &CashSearchModel::cellRefused, this,
        [this](const QString& message) {
            // done() can commit an editor while closing, and the queued message may then arrive
            // once the window is hidden; it is dropped.
            if (isVisible()) showMessage(message);
        },
        Qt::QueuedConnection);
}

void CashSearchWindow::resetDates() {
    fromDateBox_->setText(ptbr::formatDate(firstDay()));
    toDateBox_->setText(ptbr::formatDate(Clock::current().today()));
}

void CashSearchWindow::load() {
    resetDates();
    for (QLineEdit* box : {debitBox_, creditBox_, balanceBox_}) box->setText("0,00");
    CashSelection whole;
    list(whole);
    showSums(firstDay(), Clock::current().today());
    // Comes last, because entering this box sets the dates again and selects the text.
    fromDateBox_->setFocus(Qt::OtherFocusReason);
}

void CashSearchWindow::done(int result) {
    // Closing keeps the cell being edited: its editor is committed and the row written back.
    static_cast<SearchGrid*>(grid_)->commitOpenEditor();
    // The editor's text must already be in the model here, or the row would be written without its
    // last edit.
    model_->commitPending();
    FormWindow::done(result);
}

void CashSearchWindow::list(const CashSelection& selection) {
    // A pending edit is written back (or refused, and told) before the list is replaced.
    model_->commitPending();
    guarded([&] { model_->select(selection); });
}

void CashSearchWindow::showSums(const QDate& from, const QDate& to) {
    try {
        Database db = Database::open(CashBook::kFile);
        // The totals are complete before a box is touched, so a failed read cannot mix the sums of
        // two periods; the handler sets all three to zero.
        const CashTotals totals = CashBook::totals(db, from, to);
        debitBox_->setText(totals.debit.format());
        creditBox_->setText(totals.credit.format());
        balanceBox_->setText(totals.balance().format());
    } catch (const std::exception& failure) {
        for (QLineEdit* box : {debitBox_, creditBox_, balanceBox_}) box->setText("0,00");
        showMessage(failureText(failure));
    }
}

// Declining leaves the list and the sums as they are. After a yes, the sums go to zero first, so
// that the old ones do not stand beside the new list.
void CashSearchWindow::search() {
    if (!askYesNo("Confirma consulta?")) return;
    for (QLineEdit* box : {debitBox_, creditBox_, balanceBox_}) box->setText("0,00");
    const QDate from = DateInBoxOrToday(fromDateBox_);
    const QDate to = DateInBoxOrToday(toDateBox_);
    CashSelection period;
    period.from = from;
    period.to = to;
    list(period);
    showSums(from, to);
}

void CashSearchWindow::sort(int choice) {
    // A combo with no choice has index -1, which must not reach kOrders; valid values run from 0
    // to 5.
    if (choice < 0 || choice >= int(kSorts.size())) return;
    CashSelection period;
    period.from = DateInBoxOrToday(fromDateBox_);
    period.to = DateInBoxOrToday(toDateBox_);
    period.order = kOrders[choice];
    list(period);
}

void CashSearchWindow::eraseAll() {
    const QString typed =
        askPassword("Digite a senha para apagar todos os lançamentos do caixa.", "Senha");
    if (!Settings::checkDeletionPassword(typed)) return;
    if (!askYesNo("Confirma exclusão?")) return;
    // One short statement, perhaps after a wait for another station's write: beside the screen,
    // with the wait pointer and a progress window, which goes before any message.
    const bool erased = guarded([this] {
        WorkProgress progress("Apagando todos os lançamentos do caixa...", this, false);
        progress.runBeside([] { CashLedger::eraseAll(); });
    });
    if (!erased) return;
    model_->clear();
    // Calls the base class directly: the override would first try to commit an open editor or a
    // pending row into a book that has just been emptied.
    FormWindow::done(QDialog::Accepted);
}

}  // namespace zelvora
