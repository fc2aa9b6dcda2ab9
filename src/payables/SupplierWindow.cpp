/*
 * Runs the supplier entry window: a tab with the boxes of one supplier and its contacts, and a tab
 * with the search list. A supplier reaches the boxes through display, whether it was found by
 * code, by name, from the list or by the record buttons, and goes back through fromScreen and
 * contactsOnScreen to the store. Between the two, read_ holds the rows as they were read and
 * readCode_ the code they belong to; these must change together, since a save or deletion is
 * checked against them. Contacts added or removed live in the grid alone until the supplier is
 * saved. Store calls run inside guards, so that a failure ends the command and not the window.
 */
#include "payables/SupplierWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <exception>

#include "core/Clock.h"
#include "core/PtBr.h"
#include "data/Numbering.h"
#include "payables/PayablesScreen.h"
#include "payables/SupplierFieldRules.h"
#include "payables/SupplierStore.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"

namespace zelvora {

using namespace payables;
namespace rules = supplierfields;

namespace {

QString today() {
    return ptbr::formatDate(Clock::current().today());
}

}  // namespace

// Lays out the form without reading a file; the lists are filled by load.
SupplierWindow::SupplierWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    build();
}

// The widgets come first, then the tab order, then the focus rules, because the later parts use
// the widgets made earlier. Names such as "A4" and "A8" are the ones SupplierStore::save gives
// with its refusals, so they must stay in step with it.
void SupplierWindow::build() {
    FormBuilder form(this, 10545, 7635, kCaption);
    setBackground(this, kWindowGrey);
    setBackground(form.client(), kWindowGrey);

    form.menuCommand("c1", "Grava ", [this] { save(); });
    form.menuCommand("c2", "Novo   ", [this] { clearScreen(); });
    form.menuCommand("c3", "Apaga  ", [this] { remove(); });
    form.menuCommand("c5", "Volta", [this] { close(); });

    // Picture buttons take the focus when clicked, so the box left runs its rule first.
    QPushButton* saveButton = form.pictureButton("Command16", 60, 60, 540, "Grava",
                                                 ButtonPicture::Save, [this] { save(); });
    QPushButton* newButton = form.pictureButton("Command3", 660, 60, 540, "Novo",
                                                ButtonPicture::New, [this] { clearScreen(); });
    QPushButton* deleteButton = form.pictureButton("Command2", 1260, 60, 540, "Apaga",
                                                   ButtonPicture::Delete, [this] { remove(); });
    QPushButton* backButton = form.pictureButton("Command7", 1860, 60, 540, "Volta",
                                                 ButtonPicture::Back, [this] { close(); });
    QPushButton* firstButton = form.pictureButton("Command9", 8400, 120, 480, "Primeiro",
                                                  ButtonPicture::First, [this] { showFirst(); });
    QPushButton* previousButton = form.pictureButton(
        "Command10", 8900, 120, 480, "Volta", ButtonPicture::Previous, [this] { showPrevious(); });
    QPushButton* nextButton = form.pictureButton("Command11", 9400, 120, 480, "Avança",
                                                 ButtonPicture::Next, [this] { showNext(); });
    QPushButton* lastButton = form.pictureButton("Command12", 9900, 120, 480, "Último",
                                                 ButtonPicture::Last, [this] { showLast(); });

    for (QPushButton* button : {saveButton, newButton, deleteButton, backButton, firstButton,
                                previousButton, nextButton, lastButton})
        button->setFocusPolicy(Qt::StrongFocus);

    tabs_ = form.tabControl("SSTab1", 60, 660, 10425, 6915,
                            {{"tabCadastro", "Cadastro"}, {"tabPesquisa", "Pesquisa"}});
    QWidget* record = tabs_->widget(0);
    QWidget* search = tabs_->widget(1);

    // Puts a caption 195 high at the given top and the edit right below it: a top of 120 places
    // the edit at 315, which is why the search button beside the name is placed at 315 directly.
    auto box = [&](const QString& name, const QString& text, int left, int top, int width) {
        form.smallCaption(name, text, left, top, width, 195, record);
        QLineEdit* edit = form.lineEdit(name, left, top + 195, width, 315, record);
        setTextColour(edit, kBoxBlue);
        return edit;
    };
    // The text part of an editable combo is a widget of its own, so the colour is set on both.
    auto comboBox = [&](const QString& name, const QString& text, int left, int top, int width) {
        form.smallCaption(name, text, left, top, width, 195, record);
        QComboBox* combo = form.combo(name, left, top + 195, width, 315, true, record);
        setTextColour(combo, kBoxBlue);
        setTextColour(combo->lineEdit(), kBoxBlue);
        return combo;
    };

    nameCombo_ = comboBox("A2", "NOME", 120, 120, 4440);
    QPushButton* findByNameButton =
        form.button("Command17", QString(), 4590, 315, 330, 315, record);
    findByNameButton->setFocusPolicy(Qt::StrongFocus);
    ButtonPictures::show(findByNameButton, ButtonPicture::Search);
    connect(findByNameButton, &QPushButton::clicked, this, [this] { loadByName(); });
    tradeNameBox_ = box("A3", "NOME FANTASIA", 4980, 120, 3420);
    form.smallCaption("A4", "DT.CADASTRO", 8520, 120, 1500, 195, record);
    registeredDateBox_ = form.maskedEdit("A4", "##/##/####", 8520, 315, 1500, 315, record);
    setTextColour(registeredDateBox_, kBoxBlue);

    phone1Box_ = box("A5", "TELEFONE 1", 120, 840, 1560);
    phone2Box_ = box("A6", "TELEFONE 2", 1740, 840, 1560);
    faxBox_ = box("A7", "FAX", 3360, 840, 1560);
    form.smallCaption("A8", "CNPJ / CPF", 4980, 840, 2400, 195, record);
    documentBox_ = form.lineEdit("A8", 4980, 1035, 2400, 315, record);
    setTextColour(documentBox_, kBoxBlue);
    stateRegistrationBox_ = box("A9", "INSC.ESTADUAL", 7500, 840, 2520);

    addressBox_ = box("A10", "ENDEREÇO", 120, 1560, 4440);
    districtBox_ = box("A11", "BAIRRO", 4680, 1560, 2700);
    productLineCombo_ = comboBox("A20", "LINHA DE PRODUTOS", 7500, 1560, 2520);

    cityBox_ = box("A14", "CIDADE", 120, 2280, 3240);
    stateBox_ = box("A15", "UF", 3480, 2280, 540);
    stateBox_->setMaxLength(2);
    postcodeBox_ = box("A16", "CEP", 4140, 2280, 1380);
    postcodeBox_->setMaxLength(10);
    siteBox_ = box("A17", "SITE", 5640, 2280, 4380);

    bankBox_ = box("A18", "BANCO", 120, 3000, 2040);
    branchBox_ = box("A19", "AGÊNCIA", 2280, 3000, 1200);
    accountBox_ = box("A21", "CONTA", 3600, 3000, 1500);
    carrierCombo_ = comboBox("A24", "TRANSPORTADORA UTILIZADA", 5220, 3000, 2940);
    QPushButton* carriersButton = form.button("Command8", "<<", 8220, 3195, 420, 315, record);
    carriersButton->setFocusPolicy(Qt::StrongFocus);
    connect(carriersButton, &QPushButton::clicked, this, [this] { fillCarriers(); });
    codeBox_ = box("A1", "CÓDIGO", 8760, 3000, 1260);

    form.smallCaption("A34", "OBSERVAÇÕES", 120, 3720, 5175, 195, record);
    notesBox_ = form.add<QTextEdit>("A34", 120, 3915, 5175, 2475, record);
    // The notes are read back as plain text, so formatting pasted here would be lost at the save
    // anyway.
    notesBox_->setAcceptRichText(false);
    setTextColour(notesBox_, kNotesRed);

    contactBox_ = box("A31", "CONTATO", 5460, 3720, 1980);
    emailBox_ = box("A32", "EMAIL", 7500, 3720, 1800);
    form.smallCaption("A33", "DT.NASC.", 9360, 3720, 600, 195, record);
    birthdayBox_ = form.maskedEdit("A33", "##/##", 9360, 3915, 600, 315, record);
    setTextColour(birthdayBox_, kBoxBlue);
    QPushButton* addContactButton = form.button("Command1", "<<", 9990, 3915, 360, 315, record);
    addContactButton->setToolTip("Lançar");
    connect(addContactButton, &QPushButton::clicked, this, [this] { addContact(); });

    contactsGrid_ =
        form.grid("Grid1", {padded("CONTATO", 26), padded("EMAIL", 45), padded("DT.NASC.", 8)},
                  5460, 4335, 4695, 2055, record);
    // Takes the contact off the grid; the stored row stays until the supplier is saved.
    connect(contactsGrid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { removeContact(row); });

    // The column order is shared with fillLists, which appends the rows, and with
    // openFromSearchList, which takes the name from column 1.
    searchGrid_ = form.grid("Grid2",
                            {padded("Código", 9), padded("Fornecedor", 97), padded("Telefone", 27),
                             padded("Linha", 38)},
                            120, 120, 9855, 5895, search);
    connect(searchGrid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { openFromSearchList(row); });

    // The order follows the typing of a new supplier and not the layout: the registration date,
    // already filled with today, and the code, given at the save, come near the end. Enter acts as
    // Tab in most boxes, so this list also decides where Enter leads.
    const QList<QWidget*> order = {nameCombo_,
                                   tradeNameBox_,
                                   phone1Box_,
                                   phone2Box_,
                                   faxBox_,
                                   documentBox_,
                                   stateRegistrationBox_,
                                   addressBox_,
                                   districtBox_,
                                   productLineCombo_,
                                   cityBox_,
                                   stateBox_,
                                   postcodeBox_,
                                   siteBox_,
                                   bankBox_,
                                   branchBox_,
                                   accountBox_,
                                   carrierCombo_,
                                   notesBox_,
                                   contactBox_,
                                   emailBox_,
                                   birthdayBox_,
                                   addContactButton,
                                   saveButton,
                                   newButton,
                                   deleteButton,
                                   backButton,
                                   lastButton,
                                   firstButton,
                                   previousButton,
                                   nextButton,
                                   tabs_,
                                   carriersButton,
                                   contactsGrid_,
                                   registeredDateBox_,
                                   codeBox_,
                                   findByNameButton,
                                   searchGrid_};
    // Each call links two neighbours, so the loop starts at the second widget and the pairs join
    // into one chain.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    // Box rules: colour and selection while focused, Enter as Tab (not in the notes), the two
    // lists complete what is typed.
    for (QWidget* field : {static_cast<QWidget*>(codeBox_),
                           static_cast<QWidget*>(tradeNameBox_),
                           static_cast<QWidget*>(registeredDateBox_),
                           static_cast<QWidget*>(phone1Box_),
                           static_cast<QWidget*>(phone2Box_),
                           static_cast<QWidget*>(faxBox_),
                           static_cast<QWidget*>(stateRegistrationBox_),
                           static_cast<QWidget*>(addressBox_),
                           static_cast<QWidget*>(districtBox_),
                           static_cast<QWidget*>(cityBox_),
                           static_cast<QWidget*>(stateBox_),
                           static_cast<QWidget*>(postcodeBox_),
                           static_cast<QWidget*>(siteBox_),
                           static_cast<QWidget*>(bankBox_),
                           static_cast<QWidget*>(branchBox_),
                           static_cast<QWidget*>(productLineCombo_),
                           static_cast<QWidget*>(accountBox_),
                           static_cast<QWidget*>(contactBox_),
                           static_cast<QWidget*>(emailBox_),
                           static_cast<QWidget*>(birthdayBox_)})
        installFieldBehaviour(field, kHighlight | kEnterAsTab);
    installFieldBehaviour(nameCombo_, kHighlight | kEnterAsTab | kAutoComplete);
    installFieldBehaviour(carrierCombo_, kHighlight | kEnterAsTab | kAutoComplete);
    installFieldBehaviour(notesBox_, kHighlight);
    // The CNPJ/CPF box shows its bare digits while focused; the layout changes before the
    // selection is made.
    onEnter(documentBox_, [this] { setDocumentLayout(rules::kDocumentPlain); });
    installFieldBehaviour(documentBox_, kHighlight | kEnterAsTab);

    // Override cursors are stacked, so they are popped until none is left; a single restore would
    // uncover the next one below.
    onEnter(nameCombo_, [] {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    });
    // The code is padded before the search, because findByCode compares the whole text: "12" has
    // to become "000012" to match.
    onLeaveCommand(codeBox_, [this] {
        codeBox_->setText(Numbering::padTyped(codeBox_->text(), SupplierStore::kCodeWidth));
        loadByCode();
    });
    // Leaving the name with one that is registered loads that supplier, just as the search button
    // does.
    onLeaveCommand(nameCombo_, [this] { loadByName(); });
    onLeave(registeredDateBox_, [this] { leaveDate(); });
    // Running this again on its own result changes nothing: ten characters "1133334444" become
    // "(11)3333-4444", which is 13 long and so stays as it is.
    for (QLineEdit* phone : {phone1Box_, phone2Box_, faxBox_})
        onLeave(phone, [phone] { phone->setText(rules::phoneLayout(phone->text())); });
    onLeave(documentBox_, [this] { leaveDocument(); });
}

