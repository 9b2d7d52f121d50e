// A stand-in for an OpenAI-compatible provider or local runtime, on plain HTTP loopback.
// The last paragraph of the last user message picks the behaviour ("scenario:..."); GET /__stats
// tells what it saw.
#include <sys/resource.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace veyra::service::fake {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using nlohmann::json;
using namespace net::experimental::awaitable_operators;
constexpr auto tuple = net::as_tuple(net::use_awaitable);

// Counters are shared by every connection thread; the texts are guarded by the mutex.
struct Stats {
    std::atomic<int> chatRequests{0};
    std::atomic<int> cancelled{0};
    std::atomic<int> active{0};
    std::mutex mutex;
    std::string lastAuthorization;
    std::string lastModel;
    std::string lastPath;
    json lastBody;
};

struct Settings {
    std::vector<std::string> models{"gpt-oss:20b", "llama3.2:3b"};
    unsigned modelsStatus = 200;
};

Stats stats;
Settings settings;

std::string chunkJson(const json& payload) { return "data: " + payload.dump() + "\n\n"; }

json deltaChunk(const std::string& model, const std::string& text) {
    return {{"id", "chatcmpl-fake"},
            {"object", "chat.completion.chunk"},
            {"model", model},
            {"choices",
             json::array(
                 {{{"index", 0}, {"delta", {{"content", text}}}, {"finish_reason", nullptr}}})}};
}

json finishChunk(const std::string& model, const std::string& reason) {
    return {{"id", "chatcmpl-fake"},
            {"model", model},
            {"choices",
             json::array({{{"index", 0}, {"delta", json::object()}, {"finish_reason", reason}}})}};
}

json usageChunk(const std::string& model, int prompt, int completion) {
    return {{"id", "chatcmpl-fake"},
            {"model", model},
            {"choices", json::array()},
            {"usage",
             {{"prompt_tokens", prompt}, {"completion_tokens", completion}, {"cost", 0.00042}}}};
}

// JSON built outside coroutines: g++ 12 mishandles braced literals inside them.
json statsJson() {
    std::lock_guard lock(stats.mutex);
    return {{"chatRequests", stats.chatRequests.load()},
            {"cancelled", stats.cancelled.load()},
            {"active", stats.active.load()},
            {"lastAuthorization", stats.lastAuthorization},
            {"lastModel", stats.lastModel},
            {"lastPath", stats.lastPath},
            {"lastBody", stats.lastBody}};
}

json modelsJson() {
    json data = json::array();
    for (auto& m : settings.models) data.push_back({{"id", m}, {"object", "model"}});
    return {{"object", "list"}, {"data", data}};
}

json errorJson(const std::string& message) { return {{"error", {{"message", message}}}}; }

json completionJson(const std::string& served) {
    return {{"model", served},
            {"choices", json::array({{{"message", {{"role", "assistant"}, {"content", "ok"}}}}})},
            {"usage", {{"prompt_tokens", 4}, {"completion_tokens", 1}}}};
}

void remember(const std::string& authorization, const std::string& path, const json& body,
              const std::string& model) {
    std::lock_guard lock(stats.mutex);
    stats.lastAuthorization = authorization;
    stats.lastPath = path;
    stats.lastBody = body.is_discarded() ? json() : body;
    stats.lastModel = model;
}

std::string lastUserText(const json& body) {
    std::string text;
    if (body.contains("messages") && body["messages"].is_array())
        for (auto& m : body["messages"])
            if (m.is_object() && m.value("role", "") == "user" && m.contains("content") &&
                m["content"].is_string())
                text = m["content"].get<std::string>();
    return text;
}

std::string lastParagraph(const std::string& text) {
    const auto gap = text.rfind("\n\n");
    return gap == std::string::npos ? text : text.substr(gap + 2);
}

// Waits for the peer to close (or the time to pass); true when it closed.
net::awaitable<bool> waitForClose(tcp::socket& socket, std::chrono::milliseconds limit) {
    net::steady_timer timer(co_await net::this_coro::executor, limit);
    char scratch[256];
    for (;;) {
        auto result = co_await (socket.async_read_some(net::buffer(scratch), tuple) ||
                                timer.async_wait(tuple));
        if (result.index() == 1) co_return false;
        auto [ec, n] = std::get<0>(result);
        if (ec) co_return true;
    }
}

class Exchange {
  public:
    Exchange(tcp::socket& socket) : socket_(socket) {}

