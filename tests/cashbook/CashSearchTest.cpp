#include <QHash>
#include <QProgressDialog>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <atomic>
#include <optional>
#include <thread>

#include "cashbook/CashReport.h"
#include "cashbook/CashReportWindow.h"
#include "cashbook/CashScreenFixture.h"
#include "cashbook/CashSearchModel.h"
#include "cashbook/CashSearchWindow.h"
#include "core/PtBr.h"
#include "ledger/CashLedger.h"
#include "printing/ReportLayout.h"
#include "support/CashSums.h"
#include "support/HeldLock.h"

namespace zelvora {
namespace {

using namespace test;

const QDate kToday(2026, 3, 15);

// `entries` entries over the year 2025, one in three a debit of 1,00, in place of what the book
// held.
void replaceBookWith(int entries) {
    Database db = Database::open(CashBook::kFile);
    db.execute("DELETE FROM Cada");
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME) "
        "SELECT printf('%07d', i), date('2025-01-01', '+' || (i % 365) || ' days'), "
        "CASE WHEN i % 3 = 0 THEN 'Débito' ELSE 'Crédito' END, '', 'DINHEIRO', '1,00', "
        "'linha', '', '' FROM n",
        {entries});
}

// Another station's gate entry fee of 5,00 dated day: its number, empty when it failed.
QString gatePostsFee(const QDate& day) {
    CashEntryRecord fee;
    fee.date = day;
    fee.operation = CashBook::kCredit;
    fee.amount = Money::fromReais(5);
    fee.history = QString("ABC1234  -  GOL  -  PRETO");
    try {
        return CashBook::append(fee);
    } catch (const DbError&) {
        return QString();
    }
}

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
    EXPECT_EQ(dialogs.lastText(), "Operação não realizada.");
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

class CashReportTest : public CashScreenTest {
  protected:
    // A year of entries (by default one slice of the copy and a few more), in place of what the
    // book held, read under the program's busy timeout (the test's own is given back when the test
    // ends), as a station posting meanwhile meets it. Gives the number of entries.
    int fillPastOneSlice(int entries = CashReport::kSliceRows + 5) {
        if (!programBusyTimeout_) programBusyTimeout_.emplace();
        replaceBookWith(entries);
        return entries;
    }
    void TearDown() override {
        programBusyTimeout_.reset();
        CashScreenTest::TearDown();
    }

  private:
    std::optional<ProgramBusyTimeout> programBusyTimeout_;
};

TEST_F(CashReportTest, TheWorkTableHoldsTheLinesOfTheOption) {
    post(QDate(2024, 12, 5), "Crédito", "150,50", "a");
    post(QDate(2024, 12, 4), "Débito", "40,00", "b");
    post(QDate(2025, 1, 2), "Crédito", "9,00", "c");
    post(QDate(1979, 12, 31), "Crédito", "1,00", "antigo");
    struct Case {
        CashReportOption option;
        QStringList numbers;
        QStringList kinds;
    };
    const QList<Case> cases = {
        {CashReportOption::Complete, {"0000002", "0000001"}, {"D", "C"}},
        {CashReportOption::DebitsOnly, {"0000002"}, {"D"}},
        {CashReportOption::CreditsOnly, {"0000001"}, {"C"}},
        {CashReportOption::Coupon, {"0000002", "0000001"}, {"D", "C"}},
    };
    for (const Case& c : cases) {
        CashReport::fill(QDate(2024, 12, 1), QDate(2024, 12, 31), c.option, "EMPRESA");
        const auto lines = CashReport::lines();
        QStringList numbers, kinds;
        for (const auto& l : lines) {
            numbers << l.number;
            kinds << l.kind;
            EXPECT_EQ(l.from, "1/12/2024");
            EXPECT_EQ(l.to, "31/12/2024");
            EXPECT_EQ(l.balance, "110,5");  // since 01/01/1980, up to the end date
            EXPECT_EQ(l.kind == "D" ? l.credit : l.debit, Money());
        }
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(Database::open(CashReport::kFile).scalar("SELECT count(*) FROM Rela2").toInt(),
                  c.numbers.size());
    }
    // An entry dated before 01/01/1980 is listed when the period holds it; no balance counts it.
    const CashReportFill early = CashReport::fill(QDate(1979, 12, 1), QDate(2024, 12, 31),
                                                  CashReportOption::Complete, "EMPRESA");
    EXPECT_EQ(early.lines, 3);
    EXPECT_EQ(early.credits, Money::parseOrZero("151,50"));
    EXPECT_EQ(early.debits, Money::parseOrZero("40,00"));
    EXPECT_EQ(early.balance, "110,5");
    for (const auto& l : CashReport::lines()) EXPECT_EQ(l.balance, "110,5");
    EXPECT_EQ(CashReport::layoutDate(QDate(2024, 12, 5)), "5/12/2024");
    EXPECT_EQ(CashReport::layoutDate(QDate(2024, 12, 25)), "25/12/2024");
}

