// The online top of a large community: 10 000 entries from the reply file to
// the window shown with its table filled, sized and one's own row selected.
#include "online/OnlineTop.h"
#include "online/ReplyReader.h"
#include "online/TopWindow.h"
#include "util/Guard.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "FakePlatform.h"

#include <benchmark/benchmark.h>

using namespace tesmi;

namespace {

// A reply as tesmi-server writes it: every user, best speed first.
QByteArray topReply(int users)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<top>\n";
    for (int i = 0; i < users; ++i) {
        xml += "  <user login=\"racer_" + QByteArray::number(i) + "\" speed=\""
               + QByteArray::number(900 - i * 800 / users) + "\" avg_speed=\""
               + QByteArray::number(850 - i * 800 / users) + "\" avg_errors=\"" + QByteArray::number(i % 7) + ","
               + QByteArray::number(10 + i % 90) + "\" count=\"" + QByteArray::number(1 + i % 3000) + "\"/>\n";
    }
    return xml + "</top>\n";
}

void BM_ShowTopOfManyUsers(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString replyFile = dir.filePath("Obychnyi.xml");
    QFile file(replyFile);
    file.open(QIODevice::WriteOnly);
    file.write(topReply(int(state.range(0))));
    file.close();
    fakes::FakePlatform fake;
    const Guard guard(fake.prompts, fake.termination);
    TopWindow window(guard);
    const QString own = QStringLiteral("racer_%1").arg(state.range(0) / 2);
    for (auto _ : state) {
        const TopTable table = TopTable::FromReply(LoadReply(replyFile), own, guard);
        window.fillTop(table, table.Banner(QStringLiteral("Обычный")));
        window.show();
        QApplication::processEvents();
        state.PauseTiming();
        window.done(0);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ShowTopOfManyUsers)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
