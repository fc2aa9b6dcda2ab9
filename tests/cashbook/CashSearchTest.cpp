#include <QHash>
#include <QProgressDialog>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <atomic>
#include <optional>
#include <thread>

#include "cashbook/CashScreenFixture.h"
#include "cashbook/CashSearchModel.h"
#include "cashbook/CashSearchWindow.h"
#include "core/PtBr.h"
#include "ledger/CashLedger.h"
#include "printing/ReportLayout.h"
#include "shell/common/Guard.h"
#include "support/CashSums.h"
#include "support/HeldLock.h"

namespace zelvora {
namespace {

using namespace test;

const QDate kToday(2026, 3, 15);

class CashSearchTest : public CashScreenTest {
  public:
    void SetUp() override {
        CashScreenTest::SetUp();
        post(QDate(1999, 12, 31), "Crédito", "1.000,00", "antes");  // 1: listed, not summed
        post(QDate(2026, 3, 1), "Débito", "150,00", "aluguel");     // 2
        post(QDate(2026, 3, 2), "Crédito", "100,00", "vendas");     // 3
        post(QDate(2026, 3, 20), "Crédito", "7,00", "depois");      // 4: after today
        post(QDate(2026, 2, 10), "Crédito", "20,00", "fevereiro");  // 5
        window = open("BUSCAIXA");
        ASSERT_NE(window, nullptr);
    }
    CashSearchModel* model() { return static_cast<CashSearchWindow*>(window)->model(); }
    QStringList numbers() {
        QStringList list;
        for (int r = 0; r < model()->rowCount(); ++r) list << model()->record(r).number;
        return list;
    }
    QStringList sums() { return {box("A7")->text(), box("A8")->text(), box("A9")->text()}; }
    void searchWith(const QString& from, const QString& to, bool yes) {
        box("A2")->setText(from);
        focus(box("A3"));
        box("A3")->setText(to);
        dialogs.answer(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        focus(box<QPushButton>("Command1"));
    }
};

TEST_F(CashSearchTest, OpensOnTheWholeBookWithTheSumsSince2000) {
    EXPECT_EQ(window->windowTitle(), "Busca - Caixa");
    EXPECT_EQ(numbers(), (QStringList{"0000001", "0000002", "0000003", "0000004", "0000005"}));
    EXPECT_EQ(sums(), (QStringList{"150,00", "120,00", "-30,00"}));
    EXPECT_EQ(box("A2")->text(), "01/01/2000");
    EXPECT_EQ(box("A3")->text(), "15/03/2026");
    EXPECT_EQ(model()->headerData(4, Qt::Horizontal).toString(), "Valor");
    EXPECT_EQ(model()->data(model()->index(1, 4)).toString(), "R$ 150,00");
    EXPECT_EQ(model()->data(model()->index(1, 0)).toString(), "01/03/2026");
}

TEST_F(CashSearchTest, ASearchAsksAndOnYesListsAndSumsThePeriod) {
    searchWith("01/03/2026", "31/03/2026", false);
    EXPECT_EQ(dialogs.texts(), QStringList{"Confirma consulta?"});
    EXPECT_EQ(numbers().size(), 5);
    EXPECT_EQ(sums(), (QStringList{"150,00", "120,00", "-30,00"}));

    // A sort after a declined search lists the typed dates by the column, the sums stay.
    box<QComboBox>("Combo2")->setCurrentIndex(2);
    emit box<QComboBox>("Combo2")->activated(2);
    settle();
    EXPECT_EQ(numbers(), (QStringList{"0000004", "0000003", "0000002"}));  // by amount
    EXPECT_EQ(sums(), (QStringList{"150,00", "120,00", "-30,00"}));

    searchWith("01/03/2026", "14/03/2026", true);
    EXPECT_EQ(numbers(), (QStringList{"0000002", "0000003"}));
    EXPECT_EQ(sums(), (QStringList{"150,00", "100,00", "-50,00"}));

    searchWith("01/01/2025", "31/02/2024", true);  // the end date is not real: today
    EXPECT_EQ(box("A3")->text(), "15/03/2026");
    EXPECT_EQ(numbers(), (QStringList{"0000002", "0000003", "0000005"}));

    // Coming back into the start date resets both dates; the list stays.
    focus(box("A2"));
    EXPECT_EQ(box("A2")->text(), "01/01/2000");
    EXPECT_EQ(numbers().size(), 3);
}

// Enter in "DATA FINAL" moves the focus to the exit picture, next in the tab order, and leaving
// the box so runs the search, as Tab does: "Confirma consulta?" and, on Yes, the period. The
// window stays open; a click on the exit picture is what closes it without a search.
TEST_F(CashSearchTest, EnterOrTabInTheEndDateSearchesOnTheWayToTheExitPicture) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Tab");
        focus(box("A2"));
        typeInto(box("A2"), "01032026");
        press(box("A2"), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), box("A3"));
        box("A3")->selectAll();
        typeInto(box("A3"), "14032026");
        dialogs.clear();
        dialogs.answerYes();
        press(box("A3"), key);
        EXPECT_EQ(dialogs.texts(), QStringList{"Confirma consulta?"});
        EXPECT_EQ(numbers(), (QStringList{"0000002", "0000003"}));
        EXPECT_EQ(sums(), (QStringList{"150,00", "100,00", "-50,00"}));
        EXPECT_EQ(QApplication::focusWidget(), box<QPushButton>("SSCommand1"));
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(CashSearchTest, AnEditIsWrittenBackWhenTheRowChangesAndBadCellsAreRefused) {
    CashSearchModel* m = model();
    EXPECT_FALSE(m->flags(m->index(0, CashSearchModel::kNumber)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(0, CashSearchModel::kOperator)) & Qt::ItemIsEditable);
    struct Case {
        int column;
        const char* value;
    };
    struct Refused {
        int column;
        const char* value;
        const char* message;  // told once the editor closed; none for a cell not editable
    };
    const Refused refused[] = {
        {CashSearchModel::kDate, "31/02/2026", "Data inválida."},
        {CashSearchModel::kOperation, "Estorno", "A operação é Débito ou Crédito."},
        {CashSearchModel::kOperation, "Debito", "A operação é Débito ou Crédito."},
        {CashSearchModel::kAmount, "-5,00", "Valor inválido."},
        {CashSearchModel::kAmount, "abc", "Valor inválido."},
        {CashSearchModel::kNumber, "0000009", nullptr}};
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.value);
        dialogs.clear();
        const QVariant before = m->data(m->index(1, c.column), Qt::EditRole);
        EXPECT_FALSE(m->setData(m->index(1, c.column), QString(c.value)));
        settle();
        EXPECT_EQ(m->data(m->index(1, c.column), Qt::EditRole), before);
        EXPECT_EQ(dialogs.texts(), c.message ? QStringList{c.message} : QStringList{});
    }
    EXPECT_FALSE(m->hasPending());