// A long report reads the cash book a slice at a time: a station posting a cash row meanwhile,
// under the program's busy timeout, is not kept waiting until the report ends.
TEST_F(CashReportTest, AnEntryCommitsWhileAReportIsBuilt) {
    const int entries = fillPastOneSlice();
    std::vector<QString> posted;
    CashReport::setBetweenSlicesHook([&] {
        // Another station's gate entry fee, dated today, after the period.
        posted.push_back(gatePostsFee(kToday));
    });
    CashReport::fill(QDate(2025, 1, 1), QDate(2025, 12, 31), CashReportOption::Complete, QString());
    const auto lines = CashReport::lines();
    CashReport::setBetweenSlicesHook({});

    EXPECT_EQ(posted, std::vector<QString>{QString::number(entries + 1).rightJustified(7, '0')});
    ASSERT_EQ(int(lines.size()), entries);
    QSet<QString> numbers;
    for (const auto& line : lines) numbers.insert(line.number);
    EXPECT_EQ(numbers.size(), entries);
    for (size_t i = 1; i < lines.size(); ++i) ASSERT_LE(lines[i - 1].date, lines[i].date);
}

// While a long report copies the book, another station moves an entry already copied to today
// (ahead of the copy), deletes one not copied yet, and the gate posts a fee dated today: the moved
// entry is copied once, and the balance every line carries is what stood before the period plus
// the lines printed.
TEST_F(CashReportTest, AnEntryMovedWhileTheReportCopiesIsCopiedOnceAndTheBalanceAgrees) {
    fillPastOneSlice();
    post(QDate(2024, 6, 1), "Crédito", "1.000,00", "antes do período");
    const QDate from(2025, 1, 1);
    std::vector<QString> posted;
    CashReport::setBetweenSlicesHook([&] {
        Database other = Database::open(CashBook::kFile);
        other.execute("UPDATE Cada SET A1 = '2026-03-15', A5 = '25,00' WHERE codigo = '0000100'");
        // One of the last entries of the period, not copied yet, is deleted.
        other.execute("DELETE FROM Cada WHERE codigo = '0019709'");
        posted.push_back(gatePostsFee(kToday));
    });
    CashReport::fill(from, kToday, CashReportOption::Complete, QString());
    CashReport::setBetweenSlicesHook({});

    ASSERT_EQ(posted.size(), 1u);
    EXPECT_FALSE(posted[0].isEmpty()) << "the gate's fee failed as busy";
    Database work = Database::open(CashReport::kFile);
    EXPECT_EQ(work.scalar("SELECT count(*) FROM Rela2 WHERE CODIGO = '0000100'").toInt(), 1);
    EXPECT_EQ(work.scalar("SELECT count(*) FROM Rela2 WHERE CODIGO = '0019709'").toInt(), 0);
    EXPECT_EQ(work.scalar("SELECT count(*) FROM Rela2").toInt(),
              work.scalar("SELECT count(DISTINCT CODIGO) FROM Rela2").toInt());
    EXPECT_EQ(work.scalar("SELECT count(DISTINCT SALDO) FROM Rela2").toInt(), 1);
    const Money lines = Money::fromUnits(
        work.scalar("SELECT SUM(MONEY_UNITS(CR)) - SUM(MONEY_UNITS(DE)) FROM Rela2").toLongLong());
    Database book = Database::open(CashBook::kFile);
    const Money before =
        CashBook::totals(book, CashReport::balanceStart(), from.addDays(-1)).balance();
    EXPECT_EQ(before, Money::fromReais(1000));
    EXPECT_EQ(Money::parseOrZero(work.scalar("SELECT SALDO FROM Rela2 LIMIT 1").toString()),
              before + lines);
}

