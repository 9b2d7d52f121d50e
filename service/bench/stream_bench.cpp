// Load generator: many concurrent chat streams, through the service (HTTPS) or straight to the
// fake upstream (HTTP), timing each delta from the upstream's send stamp to its arrival here.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace veyra::service::bench {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using nlohmann::json;
constexpr auto tuple = net::as_tuple(net::use_awaitable);

struct Options {
    std::string target = "service";  // or "direct"
    unsigned short port = 0;
    std::string cert;
    std::string path = "/api/chat";
    int streams = 1000;
    int deltas = 200;
    int intervalMs = 10;
    int threads = 2;
};

// The first deltas of each stream share the machine with a thousand connection set-ups.
constexpr std::size_t kWarmUpDeltas = 20;

struct Totals {
    std::mutex mutex;
    std::vector<std::int64_t> latencies;
    std::vector<std::int64_t> settled;  // past each stream's first kWarmUpDeltas
    long events = 0;
    int completed = 0;
    int failed = 0;
};

std::int64_t nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

json requestBody(const Options& options) {
    json messages = json::array();
    messages.push_back({{"role", "user"},
                        {"content", "scenario:deltas:" + std::to_string(options.deltas) + ":" +
                                        std::to_string(options.intervalMs)}});
    if (options.target == "service") return {{"modelId", "gemini_eu"}, {"messages", messages}};
    return {{"model", "bench"}, {"messages", messages}, {"stream", true}};
}

// Returns false at the end of the reply.
bool takeBlock(const Options& options, std::string_view block, std::vector<std::int64_t>& out,
               bool& ok) {
    std::string_view name, data;
    while (!block.empty()) {
        auto nl = block.find('\n');
        auto line = block.substr(0, nl);
        block = nl == std::string_view::npos ? std::string_view{} : block.substr(nl + 1);
        if (line.starts_with("event: ")) name = line.substr(7);
        if (line.starts_with("data: ")) data = line.substr(6);
    }
    if (data.empty()) return true;
    if (options.target == "direct" && data == "[DONE]") {
        ok = true;
        return false;
    }
    if (options.target == "service" && name != "delta") {
        ok = name == "done";
        return false;
    }
    auto payload = json::parse(data, nullptr, false);
    std::string text;
    if (options.target == "service") {
        text = payload.value("text", "");
    } else if (payload.contains("choices") && !payload["choices"].empty()) {
        auto& delta = payload["choices"][0]["delta"];
        if (delta.contains("content") && delta["content"].is_string()) text = delta["content"];
    }
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0])))
        out.push_back(nowNanos() - std::stoll(text));
    return true;
}

template <class Stream>
net::awaitable<bool> exchange(Stream& stream, const Options& options, const std::string& body,
                              std::vector<std::int64_t>& latencies) {
    http::request<http::string_body> request{http::verb::post, options.path, 11};
    request.set(http::field::host, "127.0.0.1");
    request.set(http::field::content_type, "application/json");
    request.set(http::field::accept, "text/event-stream");
    if (options.target == "service") request.set("x-veyra-key-eden", "bench-key");
    request.body() = body;
    request.prepare_payload();
    auto [writeError, written] = co_await http::async_write(stream, request, tuple);
    if (writeError) co_return false;
    beast::flat_buffer buffer;
    http::response_parser<http::buffer_body> parser;
    parser.body_limit(boost::none);
    auto [headerError, headerBytes] =
        co_await http::async_read_header(stream, buffer, parser, tuple);
    if (headerError || parser.get().result_int() != 200) co_return false;
    std::string text;
    char chunk[16 * 1024];
    bool ok = false;
    while (!parser.is_done()) {
        parser.get().body().data = chunk;
        parser.get().body().size = sizeof chunk;
        auto [ec, n] = co_await http::async_read_some(stream, buffer, parser, tuple);
        if (ec == http::error::need_buffer) ec = {};
        text.append(chunk, sizeof chunk - parser.get().body().size);
        std::size_t start = 0;
        for (auto end = text.find("\n\n"); end != std::string::npos;
             end = text.find("\n\n", start)) {
            if (!takeBlock(options, std::string_view(text).substr(start, end - start), latencies,
                           ok))
                co_return ok;
            start = end + 2;
        }
        text.erase(0, start);
        if (ec) break;
    }
    co_return ok;
}

net::awaitable<void> oneStream(const Options& options, ssl::context& tls, Totals& totals) {
    auto executor = co_await net::this_coro::executor;
    std::vector<std::int64_t> latencies;
    latencies.reserve(static_cast<std::size_t>(options.deltas));
    tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), options.port);
    std::string body = requestBody(options).dump();
    bool ok = false;
    if (options.target == "service") {
        beast::ssl_stream<beast::tcp_stream> stream(executor, tls);
        auto [connectError] =
            co_await beast::get_lowest_layer(stream).async_connect(endpoint, tuple);
        if (!connectError) {
            auto [handshakeError] =
                co_await stream.async_handshake(ssl::stream_base::client, tuple);
            if (!handshakeError) ok = co_await exchange(stream, options, body, latencies);
        }
    } else {
        beast::tcp_stream stream(executor);
        auto [connectError] = co_await stream.async_connect(endpoint, tuple);
        if (!connectError) ok = co_await exchange(stream, options, body, latencies);
    }
    std::lock_guard lock(totals.mutex);
    totals.events += static_cast<long>(latencies.size());
    totals.latencies.insert(totals.latencies.end(), latencies.begin(), latencies.end());
    if (latencies.size() > kWarmUpDeltas)
        totals.settled.insert(totals.settled.end(),
                              latencies.begin() + static_cast<long>(kWarmUpDeltas),
                              latencies.end());
    (ok ? totals.completed : totals.failed) += 1;
}

