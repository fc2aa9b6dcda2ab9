/*
 * Checks how a grid format string, one column per piece between "|" signs, becomes captions,
 * alignments and widths, first on the parsed columns and then on a real table.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

#include "shell/common/FormBuilder.h"

namespace zelvora::test {
namespace {

TEST(GridFormatTest, CaptionsAreTrimmedAndMeasuresKeepTheirBlanks) {
    const auto columns = FormBuilder::gridColumns("Controle   | Placa  |>Valor   |^Data|");
    // The closing "|" opens a fifth column with an empty caption, while an empty string gives no
    // column at all.
    ASSERT_EQ(columns.size(), 5);
    EXPECT_EQ(columns[0].caption, "Controle");
    EXPECT_EQ(columns[0].measure, "Controle   ");
    EXPECT_EQ(columns[1].caption, "Placa");
    EXPECT_EQ(columns[1].measure, " Placa  ");
    EXPECT_EQ(columns[2].caption, "Valor");
    EXPECT_TRUE(columns[2].alignment & Qt::AlignRight);
    EXPECT_TRUE(columns[3].alignment & Qt::AlignHCenter);
    EXPECT_TRUE(columns[0].alignment & Qt::AlignLeft);
    EXPECT_EQ(columns[4].caption, "");
    EXPECT_TRUE(FormBuilder::gridColumns("").isEmpty());
}

TEST(GridFormatTest, GridWidthsFollowTheTextsWithTheirBlanks) {
    QTableWidget grid;
    FormBuilder::applyGridFormat(&grid, "Nr| Placa          |Valor");
    ASSERT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "Placa");
    // Column 1 wins by the blanks around "Placa", which its header text drops: they count in the
    // width only.
    EXPECT_GT(grid.columnWidth(1), grid.columnWidth(2));
    EXPECT_GT(grid.columnWidth(2), grid.columnWidth(0));
    const QFontMetrics metrics(grid.font());
    EXPECT_GE(grid.columnWidth(1), metrics.horizontalAdvance(" Placa          "));
}

}  // namespace
}  // namespace zelvora::test
