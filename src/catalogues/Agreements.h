#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zelvora {

class RecordRead;

// A partner business (a row of table CADA in conveni.mdb), keyed by its name in any letter case,
// tied to the named special price table it uses.
struct AgreementRecord {
    QString name;             // A1
    QString priceTable;       // X1
    QString contact;          // a2
    QString address;          // a3
    QString complement;       // a4
    QString city;             // a5
    QString state;            // a6
    QString phone1;           // a8
    QString phone2;           // a9
    QString settlementDay;    // a10
    QString period;           // a11
    QString cnpj;             // a12, digits only
    QString notes;            // a13
    QString valuePerVehicle;  // a17
};

class Agreements {
  public:
    enum class SaveResult { Changed, Added };

    // Every agreement name in name order.
    static QStringList names();
    // Name and first phone of every agreement, in name order (the search list).
    static std::vector<std::pair<QString, QString>> nameAndPhone();
    // The agreement of that name; with `read`, also the stored rows of that name as found (none
    // for a name not stored), for a save or deletion to check that they are still so.
    static std::optional<AgreementRecord> find(const QString& name, RecordRead* read = nullptr);
    // The special table an agreement prices from: its X1, or the name itself when there is no
    // such agreement or it names no table (the checkout's rule).
    static QString priceTableFor(const QString& choice);
    // Changes the agreement of that name (in any letter case) in place, or adds it when the name
    // is new; a new agreement with no value per vehicle stores "0". One row carries the name
    // afterwards.
    static SaveResult save(const AgreementRecord& record);
    // The same for the agreement a window shows: `read` is its rows as the window read them
    // (nothing read: a name the window did not look up, saved as above). Unless they are still so
    // when the save writes, nothing is written (ChangedElsewhere): an agreement another station
    // changed is not overwritten, one it deleted is not made again. After the save `read` holds
    // the agreement as stored.
    static SaveResult save(const AgreementRecord& record, RecordRead& read);
    // Deletes the agreement of that name; false when there was none. With the rows a window read
    // of it, nothing is deleted unless they are still so (ChangedElsewhere).
    static bool remove(const QString& name);
    static bool remove(const QString& name, const RecordRead& read);
};

}  // namespace zelvora
