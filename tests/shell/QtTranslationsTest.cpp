/*
 * Reads the captions of two dialogs that Qt itself builds, with the Portuguese translator
 * installed around each test. The dialogs are created inside the tests, after SetUp, because their
 * texts are translated as they are built. Labels and groups are found by Qt's internal object
 * names, so a Qt release that renames them stops the test at the null check.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTranslator>

#include "app/QtTranslations.h"

namespace zelvora::test {
namespace {

// The captions of a dialog's standard buttons.
QStringList buttonTexts(QDialog& dialog) {
    QStringList texts;
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : box->buttons()) texts << button->text();
    return texts;
}

class QtTranslationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here makes the test body be skipped, so a missing translation is
        // reported once.
        ASSERT_TRUE(loadQtPortuguese(translator_));
        QApplication::installTranslator(&translator_);
    }
    void TearDown() override { QApplication::removeTranslator(&translator_); }

  private:
    // The application keeps only a pointer to it, hence the removal in TearDown before the fixture
    // is destroyed.
    QTranslator translator_;
};

// The dialog behind "Salvar PDF", as Qt draws it where the desktop offers none of its own.
TEST_F(QtTranslationsTest, TheSaveFileDialogSpeaksPortuguese) {
    QFileDialog dialog(nullptr, "Salvar PDF");
    // A native dialog would have no child widgets to search.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const std::pair<const char*, const char*> labels[] = {{"lookInLabel", "Procurar em:"},
                                                          {"fileNameLabel", "&Nome do arquivo:"},
                                                          {"fileTypeLabel", "Arquivos do tipo:"}};
    for (const auto& [name, text] : labels) {
        auto* label = dialog.findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text().toStdString(), text) << name;
    }
    EXPECT_EQ(buttonTexts(dialog).join(", ").toStdString(), "&Salvar, Cancelar");
}

// The print dialog, which also chooses the printer.
TEST_F(QtTranslationsTest, ThePrintDialogSpeaksPortuguese) {
    QPrinter printer;
    QPrintDialog dialog(&printer);
    auto* group = dialog.findChild<QGroupBox*>("printerGroup");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title().toStdString(), "Impressora");
    const QStringList buttons = buttonTexts(dialog);
    // Looks for single captions, so the order and any further buttons don't matter, unlike the
    // exact list for the save dialog.
    EXPECT_TRUE(buttons.contains("&Imprimir")) << buttons.join(", ").toStdString();
    EXPECT_TRUE(buttons.contains("Cancelar")) << buttons.join(", ").toStdString();
}

}  // namespace
}  // namespace zelvora::test
