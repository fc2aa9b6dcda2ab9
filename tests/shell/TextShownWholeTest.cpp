#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>

#include "checkout/CheckoutDialog.h"
#include "checkout/CheckoutHandover.h"
#include "core/Settings.h"
#include "shell/common/AmountBox.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/DataLabel.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/ScrambleText.h"
#include "shell/common/TextFit.h"
#include "shell/common/WindowRegistry.h"
#include "support/WindowLayout.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

// What a control must show whole: a label's or a button's text, a box's text, a combo's choices,
// and the longest value a box is made for (its mask filled, the widest amount of an amount box).
// A label of a value read from the files shows it as it draws it (cut when long) and the value
// declared for it whole.
QStringList textsOf(const QWidget* control) {
    QStringList texts;
    if (auto* data = qobject_cast<const DataLabel*>(control)) {
        texts << data->shownText().split('\n') << TextFit::texts(data);
    } else if (auto* label = qobject_cast<const QLabel*>(control)) {
        if (!label->wordWrap()) texts << label->text().split('\n');
    } else if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        texts << QString(button->text()).remove('&').split('\n');
    } else if (auto* box = qobject_cast<const QLineEdit*>(control)) {
        texts << box->displayText();
        if (!box->inputMask().isEmpty()) {
            QString filled = box->inputMask().section(';', 0, 0);
            filled.replace(QRegularExpression("(?<!\\\\)[90#]"), "0").remove('\\');
            texts << filled;
        }
        if (AmountBox::of(box)) texts << AmountBox::kWidestAmount;
    } else if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        // The choices the program gives it; items read from the files show whole in its list.
        texts << TextFit::texts(combo);
    }
    texts.removeAll(QString());
    return texts;
}

int widestOf(const QWidget* control) {
    int widest = 0;
    for (const QString& text : textsOf(control))
        widest = std::max(widest, control->fontMetrics().horizontalAdvance(text));
    return widest;
}

// The part of a control where its text is drawn, as the style lays it out.
QRect textRoom(const QWidget* control) {
    QStyle* style = control->style();
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        const int m = label->margin();
        return label->contentsRect().adjusted(m, m, -m, -m);
    }
    if (auto* box = qobject_cast<const QLineEdit*>(control)) {
        QStyleOptionFrame option;
        option.initFrom(box);
        option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
        // Qt keeps two pixels on each side of a box's text.
        return style->subElementRect(QStyle::SE_LineEditContents, &option, box)
            .marginsRemoved(box->textMargins())
            .adjusted(2, 0, -2, 0);
    }
    if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        return style
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
            .adjusted(2, 0, -2, 0);
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        // A picture above its caption leaves the caption the width of the button.
        if (const QRect caption = ButtonPictures::captionBox(button); caption.isValid())
            return caption;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(button)) element = QStyle::SE_CheckBoxContents;
        if (qobject_cast<const QRadioButton*>(button)) element = QStyle::SE_RadioButtonContents;
        return style->subElementRect(element, &option, button);
    }
    return control->contentsRect();
}

bool showsText(const QWidget* widget) {
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget);
}

// Where the text of a control is drawn, in its parent's coordinates, for a text of that width.
QRect textPlace(const QWidget* control, int width) {
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    if (auto* label = qobject_cast<const QLabel*>(control)) align = label->alignment();
    if (auto* box = qobject_cast<const QLineEdit*>(control)) align = box->alignment();
    if (qobject_cast<const QPushButton*>(control)) align = Qt::AlignCenter;
    return QStyle::alignedRect(control->layoutDirection(), align,
                               QSize(width, control->fontMetrics().height()), textRoom(control))
        .intersected(control->rect())
        .translated(control->pos());
}

// The part of its parent a control hides: a box, a button, a list, a label with a picture or a
// background. A label on a clear background lets what lies under it show, as do an empty frame
// or a line.
QRect hidden(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        const bool filled = label->autoFillBackground() || !label->pixmap().isNull() ||
                            (label->styleSheet().contains("background") &&
                             !label->styleSheet().contains("transparent"));
        return filled ? label->geometry() : QRect();
    }
    if (showsText(widget) || qobject_cast<const QAbstractScrollArea*>(widget) ||
        qobject_cast<const QTabWidget*>(widget))
        return widget->geometry();
    return QRect();
}

