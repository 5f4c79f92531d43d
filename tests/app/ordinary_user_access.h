#pragma once

#include <sys/fsuid.h>
#include <sys/types.h>

// File permissions as an ordinary user meets them, also when the tests run as the superuser:
// while it lives, this thread's file accesses are checked as user "nobody" and group "nogroup".
class OrdinaryUserFileAccess {
public:
    OrdinaryUserFileAccess() : group_(setfsgid(kNobody)), user_(setfsuid(kNobody)) {}
    ~OrdinaryUserFileAccess() {
        setfsuid(user_);
        setfsgid(group_);
    }
    OrdinaryUserFileAccess(const OrdinaryUserFileAccess&) = delete;
    OrdinaryUserFileAccess& operator=(const OrdinaryUserFileAccess&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    int group_;
    int user_;
};
