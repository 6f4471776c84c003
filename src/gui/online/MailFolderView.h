#pragma once

#include "online/Mail.h"

#include <QPixmap>
#include <QScrollArea>
#include <QVector>

#include <memory>

namespace tesmi {

struct MailEntryLooks;

// The envelope icons of the entries, each 32 × 32.
struct EnvelopePictures {
    QPixmap read;
    QPixmap unread;
    QPixmap sent;
};

// One folder's scroll box ("inputbox", "outbox"): an entry of six named parts
// per letter, k = 1, 2, … from the top, 50 pixels apart. The parts of an entry
// are made when it first comes into view, so that a folder of hundreds of
// letters fills at once and scrolls smoothly.
class MailFolderView : public QScrollArea {
    Q_OBJECT
public:
    MailFolderView(MailFolder folder, const EnvelopePictures &pictures, QWidget *parent = nullptr);
    ~MailFolderView() override;

    // The entries anew, the first letter on top; the scrolled place stays.
    void showLetters(const QList<MailLetter> &letters);

    static constexpr int kWheelStep = 20;

signals:
    // `index` counts from 0 at the top.
    void openClicked(int index);
    void replyClicked(int index);
    void deleteClicked(int index);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void makeVisibleEntries();
    void makeEntry(int index);
    QString partName(const char *inboxPrefix, const char *sentPrefix, int index) const;

    const MailFolder folder_;
    const EnvelopePictures &pictures_;
    std::unique_ptr<MailEntryLooks> looks_;
    QList<MailLetter> letters_;
    QVector<bool> made_;
};

} // namespace tesmi
