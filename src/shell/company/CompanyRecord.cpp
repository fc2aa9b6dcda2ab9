/*
 * Carries the company record between table c15 and plain-text fields. Reading unscrambles three
 * columns and can also hand the caller the table's rows as found. Writing first refuses characters
 * the table cannot hold, then in one transaction compares those earlier rows with the present
 * ones, updates or inserts, and reads the rows back for the next save. Several column names do not
 * match what they hold (the phone lies in cidade, the opening hours in fone), so reading and
 * writing must keep the same pairing.
 */
#include "shell/company/CompanyRecord.h"

#include <QStringList>

#include "core/Cp1252.h"
#include "core/Settings.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/RecordRead.h"
#include "shell/common/ScrambleText.h"
#include "shell/common/Session.h"

namespace zelvora {

namespace {
// The last argument picks the direction: 2 here, 1 in scramble(). Both must use the same key, or
// stored text comes back unreadable.
QString unscramble(const QString& text) {
    return ScrambleText(Settings::scramblerKey(), text, 2);
}
QString scramble(const QString& text) {
    return ScrambleText(Settings::scramblerKey(), text, 1);
}
// Joins a base letter and its combining accent: "e" followed by U+0301 becomes the single "é",
// which Windows-1252 can hold. unstorableCharacters() tests this same composed form.
QString nfc(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}
// The table's rows (it holds the one record), as the messages name them.
RecordRead companyRows(Database& db) {
    RecordRead read("O cadastro da empresa");
    read.read(db, CompanyRecord::kFile, "c15", "1", {});
    return read;
}
}  // namespace

CompanyRecord CompanyRecord::read(RecordRead* asRead) {
    Database db = Database::open(kFile);
    // The rows are taken before the values shown: a write between the two makes a save refused,
    // never lost.
    if (asRead) *asRead = companyRows(db);
    CompanyRecord record;
    // The lowest rowid is taken as the company's row; write() chooses by the same order, so both
    // work on the same row.
    const auto row = db.first("SELECT rowid, * FROM c15 ORDER BY rowid");
    if (!row) return record;
    record.name = unscramble(row->value("nome"));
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

QString CompanyRecord::unstorableCharacters() const {
    QString found;
    // The list must name each field that write() stores: one left out would reach the table
    // unchecked.
    for (const QString& field :
         {name, phone, cnpj, address, openingHours, noteLine1, noteLine2, noteLine3, noteLine4,
          monthlySwitch, spaces, printerChannel, fontSize, entryFee}) {
        // A letter typed as a base letter and a combining accent counts as the composed letter.
        const QString text = field.normalized(QString::NormalizationForm_C);
        for (int i = 0; i < text.size(); ++i) {
            QString character(text.at(i));
            // A character beyond U+FFFF takes two QChars. The pair is gathered as one and, having
            // size 2, goes to the refused ones without a code lookup.
            if (text.at(i).isHighSurrogate() && i + 1 < text.size()) character += text.at(++i);
            if (character.size() == 1 && cp1252::code(character.at(0)) >= 0) continue;
            if (!found.contains(character)) found += character;
        }
    }
    return found;
}

// Splits by the same surrogate rule as unstorableCharacters(): "Łź" gives two quoted entries and
// the plural wording, one emoji (two QChars) gives one entry and the singular.
QString CompanyRecord::unstorableMessage(const QString& characters) {
    QStringList list;
    for (int i = 0; i < characters.size(); ++i) {
        QString character(characters.at(i));
        if (characters.at(i).isHighSurrogate() && i + 1 < characters.size())
            character += characters.at(++i);
        list << "\"" + character + "\"";
    }
    return "Gravação não realizada: o cadastro não pode guardar " +
           QString(list.size() == 1 ? "o caractere " : "os caracteres ") + list.join(", ") +
           ". Troque-" + QString(list.size() == 1 ? "o" : "os") + " e grave novamente.";
}

void CompanyRecord::write() const {
    RecordRead notRead;
    write(notRead);
}

void CompanyRecord::write(RecordRead& asRead) const {
    if (const QString bad = unstorableCharacters(); !bad.isEmpty())
        throw DbError(DbError::Kind::Other, unstorableMessage(bad));
    Database db = Database::open(kFile);
    // The order must match the columns of both statements below; the UPDATE takes the rowid as a
    // fifteenth value.
    const QVariantList values{scramble(nfc(name)),
                              scramble(nfc(phone)),
                              scramble(nfc(cnpj)),
                              nfc(address),
                              nfc(openingHours),
                              nfc(noteLine1),
                              nfc(noteLine2),
                              nfc(noteLine3),
                              nfc(noteLine4),
                              monthlySwitch,
                              spaces,
                              nfc(printerChannel),
                              fontSize,
                              entryFee};
    // The row is looked for and written under one write lock: two stations saving a file that
    // lost its row make one row, not two.
    Transaction transaction(db);
    // Stands inside the transaction so that no other station can save between this comparison and
    // the write.
    asRead.check(db);
    const QVariant rowid = db.scalar("SELECT rowid FROM c15 ORDER BY rowid LIMIT 1");
    if (rowid.isValid()) {
        db.execute(
            "UPDATE c15 SET nome = ?, cidade = ?, cnpj = ?, \"end\" = ?, fone = ?, IE = ?, "
            "EMAIL = ?, FAX = ?, BAIRRO = ?, X1 = ?, COMP = ?, X2 = ?, X5 = ?, A5 = ? "
            "WHERE rowid = ?",
            values + QVariantList{rowid});
    } else {
        // A file that lost the company's row (a repair kept what it could): the record typed
        // becomes its one row again.
        db.execute(
            "INSERT INTO c15 (nome, cidade, cnpj, \"end\", fone, IE, EMAIL, FAX, BAIRRO, "
            "X1, COMP, X2, X5, A5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            values);
    }
    // Read back before the commit, so the rows are those of this save and not of one another
    // station makes just after.
    RecordRead stored = companyRows(db);
    transaction.commit();
    // Assigned only after the commit: if that throws, the caller still holds the rows it had read
    // before.
    asRead = std::move(stored);
}

int CompanyRecord::fontPoints() const {
    return printFontPoints(fontSize);
}

// Text that is not a whole number, such as "12a", also counts as zero; " 40 " gives 40.
int CompanyRecord::spaceCount() const {
    bool ok = false;
    const int n = spaces.trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace zelvora
