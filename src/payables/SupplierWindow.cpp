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
#include <QTimer>
#include <exception>

#include "data/Numbering.h"
#include "payables/PayablesScreen.h"
#include "payables/SupplierFieldRules.h"
#include "payables/SupplierStore.h"
#include "shell/common/ButtonPictures.h"
#include "core/Clock.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "core/PtBr.h"
#include "shell/common/Routines.h"

namespace zelvora {

using namespace payables;
namespace rules = supplierfields;

namespace {

QString today() {
    return ptbr::formatDate(Clock::current().today());
}

}  // namespace

SupplierWindow::SupplierWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    build();
}

void SupplierWindow::build() {
    FormBuilder form(this, 10545, 7635, kCaption);
    setBackground(this, kWindowGrey);
    setBackground(form.client(), kWindowGrey);

    form.menuCommand("c1", "Grava ", [this] { save(); });
    form.menuCommand("c2", "Novo   ", [this] { clearScreen(); });
    form.menuCommand("c3", "Apaga  ", [this] { remove(); });
    form.menuCommand("c5", "Volta", [this] { close(); });

    // Picture buttons take the focus when clicked, so the box left runs its rule first.
    QPushButton* command16 = form.pictureButton("Command16", 60, 60, 540, "Grava",
                                                ButtonPicture::Save, [this] { save(); });
    QPushButton* command3 = form.pictureButton("Command3", 660, 60, 540, "Novo", ButtonPicture::New,
                                               [this] { clearScreen(); });
    QPushButton* command2 = form.pictureButton("Command2", 1260, 60, 540, "Apaga",
                                               ButtonPicture::Delete, [this] { remove(); });
    QPushButton* command7 = form.pictureButton("Command7", 1860, 60, 540, "Volta",
                                               ButtonPicture::Back, [this] { close(); });
    QPushButton* command9 = form.pictureButton("Command9", 8400, 120, 480, "Primeiro",
                                               ButtonPicture::First, [this] { showFirst(); });
    QPushButton* command10 = form.pictureButton(
        "Command10", 8900, 120, 480, "Volta", ButtonPicture::Previous, [this] { showPrevious(); });
    QPushButton* command11 = form.pictureButton("Command11", 9400, 120, 480, "Avança",
                                                ButtonPicture::Next, [this] { showNext(); });
    QPushButton* command12 = form.pictureButton("Command12", 9900, 120, 480, "Último",
                                                ButtonPicture::Last, [this] { showLast(); });

    for (QPushButton* button :
         {command16, command3, command2, command7, command9, command10, command11, command12})
        button->setFocusPolicy(Qt::StrongFocus);

    tabs_ = form.tabControl("SSTab1", 60, 660, 10425, 6915,
                            {{"tabCadastro", "Cadastro"}, {"tabPesquisa", "Pesquisa"}});
    QWidget* record = tabs_->widget(0);
    QWidget* search = tabs_->widget(1);

    auto box = [&](const QString& name, const QString& text, int left, int top, int width) {
        form.smallCaption(name, text, left, top, width, 195, record);
        QLineEdit* edit = form.lineEdit(name, left, top + 195, width, 315, record);
        setTextColour(edit, kBoxBlue);
        return edit;
    };
    auto comboBox = [&](const QString& name, const QString& text, int left, int top, int width) {
        form.smallCaption(name, text, left, top, width, 195, record);
        QComboBox* combo = form.combo(name, left, top + 195, width, 315, true, record);
        setTextColour(combo, kBoxBlue);
        setTextColour(combo->lineEdit(), kBoxBlue);
        return combo;
    };

    a2_ = comboBox("A2", "NOME", 120, 120, 4440);
    QPushButton* command17 = form.button("Command17", QString(), 4590, 315, 330, 315, record);
    command17->setFocusPolicy(Qt::StrongFocus);
    ButtonPictures::show(command17, ButtonPicture::Search);
    connect(command17, &QPushButton::clicked, this, [this] { loadByName(); });
    a3_ = box("A3", "NOME FANTASIA", 4980, 120, 3420);
    form.smallCaption("A4", "DT.CADASTRO", 8520, 120, 1500, 195, record);
    a4_ = form.maskedEdit("A4", "##/##/####", 8520, 315, 1500, 315, record);
    setTextColour(a4_, kBoxBlue);

    a5_ = box("A5", "TELEFONE 1", 120, 840, 1560);
    a6_ = box("A6", "TELEFONE 2", 1740, 840, 1560);
    a7_ = box("A7", "FAX", 3360, 840, 1560);
    form.smallCaption("A8", "CNPJ / CPF", 4980, 840, 2400, 195, record);
    a8_ = form.lineEdit("A8", 4980, 1035, 2400, 315, record);
    setTextColour(a8_, kBoxBlue);
    a9_ = box("A9", "INSC.ESTADUAL", 7500, 840, 2520);

    a10_ = box("A10", "ENDEREÇO", 120, 1560, 4440);
    a11_ = box("A11", "BAIRRO", 4680, 1560, 2700);
    a20_ = comboBox("A20", "LINHA DE PRODUTOS", 7500, 1560, 2520);

    a14_ = box("A14", "CIDADE", 120, 2280, 3240);
    a15_ = box("A15", "UF", 3480, 2280, 540);
    a15_->setMaxLength(2);
    a16_ = box("A16", "CEP", 4140, 2280, 1380);
    a16_->setMaxLength(10);
    a17_ = box("A17", "SITE", 5640, 2280, 4380);

    a18_ = box("A18", "BANCO", 120, 3000, 2040);
    a19_ = box("A19", "AGÊNCIA", 2280, 3000, 1200);
    a21_ = box("A21", "CONTA", 3600, 3000, 1500);
    a24_ = comboBox("A24", "TRANSPORTADORA UTILIZADA", 5220, 3000, 2940);
    QPushButton* command8 = form.button("Command8", "<<", 8220, 3195, 420, 315, record);
    command8->setFocusPolicy(Qt::StrongFocus);
    connect(command8, &QPushButton::clicked, this, [this] { fillCarriers(); });
    a1_ = box("A1", "CÓDIGO", 8760, 3000, 1260);

    form.smallCaption("A34", "OBSERVAÇÕES", 120, 3720, 5175, 195, record);
    a34_ = form.add<QTextEdit>("A34", 120, 3915, 5175, 2475, record);
    a34_->setAcceptRichText(false);
    setTextColour(a34_, kNotesRed);

    a31_ = box("A31", "CONTATO", 5460, 3720, 1980);
    a32_ = box("A32", "EMAIL", 7500, 3720, 1800);
    form.smallCaption("A33", "DT.NASC.", 9360, 3720, 600, 195, record);
    a33_ = form.maskedEdit("A33", "##/##", 9360, 3915, 600, 315, record);
    setTextColour(a33_, kBoxBlue);
    QPushButton* command1 = form.button("Command1", "<<", 9990, 3915, 360, 315, record);
    command1->setToolTip("Lançar");
    connect(command1, &QPushButton::clicked, this, [this] { addContact(); });

    grid1_ = form.grid("Grid1", {padded("CONTATO", 26), padded("EMAIL", 45), padded("DT.NASC.", 8)},
                       5460, 4335, 4695, 2055, record);
    connect(grid1_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { removeContact(row); });

    grid2_ = form.grid("Grid2",
                       {padded("Código", 9), padded("Fornecedor", 97), padded("Telefone", 27),
                        padded("Linha", 38)},
                       120, 120, 9855, 5895, search);
    connect(grid2_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { openFromSearchList(row); });

    const QList<QWidget*> order = {
        a2_,      a3_,      a5_,      a6_,       a7_,       a8_,       a9_,       a10_,
        a11_,     a20_,     a14_,     a15_,      a16_,      a17_,      a18_,      a19_,
        a21_,     a24_,     a34_,     a31_,      a32_,      a33_,      command1,  command16,
        command3, command2, command7, command12, command9,  command10, command11, tabs_,
        command8, grid1_,   a4_,      a1_,       command17, grid2_};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    // Box rules: colour and selection while focused, Enter as Tab (not in the notes), the two
    // lists complete what is typed.
    for (QWidget* field :
         {static_cast<QWidget*>(a1_),  static_cast<QWidget*>(a3_),  static_cast<QWidget*>(a4_),
          static_cast<QWidget*>(a5_),  static_cast<QWidget*>(a6_),  static_cast<QWidget*>(a7_),
          static_cast<QWidget*>(a9_),  static_cast<QWidget*>(a10_), static_cast<QWidget*>(a11_),
          static_cast<QWidget*>(a14_), static_cast<QWidget*>(a15_), static_cast<QWidget*>(a16_),
          static_cast<QWidget*>(a17_), static_cast<QWidget*>(a18_), static_cast<QWidget*>(a19_),
          static_cast<QWidget*>(a20_), static_cast<QWidget*>(a21_), static_cast<QWidget*>(a31_),
          static_cast<QWidget*>(a32_), static_cast<QWidget*>(a33_)})
        installFieldBehaviour(field, kHighlight | kEnterAsTab);
    installFieldBehaviour(a2_, kHighlight | kEnterAsTab | kAutoComplete);
    installFieldBehaviour(a24_, kHighlight | kEnterAsTab | kAutoComplete);
    installFieldBehaviour(a34_, kHighlight);
    // The CNPJ/CPF box shows its bare digits while focused; the layout changes before the
    // selection is made.
    onEnter(a8_, [this] { setDocumentLayout(rules::kDocumentPlain); });
    installFieldBehaviour(a8_, kHighlight | kEnterAsTab);

    onEnter(a2_, [] {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    });
    onLeaveCommand(a1_, [this] {
        a1_->setText(Numbering::padTyped(a1_->text(), SupplierStore::kCodeWidth));
        loadByCode();
    });
    onLeaveCommand(a2_, [this] { loadByName(); });
    onLeave(a4_, [this] { leaveDate(); });
    for (QLineEdit* phone : {a5_, a6_, a7_})
        onLeave(phone, [phone] { phone->setText(rules::phoneLayout(phone->text())); });
    onLeave(a8_, [this] { leaveDocument(); });
}

