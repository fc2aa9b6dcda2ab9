/*
 * Edits operators on a form of three tabs: personal data, permissions and a search list. Leaving
 * the name, password or CPF box looks the operator up through loadBy, and display fills the boxes
 * and the rights grid; save gathers the screen with fromScreen and hands it to OperatorStore.
 * loadedName_ and read_ hold which operator is on the screen and its rows as read. They have to
 * change together, since the store uses them to tell a change from a new operator and to notice
 * another station's write.
 */
#include "shell/operators/OperatorsWindow.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include "core/Clock.h"
#include "core/PtBr.h"
#include "data/DbError.h"
#include "shell/common/AmountBox.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"
#include "shell/operators/OperatorStore.h"
#include "shell/operators/PermissionLabels.h"

namespace zelvora {

namespace {

const char* kKeptPasswordHint = "(mantida)";
const char* kPasswordTakenMessage =
    "Esta senha já pertence a outro funcionário. Digite outra senha.";
const char* kNameTakenMessage =
    "Gravação não realizada: este nome já pertence a outro funcionário cadastrado. Para alterar "
    "esse funcionário, saia do campo [Nome] para carregá-lo; para um novo, digite outro nome.";
const char* kLastOperatorsRightOnSave =
    "Gravação não realizada: nenhum outro funcionário tem a permissão \"Cadastro de "
    "funcionários\", "
    "e sem ela ninguém mais poderia abrir esta tela. Mantenha \"Sim\" nessa permissão ou conceda-a "
    "antes a outro funcionário.";
const char* kLastOperatorsRightOnDelete =
    "Exclusão não realizada: este é o último funcionário com a permissão \"Cadastro de "
    "funcionários\", e sem ele ninguém mais poderia abrir esta tela. Conceda antes essa permissão "
    "a outro funcionário.";

// The admission date as stored: the box's eight digits as "00/00/0000", empty without digits.
QString storedDate(const QString& boxText) {
    // Leading zeros fill the digits up to eight: "5032024" becomes "05032024" and is stored as
    // "05/03/2024".
    const QString digits = digitsOf(boxText);
    if (digits.isEmpty()) return QString("");
    const QString d = digits.rightJustified(8, '0');
    return d.left(2) + '/' + d.mid(2, 2) + '/' + d.mid(4);
}

void addRow(QTableWidget* grid, const QString& first, const QString& second) {
    const int row = grid->rowCount();
    grid->insertRow(row);
    grid->setItem(row, 0, new QTableWidgetItem(first));
    grid->setItem(row, 1, new QTableWidgetItem(second));
}

QString cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

}  // namespace

// Only builds the widgets, sets the focus order and connects the commands. The operators and the
// starting values come with load(), so the lists are empty until that runs.
OperatorsWindow::OperatorsWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    FormBuilder b(this, 8325, 6120, "Cadastro de Funcionários");
    b.client()->setStyleSheet("QWidget#client { background: #E0E0E0; }");
    b.client()->setAutoFillBackground(true);

    QMenuBar* bar = b.menuBar();
    QAction* saveMenu = bar->addAction("Grava  ");
    saveMenu->setObjectName("df");
    QAction* newMenu = bar->addAction("Novo   ");
    newMenu->setObjectName("sd");
    QAction* deleteMenu = bar->addAction("Exclui   ");
    deleteMenu->setObjectName("fgf");
    QAction* backMenu = bar->addAction("Volta");
    backMenu->setObjectName("ghg");

    struct Button {
        const char* name;
        ButtonPicture picture;
        const char* tip;
    };
    // The order counts: the connections below pick the buttons by index, 0 to save, 1 for new, 2
    // to delete and 3 to go back.
    const Button buttons[] = {{"Command16", ButtonPicture::Save, "Grava"},
                              {"Command8", ButtonPicture::New, "Novo"},
                              {"Command11", ButtonPicture::Delete, "Exclui"},
                              {"Command7", ButtonPicture::Back, "Volta"}};
    QList<QPushButton*> pictureButtons;
    int left = 120;
    for (const Button& picture : buttons) {
        QPushButton* button = b.button(picture.name, QString(), left, 120, 735, 735);
        ButtonPictures::show(button, picture.picture);
        button->setToolTip(picture.tip);
        pictureButtons << button;
        // Each button is 735 wide and starts 780 after the one before, a gap of 45: 120, 900, 1680
        // and 2460.
        left += 780;
    }

