#include "online/Donation.h"

#include "online/Mail.h"
#include "online/ServiceConventions.h"
#include "platform/RandomSource.h"
#include "progress/Points.h"
#include "storage/Database.h"
#include "storage/Settings.h"
#include "util/PlainText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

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
constexpr double kReadableContrast = 4.5;

// The relative luminance of a colour 0xRRGGBB, 0 for black to 1 for white.
double luminance(quint32 rgb)
{
    const auto channel = [](quint32 value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16 & 0xff) + 0.7152 * channel(rgb >> 8 & 0xff) + 0.0722 * channel(rgb & 0xff);
}

double contrast(quint32 a, quint32 b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

quint32 towardWhite(quint32 rgb)
{
    quint32 result = 0;
    for (int shift : {16, 8, 0}) {
        const quint32 c = rgb >> shift & 0xff;
        result |= (c + (255 - c + 4) / 5) << shift;
    }
    return result;
}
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

quint32 DonationLinkColour(RandomSource &random, quint32 background)
{
    // The lowest byte is red, the next green, the third blue.
    const quint32 value = quint32(random.below(kColourRange));
    quint32 colour = (value & 0xff) << 16 | (value & 0xff00) | (value >> 16 & 0xff);
    // Each step takes a fifth of the way to white, which is readable on a dark bar.
    for (int step = 0; step < 5 && contrast(colour, background) < kReadableContrast; ++step)
        colour = towardWhite(colour);
    return colour;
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
