/*
 * Checks safeEntryPath, which turns an archive's entry name into a relative path with slashes or
 * gives no value, and liesInside, which tells whether a path is strictly below a folder. Both work
 * on strings here; no files are set up.
 */
#include "installer/entry_path.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryPath, KeepsPlainNamesWithSlashSeparators) {
    const struct {
        const char16_t* name;
        const char16_t* expected;
    } cases[] = {
        {u"Lumivex/lumivex", u"Lumivex/lumivex"},
        {u"Lumivex\\bz.html", u"Lumivex/bz.html"},
        {u"Lumivex/", u"Lumivex"},
        {u"a/./b", u"a/b"},
        {u"a//b", u"a/b"},
        {u"./a", u"a"},
        {u"..a/b..", u"..a/b.."}, // dots inside a name are not a parent step
        {u"...", u"..."},
        {u"图库/dzrfj.dll", u"图库/dzrfj.dll"},
        {u"ab:c", u"ab:c"}, // a colon after more than one letter is no drive
    };
    for (const auto& c : cases) {
        const auto path = safeEntryPath(QStringView(c.name));
        ASSERT_TRUE(path.has_value()) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(*path, QString::fromUtf16(c.expected));
    }
}

// A parent step is refused even where it would stay inside, as in "a/../b". Names such as "." and
// "//" are refused because no part is left once empty and dot parts are dropped.
TEST(EntryPath, RefusesNamesThatLeaveTheFolder) {
    const char16_t* refused[] = {
        u"",      u"../x",   u"..\\x", u"/abs",      u"\\abs",        u"\\\\host\\share\\x",
        u"C:\\x", u"c:x",    u"C:/x",  u"a/../../x", u"a\\..\\..\\x", u"a/..",
        u"..",    u"a/../b", u".",     u"./",        u"//",
    };
    for (const char16_t* name : refused)
        EXPECT_FALSE(safeEntryPath(QStringView(name)).has_value())
            << QString::fromUtf16(name).toStdString();
}

TEST(EntryPath, LiesInsideOnlyBelowTheFolder) {
    EXPECT_TRUE(liesInside("/t/folder", "/t/folder/a"));
    EXPECT_TRUE(liesInside("/t/folder/", "/t/folder/a/b"));
    EXPECT_FALSE(liesInside("/t/folder", "/t/folder"));
    // A bare prefix comparison would accept this one: "/t/folder2/a" starts with "/t/folder".
    EXPECT_FALSE(liesInside("/t/folder", "/t/folder2/a"));
    EXPECT_FALSE(liesInside("/t/folder", "/t/folder/../x"));
    EXPECT_FALSE(liesInside("/t/folder", "/etc/passwd"));
}

} // namespace
