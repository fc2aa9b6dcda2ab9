#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/Database.h"
#include "gate/TicketRecord.h"

namespace zelvora {

// What the ticket writer takes from the desk's boxes.
struct NewTicket {
    QString plate;         // plate box, as typed (the ticket stores it upper-cased)
    QString model;         // model box, as typed (the ticket stores it upper-cased)
    QString colour;        // colour box
    QString entryTime;     // "hh:mm"
    QDate date;            // the desk's date box
    bool monthly = false;  // the plate check found a monthly customer's plate
    QString entryFee;      // the company's fixed entry fee as stored; empty or zero: no fee
    QString customerType;  // the customer-type box (empty at an entry)
    QString operatorName;
    // Set only when a ticket looked up for exit is still on the desk: the row is then written
    // closed with these values and a gate cash line is added.
    QString exitTime;
    QString codeBox = TicketRecord::kUnderCheckout;
    QString amountBox;
};

struct WrittenTicket {
    QString number;          // the ticket number written
    QString cashLineNumber;  // the gate cash line's number, when one was written
};

// A stay closed at the checkout: the values its row is given, as they are stored.
struct StayClosing {
    QString number;  // the open stay's ticket number
    QString operatorName;
    QString plate;
    QString entryTime;
    QString model;
    QString type;
    QString amount;
    QString exitTime;
    QString customerType;
    QString date;  // "dd/mm/yyyy"
};

// A monthly-fee receipt's row among the tickets, its values as they are stored.
struct FeeReceiptRow {
    QString plate;    // A1
    QString time;     // A2
    QString amount;   // A7
    QString vehicle;  // A10
    QString type;     // A11
    QString date;     // D
};

// The plate memory: model and colour last recorded for a plate (PLACAx.MDB, table A1).
struct PlateMemory {
    QString plate;
    QString model;
    QString colour;
};

// The gate's ticket rows: the writer, the loads and the lists.
class TicketStore {
  public:
    static constexpr const char* kPlateMemoryFile = "PLACAx.MDB";
    static constexpr int kCashLineWidth = 7;
    // The PEDIDO columns fromRow reads.
    static constexpr const char* kColumns = "Codigo, A1, A2, A4, A7, A10, A11, D, x1, x2, ope";
    // Every row keeps its plate in the plate form (Plate::normalise); fee receipts stored by an
    // earlier version kept the plate as the register showed it ("ABC-1234"), and are brought to
    // it at start-up.
    static constexpr const char* kReceiptPlatesInPlateForm =
        "UPDATE PEDIDO SET A1 = PLATE_KEY(A1) WHERE A11 = '5' AND A1 IS NOT PLATE_KEY(A1)";

    // Writes the ticket under the next free number (a number another station took meanwhile gives
    // the next one), updates the plate memory and, for a ticket written closed, the gate cash
    // line: one commit across CADA.mdb and PLACAx.MDB.
    static WrittenTicket write(const NewTicket& ticket);
    // The same inside the caller's transaction, on a connection where CADA.mdb's tables are
    // reachable under the schema name cadaSchema and PLACAx.MDB's under plateSchema ("main" for
    // the file the connection was opened on, else the ATTACH alias).
    static WrittenTicket writeIn(Database& db, const NewTicket& ticket, const QString& cadaSchema,
                                 const QString& plateSchema);
    // Remembers the plate's model and colour (the plate matched without regard to letter case).
    static void rememberPlate(Database& db, const QString& plateSchema, const QString& plate,
                              const QString& model, const QString& colour);
    static std::optional<PlateMemory> plateMemory(const QString& plate);

    // The ticket with this number (typed numbers are padded to five digits first).
    static std::optional<TicketRecord> load(const QString& number);
    // The newest ticket of the plate still in the car park (letter case ignored).
    static std::optional<TicketRecord> findInCarPark(const QString& plate);
    // The newest ticket of the plate, in the car park or not.
    static std::optional<TicketRecord> findByPlate(const QString& plate);

    // The lists, highest number first.
    static std::vector<TicketRecord> carPark();           // exit time ""
    static std::vector<TicketRecord> monthlyInCarPark();  // type "2", exit time ""
    // The vehicles of the yard report: type "0", in ascending numeric order of the ticket.
    static std::vector<TicketRecord> inYard();

    // The long lists a page at a time, highest number first: up to `limit` tickets numbered
    // below `below` (0: from the newest). The next page starts below the last number given.
    // NotHourly: type other than "0" (NULL excluded).
    enum class Listing { All, NotHourly };
    static std::vector<TicketRecord> page(Listing listing, qint64 below, int limit);

    // The deleting routine of the ticket rows, inside the caller's transaction on a connection
    // where CADA.mdb's tables are reachable under cadaSchema: the row of that number (the first one
    // found, when several hold it), or every row when no number is given. Gives the number of rows
    // deleted.
    static int removeIn(Database& db, const std::optional<QString>& number,
                        const QString& cadaSchema = "main");
    // The same in a transaction of its own (one commit: all or nothing). Throws DbError.
    static int remove(const std::optional<QString>& number);

    // The open stay (no exit time, type "0" or "2") of this number as it is stored now, inside
    // the caller's transaction; nothing when no such stay is open.
    static std::optional<TicketRecord> openStay(Database& db, const QString& number,
                                                const QString& cadaSchema = "main");
    // Closes the open stay of that number with the checkout's values, inside the caller's
    // transaction; false when no open stay was changed (one already closed stays as it is).
    static bool closeStay(Database& db, const StayClosing& closing,
                          const QString& cadaSchema = "main");
    // Adds a monthly-fee receipt's row under the next free ticket number, inside the caller's
    // transaction. Gives the number written.
    static QString addFeeReceipt(Database& db, const FeeReceiptRow& receipt,
                                 const QString& cadaSchema = "main");
    // Whether any row holds this number exactly.
    static bool exists(const QString& number);

    // The first row holding exactly this number (no padding).
    static std::optional<TicketRecord> loadExact(const QString& number);
    // The rows dated with any of these date texts, in stored order; with a customer type, only
    // the rows of that type. On the caller's connection where CADA.mdb is the main file.
    static std::vector<TicketRecord> onDates(Database& db, const QStringList& dates,
                                             const std::optional<QString>& customerType = {});
    static std::vector<TicketRecord> onDates(const QStringList& dates);
    // Every row holding exactly this number, highest number first.
    static std::vector<TicketRecord> withNumber(const QString& number);
    // Every row of this plate however it is typed (Plate::normalise: blanks, dash, letter case),
    // highest number first; a closed stay's plate ends in "*", typed with it ("ABC1234*").
    static std::vector<TicketRecord> withPlate(const QString& plate);
    // Up to `limit` rows, highest number first: numbered below `below`, or from the newest when
    // no number is given.
    static std::vector<TicketRecord> pageBelow(std::optional<qint64> below, int limit);

    static TicketRecord fromRow(const Row& row);
    // For tests: runs after the number is chosen and before the row is written, on the writer's
    // connection, as another station writing at the same moment would.
    static void setBeforeInsertHook(std::function<void(Database&, const QString& number)> hook);

  private:
    static std::vector<TicketRecord> list(const QString& where);
    static std::vector<TicketRecord> select(Database& db, const QString& filter,
                                            const Params& params);
};

}  // namespace zelvora
