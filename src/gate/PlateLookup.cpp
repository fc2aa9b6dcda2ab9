/*
 * Answers questions about a plate from several database files, and counts monthly entries. The
 * customer name found through a plate is the key to the customer's data and installments, while
 * the entry count goes by the plate itself. Nothing is kept between calls: each read opens its own
 * file, and only recordEntry works on a connection the caller supplies. Reads wrapped in readOr
 * turn a failure into "nothing found"; findMonthlyPlate and the functions that write let it reach
 * the caller.
 */
#include "gate/PlateLookup.h"

#include <exception>

#include "core/Money.h"
#include "core/Plate.h"
#include "core/PtBr.h"
#include "data/Database.h"

namespace zelvora {

namespace {

// Runs one read of the check; a file or table that cannot be read gives the fallback.
template <typename T, typename Fn>
T readOr(T fallback, Fn&& fn) {
    // The file is opened inside fn, so a failed open ends in the fallback just as a failed query
    // does.
    try {
        return fn();
    } catch (const std::exception&) {
        return fallback;
    }
}

}  // namespace

// False for an empty list, which is also what a failed installment read leaves.
bool MonthlyPanel::anyOverdue() const {
    for (const OpenInstallment& i : installments)
        if (i.overdue) return true;
    return false;
}

QString PlateLookup::normalise(const QString& typed) {
    return Plate::normalise(typed);
}

// Compares exactly, letter case included, and counts duplicates: "ABC1234" against "ABC1234",
// "abc1234", "ABC1234" gives 2.
int PlateLookup::countListed(const QStringList& listedPlates, const QString& plate) {
    int count = 0;
    for (const QString& listed : listedPlates)
        if (listed == plate) ++count;
    return count;
}

// Only the argument is normalised; a1 is compared as stored, ignoring letter case.
std::optional<RememberedPlate> PlateLookup::remembered(const QString& plate) {
    return readOr<std::optional<RememberedPlate>>(
        std::nullopt, [&]() -> std::optional<RememberedPlate> {
            Database db = Database::open("PLACAx.MDB");
            const auto row = db.first(
                "SELECT a2, a3 FROM A1 WHERE a1 = ? COLLATE UNICASE ORDER BY rowid LIMIT 1",
                {Plate::normalise(plate)});
            if (!row) return std::nullopt;
            return RememberedPlate{row->value("a2"), row->value("a3")};
        });
}

std::optional<MonthlyPlate> PlateLookup::findMonthlyPlate(const QString& typed) {
    const QString plate = Plate::normalise(typed);
    // Without this, an empty plate would match a row whose A2 is blank or only dashes.
    if (plate.isEmpty()) return std::nullopt;
    Database db = Database::open("PLACA.MDB");
    // Plates registered with a dash or blanks are the same plate.
    const auto row = db.first(
        "SELECT A1, A3 FROM PLACA WHERE REPLACE(REPLACE(A2, '-', ''), ' ', '') = ? COLLATE "
        "UNICASE ORDER BY rowid LIMIT 1",
        {plate});
    if (!row) return std::nullopt;
    return MonthlyPlate{row->value("A1"), row->value("A3")};
}

// No match and a failed read both come back as nullopt, so a caller that must tell them apart
// needs findMonthlyPlate.
std::optional<MonthlyPlate> PlateLookup::monthlyPlate(const QString& plate) {
    return readOr<std::optional<MonthlyPlate>>(std::nullopt,
                                               [&] { return findMonthlyPlate(plate); });
}

std::optional<MonthlyCustomerInfo> PlateLookup::customer(const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    return readOr<std::optional<MonthlyCustomerInfo>>(
        std::nullopt, [&]() -> std::optional<MonthlyCustomerInfo> {
            Database db = Database::open("CADA.mdb");
            const auto row = db.first(
                "SELECT A1, a10, a13, a17 FROM CADA WHERE A1 = ? COLLATE UNICASE ORDER BY rowid "
                "LIMIT 1",
                {name});
            if (!row) return std::nullopt;
            // The name is returned as stored, so its letter case may differ from the one asked
            // for.
            return MonthlyCustomerInfo{row->value("A1"), row->value("a10"),
                                       shownAmount(row->value("a17"), AmountPattern::Total),
                                       row->value("a13")};
        });
}

int PlateLookup::entriesThisMonth(const QString& plate, const QDate& today) {
    const QDate first(today.year(), today.month(), 1);
    return readOr<int>(0, [&] {
        Database db = Database::open(kEntriesFile);
        // SUM over no rows is NULL, not 0, hence the check below. ISO dates sort as text, so on 15
        // March 2024 the range runs from 2024-03-01 to 2024-03-15.
        const QVariant sum = db.scalar(
            "SELECT SUM(qt) FROM cada WHERE data >= ? AND data <= ? AND placa = ? COLLATE UNICASE",
            {ptbr::isoDate(first), ptbr::isoDate(today), Plate::normalise(plate)});
        return sum.isValid() && !sum.isNull() ? sum.toInt() : 0;
    });
}

// The plate is written as given, while counting and deleting look for the normal form, so callers
// pass it already normalised. A schema name cannot be a bound parameter and goes into the SQL
// text.
void PlateLookup::recordEntry(Database& db, const QString& schema, const QDate& date,
                              const QString& entryTime, const QString& plate) {
    db.execute(
        QString("INSERT INTO %1.cada (data, entrada, placa, qt) VALUES (?, ?, ?, 1)").arg(schema),
        {ptbr::isoDate(date), entryTime, plate});
}

void PlateLookup::removeEntries(const QString& plate) {
    Database db = Database::open(kEntriesFile);
    db.execute("DELETE FROM cada WHERE placa = ? COLLATE UNICASE", {Plate::normalise(plate)});
}

void PlateLookup::removeAllEntries() {
    Database db = Database::open(kEntriesFile);
    db.execute("DELETE FROM cada");
}

QList<OpenInstallment> PlateLookup::openInstallments(const QString& customerName,
                                                     const QDate& today) {
    // The list is built inside the lambda, so a failure part-way gives an empty list, not a
    // partial one.
    return readOr<QList<OpenInstallment>>({}, [&] {
        QList<OpenInstallment> list;
        Database db = Database::open("mensa2.MDB");
        db.forEach(
            "SELECT data, valor, status FROM cada WHERE nome = ? COLLATE UNICASE ORDER BY rowid",
            {customerName}, [&](const Row& row) {
                // Only the exact status text counts as open.
                if (row.value("status") != kOpenStatus) return true;
                OpenInstallment i;
                // The ledger keeps due dates ISO; the panel shows them dd/mm/yyyy.
                const QString stored = row.value("data");
                // ISO is tried first, then the local form; text that fits neither is shown
                // unchanged.
                QDate due = ptbr::fromIso(stored);
                if (!due.isValid()) due = ptbr::parseDate(stored);
                i.dueDate = due.isValid() ? ptbr::formatDate(due) : stored;
                i.amount = shownAmount(row.value("valor"), AmountPattern::Total);
                i.status = row.value("status");
                // With today 10 May, a due date of 9 May is overdue and 10 May is not. An
                // unreadable date counts as overdue so that it gets noticed.
                i.overdue = !due.isValid() || due < today;
                list << i;
                return true;
            });
        return list;
    });
}

// The two reads fail independently: if the entries file cannot be read the count is 0, but the
// installments still appear.
MonthlyPanel PlateLookup::panel(const QString& plate, const QString& customerName,
                                const QDate& today) {
    MonthlyPanel p;
    p.from = QDate(today.year(), today.month(), 1);
    p.to = today;
    p.entriesThisMonth = entriesThisMonth(plate, today);
    p.installments = openInstallments(customerName, today);
    return p;
}

}  // namespace zelvora
