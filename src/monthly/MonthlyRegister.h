#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "data/RecordRead.h"
#include "monthly/MonthlyCustomer.h"

namespace zelvora {

// The stored register of the monthly customers: the customer records, their plates and their fee
// ledger. Selections by name ignore letter case. A save or a deletion touches the three files in
// one commit: either all of it is written or nothing is.
class MonthlyRegister {
  public:
    enum class SaveResult { Added, Changed };

    struct SaveOutcome {
        SaveResult result = SaveResult::Changed;
        // The customer's installments as stored after the save, in stored order, each with its
        // number (the paid ones the save kept among them).
        QList<FeeInstallmentRecord> installments;
        // The customer's rows as the save left them, for the window's next save or deletion.
        RecordRead read;
    };

    // A customer as a window shows it: the record (none when the name is not stored), its plates
    // and installments in stored order, and the rows they were read from.
    struct Loaded {
        std::optional<MonthlyCustomerRecord> record;
        QList<CustomerPlateRecord> plates;
        QList<FeeInstallmentRecord> installments;
        RecordRead read;
    };

    // Every customer name, in name order.
    static QStringList names();
    // Every customer, in name order.
    static QList<MonthlyCustomerRecord> all();
    static std::optional<MonthlyCustomerRecord> find(const QString& name);
    // The customer's plates and installments, in stored order.
    static QList<CustomerPlateRecord> plates(const QString& name);
    static QList<FeeInstallmentRecord> installments(const QString& name);
    // The customer of the name with its plates and installments, read at one moment from the
    // three files, with the RecordRead that a save or deletion of what it shows hands back.
    static Loaded load(const QString& name);
    // How messages name the customer ("O cliente mensalista JOÃO DA SILVA").
    static QString recordName(const QString& name);

    // Refuses a save whose plates and installments were read for another customer.
    static constexpr const char* kRowsOfAnotherCustomer =
        "Os veículos e as parcelas mostrados são de outro mensalista: nada foi gravado.";

    // Whether two names are the same customer (names that differ only in letter case are).
    static bool sameCustomer(const QString& a, const QString& b);

    // Writes the customer under record.name: the plate rows of the name become plates; the record
    // is updated (or added, an empty fee then stored "0"); when installments is not empty the
    // ledger rows of the name become installments. An installment that carries the number of one
    // of the customer's stored open rows keeps that row, its number and its place; the customer's
    // other open rows are deleted and installments without such a number (or with one no row
    // holds any more) are added under new numbers. A paid installment is a payment the cash book
    // holds: the save leaves every paid row of the customer as it stands, whether the grid shows
    // it, changed or not at all. An empty installments list leaves the ledger.
    // readFor names the customer whose rows plates and installments were read for (a screen's
    // grids): when it is not the customer of record.name, or an installment carries the number
    // of another customer's row, the save is Refused with kRowsOfAnotherCustomer and nothing is
    // written. A customer's rows are never stored under another name.
    // read is what the window read of the customer (load): when another station changed or
    // deleted those rows since, ChangedElsewhere is thrown and nothing is written.
    static SaveOutcome save(const MonthlyCustomerRecord& record,
                            const QList<CustomerPlateRecord>& plates,
                            const QList<FeeInstallmentRecord>& installments, const QString& readFor,
                            const RecordRead& read = {});
    // The same for plates and installments made for record.name itself.
    static SaveOutcome save(const MonthlyCustomerRecord& record,
                            const QList<CustomerPlateRecord>& plates,
                            const QList<FeeInstallmentRecord>& installments) {
        return save(record, plates, installments, record.name);
    }

    // Deletes the customer's installments, plates and record; ChangedElsewhere (nothing deleted)
    // when read is not what the files hold of the customer any more.
    static void remove(const QString& name, const RecordRead& read = {});

    // Deletes every counted monthly entry of the gate.
    static void clearEntryCounts();
};

}  // namespace zelvora
