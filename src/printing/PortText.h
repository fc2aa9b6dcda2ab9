#pragma once

#include <QByteArray>
#include <QString>

#include "printing/PortEncoder.h"

namespace zelvora {

// Builds the bytes of a raw-port printout line by line, the way a program prints to a port opened
// as a file. Data text goes through the port's encoder (no control byte from data reaches the
// printer); the layout's own ESC/P codes go as they are.
//
// The column is counted in bytes written since the last line end, control pairs included, as a
// printer port counts them: tab(n) pads with blanks up to column n (1 is the first column), and
// when the line is already past column n it ends the line and goes on at column n of the next
// line, in blanks.
class PortText {
  public:
    explicit PortText(PortEncoder encoder = PortEncoder::forPort());

    // A whole line: its control pair, the text, CR LF.
    PortText& condensed(const QString& text);  // ESC SI
    PortText& wide(const QString& text);       // ESC DC2
    PortText& line(const QByteArray& code, const QString& text);

    // Pieces of a line.
    PortText& code(const QByteArray& code);  // layout's own ESC/P code, counted as written
    PortText& text(const QString& text);     // data text, encoded
    PortText& tab(int column);
    PortText& endLine();  // CR LF; the next byte is in column 1

    // The column the next byte goes to (1 is the first).
    int column() const { return int(bytes_.size() - lineStart_) + 1; }
    const QByteArray& bytes() const { return bytes_; }

  private:
    PortEncoder encoder_;
    QByteArray bytes_;
    qsizetype lineStart_ = 0;
};

}  // namespace zelvora
