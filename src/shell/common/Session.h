#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zelvora {

// The company's header as the main window shows it.
struct CompanyHeader {
    QString name;
    QString phoneLine;  // "Tel: " and the phone
    QString cnpj;
    QString address;
};

// The working session: the operator logged in and their rights, the company's header and the
// printer the front
// desk prints with. The login and the company record fill it; the windows that need any of it
// read it here, never off another window's controls. One per program.
class Session {
  public:
    static Session& current();
    // Nobody logged in, no company header, no printer settings.
    void reset();

    // The operator logged in now: empty text when nobody is.
    QString operatorName() const { return operator_; }
    void setOperatorName(const QString& name) { operator_ = name; }
    // The labels of the rights the operator logged in has (none when nobody is).
    QStringList grantedLabels() const { return granted_; }
    void setGrantedLabels(const QStringList& labels) { granted_ = labels; }
    bool isGranted(const QString& label) const { return granted_.contains(label); }

    // The company header, once the main window has read the company record.
    const std::optional<CompanyHeader>& company() const { return company_; }
    void setCompany(const CompanyHeader& header) { company_ = header; }
    void clearCompany() { company_.reset(); }
    // The phone as the header and the printouts show it.
    static QString phoneLine(const QString& phone);

    // The printer the front desk prints with, copied from the company record when the gate desk
    // loads: the channel ("LPT1", "USB" or anything else) and the system-printer font size.
    QString printerChannel() const { return channel_; }
    void setPrinterChannel(const QString& channel) { channel_ = channel; }
    QString fontSize() const { return fontSize_; }
    void setFontSize(const QString& size) { fontSize_ = size; }
    // The font size a system-printer print uses: an empty size becomes "9" and stays so.
    QString systemPrinterFontSize();

  private:
    QString operator_;
    QStringList granted_;
    std::optional<CompanyHeader> company_;
    QString channel_;
    QString fontSize_;
};

// The points of a system-printer font size: a number from 1 to 72 (its whole part), else 9.
int printFontPoints(const QString& fontSize);
// The font size a system-printer print puts in place of an empty one: "9".
QString filledFontSize(const QString& fontSize);

}  // namespace zelvora