// The list failing to load is reported by the guard and does not stop the window from opening; a
// supplier can still be typed.
void SupplierWindow::load() {
    CenterForm(this);
    clearGrid(contactsGrid_);
    registeredDateBox_->setText(today());
    guarded([this] { fillLists(); });
    tabs_->setCurrentIndex(0);
    nameCombo_->setEditText(QString());
    nameCombo_->setFocus();
}

// Refills the name list and the search grid from the store. Errors pass through to the caller, so
// both callers wrap it in guarded.
void SupplierWindow::fillLists() {
    // Kept aside because clearing the combo wipes its text, and adding items to an empty combo
    // makes the first one current, which would put a supplier's name in the box.
    const QString typed = nameCombo_->currentText();
    clearGrid(searchGrid_);
    nameCombo_->clear();
    nameCombo_->addItems(SupplierStore::names());
    for (const SupplierListRow& row : SupplierStore::listRows())
        appendRow(searchGrid_, {row.code, row.name, row.phone, row.productLine});
    nameCombo_->setEditText(typed);
}

// Changes the layout of what the box already holds. The digits are taken out before the mask
// changes and put back after it, since a new mask reinterprets the old text with its separators.
// With kCpfTyped, "12345678909" then shows as "123456789-09".
void SupplierWindow::setDocumentLayout(const QString& layout) {
    const QString digits = digitsOf(documentBox_->text());
    layDocument(layout);
    documentBox_->setText(digits);
}

