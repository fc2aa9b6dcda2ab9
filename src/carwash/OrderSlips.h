#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "carwash/ServiceOrderRecord.h"
#include "printing/PagePrinter.h"

namespace zelvora {

// What a slip prints: the order as the screen shows it and the company header the order window
// copied when it opened.
struct SlipContent {
    QString companyName;  // N1
    QString phoneLine;    // N2: "Tel: " and the phone
    QString cnpj;         // N3
    QString extraLine;    // N4: never filled
    ServiceOrderRecord order;
};

// The entry slip (signed by the employee) and the exit slip (signed by the client) of a car-wash
// order, for the port printer and for the system printer.
class OrderSlips {
  public:
    enum class Kind { Entry, Exit };

    // The text of each line of the port layout (each sent after ESC SI and ended by CR LF).
    static QStringList portLines(Kind kind, const SlipContent& slip, const QDateTime& now);
    // The whole port job.
    static QByteArray portJob(Kind kind, const SlipContent& slip, const QDateTime& now);
    // The lines of the system-printer layout, the closing paper cut (ESC "i") included.
    static QStringList pageLines(Kind kind, const SlipContent& slip, const QDateTime& now);
    // The system-printer document: the layout in Arial bold 10, one line under the other.
    static PageDocument pageDocument(Kind kind, const SlipContent& slip, const QDateTime& now);
};

}  // namespace zelvora