void SupplierWindow::load() {
    CenterForm(this);
    clearGrid(grid1_);
    a4_->setText(today());
    guarded([this] { fillLists(); });
    tabs_->setCurrentIndex(0);
    a2_->setEditText(QString());
    a2_->setFocus();
}

void SupplierWindow::fillLists() {
    const QString typed = a2_->currentText();
    clearGrid(grid2_);
    a2_->clear();
    a2_->addItems(SupplierStore::names());
    for (const SupplierListRow& row : SupplierStore::listRows())
        appendRow(grid2_, {row.code, row.name, row.phone, row.productLine});
    a2_->setEditText(typed);
}

void SupplierWindow::setDocumentLayout(const QString& layout) {
    const QString digits = digitsOf(a8_->text());
    a8_->setInputMask(FormBuilder::inputMask(layout));
    a8_->setText(digits);
}

void SupplierWindow::showStoredDocument(const QString& stored, bool step) {
    const QString digits = digitsOf(stored);
    if (digits.size() == 14)
        a8_->setInputMask(FormBuilder::inputMask(rules::kCnpjStored));
    else if (digits.size() == 11)
        a8_->setInputMask(FormBuilder::inputMask(rules::kCpfStored));
    else if (step)
        a8_->setInputMask(FormBuilder::inputMask(rules::kDocumentPlain));
    a8_->setText(digits);
}

