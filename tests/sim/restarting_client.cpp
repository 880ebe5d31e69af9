// Stands in for the client in tests of the demo launcher. "restart MS" does what the client
// does when it restarts itself: starts a detached copy of its own executable in the same folder
// and ends at once. The copy ("stay MS") runs MS milliseconds, then writes "successor-done" in
// its folder and ends.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char* argv[]) {
    if (argc != 3) return 2;
    const std::string mode = argv[1];
    if (mode == "stay") {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        std::ofstream("successor-done") << "done\n";
        return 0;
    }
    if (mode != "restart") return 2;
    char self[PATH_MAX] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 3;
    const pid_t child = ::fork();
    if (child < 0) return 4;
    if (child == 0) {
        // Detached: a session of its own, parented to whoever adopts orphans.
        ::setsid();
        if (::fork() != 0) ::_exit(0);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        char stay[] = "stay";
        char* args[] = {self, stay, argv[2], nullptr};
        ::execv(self, args);
        ::_exit(127);
    }
    return 0;
}
