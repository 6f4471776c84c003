// A book loaded from a file: its bytes read as the file button reads them,
// tidied and cut into fragments. The fragments are the tidied text in order,
// each cut at most one separating space or line break away from the next, and
// none longer than one race takes. The first byte picks the fragment length.
#include "FuzzSupport.h"

#include "modes/BookText.h"
#include "modes/DictionaryTexts.h"
#include "util/TextDecoding.h"

#include <cstdlib>

using namespace tesmi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int minimum = 1 + data[0] * 4;
    const std::optional<QString> text = DecodeText(fuzz::bytes(data + 1, size - 1));
    if (!text)
        return 0;
    const QString prepared = PrepareBookText(*text);
    const QStringList fragments = CutBookFragments(prepared, minimum);
    qsizetype at = 0;
    for (const QString &fragment : fragments) {
        if (fragment.size() > kLongestRaceText || QStringView(prepared).mid(at, fragment.size()) != fragment)
            std::abort();
        at += fragment.size();
        if (at < prepared.size() && (prepared.at(at) == u' ' || prepared.at(at) == u'\n'))
            ++at;
    }
    if (!QStringView(prepared).mid(at).trimmed().isEmpty())
        std::abort();
    return 0;
}
