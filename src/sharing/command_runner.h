#pragma once

#include <functional>

#include <QByteArray>
#include <QString>
#include <QStringList>

// How a program run went: whether it started at all, its exit code (-1 when it crashed or was
// stopped for taking too long) and what it wrote.
struct CommandResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool started = false;
};

// Runs a program with an argument list, feeding it stdinBytes; injectable so the callers can be
// tested without the real program.
using CommandRunner = std::function<CommandResult(const QString& program, const QStringList& args,
                                                  const QByteArray& stdinBytes)>;

inline constexpr int kCommandTimeoutMs = 20'000;
// The most of each output stream kept; the rest is read and dropped.
inline constexpr qsizetype kCommandOutputLimit = 1 << 20;

// The real runner: the program (looked up on PATH) started directly with the arguments, never
// through a shell, killed after kCommandTimeoutMs.
CommandResult runCommand(const QString& program, const QStringList& args,
                         const QByteArray& stdinBytes);
