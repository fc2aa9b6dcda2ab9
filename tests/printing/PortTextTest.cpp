/*
 * Checks the layout of printed lines in two forms. PortText builds a byte stream in which a tab
 * counts bytes, while PageWriter places text by x and y, so its tab moves by a column width. In
 * both, a tab whose column is already passed continues on the next line. The last test covers what
 * drawnText leaves of a text holding control characters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "printing/PagePrinter.h"
#include "printing/PortText.h"
#include "printing/RawPort.h"

namespace zelvora::test {
namespace {

TEST(PortTextTest, LinesCarryTheirControlPairAndEndInCrLf) {
    // Braces are needed: with parentheses this would declare a function instead of an object.
    PortText t{PortEncoder()};
    t.condensed("AB").wide(QString::fromUtf8("Ç"));
    // The literal is split because a hex escape takes every hex digit after it, so "AB" would join
    // \x0f.
    EXPECT_EQ(t.bytes(), QByteArray("\x1b\x0f"
                                    "AB\r\n\x1b\x12\xC7\r\n"));
}

// Column after the pieces written, and the bytes of the line; the control pair counts as two.
struct TabCase {
    const char* name;
    std::function<void(PortText&)> build;
    QByteArray bytes;
};

class PortTextTabTable : public ::testing::TestWithParam<TabCase> {};

TEST_P(PortTextTabTable, TabCountsEveryByteOfTheLine) {
    PortText t{PortEncoder()};
    GetParam().build(t);
    EXPECT_EQ(t.bytes(), GetParam().bytes) << GetParam().name;
}

// Columns count from 1: after "AB" the next column is 3, so tab(5) adds two spaces. With the
// control pair before it, "AB" ends at column 4 and tab(6) adds one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortTextTabTable,
    ::testing::Values(
        TabCase{"pads to the column", [](PortText& t) { t.text("AB").tab(5).text("X"); }, "AB  X"},
        TabCase{"control pair counts",
                [](PortText& t) { t.code(escp::kCondensed).text("AB").tab(6).text("X"); },
                QByteArray("\x1b\x0f"
                           "AB X")},
        TabCase{"at the column adds nothing", [](PortText& t) { t.text("ABCD").tab(5).text("X"); },
                "ABCDX"},
        TabCase{"past the column goes on next line",
                [](PortText& t) { t.text("ABCDEF").tab(3).text("X"); }, "ABCDEF\r\n  X"},
        TabCase{"columns start again after a line end",
                [](PortText& t) { t.text("ABCDEFGH").endLine().text("A").tab(4).text("X"); },
                "ABCDEFGH\r\nA  X"},
        TabCase{"data control characters count as their one byte",
                [](PortText& t) { t.text(QString("A\x1b")).tab(4).text("X"); }, "A? X"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(PageWriterTabTest, TabMovesByTheAverageWidthAndWrapsWhenPassed) {
    PageWriter w;
    w.setFont("Arial", 10);
    w.print("AB");
    w.tab(15);
    EXPECT_EQ(w.x(), 14 * w.columnWidth());
    EXPECT_EQ(w.y(), 0);
    w.print("0123456");  // ends at column 22
    // Being exactly at the column is not past it, so the line stays the same.
    w.tab(22);
    EXPECT_EQ(w.x(), 21 * w.columnWidth());
    EXPECT_EQ(w.y(), 0);
    w.print("0123456789");  // now at column 32
    w.tab(22);
    EXPECT_EQ(w.x(), 21 * w.columnWidth());
    EXPECT_EQ(w.y(), w.lineHeight());
}

TEST(DrawnTextTest, ControlCharactersAndEscPairsAreNotDrawn) {
    // The character after ESC goes with it, even a printable one such as "i".
    EXPECT_EQ(drawnText(QString("\x1bi")), QString());
    EXPECT_EQ(drawnText(QString("\x1b\x12  NR: 5")), QString("  NR: 5"));
    EXPECT_EQ(drawnText(QString("A\tB\r\n")), QString("AB"));
    EXPECT_EQ(drawnText(QString::fromUtf8("Saída")), QString::fromUtf8("Saída"));
}

}  // namespace
}  // namespace zelvora::test
