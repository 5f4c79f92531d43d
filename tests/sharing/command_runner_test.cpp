/*
 * Runs real system programs through runCommand and checks the CommandResult: streams, exit code,
 * arguments, a program that cannot be found and output past the limit.
 */
#include <gtest/gtest.h>

#include "sharing/command_runner.h"

namespace {

TEST(RunCommand, FeedsStdinAndKeepsBothStreamsAndTheExitCode) {
    // sh only as the program under test here: the runner itself never goes through a shell.
    const CommandResult result =
        runCommand(QStringLiteral("sh"),
                   {QStringLiteral("-c"), QStringLiteral("cat; echo problem >&2; exit 3")},
                   "line one\nline two\n");
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.out, "line one\nline two\n");
    EXPECT_EQ(result.err, "problem\n");
}

TEST(RunCommand, ArgumentsReachTheProgramAsTheyAre) {
    // A shell would split, run or drop these values. printf repeats its format for every argument,
    // so the brackets show each one's bounds, the empty one as [].
    const QStringList args = {QStringLiteral("a b"), QStringLiteral("$(id)"), QStringLiteral("x;y"),
                              QStringLiteral("照相亭"), QString()};
    const CommandResult result =
        runCommand(QStringLiteral("printf"), QStringList{QStringLiteral("[%s]")} + args, {});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(result.out), QStringLiteral("[a b][$(id)][x;y][照相亭][]"));
}

TEST(RunCommand, AMissingProgramDoesNotStart) {
    const CommandResult result =
        runCommand(QStringLiteral("lumivex-no-such-program"), {}, "ignored");
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.exitCode, -1);
}

TEST(RunCommand, OutputIsKeptOnlyUpToTheLimit) {
    // head writes three times the limit and still exits with 0, so the surplus has to be read and
    // dropped; closing the pipe early would make head fail.
    const CommandResult result =
        runCommand(QStringLiteral("head"),
                   {QStringLiteral("-c"), QString::number(3 * kCommandOutputLimit),
                    QStringLiteral("/dev/zero")},
                   {});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.size(), kCommandOutputLimit);
}

} // namespace
