#include <QComboBox>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

#include "printing/PrinterChooser.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

// The print dialog's page settings ("Propriedades"), while they show.
QDialog* pageSettingsOf(QPrintDialog* dialog) {
    for (QDialog* child : dialog->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible() && child->findChild<QComboBox*>("pageSizeCombo")) return child;
    return nullptr;
}

QPushButton* buttonOf(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    auto* box = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    return box ? box->button(which) : nullptr;
}

// The papers' names, to compare and show them ("-": none).
std::string names(const QList<QPageSize>& papers) {
    QStringList list;
    for (const QPageSize& paper : papers) list << (paper.isValid() ? paper.name() : "-");
    return list.join(", ").toStdString();
}

// One showing of the page settings: the paper picked there (none: left as they open), then OK or
// Cancelar.
struct Visit {
    QPageSize pick;
    bool confirm = true;
};

class PrintDialogPaperTest : public ZelvoraTest {
  protected:
    // Shows Qt's own print dialog through chooseInPrintDialog, on a printer laid on A4, with the
    // visits to its page settings, then Imprimir (`confirm`) or Cancelar; `shown` gets the paper
    // the page settings showed at each visit.
    std::optional<PrinterChoice> choose(const PrinterChoice& current, const QList<Visit>& visits,
                                        bool confirm, QList<QPageSize>& shown) {
        // The page settings of Qt's dialog open on what the printer's driver gives as its own
        // paper, whatever the printer object held: the PDF printer on A4 stands for a printer
        // whose own paper is A4.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output_.filePath("saida.pdf"));
        printer.setPageSize(QPageSize(QPageSize::A4));
        QPrintDialog dialog(&printer);
        onModal([&](QDialog* window) {
            auto* print = qobject_cast<QPrintDialog*>(window);
            ASSERT_NE(print, nullptr);
            // The PDF printer, the list's last entry, also where printers are installed.
            auto* printers = control<QComboBox>(print, "printers");
            printers->setCurrentIndex(printers->count() - 1);
            print->printer()->setPageSize(QPageSize(QPageSize::A4));
            for (const Visit& visit : visits) {
                QTimer::singleShot(0, print, [&, visit] {
                    QDialog* settings = pageSettingsOf(print);
                    if (!settings) {
                        ADD_FAILURE() << "the page settings did not show";
                        if (QWidget* modal = QApplication::activeModalWidget(); modal != print)
                            modal->close();
                        return;
                    }
                    auto* sizes = settings->findChild<QComboBox*>("pageSizeCombo");
                    shown << qvariant_cast<QPageSize>(sizes->currentData());
                    if (visit.pick.isValid())
                        sizes->setCurrentIndex(sizes->findData(QVariant::fromValue(visit.pick)));
                    buttonOf(settings,
                             visit.confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                        ->click();
                });
                control<QPushButton>(print, "properties")->click();
            }
            buttonOf(print, confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        shown.clear();
        return chooseInPrintDialog(dialog, current);
    }

    QTemporaryDir output_;
};

// The paper picked before for a printer stays its paper when the print dialog is shown again: its
// page settings open on it, and it is still the choice when the operator just confirms, opens and
// closes the page settings or cancels them; only a paper confirmed there replaces it. A paper
// picked for another printer is not this printer's.
TEST_F(PrintDialogPaperTest, ThePaperPickedBeforeStaysUnlessAnotherIsConfirmed) {
    const QPageSize a4(QPageSize::A4), letter(QPageSize::Letter), a5(QPageSize::A5);
    struct Case {
        const char* name;
        QString pickedFor;  // the printer the paper was picked for ("": the PDF printer here)
        QList<Visit> visits;
        QList<QPageSize> shown;
        QPageSize paper;  // chosen; none: the page the printer uses
    };
    const QList<Case> cases = {
        {"confirmed at once", "", {}, {}, letter},
        {"page settings closed with OK", "", {{}}, {letter}, letter},
        {"page settings cancelled, then opened again",
         "",
         {{{}, false}, {}},
         {letter, letter},
         letter},
        {"another paper cancelled", "", {{a5, false}}, {letter}, letter},
        {"another paper confirmed", "", {{a5}}, {letter}, a5},
        {"another paper confirmed, then the page settings opened again",
         "",
         {{a5}, {}},
         {letter, a5},
         a5},
        {"picked for another printer, page settings cancelled",
         "Térmica",
         {{{}, false}},
         {a4},
         QPageSize()},
        {"picked for another printer, this one's paper confirmed", "Térmica", {{a5}}, {a4}, a5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QPageSize> shown;
        const auto chosen = choose({c.pickedFor, letter}, c.visits, true, shown);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->printer, "");
        EXPECT_EQ(names(shown), names(c.shown));
        EXPECT_EQ(names({chosen->paper}), names({c.paper}));
    }
}

TEST_F(PrintDialogPaperTest, ACancelledDialogChoosesNothing) {
    QList<QPageSize> shown;
    EXPECT_FALSE(
        choose({"", QPageSize(QPageSize::Letter)}, {{QPageSize(QPageSize::A5)}}, false, shown));
    EXPECT_EQ(names(shown), names({QPageSize(QPageSize::Letter)}));
}

}  // namespace
}  // namespace zelvora::test
