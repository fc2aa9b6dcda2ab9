#include <QAbstractItemDelegate>
#include <QMap>
#include <QSet>
#include <QTableView>
#include <functional>

#include "app/Installation.h"
#include "cashbook/CashScreenFixture.h"
#include "cashbook/CashSearchModel.h"
#include "cashbook/CashSearchWindow.h"
#include "core/PtBr.h"

namespace zelvora {
namespace {

using namespace test;

// Two stations with "Busca - Caixa" open on one program folder: each list reads and writes through
// connections of its own, under the production busy timeout.
class CashWriteBackTest : public CashScreenTest {
  public:
    ProgramBusyTimeout programBusyTimeout_;
    void SetUp() override {
        CashScreenTest::SetUp();
        postThree();
    }
    static void postThree() {
        post(QDate(2026, 3, 1), "Débito", "150,00", "aluguel");  // 0000001
        post(QDate(2026, 3, 2), "Crédito", "100,00", "vendas");  // 0000002
        post(QDate(2026, 3, 3), "Crédito", "30,00", "lavagem");  // 0000003, the newest
    }
    static int rowOf(const CashSearchModel& model, const QString& number) {
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.record(r).number == number) return r;
        return -1;
    }
    static QString stored(const QString& number, const char* column) {
        return Database::open(CashBook::kFile)
            .scalar(QString("SELECT %1 FROM Cada WHERE codigo = ?").arg(column), {number})
            .toString();
    }
    // Another station deletes the entry with this number; false when none has it.
    static bool removeNumber(const QString& number) {
        return Database::open(CashBook::kFile)
                   .execute("DELETE FROM Cada WHERE codigo = ?", {number}) > 0;
    }
    static bool edit(CashSearchModel& model, const QString& number, int column,
                     const QString& value) {
        const int row = rowOf(model, number);
        return row >= 0 && model.setData(model.index(row, column), value);
    }
};

TEST_F(CashWriteBackTest, AWriteBackChangesOnlyTheRowTheListRead) {
    using WriteBack = CashSearchModel::WriteBack;
    struct Case {
        const char* name;
        // What the other station does after both lists were read.
        std::function<void(CashSearchModel& other)> otherStation;
        QString number;        // the row this station then corrects
        WriteBack result;      // of this station's write-back
        QString historyAfter;  // what the book holds in that row's history afterwards
        bool listedAfter;      // whether this station still lists the row
    };
    const Case cases[] = {
        {"nobody else touched the row", [](CashSearchModel&) {}, "0000002", WriteBack::Written,
         "vendas do dia", true},
        {"the other station corrected the row first",
         [](CashSearchModel& other) {
             ASSERT_TRUE(edit(other, "0000002", CashSearchModel::kHistory, "vendas corrigidas"));
             ASSERT_EQ(other.commitPending(), WriteBack::Written);
         },
         "0000002", WriteBack::Refused, "vendas corrigidas", true},
        {"the other station deleted the row", [](CashSearchModel&) { removeNumber("0000002"); },
         "0000002", WriteBack::Refused, "", false},
        {"the newest row was deleted and a new entry took its number and place",
         [](CashSearchModel&) {
             ASSERT_TRUE(removeNumber("0000003"));
             ASSERT_EQ(post(QDate(2026, 3, 3), "Crédito", "30,00", "lavagem"), "0000003");
         },
         "0000003", WriteBack::Refused, "lavagem", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the three rows as posted (the first before the book was ever
        // listed, the others after).
        Database::open(CashBook::kFile).execute("DELETE FROM Cada");
        postThree();
        CashSearchModel station, other;
        station.select(CashSelection{});
        other.select(CashSelection{});
        const QString amountBefore = stored(c.number, "A5");
        c.otherStation(other);

        ASSERT_TRUE(edit(station, c.number, CashSearchModel::kHistory, "vendas do dia"));
        ASSERT_TRUE(edit(station, c.number, CashSearchModel::kAmount, "99,00"));
        EXPECT_EQ(station.commitPending(), c.result);
        EXPECT_EQ(stored(c.number, "A6"), c.historyAfter);
        if (c.result == WriteBack::Refused && !c.historyAfter.isEmpty())
            EXPECT_EQ(stored(c.number, "A5"), amountBefore);
        EXPECT_EQ(rowOf(station, c.number) >= 0, c.listedAfter);
        if (c.listedAfter)
            EXPECT_EQ(station.record(rowOf(station, c.number)).history, c.historyAfter);
        EXPECT_FALSE(station.hasPending());
    }
}

TEST_F(CashWriteBackTest, ARowKeyedAfterTheListWasReadyIsNotTakenForItsSuccessor) {
    CashSearchModel station;
    station.select(CashSelection{});  // the book is ready for edits from here on
    EXPECT_EQ(post(QDate(2026, 3, 4), "Débito", "5,00", "troco"), "0000004");
    station.select(CashSelection{});
    ASSERT_TRUE(removeNumber("0000004"));
    EXPECT_EQ(post(QDate(2026, 3, 4), "Débito", "5,00", "troco"), "0000004");

    ASSERT_TRUE(edit(station, "0000004", CashSearchModel::kAmount, "50,00"));
    EXPECT_EQ(station.commitPending(), CashSearchModel::WriteBack::Refused);
    EXPECT_EQ(stored("0000004", "A5"), "5,00");

    // Every writer's rows get their key, also a writer that reaches the book attached to another
    // file, as the checkout, the receipt and the bills do.
    {
        Database cada = Database::open("CADA.mdb");
        cada.attach(CashBook::kFile, "cx");
        Transaction tx(cada);
        CashEntryRecord fee;
        fee.date = QDate(2026, 3, 5);
        fee.operation = CashBook::kCredit;
        fee.amount = Money::fromReais(2);
        EXPECT_EQ(CashBook::append(cada, fee, "cx"), "0000005");
        tx.commit();
    }
    EXPECT_FALSE(Database::open(CashBook::kFile)
                     .first("SELECT chave FROM Cada WHERE codigo = '0000005'")
                     ->isNull("chave"));

    // The start-up upgrade run again changes nothing.
    Installation::upgrade(folder());
    station.select(CashSelection{});
    ASSERT_TRUE(edit(station, "0000004", CashSearchModel::kAmount, "50,00"));
    EXPECT_EQ(station.commitPending(), CashSearchModel::WriteBack::Written);
    EXPECT_EQ(stored("0000004", "A5"), "50,00");
}

TEST_F(CashWriteBackTest, TheWindowTellsAStaleWriteBackAndShowsTheStoredRow) {
    window = open("BUSCAIXA");
    ASSERT_NE(window, nullptr);
    CashSearchModel* model = static_cast<CashSearchWindow*>(window)->model();
    auto* grid = box<QTableView>("DBGrid1");
    grid->setCurrentIndex(model->index(rowOf(*model, "0000002"), CashSearchModel::kAmount));
    {
        CashSearchModel other;
        other.select(CashSelection{});
        ASSERT_TRUE(edit(other, "0000002", CashSearchModel::kHistory, "vendas corrigidas"));
        ASSERT_EQ(other.commitPending(), CashSearchModel::WriteBack::Written);
    }
    ASSERT_TRUE(edit(*model, "0000002", CashSearchModel::kAmount, "1,00"));
    grid->setCurrentIndex(model->index(rowOf(*model, "0000001"), CashSearchModel::kAmount));
    settle();
    EXPECT_EQ(dialogs.lastText(), CashSearchModel::kChangedElsewhere);
    EXPECT_EQ(stored("0000002", "A5"), "100,00");
    EXPECT_EQ(model->record(rowOf(*model, "0000002")).history, "vendas corrigidas");
}

// A short period sorted by value is sorted once and its rows are read back a page at a time as
// the list scrolls. Meanwhile the other station works on the book: every row read back is one the
// list selected, shown once and in its place; a row that cannot be told for the one selected
// leaves the list.
TEST_F(CashWriteBackTest, ASortedListReadsBackOnlyTheRowsItSelected) {
    constexpr int kRows = 150;  // the first page is read at once, the rest after the other station
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    auto otherStation = [](const QString& sql) { Database::open(CashBook::kFile).execute(sql); };
    struct Case {
        const char* name;
        bool keyed;  // false: every row written before the book gave keys
        std::function<void()> other;
        QStringList gone;         // numbers that leave the list
        QString correctedNumber;  // listed with the other station's history "corrigido"
    };
    const Case cases[] = {
        {"the newest deleted, a new entry of another day took its number and row",
         true,
         [&] {
             otherStation("DELETE FROM Cada WHERE codigo = '0000150'");
             ASSERT_EQ(post(QDate(2026, 4, 20), "Débito", "1,00", "novo"), "0000150");
         },
         {"0000150"},
         {}},
        {"a row written before keys deleted, a new entry took its number and row",
         false,
         [&] {
             otherStation("DELETE FROM Cada WHERE codigo = '0000150'");
             ASSERT_EQ(post(QDate(2026, 3, 20), "Crédito", "149,00", "novo"), "0000150");
         },
         {"0000150"},
         {}},
        {"a row corrected by the other station keeps its place",
         true,
         [&] { otherStation("UPDATE Cada SET A6 = 'corrigido' WHERE codigo = '0000107'"); },
         {},
         "0000107"},
        // Without a key, only the values it was selected with tell the row for the one selected.
        {"a row written before keys corrected by the other station leaves the list",
         false,
         [&] { otherStation("UPDATE Cada SET A6 = 'corrigido' WHERE codigo = '0000107'"); },
         {"0000107"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Database db = Database::open(CashBook::kFile);
            db.execute("DELETE FROM Cada");
            // Values in a scrambled order of numbers; the newest has the highest.
            db.execute(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME) "
                "SELECT printf('%07d', i), date('2026-03-01', '+' || (i % 31) || ' days'), "
                "'Crédito', '', 'DINHEIRO', ((53 * i + 149) % 150) || ',00', 'h' || i, '', '' "
                "FROM n",
                {kRows});
            if (!c.keyed) db.execute("UPDATE Cada SET chave = NULL");
        }
        // What the selection holds: number, date, value and history of each row.
        QMap<QString, QString> selected;
        Database::open(CashBook::kFile)
            .forEach("SELECT codigo, A1, A5, A6 FROM Cada", {}, [&](const Row& row) {
                selected[row.value("codigo")] =
                    row.value("A1") + " " + row.value("A5") + " " + row.value("A6");
                return true;
            });
        CashSearchModel station;
        station.select(CashSelection{from, to, CashSelection::Order::Amount});
        ASSERT_EQ(station.rowCount(), CashSearchModel::kBatch);
        c.other();
        while (station.canFetchMore({})) station.fetchMore({});

        QSet<QString> listed;
        for (int r = 0; r < station.rowCount(); ++r) {
            const CashEntryRecord& e = station.record(r);
            SCOPED_TRACE(e.number.toStdString());
            EXPECT_FALSE(listed.contains(e.number));
            listed.insert(e.number);
            QString values = selected.value(e.number);
            if (e.number == c.correctedNumber) values = values.section(' ', 0, 1) + " corrigido";
            EXPECT_EQ(ptbr::isoDate(e.date) + " " + e.amount.toText() + " " +
                          e.history.value_or(QString()),
                      values);
            if (r > 0) {
                EXPECT_LE(station.record(r - 1).amount, e.amount);
            }
        }
        for (const QString& number : c.gone) EXPECT_FALSE(listed.contains(number));
        EXPECT_EQ(station.rowCount(), kRows - c.gone.size());
    }
}

// The grid's own editor, left open: closing the window, or a new selection, keeps what it holds.
TEST_F(CashWriteBackTest, AnOpenCellEditorIsKeptWhenTheListIsLeft) {
    struct Case {
        const char* name;
        std::function<void(CashScreenTest&)> leave;
        bool windowOpenAfter;
    };
    const Case cases[] = {
        {"close box", [](CashScreenTest& t) { t.window->close(); }, false},
        {"Volta", [](CashScreenTest& t) { t.click("SSCommand1"); }, false},
        {"a sort chosen",
         [](CashScreenTest& t) {
             auto* sort = t.box<QComboBox>("Combo2");
             mouseClick(sort);
             sort->setCurrentIndex(2);
             emit sort->activated(2);
         },
         true},
    };
    const char* values[] = {"corrigido no fechamento", "corrigido no Volta",
                            "corrigido antes da ordem"};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window = open("BUSCAIXA");
        ASSERT_NE(window, nullptr);
        CashSearchModel* model = static_cast<CashSearchWindow*>(window)->model();
        auto* grid = box<QTableView>("DBGrid1");
        const QModelIndex cell = model->index(rowOf(*model, "0000002"), CashSearchModel::kHistory);
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        settle();
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        editor->setText(values[i]);
        c.leave(*this);
        settle();
        EXPECT_EQ(stored("0000002", "A6"), values[i]);
        EXPECT_EQ(WindowRegistry::instance().isLoaded("BUSCAIXA"), c.windowOpenAfter);
        if (c.windowOpenAfter) {
            window->close();
            settle();
        }
        ++i;
    }
}

}  // namespace
}  // namespace zelvora
