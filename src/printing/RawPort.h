#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace zelvora {

// The printer port "LPT1": raw bytes with the printer's ESC/P control codes.
// Production writes to the target set in zelvora.ini (a device such as /dev/usb/lp0, a CUPS raw
// queue written "lp:QUEUE", or a plain file) with a bounded wait beside the screen (PrinterWait):
// a port that stops taking bytes fails the job instead of holding the program; tests capture the
// bytes.
class RawPort {
  public:
    virtual ~RawPort() = default;
    // Sends one whole job; false when the printer could not take it.
    virtual bool write(const QByteArray& bytes) = 0;

    static RawPort& current();
    // Installs a port (not owned); nullptr restores the real one.
    static void install(RawPort* port);

    // Data text in the port's code page (zelvora.ini, Windows-1252 by default), through
    // PortEncoder: no control byte from data, one "?" per character the code page lacks.
    static QByteArray encode(const QString& text);

    // Writes one job to a target: "lp:QUEUE" (a raw job to that print queue through the print
    // server, PrintServer; "lp:" alone is the default queue; none without CUPS), or a device or
    // file path the bytes are appended to (appendToPort). The wait runs on a thread of its own,
    // bounded by PrintDeadlines, while the calling thread calls `working` again and again.
    static bool sendTo(const QString& target, const QByteArray& bytes,
                       const std::function<void()>& working);
};

// ESC/P codes of the receipt and dot-matrix printers.
namespace escp {
inline const QByteArray kCondensed("\x1b\x0f", 2);    // ESC SI: condensed print
inline const QByteArray kNormalWidth("\x1b\x12", 2);  // ESC DC2: back to normal width
inline const QByteArray kPaperCut("\x1bi", 2);        // ESC "i": cut the paper
inline const QByteArray kNewLine("\r\n", 2);
}  // namespace escp

}  // namespace zelvora
