#pragma once

#include <QString>

#include "core/Money.h"

namespace zelvora {

class RecordRead;

// The single row of table c15 in c15.mdb: the company's identity and the front desk's settings.
// Name, phone and CNPJ are kept scrambled in the file and are plain text here.
struct CompanyRecord {
    QString name;            // nome
    QString phone;           // cidade
    QString cnpj;            // cnpj
    QString address;         // end
    QString openingHours;    // fone
    QString noteLine1;       // IE
    QString noteLine2;       // EMAIL
    QString noteLine3;       // FAX
    QString noteLine4;       // BAIRRO
    QString monthlySwitch;   // X1
    QString spaces;          // COMP
    QString printerChannel;  // X2
    QString fontSize;        // X5
    QString entryFee;        // A5

    static constexpr const char* kFile = "c15.mdb";
    static constexpr const char* kWorksWithMonthly = "TRABALHA COM MENSALISTA";
    static constexpr const char* kNotWorksWithMonthly = "NÃO TRABALHA COM MENSALISTA";
    static constexpr const char* kChannelPort = "LPT1";
    static constexpr const char* kChannelSystemPrinter = "USB";

    // Reads the first row (Null fields as empty text). Throws DbError when the file or table is
    // missing; an empty table gives an empty record. With `asRead`, also the table's rows as
    // found, for a save to check that they are still so.
    static CompanyRecord read(RecordRead* asRead = nullptr);
    // Writes all fourteen fields into the first row (empty boxes as empty text), or as the
    // file's one row when it has none (a repaired file that lost it). The record is
    // Windows-1252 text: a record holding characters outside it is refused (DbError) before
    // anything is written.
    void write() const;
    // The same for the record a screen shows: `asRead` is the table's rows as the screen read
    // them. Unless they are still so when the save writes, nothing is written (ChangedElsewhere):
    // what another station saved meanwhile is not overwritten. After the save `asRead` holds the
    // rows as stored.
    void write(RecordRead& asRead) const;
    // The characters of the record that Windows-1252 cannot hold, each once, in the order they
    // first appear ("Łź" for "Estacionamento Łódź"); empty when every character can be stored.
    QString unstorableCharacters() const;
    // The message that refuses them.
    static QString unstorableMessage(const QString& characters);

    // Readers' rules.
    bool worksWithMonthlyCustomers() const { return monthlySwitch == kWorksWithMonthly; }
    bool printsOnPort() const { return printerChannel == kChannelPort; }
    bool printsOnSystemPrinter() const { return printerChannel == kChannelSystemPrinter; }
    // The Windows-printer font size in points (printFontPoints).
    int fontPoints() const;
    // The fixed entry fee: empty or not an amount counts as zero.
    Money entryFeeAmount() const { return Money::parseOrZero(entryFee); }
    // Number of parking spaces: empty counts as zero.
    int spaceCount() const;
};

}  // namespace zelvora
