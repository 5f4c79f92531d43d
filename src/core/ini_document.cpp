#include "core/ini_document.h"

#include <QString>

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

bool isBlank(QChar c) {
    return isBlank(c.unicode());
}

template <typename View> View trimmedBlanks(View text) {
    while (!text.isEmpty() && isBlank(text.front())) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && isBlank(text.back())) {
        text.chop(1);
    }
    return text;
}

bool sameName(QByteArrayView stored, QStringView name) {
    return QString::fromUtf8(stored).compare(name, Qt::CaseInsensitive) == 0;
}

// The name inside a "[name]" header line; nullopt for any other line.
std::optional<QByteArrayView> headerName(QByteArrayView line) {
    line = trimmedBlanks(line);
    const qsizetype end = line.indexOf(']');
    if (!line.startsWith('[') || end < 0) {
        return std::nullopt;
    }
    return trimmedBlanks(line.sliced(1, end - 1));
}

bool startsLikeHeaderOrComment(QByteArrayView text) {
    return text.startsWith('[') || text.startsWith(';') || text.startsWith('#');
}

struct KeyLine {
    QByteArrayView key;
    QByteArrayView value;
};

// The trimmed key and value of a "key=value" line; nullopt for any other line.
std::optional<KeyLine> keyLine(QByteArrayView line) {
    line = trimmedBlanks(line);
    const qsizetype equals = line.indexOf('=');
    if (equals < 0 || startsLikeHeaderOrComment(line)) {
        return std::nullopt;
    }
    return KeyLine{trimmedBlanks(line.first(equals)), trimmedBlanks(line.sliced(equals + 1))};
}

// The value without one pair of matching quotes around it ("255" and '255' read 255); anything
// else, a lone or unmatched quote included, stays as it is.
QByteArrayView unquoted(QByteArrayView value) {
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return quoted ? value.sliced(1, value.size() - 2) : value;
}

} // namespace

IniDocument::IniDocument(QByteArrayView text) {
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        const qsizetype length = end < 0 ? text.size() : end + 1;
        lines_.push_back(text.first(length).toByteArray());
        text = text.sliced(length);
    }
}

bool IniDocument::isKeyName(QStringView key) {
    const QByteArray name = trimmedBlanks(key).toUtf8();
    return !name.isEmpty() && !name.contains('=') && isValueText(key) &&
           !startsLikeHeaderOrComment(name);
}

bool IniDocument::isValueText(QStringView value) {
    return !value.contains(u'\n') && !value.contains(u'\r');
}

std::optional<QByteArray> IniDocument::value(QStringView section, QStringView key) const {
    const Location found = locate(section, key);
    if (!found.keyLine) {
        return std::nullopt;
    }
    return unquoted(keyLine(lineText(*found.keyLine))->value).toByteArray();
}

void IniDocument::setValue(QStringView section, QStringView key, QStringView value) {
    const QByteArray entry = trimmedBlanks(key).toUtf8() + '=' + value.toUtf8();
    const Location found = locate(section, key);
    if (found.keyLine) {
        QByteArray& line = lines_[*found.keyLine];
        const QByteArrayView old = lineText(*found.keyLine);
        line.replace(old.data() - line.constData(), old.size(), entry);
    } else if (found.sectionEnd) {
        insertLine(*found.sectionEnd + 1, entry);
    } else {
        insertLine(lines_.size(), '[' + trimmedBlanks(section).toUtf8() + ']');
        insertLine(lines_.size(), entry);
    }
}

QByteArray IniDocument::text() const {
    QByteArray text;
    for (const QByteArray& line : lines_) {
        text += line;
    }
    return text;
}

IniDocument::Location IniDocument::locate(QStringView section, QStringView key) const {
    section = trimmedBlanks(section);
    key = trimmedBlanks(key);
    Location found;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const QByteArrayView line = lineText(i);
        if (const auto name = headerName(line)) {
            if (found.sectionEnd) {
                break; // only the first section of the name counts
            }
            if (sameName(*name, section)) {
                found.sectionEnd = i;
            }
            continue;
        }
        const auto entry = found.sectionEnd ? keyLine(line) : std::nullopt;
        if (entry) {
            found.sectionEnd = i;
            if (sameName(entry->key, key)) {
                found.keyLine = i;
                break;
            }
        }
    }
    return found;
}

// The line without its line break (and, on the first line, without a byte order mark).
QByteArrayView IniDocument::lineText(std::size_t index) const {
    QByteArrayView line(lines_[index]);
    if (line.endsWith('\n')) {
        line.chop(1);
    }
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    if (index == 0 && line.startsWith("\xEF\xBB\xBF")) {
        line = line.sliced(3);
    }
    return line;
}

// New lines follow the text's own line breaks: CR LF when its first line break is one.
QByteArray IniDocument::lineBreak() const {
    for (const QByteArray& line : lines_) {
        if (line.endsWith('\n')) {
            return line.endsWith("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
        }
    }
    return QByteArrayLiteral("\n");
}

void IniDocument::insertLine(std::size_t index, const QByteArray& text) {
    const QByteArray lineBreak = this->lineBreak();
    if (index > 0 && !lines_[index - 1].endsWith('\n')) {
        // A last line cut after its CR only needs the LF: another CR would join its value.
        QByteArray& previous = lines_[index - 1];
        previous += previous.endsWith('\r') ? QByteArrayLiteral("\n") : lineBreak;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), text + lineBreak);
}
