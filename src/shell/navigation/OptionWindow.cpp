/*
 * Shows a menu of radio buttons built from a layout and opens the window of the marked option.
 * Four functions describe the menus as data; the constructor turns each option into a button,
 * keeping the buttons in the order of the layout's list, and load() marks the first. advance()
 * relies on that shared order to get from the marked button to its option, then opens the window
 * modal, or modeless subject to the operator's rights, as the layout says.
 */
#include "shell/navigation/OptionWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "shell/common/ButtonPictures.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Routines.h"
#include "shell/navigation/Navigation.h"
#include "shell/operators/PermissionLabels.h"

namespace zelvora {

namespace {

using namespace navigation;
namespace p = permission;

// Each option gives its control name, caption, right label, window name and position. A null
// label, as on the last option here, lets advance() open the window without asking for a right.
OptionWindow::Layout registersMenu() {
    return {kRegistersMenu,
            "Menu Cadastros",
            6825,
            6255,
            {{"Option1", "01> CADASTRO DE FUNCIONÁRIOS", p::kOperators, kOperators, 1200, 2160},
             {"Option11", "02> CADASTRO DE MENSALISTAS", p::kMonthlyCustomers, kMonthlyCustomers,
              1200, 2640},
             // Price tables and agreements are crossed against their labels.
             {"Option2", "03> CADASTRO DE TABELA DE VALORES", p::kPriceTables, kPriceTables, 1200,
              3120},
             {"Option3", "04> CADASTRO DE CONVÊNIOS", p::kAgreements, kAgreements, 1200, 3600},
             {"Option4", "05> CADASTRO DE FORNECEDORES", p::kSuppliers, kSuppliers, 1200, 4080},
             {"Option5", "06> CADASTRO DE SERVIÇOS PARA LAVA CAR", nullptr, kCarWashServices, 1200,
              4560}},
            4440,
            5280,
            5640,
            240,
            false};
}

// Control names need not follow the numbers in the captions (Option11 is "02>"): what counts is
// the place in the list.
OptionWindow::Layout serviceMenu() {
    return {kServiceMenu,
            "Menu Atendimento",
            6825,
            4755,
            {{"Option1", "01> ENTRADA E SAÍDA DE VEÍCULOS", p::kGate, kGate, 1440, 2280},
             {"Option11", "02> LAVA CAR", p::kCarWash, kCarWashOrders, 1440, 2760}},
            4920,
            3600,
            5640,
            240,
            false};
}

// The options' order here is also their Tab order and the order in which advance() looks for the
// marked one.
OptionWindow::Layout financeMenu() {
    return {kFinanceMenu,
            "Menu Financeiro",
            6735,
            5775,
            {{"Option1", "01> RECIBO PARA MENSALISTAS", p::kReceipt, kReceipt, 1320, 2400},
             {"Option2", "02> CAIXA", p::kCashBook, kCashBook, 1320, 2880},
             {"Option3", "03> MOVIMENTO DO DIA", p::kDayMovement, kDayMovement, 1320, 3360},
             {"Option5", "04> CONTAS A PAGAR", p::kBills, kBills, 1320, 3840},
             {"Option6", "05> VENCIMENTO DE MENSALISTAS", p::kDueDates, kDueDates, 1320, 4320}},
            4920,
            5040,
            5520,
            240,
            false};
}

// The closing `true` makes this the one menu that opens its windows modal. advance() does not look
// at labels on that path, so a label given here would have no effect while the flag stands.
OptionWindow::Layout operationalMenu() {
    // Option 04 stands below the window's inner area: it is reached with the arrow keys only.
    return {kOperationalMenu,
            "Menu Operacional",
            6810,
            4920,
            {{"Option1", "01> CADASTRO DO ZELVORA", nullptr, kCompanyRecord, 1320, 2160},
             {"Option4", "02> BACKUP DE DADOS", nullptr, kBackup, 1320, 2640},
             {"Option5", "03> CONTRATO DE LICENÇA DE USO", nullptr, kContract, 1320, 3120},
             {"Option3", "04> MANUTENÇÃO NOS DADOS", nullptr, kRepair, 960, 8520}},
            4800,
            3960,
            5520,
            240,
            true};
}

}  // namespace

QList<OptionWindow::Layout> OptionWindow::menus() {
    return {registersMenu(), serviceMenu(), financeMenu(), operationalMenu()};
}

OptionWindow::OptionWindow(const Layout& layout) : layout_(layout) {
    setObjectName(layout.name);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    FormBuilder b(this, layout.width, layout.height, layout.caption);
    b.client()->setObjectName("client");
    b.client()->setStyleSheet("QWidget#client { background: #E0E0E0; }");
    b.client()->setAutoFillBackground(true);

    // Begins 480 above the window's top edge, so 2265 - 480 = 1785 of its height shows. The white
    // prompt at 1200 lies on it, and the options in view start lower, at 2160 or more. Made first,
    // because later siblings are drawn over earlier ones.
    QLabel* banner = b.label("Image1", QString(), 0, -480, layout.width, 2265);
    banner->setStyleSheet(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0b3d6b, stop:1 #1f7a8c);");
    QLabel* prompt =
        b.label("Label2", "Marque a opção desejada e clique em avançar:", 240, 1200, 5400, 300);
    prompt->setStyleSheet("color: white; background: transparent; font: bold 9pt 'Arial';");

    QWidget* previous = nullptr;
    for (const Option& option : layout.options) {
        auto* radio = b.add<QRadioButton>(option.control, option.left, option.top, 5200, 375);
        radio->setText(option.caption);
        FormBuilder::setFont(radio, "Arial", 8.25, true);
        radio->setStyleSheet("background: transparent;");
        if (previous) setTabOrder(previous, radio);
        previous = radio;
        // Filled in step with layout.options: advance() uses one index for both lists, so skipping
        // an option here would open the wrong window.
        options_ << radio;
    }
    QPushButton* advance =
        b.button("Command1", QString(), layout.advanceLeft, layout.advanceTop, 1575, 615);
    ButtonPictures::show(advance, ButtonPicture::Next);
    advance->setToolTip("Avançar");
    FormBuilder::setFont(advance, "Arial", 8.25, true);
    advance->setStyleSheet("background: #E0E0E0;");
    QPushButton* back = b.button("Command11", QString(), layout.backLeft, layout.backTop, 975, 615);
    ButtonPictures::show(back, ButtonPicture::Back);
    back->setToolTip("Volta");
    back->setStyleSheet("background: white;");
    // With no options there is no last radio button to link from.
    if (previous) setTabOrder(previous, advance);
    setTabOrder(advance, back);

    // The local button `advance` hides the method of the same name, hence `this->`.
    connect(advance, &QPushButton::clicked, this, [this] { this->advance(); });
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    setFixedSize(sizeHint());
}

void OptionWindow::load() {
    CenterForm(this);
    // front() must not be called on an empty list.
    if (options_.isEmpty()) return;
    // Radio buttons under one parent exclude each other, so this also clears an earlier choice,
    // and advance() has a marked option from the start.
    options_.front()->setChecked(true);
    options_.front()->setFocus();
}

// Finds the marked button and opens its option's window, then stops. With nothing marked, or a
// right not granted, nothing opens and no message appears.
void OptionWindow::advance() {
    for (int i = 0; i < options_.size(); ++i) {
        if (!options_[i]->isChecked()) continue;
        const Option& option = layout_.options[i];
        // openModal() returns only when that window closes, so this menu waits behind it; the
        // modeless path returns at once.
        if (layout_.modal)
            navigation::openModal(option.window);
        else if (!option.label || navigation::isGranted(option.label))
            navigation::openModeless(option.window);
        return;
    }
}

}  // namespace zelvora