    // The operation is read as every reader of the book reads it, letter case ignored, and
    // stored as the word; an amount keeps cents only.
    const Case accepted[] = {{CashSearchModel::kOperation, "débito"},
                             {CashSearchModel::kOperation, "CRÉDITO"},
                             {CashSearchModel::kAmount, "0,125"}};
    const char* shown[] = {"Débito", "Crédito", "0,13"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(accepted[i].value);
        EXPECT_TRUE(m->setData(m->index(0, accepted[i].column), QString(accepted[i].value)));
        EXPECT_EQ(m->data(m->index(0, accepted[i].column), Qt::EditRole).toString(), shown[i]);
    }
    EXPECT_EQ(m->record(0).amount, Money::fromCents(13));
    EXPECT_EQ(m->commitPending(), CashSearchModel::WriteBack::Written);
    {
        Database db = Database::open(CashBook::kFile);
        EXPECT_EQ(db.scalar("SELECT A2 || ' ' || A5 FROM Cada WHERE codigo = '0000001'").toString(),
                  "Crédito 0,13");
    }

    auto* grid = box<QTableView>("DBGrid1");
    grid->setCurrentIndex(m->index(1, 4));
    EXPECT_TRUE(m->setData(m->index(1, CashSearchModel::kAmount), QString("1.500,5")));
    EXPECT_TRUE(m->setData(m->index(1, CashSearchModel::kOperation), QString("Crédito")));
    Database db = Database::open(CashBook::kFile);
    EXPECT_EQ(db.scalar("SELECT A5 FROM Cada WHERE codigo = '0000002'").toString(), "150,00");
    grid->setCurrentIndex(m->index(2, 4));
    settle();
    EXPECT_EQ(db.scalar("SELECT A5 FROM Cada WHERE codigo = '0000002'").toString(), "1500,50");
    EXPECT_EQ(db.scalar("SELECT A2 FROM Cada WHERE codigo = '0000002'").toString(), "Crédito");
    // The kept sums follow the edit.
    EXPECT_EQ(CashBook::totals(db, QDate(2026, 3, 1), QDate(2026, 3, 1)).credit,
              *Money::parse("1500,50"));
}

