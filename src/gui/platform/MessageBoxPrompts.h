#pragma once

#include "platform/Prompts.h"

#include <QPointer>
#include <QWidget>

namespace tesmi {

// Plain modal message boxes, centred over the active window.
class MessageBoxPrompts final : public Prompts {
public:
    void message(const QString &text, const QString &caption) override;
    bool askYesNo(const QString &text, const QString &caption) override;
    bool askOkCancel(const QString &text, const QString &caption) override;
    bool askBeforeDeleting(const QString &text, const QString &caption) override;
    std::optional<QString> askText(const QString &title, const QString &label) override;
    std::optional<QString> askSaveFileName(const QString &filter) override;
    std::optional<QString> askOpenFileName(const QString &filter) override;

    // Boxes open over the active window, or over this one when none is active.
    void setMainWindow(QWidget *window) { mainWindow_ = window; }
    // The splash stays on top of every window: it goes before a box opens.
    void setSplash(QWidget *splash) { splash_ = splash; }

private:
    QWidget *owner();

    QPointer<QWidget> mainWindow_;
    QPointer<QWidget> splash_;
};

} // namespace tesmi