void SupplierWindow::leaveDocument() {
    const QString digits = digitsOf(a8_->text());
    bool passed = false;
    if (digits.size() == 11) {
        setDocumentLayout(rules::kCpfTyped);
        passed = CheckCpf(digits);
    } else if (digits.size() == 14) {
        setDocumentLayout(rules::kCnpjTyped);
        passed = CheckCnpj(rules::layOut(digits, rules::kCnpjTyped));
    } else {
        // Neither a CPF nor a CNPJ: emptied, and the focus goes on.
        a8_->clear();
        return;
    }
    if (passed) return;
    a8_->clear();
    QTimer::singleShot(0, a8_, [this] { a8_->setFocus(Qt::OtherFocusReason); });
}

void SupplierWindow::leaveDate() {
    if (!DateInBox(a4_).isValid()) a4_->setText(today());
}

void SupplierWindow::display(const SupplierWithContacts& supplier, bool step) {
    const SupplierRecord& r = supplier.record;
    a1_->setText(r.code);
    a2_->setEditText(r.name);
    a3_->setText(r.tradeName);
    a4_->setText(digitsOf(r.registrationDate));
    a5_->setText(r.phone1);
    a6_->setText(r.phone2);
    a7_->setText(r.fax);
    showStoredDocument(r.document, step);
    a9_->setText(r.stateRegistration);
    a10_->setText(r.address);
    a11_->setText(r.district);
    a14_->setText(r.city);
    a15_->setText(r.state);
    a16_->setText(r.postalCode);
    a17_->setText(r.site);
    a18_->setText(r.bank);
    a19_->setText(r.branch);
    a20_->setEditText(r.productLine);
    a21_->setText(r.account);
    a24_->setEditText(r.carrier);
    a34_->setPlainText(r.notes);
    showContacts(supplier.contacts);
}

