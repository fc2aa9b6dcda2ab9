/*
 * Drives the movement search window through its boxes and buttons over four tickets, and the list
 * model behind such a search directly. The tickets are written before the window opens, and
 * results are read back from the grid's model column by column. Rows are expected by ticket
 * number, highest first, and in pages when there are many.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "checkout/MovementFixture.h"
#include "checkout/MovementSearch.h"
#include "checkout/MovementSearchWindow.h"
#include "shell/common/Routines.h"

namespace zelvora::test {
namespace {

class MovementSearchTest : public MovementFixture {
  protected:
    void SetUp() override {
        MovementFixture::SetUp();
        addTicket({"00007", "ABC1234", "0", "15/03/2026", "08:00", "", QVariant(), "", "ANA"});
        addTicket({"00005", "ABC1234*", "N", "14/03/2026", "08:00", "09:00", "0", "NORMAL", "ANA"});
        // 99999 and 100000 tell numeric order from text order: compared as text, "99999" would
        // rank above "100000".
        addTicket({"99999", "XYZ9876*", "M", "13/03/2026", "08:00", "09:00", "1234,5", "MENSALISTA",
                   "BIA"});
        addTicket({"100000", "XYZ9876", "2", "15/03/2026", "10:00", "", QVariant(), "", "BIA"});
        window = qobject_cast<MovementSearchWindow*>(open("pesqui"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // window and grid without checking them again.
        ASSERT_NE(window, nullptr);
        grid = control<QTableView>(window, "Grid1");
    }

    // The cells of a column, row after row.
    QStringList column(int c) const {
        QStringList cells;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            cells << grid->model()->index(r, c).data().toString();
        return cells;
    }

    MovementSearchWindow* window = nullptr;
    QTableView* grid = nullptr;
};

TEST_F(MovementSearchTest, OpensWithTheHeaderAndOneEmptyRow) {
    EXPECT_EQ(window->windowTitle(), "Pesquisa Movimento");
    EXPECT_EQ(grid->model()->columnCount(), 9);
    EXPECT_EQ(grid->model()->headerData(8, Qt::Horizontal).toString(), "Data");
    // Before a search the grid holds one blank row, which is not the same as having no rows.
    EXPECT_EQ(column(0), QStringList{""});
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(window, "A4"));
}

TEST_F(MovementSearchTest, SearchesByNumberPlateAndEverything) {
    auto* a4 = control<QLineEdit>(window, "A4");
    auto* text1 = control<QLineEdit>(window, "Text1");
    focus(a4);
    typeInto(a4, "7");
    // Leaving the box is what pads the typed "7" to "00007".
    focus(text1);
    EXPECT_EQ(a4->text(), "00007");
    control<QPushButton>(window, "Command1")->click();
    EXPECT_EQ(column(0), QStringList{"00007"});

    struct Case {
        QString plate;
        QStringList numbers;
    };
    // The asterisk is part of the stored plate and not a wildcard, so "ABC1234" and "ABC1234*"
    // each find one different ticket. Case and hyphen are ignored: "abc-1234*" finds the plate
    // "ABC1234*", ticket 00005.
    for (const Case& c : QList<Case>{{"ABC1234", {"00007"}},
                                     {"ABC1234*", {"00005"}},
                                     {"abc1234", {"00007"}},
                                     {"ABC-1234", {"00007"}},
                                     {"abc-1234*", {"00005"}},
                                     {"XYZ9876", {"100000"}}}) {
        SCOPED_TRACE(c.plate.toStdString());
        text1->setText(c.plate);
        control<QPushButton>(window, "Command2")->click();
        EXPECT_EQ(column(0), c.numbers);
    }

    control<QPushButton>(window, "Command3")->click();
    EXPECT_EQ(column(0), (QStringList{"100000", "99999", "00007", "00005"}));
    // In the row order above: a NULL amount shows as blank, "1234,5" as "1.234,50", and a stored
    // "0" as ",00", so unpaid and zero stay distinguishable.
    EXPECT_EQ(column(5), (QStringList{"", "1.234,50", "", ",00"}));
    EXPECT_EQ(column(8), (QStringList{"15/03/2026", "13/03/2026", "15/03/2026", "14/03/2026"}));
    // Striping starts at the second row; the first has no background of its own.
    EXPECT_FALSE(grid->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(grid->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), kStripeColour);
}

TEST_F(MovementSearchTest, NumberBoxKeepsWhatIsNoNumber) {
    // Padding to five digits applies to plain numbers. Empty text does not become "00000", and six
    // digits are neither cut nor changed.
    for (const auto& [typed, shown] : {std::pair<QString, QString>{"12", "00012"},
                                       {"", ""},
                                       {"12a", "12a"},
                                       {"123456", "123456"}})
        EXPECT_EQ(MovementSearch::padNumber(typed), shown) << typed.toStdString();
}

TEST_F(MovementSearchTest, EveryRowComesPageByPageInNumberOrder) {
    // These numbers all lie above the four from SetUp, so the newest of them must come first and
    // 00005 last.
    for (int i = 0; i < MovementListModel::kPage + 30; ++i)
        addTicket({QString::number(200000 + i), "P" + QString::number(i), "0", "15/03/2026"});
    MovementListModel model;
    model.showEverything();
    EXPECT_EQ(model.rowCount(), MovementListModel::kPage);
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    // The second fetch brings the remaining 34 rows: 30 from the loop and the 4 from SetUp.
    EXPECT_EQ(model.rowCount(), MovementListModel::kPage + 30 + 4);
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(model.rows().front().number, QString::number(200000 + MovementListModel::kPage + 29));
    EXPECT_EQ(model.rows().back().number, "00005");
}

}  // namespace
}  // namespace zelvora::test