// Sets the mask alone; both callers put the digits in afterwards.
void SupplierWindow::layDocument(const QString& layout) {
    // While the box has the focus it takes a whole document, CPF or CNPJ, whatever it showed
    // before: a save from the menu keeps the focus in the box, and a layout of 11 digits would
    // cut a CNPJ typed over it to a CPF.
    documentBox_->setInputMask(
        FormBuilder::inputMask(documentBox_->hasFocus() ? QString(rules::kDocumentPlain) : layout));
}

// Chooses the layout by the number of digits, 14 for a CNPJ and 11 for a CPF. For another length,
// an empty document included, step decides: the record buttons switch to the plain layout, while a
// load by code or name leaves the layout that was there.
void SupplierWindow::showStoredDocument(const QString& stored, bool step) {
    const QString digits = digitsOf(stored);
    if (digits.size() == 14)
        layDocument(rules::kCnpjStored);
    else if (digits.size() == 11)
        layDocument(rules::kCpfStored);
    else if (step)
        layDocument(rules::kDocumentPlain);
    documentBox_->setText(digits);
}

// Uses the same test as the save, so a document accepted here is not refused there. A save can run
// this while the box still has the focus; layDocument then keeps the bare digits on show instead
// of the separators.
void SupplierWindow::leaveDocument() {
    const QString digits = digitsOf(documentBox_->text());
    const QString refusal = rules::documentRefusal(digits);
    if (refusal.isEmpty()) {
        // None (the operator emptied the box), or a CPF or CNPJ shown with its separators.
        if (digits.size() == 11)
            setDocumentLayout(rules::kCpfTyped);
        else if (digits.size() == 14)
            setDocumentLayout(rules::kCnpjTyped);
        return;
    }
    // Refused, and said so: the box keeps what was typed, bare, with the focus back in it, so a
    // save run again is refused again instead of storing an emptied document.
    setDocumentLayout(rules::kDocumentPlain);
    // The message is shown before the focus is sent back, so that the box is the last to receive
    // it.
    showMessage(refusal, kCaption);
    refuseLeave(documentBox_);
}