    net::awaitable<bool> head() {
        http::response<http::empty_body> response{http::status::ok, 11};
        response.set(http::field::content_type, "text/event-stream");
        response.chunked(true);
        response.keep_alive(false);
        http::response_serializer<http::empty_body> serializer{response};
        auto [ec, n] = co_await http::async_write_header(socket_, serializer, tuple);
        co_return !ec;
    }
    net::awaitable<bool> send(const std::string& text) {
        auto [ec, n] =
            co_await net::async_write(socket_, http::make_chunk(net::buffer(text)), tuple);
        co_return !ec;
    }
    // Bytes as they stand, for framing a well-behaved server would not send.
    net::awaitable<bool> raw(const std::string& bytes) {
        auto [ec, n] = co_await net::async_write(socket_, net::buffer(bytes), tuple);
        co_return !ec;
    }
    net::awaitable<void> end() {
        co_await net::async_write(socket_, http::make_chunk_last(), tuple);
    }

  private:
    tcp::socket& socket_;
};

net::awaitable<void> writeJson(tcp::socket& socket, unsigned status, const json& body) {
    http::response<http::string_body> response{static_cast<http::status>(status), 11};
    response.set(http::field::content_type, "application/json");
    response.body() = body.dump();
    response.keep_alive(false);
    response.prepare_payload();
    co_await http::async_write(socket, response, tuple);
}

net::awaitable<void> writeText(tcp::socket& socket, unsigned status, std::string text) {
    http::response<http::string_body> response{static_cast<http::status>(status), 11};
    response.body() = std::move(text);
    response.keep_alive(false);
    response.prepare_payload();
    co_await http::async_write(socket, response, tuple);
}

std::int64_t monotonicNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The words of a text, each with the spaces around it, as a provider streams its tokens.
std::vector<std::string> wordsOf(const std::string& text) {
    const auto space = [&](std::size_t at) {
        return std::isspace(static_cast<unsigned char>(text[at])) != 0;
    };
    std::vector<std::string> words;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at;
        while (end < text.size() && space(end)) ++end;
        while (end < text.size() && !space(end)) ++end;
        while (end < text.size() && space(end)) ++end;
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// count deltas, one an interval, each made at its send time; then the reply's end and its usage.
template <typename Piece>
net::awaitable<void> paceDeltas(Exchange& out, const std::string& model, int count, int interval,
                                Piece piece) {
    net::steady_timer timer(co_await net::this_coro::executor);
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        if (interval > 0) {
            next += std::chrono::milliseconds(interval);
            timer.expires_at(next);
            co_await timer.async_wait(tuple);
        }
        if (!co_await out.send(chunkJson(deltaChunk(model, piece(i))))) co_return;
    }
    co_await out.send(chunkJson(finishChunk(model, "stop")) +
                      chunkJson(usageChunk(model, 10, count)) + "data: [DONE]\n\n");
    co_await out.end();
}

