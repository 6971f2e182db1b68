/*
 * Takes a snapshot of the running process's identity, its port map directory and the stored
 * connection, so that the checks can work from plain data; root keeps its default.
 */
#include "engine/doctor/environment.h"

#include "engine/platform/settings.h"

#include <loggerlink/portmap.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace doctor {

Environment Environment::current() {
    Environment env;
    env.uid = ::getuid();
    env.gid = ::getgid();
    // A size of 0 asks only for the count. The second call can fail, so the list is then cut to
    // what came back.
    const int n = ::getgroups(0, nullptr);
    if (n > 0) {
        env.groups.resize(static_cast<std::size_t>(n));
        const int got = ::getgroups(n, env.groups.data());
        env.groups.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    if (const passwd* pw = ::getpwuid(env.uid); pw && pw->pw_name && *pw->pw_name)
        env.userName = pw->pw_name;
    else if (const char* user = std::getenv("USER"); user && *user)
        env.userName = user;
    else
        env.userName = std::to_string(env.uid);
    env.selfPid = ::getpid();
    env.portMapDir = loggerlink::PortMap::fromEnvironment().dir();
    env.connection.kind = settings::read(settings::kComKind);
    env.connection.portNumber = settings::read(settings::kComportNumber);
    return env;
}

}  // namespace doctor