// The lines of the work table in the order the report shows them, and the entries of the period
// as the book holds them now, in the same form: number, date, kind and amount.
QStringList reportedLines() {
    QStringList out;
    for (const auto& l : CashReport::lines())
        out << QString("%1 %2 %3 %4")
                   .arg(l.number, ptbr::isoDate(l.date), l.kind,
                        (l.kind == "D" ? l.debit : l.credit).format());
    return out;
}
QStringList bookLines(const QDate& from, const QDate& to) {
    QStringList out;
    Database db = Database::open(CashBook::kFile);
    db.forEach(
        "SELECT codigo, A1, A2, A5 FROM Cada WHERE A1 BETWEEN ? AND ? "
        "ORDER BY A1, CAST(codigo AS INTEGER)",
        {ptbr::isoDate(from), ptbr::isoDate(to)}, [&](const Row& row) {
            out << QString("%1 %2 %3 %4")
                       .arg(row.value("codigo"), row.value("A1"),
                            CashBook::isDebit(row.value("A2")) ? "D" : "C",
                            Money::parseOrZero(row.value("A5")).format());
            return true;
        });
    return out;
}

// What sets the report's lines apart from the book's: the lines missing, the lines too many, and
// the first place where the order differs; empty when they are the same.
std::string differences(const QStringList& book, const QStringList& report) {
    const QSet<QString> inBook(book.begin(), book.end());
    QHash<QString, int> inReport;
    for (const QString& line : report) ++inReport[line];
    QStringList missing, extra;
    for (const QString& line : book)
        if (!inReport.contains(line)) missing << line;
    for (const QString& line : report)
        if (!inBook.contains(line) || inReport[line] > 1) extra << line;
    QString out;
    if (!missing.isEmpty()) out += "missing: " + missing.mid(0, 5).join(", ") + "; ";
    if (!extra.isEmpty()) out += "too many: " + extra.mid(0, 5).join(", ") + "; ";
    if (out.isEmpty() && book != report) {
        qsizetype i = 0;
        while (i < book.size() && i < report.size() && book[i] == report[i]) ++i;
        out += QString("out of order at line %1: %2").arg(i).arg(report.value(i));
    }
    return out.toStdString();
}