net::awaitable<void> streamScenario(tcp::socket& socket, const std::string& scenario,
                                    const std::string& model) {
    auto executor = co_await net::this_coro::executor;
    Exchange out(socket);
    if (scenario == "slow-first") {
        if (co_await waitForClose(socket, std::chrono::seconds(30))) ++stats.cancelled;
        co_return;
    }
    if (scenario == "continue") {
        http::response<http::empty_body> interim{http::status::continue_, 11};
        co_await http::async_write(socket, interim, tuple);
    }
    if (!co_await out.head()) co_return;
    if (scenario == "fragment") {
        // A whole chunk, then only the first digit of the next chunk-size line.
        std::string event = chunkJson(deltaChunk(model, "Hel"));
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", event.size());
        co_await out.raw(size + event + "\r\n1");
        if (co_await waitForClose(socket, std::chrono::seconds(30))) ++stats.cancelled;
        co_return;
    }
    if (scenario == "reasoning-first") {
        // Only reasoning for a while, as thinking models send it, then the answer.
        for (int i = 0; i < 8; ++i) {
            json chunk = deltaChunk(model, "");
            chunk["choices"][0]["delta"] = {{"reasoning_content", "step " + std::to_string(i)}};
            if (!co_await out.send(chunkJson(chunk))) co_return;
            net::steady_timer pause(executor, std::chrono::milliseconds(100));
            co_await pause.async_wait(tuple);
        }
        co_await out.send(chunkJson(deltaChunk(model, "<think>more</think>\n\nAnswer")) +
                          chunkJson(finishChunk(model, "stop")) + "data: [DONE]\n\n");
        co_await out.end();
        co_return;
    }
    if (scenario == "parts") {
        json chunk = deltaChunk(model, "");
        chunk["choices"][0]["delta"]["content"] =
            json::array({{{"type", "thinking"}, {"thinking", "hmm"}},
                         {{"type", "text"}, {"text", "Hel"}},
                         {{"type", "text"}, {"text", "lo"}}});
        co_await out.send(chunkJson(chunk) + chunkJson(finishChunk(model, "stop")) +
                          "data: [DONE]\n\n");
        co_await out.end();
        co_return;
    }
    if (scenario.starts_with("deltas:")) {
        // deltas:<count>:<interval ms>; each delta carries its send time for latency figures.
        int count = 0, interval = 0;
        std::sscanf(scenario.c_str(), "deltas:%d:%d", &count, &interval);
        co_await paceDeltas(out, model, count, interval,
                            [](int) { return std::to_string(monotonicNanos()) + " "; });
        co_return;
    }
    if (scenario.starts_with("text:")) {
        // text:<interval ms>:<file>: the file's text, one word a delta.
        int interval = 0, used = 0;
        std::sscanf(scenario.c_str(), "text:%d:%n", &interval, &used);
        const auto words = wordsOf(readWhole(scenario.substr(static_cast<std::size_t>(used))));
        co_await paceDeltas(out, model, static_cast<int>(words.size()), interval,
                            [&](int i) { return words[static_cast<std::size_t>(i)]; });
        co_return;
    }
    if (!co_await out.send(chunkJson(deltaChunk(model, "Hel")))) co_return;
    if (scenario == "close-mid") {
        beast::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
        co_return;
    }
    if (scenario == "hold" || scenario == "slow-idle") {
        if (co_await waitForClose(socket, std::chrono::seconds(30))) ++stats.cancelled;
        co_return;
    }
    if (scenario == "malformed") {
        co_await out.send("data: {\"choices\": [ oops\n\n");
        co_await out.end();
        co_return;
    }
    if (scenario == "provider-error") {
        co_await out.send(chunkJson(errorJson("upstream overloaded")));
        co_await out.end();
        co_return;
    }
    if (scenario == "content-filter") {
        co_await out.send(chunkJson(finishChunk(model, "content_filter")) +
                          chunkJson(usageChunk(model, 7, 1)) + "data: [DONE]\n\n");
        co_await out.end();
        co_return;
    }
    // CR LF line ends and comment lines, as some providers send them.
    co_await out.send(": processing\r\n\r\ndata: " + deltaChunk(model, "lo").dump() + "\r\n\r\n");
    co_await out.send(chunkJson(deltaChunk(model, " there")));
    co_await out.send(chunkJson(finishChunk(model, "stop")));
    if (scenario == "no-done-marker") {
        co_await out.end();
        co_return;
    }
    if (scenario == "finished-hold") {
        // Finished and billed, but neither the marker nor the end of the body follows.
        co_await out.send(chunkJson(usageChunk(model, 12, 3)));
        if (co_await waitForClose(socket, std::chrono::seconds(30))) ++stats.cancelled;
        co_return;
    }
    co_await out.send(chunkJson(usageChunk(model, 12, 3)) + "data: [DONE]\n\n");
    co_await out.end();
}

// replay:<piece bytes, 0 for whole>:<status>:<file>: the file as the body, each piece a chunk of
// its own written on its own.
net::awaitable<void> replay(tcp::socket& socket, const std::string& recipe) {
    std::size_t piece = 0;
    unsigned status = 200;
    int used = 0;
    std::sscanf(recipe.c_str(), "%zu:%u:%n", &piece, &status, &used);
    std::string path = recipe.substr(static_cast<std::size_t>(used));
    std::string body = readWhole(path);
    http::response<http::empty_body> head{static_cast<http::status>(status), 11};
    head.set(http::field::content_type,
             path.ends_with(".json") ? "application/json" : "text/event-stream");
    head.chunked(true);
    head.keep_alive(false);
    http::response_serializer<http::empty_body> serializer{head};
    auto [ec, n] = co_await http::async_write_header(socket, serializer, tuple);
    if (ec) co_return;
    Exchange out(socket);
    if (piece == 0) piece = body.size();
    for (std::size_t at = 0; at < body.size(); at += piece)
        if (!co_await out.send(body.substr(at, piece))) co_return;
    co_await out.end();
}

