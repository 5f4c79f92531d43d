/*
 * Turns the keyer's command line into options, an error message or a request for help. readAll
 * walks the arguments once and passes each option to readOption, which sets a flag or has value
 * take the following argument; all of them share the index next. The first failure stores its text
 * in result.error, and false travels back up to end the walk. Rules that span several arguments
 * wait for checkCombination, because options may come in any order.
 */
#include "keyer/keyer_options.h"

namespace {

// Holds the argument list by reference, so the list must outlive the parser. The options are
// gathered apart from the result, which receives them only after a full success.
struct Parser {
    const QStringList& arguments;
    qsizetype next = 0;
    KeyerArguments result;
    KeyerOptions options;
    QStringList positional;
    bool colourGiven = false;
    bool toleranceGiven = false;

    // Returns false every time, so a reader can record its error and stop in one return statement.
    bool fail(const QString& error) {
        result.error = error;
        return false;
    }

    // The value after the option at `next`; false (with the error set) when there is none.
    bool value(const QString& option, QString& out) {
        if (next + 1 >= arguments.size())
            return fail(QStringLiteral("选项 %1 缺少取值").arg(option));
        // Leaves next on the value, and the loop in readAll then steps past it. The value is not
        // inspected: in "--alpha --force" the file name is "--force".
        out = arguments[++next];
        return true;
    }

    bool readKey() {
        QString text;
        if (!value(QStringLiteral("--key"), text))
            return false;
        if (text == u"auto") {
            // Clears a colour from an earlier --key, so that the last one given wins.
            options.keyColour.reset();
            return true;
        }
        options.keyColour = parseHexColour(text);
        return options.keyColour
                   ? true
                   : fail(QStringLiteral("抠像颜色应为 auto 或六位十六进制 RRGGBB：%1").arg(text));
    }

    bool readColour() {
        QString text;
        if (!value(QStringLiteral("--colour"), text))
            return false;
        const std::optional<Colour> colour = parseHexColour(text);
        if (!colour)
            return fail(QStringLiteral("背景颜色应为六位十六进制 RRGGBB：%1").arg(text));
        options.plainColour = *colour;
        // Records that the option appeared, which the colour itself cannot show: asking for the
        // default white looks the same as not asking.
        colourGiven = true;
        return true;
    }

    bool readTolerance() {
        QString text;
        if (!value(QStringLiteral("--tolerance"), text))
            return false;
        bool ok = false;
        const int tolerance = text.toInt(&ok);
        // toInt clears ok for text that is not a whole number or does not fit an int; 0 and 101
        // convert but fall outside the range.
        if (!ok || tolerance < 1 || tolerance > 100)
            return fail(QStringLiteral("容差应为 1 到 100 的整数：%1").arg(text));
        options.tolerance = tolerance;
        toleranceGiven = true;
        return true;
    }

    // The plain flags reach the final return, while options with a value return their reader's own
    // result.
    bool readOption(const QString& option) {
        if (option == u"--batch")
            options.batch = true;
        else if (option == u"--exact")
            options.exact = true;
        else if (option == u"--force")
            options.force = true;
        else if (option == u"--key")
            return readKey();
        else if (option == u"--colour" || option == u"--color")
            return readColour();
        else if (option == u"--tolerance")
            return readTolerance();
        else if (option == u"--background")
            return value(option, options.backgroundFile);
        else if (option == u"--alpha")
            return value(option, options.alphaPath);
        else
            return fail(QStringLiteral("未知选项：%1").arg(option));
        return true;
    }

    bool readAll() {
        bool optionsEnded = false;
        for (; next < arguments.size(); ++next) {
            const QString& argument = arguments[next];
            // Help ends the walk at once, so later arguments are not read and the combination is
            // not checked. A mistake in an earlier argument is still reported instead.
            if (!optionsEnded && (argument == u"-h" || argument == u"--help")) {
                result.helpRequested = true;
                return true;
            }
            if (!optionsEnded && argument == u"--") {
                // From here on each argument is positional, so a file whose name begins with two
                // dashes can be given.
                optionsEnded = true;
            } else if (!optionsEnded && argument.startsWith(u"--")) {
                if (!readOption(argument))
                    return false;
            } else {
                // Other arguments with a single dash land here as well: "-k" counts as a file
                // name.
                positional.append(argument);
            }
        }
        return checkCombination();
    }

    bool checkCombination() {
        if (colourGiven && !options.backgroundFile.isEmpty())
            return fail(QStringLiteral("--background 与 --colour 只能选一个"));
        if (positional.size() != 2)
            return fail(options.batch ? QStringLiteral("需要输入文件夹和输出文件夹两个参数")
                                      : QStringLiteral("需要输入图片和输出图片两个参数"));
        // A string that was never set is null, so an absent option passes, while an empty but
        // non-null name is refused.
        for (const QString* path : {&options.backgroundFile, &options.alphaPath})
            if (!path->isNull() && path->isEmpty())
                return fail(QStringLiteral("文件名不能为空"));
        if (positional[0].isEmpty() || positional[1].isEmpty())
            return fail(QStringLiteral("文件名不能为空"));
        options.input = positional[0];
        options.output = positional[1];
        return true;
    }
};

} // namespace

// Accepts six hexadecimal digits in either case, with or without one leading #; any other length
// gives no colour.
std::optional<Colour> parseHexColour(const QString& text) {
    const QString hex = text.startsWith(u'#') ? text.mid(1) : text;
    if (hex.size() != 6)
        return std::nullopt;
    // Checked character by character because toUInt in base 16 also takes a 0x prefix or a sign,
    // so "0x12AB" would pass the length test and convert.
    for (const QChar c : hex)
        if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
            return std::nullopt;
    // FF8000 splits into 255, 128 and 0.
    const uint value = hex.toUInt(nullptr, 16);
    return colourFromRgb(int(value >> 16), int((value >> 8) & 0xFF), int(value & 0xFF));
}

KeyerArguments parseKeyerArguments(const QStringList& arguments) {
    Parser parser{arguments};
    // readAll also returns true for help, hence the second test. After help or an error the result
    // keeps its default options.
    if (parser.readAll() && !parser.result.helpRequested)
        parser.result.options = parser.options;
    return parser.result;
}

// The defaults, the tolerance range and the JPEG quality are written out in this text, so a change
// to those values elsewhere must be repeated here.
QString keyerUsage() {
    return QStringLiteral(
        "用法：lumivex-key [--key auto|RRGGBB] [--background FILE | --colour RRGGBB]\n"
        "                  [--alpha FILE] [--exact] [--tolerance N] [--force] INPUT OUTPUT\n"
        "      lumivex-key --batch [同样的选项] IN_FOLDER OUT_FOLDER\n"
        "\n"
        "  --key auto|RRGGBB     背景幕的颜色；auto（默认）从照片中测出\n"
        "  --background FILE     新背景图片，放大到盖满照片并居中\n"
        "  --colour RRGGBB       纯色背景（默认白色 FFFFFF）\n"
        "  --alpha FILE          另存 8 位灰度蒙版 PNG（批量时为存放蒙版的文件夹）\n"
        "  --exact               用标准（容差方框）抠像，与照相馆标准模式逐字节相同\n"
        "  --tolerance N         容差 1 到 100（默认 85）\n"
        "  --force               覆盖已存在的输出文件\n"
        "\n"
        "输出格式由 OUTPUT 的扩展名决定：.jpg/.jpeg（质量 92）、.png、.bmp、.tif/.tiff、.gif。\n"
        "批量时处理 IN_FOLDER 中的每张图片（不含子文件夹），以原文件名写入 OUT_FOLDER。\n");
}
