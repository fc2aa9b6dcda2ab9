#include "gate/CompanyPrintFields.h"

#include "data/DbError.h"
#include "shell/CompanyRecord.h"
#include "shell/MainWindow.h"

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
    // The header as the main window shows it; read from the record itself when the main window
    // is not there (the screen opened on its own).
    if (MainWindow* main = MainWindow::instance()) {
        c.companyName = main->companyName();
        c.phoneLine = main->companyPhoneLine();
        c.cnpj = main->companyCnpj();
    } else if (fields.recordRead) {
        c.companyName = record.name;
        c.phoneLine = record.phone.isEmpty() ? QString() : "Tel: " + record.phone;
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
