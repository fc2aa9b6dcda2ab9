/*
 * Answers message and input boxes from queues the test fills beforehand, recording each box first,
 * and flattens the recorded boxes and printed documents into plain text lists for checks.
 */
#include "support/Fakes.h"

namespace zelvora::test {

Dialogs::Answer ScriptedDialogs::message(const QString& text, Buttons buttons, Icon icon,
                                         const QString& caption) {
    shown_.append(Shown{false, text, caption.isEmpty() ? QString(kDefaultCaption) : caption,
                        buttons, icon, false});
    // A plain notice returns before the queue is touched, so with one Yes queued, a notice
    // followed by a question still leaves that Yes for the question.
    if (buttons == Buttons::Ok) return Answer::Ok;
    if (answers_.empty()) return defaultAnswer;
    const Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

QString ScriptedDialogs::input(const QString& prompt, const QString& title, const QString&,
                               bool masked) {
    shown_.append(Shown{true, prompt, title.isEmpty() ? QString(kDefaultCaption) : title,
                        Buttons::OkCancel, Icon::None, masked});
    // The initial text is ignored: with an empty queue the result is "", not the value the box
    // proposes.
    if (inputs_.empty()) return QString("");
    const QString text = inputs_.front();
    inputs_.pop_front();
    return text;
}

QStringList ScriptedDialogs::texts() const {
    QStringList list;
    for (const Shown& s : shown_) list << s.text;
    return list;
}

QStringList RecordingPagePrinter::lines() const {
    QStringList list;
    for (const PageDocument& doc : documents)
        for (const auto& page : doc.pages)
            for (const PageText& item : page) list << item.text;
    return list;
}

}  // namespace zelvora::test