void SupplierWindow::showContacts(const std::vector<SupplierContact>& contacts) {
    clearGrid(grid1_);
    for (const SupplierContact& c : contacts) appendRow(grid1_, {c.name, c.email, c.birthday});
}

std::vector<SupplierContact> SupplierWindow::contactsOnScreen() const {
    std::vector<SupplierContact> contacts;
    for (int row = 0; row < grid1_->rowCount(); ++row)
        contacts.push_back(
            {cellText(grid1_, row, 0), cellText(grid1_, row, 1), cellText(grid1_, row, 2)});
    return contacts;
}

SupplierRecord SupplierWindow::fromScreen() const {
    SupplierRecord r;
    r.code = a1_->text();
    r.name = a2_->currentText();
    r.tradeName = a3_->text();
    r.registrationDate = a4_->text();
    r.phone1 = a5_->text();
    r.phone2 = a6_->text();
    r.fax = a7_->text();
    r.document = a8_->text();
    r.stateRegistration = a9_->text();
    r.address = a10_->text();
    r.district = a11_->text();
    r.city = a14_->text();
    r.state = a15_->text();
    r.postalCode = a16_->text();
    r.site = a17_->text();
    r.bank = a18_->text();
    r.branch = a19_->text();
    r.productLine = a20_->currentText();
    r.account = a21_->text();
    r.carrier = a24_->currentText();
    r.notes = a34_->toPlainText();
    return r;
}

void SupplierWindow::loadByCode() {
    const QString code = a1_->text();
    // An empty code names no supplier: the contacts typed for a new one stay.
    if (code.isEmpty()) return;
    guarded([&] {
        WaitCursor wait;
        if (const auto found = SupplierStore::findByCode(code))
            display(*found, false);
        else
            showContacts(SupplierStore::contactsOf(code));
    });
}

void SupplierWindow::loadByName() {
    const QString name = a2_->currentText();
    guarded([&] {
        // A name no supplier bears changes nothing: the contacts typed and not saved stay.
        if (const auto found = SupplierStore::findByName(name)) display(*found, false);
    });
}

