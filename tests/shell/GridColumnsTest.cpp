#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTableWidget>

#include "cashbook/CashSearchWindow.h"
#include "core/Money.h"
#include "ledger/CashBook.h"
#include "payables/BillSearchWindow.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Routines.h"
#include "shell/common/ScreenHelpers.h"
#include "shell/common/WindowRegistry.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

// The width a cell needs to show its text whole, as the grid's own delegate measures it, the
// grid line included (what Qt's "resize to contents" gives the column).
int cellNeed(const QTableView* grid, const QModelIndex& index) {
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.font = grid->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.widget = grid;
    option.textElideMode = grid->textElideMode();
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    const int hint = grid->itemDelegateForIndex(index)->sizeHint(option, index).width();
    return hint + (grid->showGrid() ? 1 : 0);
}

// Every column of a grid as wide as its heading and as each cell it holds needs; a failure names
// the window, the grid, the column and the cell cut.
void expectShowsWhole(const QTableView* grid, const QString& where) {
    const QAbstractItemModel* model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        const int width = grid->columnWidth(c);
        EXPECT_GE(width, grid->horizontalHeader()->sectionSizeHint(c))
            << where.toStdString() << " column " << c << " cuts its heading";
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data().toString();
            if (text.isEmpty()) continue;
            EXPECT_GE(width, cellNeed(grid, index)) << where.toStdString() << " column " << c
                                                    << " cuts \"" << text.toStdString() << "\"";
        }
    }
}

// The lists a window shows (a hidden grid, such as the main window's rights list, is no list).
QList<QTableView*> listsOf(QWidget* window) {
    QList<QTableView*> lists;
    for (QTableView* grid : window->findChildren<QTableView*>())
        if (!grid->isHidden() && !grid->horizontalHeader()->isHidden()) lists << grid;
    return lists;
}

class GridColumnsTest : public ZelvoraTest {};

// Every list of every window, filled with cells of the kinds the lists show (dates, plates,
// amounts, long names) by the shared row helper and cell by cell, widens each column to what it
// shows, never below the width it was built with; emptied and filled again with short cells, it
// is back to that width.
TEST_F(GridColumnsTest, EveryListOfEveryWindowWidensToWhatItShows) {
    const QList<QStringList> kinds = {{"20/12/2026"},
                                      {"ROT1234"},
                                      {"1.234.567,89"},
                                      {"Caixa.Mdb - REPARADO: 46 registros lidos do índice"},
                                      {"WWWWWWWWWWWW"}};
    int grids = 0;
    for (const QString& name : WindowRegistry::instance().names()) {
        QWidget* window = open(name);
        ASSERT_NE(window, nullptr) << name.toStdString();
        for (QTableView* view : listsOf(window)) {
            auto* grid = qobject_cast<QTableWidget*>(view);
            if (!grid) continue;  // lists over a model of their own: filled from data below
            const QString where = name + "." + grid->objectName();
            SCOPED_TRACE(where.toStdString());
            ++grids;
            catalogues::clearGrid(grid);
            QList<int> built;
            for (int c = 0; c < grid->columnCount(); ++c) built << grid->columnWidth(c);
            for (const QStringList& kind : kinds)
                catalogues::appendRow(grid, QStringList(grid->columnCount(), kind.first()));
            // A cell written on its own, as some lists fill theirs.
            const int last = grid->rowCount();
            grid->setRowCount(last + 1);
            for (int c = 0; c < grid->columnCount(); ++c)
                grid->setItem(last, c, new QTableWidgetItem("31/12/2026 23:59 MMMMMMMMMMMMMMMM"));
            StripeGrid(grid);
            expectShowsWhole(grid, where);
            for (int c = 0; c < grid->columnCount(); ++c)
                EXPECT_GE(grid->columnWidth(c), built[c]) << where.toStdString() << " " << c;

            catalogues::clearGrid(grid);
            catalogues::appendRow(grid, QStringList(grid->columnCount(), "1"));
            StripeGrid(grid);
            for (int c = 0; c < grid->columnCount(); ++c)
                EXPECT_EQ(grid->columnWidth(c), built[c]) << where.toStdString() << " " << c;
        }
        window->close();
        settle();
    }
    EXPECT_GE(grids, 20);
}