// A sort lists the whole period in the column's order, page after page, each row once: a short
// period and one too long to sort at once alike.
TEST_F(CashSearchTest, ASortedPeriodIsListedWholeInOrderPageAfterPage) {
    {
        Database db = Database::open(CashBook::kFile);
        db.execute("DELETE FROM Cada");
        db.execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME) "
            "SELECT printf('%07d', i), date('2025-01-01', '+' || (i % 300) || ' days'), "
            "CASE WHEN i % 3 = 0 THEN 'Débito' WHEN i % 3 = 1 THEN 'crédito' ELSE 'Crédito' END, "
            "'', CASE WHEN i % 7 = 0 THEN NULL ELSE 'F' || (i % 11) END, "
            "printf('%d,%02d', i % 50, i % 100), 'h', '', '' FROM n",
            {CashSearchModel::kSortedAtOnce + 250});
    }
    struct Case {
        const char* name;
        QDate from, to;
        CashSelection::Order order;
    };
    const Case cases[] = {
        {"short period by amount", {2025, 3, 1}, {2025, 3, 10}, CashSelection::Order::Amount},
        {"short period by form", {2025, 3, 1}, {2025, 3, 10}, CashSelection::Order::Form},
        {"long period by amount", {2025, 1, 1}, {2025, 12, 31}, CashSelection::Order::Amount},
        {"long period by operation", {2025, 1, 1}, {2025, 12, 31}, CashSelection::Order::Operation},
        {"long period by form", {2025, 1, 1}, {2025, 10, 20}, CashSelection::Order::Form},
    };
    Database db = Database::open(CashBook::kFile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CashSelection selection{c.from, c.to, c.order};
        model()->select(selection);
        while (model()->canFetchMore({})) model()->fetchMore({});
        const int expected = db.scalar("SELECT count(*) FROM Cada WHERE A1 BETWEEN ? AND ?",
                                       {ptbr::isoDate(c.from), ptbr::isoDate(c.to)})
                                 .toInt();
        ASSERT_EQ(model()->rowCount(), expected);
        QSet<QString> seen;
        for (int r = 0; r < model()->rowCount(); ++r) {
            const CashEntryRecord& e = model()->record(r);
            seen.insert(e.number);
            ASSERT_TRUE(e.date >= c.from && e.date <= c.to);
            if (r == 0) continue;
            const CashEntryRecord& p = model()->record(r - 1);
            if (c.order == CashSelection::Order::Amount) ASSERT_LE(p.amount, e.amount) << r;
            if (c.order == CashSelection::Order::Operation)
                ASSERT_LE(QString::compare(p.operation, e.operation, Qt::CaseInsensitive), 0) << r;
            if (c.order == CashSelection::Order::Form)
                ASSERT_LE(
                    QString::compare(p.form.value_or(""), e.form.value_or(""), Qt::CaseInsensitive),
                    0)
                    << r;
        }
        EXPECT_EQ(seen.size(), expected);
    }
}