void SupplierWindow::save() {
    // A menu, a shortcut or Enter gives the command without leaving the box being typed in.
    leaveFocusedBox(this);
    if (a2_->currentText().isEmpty()) {
        showMessage("O campo Razão Social, não pode ficar em branco.");
        a2_->setFocus();
        return;
    }
    // A typed code is padded like every stored code; a code must be a whole number.
    const QString code = Numbering::padTyped(a1_->text(), SupplierStore::kCodeWidth);
    a1_->setText(code);
    if (!code.isEmpty() && digitsOf(code) != code) {
        showMessage("O código do fornecedor deve ser um número inteiro.", kCaption);
        a1_->setFocus();
        return;
    }
    QString saved;
    if (!guarded(
            [&] {
                WaitCursor wait;
                saved = SupplierStore::save(fromScreen(), contactsOnScreen());
            },
            kCaption, this))
        return;
    a1_->setText(saved);
    showMessage(" Operação realizada com  sucesso.", kCaption, Dialogs::Icon::Information);
}

void SupplierWindow::clearScreen() {
    WaitCursor wait;
    a2_->setEditText(QString());
    guarded([this] { fillLists(); });
    clearGrid(grid1_);
    a4_->setText(today());
    for (QLineEdit* box : {a1_, a3_, a5_, a6_, a7_, a9_, a10_, a11_, a14_, a15_, a16_, a17_, a18_,
                           a19_, a21_, a31_, a32_, a33_})
        box->clear();
    a8_->clear();
    setDocumentLayout(rules::kDocumentPlain);
    a20_->setEditText(QString());
    a24_->setEditText(QString());
    a34_->clear();
    wait.restore();
    a2_->setFocus();
}

void SupplierWindow::remove() {
    if (a2_->currentText().isEmpty()) {
        showMessage("Faça a busca do cadastro para depois excluir.");
        a2_->setFocus();
        return;
    }
    if (!askYesNo("Confirma exclusão?")) return;
    const QString code = a1_->text();
    if (!code.isEmpty()) {
        if (!guarded([&] {
                WaitCursor wait;
                SupplierStore::remove(code);
            }))
            return;
    }
    clearScreen();
}

void SupplierWindow::addContact() {
    if (a31_->text().isEmpty()) return;
    appendRow(grid1_, {a31_->text(), a32_->text(), rules::birthdayText(digitsOf(a33_->text()))});
    a31_->clear();
    a32_->clear();
    a33_->clear();
    a31_->setFocus();
}

void SupplierWindow::removeContact(int row) {
    if (row < 0 || row >= grid1_->rowCount()) return;
    grid1_->removeRow(row);
}

void SupplierWindow::fillCarriers() {
    const QString typed = a24_->currentText();
    a24_->clear();
    guarded([this] { a24_->addItems(SupplierStore::carriers()); });
    a24_->setEditText(typed);
}

void SupplierWindow::openFromSearchList(int row) {
    if (row < 0 || row >= grid2_->rowCount()) return;
    a2_->setEditText(cellText(grid2_, row, 1));
    tabs_->setCurrentIndex(0);
    loadByName();
    a3_->setFocus();
}

// Record buttons. Each step reads what it shows in one go, so a file that fails leaves the window
// as it was; it shows no message.
void SupplierWindow::showEnd(const std::function<std::optional<SupplierWithContacts>()>& read) {
    std::optional<SupplierWithContacts> found;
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

void SupplierWindow::showPrevious() {
    const QString code = a1_->text();
    if (code.isEmpty()) return;
    std::optional<SupplierWithContacts> found;
    if (!guardedQuietly([&] {
            if (SupplierStore::exists(code)) found = SupplierStore::before(code);
        }))
        return;
    if (found) display(*found, true);
}

void SupplierWindow::showNext() {
    const QString code = a1_->text();
    if (code.isEmpty()) return;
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
