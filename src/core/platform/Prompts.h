#pragma once

#include <QString>
#include <optional>

namespace tesmi {

// Every question or message the program puts to the user. Texts keep their "\r\n"
// line breaks; the window adapter shows them as line breaks. A box without a
// caption of its own carries the program's title.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual void message(const QString &text, const QString &caption = {}) = 0;
    virtual bool askYesNo(const QString &text, const QString &caption = {}) = 0;
    virtual bool askOkCancel(const QString &text, const QString &caption = {}) = 0;
    // A yes/no question before something is deleted for good: "Нет" is the
    // default answer, so that Enter alone never deletes.
    virtual bool askBeforeDeleting(const QString &text, const QString &caption = {}) = 0;
    // A line of text; empty optional when the user cancels.
    virtual std::optional<QString> askText(const QString &title, const QString &label) = 0;
    // A file to write, chosen by the user (who confirms replacing one); empty
    // optional when the user cancels. `filter` reads like "csv-файл (*.csv)".
    virtual std::optional<QString> askSaveFileName(const QString &filter) = 0;
    // An existing file to read, chosen by the user; empty optional when the user
    // cancels. `filter` as for askSaveFileName.
    virtual std::optional<QString> askOpenFileName(const QString &filter) = 0;
};

} // namespace tesmi