// Whatever another station changes in the book between two slices of a long report, the lines
// and the balance describe the book as it stands when the copy ends, each entry once, in date
// order, and the station's own writes go in at once.
TEST_F(CashReportTest, AReportDescribesOneStateOfTheBookWhateverChangesBetweenSlices) {
    // The year's entries lie from 01/01/2025 to 31/12/2025, more than a slice from either start;
    // the first slice ends before the last day.
    const QDate wholeYear(2025, 1, 1);
    const QDate february(2025, 2, 1);
    const QDate end(2026, 12, 31);
    // The entry read last: not copied when the first slice ends.
    const auto lastEntry = [] {
        return scalar(CashBook::kFile,
                      "SELECT codigo FROM Cada ORDER BY A1 DESC, CAST(codigo AS INTEGER) DESC")
            .toString();
    };
    const auto move = [](const QString& number, const char* day) {
        exec(CashBook::kFile, "UPDATE Cada SET A1 = ? WHERE codigo = ?", {QString(day), number});
    };
    struct Case {
        const char* name;
        QDate from;
        std::function<void()> change;
    };
    QStringList refused;
    const auto posts = [&](const QDate& day) {
        if (gatePostsFee(day).isEmpty()) refused << ptbr::formatDate(day);
    };
    const Case cases[] = {
        {"an entry not copied yet moved back to a day copied", wholeYear,
         [&] { move(lastEntry(), "2025-01-02"); }},
        {"an entry copied moved ahead of the copy", wholeYear,
         [&] { move("0000100", "2026-03-15"); }},
        {"an entry copied moved to another day copied", wholeYear,
         [&] { move("0000100", "2025-06-01"); }},
        {"an entry copied moved before the period's start", february,
         [&] { move("0000040", "2025-01-15"); }},
        {"an entry not copied yet moved before the period's start", february,
         [&] { move(lastEntry(), "2024-12-01"); }},
        {"an entry from before the period's start moved into the part copied", february,
         [&] { move("0000004", "2025-06-01"); }},
        {"an entry from before the period's start moved ahead of the copy", february,
         [&] { move("0000004", "2026-01-10"); }},
        {"an entry copied deleted", wholeYear,
         [&] { exec(CashBook::kFile, "DELETE FROM Cada WHERE codigo = '0000200'"); }},
        {"an entry copied turned into a debit of another amount", wholeYear,
         [&] {
             exec(CashBook::kFile,
                  "UPDATE Cada SET A2 = 'Débito', A5 = '99,00' WHERE codigo = '0000101'");
         }},
        {"the newest entries deleted and a number copied given to an entry of a day copied",
         wholeYear,
         [&] {
             exec(CashBook::kFile,
                  "DELETE FROM Cada WHERE codigo IN "
                  "(SELECT codigo FROM Cada ORDER BY codigo DESC LIMIT 2)");
             posts(QDate(2025, 3, 1));
         }},
        {"another station posts on a day copied and on a day ahead", wholeYear,
         [&] {
             posts(QDate(2025, 3, 1));
             posts(QDate(2026, 3, 15));
         }},
        {"the whole book erased", wholeYear, [] { CashLedger::eraseAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillPastOneSlice(CashReport::kSliceRows + 2500);
        post(QDate(2024, 6, 1), "Crédito", "1.000,00", "antes do período");
        int changes = 0;
        CashReport::setBetweenSlicesHook([&] {
            if (changes++ == 0) c.change();
        });
        const CashReportFill filled =
            CashReport::fill(c.from, end, CashReportOption::Complete, QString());
        CashReport::setBetweenSlicesHook({});
        ASSERT_EQ(changes, 1);

        const QStringList book = bookLines(c.from, end);
        EXPECT_EQ(differences(book, reportedLines()), "");
        EXPECT_EQ(filled.lines, book.size());
        const QString balance = CashReport::balanceText(end);
        EXPECT_EQ(filled.balance.toStdString(), balance.toStdString());
        Database work = Database::open(CashReport::kFile);
        EXPECT_EQ(work.scalar("SELECT count(*) FROM Rela2 WHERE SALDO IS NOT ?", {balance}).toInt(),
                  0);
        // The report shows the lines in date order.
        const Report report =
            CashReport::report(filled, CashReportOption::Complete, c.from, end, QString());
        QStringList shown;
        for (const QStringList& row : report.rowsAt(0, int(report.rowCount())))
            shown << row.value(1) + " " + row.value(0);
        QStringList expected;
        for (const QString& line : book) expected << line.section(' ', 0, 1);
        EXPECT_EQ(differences(expected, shown), "");
    }
    EXPECT_EQ(refused, QStringList());
}

// Another station posts entries one after the other, dated in the part copied and ahead of it,
// all through a long report, under the program's busy timeout: none is refused, and the report
// holds the book as it stands once the copy ends.
TEST_F(CashReportTest, AStationPostingThroughoutAReportIsNeverRefusedAndItsEntriesAreReported) {
    fillPastOneSlice(3 * CashReport::kSliceRows);
    const QDate from(2025, 1, 1), to(2025, 12, 31);
    std::atomic<bool> finished{false};
    std::atomic<int> posted{0};
    QStringList refused;
    std::thread station([&] {
        for (int i = 0; !finished || posted == 0; ++i) {
            if (gatePostsFee(i % 2 ? QDate(2025, 3, 1) : QDate(2025, 12, 31)).isEmpty())
                refused << QString::number(i);
            else
                ++posted;
        }
    });
    CashReportFill filled;
    try {
        filled = CashReport::fill(from, to, CashReportOption::Complete, QString());
    } catch (...) {
        finished = true;
        station.join();
        throw;
    }
    finished = true;
    station.join();
    EXPECT_EQ(refused, QStringList());
    EXPECT_GT(posted.load(), 0);
    // What the station posted after the last slice was read is left for the next print: those
    // entries are the newest, numbered after every entry the report holds.
    const QStringList reported = reportedLines();
    int newestReported = 0;
    for (const QString& line : reported)
        newestReported = std::max(newestReported, line.section(' ', 0, 0).toInt());
    QStringList book;
    for (const QString& line : bookLines(from, to))
        if (line.section(' ', 0, 0).toInt() <= newestReported) book << line;
    EXPECT_EQ(differences(book, reported), "");
    EXPECT_EQ(filled.lines, book.size());
}

// A book that changes more between every two slices than it keeps a record of makes the copy
// start over a few times and then give up, told to the operator; a print afterwards works.
TEST_F(CashReportTest, ACopyThatNeverMeetsOneStateOfTheBookGivesUp) {
    fillPastOneSlice();
    int changes = 0;
    CashReport::setBetweenSlicesHook([&] {
        ++changes;
        exec(CashBook::kFile, "UPDATE Cada SET A6 = A6 || 'x' WHERE rowid <= 1500");
    });
    QWidget* window = open("Impecx");
    control<QLineEdit>(window, "A2")->setText("01/01/2025");
    control<QLineEdit>(window, "A3")->setText("31/12/2025");
    control<QPushButton>(window, "SSCommand7")->click();
    settle();
    EXPECT_EQ(changes, CashReport::kMaxStarts);
    EXPECT_EQ(dialogs.texts(), QStringList{CashReportWindow::kBookKeptChanging});
    EXPECT_TRUE(reports.reports.isEmpty());

    CashReport::setBetweenSlicesHook({});
    control<QPushButton>(window, "SSCommand7")->click();
    settle();
    ASSERT_EQ(reports.reports.size(), 1);
    EXPECT_EQ(reports.reports[0].rowCount(), CashReport::kSliceRows + 5);
}

// A print after a long report tells its progress before it frees the former lines (the wait
// pointer and the progress window are up meanwhile), and a print cancelled there frees nothing;
// the report then holds only its own lines.
TEST_F(CashReportTest, TheFormerLinesAreFreedAfterTheProgressIsTold) {
    const int entries = fillPastOneSlice();
    CashReport::fill(QDate(2025, 1, 1), QDate(2025, 12, 31), CashReportOption::Complete, QString());
    QList<int> linesLeft;
    const CashReportFill filled =
        CashReport::fill(QDate(2025, 1, 1), QDate(2025, 12, 31), CashReportOption::Complete,
                         QString(), [&](qint64 done, qint64) {
                             if (done == 0) linesLeft << count(CashReport::kFile, "Rela2");
                             return true;
                         });
    EXPECT_EQ(filled.lines, entries);
    EXPECT_EQ(count(CashReport::kFile, "Rela2"), entries);
    ASSERT_FALSE(linesLeft.isEmpty());
    EXPECT_EQ(linesLeft.first(), entries);  // told before any line is freed

    const CashReportFill cancelled =
        CashReport::fill(QDate(2025, 1, 1), QDate(2025, 12, 31), CashReportOption::Complete,
                         QString(), [](qint64, qint64) { return false; });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(count(CashReport::kFile, "Rela2"), entries);
}

// The copy tells how far it has gone; the operator's "Cancelar" stops it at the next slice.
TEST_F(CashReportTest, TheCopyTellsItsProgressAndStopsWhenCancelled) {
    const int entries = CashReport::kSliceRows + 5;
    Database::open(CashBook::kFile)
        .execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO Cada (codigo, A1, A2, A5) SELECT printf('%07d', i), '2025-06-01', "
            "'Crédito', '1,00' FROM n",
            {entries});
    QList<QPair<qint64, qint64>> told;
    const auto run = [&](bool cancel) {
        told.clear();
        return CashReport::fill(QDate(2025, 1, 1), QDate(2025, 12, 31), CashReportOption::Complete,
                                QString(), [&](qint64 done, qint64 total) {
                                    told << qMakePair(done, total);
                                    return !(cancel && done > 0);
                                });
    };
    const CashReportFill whole = run(false);
    EXPECT_FALSE(whole.cancelled);
    EXPECT_EQ(whole.lines, entries);
    EXPECT_EQ(whole.credits, Money::fromReais(entries));
    EXPECT_EQ(told.first(), qMakePair(qint64(0), qint64(entries)));
    const CashReportFill stopped = run(true);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.lines, CashReport::kSliceRows);
    EXPECT_EQ(told.last(), qMakePair(qint64(CashReport::kSliceRows), qint64(entries)));
}

