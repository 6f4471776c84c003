#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The donation loop: the user reports a payment to the administrator by mail,
// the administrator's answer credits the points, and the link in the bottom bar
// rests for 30 days.
namespace tesmi {

class Database;
class RandomSource;
struct MailLetter;

inline const QString kDonationSubject = QStringLiteral("Donate");
inline const QString kDonationReplySubject = QStringLiteral("Re: Donate");
inline constexpr qint64 kDonationPoints = 100000;
inline const QString kDonationCreditedMessage =
    QStringLiteral("Вам было начислено 100000 очков. Спасибо за поддержку проекта!");
inline const QString kDonationNoticeSentMessage = QStringLiteral("Спасибо! Ваш вклад найдет свое применение.");
inline const QString kDonationDeclinedMessage = QStringLiteral("Все равно, спасибо за любопытство!");

// The administrator's answer to a donation notice.
bool IsDonationReply(const MailLetter &letter);

// Credits the donation of this letter once: the points, today as the last
// donation and the letter among the credited ones go in together. False, and
// nothing changes, for a letter credited before (or one without an id).
bool CreditDonation(Database &db, const QString &letterId, const QDate &today);
// Today becomes the last donation.
void RecordDonation(Database &db, const QDate &today);
// The last credited donation; an invalid date when there is none or it cannot
// be read.
QDate LastDonationDate(Database &db);
// The link hides for 30 days after the last credited donation.
bool DonationLinkVisible(Database &db, const QDate &today);

// The link's colour for one tick of the background timer, as 0xRRGGBB: a
// random one, lightened where it would not stand out from the bar's colour
// `background` (a contrast of at least 4.5 to 1, as for any text).
quint32 DonationLinkColour(RandomSource &random, quint32 background);

// Why the notice cannot go out yet, as the user is told; nullopt when it can.
std::optional<QString> CheckDonationNotice(const QString &digits);
// The notice's text, on one line.
QString DonationNoticeText(const QString &digits);

} // namespace tesmi
