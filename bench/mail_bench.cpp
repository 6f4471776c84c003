// Filling the mail window's inbox with 500 letters, until it is painted.
#include "online/MailWindow.h"
#include "platform/CarsPack.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace tesmi;

namespace {

QList<MailLetter> letters(int count)
{
    QList<MailLetter> result;
    for (int i = 0; i < count; ++i)
        result.append({QString::number(i), QStringLiteral("racer_%1").arg(i % 37), QStringLiteral("Вызов номер %1").arg(i),
                       QStringLiteral("Привет! Давай наперегонки в режиме Обычный, кто быстрее наберёт сто текстов?"),
                       1364220299 + 3600 * i, i % 5 == 0});
    return result;
}

void BM_FillInbox(benchmark::State &state)
{
    CarsPack cars;
    cars.open(QStringLiteral(TESMI_CARS_PACK));
    MailWindow window(cars);
    window.show();
    QApplication::processEvents();
    const QList<MailLetter> inbox = letters(int(state.range(0)));
    for (auto _ : state) {
        window.showLetters(MailFolder::Inbox, inbox);
        window.repaint();
        QApplication::processEvents();
    }
}

BENCHMARK(BM_FillInbox)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
