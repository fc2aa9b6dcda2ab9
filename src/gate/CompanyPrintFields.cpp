#include "gate/CompanyPrintFields.h"

#include "data/DbError.h"
#include "shell/company/CompanyRecord.h"
#include "shell/common/Session.h"

namespace zelvora {

CompanyPrintFields loadCompanyPrintFields() {
    CompanyPrintFields fields;
    CompanyRecord record;
    try {
        record = CompanyRecord::read();
        fields.recordRead = true;
    } catch (const DbError&) {
    }
    GatePrintContext& c = fields.print;
    // The header as the session holds it; read from the record itself when no main window has
    // put it there (the screen opened on its own).
    if (const auto& company = Session::current().company()) {
        c.companyName = company->name;
        c.phoneLine = company->phoneLine;
        c.cnpj = company->cnpj;
    } else if (fields.recordRead) {
        c.companyName = record.name;
        c.phoneLine = record.phone.isEmpty() ? QString() : Session::phoneLine(record.phone);
        c.cnpj = record.cnpj;
    }
    if (!fields.recordRead) return fields;
    c.address = record.address;
    c.openingHours = record.openingHours;
    c.note1 = record.noteLine1;
    c.note2 = record.noteLine2;
    c.note3 = record.noteLine3;
    c.note4 = record.noteLine4;
    c.fontSize = record.fontSize;
    c.channel = record.printerChannel;
    c.entryFee = record.entryFee;
    fields.spaces = record.spaces;
    return fields;
}

}  // namespace zelvora
