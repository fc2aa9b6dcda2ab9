#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "payables/SupplierRecord.h"

namespace zelvora {

// The supplier register's data work: every call opens the files it needs and closes them.
// Failures of a file come out as DbError.
class SupplierStore {
  public:
    // Width of a supplier code ("000001"); longer codes keep their digits.
    static constexpr int kCodeWidth = 6;

    // Every supplier's name, in name order (the bill windows' supplier lists too).
    static QStringList names();
    // The search list: every supplier in name order.
    static std::vector<SupplierListRow> listRows();
    // The carriers' names, in name order.
    static QStringList carriers();

    // The supplier with exactly this code, with its contacts.
    static std::optional<SupplierWithContacts> findByCode(const QString& code);
    // The supplier bearing this name, letter case ignored; of several, the lowest code.
    static std::optional<SupplierWithContacts> findByName(const QString& name);
    // The contacts stored under a code, in the order they were saved.
    static std::vector<SupplierContact> contactsOf(const QString& code);

    // Walk in code order: the first and last suppliers, and the one just before or after a code
    // (the code itself need not be registered).
    static std::optional<SupplierWithContacts> first();
    static std::optional<SupplierWithContacts> last();
    static std::optional<SupplierWithContacts> before(const QString& code);
    static std::optional<SupplierWithContacts> after(const QString& code);
    static bool exists(const QString& code);
    // The rows stored under a code now (none when no supplier bears it): what a save of a supplier
    // typed under that code checks, so that it adds nothing another station added meanwhile.
    static RecordRead readOf(const QString& code);
    // How messages name a supplier: "O fornecedor 000001 (ÁGUA PURA LTDA)".
    static QString recordName(const QString& code, const QString& name = {});

    // Saves the supplier and replaces its contacts, both files in one commit. An empty code gives
    // the next free code; a stored code is overwritten, another code is added. Returns the code.
    // Refused (nothing written) when the CNPJ/CPF is neither empty nor one with right check
    // digits (supplierfields::documentRefusal says why), or the registration date is neither empty
    // nor a real day; the date is stored "dd/mm/yyyy".
    static QString save(const SupplierRecord& record, const std::vector<SupplierContact>& contacts);
    // The same for the supplier a window read: when the stored rows are no longer those of read
    // (another station changed or deleted the supplier, or added one under the code), nothing is
    // written and ChangedElsewhere says so; a deleted supplier is never added again. After the
    // save read holds the rows as stored.
    static QString save(const SupplierRecord& record, const std::vector<SupplierContact>& contacts,
                        RecordRead& read);
    // Deletes the supplier with this code and its contacts, both files in one commit; with read,
    // only when the stored rows are still those read (else ChangedElsewhere, nothing deleted).
    static void remove(const QString& code, const RecordRead& read = {});
};

}  // namespace zelvora