// An empty or impossible date, such as 31/02/2024, is replaced by today's without a message.
void SupplierWindow::leaveDate() {
    if (!DateInBox(registeredDateBox_).isValid()) registeredDateBox_->setText(today());
}

// Puts a loaded supplier on the screen, replacing what the record boxes and the contacts grid
// held. The boxes for a contact still being typed are left alone. A step from the record buttons
// is passed on to the document layout.
void SupplierWindow::display(const SupplierWithContacts& supplier, bool step) {
    const SupplierRecord& r = supplier.record;
    // Both are set together: readFor trusts read_ only while readCode_ matches the code being
    // saved.
    read_ = supplier.read;
    readCode_ = r.code;
    codeBox_->setText(r.code);
    nameCombo_->setEditText(r.name);
    tradeNameBox_->setText(r.tradeName);
    // The mask supplies the slashes, so the box is given the digits alone: "03/05/2024" goes in as
    // "03052024".
    registeredDateBox_->setText(digitsOf(r.registrationDate));
    phone1Box_->setText(r.phone1);
    phone2Box_->setText(r.phone2);
    faxBox_->setText(r.fax);
    showStoredDocument(r.document, step);
    stateRegistrationBox_->setText(r.stateRegistration);
    addressBox_->setText(r.address);
    districtBox_->setText(r.district);
    cityBox_->setText(r.city);
    stateBox_->setText(r.state);
    postcodeBox_->setText(r.postalCode);
    siteBox_->setText(r.site);
    bankBox_->setText(r.bank);
    branchBox_->setText(r.branch);
    productLineCombo_->setEditText(r.productLine);
    accountBox_->setText(r.account);
    carrierCombo_->setEditText(r.carrier);
    notesBox_->setPlainText(r.notes);
    showContacts(supplier.contacts);
}