net::awaitable<void> session(tcp::socket socket) {
    beast::flat_buffer buffer;
    http::request<http::string_body> request;
    auto [ec, n] = co_await http::async_read(socket, buffer, request, tuple);
    if (ec) co_return;
    std::string target(request.target());
    if (request.method() == http::verb::get && target == "/__stats") {
        co_await writeJson(socket, 200, statsJson());
        co_return;
    }
    if (request.method() == http::verb::get && target.ends_with("/models")) {
        if (settings.modelsStatus != 200)
            co_await writeJson(socket, settings.modelsStatus, errorJson("broken"));
        else
            co_await writeJson(socket, 200, modelsJson());
        co_return;
    }
    if (request.method() != http::verb::post || !target.ends_with("/chat/completions")) {
        co_await writeJson(socket, 404, errorJson("not found"));
        co_return;
    }
    json body = json::parse(request.body(), nullptr, false);
    ++stats.chatRequests;
    std::string authorization(request[http::field::authorization]);
    std::string model = body.is_object() ? body.value("model", "") : "";
    remember(authorization, target, body, model);
    std::string served = "fake-" + model;

    if (authorization == "Bearer reject-me") {
        // Like some providers, the error text repeats the key it was given.
        co_await writeJson(socket, 401, errorJson("Incorrect API key provided: " + authorization));
        co_return;
    }
    // The page puts its persona block before the clinician's words, which end the message.
    std::string text = lastParagraph(lastUserText(body));
    std::string scenario = text.starts_with("scenario:") ? text.substr(9) : "";
    if (scenario.starts_with("status:")) {
        unsigned status = static_cast<unsigned>(std::stoul(scenario.substr(7)));
        co_await writeJson(socket, status, errorJson("failure for " + authorization));
        co_return;
    }
    if (scenario == "empty-body") {
        co_await writeText(socket, 200, "");
        co_return;
    }
    if (scenario.starts_with("replay:")) {
        co_await replay(socket, scenario.substr(7));
        co_return;
    }
    // Some upstreams echo the key they were given in the model field.
    if (authorization.find("echo") != std::string::npos) served = authorization.substr(7);
    // And some stream their answer though asked for one whole completion.
    bool streamsAnyway = authorization.find("streams-anyway") != std::string::npos;
    if (scenario == "plain-json" ||
        (!streamsAnyway && body.is_object() && body.value("stream", false) == false)) {
        co_await writeJson(socket, 200, completionJson(served));
        co_return;
    }
    ++stats.active;
    co_await streamScenario(socket, scenario, served);
    --stats.active;
}

// One io_context per thread, each connection on the next one in turn: a load of many streams
// must not measure contention on one shared scheduler.
using Contexts = std::vector<std::unique_ptr<net::io_context>>;

net::awaitable<void> acceptLoop(tcp::acceptor& acceptor, Contexts& contexts) {
    for (std::size_t turn = 0;; ++turn) {
        auto target = net::any_io_executor(contexts[turn % contexts.size()]->get_executor());
        auto [ec, socket] = co_await acceptor.async_accept(target, tuple);
        if (ec) {
            if (!acceptor.is_open()) co_return;
            continue;
        }
        socket.set_option(tcp::no_delay(true));
        auto home = socket.get_executor();
        net::co_spawn(home, session(std::move(socket)), net::detached);
    }
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

int run(int argc, char** argv) {
    unsigned short port = 0;
    int threads = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--port")
            port = static_cast<unsigned short>(std::stoul(value));
        else if (flag == "--models")
            settings.models = splitList(value);
        else if (flag == "--threads")
            threads = std::stoi(value);
        else if (flag == "--models-status")
            settings.modelsStatus = static_cast<unsigned>(std::stoul(value));
    }
    std::signal(SIGPIPE, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    Contexts contexts;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> guards;
    for (int i = 0; i < std::max(threads, 1); ++i) {
        contexts.push_back(std::make_unique<net::io_context>(1));
        guards.push_back(net::make_work_guard(*contexts.back()));
    }
    auto& io = *contexts.front();
    tcp::acceptor acceptor(io, tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    net::signal_set stop(io, SIGINT, SIGTERM);
    stop.async_wait([&](beast::error_code, int) {
        for (auto& context : contexts) context->stop();
    });
    net::co_spawn(io, acceptLoop(acceptor, contexts), net::detached);
    std::cout << "fake-upstream listening on 127.0.0.1:" << acceptor.local_endpoint().port()
              << std::endl;
    std::vector<std::thread> workers;
    for (std::size_t i = 1; i < contexts.size(); ++i)
        workers.emplace_back([context = contexts[i].get()] { context->run(); });
    io.run();
    for (auto& worker : workers) worker.join();
    return 0;
}

}  // namespace veyra::service::fake

int main(int argc, char** argv) { return veyra::service::fake::run(argc, argv); }
