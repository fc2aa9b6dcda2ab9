/*
 * Edits agreement records on one tab and lists them by name and telephone on the other. lookUp()
 * reads a record into the boxes when the name is left or a listed row is double-clicked; save()
 * and remove() send the screen's name back to Agreements together with the rows read earlier, so
 * that a change made by another station can be noticed. Those rows and their name live in read_
 * and readName_, which must change together. When a write is refused for such a change,
 * showAsStored() reads the record again.
 */
#include "catalogues/AgreementWindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

#include "catalogues/Agreements.h"
#include "catalogues/PriceTables.h"
#include "core/Money.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"
#include "shell/common/ScreenHelpers.h"

namespace zelvora {

using namespace catalogues;

AgreementWindow::AgreementWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName("convenio");
    build();
    nameCombo_->setFocus();
}

void AgreementWindow::build() {
    FormBuilder form(this, 9375, 6675, "Cadastro de Convênios");
    setBackground(this, kWindowGrey);
    setBackground(form.client(), kWindowGrey);

    form.menuCommand("asd", "Grava  ", [this] { save(); });
    form.menuCommand("dfd", "Novo   ", [this] { clearScreen(); });
    form.menuCommand("fgf", "Exclui  ", [this] { remove(); });
    form.menuCommand("asdwe", "Volta         ", [this] { close(); });

    // Picture buttons: they take the focus when clicked, so the box left runs its work first.
    for (QPushButton* button : form.recordToolbar([this] { save(); }, [this] { clearScreen(); },
                                                  [this] { remove(); }, [this] { close(); })) {
        button->setStyleSheet("background-color: white;");
    }

    tabs_ = form.tabControl("SSTab1", 60, 900, 9255, 5700,
                            {{"tabCadastro", "01- Cadastro"}, {"tabPesquisa", "02- Pesquisa"}});
    QWidget* record = tabs_->widget(0);
    QWidget* search = tabs_->widget(1);

    // Caption and box share one name, and the box sits 255 units below its caption: a top of 840
    // puts the box at 1095.
    auto box = [&](const QString& name, const QString& caption, int left, int top, int width) {
        form.caption(name, caption, left, top, width, 255, record);
        return form.lineEdit(name, left, top + 255, width, 315, record);
    };
    form.caption("A1", "Nome  do Convênio", 120, 120, 5400, 255, record);
    nameCombo_ = form.combo("A1", 120, 375, 5400, 315, true, record);
    form.caption("a12", "CNPJ", 5700, 120, 3000, 255, record);
    cnpjBox_ = form.maskedEdit("a12", "###.###.###/####-##", 5700, 375, 3000, 315, record);
    // The positions not typed yet show "_".
    cnpjBox_->setInputMask(FormBuilder::inputMask("###.###.###/####-##").chopped(1) + "_");
    addressBox_ = box("A3", "Endereço", 120, 840, 4200);
    complementBox_ = box("A4", "Complemento", 4440, 840, 1800);
    cityBox_ = box("A5", "Cidade ", 6360, 840, 1800);
    stateBox_ = box("a6", "UF", 8280, 840, 600);
    contactBox_ = box("A2", "Contato:", 120, 1560, 4200);
    firstPhoneBox_ = box("a8", "1º Telefone", 4440, 1560, 2000);
    secondPhoneBox_ = box("a9", "2º Telefone", 6560, 1560, 2000);
    settlementDayBox_ = box("A10", "Dia Acerto", 120, 2280, 1100);
    settlementDayBox_->setMaxLength(2);
    settlementDayBox_->setAlignment(Qt::AlignRight);
    vehicleValueBox_ = box("A17", "Valor  por veículo", 1340, 2280, 1800);
    form.caption("x1", "Usar Tabela:", 3260, 2280, 3000, 255, record);
    priceTableCombo_ = form.combo("x1", 3260, 2535, 3000, 315, true, record);
    // The period is hidden but still filled by display() and read by fromScreen(), so saving an
    // agreement keeps its stored period. Its caption carries the same name with "lbl" in front and
    // has to be hidden separately.
    periodBox_ = box("a11", "Período:", 6380, 2280, 1500);
    periodBox_->hide();
    record->findChild<QLabel*>("lbla11")->hide();
    form.caption("A13", "Observações:", 120, 3000, 3000, 255, record);
    notesEdit_ = form.add<QTextEdit>("A13", 120, 3255, 8900, 1900, record);
    notesEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notesEdit_->setAcceptRichText(false);

    agreementGrid_ =
        form.grid("Grid2", {"Nome" + QString(112, ' '), " Telefone" + QString(28, ' ')}, 60, 60,
                  9060, 5150, search);

    const QList<QWidget*> order = {
        nameCombo_,       cnpjBox_,         addressBox_,    complementBox_,  cityBox_,
        stateBox_,        contactBox_,      firstPhoneBox_, secondPhoneBox_, settlementDayBox_,
        vehicleValueBox_, priceTableCombo_, notesEdit_};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    // Box behaviour.
    for (QWidget* field :
         {static_cast<QWidget*>(cnpjBox_), static_cast<QWidget*>(contactBox_),
          static_cast<QWidget*>(addressBox_), static_cast<QWidget*>(complementBox_),
          static_cast<QWidget*>(cityBox_), static_cast<QWidget*>(stateBox_),
          static_cast<QWidget*>(firstPhoneBox_), static_cast<QWidget*>(secondPhoneBox_)})
        installFieldBehaviour(field, kHighlight | kEnterAsTab);
    installFieldBehaviour(nameCombo_, kHighlight | kEnterAsTab | kAutoComplete);
    // kEnterAsTab is left out for the notes, where Enter has to start a new line.
    installFieldBehaviour(notesEdit_, kHighlight);
    installFieldBehaviour(priceTableCombo_, kEnterAsTab);
    installFieldBehaviour(vehicleValueBox_, kEnterAsTab | kAmountKeys);
    onEnter(vehicleValueBox_, [this] {
        QTimer::singleShot(0, vehicleValueBox_, [this] { vehicleValueBox_->selectAll(); });
    });
    installFieldBehaviour(settlementDayBox_, kHighlight | kEnterAsTab);
    // Digits, backspace, Enter and codes below 32 pass unchanged, and other keys become 0: '7'
    // stays 55, while 'a' is replaced. With the two-character limit above, typing can give at most
    // a two-digit day.
    onKeyPress(settlementDayBox_, [](int& key) {
        if (key != kKeyBackspace && key != kKeyEnter && key >= 32 && (key < '0' || key > '9'))
            key = 0;
    });

    // Leaving the name reads the agreement, so read_ normally belongs to the name on the screen by
    // the time a toolbar button is clicked.
    onLeaveCommand(nameCombo_, [this] { lookUp(); });
    onLeave(settlementDayBox_,
            [this] { settlementDayBox_->setText(padTwoDigits(settlementDayBox_->text())); });
    // An empty box becomes "0" first, so that the parse has a number to format. Text that Money
    // cannot parse stays as typed.
    onLeave(vehicleValueBox_, [this] {
        if (vehicleValueBox_->text().isEmpty()) vehicleValueBox_->setText("0");
        if (const auto amount = Money::parse(vehicleValueBox_->text()))
            vehicleValueBox_->setText(amount->format());
    });
    // Setting the text in code does not count as leaving the name box, so lookUp() is called here.
    // The tab is changed afterwards, when the record is already in the boxes.
    connect(agreementGrid_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (!agreementGrid_->item(row, 0)) return;
        nameCombo_->setEditText(agreementGrid_->item(row, 0)->text());
        lookUp();
        tabs_->setCurrentIndex(0);
    });
}

