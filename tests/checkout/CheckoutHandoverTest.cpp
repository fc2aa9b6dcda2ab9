#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <ctime>

#include "checkout/CheckoutDialog.h"
#include "checkout/CheckoutFixture.h"
#include "checkout/ExitHandover.h"
#include "gate/GateDesk.h"
#include "shell/common/Guard.h"
#include "shell/common/WindowRegistry.h"

namespace zelvora::test {
namespace {

// The desk's exit fields after the lookup of ticket 00007 entered on that date and time and
// leaving on 15/03/2026: its length and price worked out as the desk does.
DeskExit deskExit(const QString& date, const QString& entry = "08:15",
                  const QString& exit = "10:30", const QString& paidAtEntry = "") {
    DeskExit d;
    d.ticket = "00007";
    d.plate = "ABC1234";
    d.model = "GOL";
    d.colour = "Prata";
    d.entryTime = entry;
    d.exitTime = exit;
    d.stayDate = date;
    d.dailyRate = "20,00";
    TicketRecord t;
    t.number = d.ticket;
    t.plate = d.plate;
    t.entryTime = entry;
    t.exitTime = "";
    t.type = TicketRecord::kHourly;
    t.date = date;
    t.amount = paidAtEntry;
    d.stay = ExitLookup::price(t, ExitLookup::stayLength(entry, exit, date, QDate(2026, 3, 15)),
                               Money::parse(d.dailyRate));
    return d;
}

// The hand-over prices the stay as the dialog does (the one pricing of a stay), against the
// fixture's tables: 02:15 costs 12,50, 07:20 costs 30,00, the daily rate is 20,00.
class CheckoutHandoverPricing : public CheckoutFixture {};

TEST_F(CheckoutHandoverPricing, PricesDaysFeeAndMonthlyPlates) {
    const QDate today(2026, 3, 15);
    struct Case {
        const char* what;
        DeskExit desk;
        bool monthly;
        QString days, price, paid, stay, type, entryDate;
    };
    auto withFee = [](const QString& date, const QString& fee) {
        return deskExit(date, "08:15", "10:30", fee);
    };
    const std::vector<Case> cases{
        {"same day", deskExit("15/03/2026"), false, "0", "12,50", "", "02:15", "", "15/03/2026"},
        {"yesterday: daily rate plus table price, total hours",
         deskExit("14/03/2026", "22:50", "06:10"), false, "1", "50,00", "", "07:20", "",
         "14/03/2026"},
        {"two days: twice the daily rate", deskExit("13/03/2026"), false, "2", "40,00", "", "50:15",
         "", "13/03/2026"},
        {"seven days", deskExit("08/03/2026"), false, "7", "140,00", "", "170:15", "",
         "08/03/2026"},
        {"fixed entry fee", withFee("13/03/2026", "5"), false, "2", "5,00", "5,00", "50:15", "",
         "13/03/2026"},
        {"zero entry fee is none", withFee("15/03/2026", "0,00"), false, "0", "12,50", "", "02:15",
         "", "15/03/2026"},
        {"monthly plate", deskExit("15/03/2026"), true, "0", "0,00", "", "02:15", "MENSALISTA",
         "15/03/2026"},
        {"monthly plate that paid the fee at the entry", withFee("15/03/2026", "5,00"), true, "0",
         "5,00", "5,00", "02:15", "MENSALISTA", "15/03/2026"},
        {"unreadable entry date: no length, the daily rate", deskExit("xx"), false, "", "20,00", "",
         "", "", "xx"},
        {"entry date after today: a length without sign, no day", deskExit("16/03/2026"), false,
         "0", "20,00", "", "21:45", "", "16/03/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto monthly =
            c.monthly ? std::optional<MonthlyPlate>(MonthlyPlate{"JOÃO", "CIVIC"}) : std::nullopt;
        const CheckoutHandover h = ExitHandover::build(c.desk, today, monthly);
        EXPECT_EQ(h.days, c.days);
        EXPECT_EQ(h.price, c.price);
        EXPECT_EQ(h.paid, c.paid);
        EXPECT_EQ(h.stay, c.stay);
        EXPECT_EQ(h.customerType, c.type);
        EXPECT_EQ(h.entryDate, c.entryDate);
        EXPECT_EQ(h.exitDate, "15/03/2026");
        EXPECT_EQ(h.ticket, "00007");
        EXPECT_EQ(h.plate, "ABC-1234");
    }
    auto longPlate = deskExit("15/03/2026");
    longPlate.plate = "ABCD12345";
    EXPECT_EQ(ExitHandover::build(longPlate, today, std::nullopt).plate, "ABC-D123");
}

// A stay across a change of the clocks lasts the hours the desk counts (days and times of day),
// whatever the computer's time zone does that week.
TEST(CheckoutHandover, StayAcrossAClockChangeKeepsItsLength) {
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "America/New_York");  // clocks forward on 08/03/2026
    tzset();
    const CheckoutHandover h =
        ExitHandover::build(deskExit("07/03/2026", "22:00", "10:30"), QDate(2026, 3, 15), {});
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    EXPECT_EQ(h.days, "8");
    EXPECT_EQ(h.stay, "180:30");
}

// The hand-over from the real gate desk.
class CheckoutAtTheDesk : public CheckoutFixture {
  protected:
    GateDesk* openDesk() {
        auto* desk = qobject_cast<GateDesk*>(open(GateDesk::kName));
        EXPECT_NE(desk, nullptr);
        return desk;
    }
    void lookUp(GateDesk* desk, const QString& number) {
        auto* nr = control<QLineEdit>(desk, "nr");
        focus(nr);
        nr->clear();
        typeInto(nr, number);
        press(nr, Qt::Key_Return);
    }
    // Presses F2 on the desk; the dialog, when shown, is handed to drive (it is not confirmed
    // unless drive does so).
    void pressF2(GateDesk* desk, std::function<void(CheckoutDialog*)> drive = {}) {
        onModal([this, drive](QDialog* d) {
            ++shown_;
            auto* dialog = qobject_cast<CheckoutDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            if (drive) drive(dialog);
        });
        press(desk, Qt::Key_F2);
    }
    // Presses F2 (answering Yes) while another station holds the file exclusively, waiting on it
    // as long as the program does.
    void pressF2WhileHeld(GateDesk* desk, const QString& file) {
        const int timeout = Database::busyTimeoutMs();
        Database::setBusyTimeoutMs(5000);  // the program's own
        {
            Database other = Database::open(file);
            other.execute("BEGIN EXCLUSIVE");
            dialogs.answerYes();
            pressF2(desk);
            other.rollback();
        }
        Database::setBusyTimeoutMs(timeout);
    }
    int shownCheckouts() const { return shown_; }