QString nameOf(const QWidget* control) {
    return control->objectName() + " \"" + textsOf(control).join("|") + "\"";
}

// Every control of the container shown: its text fits its room, and no control drawn over it
// covers its text.
void expectTextsWhole(QWidget* container) {
    QList<QWidget*> shown;
    for (QObject* child : container->children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && widget->isVisible())
            shown << widget;
    for (int i = 0; i < shown.size(); ++i) {
        QWidget* control = shown[i];
        if (!showsText(control)) {
            expectTextsWhole(control);
            continue;
        }
        const int widest = widestOf(control);
        if (widest == 0) continue;
        const QRect room = textRoom(control);
        EXPECT_LE(widest, room.width()) << nameOf(control).toStdString() << " is cut short";
        const QRect text = textPlace(control, widest);
        for (int j = i + 1; j < shown.size(); ++j) {
            const QRect above = hidden(shown[j]);
            if (above.intersects(text) && !shown[j]->geometry().contains(control->geometry()))
                ADD_FAILURE() << nameOf(control).toStdString() << " is covered by "
                              << shown[j]->objectName().toStdString();
        }
    }
}

// The page a tab control shows is the one its strip highlights, and only that page is shown.
void expectTabStripAgrees(const QTabWidget* tabs) {
    EXPECT_EQ(tabs->tabBar()->currentIndex(), tabs->currentIndex())
        << tabs->objectName().toStdString();
    for (int page = 0; page < tabs->count(); ++page)
        EXPECT_EQ(tabs->widget(page)->isVisible(), page == tabs->tabBar()->currentIndex())
            << tabs->objectName().toStdString() << " page " << page;
}

// Gives the focus to the first box or button of a page that takes it.
void focusAControlOf(QWidget* page) {
    for (QWidget* control : page->findChildren<QWidget*>())
        if (control->isVisible() && control->isEnabled() &&
            (control->focusPolicy() & Qt::TabFocus) &&
            (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control))) {
            focus(control);
            return;
        }
}

class TextShownWholeTest : public ZelvoraTest {};

// In every window, on every tab page, each label, box, combo and button shows its whole text and
// the longest value it is made for, with nothing drawn over it; the tab strips highlight the page
// shown.
TEST_F(TextShownWholeTest, EveryWindowShowsItsTextsWhole) {
    forEveryWindow([&](QWidget* window) {
        expectTextsWhole(window);
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            expectTabStripAgrees(tabs);
            for (int page = 0; page < tabs->count(); ++page) {
                SCOPED_TRACE(tabs->tabText(page).toStdString());
                // A click on a tab while a box of the page shown holds the focus.
                focusAControlOf(tabs->currentWidget());
                tabs->tabBar()->setCurrentIndex(page);
                settle();
                expectTabStripAgrees(tabs);
                expectTextsWhole(tabs->widget(page));
            }
        }
    });
}

