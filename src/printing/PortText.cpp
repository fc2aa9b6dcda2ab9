/*
 * Gathers a printout in one byte buffer, where lineStart_ marks the current line's first byte and
 * column() measures from it.
 */
#include "printing/PortText.h"

#include <utility>

#include "printing/RawPort.h"

namespace zelvora {

PortText::PortText(PortEncoder encoder) : encoder_(std::move(encoder)) {}

PortText& PortText::condensed(const QString& text) {
    return line(escp::kCondensed, text);
}

PortText& PortText::wide(const QString& text) {
    return line(escp::kNormalWidth, text);
}

PortText& PortText::line(const QByteArray& pair, const QString& text) {
    code(pair);
    this->text(text);
    return endLine();
}

PortText& PortText::code(const QByteArray& code) {
    bytes_ += code;
    return *this;
}

PortText& PortText::text(const QString& text) {
    bytes_ += encoder_.encode(text);
    return *this;
}

PortText& PortText::tab(int column) {
    if (column < 1) column = 1;
    // With 4 bytes on the line, column() is 5: tab(10) adds 5 blanks, tab(5) none, and tab(3) ends
    // the line and adds 2.
    if (this->column() > column) endLine();
    bytes_ += QByteArray(column - this->column(), ' ');
    return *this;
}

PortText& PortText::endLine() {
    bytes_ += escp::kNewLine;
    lineStart_ = bytes_.size();
    return *this;
}

}  // namespace zelvora
