/*
 * Shows the contract lines in a list and refuses close events until the button has been clicked.
 * The button's handler raises closingByButton_, which closeEvent() consults before letting the
 * base class proceed.
 */
#include "shell/tools/ContractWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include "shell/common/ButtonPictures.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Routines.h"
#include "shell/tools/ContractText.h"

namespace zelvora {

ContractWindow::ContractWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    // Fixed border, no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FormBuilder b(this, 9180, 9165, "Contrato");
    b.client()->setStyleSheet("QWidget#client { background: #E0E0E0; }");
    b.client()->setAutoFillBackground(true);

    QLabel* title = b.label("Label1", "Contrato de licença de uso.", 240, 240, 7800, 480);
    FormBuilder::setFont(title, "MS Sans Serif", 18, true);
    QPushButton* close = b.button("SSCommand5", QString(), 8400, 240, 615, 615);
    ButtonPictures::show(close, ButtonPicture::Back);
    close->setStyleSheet("background: white;");
    close->setToolTip("Volta");
    contractList_ = b.add<QListWidget>("List1", 120, 960, 8895, 7470);
    contractList_->addItems(contractLines());

    connect(close, &QPushButton::clicked, this, [this] {
        // The flag must be raised before accept(), so that a close event arriving from then on is
        // no longer ignored.
        closingByButton_ = true;
        accept();
    });
    setTabOrder(contractList_, close);
}

// Focus starts on the list, so the arrow and page keys scroll the text straight away.
void ContractWindow::load() {
    CenterForm(this);
    contractList_->setFocus();
}

void ContractWindow::closeEvent(QCloseEvent* event) {
    // Nor does the title bar or any other close but the button's.
    if (!closingByButton_) {
        // Ignoring the event keeps the window open; returning here also keeps the base class from
        // handling the close.
        event->ignore();
        return;
    }
    FormWindow::closeEvent(event);
}

}  // namespace zelvora