    tabs_ = b.tabControl(
        "SSTab1", 120, 960, 7935, 4695,
        {{"Tab1", "01- Cadastro"}, {"Tab2", "02- Permissões"}, {"Tab3", "03- Pesquisa"}});
    QWidget* data = tabs_->widget(0);
    QWidget* rights = tabs_->widget(1);
    QWidget* search = tabs_->widget(2);

    // Each box with its caption above it.
    auto caption = [&](const QString& box, const QString& text, int l, int t, int w) {
        b.label("Label" + box, text, l, t, w, 225, data);
    };
    // The box sits 240 below the top of its caption, which is 225 high. Boxes placed by hand keep
    // the same step, as A1 does with its caption at 120 and its combo at 360.
    auto edit = [&](const QString& name, const QString& text, int l, int t, int w) {
        caption(name, text, l, t, w);
        return b.lineEdit(name, l, t + 240, w, 315, data);
    };
    caption("A1", "Nome do funcionário:", 120, 120, 3900);
    nameCombo_ = b.combo("A1", 120, 360, 3900, 315, true, data);
    passwordBox_ = edit("A2", "Senha:", 4140, 120, 1500);
    passwordBox_->setEchoMode(QLineEdit::Password);
    passwordBox_->setStyleSheet("color: red; font-weight: bold;");
    passwordBox_->setToolTip("Deixe em branco para manter a senha cadastrada.");
    caption("A3", "CPF:", 5760, 120, 1900);
    cpfBox_ = b.maskedEdit("A3", "###.###.###-##", 5760, 360, 1900, 315, data);
    cpfBox_->setInputMask(FormBuilder::inputMask("###.###.###-##").chopped(1) + "_");
    addressBox_ = edit("A4", "Endereço:", 120, 840, 5000);
    districtBox_ = edit("A5", "Bairro:", 5240, 840, 2420);
    cityBox_ = edit("A6", "Cidade:", 120, 1560, 3300);
    stateBox_ = edit("A7", "U.F:", 3540, 1560, 600);
    phonesBox_ = edit("A8", "Telefones:", 4260, 1560, 3400);
    caption("A9", "Data Admissão:", 120, 2280, 1400);
    admissionDateBox_ = b.maskedEdit("A9", "##/##/####", 120, 2520, 1400, 315, data);
    admissionDateBox_->setInputMask(FormBuilder::inputMask("##/##/####").chopped(1) + "_");
    roleBox_ = edit("A10", "Função:", 1640, 2280, 2200);
    workingHoursBox_ = edit("A11", "Horário de trabalho:", 3960, 2280, 2200);
    salaryBox_ = edit("A12", "Valor Salário:", 6280, 2280, 1380);
    caption("A13", "Observações:", 120, 3000, 7540);
    notesEdit_ = b.add<QTextEdit>("A13", 120, 3240, 7540, 960, data);
    notesEdit_->setAcceptRichText(false);
    notesEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notesEdit_->setStyleSheet("color: blue;");

    rightsGrid_ = b.grid("Grid1", {"Módulo", "Permitir"}, 120, 120, 7600, 3960, rights);
    FormBuilder::setColumnWidths(rightsGrid_, {5600, 1500});
    operatorGrid_ = b.grid("Grid2", {"Funcionário", "Telefone"}, 120, 120, 7600, 3960, search);
    FormBuilder::setColumnWidths(operatorGrid_, {5300, 1900});

    // Focus order: the thirteen boxes, the picture buttons, the tab control and the grids.
    QList<QWidget*> order = {nameCombo_,        passwordBox_, cpfBox_,          addressBox_,
                             districtBox_,      cityBox_,     stateBox_,        phonesBox_,
                             admissionDateBox_, roleBox_,     workingHoursBox_, salaryBox_,
                             notesEdit_};
    for (QPushButton* button : pictureButtons) order << button;
    order << tabs_ << rightsGrid_ << operatorGrid_;
    // setTabOrder links only two widgets at a time, so the chain has to be built from the first
    // pair to the last.
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    for (QWidget* box : {static_cast<QWidget*>(nameCombo_), static_cast<QWidget*>(passwordBox_),
                         static_cast<QWidget*>(cpfBox_), static_cast<QWidget*>(addressBox_),
                         static_cast<QWidget*>(districtBox_), static_cast<QWidget*>(cityBox_),
                         static_cast<QWidget*>(stateBox_), static_cast<QWidget*>(phonesBox_),
                         static_cast<QWidget*>(admissionDateBox_), static_cast<QWidget*>(roleBox_),
                         static_cast<QWidget*>(workingHoursBox_)})
        installFieldBehaviour(box, kHighlight | kEnterAsTab);
    installFieldBehaviour(salaryBox_, kHighlight | kEnterAsTab);
    salary_ = AmountBox::attach(salaryBox_);
    // Installed without kEnterAsTab, because Enter has to start a new line in the notes.
    installFieldBehaviour(notesEdit_, kHighlight);

