/*
 * Checks the receipt's text without a window or a printer: one fixed set of fields is turned into
 * lines and bytes for the port, and into lines and a styled document for the page printer. Whole
 * port outputs are compared with stored golden bytes, while counts and single lines pin the
 * layout, so that a failure points to the place that moved. The two layouts have different
 * lengths, so an index into one does not fit the other.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "monthly/FeeReceiptPrintout.h"
#include "support/Golden.h"

namespace zelvora {
namespace {

// The golden bytes kept in golden/ beside this file.
QByteArray golden(const QString& name, const QByteArray& actual) {
    return zelvora::test::goldenBytes(__FILE__, name, actual);
}

// The amounts come in mixed forms ("1.250,00", "1250", "0,5"), which leaves their formatting to
// the printout. The print time is fixed because it is part of the output, and a running clock
// would never match the golden bytes.
FeeReceiptFields receipt() {
    FeeReceiptFields f;
    f.companyName = "ESTACIONAMENTO SÃO JOSÉ";
    f.address = "Rua das Acácias, 100";
    f.phoneLine = "Tel: (11) 3456-7890";
    f.cnpj = "12.345.678/0001-95";
    f.number = "00042";
    f.customer = "João da Silva";
    f.document = "123.456.789-09";
    f.fee = "1.250,00";
    f.extra = "0,00";
    f.subtotal = "1250";
    f.fine = "0,5";
    f.total = "1250,5";
    f.vehicle = "GOL";
    f.plate = "ABC1234";
    f.period = "março";
    f.dueDay = "05";
    f.receiptDate = "5/12/2024";
    f.employee = "MARIA";
    f.printedAt = QDateTime(QDate(2026, 3, 15), QTime(10, 30, 7));
    return f;
}

TEST(FeeReceiptPrintout, PortBytesOfOneAndTwoCopies) {
    FeeReceiptFields one = receipt();
    const QByteArray bytes = FeeReceiptPrintout::portBytes(one);
    EXPECT_EQ(bytes, golden("receipt-one-copy.bin", bytes));
    // One copy is 36 lines, with one control prefix and one line end for each.
    EXPECT_EQ(bytes.count("\r\n"), 36);
    EXPECT_EQ(bytes.count("\x1b\x0f"), 36);
    EXPECT_TRUE(bytes.startsWith("\x1b\x0f \r\n"));

    FeeReceiptFields two = receipt();
    two.twoCopies = true;
    const QByteArray both = FeeReceiptPrintout::portBytes(two);
    EXPECT_EQ(both, golden("receipt-two-copies.bin", both));
    // The second copy is one line shorter than the first: 36 + 35 = 71.
    EXPECT_EQ(both.count("\r\n"), 71);
}

TEST(FeeReceiptPrintout, TheSecondCopyDiffersInThePlateLabelAndTheCopyLine) {
    FeeReceiptFields two = receipt();
    two.twoCopies = true;
    const QStringList lines = FeeReceiptPrintout::portLines(two);
    ASSERT_EQ(lines.size(), 71);
    EXPECT_EQ(lines[19], "  GOL - Placa: ABC1234");
    EXPECT_EQ(lines[28], "  1 via - 15/03/2026 - 10:30:07");
    // The second copy starts at index 36, and these two lines keep the offsets 19 and 28 they have
    // in the first.
    EXPECT_EQ(lines[36 + 19], "  GOL- Placa ABC1234");
    EXPECT_EQ(lines[36 + 28], "  2 via - 15/03/2026 - 10:30:07");
    // Amounts "###.00": no thousands point, a lone comma below one real.
    EXPECT_EQ(lines[12], "  Mensalidade  1250,00");
    EXPECT_EQ(lines[13], "  Extra......  ,00");
    EXPECT_EQ(lines[15], "  Multa......  ,50");
    EXPECT_EQ(lines[22], "  Recebido nesta data  5/12/2024");
}

TEST(FeeReceiptPrintout, PageLinesOfOneAndTwoCopies) {
    FeeReceiptFields one = receipt();
    QStringList lines = FeeReceiptPrintout::pageLines(one);
    ASSERT_EQ(lines.size(), 38 + 9 + 1);
    EXPECT_EQ(lines[0], "  ");
    EXPECT_EQ(lines[18], "  Veiculo:");
    EXPECT_EQ(lines[27], "  Recebido por");
    EXPECT_EQ(lines[30], "  1 via - 15/03/2026 - 10:30:07");
    EXPECT_EQ(lines.last(), " ");

    FeeReceiptFields two = receipt();
    two.twoCopies = true;
    lines = FeeReceiptPrintout::pageLines(two);
    // The second copy adds 31 lines between the first copy's 38 and the closing 9 + 1. Its copy
    // line is again at offset 30, so it falls at 38 + 30 = 68.
    ASSERT_EQ(lines.size(), 38 + 31 + 9 + 1);
    EXPECT_EQ(lines[38], " ");
    EXPECT_EQ(lines[40], " ESTACIONAMENTO SÃO JOSÉ");
    EXPECT_EQ(lines[68], "  2 via - 15/03/2026 - 10:30:07");

    const PageDocument doc = FeeReceiptPrintout::pageDocument(one, 9);
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_EQ(doc.pages[0][2].family, "ARIAL");
    EXPECT_TRUE(doc.pages[0][2].bold);
    // The size passed in reaches the line unchanged.
    EXPECT_EQ(doc.pages[0][2].points, 9);
}

}  // namespace
}  // namespace zelvora
