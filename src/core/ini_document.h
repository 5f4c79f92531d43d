#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

// A profile-style INI text ("[section]" headers and "key=value" lines) kept as its original lines,
// so that setting one key leaves every other byte of the text as it was.
//
// As with the Windows profile functions, section and key names compare case-insensitively with the
// blanks (spaces, tabs) around them ignored, values read without the blanks around them and then
// without one pair of matching quotes (" or ') around what remains, only the first section of a
// name is used and the first line of a key in it wins. Values are written as given. Text is UTF-8
// (a leading byte order mark is skipped); lines that are neither headers nor key lines (comments
// starting with ';' or '#', garbage) are kept and otherwise ignored.
class IniDocument {
public:
    explicit IniDocument(QByteArrayView text);

    // Whether `key`, blanks around it ignored, can name a key line that reads back: not empty, no
    // '=' or line break, not starting like a header or a comment.
    static bool isKeyName(QStringView key);
    // Whether `value` fits on one line.
    static bool isValueText(QStringView value);

    // The value of `key` in `section`, blanks around it trimmed and then one pair of matching
    // quotes around it dropped; nullopt when there is none.
    std::optional<QByteArray> value(QStringView section, QStringView key) const;
    // Replaces the line of `key` in `section` by "key=value", or adds that line after the last key
    // of the section, adding "[section]" at the end of the text when the section is missing.
    // `key` must be a key name and `value` value text.
    void setValue(QStringView section, QStringView key, QStringView value);

    QByteArray text() const;

private:
    struct Location {
        std::optional<std::size_t> keyLine;
        std::optional<std::size_t> sectionEnd; // the section's header or last key line
    };

    Location locate(QStringView section, QStringView key) const;
    QByteArrayView lineText(std::size_t index) const;
    QByteArray lineBreak() const;
    void insertLine(std::size_t index, const QByteArray& text);

    std::vector<QByteArray> lines_; // each with its line break; the last may have none
};