    // Leaving one of these three boxes searches by it, so typing a stored name, password or CPF is
    // enough to load its operator.
    onLeaveCommand(nameCombo_, [this] { guarded([this] { loadBy(Key::Name); }); });
    onLeaveCommand(passwordBox_, [this] { guarded([this] { loadBy(Key::Password); }); });
    onLeaveCommand(cpfBox_, [this] { guarded([this] { loadBy(Key::Cpf); }); });
    onLeave(admissionDateBox_, [this] { checkDate(); });

    auto saveAction = [this] { guarded([this] { save(); }); };
    auto newAction = [this] { guarded([this] { reset(); }); };
    auto deleteAction = [this] { guarded([this] { remove(); }); };
    connect(pictureButtons[0], &QPushButton::clicked, this, saveAction);
    connect(saveMenu, &QAction::triggered, this, saveAction);
    connect(pictureButtons[1], &QPushButton::clicked, this, newAction);
    connect(newMenu, &QAction::triggered, this, newAction);
    connect(pictureButtons[2], &QPushButton::clicked, this, deleteAction);
    connect(deleteMenu, &QAction::triggered, this, deleteAction);
    connect(pictureButtons[3], &QPushButton::clicked, this, &QWidget::close);
    connect(backMenu, &QAction::triggered, this, &QWidget::close);
    // Not guarded, because toggleRight changes the grid alone; openFromList reads the file and is
    // guarded.
    connect(rightsGrid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { toggleRight(row); });
    connect(operatorGrid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { guarded([this, row] { openFromList(row); }); });

    tabs_->setCurrentIndex(0);
    nameCombo_->setFocus();
}

void OperatorsWindow::load() {
    CenterForm(this);
    guarded([this] { resetScreen(false); });
}

// Runs a command and shows a DbError as a warning, because an exception must not leave a slot and
// pass through Qt's event loop. Other exceptions are not caught here. Whatever the work changed on
// the screen before the error stays.
void OperatorsWindow::guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const DbError& e) {
        showMessage("Operação não realizada.\n" + e.description(), QString(),
                    Dialogs::Icon::Warning);
    }
}

void OperatorsWindow::resetScreen(bool emptyBoxes) {
    // With no loaded name and no rows read, the next save counts as creating an operator.
    loadedName_.clear();
    read_ = RecordRead();
    rightsGrid_->setRowCount(0);
    for (const QString& label : permission::all()) addRow(rightsGrid_, label, permission::kRefused);
    StripeGrid(rightsGrid_);
    admissionDateBox_->setText(ptbr::formatDate(Clock::current().today()));
    salary_->setTyped("0,00");
    // Cleared before fillLists, which puts back whatever text it finds in the name box.
    if (emptyBoxes) {
        nameCombo_->clear();
        nameCombo_->setEditText(QString());
    }
    fillLists();
    if (emptyBoxes) {
        for (QLineEdit* box : {passwordBox_, cpfBox_, addressBox_, districtBox_, cityBox_,
                               stateBox_, phonesBox_, roleBox_, workingHoursBox_})
            box->clear();
        notesEdit_->clear();
        passwordBox_->setPlaceholderText(QString());
        nameCombo_->setFocus();
    }
}

void OperatorsWindow::fillLists() {
    operatorGrid_->setRowCount(0);
    const QString typed = nameCombo_->currentText();
    nameCombo_->blockSignals(true);
    nameCombo_->clear();
    for (const OperatorListLine& line : OperatorStore::list()) {
        nameCombo_->addItem(line.name);
        addRow(operatorGrid_, line.name, line.phones);
    }
    // Adding the first item to an empty combo selects it and changes its text. The selection is
    // taken off first and the typed text written last, as index -1 empties the box.
    nameCombo_->setCurrentIndex(-1);
    nameCombo_->setEditText(typed);
    nameCombo_->blockSignals(false);
    StripeGrid(operatorGrid_);
}

