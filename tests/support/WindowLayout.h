#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QMap>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QWidget>
#include <string>

#include "shell/common/DataLabel.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {

// Where a window's controls lie: the window's size and each named control's box, in the
// window's coordinates.
struct WindowLayout {
    QSize size;
    QMap<QString, QRect> boxes;
    bool operator==(const WindowLayout&) const = default;
};

inline WindowLayout layoutOf(QWidget* window, const QStringList& names) {
    WindowLayout layout;
    layout.size = window->size();
    for (const QString& name : names)
        if (auto* w = control<QWidget>(window, name))
            layout.boxes[name] = QRect(w->mapTo(window, QPoint()), w->size());
    return layout;
}

inline std::string describe(const WindowLayout& layout) {
    QString text = QString("%1 x %2").arg(layout.size.width()).arg(layout.size.height());
    for (auto it = layout.boxes.cbegin(); it != layout.boxes.cend(); ++it)
        text += QString(", %1 at %2,%3 %4 wide")
                    .arg(it.key())
                    .arg(it.value().x())
                    .arg(it.value().y())
                    .arg(it.value().width());
    return text.toStdString();
}

// The tooltip a control shows when the mouse rests on it.
inline QString tipShownBy(QWidget* control) {
    const QPoint middle = control->rect().center();
    QHelpEvent help(QEvent::ToolTip, middle, control->mapToGlobal(middle));
    QApplication::sendEvent(control, &help);
    return control->toolTip();
}

// Each label named shows its long text cut within its box ("…" at its end), reads it back whole
// and gives it whole in its tooltip: cut maps each label's name to the text it holds.
inline void expectCutWithWholeTip(QWidget* window, const QMap<QString, QString>& cut) {
    for (auto it = cut.cbegin(); it != cut.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        auto* label = window->findChild<QLabel*>(it.key());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), it.value());  // read back whole
        EXPECT_EQ(tipShownBy(label), it.value());
        auto* data = qobject_cast<DataLabel*>(label);
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->isCut());
        EXPECT_TRUE(data->shownText().endsWith(QChar(0x2026))) << data->shownText().toStdString();
    }
}

// A combo's drop-down list, open, is no wider than the screen (Qt moves it onto the screen) and
// shows each item whole: within the list's width, tall enough for its text wrapped within it.
inline void expectListShowsItemsWhole(QComboBox* combo) {
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    EXPECT_LE(list->window()->width(), combo->screen()->availableGeometry().width());
    // The list draws its items in the box's font, with the style's margin on each side.
    const QFontMetrics metrics = list->fontMetrics();
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    for (int row = 0; row < combo->count(); ++row) {
        SCOPED_TRACE(combo->itemText(row).toStdString());
        const QRect item = list->visualRect(combo->model()->index(row, combo->modelColumn()));
        EXPECT_LE(item.width(), list->viewport()->width());
        const QRect text = metrics.boundingRect(QRect(0, 0, item.width() - 2 * margin, 100000),
                                                Qt::TextWordWrap, combo->itemText(row));
        EXPECT_LE(text.width(), item.width() - 2 * margin);
        EXPECT_LE(text.height(), item.height());
    }
}

}  // namespace zelvora::test
