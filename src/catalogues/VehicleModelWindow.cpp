/*
 * Builds the vehicle-model dialog and ties its buttons to VehicleModels, which does the database
 * work. load() fills the box from the stored names, and leaving the box swaps the typed text for
 * its stored spelling. An addition or deletion changes the table first, then this box, then the
 * list that follows through ModelListSync, so an exception from the write skips both list updates.
 */
#include "catalogues/VehicleModelWindow.h"

#include <QComboBox>
#include <QPushButton>

#include "shell/common/ScreenHelpers.h"
#include "catalogues/VehicleModels.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Routines.h"

namespace zelvora {

using namespace catalogues;

VehicleModelWindow::VehicleModelWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName("CDFUN");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    FormBuilder form(this, 4080, 2385, "Cadastro de Veículos");
    setBackground(this, kWindowGrey);
    setBackground(form.client(), kWindowGrey);

    form.label("Label1", "Veículo", 120, 240, 2300, 255);
    modelCombo_ = form.combo("A1", 120, 540, 2400, 315, true);
    addButton_ = form.button("Command1", "INCLUI", 2760, 120, 1200, 435);
    clearButton_ = form.button("Command2", "LIMPA", 2760, 660, 1200, 435);
    deleteButton_ = form.button("Command3", "APAGA", 2760, 1200, 1200, 435);
    backButton_ = form.button("Command4", "VOLTA", 2760, 1740, 1200, 435);
    QWidget::setTabOrder(modelCombo_, addButton_);
    QWidget::setTabOrder(addButton_, clearButton_);
    QWidget::setTabOrder(clearButton_, deleteButton_);
    QWidget::setTabOrder(deleteButton_, backButton_);

    installFieldBehaviour(modelCombo_, kEnterAsTab);
    onLeaveCommand(modelCombo_, [this] { lookUp(); });
    connect(addButton_, &QPushButton::clicked, this, [this] { add(); });
    connect(clearButton_, &QPushButton::clicked, this, [this] { clearBox(); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { remove(); });
    connect(backButton_, &QPushButton::clicked, this, [this] { close(); });
    modelCombo_->setFocus();
}

void VehicleModelWindow::load() {
    CenterForm(this);
    guarded([this] {
        // Read before the box is cleared, so a failed read leaves the old list standing.
        const QStringList names = VehicleModels::names();
        modelCombo_->clear();
        modelCombo_->addItems(names);
        // Filling an empty combo box selects its first item; this empties the text again.
        modelCombo_->setEditText(QString());
    });
}

void VehicleModelWindow::lookUp() {
    guarded([this] {
        // A name that is not stored stays as typed, ready to be added.
        if (const auto stored = VehicleModels::find(modelCombo_->currentText()))
            modelCombo_->setEditText(*stored);
    });
}

void VehicleModelWindow::add() {
    const QString name = modelCombo_->currentText();
    if (name.isEmpty()) return;
    guarded([&] {
        // The empty name was turned away above, so the result here is Added or AlreadyStored.
        if (VehicleModels::add(name) == VehicleModels::AddResult::AlreadyStored) {
            showMessage("Este nome já está cadastrado [Verifique].");
            return;
        }
        showMessage("Inclusão realizada.");
        // The name goes at the end, as in the following list, and takes its place in name order at
        // the next load().
        modelCombo_->addItem(name);
        modelCombo_->setEditText(name);
        ModelListSync::appended(name);
    });
}

void VehicleModelWindow::clearBox() {
    modelCombo_->setEditText(QString());
    modelCombo_->setFocus();
}

void VehicleModelWindow::remove() {
    const QString name = modelCombo_->currentText();
    if (name.isEmpty()) return;
    guarded([&] {
        // When no row was deleted, the typed text and both lists stay as they are, without a
        // message.
        if (!VehicleModels::remove(name)) return;
        modelCombo_->setEditText(QString());
        const QStringList names = VehicleModels::names();
        modelCombo_->clear();
        modelCombo_->addItems(names);
        modelCombo_->setEditText(QString());
        // The follower gets the same names as this box, so both lists match after a deletion.
        ModelListSync::refilled(names);
        showMessage("Operação realizada com sucesso.");
        modelCombo_->setFocus();
    });
}

}  // namespace zelvora
