// The least a relay can spend per delta on this machine: plain TCP on both sides, no TLS, no
// parsing, one epoll loop per thread, one read and one write per arrival. The stream bench sends
// its direct requests through it, so its processor time per delta is the floor beside the service.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Blocking descriptors under a level-triggered epoll: a read after readiness never waits, and a
// write of a small delta to a loopback socket goes out at once.
bool writeAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

int connectUpstream(unsigned short port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// One end of a relayed connection; its peer is the other end.
struct Link {
    int fd;
    Link* peer;
    bool closed = false;
};

void watch(int poller, Link* link) {
    epoll_event event{EPOLLIN, {.ptr = link}};
    ::epoll_ctl(poller, EPOLL_CTL_ADD, link->fd, &event);
}

void serve(int listener, unsigned short upstreamPort) {
    int poller = ::epoll_create1(0);
    epoll_event listen{EPOLLIN | EPOLLEXCLUSIVE, {.ptr = nullptr}};
    ::epoll_ctl(poller, EPOLL_CTL_ADD, listener, &listen);
    std::vector<epoll_event> events(256);
    std::vector<Link*> ended;
    char buffer[16 * 1024];
    for (;;) {
        int ready = ::epoll_wait(poller, events.data(), static_cast<int>(events.size()), -1);
        for (int i = 0; i < ready; ++i) {
            auto* link = static_cast<Link*>(events[i].data.ptr);
            if (link == nullptr) {
                int client = ::accept4(listener, nullptr, nullptr, 0);
                if (client < 0) continue;
                int upstream = connectUpstream(upstreamPort);
                if (upstream < 0) {
                    ::close(client);
                    continue;
                }
                int one = 1;
                ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                auto* a = new Link{client, nullptr};
                auto* b = new Link{upstream, a};
                a->peer = b;
                watch(poller, a);
                watch(poller, b);
                continue;
            }
            if (link->closed) continue;
            ssize_t n = ::read(link->fd, buffer, sizeof buffer);
            if (n <= 0 || !writeAll(link->peer->fd, buffer, n)) {
                for (Link* end : {link, link->peer}) {
                    ::close(end->fd);
                    end->closed = true;
                    ended.push_back(end);
                }
            }
        }
        // Freed only after the batch, which may still hold an event of a closed link.
        for (Link* end : ended) delete end;
        ended.clear();
    }
}

}  // namespace

int main(int argc, char** argv) {
    unsigned short upstreamPort = 0;
    unsigned threads = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--upstream-port")
            upstreamPort = static_cast<unsigned short>(std::atoi(argv[i + 1]));
        if (flag == "--threads") threads = static_cast<unsigned>(std::atoi(argv[i + 1]));
    }
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::fcntl(listener, F_SETFL, O_NONBLOCK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 4096) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("bare relay");
        return 1;
    }
    std::printf("bare relay listening on 127.0.0.1:%u\n", ntohs(address.sin_port));
    std::fflush(stdout);
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < threads; ++i) workers.emplace_back(serve, listener, upstreamPort);
    serve(listener, upstreamPort);
}
