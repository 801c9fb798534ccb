// Preloaded into the program: a resolver that takes 20 s to fail every name but the loopback's, as a
// slow or unreachable name server does.
#include <netdb.h>
#include <unistd.h>

#include <cstring>

extern "C" int getaddrinfo(const char* node, const char*, const addrinfo*, addrinfo**) {
    if (node && std::strcmp(node, "127.0.0.1") != 0 && std::strcmp(node, "localhost") != 0) ::sleep(20);
    return EAI_AGAIN;
}
