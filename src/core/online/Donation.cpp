#include "online/Donation.h"

#include "online/Mail.h"
#include "online/ServiceConventions.h"
#include "platform/RandomSource.h"
#include "progress/Points.h"
#include "storage/Database.h"
#include "storage/Settings.h"
#include "util/PlainText.h"

#include <QLocale>

namespace tesmi {

namespace {

const QString kDonateTable = QStringLiteral("_donate");
// The ids of the credited letters, one a line.
const QString kCreditedLettersSetting = QStringLiteral("donated");
// The form the date is stored in, whatever the locale.
const QString kStoredDateFormat = QStringLiteral("yyyy-MM-dd");
// Earlier versions stored the locale's short date, mostly one of the Russian ones.
const QStringList kRussianShortDates{QStringLiteral("dd.MM.yyyy"), QStringLiteral("dd.MM.yy")};
constexpr int kLinkRestDays = 30;
constexpr int kColourRange = 999999999;
constexpr int kNoticeMinimumDigits = 4;

// A two-digit year reads as one of the 1900s; no donation is that old.
QDate thisCentury(const QDate &date)
{
    return date.isValid() && date.year() < 2000 ? date.addYears(100) : date;
}

QDate readStoredDate(const QString &text)
{
    const QDate stored = QDate::fromString(text, kStoredDateFormat);
    if (stored.isValid())
        return stored;
    for (const QString &format : kRussianShortDates) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return thisCentury(date);
    }
    return thisCentury(QLocale::system().toDate(text, QLocale::ShortFormat));
}

} // namespace

bool IsDonationReply(const MailLetter &letter)
{
    return letter.subject == kDonationReplySubject && letter.login == kModeratorLogin;
}

bool CreditDonation(Database &db, const QString &letterId, const QDate &today)
{
    if (letterId.isEmpty())
        return false;
    Transaction transaction(db);
    QStringList credited = GetSetting(db, kCreditedLettersSetting).split('\n', Qt::SkipEmptyParts);
    if (credited.contains(letterId))
        return false;
    AddPoints(db, kDonationPoints);
    RecordDonation(db, today);
    credited << letterId;
    SetSetting(db, kCreditedLettersSetting, credited.join('\n'));
    transaction.commit();
    return true;
}

void RecordDonation(Database &db, const QDate &today)
{
    const QString date = today.toString(kStoredDateFormat);
    if (db.TableExists(kDonateTable)) {
        db.Execute(QStringLiteral("UPDATE _donate SET date = ? WHERE id = ?"), {date, QStringLiteral("1")});
        return;
    }
    db.Execute(QStringLiteral("CREATE TABLE _donate (id INTEGER PRIMARY KEY, date TEXT)"));
    db.Execute(QStringLiteral("INSERT INTO _donate (date) VALUES (?)"), {date});
}

QDate LastDonationDate(Database &db)
{
    if (!db.TableExists(kDonateTable))
        return QDate();
    const QueryResult row = db.Query(QStringLiteral("SELECT date FROM _donate WHERE id = 1"));
    return row.count() == 0 ? QDate() : readStoredDate(row.value());
}

bool DonationLinkVisible(Database &db, const QDate &today)
{
    const QDate credited = LastDonationDate(db);
    return !credited.isValid() || today > credited.addDays(kLinkRestDays);
}

quint32 DonationLinkColour(RandomSource &random)
{
    // The lowest byte is red, the next green, the third blue.
    const quint32 value = quint32(random.below(kColourRange));
    return (value & 0xff) << 16 | (value & 0xff00) | (value >> 16 & 0xff);
}

std::optional<QString> CheckDonationNotice(const QString &digits)
{
    if (TrimBlanks(digits).size() < kNoticeMinimumDigits)
        return QStringLiteral("Не введены последние четыре цифры мобильного телефона либо кошелька");
    return std::nullopt;
}

QString DonationNoticeText(const QString &digits)
{
    return FlattenToOneLine(QStringLiteral("Я сделал пожертвование. ") + digits);
}

} // namespace tesmi