void OperatorsWindow::loadBy(Key key) {
    std::optional<OperatorRecord> record;
    // Kept local until an operator is found, so a search that finds nobody leaves read_ and
    // loadedName_ as they were. The boxes stay too, which lets a name not on file be typed for a
    // new operator.
    RecordRead read;
    switch (key) {
        case Key::Name:
            if (!nameCombo_->currentText().isEmpty())
                record = OperatorStore::findByName(nameCombo_->currentText(), &read);
            else
                return;
            break;
        case Key::Password:
            if (!passwordBox_->text().isEmpty())
                record = OperatorStore::findByPassword(passwordBox_->text(), &read);
            else
                return;
            break;
        case Key::Cpf:
            if (!digitsOf(cpfBox_->text()).isEmpty())
                record = OperatorStore::findByCpf(digitsOf(cpfBox_->text()), &read);
            else
                return;
            break;
    }
    if (record) {
        // Only a search by password keeps the password box, since its text has just matched this
        // operator. After the other searches, a password typed earlier would otherwise be saved as
        // the new password of the operator loaded.
        display(*record, key == Key::Password);
        read_ = std::move(read);
    }
    StripeGrid(rightsGrid_);
}

// Handed to guardedRecord by save and remove to bring the screen back to what is on file. It looks
// up loadedName_ and not the name box, whose text may have been edited; when that operator is gone
// the screen is emptied.
void OperatorsWindow::showAsStored() {
    guarded([this] {
        RecordRead read;
        const auto record = OperatorStore::findByName(loadedName_, &read);
        if (!record) {
            resetScreen(true);
            return;
        }
        display(*record, false);
        read_ = std::move(read);
        StripeGrid(rightsGrid_);
    });
}

// Sets loadedName_ but not read_: the caller has to store the matching rows in read_ right after.
// The rights grid shows only the rows this operator has, so a label of permission::all() without a
// row does not appear.
void OperatorsWindow::display(const OperatorRecord& r, bool keepPassword) {
    loadedName_ = r.name;
    rightsGrid_->setRowCount(0);
    nameCombo_->setEditText(r.name);
    // The stored password is never shown: the box keeps what was typed to find the operator, or
    // stays empty, which keeps the password on file.
    if (!keepPassword) passwordBox_->clear();
    passwordBox_->setPlaceholderText(kKeptPasswordHint);
    cpfBox_->setText(r.cpf);
    addressBox_->setText(r.address);
    districtBox_->setText(r.district);
    cityBox_->setText(r.city);
    stateBox_->setText(r.state);
    phonesBox_->setText(r.phones);
    admissionDateBox_->setText(r.admission);
    roleBox_->setText(r.job);
    workingHoursBox_->setText(r.hours);
    salary_->setTyped(r.salary);
    QString notes = r.notes;
    // The box works with single line feeds and the record with CR LF; fromScreen turns them back.
    // replace changes its string in place, hence the copy.
    notesEdit_->setPlainText(notes.replace("\r\n", "\n"));
    for (const OperatorRight& right : r.rights) addRow(rightsGrid_, right.label, right.mark);
}

// Collects the boxes in the form the store writes: CPF as digits, the date through storedDate,
// notes with CR LF. The password is left out because the record has no field for it; save passes
// that box's text separately.
OperatorRecord OperatorsWindow::fromScreen() const {
    OperatorRecord r;
    r.name = nameCombo_->currentText();
    r.cpf = digitsOf(cpfBox_->text());
    r.address = addressBox_->text();
    r.district = districtBox_->text();
    r.city = cityBox_->text();
    r.state = stateBox_->text();
    r.phones = phonesBox_->text();
    r.admission = storedDate(admissionDateBox_->text());
    r.job = roleBox_->text();
    r.hours = workingHoursBox_->text();
    r.salary = salary_->typed();
    r.notes = notesEdit_->toPlainText().replace("\n", "\r\n");
    for (int row = 0; row < rightsGrid_->rowCount(); ++row)
        if (!cell(rightsGrid_, row, 0).isEmpty())
            r.rights << OperatorRight{cell(rightsGrid_, row, 0), cell(rightsGrid_, row, 1)};
    return r;
}

