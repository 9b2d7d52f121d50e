#include "relay.hpp"

#include <algorithm>
#include <charconv>
#include <memory>

#include "answer_headers.hpp"
#include "events.hpp"
#include "http_client.hpp"
#include "served_model.hpp"
#include "tls_stream.hpp"
#include "upstream_stream.hpp"

namespace veyra::service {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kNever = Clock::time_point::max();
constexpr std::chrono::seconds kClientWriteTimeout{30};
constexpr std::chrono::seconds kCloseGrace{2};
// Upstream bytes asked for per read: small while chunks come one by one, as each open stream
// holds its buffer while it waits; a read that fills it doubles it for a backlog.
constexpr std::size_t kFirstReadBytes = 1024;
constexpr std::size_t kMaxReadBytes = 16 * 1024;
// Decoded body bytes taken from the parser at a time.
constexpr std::size_t kBodyBytes = 1024;

// What the relay, the client watcher and the watchdog share. A connection's coroutines all run
// on the thread of its io_context, so plain fields suffice.
struct RelayControl {
    RelayControl(net::any_io_executor executor, ClientStream& stream)
        : client(&stream), alarm(executor) {}

    UpstreamConnection* upstream = nullptr;
    ClientStream* client;
    bool finished = false;    // the reply is over; a closing client is expected now
    bool clientGone = false;  // the client left before the end
    bool watcherDone = false;
    net::steady_timer* wake = nullptr;

    // One timer per connection for every deadline: moving a deadline later costs nothing, and
    // the watchdog wakes only when one comes due or moves earlier than its alarm.
    net::steady_timer alarm;
    Clock::time_point alarmAt = kNever;
    Clock::time_point upstreamDeadline = kNever;
    Clock::time_point writeDeadline = kNever;
    Clock::time_point keepAliveAt = kNever;
    bool upstreamExpired = false;
    bool keepAliveDue = false;
    bool upstreamReading = false;
    bool over = false;

    void setUpstreamDeadline(Clock::time_point at) {
        upstreamDeadline = at;
        if (at < alarmAt) alarm.cancel();
    }
};

// Reads from the client while the reply streams: a close means the clinician stopped.
net::awaitable<void> watchClient(ClientStream& client, std::shared_ptr<RelayControl> control) {
    auto& socket = beast::get_lowest_layer(client).socket();
    char scratch[256];
    for (;;) {
        // Waiting on the socket rather than in a read holds no receive buffer while the reply
        // streams.
        if (!client.buffered()) {
            auto [waitError] = co_await socket.async_wait(tcp::socket::wait_read, awaitTuple);
            if (waitError) break;
        }
        auto [ec, n] = co_await client.async_read_some(net::buffer(scratch), awaitTuple);
        if (ec) break;
    }
    control->watcherDone = true;
    if (!control->finished) {
        control->clientGone = true;
        if (control->upstream != nullptr) control->upstream->cancel();
    }
    if (control->wake != nullptr) control->wake->cancel();
}

// Ends a stuck write to the client, ends an upstream that keeps silent too long, and asks the
// relay for a keep-alive comment when the page has heard nothing for a while.
net::awaitable<void> watchdog(std::shared_ptr<RelayControl> control) {
    while (!control->over) {
        control->alarmAt =
            std::min({control->upstreamDeadline, control->writeDeadline, control->keepAliveAt});
        control->alarm.expires_at(control->alarmAt);
        co_await control->alarm.async_wait(awaitTuple);
        if (control->over) break;
        auto now = Clock::now();
        beast::error_code ignored;
        if (control->writeDeadline <= now) {
            control->writeDeadline = kNever;
            beast::get_lowest_layer(*control->client).socket().cancel(ignored);
        } else if (control->upstreamDeadline <= now) {
            control->upstreamDeadline = kNever;
            control->upstreamExpired = true;
            if (control->upstream != nullptr) control->upstream->interrupt();
        } else if (control->keepAliveAt <= now) {
            control->keepAliveAt = kNever;  // set again by the next write
            control->keepAliveDue = true;
            if (control->upstreamReading && control->upstream != nullptr)
                control->upstream->interrupt();
        }
    }
}

enum class Read { data, expired, gone, closed, broken };

class Pump {
  public:
    Pump(ClientStream& client, ServiceState& state, std::shared_ptr<RelayControl> control,
         RequestRecord& record)
        : client_(client),
          state_(state),
          control_(std::move(control)),
          record_(record),
          chunks_(state.config.limits.maxUpstreamEventBytes) {}

