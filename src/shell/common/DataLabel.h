#pragma once

#include <QLabel>
#include <QString>

namespace zelvora {

// A label that shows a value read from the files (a model, a colour, a name, a table's name): it
// keeps the width the window gives it whatever the value, so that no window grows with its data.
// A value wider than the label is cut with "…" where the label's room ends and shows whole in the
// label's tooltip. text() is always the whole value: what the window reads back, prints or stores
// is what the files hold. The value shows as plain text, never as markup.
class DataLabel : public QLabel {
    Q_OBJECT
  public:
    explicit DataLabel(QWidget* parent = nullptr);

    // The text as the label draws it: each line whole when it fits the label's room, else cut
    // with "…".
    QString shownText() const;
    // Whether a line of the value is cut.
    bool isCut() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // The tooltip holds the whole value while it is cut, nothing while it shows whole.
    void offerWholeText();

    QString offered_;  // the tooltip this label set itself
};

}  // namespace zelvora