void AgreementWindow::load() {
    CenterForm(this);
    vehicleValueBox_->setText("0,00");
    guarded([this] {
        fillNameList();
        fillSearchList();
        priceTableCombo_->clear();
        priceTableCombo_->addItems(PriceTables::specialNames());
        // Filling an empty combo makes Qt select its first item. Blanking the text keeps that
        // table from being taken as a choice, and save() insists on one.
        priceTableCombo_->setEditText(QString());
    });
}

void AgreementWindow::fillNameList() {
    // clear() also wipes the edit text, and adding items puts the first name there. The typed name
    // is therefore kept aside and restored.
    const QString typed = nameCombo_->currentText();
    nameCombo_->clear();
    nameCombo_->addItems(Agreements::names());
    nameCombo_->setEditText(typed);
}

void AgreementWindow::fillSearchList() {
    clearGrid(agreementGrid_);
    for (const auto& [name, phone] : Agreements::nameAndPhone())
        appendRow(agreementGrid_, {name, phone});
    StripeGrid(agreementGrid_);
}

// The rows go into a local first, so a lookup that throws leaves read_ and readName_ as a matching
// pair. When a record is found its stored spelling becomes readName_; otherwise the typed name
// does, paired with an empty set of rows.
void AgreementWindow::lookUp() {
    guarded([this] {
        const QString name = nameCombo_->currentText();
        RecordRead read;
        const auto record = Agreements::find(name, &read);
        // A name not found keeps the boxes and is read as absent: its save adds it, unless
        // another station has added it meanwhile.
        read_ = std::move(read);
        readName_ = record ? record->name : name;
        if (record) display(*record);
    });
}