TEST_F(CashSearchTest, ApagaTudoNeedsThePasswordAndYesAndReportsABusyFile) {
    struct Case {
        const char* name;
        QString password;
        bool yes;
        int rowsAfter;
        bool open;
    };
    const Case cases[] = {
        {"Cancel", "", true, 5, true},
        {"wrong password", "errada", true, 5, true},
        {"right and No", kDeletionPassword, false, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.type(c.password);
        if (c.password == kDeletionPassword)
            dialogs.answer(c.yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        click("Command1");
        EXPECT_EQ(rows(), c.rowsAfter);
        EXPECT_TRUE(WindowRegistry::instance().isLoaded("BUSCAIXA"));
    }
    dialogs.clear();
    Database::setBusyTimeoutMs(50);
    {
        Database other = Database::open(CashBook::kFile);
        other.begin();
        dialogs.type(kDeletionPassword);
        dialogs.answerYes();
        click("Command1");
        other.rollback();
    }
    Database::setBusyTimeoutMs(5000);
    EXPECT_EQ(dialogs.lastText(), busyFileText(CashBook::kFile));
    EXPECT_EQ(rows(), 5);
    EXPECT_TRUE(WindowRegistry::instance().isLoaded("BUSCAIXA"));

    dialogs.type(kDeletionPassword);
    dialogs.answerYes();
    click("Command1");
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(WindowRegistry::instance().isLoaded("BUSCAIXA"));
    Database db = Database::open(CashBook::kFile);
    EXPECT_EQ(CashBook::totalsUpTo(db, kToday).credit, Money());
}

// "Apaga tudo" while another station is in the middle of posting an entry: the erase waits for
// that station's write beside the screen (the window painted, the wait pointer and the progress
// window up), erases the entries present when the operator confirmed and keeps the one posted
// meanwhile. The day and month sums are those of the book left, and the window closes.
TEST_F(CashSearchTest, ApagaTudoWaitsForAnotherStationWithTheWindowPaintedAndKeepsItsEntry) {
    ProgramBusyTimeout programBusyTimeout;
    HeldLock other(file(CashBook::kFile), HeldLock::Hold::Writes, [](Database& db) {
        CashEntryRecord e;
        e.date = kToday;
        e.operation = CashBook::kCredit;
        e.amount = Money::fromReais(9);
        e.history = QString("OUTRA ESTAÇÃO");
        CashBook::append(db, e);
    });
    int ticks = 0;
    int waitPointer = 0;
    bool progressShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // From the erase's start (the wait pointer's first showing) until that station lets go.
        const QCursor* pointer = QApplication::overrideCursor();
        const bool waiting = pointer && pointer->shape() == Qt::WaitCursor;
        if ((ticks == 0 && !waiting) || other.released()) return;
        ++ticks;
        if (waiting) ++waitPointer;
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog*>(shown) && shown->isVisible()) {
                progressShown = true;
                other.release();
            }
    });
    watch.start(10);
    dialogs.type(kDeletionPassword);
    dialogs.answerYes();
    click("Command1");
    watch.stop();
    other.release();

    EXPECT_TRUE(progressShown);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(waitPointer, ticks);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(dialogs.wasShown(CashSearchWindow::kFailed));
    EXPECT_EQ(scalar(CashBook::kFile, "SELECT group_concat(A6) FROM Cada").toString(),
              "OUTRA ESTAÇÃO");
    Database db = Database::open(CashBook::kFile);
    EXPECT_EQ(cashSums(db, true).toStdString(), cashSums(db, false).toStdString());
    EXPECT_EQ(CashBook::totalsUpTo(db, kToday).credit, Money::fromReais(9));
    EXPECT_FALSE(WindowRegistry::instance().isLoaded("BUSCAIXA"));
}

// A station posts entries one after the other, under the program's busy timeout, while "Apaga
// tudo" erases a long book: none is refused, the book keeps only entries that station posted (those
// posted once the erase had read the book), and the sums are those of the entries kept.
TEST_F(CashSearchTest, AStationPostingWhileALongBookIsErasedIsNeverRefused) {
    ProgramBusyTimeout programBusyTimeout;
    replaceBookWith(150000);
    std::atomic<bool> erased{false};
    std::atomic<int> posted{0};
    std::atomic<int> refused{0};
    std::thread station([&] {
        const auto post = [&] { gatePostsFee(kToday).isEmpty() ? ++refused : ++posted; };
        while (!erased) post();
        post();  // one at least after the erase
    });
    dialogs.type(kDeletionPassword);
    dialogs.answerYes();
    click("Command1");
    erased = true;
    station.join();

    EXPECT_EQ(refused.load(), 0);
    EXPECT_FALSE(dialogs.wasShown(CashSearchWindow::kFailed));
    const int kept = count(CashBook::kFile, "Cada");
    EXPECT_GT(kept, 0);
    EXPECT_LE(kept, posted.load());
    EXPECT_EQ(count(CashBook::kFile, "Cada WHERE A6 = 'ABC1234  -  GOL  -  PRETO'"), kept);
    Database db = Database::open(CashBook::kFile);
    EXPECT_EQ(cashSums(db, true).toStdString(), cashSums(db, false).toStdString());
}

}  // namespace
}  // namespace zelvora
