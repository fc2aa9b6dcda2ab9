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

    // Writes the customer under record.name: the plate rows of the name become plates; the record
    // is updated (or added, an empty fee then stored "0"); when installments is not empty the
    // ledger rows of the name become installments. An installment that carries the number of one
    // of the customer's stored rows keeps that row, its number and its place (a row the receipt
    // has marked paid stays paid); the customer's other rows are deleted and installments without
    // such a number are added under new numbers. An empty installments list leaves the ledger.
    static SaveOutcome save(const MonthlyCustomerRecord& record,
                            const QList<CustomerPlateRecord>& plates,
                            const QList<FeeInstallmentRecord>& installments);

    // Deletes the customer's installments, plates and record.
    static void remove(const QString& name);

    // Deletes every counted monthly entry of the gate.
    static void clearEntryCounts();
};

}  // namespace zelvora
