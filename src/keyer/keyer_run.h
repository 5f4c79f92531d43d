#pragma once

#include <cstdio>

#include <QStringList>

// Exit codes of lumivex-key.
inline constexpr int kKeyerSucceeded = 0;
inline constexpr int kKeyerFailed = 1;  // a picture could not be read, keyed or written
inline constexpr int kKeyerMisused = 2; // the command line was refused

// Runs lumivex-key on the arguments that follow the program's name: usage on `out`, messages and
// the batch progress on `err`, one line each.
int runKeyer(const QStringList& arguments, std::FILE* out, std::FILE* err);
