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

#include "data/DbError.h"
#include "shell/common/AmountBox.h"
#include "shell/common/ButtonPictures.h"
#include "core/Clock.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "core/PtBr.h"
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
    auto edit = [&](const QString& name, const QString& text, int l, int t, int w) {
        caption(name, text, l, t, w);
        return b.lineEdit(name, l, t + 240, w, 315, data);
    };
    caption("A1", "Nome do funcionário:", 120, 120, 3900);
    a1_ = b.combo("A1", 120, 360, 3900, 315, true, data);
    a2_ = edit("A2", "Senha:", 4140, 120, 1500);
    a2_->setEchoMode(QLineEdit::Password);
    a2_->setStyleSheet("color: red; font-weight: bold;");
    a2_->setToolTip("Deixe em branco para manter a senha cadastrada.");
    caption("A3", "CPF:", 5760, 120, 1900);
    a3_ = b.maskedEdit("A3", "###.###.###-##", 5760, 360, 1900, 315, data);
    a3_->setInputMask(FormBuilder::inputMask("###.###.###-##").chopped(1) + "_");
    a4_ = edit("A4", "Endereço:", 120, 840, 5000);
    a5_ = edit("A5", "Bairro:", 5240, 840, 2420);
    a6_ = edit("A6", "Cidade:", 120, 1560, 3300);
    a7_ = edit("A7", "U.F:", 3540, 1560, 600);
    a8_ = edit("A8", "Telefones:", 4260, 1560, 3400);
    caption("A9", "Data Admissão:", 120, 2280, 1400);
    a9_ = b.maskedEdit("A9", "##/##/####", 120, 2520, 1400, 315, data);
    a9_->setInputMask(FormBuilder::inputMask("##/##/####").chopped(1) + "_");
    a10_ = edit("A10", "Função:", 1640, 2280, 2200);
    a11_ = edit("A11", "Horário de trabalho:", 3960, 2280, 2200);
    a12_ = edit("A12", "Valor Salário:", 6280, 2280, 1380);
    caption("A13", "Observações:", 120, 3000, 7540);
    a13_ = b.add<QTextEdit>("A13", 120, 3240, 7540, 960, data);
    a13_->setAcceptRichText(false);
    a13_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    a13_->setStyleSheet("color: blue;");

    grid1_ = b.grid("Grid1", {"Módulo", "Permitir"}, 120, 120, 7600, 3960, rights);
    FormBuilder::setColumnWidths(grid1_, {5600, 1500});
    grid2_ = b.grid("Grid2", {"Funcionário", "Telefone"}, 120, 120, 7600, 3960, search);
    FormBuilder::setColumnWidths(grid2_, {5300, 1900});

    // Focus order: the thirteen boxes, the picture buttons, the tab control and the grids.
    QList<QWidget*> order = {a1_, a2_, a3_, a4_, a5_, a6_, a7_, a8_, a9_, a10_, a11_, a12_, a13_};
    for (QPushButton* button : pictureButtons) order << button;
    order << tabs_ << grid1_ << grid2_;
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    for (QWidget* box :
         {static_cast<QWidget*>(a1_), static_cast<QWidget*>(a2_), static_cast<QWidget*>(a3_),
          static_cast<QWidget*>(a4_), static_cast<QWidget*>(a5_), static_cast<QWidget*>(a6_),
          static_cast<QWidget*>(a7_), static_cast<QWidget*>(a8_), static_cast<QWidget*>(a9_),
          static_cast<QWidget*>(a10_), static_cast<QWidget*>(a11_)})
        installFieldBehaviour(box, kHighlight | kEnterAsTab);
    installFieldBehaviour(a12_, kHighlight | kEnterAsTab);
    salary_ = AmountBox::attach(a12_);
    installFieldBehaviour(a13_, kHighlight);

    onLeaveCommand(a1_, [this] { guarded([this] { loadBy(Key::Name); }); });
    onLeaveCommand(a2_, [this] { guarded([this] { loadBy(Key::Password); }); });
    onLeaveCommand(a3_, [this] { guarded([this] { loadBy(Key::Cpf); }); });
    onLeave(a9_, [this] { checkDate(); });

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
    connect(grid1_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { toggleRight(row); });
    connect(grid2_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { guarded([this, row] { openFromList(row); }); });

    tabs_->setCurrentIndex(0);
    a1_->setFocus();
}

void OperatorsWindow::load() {
    CenterForm(this);
    guarded([this] { resetScreen(false); });
}

void OperatorsWindow::guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const DbError& e) {
        showMessage("Operação não realizada.\n" + e.description(), QString(),
                    Dialogs::Icon::Warning);
    }
}

void OperatorsWindow::resetScreen(bool emptyBoxes) {
    loadedName_.clear();
    grid1_->setRowCount(0);
    for (const QString& label : permission::all()) addRow(grid1_, label, permission::kRefused);
    StripeGrid(grid1_);
    a9_->setText(ptbr::formatDate(Clock::current().today()));
    salary_->setTyped("0,00");
    if (emptyBoxes) {
        a1_->clear();
        a1_->setEditText(QString());
    }
    fillLists();
    if (emptyBoxes) {
        for (QLineEdit* box : {a2_, a3_, a4_, a5_, a6_, a7_, a8_, a10_, a11_}) box->clear();
        a13_->clear();
        a2_->setPlaceholderText(QString());
        a1_->setFocus();
    }
}

