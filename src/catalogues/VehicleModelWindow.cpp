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
    a1_ = form.combo("A1", 120, 540, 2400, 315, true);
    command1_ = form.button("Command1", "INCLUI", 2760, 120, 1200, 435);
    command2_ = form.button("Command2", "LIMPA", 2760, 660, 1200, 435);
    command3_ = form.button("Command3", "APAGA", 2760, 1200, 1200, 435);
    command4_ = form.button("Command4", "VOLTA", 2760, 1740, 1200, 435);
    QWidget::setTabOrder(a1_, command1_);
    QWidget::setTabOrder(command1_, command2_);
    QWidget::setTabOrder(command2_, command3_);
    QWidget::setTabOrder(command3_, command4_);

    installFieldBehaviour(a1_, kEnterAsTab);
    onLeaveCommand(a1_, [this] { lookUp(); });
    connect(command1_, &QPushButton::clicked, this, [this] { add(); });
    connect(command2_, &QPushButton::clicked, this, [this] { clearBox(); });
    connect(command3_, &QPushButton::clicked, this, [this] { remove(); });
    connect(command4_, &QPushButton::clicked, this, [this] { close(); });
    a1_->setFocus();
}

void VehicleModelWindow::load() {
    CenterForm(this);
    guarded([this] {
        const QStringList names = VehicleModels::names();
        a1_->clear();
        a1_->addItems(names);
        a1_->setEditText(QString());
    });
}

void VehicleModelWindow::lookUp() {
    guarded([this] {
        if (const auto stored = VehicleModels::find(a1_->currentText())) a1_->setEditText(*stored);
    });
}

void VehicleModelWindow::add() {
    const QString name = a1_->currentText();
    if (name.isEmpty()) return;
    guarded([&] {
        if (VehicleModels::add(name) == VehicleModels::AddResult::AlreadyStored) {
            showMessage("Este nome já está cadastrado [Verifique].");
            return;
        }
        showMessage("Inclusão realizada.");
        a1_->addItem(name);
        a1_->setEditText(name);
        ModelListSync::appended(name);
    });
}

void VehicleModelWindow::clearBox() {
    a1_->setEditText(QString());
    a1_->setFocus();
}

void VehicleModelWindow::remove() {
    const QString name = a1_->currentText();
    if (name.isEmpty()) return;
    guarded([&] {
        if (!VehicleModels::remove(name)) return;
        a1_->setEditText(QString());
        const QStringList names = VehicleModels::names();
        a1_->clear();
        a1_->addItems(names);
        a1_->setEditText(QString());
        ModelListSync::refilled(names);
        showMessage("Operação realizada com sucesso.");
        a1_->setFocus();
    });
}

}  // namespace zelvora