TEST_F(CashReportTest, TheCouponSubtractsDebitsAndPrintsAnEmptyPeriod) {
    const QDateTime now(QDate(2024, 12, 15), QTime(14, 30, 5));
    QStringList empty = CashReport::couponLines({}, now);
    const QStringList heading = {"  ",
                                 " ",
                                 " ",
                                 " ",
                                 " -------------------------------------  ",
                                 "        MOVIMENTO DE CAIXA  ",
                                 " DATA: 15/12/2024 HORA:14:30:05",
                                 "  ",
                                 " DESCRITIVO            VALOR",
                                 "  "};
    const auto closing = [](const QString& total) {
        return QStringList{"  ",
                           "  ",
                           "  SALDO EM CAIXA: " + total,
                           "  ",
                           "  ",
                           "      -------------------------",
                           "          Ass. funcionario ",
                           "",
                           "",
                           "",
                           " ",
                           " ",
                           " ",
                           " ",
                           " ",
                           " ",
                           QString("\x1bi")};
    };
    EXPECT_EQ(empty, heading + closing("0,00"));

    post(QDate(2024, 12, 4), "Débito", "40,00", "luz");
    post(QDate(2024, 12, 5), "Débito", "2,50", "água");
    CashReport::fill(QDate(2024, 12, 1), QDate(2024, 12, 31), CashReportOption::Coupon, "EMP");
    const auto lines = CashReport::lines();
    const QStringList coupon = CashReport::couponLines(lines, now);
    const QStringList entries = {"luz  x  -40,00", "água  x  -2,50"};
    EXPECT_EQ(coupon, heading + entries + closing("-42,50"));
    EXPECT_EQ(lines[0].name, "EMP");
}