void OperatorsWindow::fillLists() {
    grid2_->setRowCount(0);
    const QString typed = a1_->currentText();
    a1_->blockSignals(true);
    a1_->clear();
    for (const OperatorListLine& line : OperatorStore::list()) {
        a1_->addItem(line.name);
        addRow(grid2_, line.name, line.phones);
    }
    a1_->setCurrentIndex(-1);
    a1_->setEditText(typed);
    a1_->blockSignals(false);
    StripeGrid(grid2_);
}

void OperatorsWindow::loadBy(Key key) {
    std::optional<OperatorRecord> record;
    switch (key) {
        case Key::Name:
            if (!a1_->currentText().isEmpty())
                record = OperatorStore::findByName(a1_->currentText());
            else
                return;
            break;
        case Key::Password:
            if (!a2_->text().isEmpty())
                record = OperatorStore::findByPassword(a2_->text());
            else
                return;
            break;
        case Key::Cpf:
            if (!digitsOf(a3_->text()).isEmpty())
                record = OperatorStore::findByCpf(digitsOf(a3_->text()));
            else
                return;
            break;
    }
    if (record) display(*record, key == Key::Password);
    StripeGrid(grid1_);
}

void OperatorsWindow::display(const OperatorRecord& r, bool keepPassword) {
    loadedName_ = r.name;
    grid1_->setRowCount(0);
    a1_->setEditText(r.name);
    // The stored password is never shown: the box keeps what was typed to find the operator, or
    // stays empty, which keeps the password on file.
    if (!keepPassword) a2_->clear();
    a2_->setPlaceholderText(kKeptPasswordHint);
    a3_->setText(r.cpf);
    a4_->setText(r.address);
    a5_->setText(r.district);
    a6_->setText(r.city);
    a7_->setText(r.state);
    a8_->setText(r.phones);
    a9_->setText(r.admission);
    a10_->setText(r.job);
    a11_->setText(r.hours);
    salary_->setTyped(r.salary);
    QString notes = r.notes;
    a13_->setPlainText(notes.replace("\r\n", "\n"));
    for (const OperatorRight& right : r.rights) addRow(grid1_, right.label, right.mark);
}

OperatorRecord OperatorsWindow::fromScreen() const {
    OperatorRecord r;
    r.name = a1_->currentText();
    r.cpf = digitsOf(a3_->text());
    r.address = a4_->text();
    r.district = a5_->text();
    r.city = a6_->text();
    r.state = a7_->text();
    r.phones = a8_->text();
    r.admission = storedDate(a9_->text());
    r.job = a10_->text();
    r.hours = a11_->text();
    r.salary = salary_->typed();
    r.notes = a13_->toPlainText().replace("\n", "\r\n");
    for (int row = 0; row < grid1_->rowCount(); ++row)
        if (!cell(grid1_, row, 0).isEmpty())
            r.rights << OperatorRight{cell(grid1_, row, 0), cell(grid1_, row, 1)};
    return r;
}

void OperatorsWindow::save() {
    // A menu, a shortcut or Enter gives the command without leaving the box being typed in.
    leaveFocusedBox(this);
    if (a1_->currentText().isEmpty()) {
        showMessage("O campo [Nome], não pode ficar em branco.");
        a1_->setFocus();
        return;
    }
    const OperatorRecord record = fromScreen();
    switch (OperatorStore::save(record, a2_->text(), loadedName_)) {
        case OperatorStore::SaveResult::Saved:
            loadedName_ = record.name;
            a2_->setPlaceholderText(kKeptPasswordHint);
            showMessage("Operação realizada.");
            break;
        case OperatorStore::SaveResult::NameTaken:
            showMessage(kNameTakenMessage);
            a1_->setFocus();
            break;
        case OperatorStore::SaveResult::EmptyName:
            showMessage("O campo [Nome], não pode ficar em branco.");
            a1_->setFocus();
            break;
        case OperatorStore::SaveResult::EmptyPassword:
            showMessage("O campo [Senha], não pode ficar em branco.");
            a2_->setFocus();
            break;
        case OperatorStore::SaveResult::PasswordTaken:
            showMessage(kPasswordTakenMessage);
            a2_->setFocus();
            break;
        case OperatorStore::SaveResult::LastOperatorsRight:
            showMessage(kLastOperatorsRightOnSave);
            tabs_->setCurrentIndex(1);
            break;
    }
}

void OperatorsWindow::remove() {
    if (!askYesNo("Confirma exclusão?")) return;
    if (OperatorStore::remove(a1_->currentText()) ==
        OperatorStore::DeleteResult::LastOperatorsRight) {
        showMessage(kLastOperatorsRightOnDelete);
        return;
    }
    resetScreen(true);
}

void OperatorsWindow::checkDate() {
    if (!ptbr::parseDate(digitsOf(a9_->text())).isValid())
        a9_->setText(ptbr::formatDate(Clock::current().today()));
}

void OperatorsWindow::toggleRight(int row) {
    if (row < 0 || row >= grid1_->rowCount()) return;
    QTableWidgetItem* item = grid1_->item(row, 1);
    if (!item) {
        item = new QTableWidgetItem;
        grid1_->setItem(row, 1, item);
    }
    const QString mark = item->text();
    if (mark.isEmpty() || mark == permission::kRefused)
        item->setText(permission::kGranted);
    else if (mark == permission::kGranted)
        item->setText(permission::kRefused);
}

void OperatorsWindow::openFromList(int row) {
    if (row < 0 || row >= grid2_->rowCount()) return;
    a1_->setEditText(cell(grid2_, row, 0));
    tabs_->setCurrentIndex(0);
    a1_->setFocus();
    loadBy(Key::Name);
}

}  // namespace zelvora
