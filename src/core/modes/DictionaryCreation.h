#pragma once

#include "modes/DictionaryTexts.h"

#include <QString>

#include <functional>
#include <optional>

namespace tesmi {

class Database;

inline const QString kChooseTypeMessage = QStringLiteral("Выберите тип словаря!");
inline const QString kNameTooLongMessage = QStringLiteral("Длина названия не должна превышать 25 символов!");
inline const QString kBookMarathonTooShortMessage =
    QStringLiteral("Длина текста марафона должна быть не меньше 24000 знаков!");
inline const QString kFieldsMissingMessage = QStringLiteral("Заполнены не все поля!");
inline const QString kNameTakenMessage = QStringLiteral("Словарь с названием \"%1\" уже существует.");
inline const QString kDictionaryPriceMessage = QStringLiteral("Недостаточно очков: создание словаря стоит %1 очков.");
inline const QString kUnexpectedFailureMessage = QStringLiteral("Произошла непредвиденная ошибка!");

// The kinds of dictionary a user can add, in the order the window lists them.
enum class DictionaryType { Phrases, Texts, Book, BookMarathon, Memorisation };

struct NewDictionary {
    QString name; // as typed
    std::optional<DictionaryType> type;
    int number = 0;          // phrase or text length, fragment length or memorisation speed limit
    int marathonMinutes = 5; // 5 to 30, in steps of 5
    QString text;
    qint64 price = 0; // points the dictionary costs
};

// The name a dictionary is stored under: spaces at either end are not part of it.
QString DictionaryName(const QString &typed);

// The message of the first check the dictionary fails, or nothing when it may be
// stored: a type, a name of at most 25 characters, a text long enough for its
// kind, both filled in, a name no mode has or had (built-in ones included,
// letter case aside), no text longer than a race takes (but in a book), and
// the price within the user's points.
std::optional<QString> CheckNewDictionary(Database &db, const NewDictionary &dictionary);

// Where storing stands: `done` of `total`, and a new caption unless null.
struct StoreStep {
    qint64 done = 0;
    qint64 total = 0;
    QString caption;
};
using StoreProgress = std::function<void(const StoreStep &)>;

// Makes the mode of a checked dictionary in one transaction: both tables, its
// texts by kind, book_len and the price. A failure throws and leaves the
// database as it was.
void CreateDictionary(Database &db, const NewDictionary &dictionary, const StoreProgress &progress = {});

} // namespace tesmi