void OperatorsWindow::save() {
    // A menu, a shortcut or Enter gives the command without leaving the box being typed in.
    if (!leaveFocusedBox(this)) return;
    if (nameCombo_->currentText().isEmpty()) {
        showMessage("O campo [Nome], não pode ficar em branco.");
        nameCombo_->setFocus();
        return;
    }
    const OperatorRecord record = fromScreen();
    // The store gets a copy, which replaces read_ only in the Saved case. After a refusal the
    // screen still holds the rows it was loaded with, and a corrected save is checked against
    // them.
    RecordRead read = read_;
    OperatorStore::SaveResult result = OperatorStore::SaveResult::Saved;
    if (!guardedRecord(
            [&] { result = OperatorStore::save(record, passwordBox_->text(), loadedName_, read); },
            [this] { showAsStored(); }, {}, this))
        return;
    switch (result) {
        case OperatorStore::SaveResult::Saved:
            // The screen now holds the operator as stored: a second save checks against that.
            loadedName_ = record.name;
            read_ = std::move(read);
            // The typed password stays in its box. Saving again with it is accepted, since the
            // check for a taken password leaves out this operator's own hash.
            passwordBox_->setPlaceholderText(kKeptPasswordHint);
            showMessage("Operação realizada.");
            break;
        case OperatorStore::SaveResult::NameTaken:
            showMessage(kNameTakenMessage);
            nameCombo_->setFocus();
            break;
        case OperatorStore::SaveResult::EmptyName:
            showMessage("O campo [Nome], não pode ficar em branco.");
            nameCombo_->setFocus();
            break;
        case OperatorStore::SaveResult::EmptyPassword:
            showMessage("O campo [Senha], não pode ficar em branco.");
            passwordBox_->setFocus();
            break;
        case OperatorStore::SaveResult::PasswordTaken:
            showMessage(kPasswordTakenMessage);
            passwordBox_->setFocus();
            break;
        case OperatorStore::SaveResult::LastOperatorsRight:
            showMessage(kLastOperatorsRightOnSave);
            // Brings up the permissions tab, where the mark has to be set back.
            tabs_->setCurrentIndex(1);
            break;
    }
}

void OperatorsWindow::remove() {
    if (!askYesNo("Confirma exclusão?")) return;
    // The name in the box decides what is deleted, even when another operator is loaded.
    const QString name = nameCombo_->currentText();
    // The rows read are checked when the operator deleted is the one on the screen.
    const RecordRead read = sameCaseFolded(name, loadedName_) ? read_ : RecordRead();
    OperatorStore::DeleteResult result = OperatorStore::DeleteResult::Deleted;
    if (!guardedRecord([&] { result = OperatorStore::remove(name, read); },
                       [this] { showAsStored(); }, {}, this))
        return;
    if (result == OperatorStore::DeleteResult::LastOperatorsRight) {
        showMessage(kLastOperatorsRightOnDelete);
        return;
    }
    // Also refills the lists, so the deleted name leaves the combo and the search grid.
    resetScreen(true);
}

void OperatorsWindow::checkDate() {
    // digitsOf drops the slashes before parsing. A date that does not parse is replaced by
    // today's, without a message.
    if (!ptbr::parseDate(digitsOf(admissionDateBox_->text())).isValid())
        admissionDateBox_->setText(ptbr::formatDate(Clock::current().today()));
}

// Switches a permission on the screen only; nothing reaches the file until save.
void OperatorsWindow::toggleRight(int row) {
    if (row < 0 || row >= rightsGrid_->rowCount()) return;
    QTableWidgetItem* item = rightsGrid_->item(row, 1);
    if (!item) {
        item = new QTableWidgetItem;
        rightsGrid_->setItem(row, 1, item);
    }
    const QString mark = item->text();
    // An empty mark counts as refused, so it becomes granted, and further double clicks alternate
    // between the two. Any other text is left as it is.
    if (mark.isEmpty() || mark == permission::kRefused)
        item->setText(permission::kGranted);
    else if (mark == permission::kGranted)
        item->setText(permission::kRefused);
}

void OperatorsWindow::openFromList(int row) {
    if (row < 0 || row >= operatorGrid_->rowCount()) return;
    // The line is opened by its name alone, so two lines with the same name load the same
    // operator. loadBy is called directly, without waiting for the focus to leave the name box.
    nameCombo_->setEditText(cell(operatorGrid_, row, 0));
    tabs_->setCurrentIndex(0);
    nameCombo_->setFocus();
    loadBy(Key::Name);
}

}  // namespace zelvora
