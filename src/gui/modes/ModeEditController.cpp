/*
 * Opens the window that corrects either the current mode or the last race's text, and passes on
 * what that window did as modeChanged and modeDeleted. Both entry points do nothing while a race
 * is active, and both run their work inside reportFailures, so an exception becomes a message. The
 * dictionary, book, race text and text length windows go through exec, which connects their
 * signals before the modal loop. The marathon length window is a plain dialog whose choice is
 * stored directly.
 */
#include "modes/ModeEditController.h"

#include "app/AppContext.h"
#include "modes/BookWindow.h"
#include "modes/DictionaryEditing.h"
#include "modes/DictionaryWindow.h"
#include "modes/MarathonLengthWindow.h"
#include "modes/ModeSession.h"
#include "modes/RaceTextWindow.h"
#include "modes/TextLengthWindow.h"
#include "race/RaceController.h"
#include "storage/Database.h"
#include "storage/Settings.h"

#include <QPushButton>

namespace tesmi {

// Both the controller and its button are children of the main window, so they last as long as it
// does.
ModeEditController::ModeEditController(AppContext &context, ModeSession &modes, RaceController &race, QWidget &window)
    : QObject(&window), context_(context), modes_(modes), race_(race), window_(window),
      fixText_(new QPushButton(QStringLiteral("Исправить текст"), &window))
{
    fixText_->setObjectName(QStringLiteral("SpeedButton7"));
    connect(fixText_, &QPushButton::clicked, this, &ModeEditController::EditCurrentText);
    // Only the race decides when the button is shown.
    connect(&race, &RaceController::fixTextButtonVisible, fixText_, &QWidget::setVisible);
}

// What no step guards is shown and the program goes on.
void ModeEditController::reportFailures(const std::function<void()> &work)
{
    // Only exceptions derived from std::exception are caught and shown.
    try {
        work();
    } catch (const std::exception &failure) {
        context_.platform.prompts.message(FailureMessage(failure));
    }
}

void ModeEditController::EditCurrentText()
{
    // While a race is active nothing happens, and no message is shown.
    if (race_.engine().active())
        return;
    const QString mode = modes_.CurrentMode();
    Prompts &prompts = context_.platform.prompts;
    // A non-empty refusal for the mode stops here with its message, before the database is
    // touched.
    if (const QString refusal = EditRefusal(mode); !refusal.isEmpty()) {
        prompts.message(refusal);
        return;
    }
    reportFailures([&] {
        const QString id = race_.currentTextId();
        const auto text = DictionaryEditor(context_.db, prompts, mode).text(id);
        // When no text is found under the race's id, a message is shown and the race is left as it
        // was.
        if (!text) {
            prompts.message(kTextNotFoundMessage);
            return;
        }
        const ModeKind &kind = modes_.kind();
        const bool marathonOfTexts =
            kind.ModeType == QStringLiteral("marathon") && kind.ModeSubtype == QStringLiteral("text");
        // The race is reset only once the text has been found, before the window opens.
        race_.engine().ResetRace();
        RaceTextWindow window(context_.db, prompts, mode, id, race_.engine().state().TextKind, &window_);
        // In a marathon of texts the delete button is hidden; in every other mode it is shown.
        window.showText(*text, !marathonOfTexts);
        exec(window);
    });
}

void ModeEditController::EditCurrentMode()
{
    if (race_.engine().active())
        return;
    reportFailures([&] {
        // For None nothing opens and no message is shown.
        const ModeEditor editor = ChooseModeEditor(modes_.CurrentMode(), modes_.kind(), context_.platform.prompts);
        switch (editor) {
        case ModeEditor::None:
            return;
        case ModeEditor::MarathonLength:
            openMarathonLength();
            return;
        case ModeEditor::TextLength:
            openTextLength();
            return;
        case ModeEditor::Texts:
        case ModeEditor::Phrases:
        case ModeEditor::Book:
            // The three dictionary editors share one opener, which tells the book window apart
            // from the text and phrase windows.
            openDictionary(editor);
            return;
        }
    });
}

void ModeEditController::openDictionary(ModeEditor editor)
{
    const QString mode = modes_.CurrentMode();
    Prompts &prompts = context_.platform.prompts;
    const auto texts = DictionaryEditor(context_.db, prompts, mode).textsToEdit();
    // When there are no texts to edit, no window opens.
    if (!texts)
        return;
    if (editor == ModeEditor::Book) {
        // A book whose subtype is zubr opens as a memorisation set.
        BookWindow window(context_.db, prompts, mode, modes_.kind().ModeSubtype == QStringLiteral("zubr"), &window_);
        window.showBook(*texts);
        exec(window);
        return;
    }
    const bool phrases = editor == ModeEditor::Phrases;
    DictionaryWindow window(context_.db, prompts, mode,
                            phrases ? DictionaryWindow::Kind::Phrases : DictionaryWindow::Kind::Texts, &window_);
    // The phrase window also gets the mode's stored dlina setting; the text window gets an empty
    // string, which it does not use.
    window.showTexts(*texts, phrases ? GetModeSetting(context_.db, mode, QStringLiteral("dlina")) : QString());
    exec(window);
}

void ModeEditController::openTextLength()
{
    const QString mode = modes_.CurrentMode();
    TextLengthWindow window(context_.db, context_.platform.prompts, mode, &window_);
    window.showLength(GetModeSetting(context_.db, mode, QStringLiteral("dlina")));
    exec(window);
}

// The new length counts from the next race on: nothing is switched.
void ModeEditController::openMarathonLength()
{
    const QString mode = modes_.CurrentMode();
    const std::optional<int> stored =
        MarathonMinutesForCode(GetModeSetting(context_.db, mode, QStringLiteral("duration")));
    // When the stored code maps to minutes, the session takes them at once, even if the window is
    // then cancelled.
    if (stored)
        modes_.setMarathonMinutes(*stored);
    MarathonLengthWindow window(&window_);
    // With no stored minutes, the preset 20 stays checked.
    window.check(stored);
    // Cancelling stores nothing and emits no signal.
    if (window.exec() != QDialog::Accepted)
        return;
    // The choice is stored for the mode and then handed to the session; neither modeChanged nor
    // modeDeleted is emitted.
    DictionaryEditor(context_.db, context_.platform.prompts, mode).saveMarathonMinutes(window.minutes());
    modes_.setMarathonMinutes(window.minutes());
}

void ModeEditController::exec(EditorWindow &window)
{
    // These are connected before exec, so that signals emitted during the modal loop reach the
    // main window. The connections end with the window, which is a local of the caller.
    connect(&window, &EditorWindow::changed, this, &ModeEditController::modeChanged);
    connect(&window, &EditorWindow::deleted, this, &ModeEditController::modeDeleted);
    window.exec();
}

} // namespace tesmi
