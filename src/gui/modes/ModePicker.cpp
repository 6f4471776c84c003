/*
 * A combo box that drops down under a given widget to pick a mode, with a hidden twin that holds
 * the bare names in the same order, so that the index of a chosen caption maps back to a name.
 */
#include "modes/ModePicker.h"

#include <QAbstractItemView>

namespace tesmi {

ModePicker::ModePicker(QWidget *parent) : QComboBox(parent), names_(new QComboBox(parent))
{
    setObjectName(QStringLiteral("rejim_double"));
    names_->setObjectName(QStringLiteral("rejim_list"));
    names_->hide();
    hide();
    setFocusPolicy(Qt::NoFocus);
    // The chosen index picks the name at the same index in names_; setModes keeps both lists
    // aligned.
    connect(this, &QComboBox::activated, this, [this](int index) { emit modeChosen(names_->itemText(index)); });
}

void ModePicker::setModes(const QList<ModeEntry> &modes)
{
    clear();
    names_->clear();
    for (const ModeEntry &mode : modes) {
        names_->addItem(mode.name);
        addItem(mode.caption());
    }
}

void ModePicker::open(const QWidget &anchor, const QList<ModeEntry> &modes, const QString &current)
{
    setModes(modes);
    names_->setCurrentText(current);
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
    setGeometry(anchor.geometry());
    view()->setMinimumWidth(widest + 20);
    // The shown list starts with no entry selected; the current name is kept only in names_.
    setCurrentIndex(-1);
    // Lowered beneath its siblings, so that the popup is what is seen over the anchor.
    lower();
    show();
    showPopup();
}

void ModePicker::hidePopup()
{
    QComboBox::hidePopup();
    // The box hides whenever the popup closes, whether a mode was chosen or not.
    hide();
}

} // namespace tesmi
