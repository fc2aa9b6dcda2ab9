#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "data/Database.h"
#include "gate/EntryOnlyRecording.h"
#include "gate/GateDesk.h"
#include "shell/common/Guard.h"
#include "support/SmallDisk.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

// What keeps the entry from being written, met as the desk works.
enum class Fault {
    FullDisk,         // the disk of the program folder has no byte left
    DamagedCashBook,  // the cash book's first bytes overwritten: no database to the engine
};

// Where the entry is asked for.
enum class Screen {
    GateDesk,   // "F6 Grava Entrada" at the gate desk
    EntryOnly,  // "Grava Entrada" of the entry-only screen
};

struct RefusalCase {
    const char* name;
    Screen screen;
    Fault fault;
};

// An entry with an entry fee that cannot be written: nothing is written anywhere, and the
// operator is told what stopped it, the file and the reason, not a bare "Operação não
// realizada.".
class EntryRefusalTest : public ZelvoraTest, public ::testing::WithParamInterface<RefusalCase> {
  protected:
    void TearDown() override {
        full_.reset();
        ZelvoraTest::TearDown();
    }
    // Breaks the folder as the case says; false when this system cannot (no small disk).
    bool breakFolder(Fault fault) {
        if (fault == Fault::FullDisk) {
            full_ = std::make_unique<FullFolder>(folder());
            return full_->mounted();
        }
        QFile cash(file("Caixa.Mdb"));
        EXPECT_TRUE(cash.open(QIODevice::ReadWrite));
        EXPECT_EQ(cash.write(QByteArray(16, '\0')), 16);
        return true;
    }
    std::unique_ptr<FullFolder> full_;
};

TEST_P(EntryRefusalTest, SaysTheFileAndTheReasonAndWritesNothing) {
    const RefusalCase c = GetParam();
    exec("c15.mdb", "UPDATE c15 SET A5 = '5,00'");
    GateDesk* desk = nullptr;
    if (c.screen == Screen::GateDesk) {
        desk = qobject_cast<GateDesk*>(open(GateDesk::kName));
        ASSERT_NE(desk, nullptr);
        auto* plate = control<QLineEdit>(desk, "A1");
        focus(plate);
        typeInto(plate, "ABC1234");
        press(plate, Qt::Key_Return);
        desk->setFieldText("A10", "Gol");
        desk->setFieldText("A9", "Preto");
    }
    if (!breakFolder(c.fault)) GTEST_SKIP() << "no small disk can be mounted here";
    dialogs.clear();
    dialogs.answerYes(2);

    if (desk) {
        press(control<QComboBox>(desk, "A9"), Qt::Key_F6);
    } else {
        EntryOnlyScreen screen;
        screen.plate = "ABC1234";
        screen.model = "Gol";
        screen.colour = "Preto";
        screen.entryFee = "5,00";
        EXPECT_EQ(EntryOnlyRecording::record(screen, {}).outcome, EntryOnlyOutcome::Failed);
    }

    const QString said = dialogs.lastText();
    if (c.fault == Fault::FullDisk) {
        EXPECT_TRUE(said.contains("não há espaço livre no disco")) << said.toStdString();
        EXPECT_TRUE(said.contains("CADA.mdb")) << said.toStdString();
    } else {
        EXPECT_EQ(said, damagedFileText("Caixa.Mdb"));
    }
    EXPECT_FALSE(dialogs.wasShown("Imprimir o controle de entrada agora?"));
    EXPECT_EQ(count("CADA.mdb", "PEDIDO"), 0);
    EXPECT_EQ(count("PLACAx.MDB", "A1"), 0);
    if (c.fault == Fault::FullDisk) {
        EXPECT_EQ(count("Caixa.Mdb", "Cada"), 0);
    }
    // The desk keeps the vehicle for another try.
    if (desk) {
        EXPECT_EQ(desk->fieldText("A1"), "ABC1234");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EntryRefusalTest,
    ::testing::Values(
        RefusalCase{"DeskOnAFullDisk", Screen::GateDesk, Fault::FullDisk},
        RefusalCase{"DeskWithADamagedCashBook", Screen::GateDesk, Fault::DamagedCashBook},
        RefusalCase{"EntryOnlyOnAFullDisk", Screen::EntryOnly, Fault::FullDisk},
        RefusalCase{"EntryOnlyWithADamagedCashBook", Screen::EntryOnly, Fault::DamagedCashBook}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zelvora::test
