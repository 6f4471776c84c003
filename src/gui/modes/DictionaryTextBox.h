#pragma once

#include "modes/DictionaryTexts.h"

#include <QElapsedTimer>
#include <QWidget>

class QPlainTextEdit;
class QProgressBar;

namespace tesmi {

// The text box of a dictionary window (`RichEdit1`), without length limit, and
// the progress bar (`ProgressBar1`) that takes its place while the texts are
// stored.
class DictionaryTextBox : public QWidget {
    Q_OBJECT
public:
    explicit DictionaryTextBox(QWidget *parent = nullptr);

    QPlainTextEdit *editor() const { return editor_; }
    // The box's text exactly as typed, no-break spaces included; lines end with "\n".
    QString text() const;
    void setText(const QString &text);
    void clear();

    // The bar instead of the box.
    void showProgress(bool shown);
    // Shows and moves the bar; the window repaints often enough to look alive,
    // while the work runs on without handing control to the event loop.
    Progress progress();

private:
    QPlainTextEdit *editor_;
    QProgressBar *bar_;
    QElapsedTimer sincePaint_;
};

} // namespace tesmi
