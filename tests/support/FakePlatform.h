/*
 * Test doubles for each platform service. The clock is settable. The random source replays
 * scripted values before falling back to a seeded generator. The prompts are answered from queues
 * and record what was asked. Termination throws instead of ending the process. The desktop's state
 * is plain fields. FakePlatform owns one of each, and platform() bundles them into the Platform
 * that the code under test receives, so a test fills the fields and queues first and reads the
 * recorded lists afterwards.
 */
#pragma once

#include "platform/Platform.h"

#include "QtPrinters.h"

#include <QStringList>

#include <deque>
#include <optional>

namespace tesmi::fakes {

class FakeClock final : public Clock {
public:
    QDateTime now() const override { return current; }
    // Time moves only when a test calls this; a negative ms moves it back.
    void advanceMs(int ms) { current = current.addMSecs(ms); }
    QDateTime current{QDate(2026, 12, 11), QTime(12, 0)};
};

// Hands out scripted values, then falls back to a seeded generator.
class FakeRandom final : public RandomSource {
public:
    int below(int n) override
    {
        if (!scripted.empty()) {
            const int value = scripted.front();
            scripted.pop_front();
            // Scripted values are reduced modulo n: a scripted 7 with n = 5 gives 2.
            return value % n;
        }
        // Once the queue is empty, the fixed seed gives the same sequence on every run.
        return seeded.below(n);
    }
    std::deque<int> scripted;
    SeededRandom seeded{12345};
};

// Records every prompt with its caption; questions are answered from the queues
// (yes/OK when empty).
class FakePrompts final : public Prompts {
public:
    // Text and caption go to parallel lists, so the same index pairs them.
    void message(const QString &text, const QString &caption) override
    {
        messages << text;
        messageCaptions << caption;
    }
    // Yes/no, OK/cancel and deletion questions share one queue of answers, which are consumed in
    // the order the questions are asked.
    bool askYesNo(const QString &text, const QString &caption) override { return answer(text, caption); }
    bool askOkCancel(const QString &text, const QString &caption) override { return answer(text, caption); }
    bool askBeforeDeleting(const QString &text, const QString &caption) override
    {
        deletionQuestions << text;
        return answer(text, caption);
    }
    // Records the label, not the text; an empty queue, or a queued nullopt, answers as if the
    // dialog were cancelled.
    std::optional<QString> askText(const QString &, const QString &label) override
    {
        questions << label;
        if (textAnswers.empty())
            return std::nullopt;
        const auto value = textAnswers.front();
        textAnswers.pop_front();
        return value;
    }

    // Unlike the questions, file dialogs are not recorded; each one only takes the next queued
    // answer.
    std::optional<QString> askSaveFileName(const QString &) override
    {
        if (saveFileAnswers.empty())
            return std::nullopt;
        const auto value = saveFileAnswers.front();
        saveFileAnswers.pop_front();
        return value;
    }

    std::optional<QString> askOpenFileName(const QString &) override
    {
        if (openFileAnswers.empty())
            return std::nullopt;
        const auto value = openFileAnswers.front();
        openFileAnswers.pop_front();
        return value;
    }

    QStringList messages;
    QStringList messageCaptions; // empty where the program's title captions the box
    QStringList questions;
    QStringList questionCaptions;
    QStringList deletionQuestions; // the questions whose default answer is "Нет"
    std::deque<std::optional<QString>> saveFileAnswers;
    std::deque<std::optional<QString>> openFileAnswers;
    std::deque<bool> answers;
    std::deque<std::optional<QString>> textAnswers;

private:
    // askText adds to questions without a caption, so questions and questionCaptions line up only
    // when askText was not called.
    bool answer(const QString &text, const QString &caption)
    {
        questions << text;
        questionCaptions << caption;
        if (answers.empty())
            return true;
        const bool value = answers.front();
        answers.pop_front();
        return value;
    }
};

class FakeTermination final : public Termination {
public:
    // Throws so that the test regains control where the real call would end the process; calls
    // still counts the attempt.
    [[noreturn]] void terminate(int exitCode) override
    {
        ++calls;
        throw TerminationRequested{exitCode};
    }
    int calls = 0;
};

class FakeDesktop final : public Desktop {
public:
    // A window exists only if a test put its caption in windowCaptions.
    bool topLevelWindowExists(const QString &caption) const override { return windowCaptions.contains(caption); }
    bool capsLockOn() const override { return capsLock; }
    bool mainWindowActive() const override { return active; }
    bool connectionAvailable() const override { return connected; }
    void openAddress(const QString &address) override { openedAddresses << address; }

    QStringList windowCaptions;
    QStringList openedAddresses;
    bool capsLock = false;
    bool active = true;
    bool connected = true;
};

struct FakePlatform {
    FakeClock clock;
    FakeRandom random;
    FakePrompts prompts;
    FakeTermination termination;
    FakeDesktop desktop;

    Platform platform() { return {clock, random, prompts, termination, desktop}; }
};

} // namespace tesmi::fakes