// The lists reported cut, filled by their own windows from stored rows: the day movement's plates,
// the cash screen's and the bill search's dates, and the two searches over models of their own.
TEST_F(GridColumnsTest, ListsFilledByTheirWindowsShowTheirCellsWhole) {
    // Today is 15/03/2026 (the fixture's clock).
    const QString today = "15/03/2026";
    const struct {
        const char* number;
        const char* plate;
        const char* type;
        const char* exit;
        const char* amount;
        const char* customerType;
    } tickets[] = {
        {"00001", "ROT1234", "0", "", "", ""},
        {"00002", "WWW9999*", "N", "10:15", "1.234,50", "ESTACIONAMENTO DO SUPERMERCADO"},
        {"00003", "MMM8888*", "C", "11:40", "8,00", "PADARIA"},
    };
    for (const auto& t : tickets)
        exec("CADA.mdb",
             "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A7, A10, A11, D, x1, x2, ope) "
             "VALUES (?, ?, '08:00', ?, ?, 'GOL', ?, ?, ?, 'Prata', ?)",
             {t.number, t.plate, t.exit, t.amount, t.type, today, t.customerType,
              "MARIA APARECIDA DOS SANTOS"});
    for (const char* amount : {"35,00", "123.456,78"}) {
        CashEntryRecord e;
        e.date = QDate(2026, 3, 15);
        e.operation = "Crédito";
        e.document = QString("0000123456");
        e.form = QString("CARTÃO DE CRÉDITO");
        e.amount = *Money::parse(amount);
        e.history = "Mensalidade do cliente MARIA APARECIDA DOS SANTOS";
        e.plan = QString("RECEITAS OPERACIONAIS");
        e.companyName = QString("");
        CashBook::append(e);
    }
    for (const char* due : {"2026-12-20", "2026-03-15"})
        exec("Contas.Mdb",
             "INSERT INTO CADA (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, BX) "
             "VALUES (?, 'Pagar', '2026-03-01', ?, 'NF-000123', '12.345,67', "
             "'Conta de energia elétrica', 'Boleto bancário', NULL, "
             "'Companhia Energética de Minas Gerais', 'A')",
             {QString(due) == "2026-12-20" ? "000001" : "000002", due});

    struct Case {
        const char* window;
        std::function<void(QWidget*)> fill;
        QStringList grids;
        int rows;  // filled in the first of them
    };
    const Case cases[] = {
        {"FECHAMENTO",
         [](QWidget* w) {
             mouseClick(control<QPushButton>(w, "Command1"));
             control<QComboBox>(w, "Combo1")->setEditText("PADARIA");
             control<QPushButton>(w, "Command2")->click();
             settle();
         },
         {"Grid1", "Grid2", "Grid4"},
         3},
        {"CAIXA", [](QWidget*) {}, {"Grid1"}, 2},
        {"BUSCON",
         [](QWidget* w) {
             control<QLineEdit>(w, "A2")->setText("01/01/2026");
             control<QLineEdit>(w, "A3")->setText("31/12/2026");
             static_cast<BillSearchWindow*>(w)->searchByDate();
         },
         {"Grid1"},
         2},
        {"pesqui",
         [](QWidget* w) { mouseClick(control<QPushButton>(w, "Command3")); },
         {"Grid1"},
         3},
        {"BUSCAIXA",
         [](QWidget* w) {
             control<QLineEdit>(w, "A2")->setText(QString("01/03/2026"));
             control<QLineEdit>(w, "A3")->setText(QString("31/03/2026"));
             static_cast<CashSearchWindow*>(w)->search();
         },
         {"DBGrid1"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        QWidget* window = open(c.window);
        ASSERT_NE(window, nullptr);
        c.fill(window);
        settle();
        for (const QString& name : c.grids) {
            auto* grid = control<QTableView>(window, name);
            ASSERT_NE(grid, nullptr) << name.toStdString();
            if (name == c.grids.first()) {
                EXPECT_EQ(grid->model()->rowCount(), c.rows);
            }
            expectShowsWhole(grid, QString(c.window) + "." + name);
        }
        window->close();
        settle();
    }
}

// A column is never narrower than its heading in the format string gives it, however wide the
// grid: what does not fit is scrolled to.
TEST_F(GridColumnsTest, DayMovementColumnsKeepTheirFormatWidths) {
    const QString format = QString::fromUtf8(
        "Controle   | Placa         | Tipo  | Entrada | Saída    | Valor         | Detalhes        "
        "                                | Operador                          ");
    QWidget* window = open("FECHAMENTO");
    ASSERT_NE(window, nullptr);
    for (const char* name : {"Grid1", "Grid2"}) {
        SCOPED_TRACE(name);
        auto* grid = control<QTableWidget>(window, name);
        const QFontMetrics metrics(grid->font());
        const auto columns = FormBuilder::gridColumns(format);
        ASSERT_EQ(grid->columnCount(), columns.size());
        for (int c = 0; c < columns.size(); ++c)
            EXPECT_GE(grid->columnWidth(c), metrics.horizontalAdvance(columns[c].measure))
                << columns[c].caption.toStdString();
    }
}

}  // namespace
}  // namespace zelvora::test