void SupplierWindow::showContacts(const std::vector<SupplierContact>& contacts) {
    clearGrid(contactsGrid_);
    for (const SupplierContact& c : contacts)
        appendRow(contactsGrid_, {c.name, c.email, c.birthday});
}

// Reads the columns in the order showContacts and addContact write them: name, email, birthday.
std::vector<SupplierContact> SupplierWindow::contactsOnScreen() const {
    std::vector<SupplierContact> contacts;
    for (int row = 0; row < contactsGrid_->rowCount(); ++row)
        contacts.push_back({cellText(contactsGrid_, row, 0), cellText(contactsGrid_, row, 1),
                            cellText(contactsGrid_, row, 2)});
    return contacts;
}

// Takes the boxes as they stand. The document and the date still carry the separators of their
// masks; SupplierStore::save reduces them to digits and checks them.
SupplierRecord SupplierWindow::fromScreen() const {
    SupplierRecord r;
    r.code = codeBox_->text();
    r.name = nameCombo_->currentText();
    r.tradeName = tradeNameBox_->text();
    r.registrationDate = registeredDateBox_->text();
    r.phone1 = phone1Box_->text();
    r.phone2 = phone2Box_->text();
    r.fax = faxBox_->text();
    r.document = documentBox_->text();
    r.stateRegistration = stateRegistrationBox_->text();
    r.address = addressBox_->text();
    r.district = districtBox_->text();
    r.city = cityBox_->text();
    r.state = stateBox_->text();
    r.postalCode = postcodeBox_->text();
    r.site = siteBox_->text();
    r.bank = bankBox_->text();
    r.branch = branchBox_->text();
    r.productLine = productLineCombo_->currentText();
    r.account = accountBox_->text();
    r.carrier = carrierCombo_->currentText();
    r.notes = notesBox_->toPlainText();
    return r;
}

