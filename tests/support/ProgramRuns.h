#pragma once
// Runs of a program built beside the tests, started as a user starts it, and waited for with a
// bound while the test's own event loop runs (so that the test can answer it meanwhile).
#include <QTest>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quillon {

// Starts Program in Folder with Arguments (their bytes as they are: a QString could not carry a
// CP932 name) and this process's environment, Environment's "NAME=value" entries in place of those
// of the same names; its process id, or -1 when it could not start.
inline pid_t StartProgram(const std::string& Program, const std::filesystem::path& Folder,
                          std::vector<std::string> Arguments, const std::vector<std::string>& Environment) {
    std::vector<std::string> env = Environment;
    const auto replaced = [&Environment](std::string_view entry) {
        for (const std::string& e : Environment)
            if (entry.starts_with(e.substr(0, e.find('=') + 1))) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!replaced(*e)) env.emplace_back(*e);
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = Program;
    argv.push_back(program.data());
    for (std::string& a : Arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addchdir_np(&actions, Folder.c_str());
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// Waits up to Ms milliseconds for the program Pid to end, this thread's event loop running: its
// exit status, or -1 when it ended by a signal or did not end in time (it is then killed).
inline int WaitForProgram(pid_t Pid, int Ms) {
    if (Pid < 0) return -1;
    int status = -1;
    if (QTest::qWaitFor([&] { return ::waitpid(Pid, &status, WNOHANG) == Pid; }, Ms))
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ::kill(Pid, SIGKILL);
    ::waitpid(Pid, &status, 0);
    return -1;
}

// Whether a socket listens at Path, as the kernel's table of local sockets says: the socket file
// appears when it is bound, a moment before it listens, and a start that connects in between is
// refused and takes the socket over.
inline bool IsListening(const std::string& Path) {
    constexpr unsigned long kAcceptsConnections = 0x10000; // the flag a listening socket carries
    std::ifstream table("/proc/net/unix");
    std::string line;
    std::getline(table, line); // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, refs, protocol, flags, type, state, inode, path;
        fields >> slot >> refs >> protocol >> flags >> type >> state >> inode >> path;
        if (path == Path && (std::stoul(flags, nullptr, 16) & kAcceptsConnections)) return true;
    }
    return false;
}

} // namespace quillon
