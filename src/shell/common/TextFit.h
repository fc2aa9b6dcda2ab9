#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

namespace zelvora {

// Every label, box and button of a window shows its whole text at the font in use.
//
// A control is never narrower than the widest text it shows or is meant to hold, and never below
// the width the window gave it: a label as wide as its text (a centred or right-aligned one widened
// about its designed box), a box as wide as the longest value it holds (its mask filled, the widest
// amount of an amount box, as many digits as its length allows, or the value declared with
// holds()), a combo as wide as the widest of the choices the program gives it (addChoices()), a
// button as wide as its caption. A combo's other items are data read from the files (names,
// models): they never widen it, nor does a typed text; it shows them within the width the window
// gave it, so that no window grows with the data. So does a DataLabel, a label showing a value
// read from the files: only the value declared with holds() widens it, a longer one is drawn cut
// inside it and shows whole in its tooltip. A control widened
// pushes aside the controls it would cover, and the window grows when they no longer fit; a
// control drawn over a label's text is moved clear of it. A label that word-wraps keeps its width.
//
// The fit runs on every container of controls that watch() was given (the builder gives it each
// one it places a control on) when the container is shown and whenever a text in it changes while
// it is shown.
class TextFit {
  public:
    // Fits the controls placed on container now and whenever it is shown or a text in it changes.
    static void watch(QWidget* container);
    // Fits the controls placed on container (its direct children) now.
    static void fit(QWidget* container);

    // Declares the widest value a box or a value label is meant to show ("MNO-1P23" for a plate);
    // the control is kept at least as wide as it needs for that text.
    static void holds(QWidget* control, const QString& widest);
    // Adds the program's own choices to a combo (colours, states, orders): each shows whole in
    // the box, which is widened for them as for any text.
    static void addChoices(QComboBox* combo, const QStringList& choices);

    // The texts a control shows or is meant to hold, the widest of which must show whole.
    static QStringList texts(const QWidget* control);
    // The width of the text a control shows whole: its box less frame, margins, arrow or
    // indicator; the room left to its text.
    static int room(const QWidget* control);
    // The box in the control (its own coordinates) where text of the given width is drawn.
    static QRect textBox(const QWidget* control, int textWidth);
    // Whether the fit applies to this kind of control.
    static bool shows(const QWidget* control);
};

}  // namespace zelvora