// A registered code shows its supplier. A free code keeps the boxes as typed and replaces only the
// contacts, with whatever is stored under that code, and remembers that state for the save.
void SupplierWindow::loadByCode() {
    const QString code = codeBox_->text();
    // An empty code names no supplier: the contacts typed for a new one stay.
    if (code.isEmpty()) return;
    guarded([&] {
        WaitCursor wait;
        if (const auto found = SupplierStore::findByCode(code)) {
            display(*found, false);
        } else {
            // A supplier typed under a free code: its save adds nothing another station added
            // under that code meanwhile.
            RecordRead read = SupplierStore::readOf(code);
            // The contacts are fetched after the rows to be checked. If another station changes
            // them in between, the save finds a difference and refuses, instead of taking the
            // newer contacts for the ones checked. The window's own read is replaced last, so a
            // failure here leaves it untouched.
            showContacts(SupplierStore::contactsOf(code));
            read_ = std::move(read);
            readCode_ = code;
        }
    });
}

// Picks what a save or deletion of this code is checked against. It may read the files, so it is
// called inside a guard.
RecordRead SupplierWindow::readFor(const QString& code) const {
    if (code.isEmpty()) return {};  // a new supplier, numbered at its save
    // The rows as they were when the window showed them; reading them afresh here would hide a
    // change made since then.
    if (code == readCode_) return read_;
    // A code that was never loaded into this window has no earlier rows to compare, so its present
    // ones are taken.
    return SupplierStore::readOf(code);
}

// Handed to guardedRecord by save and remove to bring the window back to what is stored. It shows
// the supplier again, or clears the window when the supplier is gone; if the reading itself fails,
// the window stays as it is.
void SupplierWindow::showAsStored() {
    // The code that was read goes before the one in the box, which may have been retyped since.
    const QString code = readCode_.isEmpty() ? codeBox_->text() : readCode_;
    std::optional<SupplierWithContacts> found;
    if (!guarded([&] { found = SupplierStore::findByCode(code); })) return;
    if (found)
        display(*found, false);
    else
        clearScreen();
}

// The search ignores letter case, and display then writes the name as it is stored. It also
// replaces the other boxes of the record, so edits not yet saved give way to the stored supplier.
void SupplierWindow::loadByName() {
    const QString name = nameCombo_->currentText();
    guarded([&] {
        // A name no supplier bears changes nothing: the contacts typed and not saved stay.
        if (const auto found = SupplierStore::findByName(name)) display(*found, false);
    });
}

