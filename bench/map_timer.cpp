// SPDX-License-Identifier: MIT
// Starts a program and reports the milliseconds from its start to the mapping
// of its first top-level window, then its peak resident memory.
//
//   map_timer [--settle MS] [--timeout MS] -- program [arguments...]
//
// Prints one line "<milliseconds> <CPU milliseconds> <peak kB>" and ends the
// program. The CPU time is what the process's threads had run when the window
// was mapped; unlike the wall time it hardly depends on the machine's load. The watch on
// the root window is set up before the fork, so no map can be missed; the time
// is taken when the server's MapNotify arrives, before any further round trip.
// A window manager reparents the client into a frame, so a mapped window counts
// when it or a window below it carries _NET_WM_PID of the started process.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int settleMs = 500;
    int timeoutMs = 30000;
    char** command = nullptr;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--" && i + 1 < argc) {
            options.command = argv + i + 1;
            return true;
        }
        if ((arg == "--settle" || arg == "--timeout") && i + 1 < argc) {
            (arg == "--settle" ? options.settleMs : options.timeoutMs) = std::atoi(argv[++i]);
            continue;
        }
        return false;
    }
    return false;
}

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(
            x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

bool CarriesPid(xcb_connection_t* x, xcb_window_t window, xcb_atom_t pidAtom, pid_t pid,
                int depth) {
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> property(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                               nullptr),
        free);
    if (property && xcb_get_property_value_length(property.get()) == 4 &&
        *static_cast<uint32_t*>(xcb_get_property_value(property.get())) ==
            static_cast<uint32_t>(pid)) {
        return true;
    }
    if (depth == 0) {
        return false;
    }
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr), free);
    if (!tree) {
        return false;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (CarriesPid(x, children[i], pidAtom, pid, depth - 1)) {
            return true;
        }
    }
    return false;
}

// VmHWM of a live process, in kB; 0 when it cannot be read.
long PeakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

// The CPU time all live threads of a process have run, from the scheduler's
// nanosecond accounting.
double CpuMilliseconds(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) {
        return 0;
    }
    double ns = 0;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        double running = 0;
        if (schedstat >> running) {
            ns += running;
        }
    }
    closedir(dir);
    return ns / 1e6;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Waits for the started process's window to be mapped and gives the time of
// the MapNotify and the CPU time used until then; false when the timeout passed or the process
// ended (then reaped, which exited reports).
bool WaitForMap(xcb_connection_t* x, pid_t pid, xcb_atom_t pidAtom, Clock::time_point deadline,
                Clock::time_point& mappedAt, double& cpuMs, bool& exited) {
    const int fd = xcb_get_file_descriptor(x);
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const Clock::time_point now = Clock::now();
            const bool map = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            const auto* notify = reinterpret_cast<xcb_map_notify_event_t*>(event);
            const bool candidate = map && !notify->override_redirect;
            const xcb_window_t window = notify->window;
            free(event);
            if (candidate && CarriesPid(x, window, pidAtom, pid, 2)) {
                mappedAt = now;
                cpuMs = CpuMilliseconds(pid);
                return true;
            }
        }
        exited = waitpid(pid, nullptr, WNOHANG) == pid;
        if (exited || xcb_connection_has_error(x)) {
            return false;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd waiting{fd, POLLIN, 0};
        poll(&waiting, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: map_timer [--settle MS] [--timeout MS] -- program [args]\n");
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "map_timer: cannot open the display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t pidAtom = Atom(x, "_NET_WM_PID");
    xcb_flush(x);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // What the program prints is no part of the measurement.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(options.command[0], options.command);
        _exit(127);
    }
    Clock::time_point mappedAt;
    double cpuMs = 0;
    bool exited = false;
    if (!WaitForMap(x, pid, pidAtom, start + std::chrono::milliseconds(options.timeoutMs), mappedAt,
                    cpuMs, exited)) {
        std::fprintf(stderr, "map_timer: %s mapped no window\n", options.command[0]);
        if (!exited) {
            Stop(pid);
        }
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(options.settleMs));
    const long peakKb = PeakResidentKb(pid);
    Stop(pid);
    xcb_disconnect(x);
    const double ms = std::chrono::duration<double, std::milli>(mappedAt - start).count();
    std::printf("%.2f %.2f %ld\n", ms, cpuMs, peakKb);
    return 0;
}