    // false when the client is gone
    net::awaitable<bool> send(std::string_view text) {
        if (control_->clientGone) co_return false;
        if (text.empty()) co_return true;  // an empty chunk would end the body
        // One chunk framed in a buffer kept from write to write: one record, one system call.
        char size[20];
        auto [sizeEnd, sizeError] = std::to_chars(size, size + sizeof size, text.size(), 16);
        framed_.assign(size, sizeEnd);
        framed_ += "\r\n";
        framed_ += text;
        framed_ += "\r\n";
        control_->writeDeadline = Clock::now() + kClientWriteTimeout;
        auto [ec, n] = co_await net::async_write(client_, net::buffer(framed_), awaitTuple);
        control_->writeDeadline = kNever;
        control_->keepAliveAt = Clock::now() + state_.config.limits.keepAliveInterval;
        if (ec) {
            control_->clientGone = true;
            if (control_->upstream != nullptr) control_->upstream->cancel();
            co_return false;
        }
        co_return true;
    }

    net::awaitable<void> fail(const ReplyError& error, std::string pending = {}) {
        takeUsage();
        record_.outcome = "error:" + std::string(errorKindName(error.kind));
        pending += errorEvent(error);
        co_await send(pending);
    }

    net::awaitable<void> run(const ChatRequest& request,
                             std::expected<RouteChoice, ReplyError>& route) {
        if (!route) {
            // A named value: g++ 12 destroys a braced temporary in a co_await argument twice.
            ReplyError refusal = route.error();
            co_await fail(refusal);
            co_return;
        }
        const UpstreamInfo& info = *route->upstream;
        route_ = &*route;
        request_ = &request;
        record_.upstream = std::string(info.id);
        auto& limits = state_.config.limits;
        auto executor = co_await net::this_coro::executor;
        UpstreamConnection upstream(executor, state_.clientTls, state_.baseOf(info.id));
        upstream_ = &upstream;
        control_->upstream = &upstream;
        struct Detach {
            RelayControl& control;
            ~Detach() { control.upstream = nullptr; }
        } detach{*control_};

        if (auto ec = co_await upstream.connect(limits.connectTimeout)) {
            if (cancelled()) co_return;
            co_await fail(errorForFailure(info, Failure::unreachable));
            co_return;
        }
        if (cancelled()) co_return;

        auto upstreamRequestMessage =
            upstreamRequest(http::verb::post, upstream.base(), info.chatPath,
                            upstreamChatBody(request, route->model), &route->key, true);
        upstream.lowest().expires_after(limits.connectTimeout);
        auto [writeError, written] = co_await upstream.visit(
            [&](auto& s) { return http::async_write(s, upstreamRequestMessage, awaitTuple); });
        upstream.lowest().expires_never();
        if (writeError) {
            if (cancelled()) co_return;
            co_await fail(errorForFailure(info, Failure::unreachable));
            co_return;
        }
        control_->setUpstreamDeadline(Clock::now() + limits.firstByteTimeout);
        co_await relayAnswer(info);
    }

  private:
    bool cancelled() {
        if (control_->clientGone) record_.outcome = "cancelled";
        return control_->clientGone;
    }

    // One read from the upstream into buffer_, sending keep-alive comments while it waits.
    net::awaitable<Read> readMore() {
        for (;;) {
            if (control_->keepAliveDue) {
                control_->keepAliveDue = false;
                if (!co_await send(keepAliveComment())) co_return Read::gone;
            }
            control_->upstreamReading = true;
            auto [ec, n] = co_await upstream_->visit([&](auto& s) {
                return s.async_read_some(buffer_.prepare(readBytes_), awaitTuple);
            });
            if (n == readBytes_) readBytes_ = std::min(2 * n, kMaxReadBytes);
            control_->upstreamReading = false;
            buffer_.commit(n);
            if (control_->clientGone) co_return Read::gone;
            if (n > 0) co_return Read::data;
            if (control_->upstreamExpired) co_return Read::expired;
            if (!ec || (ec == net::error::operation_aborted && control_->keepAliveDue)) continue;
            if (ec == net::error::eof || ec == ssl::error::stream_truncated) co_return Read::closed;
            co_return Read::broken;
        }
    }