TEST_F(CashReportTest, TheA4ReportListsTheOptionsLinesWithTotalsAndTheBalance) {
    post(QDate(2024, 11, 20), "Débito", "1200,00", "aluguel");  // before the period, in the balance
    post(QDate(2024, 12, 5), "Crédito", "150,50", "lavagem");
    post(QDate(2024, 12, 4), "Débito", "40,00", "luz");
    post(QDate(2025, 1, 2), "Crédito", "9,00", "depois");  // after the end date
    const QStringList credit = {"2024-12-05", "0000002", "", "DINHEIRO", "lavagem", "", "150,50"};
    const QStringList debit = {"2024-12-04", "0000003", "", "DINHEIRO", "luz", "40,00", ""};
    struct Case {
        QString option;
        QList<QStringList> rows;
        QStringList totals;
    };
    const QList<Case> cases = {
        {"COMPLETO", {debit, credit}, {"Totais", "", "", "", "", "40,00", "150,50"}},
        {"SOMENTE DÉBITOS", {debit}, {"Totais", "", "", "", "", "40,00", "0,00"}},
        {"SOMENTE CRÉDITOS", {credit}, {"Totais", "", "", "", "", "0,00", "150,50"}},
    };
    QWidget* window = open("Impecx");
    control<QLineEdit>(window, "A2")->setText("01/12/2024");
    control<QLineEdit>(window, "A3")->setText("31/12/2024");
    for (const Case& c : cases) {
        reports.reports.clear();
        control<QComboBox>(window, "Combo1")->setCurrentText(c.option);
        control<QPushButton>(window, "SSCommand7")->click();
        settle();
        ASSERT_EQ(reports.reports.size(), 1) << c.option.toStdString();
        const Report& report = reports.reports[0];
        EXPECT_EQ(report.header.value(1), "Período: 01/12/2024 a 31/12/2024");
        EXPECT_EQ(report.columns[5].caption, "Débito");
        EXPECT_EQ(report.columns[6].caption, "Crédito");
        EXPECT_EQ(report.rowsAt(0, int(report.rowCount())), c.rows) << c.option.toStdString();
        EXPECT_EQ(ReportLayout::totals(report), c.totals) << c.option.toStdString();
        EXPECT_EQ(report.closing, QStringList{"Saldo em caixa até 31/12/2024: -1.089,50"});
    }

    // A report that cannot be shown is told, and the window stays for another try.
    reports.shown = false;
    control<QPushButton>(window, "SSCommand7")->click();
    settle();
    EXPECT_EQ(dialogs.lastText(), CashReportWindow::kPrintFailed);
    EXPECT_TRUE(WindowRegistry::instance().isLoaded("Impecx"));
}

