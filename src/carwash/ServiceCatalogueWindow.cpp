#include "carwash/ServiceCatalogueWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "carwash/WashServices.h"
#include "shell/common/ScreenHelpers.h"
#include "shell/common/AmountBox.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "core/Money.h"
#include "shell/common/Routines.h"
#include "shell/navigation/Navigation.h"

namespace zelvora {

using catalogues::appendRow;
using catalogues::clearGrid;
using catalogues::guarded;

namespace {

const char* const kDeleteQuestion = "Deseja apagar este lançamento?";
const char* const kDeleteCaption = "Cadastro de Serviços";
const char* const kDeleted = "Lançamento excluido.";

QStringList rowOf(const QString& description, const QString& price, const QString& code) {
    return {description, Money::parseOrZero(price).format(), code};
}

}  // namespace

ServiceCatalogueWindow::ServiceCatalogueWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(navigation::kCarWashServices);
    FormBuilder form(this, 11160, 7200, "Cadastro de Serviços para Lavacar");
    catalogues::setBackground(this, QColor(224, 224, 224));
    catalogues::setBackground(form.client(), QColor(224, 224, 224));

    form.label("Label1", "DESCRIÇÃO DO SERVIÇO:", 240, 240, 5900, 255);
    a1_ = form.lineEdit("A1", 240, 480, 5900, 315);
    form.label("Label2", "VALOR:", 6360, 240, 1800, 255);
    a2_ = form.lineEdit("A2", 6360, 480, 1800, 315);
    a2_->setAlignment(Qt::AlignRight);
    command1_ = form.button("Command1", "< GRAVA", 8400, 420, 1200, 435);
    volta_ = form.button("SSCommand8", "&Volta", 9720, 420, 1200, 435);
    ButtonPictures::show(volta_, ButtonPicture::Back);
    grid1_ = form.grid("Grid1",
                       {QString("DESCRIÇÃO DO SERVIÇO").leftJustified(129),
                        QString(" VALOR").leftJustified(15), "CODIGO"},
                       240, 1080, 10680, 5280);
    FormBuilder::setColumnWidths(grid1_, {7200, 1500, 1200});
    grid1_->verticalHeader()->setMinimumSectionSize(twips::px(500));
    grid1_->verticalHeader()->setDefaultSectionSize(twips::px(500));
    form.label("Label3", "PARA EXCLUIR UM SERVIÇO DE UM DUPLO CLIQUE SOBRE O MESMO.", 240, 6480,
               10680, 300);

    QWidget::setTabOrder(a1_, a2_);
    QWidget::setTabOrder(a2_, command1_);
    QWidget::setTabOrder(command1_, volta_);
    QWidget::setTabOrder(volta_, grid1_);

    installFieldBehaviour(a1_, kHighlight | kEnterAsTab);
    installFieldBehaviour(a2_, kHighlight | kEnterAsTab);
    AmountBox::attach(a2_);
    connect(command1_, &QPushButton::clicked, this, [this] { add(); });
    connect(volta_, &QPushButton::clicked, this, [this] { close(); });
    connect(grid1_, &QTableWidget::cellDoubleClicked, this, [this] { deleteCurrent(); });
    a1_->setFocus();
}

void ServiceCatalogueWindow::load() {
    CenterForm(this);
    clearGrid(grid1_);
    a2_->setText("0,00");
    guarded([this] {
        for (const WashServiceRecord& s : WashServices::all())
            appendRow(grid1_, rowOf(s.description, s.price, s.code));
    });
    StripeGrid(grid1_);
}

void ServiceCatalogueWindow::add() {
    AmountBox* price = AmountBox::of(a2_);
    if (price->typed().isEmpty()) price->setTyped("0,00");
    if (a1_->text().isEmpty()) return;
    guarded([&] {
        const WashServiceRecord s = WashServices::add(a1_->text(), price->typed());
        appendRow(grid1_, rowOf(s.description, s.price, s.code));
        a1_->clear();
        a2_->setText("0,00");
        a1_->setFocus();
    });
}

void ServiceCatalogueWindow::deleteCurrent() {
    const int row = grid1_->currentRow();
    if (row < 0 || row >= grid1_->rowCount()) return;
    if (!askYesNo(kDeleteQuestion, kDeleteCaption)) return;
    auto cell = [&](int column) {
        const QTableWidgetItem* item = grid1_->item(row, column);
        return item ? item->text() : QString();
    };
    a1_->setText(cell(0));
    a2_->setText(cell(1));
    guarded([&] {
        // A service another station deleted first is only taken off the list.
        if (WashServices::remove(cell(2))) showMessage(kDeleted);
        grid1_->removeRow(row);
        a1_->setFocus();
    });
}

}  // namespace zelvora