    net::awaitable<void> relayAnswer(const UpstreamInfo& info) {
        // Interim answers (100 Continue and the like) come before the real one.
        std::optional<http::response_parser<http::buffer_body>> parser;
        unsigned status = 0;
        for (parser.emplace();;) {
            beast::error_code ec;
            if (buffer_.size() > 0) buffer_.consume(parser->put(buffer_.data(), ec));
            if (ec && ec != http::error::need_more) {
                co_await fail(errorForFailure(info, Failure::brokeOff));
                co_return;
            }
            if (parser->is_header_done()) {
                status = parser->get().result_int();
                if (status >= 200) break;
                parser.emplace();
                continue;
            }
            auto got = co_await readMore();
            if (got == Read::data) continue;
            if (got == Read::gone) {
                record_.outcome = "cancelled";
                co_return;
            }
            co_await fail(errorForFailure(
                info, got == Read::expired ? Failure::slowStart : Failure::brokeOff));
            co_return;
        }
        if (status != 200) {
            record_.outcome = "upstream-status-" + std::to_string(status);
            auto error = errorForStatus(info, status);
            record_.outcome += ":" + std::string(errorKindName(error.kind));
            co_await send(errorEvent(error));
            co_return;
        }
        if (parser->is_done()) {  // a 200 without a body
            co_await fail(errorForFailure(info, Failure::brokeOff));
            co_return;
        }
        // Some upstreams answer a stream request with one plain completion.
        auto type = parser->get()[http::field::content_type];
        completion_ = type.size() >= 16 && beast::iequals(type.substr(0, 16), "application/json");
        parser->body_limit(boost::none);
        parser->eager(true);
        co_await relayBody(info, *parser);
    }

    net::awaitable<void> relayBody(const UpstreamInfo& info,
                                   http::response_parser<http::buffer_body>& parser) {
        auto& limits = state_.config.limits;
        bool gotData = false;
        bool grace = false;  // the reply finished; waiting briefly for its usage
        std::string out;
        char body[kBodyBytes];
        for (;;) {
            // Everything buffered is decoded and relayed before the next read, so a read that
            // ends inside a chunk-size line holds nothing back.
            beast::error_code ec;
            while (!parser.is_done() && buffer_.size() > 0) {
                parser.get().body().data = body;
                parser.get().body().size = sizeof body;
                auto used = parser.put(buffer_.data(), ec);
                buffer_.consume(used);
                std::size_t got = sizeof body - parser.get().body().size;
                if (got > 0) {
                    gotData = true;
                    auto end = take(std::string_view(body, got), out);
                    if (end == End::done) {
                        co_await finishReply(std::move(out));
                        co_return;
                    }
                    if (end == End::problem) {
                        co_await fail(errorForFailure(info, problem_), std::move(out));
                        co_return;
                    }
                }
                if (ec == http::error::need_buffer) ec = {};
                if (ec || (used == 0 && got == 0)) break;
            }
            if (ec == http::error::need_more) ec = {};
            if (ec) {
                co_await fail(errorForFailure(info, Failure::unreadable), std::move(out));
                co_return;
            }
            if (parser.is_done()) {
                if (completion_) {
                    co_await finishCompletion(info, std::move(out));
                } else if (chunks_.finished()) {
                    co_await finishReply(std::move(out));
                } else {
                    co_await fail(errorForFailure(info, Failure::brokeOff), std::move(out));
                }
                co_return;
            }
            if (!out.empty()) {
                bool sent = co_await send(out);
                out.clear();  // keeps its capacity for the next delta
                if (!sent) {
                    record_.outcome = "cancelled";
                    co_return;
                }
            }
            if (chunks_.finished() && !grace) {
                grace = true;
                control_->setUpstreamDeadline(Clock::now() + limits.finishGrace);
            }
            auto got = co_await readMore();
            if (got == Read::data) {
                if (gotData && !grace)
                    control_->setUpstreamDeadline(Clock::now() + limits.idleTimeout);
                continue;
            }
            if (got == Read::gone) {
                record_.outcome = "cancelled";
                co_return;
            }
            if (got == Read::closed) {
                parser.put_eof(ec);
                if (!ec && parser.is_done()) continue;  // a body that ends with the connection
            }
            if (chunks_.finished()) {
                co_await finishReply({});
                co_return;
            }
            Failure failure = Failure::brokeOff;
            if (got == Read::expired) failure = gotData ? Failure::stalled : Failure::slowStart;
            co_await fail(errorForFailure(info, failure));
            co_return;
        }
    }

    enum class End { more, done, problem };

    // Decodes one piece of the body into events appended to `out`.
    End take(std::string_view piece, std::string& out) {
        if (completion_) {
            if (completionBody_.size() + piece.size() >
                state_.config.limits.maxUpstreamEventBytes) {
                problem_ = Failure::unreadable;
                return End::problem;
            }
            completionBody_.append(piece);
            return End::more;
        }
        for (auto& item : chunks_.feed(piece)) {
            if (auto* delta = std::get_if<UpstreamDelta>(&item)) {
                appendDeltaEvent(out, delta->text);
            } else if (std::holds_alternative<UpstreamDone>(item)) {
                return End::done;
            } else {
                problem_ = std::get<UpstreamProblem>(item).failure;
                return End::problem;
            }
        }
        return End::more;
    }

    void takeUsage() {
        record_.inputTokens = replyUsage().inputTokens;
        record_.outputTokens = replyUsage().outputTokens;
    }
    const Usage& replyUsage() const { return completion_ ? completionUsage_ : chunks_.usage(); }

