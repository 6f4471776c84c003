/*
 * Turns a server's refusal, given as an HTTP status and a reason line in the reply body, into a
 * message in the user's words, and recognises those messages again later. messageOfStatus gives
 * the general message for each refusal status, and kKnownReasons pairs reason tokens with more
 * precise messages. RefusalMessage uses a known reason only when the status is a refusal, falling
 * back to the status message otherwise. IsServerRefusal checks an error text against every message
 * the two can produce.
 */
#include "online/ServerRefusal.h"

#include "online/LoginKey.h"
#include "online/ServiceConventions.h"

#include <array>

namespace tesmi {

namespace {

// The reason is compared byte for byte with the trimmed reply body.
struct KnownReason {
    const char *reason;
    QString message;
};

const std::array kKnownReasons{
    KnownReason{refusal::kControlCharacters,
                QStringLiteral("Сервер не принял текст: в нём есть управляющие символы (например, табуляция).")},
    KnownReason{refusal::kLoginForm,
                QStringLiteral("Сервер не принял логин: в нём должно быть от 3 до 19 латинских букв, цифр или "
                               "знаков «_». Смените логин в профиле.")},
    KnownReason{refusal::kAccessMismatch,
                QStringLiteral("Сервер не узнал запрос программы. Возможно, программа устарела: обновите её.")},
    KnownReason{refusal::kProtectedLogin,
                QStringLiteral("Этот логин принадлежит администрации, и сервер не принимает от него запросов. "
                               "Смените логин в профиле.")},
    KnownReason{refusal::kLoginKeyForm,
                QStringLiteral("Сервер не принял ключ входа. Вставьте ключ в профиле ещё раз.")},
    KnownReason{refusal::kBanned, QStringLiteral("Вам запрещено писать в чат.")},
    KnownReason{refusal::kChatLineLength,
                QStringLiteral("Сервер не принял сообщение: в нём должно быть от 1 до 300 знаков.")},
    KnownReason{refusal::kChatTooFast,
                QStringLiteral("Сервер не принял сообщение: слишком часто. Отправьте его через пару секунд.")},
    KnownReason{refusal::kUnknownGameType, QStringLiteral("Сервер не ведёт ТОП этого режима.")},
    KnownReason{refusal::kInhumanSpeed,
                QStringLiteral("Сервер не принял результат: скорость 1200 зн/мин и выше он считает невозможной.")},
    KnownReason{refusal::kMistakeRate,
                QStringLiteral("Сервер не принял результат: процент ошибок должен быть от 0 до 100.")},
    KnownReason{refusal::kOthersUserbar, QStringLiteral("Сервер принимает только юзербар вашего собственного логина.")},
    KnownReason{refusal::kUserbarPicture,
                QStringLiteral("Сервер не принял юзербар: нужна картинка PNG не больше 256 КБ и 1024 × 256 точек.")},
};

const QString kMalformed = QStringLiteral("Сервер не принял запрос: в нём есть то, чего сервер не понимает.");
const QString kForbidden = QStringLiteral("Сервер отказал в доступе.");
const QString kTooLarge = QStringLiteral("Сервер не принял запрос: он слишком большой.");
const QString kTooFast = QStringLiteral("Сервер просит не спешить: повторите через пару секунд.");

QString messageOfStatus(int status)
{
    switch (status) {
    case 400:
        return kMalformed;
    case kLoginRefusedStatus:
        // This status has its own message, and RefusalMessage returns it without reading the
        // reason.
        return kLoginTakenMessage;
    case 403:
        return kForbidden;
    case 413:
    case 414:
    case 431:
        return kTooLarge;
    case 429:
        return kTooFast;
    default:
        // An empty result marks a status that is no refusal, meaning the request failed in some
        // other way.
        return {};
    }
}

} // namespace

QString RefusalMessage(int status, const QByteArray &reason)
{
    const QString general = messageOfStatus(status);
    // Statuses that are no refusal and the login status both return here, without looking at the
    // body.
    if (general.isEmpty() || status == kLoginRefusedStatus)
        return general;
    // Trimming lets a body such as a reason followed by a newline still match.
    const QByteArray line = reason.trimmed();
    for (const KnownReason &known : kKnownReasons)
        if (line == known.reason)
            return known.message;
    // An unknown reason falls back to the status message: a 403 with an unrecognised body yields
    // kForbidden.
    return general;
}

bool IsServerRefusal(const QString &error)
{
    // Without this test, an empty error would match the empty message that messageOfStatus gives
    // for other statuses.
    if (error.isEmpty())
        return false;
    for (const KnownReason &known : kKnownReasons)
        if (error == known.message)
            return true;
    // 414 and 431 give the same text as 413, so these five statuses cover every status message.
    for (const int status : {400, kLoginRefusedStatus, 403, 413, 429})
        if (error == messageOfStatus(status))
            return true;
    return false;
}

} // namespace tesmi
