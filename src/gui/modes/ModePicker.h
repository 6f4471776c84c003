#pragma once

#include "modes/ModeCatalog.h"

#include <QComboBox>

namespace tesmi {

// The two mode lists of the top bar: `rejim_list`, never shown, holds the names;
// `rejim_double` is the pick list "<name> (<count>)" that drops down under the
// mode label and hides again when it closes. Both are made when the list is
// first opened.
class ModePicker : public QComboBox {
    Q_OBJECT
public:
    explicit ModePicker(QWidget *parent);

    // Drops the pick list of `modes` down under `anchor`, as wide as its widest
    // entry + 20, with `current` the current name.
    void open(const QWidget &anchor, const QList<ModeEntry> &modes, const QString &current);

    void hidePopup() override;

signals:
    void modeChosen(const QString &name);

private:
    void setModes(const QList<ModeEntry> &modes);

    QComboBox *names_;
};

} // namespace tesmi
