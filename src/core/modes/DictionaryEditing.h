#pragma once

#include "modes/DictionaryTexts.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tesmi {

class Database;
class Prompts;
struct ModeKind;

inline const QString kCrunchNote = QStringLiteral(
    "Эти упражнения созданы для тех,\r\nкто засиделся в своем ранге, и не \r\nможет перейти в другой. Данные\r\n"
    "упражнения нельзя редактировать\r\nили удалить. \r\n\r\nПо умолчанию, прохождение этих\r\n"
    "упражнений осуществляется последовательно.\r\nТаким образом, пока не будет \r\nпройдено первое упражнение, "
    "допуска\r\nко второму у вас не будет.\r\nЕсли вы прошли (по вашему мнению)\r\nодно из упражнений хорошо, а "
    "программа\r\nвсе равно упорно подсовывает его вам,\r\nзначит, что в этом упражнении требования\r\nболее "
    "высокие, чем ваш результат. \r\nУспехов!");
inline const QString kLearningNote = QStringLiteral(
    "Эти упражнения созданы для тех,\r\nкто не владеет слепой печатью.\r\nИх следует делать предельно "
    "внимательно\r\nи нажимать каждую клавишу лишь тем\r\nпальцем, который указан в примечании.\r\n\r\nПо "
    "умолчанию, прохождение этих\r\nупражнений осуществляется последовательно.\r\nТаким образом, пока не будет "
    "\r\nпройдено первое упражнение, допуска\r\nко второму у вас не будет.\r\nЕсли вы прошли (по вашему "
    "мнению)\r\nодно из упражнений хорошо, а программа\r\nвсе равно упорно подсовывает его вам,\r\nзначит, что в "
    "этом упражнении требования\r\nболее высокие, чем ваш результат. \r\nУспехов!");

inline const QString kLargeDictionaryCaption = QStringLiteral("Предупреждение");
inline const QString kLargeDictionaryQuestion = QStringLiteral(
    "Пересохранение словаря большого объема может потребовать много времени.\r\nСтарайтесь не использовать эту "
    "функцию без серьезной необходимости.\r\nОтдельные тексты можно исправлять или удалять в режиме "
    "игры.\r\nОткрыть словарь?");

inline const QString kDeleteDictionaryCaption = QStringLiteral("Удаление словаря");
inline const QString kDeleteTextCaption = QStringLiteral("Удаление текста");
inline const QString kDeleteTextQuestion =
    QStringLiteral("Текст будет удален из словаря.\r\nЭта операция необратима.\r\nУдалить текст?");
inline const QString kDeleteBookCaption = QStringLiteral("Удаление книги");
// Asked from "Правка текста" and the texts dictionary; the space before the
// first line break is the program's own.
inline const QString kDeleteTextsQuestion = QStringLiteral(
    "Вместе со словарем будет удалена и статистика игр по нему. \r\nЭта операция необратима.\r\nУдалить словарь?");
inline const QString kDeletePhrasesQuestion = QStringLiteral(
    "Вместе со словарем будет удалена и статистика игр по нему.\r\nЭта операция необратима.\r\nУдалить словарь?");
inline const QString kDeleteBookQuestion = QStringLiteral(
    "Вместе с книгой будет удалена и статистика игр по ней.\r\nЭта операция необратима.\r\nУдалить книгу?");

inline const QString kMarathonTooShortMessage = QStringLiteral("Текст марафона должен быть большей длины!");
inline const QString kOnlyTextMessage = QStringLiteral(
    "Удалить единственный текст в словаре нельзя. Замените его\r\nна другой или удалите словарь в режиме "
    "редактирования словаря.");
inline const QString kFirstFragmentMessage = QStringLiteral("Удалять первый отрывок нельзя.");
inline const QString kFragmentNotFoundMessage = QStringLiteral("Отрывок с таким номером не найден");
inline const QString kTextNotFoundMessage = QStringLiteral("Текст последнего заезда не найден в словаре.");
inline const QString kLengthMissingMessage = QStringLiteral("Укажите длину текста!");
inline const QString kLengthRangeMessage = QStringLiteral("Длина текста должна быть целым числом от 1 до 10000!");

// A marathon text shorter than this cannot be stored.
inline constexpr int kMarathonMinimumLength = 24000;
// More texts than this make the editors ask first.
inline constexpr int kLargeDictionary = 1000;

// The built-in modes whose texts are not the user's to change: the message
// that says so, or nothing.
QString EditRefusal(const QString &mode);

// The editor that fits a mode.
enum class ModeEditor {
    None,
    Texts,          // Form5
    Phrases,        // Form8
    Book,           // Form7: a book or a memorisation set
    TextLength,     // Form6: the generated modes
    MarathonLength, // Form10
};
// What "Изменить/удалить режим" opens: refusals and the notes of the two
// exercise courses are shown here and open nothing.
ModeEditor ChooseModeEditor(const QString &mode, const ModeKind &kind, Prompts &prompts);

// What an editing step did to the mode.
enum class EditResult {
    Unchanged, // refused or nothing to do: the window stays as it is
    Changed,   // the mode's texts or settings changed: switch to it again
    Deleted,   // the mode is gone: back to Обычный
};

// The rules of every editor over the mode being edited. Each write is one
// transaction: a failure leaves the mode as it was and throws DatabaseError.
class DictionaryEditor {
public:
    DictionaryEditor(Database &db, Prompts &prompts, QString mode);

    const QString &mode() const { return mode_; }

    // Every text before an editor opens; empty when the user declines to open a
    // large dictionary.
    std::optional<QStringList> textsToEdit();
    // One row's text; empty when no row has that id.
    std::optional<QString> text(const QString &id);

    // "Правка текста": the text of the last race.
    EditResult saveRaceText(const QString &id, const QString &textKind, const QString &box);
    EditResult deleteRaceText(const QString &id);

    // Asks the question given under its caption, then drops both of the mode's tables.
    EditResult deleteMode(const QString &question, const QString &caption = kDeleteDictionaryCaption);

    // The texts dictionary and the phrases dictionary rewritten from their boxes.
    EditResult saveTexts(const QString &box, const Progress &progress = {});
    EditResult savePhrases(const QString &box, const QString &length, const Progress &progress = {});

    // A book or memorisation set: one fragment at a time, by its number.
    std::optional<QString> fragment(const QString &number);
    EditResult saveFragment(const QString &number, const QString &box);

    // The generated modes' text length and a marathon's duration.
    EditResult saveTextLength(const QString &length);
    void saveMarathonMinutes(int minutes);

private:
    bool boxLongEnough(const QString &box);
    // Says so when a text is longer than a race takes.
    bool tooLong(const QStringList &texts);
    void deleteRow(const QString &id);
    void rewrite(const QStringList &texts, const QList<std::pair<QString, QString>> &settings,
                 const Progress &progress);
    QString table() const;

    Database &db_;
    Prompts &prompts_;
    QString mode_;
};

// What the texts and phrases editors show in their boxes: each text followed by
// an empty line, each phrase on a line of its own.
QString TextsBox(const QStringList &texts);
QString PhrasesBox(const QStringList &phrases);
// The characters of all texts together.
qsizetype TotalLength(const QStringList &texts);
// Their "Символов: " counts: the box's length less one per text, and for
// phrases less two more.
qsizetype TextsCharacterCount(const QStringList &texts);
qsizetype PhrasesCharacterCount(const QStringList &phrases);

} // namespace tesmi
