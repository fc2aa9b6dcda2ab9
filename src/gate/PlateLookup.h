#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "data/Database.h"

namespace zelvora {

// What the plate memory remembers of a plate: the model and colour of its last entry.
struct RememberedPlate {
    QString model;
    QString colour;
};

// A monthly customer's plate (PLACA.MDB): the customer and the model registered with the plate.
struct MonthlyPlate {
    QString customerName;
    QString model;
};

// The monthly customer's data the desk's panel shows, and the customer's note.
struct MonthlyCustomerInfo {
    QString name;
    QString dueDay;
    QString monthlyFee;  // "###,##0.00"
    QString note;
};

// One open fee installment as the panel lists it.
struct OpenInstallment {
    QString dueDate;  // dd/mm/yyyy (as stored when it is not a date)
    QString amount;   // "###,##0.00"; the stored text when it is not an amount
    QString status;
    bool overdue = false;  // due before today, or a due date that cannot be read
};

// The contents of the monthly-customer panel for one plate.
struct MonthlyPanel {
    QDate from;  // first day of the current month
    QDate to;    // today
    int entriesThisMonth = 0;
    QList<OpenInstallment> installments;
    bool anyOverdue() const;
};

// The plate check made when the operator leaves the entry plate box. Every read opens its file and
// closes it; a file or table that cannot be read counts as holding no matching row (except
// findMonthlyPlate). Plates are matched in their normal form (Plate::normalise).
class PlateLookup {
  public:
    static constexpr const char* kEntriesFile = "mensa.MDB";
    static constexpr const char* kMonthlyMarker = "Mensalista";
    static constexpr const char* kOpenStatus = "Em aberto";

    // The plate as the desk keeps it (Plate::normalise).
    static QString normalise(const QString& typed);
    // How many of the listed plates are exactly this plate (one warning each).
    static int countListed(const QStringList& listedPlates, const QString& plate);

    static std::optional<RememberedPlate> remembered(const QString& plate);
    // The monthly customer whose plate this is; a file that cannot be read counts as none.
    static std::optional<MonthlyPlate> monthlyPlate(const QString& plate);
    // The same, but a file that cannot be read (busy, missing) throws DbError: used where a wrong
    // "not monthly" would be written down.
    static std::optional<MonthlyPlate> findMonthlyPlate(const QString& plate);
    static std::optional<MonthlyCustomerInfo> customer(const QString& name);
    // Monthly entries of the plate from the first of today's month to today, both included.
    static int entriesThisMonth(const QString& plate, const QDate& today);
    // Counts one monthly entry of the plate, inside the caller's transaction on a connection where
    // the entries file is reachable under the schema name `schema`.
    static void recordEntry(Database& db, const QString& schema, const QDate& date,
                            const QString& entryTime, const QString& plate);
    // Deletes every counted entry of the plate (letter case ignored). Throws DbError.
    static void removeEntries(const QString& plate);
    // Deletes every counted entry of every plate. Throws DbError.
    static void removeAllEntries();
    // The customer's installments still "Em aberto", in stored order.
    static QList<OpenInstallment> openInstallments(const QString& customerName, const QDate& today);
    static MonthlyPanel panel(const QString& plate, const QString& customerName,
                              const QDate& today);
};

}  // namespace zelvora