// Searches by readName_, the name last looked up or saved, and not by what the combo now holds.
// Taking the fresh rows into read_ lets the next save be checked against the values now shown.
void AgreementWindow::showAsStored() {
    guarded([this] {
        RecordRead read;
        const auto record = Agreements::find(readName_, &read);
        if (!record) {
            clearScreen();
            return;
        }
        read_ = std::move(read);
        readName_ = record->name;
        display(*record);
    });
}

// Keeps the rows of one agreement from vouching for another. With "Alfa" looked up, "ALFA" gets
// its rows, while "Beta" gets an empty RecordRead. The caller receives a copy, so read_ stays
// untouched until a save succeeds.
RecordRead AgreementWindow::readOf(const QString& name) const {
    return sameCaseFolded(name, readName_) ? read_ : RecordRead();
}

void AgreementWindow::display(const AgreementRecord& r) {
    vehicleValueBox_->setText(r.valuePerVehicle);
    priceTableCombo_->setEditText(r.priceTable);
    nameCombo_->setEditText(r.name);
    contactBox_->setText(r.contact);
    addressBox_->setText(r.address);
    complementBox_->setText(r.complement);
    cityBox_->setText(r.city);
    stateBox_->setText(r.state);
    firstPhoneBox_->setText(r.phone1);
    secondPhoneBox_->setText(r.phone2);
    settlementDayBox_->setText(r.settlementDay);
    periodBox_->setText(r.period);
    cnpjBox_->setText(r.cnpj);
    notesEdit_->setPlainText(r.notes);
}

AgreementRecord AgreementWindow::fromScreen() const {
    AgreementRecord r;
    r.name = nameCombo_->currentText();
    r.priceTable = priceTableCombo_->currentText();
    r.contact = contactBox_->text();
    r.address = addressBox_->text();
    r.complement = complementBox_->text();
    r.city = cityBox_->text();
    r.state = stateBox_->text();
    r.phone1 = firstPhoneBox_->text();
    r.phone2 = secondPhoneBox_->text();
    r.settlementDay = settlementDayBox_->text();
    r.period = periodBox_->text();
    // The mask leaves its dots, slash and dash in text(), so only the digits are taken for
    // storing.
    r.cnpj = digitsOf(cnpjBox_->text());
    r.notes = notesEdit_->toPlainText();
    r.valuePerVehicle = vehicleValueBox_->text();
    return r;
}

void AgreementWindow::save() {
    if (priceTableCombo_->currentText().isEmpty()) {
        showMessage("Selecione a tabela que vai usar para este convênio.");
        priceTableCombo_->setFocus();
        return;
    }
    if (nameCombo_->currentText().isEmpty()) return;
    const AgreementRecord record = fromScreen();
    // Agreements::save() replaces this copy with the rows as written. It moves into read_ only
    // after success; a failed save leaves the earlier rows in place.
    RecordRead read = readOf(record.name);
    const bool saved = guardedRecord(
        [&] {
            // Agreements::save() stores "0" when it adds a record whose value is empty, and the
            // box follows it. For an existing record the empty value is stored as it is, so the
            // box stays empty.
            if (Agreements::save(record, read) == Agreements::SaveResult::Added &&
                record.valuePerVehicle.isEmpty())
                vehicleValueBox_->setText("0");
        },
        [this] { showAsStored(); });
    if (!saved) return;
    // The screen now holds the agreement as stored: a second save checks against that.
    read_ = std::move(read);
    readName_ = record.name;
    showMessage("Operação realizada.");
}

// Forgetting the rows comes first, so the next name typed starts with nothing read. The name is
// blanked before fillNameList(), which would otherwise put the old text back.
void AgreementWindow::clearScreen() {
    read_ = RecordRead();
    readName_.clear();
    guarded([this] {
        nameCombo_->setEditText(QString());
        fillNameList();
        fillSearchList();
    });
    // Kept outside the guarded block, so the boxes are emptied even when the lists cannot be read.
    vehicleValueBox_->setText("0,00");
    priceTableCombo_->setEditText(QString());
    nameCombo_->setEditText(QString());
    for (QLineEdit* box :
         {contactBox_, addressBox_, complementBox_, cityBox_, stateBox_, firstPhoneBox_,
          secondPhoneBox_, settlementDayBox_, periodBox_, cnpjBox_})
        box->clear();
    notesEdit_->clear();
    nameCombo_->setFocus();
}

void AgreementWindow::remove() {
    if (!askYesNo("Confirma exclusão?")) return;
    const QString name = nameCombo_->currentText();
    const RecordRead read = readOf(name);
    // clearScreen() also refills the name combo and the search list, which removes the deleted
    // agreement from both. It is skipped when the deletion did not go through.
    if (guardedRecord([&] { Agreements::remove(name, read); }, [this] { showAsStored(); }))
        clearScreen();
}

}  // namespace zelvora
