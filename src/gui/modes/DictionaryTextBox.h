#pragma once

#include "modes/DictionaryTexts.h"

#include <QElapsedTimer>
#include <QWidget>

class QPlainTextEdit;
class QProgressBar;

namespace tesmi {

// The text box of a dictionary window (`RichEdit1`), without length limit, and
// the progress bar (`ProgressBar1`) that takes its place during long work. A
// long text — set, loaded or pasted — goes in piece by piece with the bar
// moving, so that a book of megabytes never freezes the window.
class DictionaryTextBox : public QWidget {
    Q_OBJECT
public:
    explicit DictionaryTextBox(QWidget *parent = nullptr);

    QPlainTextEdit *editor() const { return editor_; }
    QProgressBar *bar() const { return bar_; }
    // The box's text exactly as typed, no-break spaces included; lines end with "\n".
    QString text() const;
    // Replaces the box's text; the cursor goes to the start.
    void setText(const QString &text);
    // Puts a text in at the cursor, in place of the selection, as a paste does.
    void insertText(const QString &text);
    void clear();

    // The bar instead of the box, or the box again.
    void showProgress(bool shown);
    // Shows and moves the bar; the window repaints often enough to look alive,
    // while the work runs on without handing control to the event loop.
    Progress progress();

signals:
    // A long text is going into the box: how far, in percent.
    void loadProgress(int percent);
    void loadFinished();

private:
    QPlainTextEdit *editor_;
    QProgressBar *bar_;
    QElapsedTimer sincePaint_;
};

} // namespace tesmi
