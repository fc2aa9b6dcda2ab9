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
#include "shell/common/ScreenHelpers.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "core/Money.h"
#include "shell/common/Routines.h"

namespace zelvora {

using namespace catalogues;

AgreementWindow::AgreementWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName("convenio");
    build();
    a1_->setFocus();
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
    for (QPushButton* button : {
             form.pictureButton("Command16", 60, 60, 735, "Grava", ButtonPicture::Save,
                                [this] { save(); }),
             form.pictureButton("Command8", 855, 60, 735, "Novo", ButtonPicture::New,
                                [this] { clearScreen(); }),
             form.pictureButton("Command11", 1650, 60, 735, "Exclui", ButtonPicture::Delete,
                                [this] { remove(); }),
             form.pictureButton("Command7", 2445, 60, 735, "Volta", ButtonPicture::Back,
                                [this] { close(); }),
         }) {
        button->setFocusPolicy(Qt::ClickFocus);
        button->setStyleSheet("background-color: white;");
    }

    tabs_ = form.tabControl("SSTab1", 60, 900, 9255, 5700,
                            {{"tabCadastro", "01- Cadastro"}, {"tabPesquisa", "02- Pesquisa"}});
    QWidget* record = tabs_->widget(0);
    QWidget* search = tabs_->widget(1);

    auto box = [&](const QString& name, const QString& caption, int left, int top, int width) {
        form.label("lbl" + name, caption, left, top, width, 255, record);
        return form.lineEdit(name, left, top + 255, width, 315, record);
    };
    form.label("lblA1", "Nome  do Convênio", 120, 120, 5400, 255, record);
    a1_ = form.combo("A1", 120, 375, 5400, 315, true, record);
    form.label("lbla12", "CNPJ", 5700, 120, 3000, 255, record);
    a12_ = form.maskedEdit("a12", "###.###.###/####-##", 5700, 375, 3000, 315, record);
    // The positions not typed yet show "_".
    a12_->setInputMask(FormBuilder::inputMask("###.###.###/####-##").chopped(1) + "_");
    a3_ = box("A3", "Endereço", 120, 840, 4200);
    a4_ = box("A4", "Complemento", 4440, 840, 1800);
    a5_ = box("A5", "Cidade ", 6360, 840, 1800);
    a6_ = box("a6", "UF", 8280, 840, 600);
    a2_ = box("A2", "Contato:", 120, 1560, 4200);
    a8_ = box("a8", "1º Telefone", 4440, 1560, 2000);
    a9_ = box("a9", "2º Telefone", 6560, 1560, 2000);
    a10_ = box("A10", "Dia Acerto", 120, 2280, 1100);
    a10_->setMaxLength(2);
    a10_->setAlignment(Qt::AlignRight);
    a17_ = box("A17", "Valor  por veículo", 1340, 2280, 1800);
    form.label("lblx1", "Usar Tabela:", 3260, 2280, 3000, 255, record);
    x1_ = form.combo("x1", 3260, 2535, 3000, 315, true, record);
    a11_ = box("a11", "Período:", 6380, 2280, 1500);
    a11_->hide();
    record->findChild<QLabel*>("lbla11")->hide();
    form.label("lblA13", "Observações:", 120, 3000, 3000, 255, record);
    a13_ = form.add<QTextEdit>("A13", 120, 3255, 8900, 1900, record);
    a13_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    a13_->setAcceptRichText(false);

    grid2_ = form.grid("Grid2", {"Nome" + QString(112, ' '), " Telefone" + QString(28, ' ')}, 60,
                       60, 9060, 5150, search);

    const QList<QWidget*> order = {a1_, a12_, a3_,  a4_,  a5_, a6_, a2_,
                                   a8_, a9_,  a10_, a17_, x1_, a13_};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    // Box behaviour.
    for (QWidget* field :
         {static_cast<QWidget*>(a12_), static_cast<QWidget*>(a2_), static_cast<QWidget*>(a3_),
          static_cast<QWidget*>(a4_), static_cast<QWidget*>(a5_), static_cast<QWidget*>(a6_),
          static_cast<QWidget*>(a8_), static_cast<QWidget*>(a9_)})
        installFieldBehaviour(field, kHighlight | kEnterAsTab);
    installFieldBehaviour(a1_, kHighlight | kEnterAsTab | kAutoComplete);
    installFieldBehaviour(a13_, kHighlight);
    installFieldBehaviour(x1_, kEnterAsTab);
    installFieldBehaviour(a17_, kEnterAsTab | kAmountKeys);
    onEnter(a17_, [this] { QTimer::singleShot(0, a17_, [this] { a17_->selectAll(); }); });
    installFieldBehaviour(a10_, kHighlight | kEnterAsTab);
    onKeyPress(a10_, [](int& key) {
        if (key != kKeyBackspace && key != kKeyEnter && key >= 32 && (key < '0' || key > '9'))
            key = 0;
    });