    // The keys an upstream could have been given, and so could echo back.
    std::vector<std::string_view> heldKeys() const {
        std::vector<std::string_view> keys{route_->key.view()};
        for (auto& [id, key] : state_.envKeys) keys.push_back(key.view());
        return keys;
    }

    // The end of a reply that finished: the filter's refusal, or "done".
    net::awaitable<void> finishReply(std::string pending) {
        if (auto held = chunks_.finish(); !held.empty()) appendDeltaEvent(pending, held);
        if (chunks_.filtered()) {
            co_await fail(errorForFailure(*route_->upstream, Failure::contentFiltered),
                          std::move(pending));
            co_return;
        }
        co_await finishDone(chunks_.servedModel(), std::move(pending));
    }

    net::awaitable<void> finishCompletion(const UpstreamInfo& info, std::string pending) {
        auto summary = summariseCompletion(completionBody_);
        if (!summary || !summary->hasChoice) {
            co_await fail(errorForFailure(info, Failure::unreadable), std::move(pending));
            co_return;
        }
        completionUsage_ = summary->usage;
        if (!summary->text.empty()) appendDeltaEvent(pending, summary->text);
        co_await finishDone(summary->model, std::move(pending));
    }

    net::awaitable<void> finishDone(std::string_view reportedModel, std::string pending) {
        takeUsage();
        DoneInfo done;
        done.servedModel = passableModelName(reportedModel, route_->model, heldKeys());
        done.provider = std::string(route_->upstream->id);
        done.requestId = request_->requestId.empty() ? record_.requestId : request_->requestId;
        done.credentialSource = route_->credentialSource;
        done.usage = replyUsage();
        record_.outcome = "done";
        pending += doneEvent(done);
        co_await send(pending);
    }

    ClientStream& client_;
    ServiceState& state_;
    std::shared_ptr<RelayControl> control_;
    RequestRecord& record_;
    const RouteChoice* route_ = nullptr;
    const ChatRequest* request_ = nullptr;
    UpstreamConnection* upstream_ = nullptr;
    beast::flat_buffer buffer_;
    std::size_t readBytes_ = kFirstReadBytes;
    std::string framed_;
    UpstreamStreamParser chunks_;
    bool completion_ = false;
    std::string completionBody_;
    Usage completionUsage_;
    Failure problem_ = Failure::unreadable;
};

}  // namespace

net::awaitable<void> streamReply(ClientStream& client, ServiceState& state,
                                 const ChatRequest& request,
                                 std::expected<RouteChoice, ReplyError> route,
                                 const std::optional<std::string>& allowOrigin,
                                 RequestRecord& record) {
    auto executor = co_await net::this_coro::executor;
    auto& socket = beast::get_lowest_layer(client);

    http::response<http::empty_body> head{http::status::ok, 11};
    head.set(http::field::content_type, "text/event-stream; charset=utf-8");
    setAnswerHeaders(head, allowOrigin);
    head.set("X-Accel-Buffering", "no");
    head.chunked(true);
    head.keep_alive(false);
    http::response_serializer<http::empty_body> serializer{head};
    socket.expires_after(kClientWriteTimeout);
    auto [headError, headBytes] = co_await http::async_write_header(client, serializer, awaitTuple);
    record.status = 200;
    if (headError) {
        record.outcome = "cancelled";
        co_return;
    }

    auto control = std::make_shared<RelayControl>(executor, client);
    control->keepAliveAt = Clock::now() + state.config.limits.keepAliveInterval;
    socket.expires_never();
    net::co_spawn(executor, watchClient(client, control), net::detached);
    net::co_spawn(executor, watchdog(control), net::detached);
    // Let the watcher start its read before the first write.
    co_await net::post(executor, net::use_awaitable);

    Pump pump(client, state, control, record);
    co_await pump.run(request, route);
    control->over = true;
    control->alarm.cancel();
    if (!control->clientGone) {
        socket.expires_after(kClientWriteTimeout);
        co_await net::async_write(client, http::make_chunk_last(), awaitTuple);
    }
    control->finished = true;

    // Half-close, then give the client a moment to close its side before the socket goes.
    beast::error_code ignored;
    socket.socket().shutdown(tcp::socket::shutdown_send, ignored);
    net::steady_timer wait(executor, kCloseGrace);
    control->wake = &wait;
    if (!control->watcherDone) co_await wait.async_wait(awaitTuple);
    socket.socket().close(ignored);
    // The watcher holds the stream until its aborted read completes.
    if (!control->watcherDone) {
        wait.expires_at(net::steady_timer::time_point::max());
        co_await wait.async_wait(awaitTuple);
    }
    control->wake = nullptr;
}

}  // namespace veyra::service
