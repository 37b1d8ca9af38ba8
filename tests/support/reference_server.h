#pragma once
// One interpreter for a reference script that a test asks once per case: tools/serve_reference.py
// loads the script (and mpmath, numpy, scipy) once, and each ask() runs it with new arguments,
// so that a shard pays one interpreter start for the script instead of one per case.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "ngspice_run.h"

#ifndef CALVERA_SERVE_REFERENCE
#error "the test binary defines CALVERA_SERVE_REFERENCE, the path of tools/serve_reference.py"
#endif

namespace calvera::testing {

// What one run gave: its exit status (-1 when the server failed or timed out) and its output.
struct reference_answer {
    int status = -1;
    std::string out;
};

class reference_server {
public:
    // `script` runs under Debian's interpreter; the server starts at the first ask().
    explicit reference_server(std::string script) : script_(std::move(script)) {}
    reference_server(const reference_server&) = delete;
    reference_server& operator=(const reference_server&) = delete;
    ~reference_server() { stop(); }

    // Runs the script with `args` (none holding a tab or a line break); its error stream goes to
    // the test's. A run that takes longer than run_timeout_ms ends the server (restarted at the
    // next ask) and answers status -1.
    reference_answer ask(const std::vector<std::string>& args) {
        reference_answer answer;
        if (pid_ <= 0 && !start()) return answer;
        std::string line;
        for (std::size_t i = 0; i < args.size(); ++i) line += (i == 0 ? "" : "\t") + args[i];
        line += '\n';
        if (!send(line)) {
            stop();
            return answer;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(run_timeout_ms);
        for (;;) {
            // The answer ends with a line "\x04 <status>".
            const std::size_t mark = pending_.find('\x04');
            if (mark != std::string::npos && (mark == 0 || pending_[mark - 1] == '\n')) {
                const std::size_t end = pending_.find('\n', mark);
                if (end != std::string::npos) {
                    answer.out = pending_.substr(0, mark);
                    answer.status = std::atoi(pending_.c_str() + mark + 1);
                    pending_.erase(0, end + 1);
                    return answer;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            pollfd p{from_, POLLIN, 0};
            const int ready = left.count() > 0 ? ::poll(&p, 1, static_cast<int>(left.count())) : 0;
            if (ready < 0 && errno == EINTR) continue;
            char buffer[65536];
            const ssize_t n = ready > 0 ? ::read(from_, buffer, sizeof buffer) : 0;
            if (n <= 0) {
                stop();
                return answer;
            }
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    // Writes the line; a server that has ended gives false, not SIGPIPE (blocked for the write
    // and taken back if it came).
    bool send(const std::string& line) {
        sigset_t pipe_signal, old;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_signal, &old);
        bool ok = true;
        for (std::size_t sent = 0; ok && sent < line.size();) {
            const ssize_t n = ::write(to_, line.data() + sent, line.size() - sent);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) sent += static_cast<std::size_t>(n);
        }
        if (!ok) {
            const timespec now{0, 0};
            sigtimedwait(&pipe_signal, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        return ok;
    }

    bool start() {
        // Close-on-exec, so that no other child keeps this server's input open.
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return false;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        const std::string python = "/usr/bin/python3";
        std::vector<char*> argv = {const_cast<char*>(python.c_str()), const_cast<char*>(CALVERA_SERVE_REFERENCE),
                                   const_cast<char*>(script_.c_str()), nullptr};
        const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        to_ = in[1];
        from_ = out[0];
        if (rc != 0) {
            pid_ = 0;
            stop();
            return false;
        }
        return true;
    }

    void stop() {
        if (to_ >= 0) ::close(to_);
        if (from_ >= 0) ::close(from_);
        to_ = from_ = -1;
        pending_.clear();
        if (pid_ > 0) {
            // End of input ends the server; one that does not end soon is killed (only the
            // child started here).
            int status = 0;
            for (int waited = 0; ::waitpid(pid_, &status, WNOHANG) == 0; waited += 10) {
                if (waited >= 5000) {
                    ::kill(pid_, SIGKILL);
                    ::waitpid(pid_, &status, 0);
                    break;
                }
                ::usleep(10000);
            }
        }
        pid_ = 0;
    }

    std::string script_;
    pid_t pid_ = 0;
    int to_ = -1, from_ = -1;
    std::string pending_;
};

}  // namespace calvera::testing
