// A folder of 500 letters: from the list reply to the painted mail window.
#include "online/Mail.h"
#include "online/MailWindow.h"
#include "online/ReplyReader.h"
#include "platform/CarsPack.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace tesmi;

namespace {

// Builds a mail list reply with count letters. The letters are an hour apart, every fifth one is
// new, and the senders cycle through 37 names.
QByteArray listReply(int count)
{
    QByteArray xml =
        "<mail><login>anna_1</login><folder>in</folder><letters count=\"" + QByteArray::number(count) + "\">";
    for (int i = 0; i < count; ++i)
        xml += "<letter int_id=\"" + QByteArray::number(i) + "\" time=\"" + QByteArray::number(1364220299 + 3600 * i)
               + "\" status=\"" + (i % 5 == 0 ? "new" : "read") + "\" from=\"racer_" + QByteArray::number(i % 37)
               + "\"><theme>" + QStringLiteral("Вызов номер %1").arg(i).toUtf8() + "</theme><text>"
               + QStringLiteral("Привет! Давай наперегонки в режиме Обычный, кто быстрее наберёт сто текстов?").toUtf8()
               + "</text></letter>";
    return xml + "</letters></mail>";
}

void BM_FillInbox(benchmark::State &state)
{
    // The window is built, shown and its pending events handled before the loop starts, so only
    // filling it is timed.
    CarsPack cars;
    cars.open(QStringLiteral(TESMI_CARS_PACK));
    MailWindow window(cars);
    window.show();
    QApplication::processEvents();
    const QByteArray reply = listReply(int(state.range(0)));
    for (auto _ : state) {
        // Each iteration parses the same reply again, reads the inbox listing from it, then shows
        // and repaints the letters.
        const MailListing listing = ReadMailList(ParseReply(reply), MailFolder::Inbox);
        window.showLetters(MailFolder::Inbox, listing.letters);
        window.repaint();
        QApplication::processEvents();
    }
}

BENCHMARK(BM_FillInbox)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
