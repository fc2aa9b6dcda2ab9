#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <optional>

#include "core/Clock.h"
#include "printing/PagePrinter.h"
#include "printing/PrinterChooser.h"
#include "printing/RawPort.h"
#include "printing/Reports.h"
#include "shell/common/Desktop.h"
#include "shell/common/Dialogs.h"

namespace zelvora::test {

// A page height the tests lay printed documents on (PageFlow::printed): the printable area of an
// A4 or a Letter page with the usual margins, in twips (about 26.5 cm).
inline constexpr int kPrintablePageHeight = 15000;

class FixedClock : public Clock {
  public:
    QDateTime now() const override { return now_; }
    void set(const QDateTime& now) { now_ = now; }
    void set(int year, int month, int day, int hour = 0, int minute = 0) {
        now_ = QDateTime(QDate(year, month, day), QTime(hour, minute));
    }
    void advanceMinutes(int minutes) { now_ = now_.addSecs(qint64(minutes) * 60); }

  private:
    QDateTime now_;
};

// Every box shown, with its texts, and the scripted answers.
class ScriptedDialogs : public Dialogs {
  public:
    struct Shown {
        bool isInput = false;
        QString text;  // message text or input prompt
        QString caption;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        bool masked = false;
    };

    Answer message(const QString& text, Buttons buttons, Icon icon,
                   const QString& caption) override;
    QString input(const QString& prompt, const QString& title, const QString& initial,
                  bool masked) override;

    // Answers for the next questions (Yes/No boxes), in order; when none is left, the answer is
    // defaultAnswer for questions and Ok for plain messages.
    void answer(Answer a) { answers_.push_back(a); }
    void answerYes(int times = 1) {
        for (int i = 0; i < times; ++i) answers_.push_back(Answer::Yes);
    }
    void answerNo(int times = 1) {
        for (int i = 0; i < times; ++i) answers_.push_back(Answer::No);
    }
    // Texts typed into the next input boxes, in order; "" (Cancel) when none is left.
    void type(const QString& text) { inputs_.push_back(text); }
    Answer defaultAnswer = Answer::No;

    const QList<Shown>& shown() const { return shown_; }
    // The texts of every box shown, in order.
    QStringList texts() const;
    QString lastText() const { return shown_.isEmpty() ? QString() : shown_.last().text; }
    bool wasShown(const QString& text) const { return texts().contains(text); }
    void clear() { shown_.clear(); }
    int pendingAnswers() const { return int(answers_.size()); }

  private:
    QList<Shown> shown_;
    std::deque<Answer> answers_;
    std::deque<QString> inputs_;
};

// Boxes that do something of a real box's while they are up (run its own event loop, take the
// window's activation) before the answers of `inner` are given.
class BoxesAround : public Dialogs {
  public:
    explicit BoxesAround(Dialogs& inner) : inner_(inner) {}
    Answer message(const QString& text, Buttons buttons, Icon icon,
                   const QString& caption) override {
        shown(buttons != Buttons::Ok);
        return inner_.message(text, buttons, icon, caption);
    }
    QString input(const QString& prompt, const QString& title, const QString& initial,
                  bool masked) override {
        shown(true);
        return inner_.input(prompt, title, initial, masked);
    }

  protected:
    // A box is up; `waitsForAnswer`: a question or an input, not a notice.
    virtual void shown(bool waitsForAnswer) = 0;
    Dialogs& inner() { return inner_; }

  private:
    Dialogs& inner_;
};

class CapturedRawPort : public RawPort {
  public:
    bool write(const QByteArray& bytes) override {
        if (fail) return false;
        jobs << bytes;
        return true;
    }
    QByteArray all() const { return jobs.join(); }
    QList<QByteArray> jobs;
    bool fail = false;
};

class RecordingPagePrinter : public PagePrinter {
  public:
    Result print(const PageDocument& document) override {
        if (result == Result::Printed) documents << document;
        return result;
    }
    // Every text drawn, page after page, in drawing order.
    QStringList lines() const;
    QList<PageDocument> documents;
    Result result = Result::Printed;
};

// Keeps every report handed to the reports channel.
class RecordingReports : public Reports {
  public:
    bool show(const Report& report) override {
        reports << report;
        return shown;
    }
    QList<Report> reports;
    bool shown = true;
};

// Answers the printer dialog with `answer` (nothing: cancelled) and keeps what it was shown.
class ScriptedPrinterChooser : public PrinterChooser {
  public:
    std::optional<PrinterChoice> choose(const PrinterChoice& current) override {
        shownWith << current.printer;
        shownPaper << current.paper;
        return answer;
    }
    std::optional<PrinterChoice> answer;
    QStringList shownWith;
    QList<QPageSize> shownPaper;
};

class RecordingDesktop : public Desktop {
  public:
    bool openUrl(const QUrl& url) override {
        urls << url;
        return true;
    }
    void quit() override { ++quitCount; }
    QList<QUrl> urls;
    int quitCount = 0;
};

}  // namespace zelvora::test
