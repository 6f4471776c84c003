#pragma once

#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QTimer>

#include <vector>

class QLabel;
class QWidget;

namespace tesmi {

// The picture bundle cars.dll beside the executable, looked up by picture name.
// The bundle is not kept open: a reading opens it, and it closes once the
// program is back in its event loop, so every picture one action reads (the
// garage's 66 cards) shares one opening and nothing stays mapped at rest.
class CarsPack {
public:
    CarsPack();
    ~CarsPack();
    // False when the file is missing or not a picture bundle.
    bool open(const QString &path);
    // A null pixmap when the bundle holds no such picture.
    QPixmap picture(const QString &name) const;

private:
    bool openFile() const;
    void closeFile() const;

    QString path_;
    mutable bool fileOpen_ = false;
    mutable QTimer closing_;
};

// The program's own compiled-in pictures (start lights, level badge, medals).
QPixmap BuiltinPicture(const QString &name);

// Shows or hides a label showing the built-in picture named as the label. The
// picture is read when first shown, so the hidden alternatives cost nothing.
void ShowBuiltinPicture(QLabel &label, bool shown);

// Built-in pictures stacked at one place, at most one of them shown. Each
// picture's label, named as the picture, is made when the picture first shows:
// the ones never reached cost nothing.
class PictureStack {
public:
    PictureStack(QWidget &parent, QStringList names);

    // Shows the picture `name` and hides the others; a name not in the stack
    // hides them all. Returns the label shown, if any.
    QLabel *show(const QString &name);
    void setGeometry(const QRect &geometry);

private:
    QWidget &parent_;
    QStringList names_;
    std::vector<QLabel *> labels_;
    QRect geometry_;
};

} // namespace tesmi
