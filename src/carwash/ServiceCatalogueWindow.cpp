/*
 * Window that lists, adds and deletes the car-wash services. The constructor builds and connects
 * the controls, load fills the grid, and adding or deleting changes the stored services first and
 * then the one grid row concerned, without reading the list again. Each row carries its service's
 * code in the last column, and a deletion finds the service by it. The grid changes stand after
 * the storage call in the same guarded block, so an exception from storage skips them.
 */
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

// The order must match the grid's headings, since deleteCurrent reads the cells back by position.
// A price that is not an amount is shown as zero.
QStringList rowOf(const QString& description, const QString& price, const QString& code) {
    return {description, Money::parseOrZero(price).format(), code};
}

}  // namespace

// The grid stays empty until load is called; nothing is read from the services here.
ServiceCatalogueWindow::ServiceCatalogueWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(navigation::kCarWashServices);
    FormBuilder form(this, 11160, 7200, "Cadastro de Serviços para Lavacar");
    catalogues::setBackground(this, QColor(224, 224, 224));
    catalogues::setBackground(form.client(), QColor(224, 224, 224));

    form.label("Label1", "DESCRIÇÃO DO SERVIÇO:", 240, 240, 5900, 255);
    descriptionBox_ = form.lineEdit("A1", 240, 480, 5900, 315);
    form.label("Label2", "VALOR:", 6360, 240, 1800, 255);
    priceBox_ = form.lineEdit("A2", 6360, 480, 1800, 315);
    priceBox_->setAlignment(Qt::AlignRight);
    saveButton_ = form.button("Command1", "< GRAVA", 8400, 420, 1200, 435);
    backButton_ = form.button("SSCommand8", "&Volta", 9720, 420, 1200, 435);
    ButtonPictures::show(backButton_, ButtonPicture::Back);
    serviceGrid_ = form.grid("Grid1",
                             {QString("DESCRIÇÃO DO SERVIÇO").leftJustified(129),
                              QString(" VALOR").leftJustified(15), "CODIGO"},
                             240, 1080, 10680, 5280);
    // These widths set the columns, whatever the padding of the headings above: 7200 + 1500 + 1200
    // = 9900 of the grid's 10680, which leaves 780 free.
    FormBuilder::setColumnWidths(serviceGrid_, {7200, 1500, 1200});
    // The header takes pixels, so the height is converted from twips (1440 to the inch, so 500 is
    // about a third of an inch). With the minimum equal to the default, a row cannot be dragged
    // any lower.
    serviceGrid_->verticalHeader()->setMinimumSectionSize(twips::px(500));
    serviceGrid_->verticalHeader()->setDefaultSectionSize(twips::px(500));
    form.label("Label3", "PARA EXCLUIR UM SERVIÇO DE UM DUPLO CLIQUE SOBRE O MESMO.", 240, 6480,
               10680, 300);

    // Each call continues from the control the one before it placed, so the four must stay in this
    // sequence to form one chain.
    QWidget::setTabOrder(descriptionBox_, priceBox_);
    QWidget::setTabOrder(priceBox_, saveButton_);
    QWidget::setTabOrder(saveButton_, backButton_);
    QWidget::setTabOrder(backButton_, serviceGrid_);

    installFieldBehaviour(descriptionBox_, kHighlight | kEnterAsTab);
    installFieldBehaviour(priceBox_, kHighlight | kEnterAsTab);
    // Needed before the first save: add gets this object back through AmountBox::of and uses it
    // directly.
    AmountBox::attach(priceBox_);
    connect(saveButton_, &QPushButton::clicked, this, [this] { add(); });
    connect(backButton_, &QPushButton::clicked, this, [this] { close(); });
    connect(serviceGrid_, &QTableWidget::cellDoubleClicked, this, [this] { deleteCurrent(); });
    descriptionBox_->setFocus();
}

// Clears the grid before filling it, so a second call does not double the rows.
void ServiceCatalogueWindow::load() {
    CenterForm(this);
    clearGrid(serviceGrid_);
    priceBox_->setText("0,00");
    guarded([this] {
        for (const WashServiceRecord& s : WashServices::all())
            appendRow(serviceGrid_, rowOf(s.description, s.price, s.code));
    });
    StripeGrid(serviceGrid_);
}

void ServiceCatalogueWindow::add() {
    AmountBox* price = AmountBox::of(priceBox_);
    // Comes before the description test, so an empty price turns into 0,00 even when nothing is
    // added.
    if (price->typed().isEmpty()) price->setTyped("0,00");
    if (descriptionBox_->text().isEmpty()) return;
    guarded([&] {
        // The row is built from the record given back, which brings the code a later deletion
        // needs. The boxes are emptied only afterwards, so a failed save leaves what the operator
        // typed.
        const WashServiceRecord s = WashServices::add(descriptionBox_->text(), price->typed());
        appendRow(serviceGrid_, rowOf(s.description, s.price, s.code));
        descriptionBox_->clear();
        priceBox_->setText("0,00");
        descriptionBox_->setFocus();
    });
}

void ServiceCatalogueWindow::deleteCurrent() {
    const int row = serviceGrid_->currentRow();
    // Qt gives -1 when the grid has no current row.
    if (row < 0 || row >= serviceGrid_->rowCount()) return;
    if (!askYesNo(kDeleteQuestion, kDeleteCaption)) return;
    // Qt returns a null item for a cell that was never filled; it is read here as empty text.
    auto cell = [&](int column) {
        const QTableWidgetItem* item = serviceGrid_->item(row, column);
        return item ? item->text() : QString();
    };
    // The service's description and price go into the boxes before it is removed, so pressing the
    // save button afterwards adds it again as a new entry.
    descriptionBox_->setText(cell(0));
    priceBox_->setText(cell(1));
    guarded([&] {
        // A service another station deleted first is only taken off the list.
        if (WashServices::remove(cell(2))) showMessage(kDeleted);
        // Takes the row off whether or not the removal found the service; the code has been read
        // from the row by then.
        serviceGrid_->removeRow(row);
        descriptionBox_->setFocus();
    });
}

}  // namespace zelvora
