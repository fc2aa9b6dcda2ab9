/*
 * Loads and stores the company's data in table c15. Reading takes the row with the lowest rowid
 * and writing updates that same row, so both meet on one record even when the table holds more.
 * Name, phone and CNPJ go through ScrambleText, mode 2 on the way in and mode 1 on the way out;
 * the other fields pass unchanged.
 */
#include "shell/CompanyRecord.h"

#include "data/Database.h"
#include "shell/common/ScrambleText.h"
#include "shell/common/Settings.h"

namespace zelvora {

namespace {
QString unscramble(const QString& text) {
    return ScrambleText(Settings::scramblerKey(), text, 2);
}
QString scramble(const QString& text) {
    return ScrambleText(Settings::scramblerKey(), text, 1);
}
}  // namespace

CompanyRecord CompanyRecord::read() {
    Database db = Database::open(kFile);
    CompanyRecord record;
    const auto row = db.first("SELECT rowid, * FROM c15 ORDER BY rowid");
    // An empty table is no error here: the caller gets a record with its default fields. write()
    // throws in the same case.
    if (!row) return record;
    record.name = unscramble(row->value("nome"));
    // The column names don't tell the content: the phone lies in "cidade" and the opening hours in
    // "fone". write() must keep the same pairs.
    record.phone = unscramble(row->value("cidade"));
    record.cnpj = unscramble(row->value("cnpj"));
    record.address = row->value("end");
    record.openingHours = row->value("fone");
    record.noteLine1 = row->value("IE");
    record.noteLine2 = row->value("EMAIL");
    record.noteLine3 = row->value("FAX");
    record.noteLine4 = row->value("BAIRRO");
    record.monthlySwitch = row->value("X1");
    record.spaces = row->value("COMP");
    record.printerChannel = row->value("X2");
    record.fontSize = row->value("X5");
    record.entryFee = row->value("A5");
    return record;
}

void CompanyRecord::write() const {
    Database db = Database::open(kFile);
    const QVariant rowid = db.scalar("SELECT rowid FROM c15 ORDER BY rowid LIMIT 1");
    if (!rowid.isValid())
        throw DbError(DbError::Kind::Other, "Nenhum registro da empresa encontrado.");
    // Values bind by position, so the list follows the order of the columns, with the rowid last
    // for the WHERE. "end" is quoted because END is an SQL keyword.
    db.execute(
        "UPDATE c15 SET nome = ?, cidade = ?, cnpj = ?, \"end\" = ?, fone = ?, IE = ?, EMAIL = ?, "
        "FAX = ?, BAIRRO = ?, X1 = ?, COMP = ?, X2 = ?, X5 = ?, A5 = ? WHERE rowid = ?",
        {scramble(name), scramble(phone), scramble(cnpj), address, openingHours, noteLine1,
         noteLine2, noteLine3, noteLine4, monthlySwitch, spaces, printerChannel, fontSize, entryFee,
         rowid});
}

// Blank, non-numeric, zero or negative text falls back to 9 points: " 12 " gives 12, "0" gives 9.
int CompanyRecord::fontPoints() const {
    if (fontSize.trimmed().isEmpty()) return 9;
    bool ok = false;
    const int points = fontSize.trimmed().toInt(&ok);
    return ok && points > 0 ? points : 9;
}

int CompanyRecord::spaceCount() const {
    bool ok = false;
    const int n = spaces.trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace zelvora
