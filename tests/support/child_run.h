#pragma once

// Runs the current test again in a child process of the same test program, alone, to watch what
// it costs or how it ends under a memory limit without risking the program running the tests.
//
//   TEST(Suite, Name) {
//       if (child_run::inChild()) {   // the child: the work, with its own checks
//           child_run::limitAddressSpace();
//           ...
//           return;
//       }
//       const child_run::Outcome run = child_run::runThisTest(headroomBytes);
//       EXPECT_TRUE(run.passed());
//       EXPECT_LT(run.peakBytes, ...);
//   }
//
// The child calls limitAddressSpace() where its limit should start, so a memory blow-up ends in
// failed allocations instead of eating the machine. AddressSanitizer
// reserves terabytes of address space for itself, so under it no limit is set: limited() says so.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace child_run {

inline constexpr char kVariable[] = "LUMIVEX_CHILD_RUN_LIMIT";

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// Whether the address-space limit can be used in this build.
inline bool limited() {
    return !kAddressSanitizer;
}

inline bool inChild() {
    return std::getenv(kVariable) != nullptr;
}

// The address space the process maps now, in bytes (the first field of /proc/self/statm).
inline std::uint64_t mappedBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    unsigned long long pages = 0;
    if (file) {
        if (std::fscanf(file, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(file);
    }
    return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// In the child: limits the address space to what it maps now plus the headroom the parent asked
// for, from here on (nothing under AddressSanitizer, or with no headroom asked).
inline void limitAddressSpace() {
    const char* value = std::getenv(kVariable);
    const std::uint64_t headroom = value ? std::strtoull(value, nullptr, 10) : 0;
    if (headroom == 0 || !limited())
        return;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return;
    limit.rlim_cur = mappedBytes() + headroom; // the soft limit alone, so it can be lifted
    setrlimit(RLIMIT_AS, &limit);
}

// Lifts the limit again (the soft limit back up to the hard one).
inline void liftAddressSpaceLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_AS, &limit);
    }
}

struct Outcome {
    bool started = false;
    bool exited = false;
    int exitCode = -1;
    int signal = 0;
    std::uint64_t peakBytes = 0; // the child's largest resident size

    bool passed() const { return started && exited && exitCode == 0; }
};

// Runs the test now running in a child process; `headroomBytes` is what limitAddressSpace()
// leaves the child above what it maps then (0: no limit).
inline Outcome runThisTest(std::uint64_t headroomBytes) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::string program(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", program.data(), program.size() - 1);
    Outcome outcome;
    if (length <= 0)
        return outcome;
    program.resize(static_cast<std::size_t>(length));
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    environment.push_back(std::string(kVariable) + "=" + std::to_string(headroomBytes));
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string repeat = "--gtest_repeat=1";
    std::vector<char*> argv{program.data(), const_cast<char*>(filter.c_str()), repeat.data(),
                            nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return outcome;
    outcome.started = true;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return outcome;
    outcome.peakBytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
    outcome.exited = WIFEXITED(status);
    outcome.exitCode = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

} // namespace child_run