// Runs the rule of the box being typed in, checks the name and the code, and then lets the store
// check the rest and write. A step that refuses ends the save before anything is stored.
void SupplierWindow::save() {
    // A menu, a shortcut or Enter gives the command without leaving the box being typed in.
    if (!leaveFocusedBox(this)) return;
    if (nameCombo_->currentText().isEmpty()) {
        showMessage("O campo Razão Social, não pode ficar em branco.");
        nameCombo_->setFocus();
        return;
    }
    // A typed code is padded like every stored code; a code must be a whole number.
    const QString code = Numbering::padTyped(codeBox_->text(), SupplierStore::kCodeWidth);
    // The padded code goes back into the box because fromScreen reads it from there; the code
    // saved and the code checked by readFor must be the same.
    codeBox_->setText(code);
    // "12A" is refused, since digitsOf gives "12". An empty code passes and asks the store for the
    // next number.
    if (!code.isEmpty() && digitsOf(code) != code) {
        showMessage("O código do fornecedor deve ser um número inteiro.", kCaption);
        codeBox_->setFocus();
        return;
    }
    QString saved;
    RecordRead read;
    // The work goes into a local read, so a save that fails does not disturb read_. The wait
    // cursor belongs to the inner block and is gone before a message appears.
    if (!guardedRecord(
            [&] {
                WaitCursor wait;
                read = readFor(code);
                saved = SupplierStore::save(fromScreen(), contactsOnScreen(), read);
            },
            [this] { showAsStored(); }, kCaption, this))
        return;
    // The supplier just saved becomes the one the window has read. A new supplier gets its number
    // in the box here, so saving again updates that same row instead of adding a second one, and
    // the check passes against the rows just stored.
    codeBox_->setText(saved);
    read_ = std::move(read);
    readCode_ = saved;
    showMessage(" Operação realizada com  sucesso.", kCaption, Dialogs::Icon::Information);
}

// Prepares the window for a new supplier, whether asked for by the operator, after a deletion, or
// when the stored supplier turned out to be gone. It also reads the lists again, which brings in
// suppliers saved or deleted since.
void SupplierWindow::clearScreen() {
    WaitCursor wait;
    // With no rows and no code remembered, the next save does not compare itself with the supplier
    // shown before.
    read_ = RecordRead();
    readCode_.clear();
    // Emptied before fillLists, which puts back whatever text it finds in the combo.
    nameCombo_->setEditText(QString());
    guarded([this] { fillLists(); });
    clearGrid(contactsGrid_);
    registeredDateBox_->setText(today());
    for (QLineEdit* box :
         {codeBox_, tradeNameBox_, phone1Box_, phone2Box_, faxBox_, stateRegistrationBox_,
          addressBox_, districtBox_, cityBox_, stateBox_, postcodeBox_, siteBox_, bankBox_,
          branchBox_, accountBox_, contactBox_, emailBox_, birthdayBox_})
        box->clear();
    documentBox_->clear();
    setDocumentLayout(rules::kDocumentPlain);
    productLineCombo_->setEditText(QString());
    carrierCombo_->setEditText(QString());
    notesBox_->clear();
    // The wait cursor is ended before the focus moves, because entering the name combo pops all
    // override cursors.
    wait.restore();
    nameCombo_->setFocus();
}

// Works on the code in the box. With a name but no code nothing is stored under it, so the screen
// is just cleared after the confirmation.
void SupplierWindow::remove() {
    if (nameCombo_->currentText().isEmpty()) {
        showMessage("Faça a busca do cadastro para depois excluir.");
        nameCombo_->setFocus();
        return;
    }
    if (!askYesNo("Confirma exclusão?")) return;
    const QString code = codeBox_->text();
    if (!code.isEmpty()) {
        // The deletion is checked against the rows the window read, so a supplier changed
        // elsewhere in the meantime is not deleted. On failure the final clearScreen is skipped.
        if (!guardedRecord(
                [&] {
                    WaitCursor wait;
                    SupplierStore::remove(code, readFor(code));
                },
                [this] { showAsStored(); }))
            return;
    }
    clearScreen();
}