double percentileMicros(std::vector<std::int64_t>& values, double p) {
    if (values.empty()) return 0;
    auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(index), values.end());
    return static_cast<double>(values[index]) / 1000.0;
}

struct Figures {
    int completed = 0;
    int failed = 0;
    double eventsPerSecond = 0;
    double p50 = 0;
    double p99 = 0;
    double settledP50 = 0;
    double settledP99 = 0;
};

// Each thread runs its own io_context with its share of the streams, so the client's threads
// never contend for one scheduler and the figures measure the server, not this process.
Figures load(const Options& options, ssl::context& tls) {
    std::vector<std::unique_ptr<net::io_context>> contexts;
    for (int i = 0; i < std::max(options.threads, 1); ++i)
        contexts.push_back(std::make_unique<net::io_context>(1));
    Totals totals;
    for (int i = 0; i < options.streams; ++i)
        net::co_spawn(*contexts[static_cast<std::size_t>(i) % contexts.size()],
                      oneStream(options, tls, totals), net::detached);
    auto started = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (std::size_t i = 1; i < contexts.size(); ++i)
        workers.emplace_back([context = contexts[i].get()] { context->run(); });
    contexts.front()->run();
    for (auto& w : workers) w.join();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return {totals.completed,
            totals.failed,
            static_cast<double>(totals.events) / seconds,
            percentileMicros(totals.latencies, 0.50),
            percentileMicros(totals.latencies, 0.99),
            percentileMicros(totals.settled, 0.50),
            percentileMicros(totals.settled, 0.99)};
}

void row(const char* name, double direct, double bare, double through, int precision = 0) {
    std::printf("%-28s%10.*f%14.*f%18.*f\n", name, precision, direct, precision, bare, precision,
                through);
}

// Runs the load straight to the upstream, through the bare relay and through the service, and
// prints them side by side.
int run(int argc, char** argv) {
    Options options;
    unsigned short directPort = 0, relayPort = 0, servicePort = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--direct-port")
            directPort = static_cast<unsigned short>(std::stoi(value));
        else if (flag == "--relay-port")
            relayPort = static_cast<unsigned short>(std::stoi(value));
        else if (flag == "--service-port")
            servicePort = static_cast<unsigned short>(std::stoi(value));
        else if (flag == "--cert")
            options.cert = value;
        else if (flag == "--streams")
            options.streams = std::stoi(value);
        else if (flag == "--deltas")
            options.deltas = std::stoi(value);
        else if (flag == "--interval-ms")
            options.intervalMs = std::stoi(value);
        else if (flag == "--threads")
            options.threads = std::stoi(value);
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    ssl::context tls(ssl::context::tls_client);
    tls.load_verify_file(options.cert);
    tls.set_verify_mode(ssl::verify_peer);

    Options direct = options;
    direct.target = "direct";
    direct.port = directPort;
    direct.path = "/v1/chat/completions";
    Options relayed = direct;
    relayed.port = relayPort;
    Options through = options;
    through.target = "service";
    through.port = servicePort;
    auto a = load(direct, tls);
    auto r = load(relayed, tls);
    auto b = load(through, tls);

    std::printf("load: %d concurrent streams x %d deltas, one delta every %d ms per stream\n",
                options.streams, options.deltas, options.intervalMs);
    std::printf("%-28s%10s%14s%18s\n", "", "direct", "bare relay", "through service");
    row("streams completed", a.completed, r.completed, b.completed);
    row("streams failed", a.failed, r.failed, b.failed);
    row("events per second", a.eventsPerSecond, r.eventsPerSecond, b.eventsPerSecond);
    row("delta latency p50 (ms)", a.p50 / 1000, r.p50 / 1000, b.p50 / 1000, 2);
    row("delta latency p99 (ms)", a.p99 / 1000, r.p99 / 1000, b.p99 / 1000, 2);
    std::printf("after each stream's first %zu deltas:\n", kWarmUpDeltas);
    row("  delta latency p50 (ms)", a.settledP50 / 1000, r.settledP50 / 1000, b.settledP50 / 1000,
        2);
    row("  delta latency p99 (ms)", a.settledP99 / 1000, r.settledP99 / 1000, b.settledP99 / 1000,
        2);
    std::printf("service added latency per delta: p50 %.2f ms, p99 %.2f ms\n",
                (b.p50 - a.p50) / 1000, (b.p99 - a.p99) / 1000);
    std::printf("service throughput ratio (through / direct): %.2f\n",
                a.eventsPerSecond > 0 ? b.eventsPerSecond / a.eventsPerSecond : 0.0);
    return a.failed == 0 && r.failed == 0 && b.failed == 0 ? 0 : 1;
}

}  // namespace veyra::service::bench

int main(int argc, char** argv) { return veyra::service::bench::run(argc, argv); }
