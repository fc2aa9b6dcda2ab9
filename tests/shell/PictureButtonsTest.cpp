/*
 * Checks button pictures in two stages: the pictures themselves, then the buttons that carry them.
 * Pictures are compared as rendered pixels, since QIcon offers no equality of its own, and run
 * twice, once from the icon set and once from the drawn substitutes. Buttons are then looked up by
 * window and object name against a table of expected pictures. A value added to
 * ButtonPictures::all() is covered by the first stage without further work, but a new button needs
 * its own table row. The icon set folder is shared by these tests, so whichever changes it must
 * put it back.
 */
#include <QAbstractButton>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include "shell/common/ButtonPictures.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

QImage imageOf(const QIcon& icon) {
    // A fixed size and pixel format make two results comparable with ==, because QImage treats
    // images of different formats as unequal. An icon without a picture gives a null image.
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Whether a picture draws anything: some pixel is not fully transparent.
bool drawsSomething(const QIcon& icon) {
    const QImage image = imageOf(icon);
    // A null image has height 0, so the loop never runs and a missing picture counts as drawing
    // nothing.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return true;
    return false;
}

std::string nameOf(ButtonPicture what) {
    // Failure messages carry the enumerator's integer value, to be looked up in ButtonPicture.
    return std::to_string(int(what));
}

// Every command has a picture that draws something, and no two commands look alike.
void expectDistinctPictures() {
    const QList<ButtonPicture> all = ButtonPictures::all();
    for (int i = 0; i < all.size(); ++i) {
        const QIcon picture = ButtonPictures::picture(all[i]);
        EXPECT_TRUE(drawsSomething(picture)) << nameOf(all[i]);
        // Stopping below i meets each pair once and never compares a picture with itself: three
        // pictures give 0 + 1 + 2 = 3 comparisons.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(imageOf(picture), imageOf(ButtonPictures::picture(all[j])))
                << nameOf(all[i]) << " looks like " << nameOf(all[j]);
    }
}

TEST(ButtonPicturesTest, EveryCommandShowsItsOwnPictureFromTheIconSet) {
    // Checked before the distinctness, which drawn substitutes could also satisfy with the icon
    // set absent.
    for (ButtonPicture what : ButtonPictures::all())
        EXPECT_EQ(ButtonPictures::source(what), ButtonPictures::Source::IconSet) << nameOf(what);
    expectDistinctPictures();
}

TEST(ButtonPicturesTest, WithoutTheIconSetEveryCommandStillHasItsOwnPicture) {
    // The folder exists but holds no icons; it is deleted when this object goes, so it has to live
    // through the checks below.
    QTemporaryDir empty;
    ButtonPictures::setIconSetFolder(empty.path());
    // Confirms that the folder change took effect; otherwise the comparison below would merely
    // repeat the previous test.
    for (ButtonPicture what : ButtonPictures::all())
        EXPECT_EQ(ButtonPictures::source(what), ButtonPictures::Source::Drawn) << nameOf(what);
    expectDistinctPictures();
    // The setting outlives this test and would go on pointing at a deleted folder. The checks
    // above are EXPECTs, so a failure there still reaches this line.
    ButtonPictures::setIconSetFolder(QString());
}

class PictureButtonsTest : public ZelvoraTest {};

// The picture buttons of every window, with what each does.
TEST_F(PictureButtonsTest, EveryPictureButtonShowsThePictureOfWhatItDoes) {
    using P = ButtonPicture;
    struct Case {
        const char* window;
        const char* button;
        ButtonPicture picture;
    };
    // Rows of one window must stay together, because the loop opens a window only when the name
    // changes: the seven CAIXA rows share one opening. Object names mean nothing across windows:
    // Command11 is Delete in CAIXA, Purge in FECHAMENTO, Next in FORNE and Back in opera3.
    const Case cases[] = {
        {"CAIXA", "Command16", P::Save},        {"CAIXA", "Command8", P::New},
        {"CAIXA", "Command11", P::Delete},      {"CAIXA", "Command23", P::Search},
        {"CAIXA", "Command5", P::Reports},      {"CAIXA", "Command7", P::Back},
        {"CAIXA", "Command2", P::PaymentForms}, {"BUSCAIXA", "SSCommand1", P::Back},
        {"Impecx", "SSCommand7", P::Print},     {"Impecx", "SSCommand1", P::ChoosePrinter},
        {"Impecx", "SSCommand5", P::Back},      {"CADASTRO", "Command16", P::Save},
        {"CADASTRO", "Command8", P::New},       {"CADASTRO", "Command11", P::Delete},
        {"CADASTRO", "Command7", P::Back},      {"CADASTRO", "Command3", P::AddModel},
        {"CADASTRO", "Command2", P::Search},    {"CADASTRO", "Command4", P::Search},
        {"CADASTRO", "Command6", P::Calendar},  {"servico", "Command16", P::Save},
        {"servico", "Command8", P::New},        {"servico", "Command11", P::Delete},
        {"servico", "Command7", P::Back},       {"SERVI", "SSCommand8", P::Back},
        {"RECIBO", "Command16", P::Save},       {"RECIBO", "Command8", P::New},
        {"RECIBO", "Command7", P::Back},        {"FECHAMENTO", "Command5", P::Print},
        {"FECHAMENTO", "Command11", P::Purge},  {"FECHAMENTO", "Command7", P::Back},
        {"ACESSO", "Command3", P::AddModel},    {"ACESSO", "Image1", P::AddModel},
        {"ACESSO", "Command2", P::Back},        {"entra", "Command3", P::AddModel},
        {"convenio", "Command16", P::Save},     {"convenio", "Command8", P::New},
        {"convenio", "Command11", P::Delete},   {"convenio", "Command7", P::Back},
        {"Contas", "Command16", P::Save},       {"Contas", "Command8", P::New},
        {"Contas", "Command23", P::Search},     {"Contas", "Command7", P::Back},
        {"BUSCON", "SSCommand5", P::Back},      {"bxx", "SSCommand4", P::Confirm},
        {"bxx", "SSCommand1", P::Change},       {"bxx", "SSCommand3", P::Delete},
        {"bxx", "SSCommand5", P::Back},         {"FORNE", "Command16", P::Save},
        {"FORNE", "Command3", P::New},          {"FORNE", "Command2", P::Delete},
        {"FORNE", "Command7", P::Back},         {"FORNE", "Command9", P::First},
        {"FORNE", "Command10", P::Previous},    {"FORNE", "Command11", P::Next},
        {"FORNE", "Command12", P::Last},        {"FORNE", "Command17", P::Search},
        {"mensapes", "Command7", P::Back},      {"funci", "Command16", P::Save},
        {"funci", "Command8", P::New},          {"funci", "Command11", P::Delete},
        {"funci", "Command7", P::Back},         {"CADEMPE", "Command16", P::Save},
        {"CADEMPE", "Command7", P::Back},       {"REPARA", "Command3", P::Repair},
        {"REPARA", "Command4", P::Back},        {"CONTRA1", "SSCommand5", P::Back},
        {"opera3", "Command1", P::Next},        {"opera3", "Command11", P::Back},
    };
    QString opened;
    QWidget* window = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + "." + c.button);
        if (opened != c.window) {
            window = open(c.window);
            opened = c.window;
        }
        ASSERT_NE(window, nullptr);
        auto* button = control<QAbstractButton>(window, c.button);
        // Fatal, as the lines below dereference the button; the remaining rows are then not
        // checked.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(ButtonPictures::shownOn(button), c.picture);
        // Compares what is really painted, so a button registered for the right picture but
        // carrying another icon fails here. Both sides render at the same size whatever the
        // button's iconSize, which is why that is checked separately.
        EXPECT_EQ(imageOf(button->icon()), imageOf(ButtonPictures::picture(c.picture)));
        EXPECT_GE(button->iconSize().width(), 12);
    }
}

// No window has a button with neither caption nor picture.
TEST_F(PictureButtonsTest, NoButtonIsBlank) {
    // Takes in opera2, opera5 and OPERA1 too, which have no row in the picture table.
    for (const char* name :
         {"CAIXA",  "BUSCAIXA", "Impecx",   "CADASTRO", "servico", "SERVI",  "RECIBO", "FECHAMENTO",
          "ACESSO", "entra",    "convenio", "Contas",   "BUSCON",  "bxx",    "FORNE",  "mensapes",
          "funci",  "CADEMPE",  "REPARA",   "CONTRA1",  "opera2",  "opera3", "opera5", "OPERA1"}) {
        QWidget* window = open(name);
        ASSERT_NE(window, nullptr) << name;
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            // Unnamed buttons and those with Qt's internal prefix are passed over, so a new button
            // is covered only once it has an object name.
            if (button->objectName().isEmpty() || button->objectName().startsWith("qt_")) continue;
            // Trimming makes a caption of spaces count as no caption.
            EXPECT_TRUE(!button->text().trimmed().isEmpty() || !button->icon().isNull())
                << name << "." << button->objectName().toStdString();
        }
    }
}

}  // namespace
}  // namespace zelvora::test