  private:
    int shown_ = 0;
};

TEST_F(CheckoutAtTheDesk, RefusesWithoutAnOpenStayInTheNumberBox) {
    addTicket("00008", "XYZ9876", "09:00", "15/03/2026");
    exec("CADA.mdb",
         "UPDATE PEDIDO SET A4 = '09:30', A11 = 'N', A1 = 'XYZ9876*' WHERE Codigo = '00008'");
    GateDesk* desk = openDesk();

    pressF2(desk);
    EXPECT_EQ(dialogs.texts(), QStringList{"Primeiro busque o veículo."});

    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Case> cases{
        {"number typed but not looked up",
         [&] {
             auto* nr = control<QLineEdit>(desk, "nr");
             focus(nr);
             typeInto(nr, "7");
         }},
        {"number that matched no row after a lookup",
         [&] {
             lookUp(desk, "7");
             lookUp(desk, "99");
         }},
        {"closed stay", [&] { lookUp(desk, "8"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        press(desk, Qt::Key_F1);
        dialogs.clear();
        c.act();
        pressF2(desk);
        EXPECT_EQ(dialogs.texts(), QStringList{"Selecione o número do veículo antes."});
        EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(desk, "nr"));
    }
    EXPECT_EQ(shownCheckouts(), 0);
    EXPECT_TRUE(cashRows().empty());
    EXPECT_EQ(ticket("00007")->value("A4"), "");
}

TEST_F(CheckoutAtTheDesk, DecliningTheExitOrTheDialogWritesNothing) {
    GateDesk* desk = openDesk();
    lookUp(desk, "7");
    dialogs.answerNo();
    pressF2(desk);
    EXPECT_EQ(dialogs.texts(), QStringList{"Deseja registrar a saída do veículo agora?"});
    EXPECT_EQ(shownCheckouts(), 0);

    dialogs.answerYes();
    pressF2(desk, [](CheckoutDialog* d) { press(control<QComboBox>(d, "Combo2"), Qt::Key_F5); });
    EXPECT_EQ(shownCheckouts(), 1);
    EXPECT_TRUE(cashRows().empty());
    EXPECT_EQ(ticket("00007")->value("A11"), "0");
    EXPECT_EQ(desk->fieldText("nr"), "00007");  // the same exit can be started again
}

TEST_F(CheckoutAtTheDesk, SameDayStayWithoutTableRowGoesOutAtTheDailyRate) {
    exec("CADA.mdb", "UPDATE PEDIDO SET A2 = '07:00'");  // 03:30 has no row
    GateDesk* desk = openDesk();
    lookUp(desk, "7");
    ASSERT_TRUE(desk->exitState().stay);
    EXPECT_EQ(desk->exitState().stay->price.price.format(), "20,00");
    dialogs.answerYes();
    QString shownPrice, stay;
    pressF2(desk, [&](CheckoutDialog* d) {
        shownPrice = control<QLabel>(d, "A7")->text();
        stay = control<QLabel>(d, "Text2")->text();
    });
    EXPECT_EQ(stay, "03:30");
    EXPECT_EQ(shownPrice, "20,00");
}

TEST_F(CheckoutAtTheDesk, MissingDailyRateLeavesThePriceAtZero) {
    exec("CADA.mdb", "UPDATE PEDIDO SET A2 = '07:00'");  // 03:30 has no row
    exec("ddd.MDB", "DROP TABLE ddd");
    GateDesk* desk = openDesk();
    lookUp(desk, "7");
    dialogs.answerYes();
    QString shownPrice;
    pressF2(desk, [&](CheckoutDialog* d) { shownPrice = control<QLabel>(d, "A7")->text(); });
    EXPECT_EQ(dialogs.texts(), QStringList{"Deseja registrar a saída do veículo agora?"});
    EXPECT_EQ(shownCheckouts(), 1);
    EXPECT_EQ(shownPrice, "0,00");
}

// Another station holds the car-wash file while the exit is handed over: the plate's open order
// cannot be read, so the checkout stops before its dialog, nothing is written, and the same exit
// can be started again once the file is free.
TEST_F(CheckoutAtTheDesk, BusyCarWashFileStopsTheCheckout) {
    addWashOrder("0001", "ABC1234", "15/03/2026", "ABERTA", "30,00");
    GateDesk* desk = openDesk();
    lookUp(desk, "7");
    pressF2WhileHeld(desk, "servi.Mdb");
    EXPECT_EQ(dialogs.texts(), (QStringList{"Deseja registrar a saída do veículo agora?",
                                            "Operação não realizada."}));
    EXPECT_EQ(shownCheckouts(), 0);
    EXPECT_TRUE(cashRows().empty());
    EXPECT_EQ(ticket("00007")->value("A11"), "0");
    EXPECT_EQ(scalar("servi.Mdb", "SELECT R10 FROM servi").toString(), "ABERTA");
    EXPECT_EQ(desk->fieldText("nr"), "00007");
    EXPECT_FALSE(desk->exitUnderWay());  // the exit plate search works again

    dialogs.clear();
    dialogs.answerYes();
    QString carWash;
    pressF2(desk, [&](CheckoutDialog* d) { carWash = d->carWashValue(); });
    EXPECT_EQ(shownCheckouts(), 1);
    EXPECT_EQ(carWash, "30,00");
}

// Another station holds the monthly customers' plate file while the exit is handed over: whether
// the plate is a monthly customer's cannot be read, so the exit stops before its question, nothing
// is written, and the same exit can be started again once the file is free.
TEST_F(CheckoutAtTheDesk, BusyMonthlyPlateFileStopsTheExit) {
    exec("PLACA.MDB", "INSERT INTO PLACA (A1, A2, A3) VALUES ('JOÃO', 'ABC1234', 'CIVIC')");
    GateDesk* desk = openDesk();
    lookUp(desk, "7");
    pressF2WhileHeld(desk, "PLACA.MDB");
    EXPECT_EQ(dialogs.texts(), QStringList{busyFileText("PLACA.MDB")});
    EXPECT_EQ(shownCheckouts(), 0);
    EXPECT_TRUE(cashRows().empty());
    EXPECT_EQ(ticket("00007")->value("A11"), "0");
    EXPECT_EQ(desk->fieldText("nr"), "00007");
    EXPECT_FALSE(desk->exitUnderWay());

    dialogs.clear();
    dialogs.answerYes();
    QString observation;
    pressF2(desk, [&](CheckoutDialog* d) { observation = control<QLineEdit>(d, "OB")->text(); });
    EXPECT_EQ(shownCheckouts(), 1);
    EXPECT_EQ(observation, "MENSALISTA");
    EXPECT_TRUE(dialogs.wasShown("Aviso: Placa do mensalista: JOÃO"));
}

TEST_F(CheckoutAtTheDesk, EveryHandOverGetsAFreshDialog) {
    exec("PLACA.MDB", "INSERT INTO PLACA (A1, A2, A3) VALUES ('JOÃO', 'ABC1234', 'CIVIC')");
    addWashOrder("0001", "ABC1234", "15/03/2026", "ABERTA", "30,00");
    addTicket("00008", "XYZ9876", "09:30", "15/03/2026");
    GateDesk* desk = openDesk();

    lookUp(desk, "7");
    dialogs.answerYes();
    QString observation, type, carWash;
    pressF2(desk, [&](CheckoutDialog* d) {
        observation = control<QLineEdit>(d, "OB")->text();
        carWash = d->carWashValue();
        auto* ob = control<QLineEdit>(d, "OB");
        ob->setText("RISCO NA PORTA");
        press(ob, Qt::Key_F5);
    });
    EXPECT_EQ(observation, "MENSALISTA");
    EXPECT_EQ(carWash, "30,00");
    EXPECT_TRUE(dialogs.wasShown("Aviso: Placa do mensalista: JOÃO"));
    EXPECT_EQ(desk->fieldText("A10"), "CIVIC");

    press(desk, Qt::Key_F3);
    lookUp(desk, "8");
    dialogs.answerYes();
    pressF2(desk, [&](CheckoutDialog* d) {
        observation = control<QLineEdit>(d, "OB")->text();
        carWash = d->carWashValue();
        type = control<QComboBox>(d, "Combo2")->currentText();
    });
    EXPECT_EQ(observation, "");
    EXPECT_EQ(carWash, "0");
    EXPECT_EQ(type, "NORMAL");
}

}  // namespace
}  // namespace zelvora::test
