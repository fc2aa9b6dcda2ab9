/*
 * Gives each command one picture and fits it to buttons. A picture is looked up in a table,
 * rendered from the icon set or, failing that, drawn as a framed word, and then kept in a cache
 * that both source() and picture() read. show() puts it on a button and chooses the layout from
 * the button's size and caption. Where the picture stands above the caption, a shared event filter
 * takes over the painting. Changing the icon folder empties the cache.
 */
#include "shell/common/ButtonPictures.h"

#include <QAbstractButton>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "shell/common/FieldBehaviour.h"

namespace zelvora::ButtonPictures {

namespace {

struct Entry {
    ButtonPicture what;
    const char* file;  // in the icon set's scalable folder
    QColor tint;       // invalid: the set's own colour
    const char* sign;  // drawn when the set cannot be shown
};

const QColor kRed(192, 28, 40);

// The order of the rows is the order all() returns, and the first row is also what entryOf falls
// back to. A new ButtonPicture needs a row here, or it shows the picture of Save.
const Entry kEntries[] = {
    {ButtonPicture::Save, "actions/document-save-symbolic.svg", {}, "Grava"},
    {ButtonPicture::New, "actions/document-new-symbolic.svg", {}, "Novo"},
    {ButtonPicture::Delete, "places/user-trash-symbolic.svg", {}, "Exclui"},
    {ButtonPicture::Purge, "actions/process-stop-symbolic.svg", kRed, "X"},
    {ButtonPicture::Search, "actions/edit-find-symbolic.svg", {}, "Busca"},
    {ButtonPicture::Reports, "mimetypes/x-office-document-symbolic.svg", {}, "Rel."},
    {ButtonPicture::Print, "actions/document-print-symbolic.svg", {}, "Imp."},
    {ButtonPicture::ChoosePrinter, "devices/printer-network-symbolic.svg", {}, "Sel."},
    {ButtonPicture::Calendar, "mimetypes/x-office-calendar-symbolic.svg", {}, "Data"},
    {ButtonPicture::Back, "actions/application-exit-symbolic.svg", {}, "Sai"},
    {ButtonPicture::AddModel, "actions/list-add-symbolic.svg", {}, "+"},
    {ButtonPicture::PaymentForms, "actions/view-list-bullet-symbolic.svg", {}, "Lista"},
    {ButtonPicture::Confirm, "emblems/emblem-ok-symbolic.svg", {}, "OK"},
    {ButtonPicture::Change, "actions/document-edit-symbolic.svg", {}, "Alt."},
    {ButtonPicture::Repair, "categories/preferences-other-symbolic.svg", {}, "Rep."},
    {ButtonPicture::First, "actions/go-first-symbolic.svg", {}, "|<"},
    {ButtonPicture::Previous, "actions/go-previous-symbolic.svg", {}, "<"},
    {ButtonPicture::Next, "actions/go-next-symbolic.svg", {}, ">"},
    {ButtonPicture::Last, "actions/go-last-symbolic.svg", {}, ">|"},
};

const Entry& entryOf(ButtonPicture what) {
    for (const Entry& entry : kEntries)
        if (entry.what == what) return entry;
    return kEntries[0];
}

// Each picture is rendered at these sizes, in pixels, so that QIcon can pick a near one instead of
// stretching a single bitmap.
const int kSizes[] = {16, 22, 24, 32, 48, 64};

QString g_folder;  // set by tests; empty: the installed set

QString iconSetFolder() {
    if (!g_folder.isEmpty()) return g_folder;
    // Looked up once per run, and an empty result is kept too: a set installed while the program
    // runs is not noticed until the next start.
    static const QString installed = [] {
        const QString found =
            QStandardPaths::locate(QStandardPaths::GenericDataLocation, "icons/Adwaita/scalable",
                                   QStandardPaths::LocateDirectory);
        if (!found.isEmpty()) return found;
        // Where the data folders are not announced (a bare X session), the usual place.
        return QFileInfo::exists("/usr/share/icons/Adwaita/scalable")
                   ? QString("/usr/share/icons/Adwaita/scalable")
                   : QString();
    }();
    return installed;
}

QPixmap tinted(const QPixmap& source, const QColor& colour) {
    QPixmap out(source.size());
    out.setDevicePixelRatio(source.devicePixelRatio());
    // A new QPixmap holds undefined pixels, so it is cleared before the source is drawn over it.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawPixmap(0, 0, source);
    // SourceIn keeps the alpha already in the pixmap and replaces only the colour, so the shape
    // and its soft edges survive the fill.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), colour);
    return out;
}

// The picture from the icon set; null when the set or its SVG engine is missing.
QIcon fromIconSet(const Entry& entry) {
    const QString folder = iconSetFolder();
    if (folder.isEmpty()) return {};
    const QString file = QDir(folder).filePath(entry.file);
    if (!QFileInfo::exists(file)) return {};
    const QIcon drawn(file);
    QIcon icon;
    for (int size : kSizes) {
        const QPixmap pixmap = drawn.pixmap(size, size);
        // A file can exist and still give no pixmap when no engine reads SVG. One failed size
        // gives up the whole icon, so that cached() turns to the drawn sign rather than keeping a
        // partly filled one.
        if (pixmap.isNull()) return {};
        icon.addPixmap(entry.tint.isValid() ? tinted(pixmap, entry.tint) : pixmap);
    }
    return icon;
}

// A sign drawn in the place of the picture: the command's short word in a frame.
QIcon drawnSign(const Entry& entry) {
    QIcon icon;
    const QColor ink = entry.tint.isValid() ? entry.tint : QColor(46, 52, 54);
    for (int size : kSizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Line and letters grow with the size: 64 pixels give a pen of 4 and letters of 21, while
        // 16 pixels give a pen of 1 and letters held at the minimum of 6.
        painter.setPen(QPen(ink, qMax(1, size / 16)));
        painter.drawRoundedRect(QRectF(pixmap.rect()).adjusted(1, 1, -1, -1), size / 8.0,
                                size / 8.0);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(qMax(6, size / 3));
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromUtf8(entry.sign));
        // Painting is finished before the icon takes its copy of the pixmap.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

struct Cached {
    QIcon icon;
    Source source;
};

QHash<int, Cached>& cache() {
    static QHash<int, Cached> pictures;
    return pictures;
}

// Fills the cache on first request, keeping the icon together with where it came from. The
// reference points into the hash, so it must be used before another picture is inserted or the
// cache is cleared; the callers here copy from it at once.
const Cached& cached(ButtonPicture what) {
    auto& pictures = cache();
    auto it = pictures.find(int(what));
    if (it == pictures.end()) {
        const Entry& entry = entryOf(what);
        QIcon icon = fromIconSet(entry);
        const Source source = icon.isNull() ? Source::Drawn : Source::IconSet;
        if (icon.isNull()) icon = drawnSign(entry);
        it = pictures.insert(int(what), {icon, source});
    }
    return *it;
}

const char* kShownProperty = "buttonPicture";
const char* kAboveProperty = "buttonPictureAboveCaption";

QRect insideOf(const QAbstractButton* button) {
    return button->rect().adjusted(3, 3, -3, -3);
}

// The strip along the bottom of the inside, one text line high. QRect::bottom() is the last row
// inside, hence the + 1: a button 60 high has its inside ending at row 56, and a 16 pixel line
// then covers rows 41 to 56.
QRect captionUnder(const QAbstractButton* button) {
    const QRect inside = insideOf(button);
    const int textHeight = button->fontMetrics().height();
    return QRect(inside.left(), inside.bottom() - textHeight + 1, inside.width(), textHeight);
}

// Paints a captioned button as the picture above its caption.
class PictureAboveCaption : public QObject {
  public:
    // Replaces the button's own painting: true for a paint event keeps it from reaching the
    // button, which would otherwise draw over this. Other events pass through untouched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || event->type() != QEvent::Paint) return false;
        QStylePainter painter(button);
        QStyleOptionButton option;
        option.initFrom(button);
        if (button->isDown()) option.state |= QStyle::State_Sunken;
        if (button->isChecked()) option.state |= QStyle::State_On;
        if (!button->isDown() && !button->isChecked()) option.state |= QStyle::State_Raised;
        // Only the bevel is left to the style; the full push button control would also draw the
        // icon and the caption in its own layout.
        painter.drawControl(QStyle::CE_PushButtonBevel, option);

        const QRect inside = insideOf(button);
        const QRect caption = captionUnder(button);
        const QSize size = button->iconSize();
        const QRect pictureBox(inside.left(), inside.top(), inside.width(),
                               inside.height() - caption.height());
        const QIcon::Mode mode = button->isEnabled() ? QIcon::Normal : QIcon::Disabled;
        button->icon().paint(
            &painter,
            QRect(QPoint(0, 0), size)
                .translated(pictureBox.center() - QPoint(size.width() / 2, size.height() / 2)),
            Qt::AlignCenter, mode);
        painter.drawItemText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, button->palette(),
                             button->isEnabled(), button->text(), QPalette::ButtonText);
        if (button->hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(button);
            focus.rect = inside;
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
        return true;
    }
};

// One filter serves all such buttons, since it holds no state and takes the button from the event.
// It is never deleted, so no button can outlive it.
PictureAboveCaption* aboveCaption() {
    static PictureAboveCaption* filter = new PictureAboveCaption;
    return filter;
}

}  // namespace

QList<ButtonPicture> all() {
    QList<ButtonPicture> out;
    for (const Entry& entry : kEntries) out << entry.what;
    return out;
}

Source source(ButtonPicture what) {
    return cached(what).source;
}

QIcon picture(ButtonPicture what) {
    return cached(what).icon;
}

// The layout is decided once, from the size, caption and font the button has now, so these must be
// set before the call. A later resize does not choose the icon size again.
void show(QAbstractButton* button, ButtonPicture what) {
    button->setIcon(picture(what));
    button->setProperty(kShownProperty, int(what));
    // The exit picture is the window's own closing command: a box left for it runs no search.
    if (what == ButtonPicture::Back) markClosingCommand(button);
    const QSize area = button->size();
    if (button->text().isEmpty()) {
        // A button of 40 by 30 gets a picture of 30 - 12 = 18; the result is kept between 12 and
        // 32.
        const int side = qBound(12, qMin(area.width(), area.height()) - 12, 32);
        button->setIconSize(QSize(side, side));
        return;
    }
    // A button tall enough shows the picture above the caption, a low one beside it.
    const int textHeight = button->fontMetrics().height();
    // With a text line of 16, a button 60 high leaves 34 and takes the picture above, while one 40
    // high leaves 14 and keeps it beside the caption.
    const int above = area.height() - textHeight - 10;
    if (above < 16) {
        const int side = qBound(12, area.height() - 12, 32);
        button->setIconSize(QSize(side, side));
        return;
    }
    const int side = qBound(12, qMin(area.width() - 10, above), 32);
    button->setIconSize(QSize(side, side));
    button->setProperty(kAboveProperty, true);
    // Installing the same filter again only moves it to the front, so repeated calls do not paint
    // twice.
    button->installEventFilter(aboveCaption());
}

QRect captionBox(const QAbstractButton* button) {
    return button->property(kAboveProperty).toBool() ? captionUnder(button) : QRect();
}

std::optional<ButtonPicture> shownOn(const QAbstractButton* button) {
    const QVariant shown = button->property(kShownProperty);
    // Validity is tested rather than the number, because Save is stored as 0 and would look like
    // no picture.
    if (!shown.isValid()) return std::nullopt;
    return ButtonPicture(shown.toInt());
}

void setIconSetFolder(const QString& folder) {
    g_folder = folder;
    // Cached icons came from the previous folder. Buttons already given a picture keep it until
    // show() is called on them again.
    cache().clear();
}

}  // namespace zelvora::ButtonPictures
