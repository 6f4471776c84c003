#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace tesmi {

class Guard;
struct ReplyNode;

inline const QString kTopNotAvailableMessage =
    QStringLiteral("ТОП пользователей доступен только в режимах, поставляемых вместе с программой. ");
inline const QString kTopButtonHint = QStringLiteral("ТОП (требуется подключение к Интернету) (F7)");
inline const QString kTopSortErrorCode = QStringLiteral("SSG");

// The modes that ship with the program: only they have a top.
bool HasOnlineTop(const QString &mode);

// Cyrillic letters to Latin, one character at a time ("Щ" → "Chsh", "ь" → "'");
// everything else is copied.
QString Transliterate(const QString &text);
// The server's name of a mode: its transliteration with apostrophes as "_".
QString GameType(const QString &mode);

enum TopColumn { kPositionColumn, kLoginColumn, kRecordColumn, kAverageSpeedColumn, kMistakesColumn, kMileageColumn };
inline constexpr int kTopColumnCount = 6;
inline const QStringList kTopHeaders{
    QStringLiteral("Позиция"),      QStringLiteral("Логин пользователя"), QStringLiteral("Рекорд"),
    QStringLiteral("Ср. скорость"), QStringLiteral("% ошибок"),           QStringLiteral("Пробег"),
};

// One listed user: the position the sort wrote, then the reply's login, speed,
// avg_speed, avg_errors and count, as text.
using TopRow = std::array<QString, kTopColumnCount>;

// The ranking of one mode as the top window shows it, with its mark (TopMark):
// the 1-based row of one's own entry after loading, of the last search hit after
// a search, and the direction toggle of the header clicks; 0 for none.
class TopTable {
public:
    // Every node of the reply's root is an entry. Sorted by speed, fastest
    // first, and numbered; then the entries with a blank login and those never
    // raced leave, so the numbers keep gaps. The mark is one's own last row.
    static TopTable FromReply(const ReplyNode &reply, const QString &ownLogin, const Guard &guard);

    const QList<TopRow> &rows() const { return rows_; }
    int TopMark() const { return mark_; }

    // A header click: sorts by that column (not the position column), descending
    // when the mark is 1 and ascending otherwise, and flips the mark between 1 and 0.
    void SortByHeader(int column, const Guard &guard);
    // The mark becomes the last row whose login is exactly `login`, or 0.
    int Search(const QString &login);
    // "Вы занимаете 3-ю из 10 позицию среди пользователей режима "Обычный"".
    QString Banner(const QString &modeLabel) const;

private:
    // Orders the rows by `keys` (one per row) compared as text without letter
    // case, equal keys by the rest of the row, and numbers them.
    // `temporaryKeys`: the keys stand in an extra last column of the row.
    void SortTopRows(const QStringList &keys, bool temporaryKeys, bool descending);

    QList<TopRow> rows_;
    int mark_ = 0;
};

} // namespace tesmi
