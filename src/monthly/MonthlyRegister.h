#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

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
        // The installments as stored, in the order given, each with its number.
        QList<FeeInstallmentRecord> installments;
    };

    // Every customer name, in name order.
    static QStringList names();
    // Every customer, in name order.
    static QList<MonthlyCustomerRecord> all();
    static std::optional<MonthlyCustomerRecord> find(const QString& name);
    // The customer's plates and installments, in stored order.
    static QList<CustomerPlateRecord> plates(const QString& name);
    static QList<FeeInstallmentRecord> installments(const QString& name);

    // Refuses a save whose plates and installments were read for another customer.
    static constexpr const char* kRowsOfAnotherCustomer =
        "Os veículos e as parcelas mostrados são de outro mensalista: nada foi gravado.";

    // Whether two names are the same customer (names that differ only in letter case are).
    static bool sameCustomer(const QString& a, const QString& b);

    // Writes the customer under record.name: the plate rows of the name become plates; the record
    // is updated (or added, an empty fee then stored "0"); when installments is not empty the
    // ledger rows of the name become installments. An installment that carries the number of one
    // of the customer's stored rows keeps that row, its number and its place (a row the receipt
    // has marked paid stays paid); the customer's other rows are deleted and installments without
    // such a number (or with one no row holds any more) are added under new numbers. An empty
    // installments list leaves the ledger.
    // readFor names the customer whose rows plates and installments were read for (a screen's
    // grids): when it is not the customer of record.name, or an installment carries the number
    // of another customer's row, the save is Refused with kRowsOfAnotherCustomer and nothing is
    // written. A customer's rows are never stored under another name.
    static SaveOutcome save(const MonthlyCustomerRecord& record,
                            const QList<CustomerPlateRecord>& plates,
                            const QList<FeeInstallmentRecord>& installments,
                            const QString& readFor);
    // The same for plates and installments made for record.name itself.
    static SaveOutcome save(const MonthlyCustomerRecord& record,
                            const QList<CustomerPlateRecord>& plates,
                            const QList<FeeInstallmentRecord>& installments) {
        return save(record, plates, installments, record.name);
    }

    // Deletes the customer's installments, plates and record.
    static void remove(const QString& name);

    // Deletes every counted monthly entry of the gate.
    static void clearEntryCounts();
};

}  // namespace zelvora
