/*
 * Checks the two text forms of a plate and the input filter of the desk's boxes. Plate::normalise
 * gives the compact upper-case form without blanks or dashes, and Plate::dashed the form for
 * print; both are run over tables of input and expected result. The box test opens the desk window
 * and inserts text into its widgets, so it covers the filter where the operator meets it.
 */
#include <QComboBox>
#include <QLineEdit>

#include "gate/GateDesk.h"
#include "core/Plate.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

TEST(Plate, OneFormForEveryWayOfTypingIt) {
    struct Case {
        QString typed, kept;
    };
    const std::vector<Case> cases{
        {"abc1234", "ABC1234"},
        {" ABC1234 ", "ABC1234"},
        {"ABC-1234", "ABC1234"},
        {" abc - 1234\t", "ABC1234"},
        {"abc1d23", "ABC1D23"},  // Mercosul
        {"   ", ""},
        {" - ", ""},
        {"ABC1234*", "ABC1234*"},  // a closed stay keeps its mark
        {QString("A") + QChar(0x0303) + "B1234", QString(QChar(0x00C3)) + "B1234"},  // composed
        {QString("\x1bi\r\nABC1234"), "IABC1234"},  // control characters never stay
    };
    for (const Case& c : cases)
        EXPECT_EQ(Plate::normalise(c.typed), c.kept) << c.typed.toStdString();
}

TEST(Plate, DashIsPlacedByCharactersNotByHalvesOfAPair) {
    const QString car = QString::fromUtf8("\xF0\x9F\x9A\x97");  // one character, two UTF-16 units
    struct Case {
        QString plate, printed;
    };
    // The dash follows the third character and the plate is cut to seven: ABCD12345 becomes
    // ABCD123 and prints ABC-D123. The car sign fills two QChars, so a cut at index 3 would
    // wrongly put the dash after the A.
    const std::vector<Case> cases{
        {"ABC1234", "ABC-1234"},
        {"ABC1D23", "ABC-1D23"},
        {"ABC-1234", "ABC-1234"},  // older rows were stored with their dash
        {"ABC 1D23", "ABC-1D23"},
        {"ABC", "ABC-"},
        {"ABCD12345", "ABC-D123"},
        {car + "AB1234", car + "AB-1234"},
        {QString("A") + QChar(0x0303) + "B1234", QString(QChar(0x00C3)) + "B1-234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Plate::dashed(c.plate), c.printed) << c.plate.toStdString();
}

class TypedBoxTest : public ZelvoraTest {};

// A pasted escape sequence, form feed or line break never gets into the desk's boxes.
TEST_F(TypedBoxTest, BoxesRefuseControlCharacters) {
    QWidget* desk = open(GateDesk::kName);
    ASSERT_NE(desk, nullptr);
    for (const char* name : {"A1", "nr", "A3"}) {
        auto* box = control<QLineEdit>(desk, name);
        for (const QString& pasted : {QString("\x1bi\r\n"), QString("GOL\x0c"), QString("a\tb")}) {
            box->clear();
            // insert() validates its result as a paste does, whereas setText() would skip the
            // validator. One control character refuses the whole insert, so even GOL is not kept.
            box->insert(pasted);
            EXPECT_EQ(box->text(), "") << name;
        }
    }
    for (const char* name : {"A10", "A9"}) {
        auto* box = control<QComboBox>(desk, name)->lineEdit();
        box->clear();
        box->insert("PRETO\r\n");
        EXPECT_EQ(box->text(), "") << name;
        // The same box must still take plain text, which shows that the refusal came from the line
        // break.
        box->insert("PRETO");
        EXPECT_EQ(box->text(), "PRETO") << name;
    }
}

}  // namespace
}  // namespace zelvora::test