// Leaving the end date checks the date and reads nothing: a cash book held by another station
// brings no message there; the print reads the balance when it runs.
TEST_F(CashReportTest, LeavingTheEndDateReadsNothing) {
    QWidget* window = open("Impecx");
    focus(control<QLineEdit>(window, "A3"));
    control<QLineEdit>(window, "A3")->setText("31/02/2024");
    {
        Database other = Database::open(CashBook::kFile);
        other.execute("BEGIN EXCLUSIVE");
        focus(control<QComboBox>(window, "Combo1"));
        other.rollback();
    }
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(control<QLineEdit>(window, "A3")->text(), "15/03/2026");
}

TEST_F(CashReportTest, TheChosenPrinterServesTheWindowsPrintsUntilItCloses) {
    post(QDate(2026, 3, 10), "Crédito", "10,00", "a");
    auto printWith = [this](QWidget* window, const QString& option) {
        control<QComboBox>(window, "Combo1")->setCurrentText(option);
        if (option == "COMPLETO-CUPOM") dialogs.answerYes();  // "Confirma impressão?"
        control<QPushButton>(window, "SSCommand7")->click();
        settle();
    };
    QWidget* window = open("Impecx");
    printerChooser.answer = "Laser do caixa";
    control<QPushButton>(window, "SSCommand1")->click();
    // A cancelled dialog keeps the printer chosen before.
    printerChooser.answer.reset();
    control<QPushButton>(window, "SSCommand1")->click();
    EXPECT_EQ(printerChooser.shownWith, (QStringList{"", "Laser do caixa"}));

    printWith(window, "COMPLETO");
    printWith(window, "COMPLETO-CUPOM");
    ASSERT_EQ(reports.reports.size(), 1);
    ASSERT_EQ(printer.documents.size(), 1);
    EXPECT_EQ(reports.reports[0].printerName, "Laser do caixa");
    EXPECT_EQ(printer.documents[0].printerName, "Laser do caixa");

    // Closed and opened again, the window prints on the default printer.
    window->close();
    settle();
    window = open("Impecx");
    printWith(window, "COMPLETO");
    printWith(window, "COMPLETO-CUPOM");
    EXPECT_EQ(reports.reports.last().printerName, "");
    EXPECT_EQ(printer.documents.last().printerName, "");
}

}  // namespace
}  // namespace zelvora
