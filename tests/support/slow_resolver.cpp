// Preloaded into the program: a resolver that holds every name but the loopback's, as a slow or
// unreachable name server does, until the test lets it go, and then fails it. The test names a FIFO in
// VANTO_SLOW_RESOLVER_GATE and holds it open for writing; a lookup waits until no writer is left.
#include <fcntl.h>
#include <netdb.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Reading a FIFO blocks while it has a writer and returns end-of-file once the last one has closed it.
void waitForTheGate(const char* node) {
    const char* gate = std::getenv("VANTO_SLOW_RESOLVER_GATE");
    if (!gate) return;
    const int fd = ::open(gate, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const std::string held = std::string("slow resolver: holding ") + node + "\n";
    [[maybe_unused]] const ssize_t said = ::write(STDERR_FILENO, held.data(), held.size());
    char byte;
    for (;;) {
        const ssize_t n = ::read(fd, &byte, 1);
        if (n > 0 || (n < 0 && errno == EINTR)) continue;
        break;
    }
    ::close(fd);
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char*, const addrinfo*, addrinfo**) {
    if (node && std::strcmp(node, "127.0.0.1") != 0 && std::strcmp(node, "localhost") != 0) waitForTheGate(node);
    return EAI_AGAIN;
}
