#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>

#include "shell/common/FormBuilder.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

// Whatever width a window gives a column, and however its caption is padded, the heading shows
// whole.
TEST(GridHeadingsTest, HeadingsShowWholeInNarrowAndPaddedColumns) {
    struct Case {
        QStringList headers;
        QList<int> widths;  // twips; none: the widths the captions give
        int column;
        QString shown;
    };
    const Case cases[] = {
        {{QString("Número").leftJustified(9), " Veículo"}, {720, 2400}, 0, "Número"},
        {{QString("DESCRIÇÃO DO SERVIÇO").leftJustified(129), " VALOR"},
         {7200, 1500},
         0,
         "DESCRIÇÃO DO SERVIÇO"},
        {{"Controle", "Placa"}, {300, 300}, 0, "Controle"},
        {{"Nome" + QString(112, ' '), " Telefone" + QString(28, ' ')}, {}, 1, "Telefone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headers.join('|').toStdString());
        QWidget form;
        FormBuilder b(&form, 9000, 6000, "Grade");
        QTableWidget* grid = b.grid("Grid1", c.headers, 0, 0, 9000, 3000);
        if (!c.widths.isEmpty()) FormBuilder::setColumnWidths(grid, c.widths);
        form.show();
        EXPECT_EQ(shownHeading(grid, c.column).toStdString(), c.shown.toStdString());
    }
}

// The right edge of a grid's last column, in its viewport.
int lastColumnEnd(const QTableView* grid) {
    const int last = grid->model()->columnCount() - 1;
    return grid->columnViewportPosition(last) + grid->columnWidth(last);
}

// A format's blanks widen its columns however narrow the grid, and never narrow a heading: a
// column past the grid's right edge is scrolled to, whole.
TEST(GridHeadingsTest, FormattedColumnsKeepTheirWidthsAndScrollIntoView) {
    struct Case {
        const char* format;
        int width;  // twips
    };
    const Case cases[] = {
        {"Nr|>Valor|Dia", 9000},
        {"Vencimento      |  Valor                      |  Status               | Controle       ",
         5160},
        {"Vencimento                    |  Controle                       ", 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        QWidget form;
        FormBuilder b(&form, 9000, 6000, "Grade");
        QTableWidget* grid = b.formattedGrid("Grid1", c.format, 0, 0, c.width, 3000);
        form.show();
        const auto columns = FormBuilder::gridColumns(c.format);
        const QFontMetrics metrics(grid->font());
        for (int i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(shownHeading(grid, i).toStdString(), columns[i].caption.toStdString());
            EXPECT_GE(grid->columnWidth(i), metrics.horizontalAdvance(columns[i].measure));
        }
        grid->setRowCount(1);
        grid->scrollTo(grid->model()->index(0, int(columns.size()) - 1));
        EXPECT_LE(lastColumnEnd(grid), grid->viewport()->width());
    }
}

class GridHeadingsWindowTest : public ZelvoraTest {};

// The headings the windows show, those reported clipped among them.
TEST_F(GridHeadingsWindowTest, WindowsShowTheirHeadingsWhole) {
    struct Case {
        const char* window;
        const char* grid;
        int column;
        const char* shown;
    };
    const Case cases[] = {
        {"servico", "Grid2", 0, "Número"},
        {"servico", "Grid2", 5, "Posição"},
        {"SERVI", "Grid1", 0, "DESCRIÇÃO DO SERVIÇO"},
        {"RECIBO", "Grid3", 3, "Controle"},
        {"FORNE", "Grid1", 0, "CONTATO"},
        {"FORNE", "Grid2", 1, "Fornecedor"},
        {"convenio", "Grid2", 0, "Nome"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + "." + c.grid);
        QWidget* window = open(c.window);
        ASSERT_NE(window, nullptr);
        auto* grid = control<QTableView>(window, c.grid);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(shownHeading(grid, c.column).toStdString(), c.shown);
    }
    // The receipt's installments show every column, "Controle" included, without scrolling.
    auto* installments = control<QTableView>(open("RECIBO"), "Grid3");
    EXPECT_LE(lastColumnEnd(installments), installments->viewport()->width());
}

// Every heading of every list of these windows shows its whole caption.
TEST_F(GridHeadingsWindowTest, NoHeadingIsClipped) {
    for (const char* name :
         {"CAIXA", "BUSCAIXA", "CADASTRO", "servico", "SERVI", "RECIBO", "FECHAMENTO", "pesqui",
          "ACESSO", "convenio", "conve", "BUSCON", "FORNE", "mensapes", "funci"}) {
        QWidget* window = open(name);
        ASSERT_NE(window, nullptr) << name;
        for (QTableView* grid : window->findChildren<QTableView*>()) {
            if (!grid->horizontalHeader()->isVisible()) continue;
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                const QString caption =
                    grid->model()->headerData(c, Qt::Horizontal).toString().trimmed();
                EXPECT_EQ(shownHeading(grid, c).toStdString(), caption.toStdString())
                    << name << "." << grid->objectName().toStdString() << " column " << c;
            }
        }
    }
}

// A repair line longer than the list shows whole within the list's width, its count included,
// wrapped at its blanks; nothing of it lies past the list's right edge.
TEST_F(GridHeadingsWindowTest, TheRepairListShowsALongLineWhole) {
    QWidget* window = open("REPARA");
    ASSERT_NE(window, nullptr);
    auto* list = control<QListWidget>(window, "List1");
    const QString line = "Caixa.Mdb - REPARADO: 46 registros lidos do índice Cada_historico";
    list->addItem(line);
    list->addItem("c15.mdb - REPARADO");
    settle();
    const int viewport = list->viewport()->width();
    ASSERT_GT(list->fontMetrics().horizontalAdvance(line), viewport);
    const QRect shown = list->visualItemRect(list->item(0));
    EXPECT_LE(shown.right(), viewport);
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const QRect needed = list->fontMetrics().boundingRect(
        QRect(0, 0, shown.width() - 2 * margin, 10000), Qt::TextWordWrap, line);
    EXPECT_LE(needed.height(), shown.height());
    EXPECT_LE(needed.width(), shown.width() - 2 * margin);
    // The next line starts below the whole of it.
    EXPECT_GE(list->visualItemRect(list->item(1)).top(), shown.bottom());
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
}

}  // namespace
}  // namespace zelvora::test