    onLeaveCommand(a1_, [this] { lookUp(); });
    onLeave(a10_, [this] { a10_->setText(padTwoDigits(a10_->text())); });
    onLeave(a17_, [this] {
        if (a17_->text().isEmpty()) a17_->setText("0");
        if (const auto amount = Money::parse(a17_->text())) a17_->setText(amount->format());
    });
    connect(grid2_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (!grid2_->item(row, 0)) return;
        a1_->setEditText(grid2_->item(row, 0)->text());
        lookUp();
        tabs_->setCurrentIndex(0);
    });
}

void AgreementWindow::load() {
    CenterForm(this);
    a17_->setText("0,00");
    guarded([this] {
        fillNameList();
        fillSearchList();
        x1_->clear();
        x1_->addItems(PriceTables::specialNames());
        x1_->setEditText(QString());
    });
}

void AgreementWindow::fillNameList() {
    const QString typed = a1_->currentText();
    a1_->clear();
    a1_->addItems(Agreements::names());
    a1_->setEditText(typed);
}

void AgreementWindow::fillSearchList() {
    clearGrid(grid2_);
    for (const auto& [name, phone] : Agreements::nameAndPhone()) appendRow(grid2_, {name, phone});
    StripeGrid(grid2_);
}

void AgreementWindow::lookUp() {
    guarded([this] {
        if (const auto record = Agreements::find(a1_->currentText())) display(*record);
    });
}

void AgreementWindow::display(const AgreementRecord& r) {
    a17_->setText(r.valuePerVehicle);
    x1_->setEditText(r.priceTable);
    a1_->setEditText(r.name);
    a2_->setText(r.contact);
    a3_->setText(r.address);
    a4_->setText(r.complement);
    a5_->setText(r.city);
    a6_->setText(r.state);
    a8_->setText(r.phone1);
    a9_->setText(r.phone2);
    a10_->setText(r.settlementDay);
    a11_->setText(r.period);
    a12_->setText(r.cnpj);
    a13_->setPlainText(r.notes);
}

AgreementRecord AgreementWindow::fromScreen() const {
    AgreementRecord r;
    r.name = a1_->currentText();
    r.priceTable = x1_->currentText();
    r.contact = a2_->text();
    r.address = a3_->text();
    r.complement = a4_->text();
    r.city = a5_->text();
    r.state = a6_->text();
    r.phone1 = a8_->text();
    r.phone2 = a9_->text();
    r.settlementDay = a10_->text();
    r.period = a11_->text();
    r.cnpj = digitsOf(a12_->text());
    r.notes = a13_->toPlainText();
    r.valuePerVehicle = a17_->text();
    return r;
}

void AgreementWindow::save() {
    if (x1_->currentText().isEmpty()) {
        showMessage("Selecione a tabela que vai usar para este convênio.");
        x1_->setFocus();
        return;
    }
    if (a1_->currentText().isEmpty()) return;
    bool saved = false;
    guarded([&] {
        const AgreementRecord record = fromScreen();
        if (Agreements::save(record) == Agreements::SaveResult::Added &&
            record.valuePerVehicle.isEmpty())
            a17_->setText("0");
        saved = true;
    });
    if (saved) showMessage("Operação realizada.");
}

void AgreementWindow::clearScreen() {
    guarded([this] {
        a1_->setEditText(QString());
        fillNameList();
        fillSearchList();
    });
    a17_->setText("0,00");
    x1_->setEditText(QString());
    a1_->setEditText(QString());
    for (QLineEdit* box : {a2_, a3_, a4_, a5_, a6_, a8_, a9_, a10_, a11_, a12_}) box->clear();
    a13_->clear();
    a1_->setFocus();
}

void AgreementWindow::remove() {
    if (!askYesNo("Confirma exclusão?")) return;
    const QString name = a1_->currentText();
    guarded([&] { Agreements::remove(name); });
    clearScreen();
}

}  // namespace zelvora
