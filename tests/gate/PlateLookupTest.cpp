#include <QFile>

#include "data/Database.h"
#include "gate/PlateLookup.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

class PlateLookupTest : public ZelvoraTest {
  protected:
    void remember(const QString& plate, const QString& model, const QString& colour) {
        Database::open("PLACAx.MDB")
            .execute("INSERT INTO A1 (a1, a2, a3) VALUES (?, ?, ?)", {plate, model, colour});
    }
    void customerPlate(const QString& name, const QString& plate, const QString& model) {
        Database::open("PLACA.MDB")
            .execute("INSERT INTO PLACA (A1, A2, A3) VALUES (?, ?, ?)", {name, plate, model});
    }
    void customer(const QString& name, const QString& dueDay, const QString& fee,
                  const QString& note) {
        Database::open("CADA.mdb")
            .execute("INSERT INTO CADA (A1, a10, a17, a13) VALUES (?, ?, ?, ?)",
                     {name, dueDay, fee, note});
    }
    void entry(const QString& isoDay, const QString& plate) {
        Database::open("mensa.MDB")
            .execute("INSERT INTO cada (data, entrada, placa, qt) VALUES (?, '08:00', ?, 1)",
                     {isoDay, plate});
    }
    void installment(const QString& cd, const QString& name, const QString& isoDue,
                     const QString& value, const QString& status) {
        Database::open("mensa2.MDB")
            .execute("INSERT INTO cada (cd, nome, data, valor, status) VALUES (?, ?, ?, ?, ?)",
                     {cd, name, isoDue, value, status});
    }
};

TEST_F(PlateLookupTest, PlateIsLookedUpInCapitalsAndCountedOncePerListedRow) {
    EXPECT_EQ(PlateLookup::normalise("abc1d23"), "ABC1D23");
    EXPECT_EQ(PlateLookup::countListed({"ABC1D23", "XYZ9999", "ABC1D23"}, "ABC1D23"), 2);
    EXPECT_EQ(PlateLookup::countListed({"ABC1D23*"}, "ABC1D23"), 0);
}

TEST_F(PlateLookupTest, PlateMemoryIsFoundWhateverTheLetterCase) {
    remember("abc1234", "GOL", "Preto");
    const auto found = PlateLookup::remembered("ABC1234");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->model, "GOL");
    EXPECT_EQ(found->colour, "Preto");
    EXPECT_FALSE(PlateLookup::remembered("ZZZ0000"));
}

TEST_F(PlateLookupTest, MonthlyPlateGivesCustomerModelAndNote) {
    customerPlate("JOÃO DA SILVA", "ABC1234", "CIVIC");
    customer("JOÃO DA SILVA", "10", "150", "Vaga coberta");
    const auto plate = PlateLookup::monthlyPlate("ABC1234");
    ASSERT_TRUE(plate);
    EXPECT_EQ(plate->customerName, "JOÃO DA SILVA");
    EXPECT_EQ(plate->model, "CIVIC");
    const auto info = PlateLookup::customer(plate->customerName);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->dueDay, "10");
    EXPECT_EQ(info->monthlyFee, "150,00");
    EXPECT_EQ(info->note, "Vaga coberta");
}

TEST_F(PlateLookupTest, PlateWhoseCustomerIsGoneIsStillMonthly) {
    customerPlate("CLIENTE ANTIGO", "ABC1234", "UNO");
    EXPECT_TRUE(PlateLookup::monthlyPlate("ABC1234"));
    EXPECT_FALSE(PlateLookup::customer("CLIENTE ANTIGO"));
}

TEST_F(PlateLookupTest, EntriesAreCountedFromTheFirstOfTheMonthToToday) {
    // Today is 15/03/2026.
    entry("2026-02-28", "ABC1234");  // last day of the previous month: not counted
    entry("2026-03-01", "ABC1234");
    entry("2026-03-15", "abc1234");
    entry("2026-03-15", "XYZ9999");
    EXPECT_EQ(PlateLookup::entriesThisMonth("ABC1234", clock.today()), 2);
    EXPECT_EQ(PlateLookup::entriesThisMonth("NOP0000", clock.today()), 0);
}

TEST_F(PlateLookupTest, InstallmentDueTodayIsOpenAndOneDueYesterdayIsOverdue) {
    installment("000001", "JOÃO DA SILVA", "2026-03-15", "150", "Em aberto");
    installment("000002", "JOÃO DA SILVA", "2026-02-15", "150,00", "Pago");
    installment("000003", "MARIA", "2026-03-01", "90,00", "Em aberto");

    auto panel = PlateLookup::panel("ABC1234", "JOÃO DA SILVA", clock.today());
    ASSERT_EQ(panel.installments.size(), 1);
    EXPECT_EQ(panel.installments[0].dueDate, "15/03/2026");
    EXPECT_EQ(panel.installments[0].amount, "150,00");
    EXPECT_EQ(panel.installments[0].status, "Em aberto");
    EXPECT_FALSE(panel.anyOverdue());

    installment("000004", "JOÃO DA SILVA", "2026-03-14", "1234,5", "Em aberto");
    panel = PlateLookup::panel("ABC1234", "JOÃO DA SILVA", clock.today());
    ASSERT_EQ(panel.installments.size(), 2);
    EXPECT_EQ(panel.installments[1].amount, "1.234,50");
    EXPECT_TRUE(panel.installments[1].overdue);
    EXPECT_TRUE(panel.anyOverdue());
    EXPECT_EQ(panel.from, QDate(2026, 3, 1));
}

TEST_F(PlateLookupTest, UnreadableDueDateCountsAsOverdue) {
    installment("000001", "MARIA", "sem data", "10,00", "Em aberto");
    const auto list = PlateLookup::openInstallments("MARIA", clock.today());
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].dueDate, "sem data");
    EXPECT_TRUE(list[0].overdue);
}

TEST_F(PlateLookupTest, MissingFilesCountAsNoRow) {
    for (const char* name : {"PLACAx.MDB", "PLACA.MDB", "mensa.MDB", "mensa2.MDB"})
        ASSERT_TRUE(QFile::remove(file(name)));
    EXPECT_FALSE(PlateLookup::remembered("ABC1234"));
    EXPECT_FALSE(PlateLookup::monthlyPlate("ABC1234"));
    const auto panel = PlateLookup::panel("ABC1234", "JOÃO", clock.today());
    EXPECT_EQ(panel.entriesThisMonth, 0);
    EXPECT_TRUE(panel.installments.isEmpty());
}

}  // namespace
}  // namespace zelvora::test
