// Settings text through the INI reader: it must give its text back byte for byte, read values,
// and read back a value just set, whatever else the text holds.

#include "core/ini_document.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startQuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView text = fuzzView(data, size);
    IniDocument document(text);
    fuzzCheck(document.text() == text);
    document.value(u"Booth", u"Skin");
    document.value(u"", u"");
    const QString asText = QString::fromUtf8(text.first(std::min<qsizetype>(text.size(), 64)));
    IniDocument::isKeyName(asText);
    IniDocument::isValueText(asText);
    document.setValue(u"Booth", u"Skin", u"v1");
    fuzzCheck(document.value(u"Booth", u"Skin") == QByteArray("v1"));
    document.setValue(u" booth ", u"Other key", u"\"quoted\"");
    fuzzCheck(document.value(u"Booth", u"Skin") == QByteArray("v1"));
    fuzzCheck(document.value(u"BOOTH", u"other key") == QByteArray("quoted"));
    return 0;
}
