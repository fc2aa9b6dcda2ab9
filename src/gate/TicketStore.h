#pragma once

#include <QDate>
#include <QString>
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

    // Deletes the ticket row with this number (the first one found, when several hold it), on a
    // connection where CADA.mdb's tables are reachable under cadaSchema; nothing else is touched.
    // Gives true when a row was deleted.
    static bool remove(Database& db, const QString& number, const QString& cadaSchema = "main");
    // The same on a connection of its own.
    static bool remove(const QString& number);

    static TicketRecord fromRow(const Row& row);
    // For tests: runs after the number is chosen and before the row is written, on the writer's
    // connection, as another station writing at the same moment would.
    static void setBeforeInsertHook(std::function<void(Database&, const QString& number)> hook);

  private:
    static std::vector<TicketRecord> list(const QString& where);
};

}  // namespace zelvora
