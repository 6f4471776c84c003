// The server's reading of request targets. Whatever text the program encodes
// arrives unchanged; whatever bytes a client sends as a target are read or
// refused as a bad request, never anything else.
#include "FuzzSupport.h"

#include "online/ServiceConventions.h"

#include "QueryDecoding.h"

#include <cstdlib>

using namespace tesmi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    try {
        server::DecodeTarget(input.toStdString());
    } catch (const server::BadRequest &) {
    }

    const QString text = QString::fromUtf8(input);
    const QByteArray target = "/TT/Chat/postMessage.php?login=abc_1&text=" + EncodeQueryText(text) + "&to=x";
    try {
        const server::DecodedTarget decoded = server::DecodeTarget(target.toStdString());
        if (decoded.value(QStringLiteral("text")) != text || decoded.value(QStringLiteral("to")) != "x"
            || decoded.path != "/TT/Chat/postMessage.php")
            std::abort();
    } catch (const server::BadRequest &) {
        std::abort();
    }
    return 0;
}
