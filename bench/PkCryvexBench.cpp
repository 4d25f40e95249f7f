// Packing and unpacking one order file through the packing library, timed, with the
// peak memory of the process. bench/pkcryvex.sh runs it beside the peer pipeline
// (gzip -9 | openssl enc -bf-ecb) on the same file and compares.
//
// Usage: pkcryvex_bench ORDERFILE KEYFILE LOGIN WORKDIR
// Prints one line: "pack <seconds> unpack <seconds> rss <KiB>".
#include <chrono>
#include <cstdio>
#include <pkcryvex/pkcryvex.h>
#include <string>
#include <sys/resource.h>

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: pkcryvex_bench ORDERFILE KEYFILE LOGIN WORKDIR\n");
        return 1;
    }
    std::string work = argv[4];
    CPkString keyFile = argv[2];
    try {
        CPkCryvex cryvex(true);
        auto start = std::chrono::steady_clock::now();
        if (!cryvex.Pack(argv[1], (work + "/order.vlt").c_str(), "", argv[3], keyFile))
            return 1;
        double pack = Seconds(start);
        start = std::chrono::steady_clock::now();
        if (!cryvex.Unpack((work + "/order.vlt").c_str(), (work + "/order.back").c_str(), argv[3], keyFile))
            return 1;
        double unpack = Seconds(start);
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("pack %.3f unpack %.3f rss %ld\n", pack, unpack, usage.ru_maxrss);
    } catch (CPkCryvexException* e) {
        CPkCryvexExceptionGuard guard(e);
        std::fprintf(stderr, "pkcryvex_bench: %s\n", e->Message());
        return 1;
    }
    return 0;
}