// Moves the three contact boxes into a new grid row; without a name nothing happens. The birthday
// is rebuilt from its digits, so "0503" gives "05/03" and an untouched mask gives empty text and
// not a lone slash. The focus returns to the name, ready for the next contact.
void SupplierWindow::addContact() {
    if (contactBox_->text().isEmpty()) return;
    appendRow(contactsGrid_, {contactBox_->text(), emailBox_->text(),
                              rules::birthdayText(digitsOf(birthdayBox_->text()))});
    contactBox_->clear();
    emailBox_->clear();
    birthdayBox_->clear();
    contactBox_->setFocus();
}

void SupplierWindow::removeContact(int row) {
    // Guards against a row outside the grid.
    if (row < 0 || row >= contactsGrid_->rowCount()) return;
    contactsGrid_->removeRow(row);
}

// Fills the carriers' list on request, since they live in a file of their own. The typed carrier
// is put back outside the guard, so it survives a failed reading as well.
void SupplierWindow::fillCarriers() {
    const QString typed = carrierCombo_->currentText();
    carrierCombo_->clear();
    guarded([this] { carrierCombo_->addItems(SupplierStore::carriers()); });
    carrierCombo_->setEditText(typed);
}

// Opens the supplier of the row clicked by putting its name in the name box and searching for it,
// the same path as typing it. The record tab comes to the front before one of its boxes gets the
// focus.
void SupplierWindow::openFromSearchList(int row) {
    if (row < 0 || row >= searchGrid_->rowCount()) return;
    nameCombo_->setEditText(cellText(searchGrid_, row, 1));
    tabs_->setCurrentIndex(0);
    loadByName();
    tradeNameBox_->setFocus();
}

// Record buttons. Each step reads what it shows in one go, so a file that fails leaves the window
// as it was; it shows no message.
void SupplierWindow::showEnd(const std::function<std::optional<SupplierWithContacts>()>& read) {
    std::optional<SupplierWithContacts> found;
    // Only the reading is guarded; the screen is touched once it has succeeded.
    if (!guardedQuietly([&] { found = read(); })) return;
    // An empty register shows nothing: the contacts typed for a new supplier stay.
    if (found) display(*found, true);
}

void SupplierWindow::showFirst() {
    showEnd(&SupplierStore::first);
}

void SupplierWindow::showLast() {
    showEnd(&SupplierStore::last);
}

// Does nothing when the box is empty, when its code is not registered, or when the supplier is
// already the first.
void SupplierWindow::showPrevious() {
    const QString code = codeBox_->text();
    if (code.isEmpty()) return;
    std::optional<SupplierWithContacts> found;
    if (!guardedQuietly([&] {
            if (SupplierStore::exists(code)) found = SupplierStore::before(code);
        }))
        return;
    if (found) display(*found, true);
}

// Unlike showPrevious, a code that is not registered leads to the first supplier. With 000001,
// 000003 and 000007 stored, 000003 goes on to 000007, 000004 goes to 000001, and 000007 stays
// where it is.
void SupplierWindow::showNext() {
    const QString code = codeBox_->text();
    if (code.isEmpty()) return;
    // Kept apart from found, because an empty result alone could mean either an unregistered code
    // or the last supplier, and the two are handled differently.
    bool registered = false;
    std::optional<SupplierWithContacts> found;
    if (!guardedQuietly([&] {
            registered = SupplierStore::exists(code);
            if (registered) found = SupplierStore::after(code);
        }))
        return;
    if (!registered) {
        showFirst();
        return;
    }
    if (found) display(*found, true);
}

}  // namespace zelvora