// The builder's own forms: a control narrower than its text is widened about its alignment,
// pushes aside what it would cover (a box with its caption), a button drawn over a label's text
// moves clear of it, and the window grows to hold what was pushed.
TEST_F(TextShownWholeTest, TheBuilderWidensAndMovesAsideWhatItPlaces) {
    const QString longText = "Vencimento da primeira parcela do mensalista";
    struct Case {
        const char* name;
        std::function<void(FormBuilder&)> build;
        std::function<void(QWidget*)> change;  // after the window is shown
        std::function<void(QWidget*)> check;
    };
    auto label = [](QWidget* form) { return control<QLabel>(form, "Label1"); };
    const Case cases[] = {
        {"left-aligned label keeps its left",
         [&](FormBuilder& b) { b.label("Label1", longText, 600, 120, 600, 255); }, nullptr,
         [&](QWidget* form) { EXPECT_EQ(label(form)->x(), twips::px(600)); }},
        {"centred label keeps its centre",
         [&](FormBuilder& b) {
             b.label("Label1", longText, 3000, 120, 900, 255)->setAlignment(Qt::AlignCenter);
         },
         nullptr,
         [&](QWidget* form) {
             EXPECT_NEAR(label(form)->geometry().center().x(),
                         twips::rect(3000, 120, 900, 255).center().x(), 1);
         }},
        {"right-aligned label keeps its right edge",
         [&](FormBuilder& b) {
             b.label("Label1", longText, 4000, 120, 900, 255)
                 ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
         },
         nullptr,
         [&](QWidget* form) {
             EXPECT_EQ(label(form)->geometry().right(), twips::rect(4000, 120, 900, 255).right());
         }},
        {"a text set while shown widens its label",
         [&](FormBuilder& b) { b.label("Label1", "Total", 600, 120, 600, 255); },
         [&](QWidget* form) { label(form)->setText(longText); },
         [&](QWidget* form) { EXPECT_EQ(label(form)->x(), twips::px(600)); }},
        {"a widened label pushes the box beside it, with its caption, and the window grows",
         [&](FormBuilder& b) {
             b.label("Label1", longText, 120, 480, 1500, 255);
             b.caption("Text1", "Placa", 1800, 240, 1000, 240);
             b.lineEdit("Text1", 1800, 480, 4080, 315);
         },
         nullptr,
         [&](QWidget* form) {
             auto* box = control<QLineEdit>(form, "Text1");
             EXPECT_EQ(box->x() - label(form)->geometry().right() - 1,
                       twips::px(1800) - twips::rect(120, 480, 1500, 255).right() - 1);
             EXPECT_EQ(control<QLabel>(form, "lblText1")->x(), box->x());
             EXPECT_GT(form->width(), twips::px(6000));
             EXPECT_LE(box->geometry().right(), form->findChild<QWidget*>("client")->width());
         }},
        {"a button over a label's text moves clear of it",
         [&](FormBuilder& b) {
             b.label("Label1", "Vencimento da primeira", 120, 120, 3000, 255);
             b.button("Command1", "...", 1200, 60, 465, 465);
         },
         nullptr,
         [&](QWidget* form) {
             const QFontMetrics metrics = label(form)->fontMetrics();
             EXPECT_GT(control<QPushButton>(form, "Command1")->x(),
                       twips::px(120) + metrics.horizontalAdvance("Vencimento da primeira"));
         }},
        {"a combo is as wide as the choices the program gives it",
         [&](FormBuilder& b) {
             TextFit::addChoices(b.combo("Combo1", 120, 120, 600, 315), {"Sim", longText});
         },
         nullptr,
         [&](QWidget* form) {
             EXPECT_GT(control<QComboBox>(form, "Combo1")->width(), twips::px(600));
         }},
        {"items read from the files leave a combo and its window as drawn, its list shows "
         "them whole",
         [&](FormBuilder& b) {
             b.combo("Combo1", 120, 120, 600, 315)->addItems({"GOL", longText});
             b.lineEdit("Text1", 900, 120, 1000, 315);
         },
         [&](QWidget* form) {
             auto* combo = control<QComboBox>(form, "Combo1");
             combo->addItem(longText + " 4X2");
             combo->setEditText(longText);
         },
         [&](QWidget* form) {
             auto* combo = control<QComboBox>(form, "Combo1");
             EXPECT_EQ(combo->geometry(), twips::rect(120, 120, 600, 315));
             EXPECT_EQ(control<QLineEdit>(form, "Text1")->x(), twips::px(900));
             EXPECT_EQ(form->findChild<QWidget*>("client")->width(), twips::px(6000));
             combo->showPopup();
             settle();
             EXPECT_GE(combo->view()->viewport()->width(),
                       combo->fontMetrics().horizontalAdvance(longText + " 4X2"));
             combo->hidePopup();
         }},
        {"an item wider than the screen shows whole in the list, wrapped within the screen",
         [&](FormBuilder& b) {
             QComboBox* combo = b.combo("Combo1", 120, 120, 600, 315);
             QString huge = longText;
             while (combo->fontMetrics().horizontalAdvance(huge) <
                    combo->screen()->availableGeometry().width() * 3 / 2)
                 huge += " " + longText;
             combo->addItems({"GOL", huge, longText});
         },
         nullptr,
         [&](QWidget* form) {
             auto* combo = control<QComboBox>(form, "Combo1");
             combo->showPopup();
             settle();
             expectListShowsItemsWhole(combo);
             combo->hidePopup();
         }},
        {"a label of a value read from the files keeps its width and its neighbours' places",
         [&](FormBuilder& b) {
             b.add<DataLabel>("Label1", 120, 120, 900, 255)->setText(longText);
             b.lineEdit("Text1", 1200, 120, 1000, 315);
         },
         [&](QWidget* form) { label(form)->setText(longText + " do estacionamento"); },
         [&](QWidget* form) {
             auto* data = qobject_cast<DataLabel*>(label(form));
             EXPECT_EQ(data->geometry(), twips::rect(120, 120, 900, 255));
             EXPECT_EQ(control<QLineEdit>(form, "Text1")->x(), twips::px(1200));
             EXPECT_EQ(form->findChild<QWidget*>("client")->width(), twips::px(6000));
             // Cut where its room ends, whole in its text and its tooltip.
             const QString whole = longText + " do estacionamento";
             EXPECT_TRUE(data->isCut());
             EXPECT_TRUE(data->shownText().endsWith(QChar(0x2026)));
             EXPECT_TRUE(whole.startsWith(data->shownText().chopped(1)));
             EXPECT_EQ(data->text(), whole);
             EXPECT_EQ(tipShownBy(data), whole);
             // A short value shows whole, with no tooltip.
             data->setText("GOL");
             settle();
             EXPECT_FALSE(data->isCut());
             EXPECT_EQ(data->shownText(), "GOL");
             EXPECT_EQ(tipShownBy(data), QString());
         }},
        {"a label of a value read from the files is as wide as the value declared for it",
         [&](FormBuilder& b) {
             QLabel* plate = b.add<DataLabel>("Label1", 120, 120, 300, 255);
             TextFit::holds(plate, "MNO-1P23");
             plate->setText("MNO-1P23");
         },
         nullptr,
         [&](QWidget* form) {
             EXPECT_FALSE(qobject_cast<DataLabel*>(label(form))->isCut());
             EXPECT_EQ(tipShownBy(label(form)), QString());
         }},
        {"a masked box holds its whole mask",
         [&](FormBuilder& b) { b.maskedEdit("Text1", "##/##/####", 120, 120, 300, 315); }, nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog form;
        FormBuilder b(&form, 6000, 1200, "Janela");
        c.build(b);
        form.show();
        settle();
        if (c.change) {
            c.change(&form);
            settle();
        }
        expectTextsWhole(&form);
        if (c.check) c.check(&form);
    }
}

// The checkout shows a whole eight-character plate and whole amounts in its value boxes.
TEST_F(TextShownWholeTest, CheckoutShowsItsValuesWhole) {
    auto* dialog =
        qobject_cast<CheckoutDialog*>(WindowRegistry::instance().load(CheckoutDialog::kName));
    ASSERT_NE(dialog, nullptr);
    CheckoutHandover h;
    h.ticket = "00007";
    h.storedPlate = "MNO1P23";
    h.plate = "MNO-1P23";
    h.model = "GOL";
    h.colour = "PRATA";
    h.entryTime = "08:15";
    h.exitTime = "10:30";
    h.stay = "02:15";
    h.entryDate = h.exitDate = "15/03/2026";
    h.days = "0";
    h.price = "120,00";
    h.paid = "120,00";
    h.dailyRate = "20,00";
    dialog->fill(h);
    dialog->show();
    settle();
    for (const char* name : {"A1", "A7", "TP"}) {
        EXPECT_FALSE(control<QLabel>(dialog, name)->text().isEmpty()) << name;
        EXPECT_FALSE(control<DataLabel>(dialog, name)->isCut()) << name;
    }
    expectTextsWhole(dialog);
}

// The company's texts as the files hold them, however long, leave the windows that show them in
// labels as large as drawn, and the labels as wide: each shows its text cut within its box, the
// whole text in its tooltip, and gives it back whole.
TEST_F(TextShownWholeTest, WindowsKeepTheirSizeWhateverTheCompanyTexts) {
    const QString name =
        "ESTACIONAMENTO E LAVA-RÁPIDO NOSSA SENHORA APARECIDA DO JARDIM "
        "BOTÂNICO LTDA ME";
    const QString address =
        "AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK DE OLIVEIRA, 12345, "
        "BLOCO B, SALA 1204, VILA NOVA CONCEIÇÃO, SÃO PAULO";
    struct Case {
        const char* window;
        QMap<QString, QString> cut;  // labels showing a long text, and the text
        QStringList watched;         // controls that must stay where they are
    };
    const Case cases[] = {
        {"ini", {{"NOME", name}, {"Ende", address}}, {"NOME", "Ende", "Frame2"}},
        {"FECHAMENTO", {{"Label2", name}}, {"Label2", "T1", "SSTab1"}},
    };
    auto store = [](const QString& companyName, const QString& companyAddress) {
        exec("c15.mdb", "UPDATE c15 SET nome = ?, end = ?",
             {ScrambleText(Settings::scramblerKey(), companyName, 1), companyAddress});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        store("ZELVORA", "RUA A, 1");
        QWidget* window = open(c.window);
        ASSERT_NE(window, nullptr);
        if (auto* loaded = dynamic_cast<Loadable*>(window)) loaded->load();
        settle();
        const WindowLayout designed = layoutOf(window, c.watched);
        window->close();
        settle();

        store(name, address);
        window = open(c.window);
        ASSERT_NE(window, nullptr);
        if (auto* loaded = dynamic_cast<Loadable*>(window)) loaded->load();
        settle();
        const WindowLayout shown = layoutOf(window, c.watched);
        EXPECT_EQ(shown, designed)
            << "shown: " << describe(shown) << "\ndesigned: " << describe(designed);
        expectCutWithWholeTip(window, c.cut);
        expectTextsWhole(window);
        window->close();
        settle();
    }
}

// The company screen's strip highlights the page shown, whichever way the page changed: Tab and
// Shift+Tab across the pages, a click on the other tab while a box holds the focus.
TEST_F(TextShownWholeTest, CompanyScreenStripHighlightsThePageShown) {
    struct Case {
        const char* box;
        std::function<void(QWidget*, QTabWidget*)> move;
        int shown;
    };
    const Case cases[] = {
        {"A4", [](QWidget* box, QTabWidget*) { press(box, Qt::Key_Tab); }, 1},
        {"IE", [](QWidget* box, QTabWidget*) { press(box, Qt::Key_Backtab, Qt::ShiftModifier); },
         0},
        {"A1", [](QWidget*, QTabWidget* tabs) { tabs->tabBar()->setCurrentIndex(1); }, 1},
        {"IE", [](QWidget*, QTabWidget* tabs) { tabs->tabBar()->setCurrentIndex(0); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        QWidget* screen = open("CADEMPE");
        ASSERT_NE(screen, nullptr);
        activate(screen);
        auto* tabs = control<QTabWidget>(screen, "SSTab1");
        auto* box = control<QLineEdit>(screen, c.box);
        for (int page = 0; page < tabs->count(); ++page)
            if (tabs->widget(page)->isAncestorOf(box)) tabs->setCurrentIndex(page);
        settle();
        focus(box);
        c.move(box, tabs);
        settle();
        EXPECT_EQ(tabs->currentIndex(), c.shown);
        expectTabStripAgrees(tabs);
        screen->close();
        settle();
    }
}

}  // namespace
}  // namespace zelvora::test
