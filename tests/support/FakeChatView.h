/*
 * Stands in for the chat view: appended lines are kept as plain text without their styling, and
 * other calls are stored in public fields or counted, so tests can check what was asked of the
 * view.
 */
#pragma once

#include "online/ChatView.h"

namespace tesmi::fakes {

// The message view as a list of lines, counting what is done to it.
class FakeChatView : public ChatView {
public:
    int lineCount() const override { return int(lines.size()); }
    QString lineAt(int index) const override { return lines.at(index); }
    void appendLines(const QList<StyledChatLine> &added) override
    {
        // Counts calls, not lines: one call adding three lines raises appends by 1 and lines by 3.
        ++appends;
        for (const StyledChatLine &line : added)
            lines.append(line.text);
    }
    void clearLines() override { lines.clear(); }
    void showEnd() override { ++endsShown; }
    void showPeople(const QStringList &items) override { people = items; }
    void showBusyHint() override { ++busyHints; }
    void showServerTrouble(const QString &why) override { serverTrouble = why; }
    void focusMessageField() override { ++focused; }
    void clearMessageField() override { ++fieldsCleared; }
    // Returned messages are dropped; no field records them.
    void returnMessage(const QString &) override {}
    void setPolling(bool on) override { polling = on; }

    QStringList lines;
    QStringList people;
    int appends = 0;
    int endsShown = 0;
    int busyHints = 0;
    int focused = 0;
    int fieldsCleared = 0;
    bool polling = false;
    QString serverTrouble;
};

} // namespace tesmi::fakes
