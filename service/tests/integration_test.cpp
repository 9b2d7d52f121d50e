// The real service on loopback in front of the fake upstream, spoken to as the page speaks to it.
#include <gtest/gtest.h>

#include <filesystem>

#include "harness.hpp"

namespace veyra::service::testing {
namespace {

using nlohmann::json;

const std::string kOrigin = "veyra://localhost";
const std::string kKey = "sk-test-4f9a1c77e0";

json chatBody(const std::string& text, const std::string& model = "gemini_eu") {
    return {{"modelId", model},
            {"requestId", "req-test1"},
            {"messages",
             {{{"role", "system"}, {"content", "Be brief."}},
              {{"role", "user"}, {"content", text}, {"turnId", "turn-local-1"}}}}};
}

Headers pageHeaders(const std::string& key = kKey) {
    return {{"origin", kOrigin}, {"x-veyra-experience", "doctor"}, {"x-veyra-key-eden", key}};
}

std::string deltaText(const StreamResult& result) {
    std::string text;
    for (auto& e : result.events)
        if (e.name == "delta") text += e.data.value("text", "");
    return text;
}

class Service : public ::testing::Test {
  protected:
    void SetUp() override {
        stack = startStack({"--first-byte-timeout-ms", "700", "--idle-timeout-ms", "700",
                            "--lmstudio-program", "/nonexistent/lms"});
    }
    // A crash after the last answer would otherwise go unnoticed.
    void TearDown() override {
        if (stack.service) {
            EXPECT_FALSE(stack.service->died()) << "the service died; see its log";
        }
    }
    Stack stack;
};

TEST_F(Service, StreamsDeltasThenDoneWithUsage) {
    auto result = streamChat(stack.servicePort, chatBody("hello"), pageHeaders());
    EXPECT_EQ(result.head.status, 200u);
    EXPECT_EQ(result.head.headers["access-control-allow-origin"], kOrigin);
    EXPECT_TRUE(result.head.headers["content-type"].starts_with("text/event-stream"));
    ASSERT_EQ(result.events.size(), 4u);
    EXPECT_EQ(deltaText(result), "Hello there");
    auto& done = result.events.back();
    ASSERT_EQ(done.name, "done");
    EXPECT_EQ(done.data["servedModel"], "fake-vertex/gemini-3.5-flash");
    EXPECT_EQ(done.data["provider"], "eden");
    EXPECT_EQ(done.data["requestId"], "req-test1");
    EXPECT_EQ(done.data["credentialSource"], "caller-supplied");
    EXPECT_EQ(done.data["usage"],
              json::parse(R"({"inputTokens":12,"outputTokens":3,"costUsd":0.00042})"));

    auto seen = fakeStats(stack.fakePort);
    EXPECT_EQ(seen["lastPath"], "/v3/chat/completions");
    EXPECT_EQ(seen["lastAuthorization"], "Bearer " + kKey);
    EXPECT_EQ(seen["lastBody"]["model"], "vertex/gemini-3.5-flash");
    EXPECT_EQ(seen["lastBody"]["stream"], true);
    EXPECT_FALSE(seen["lastBody"]["messages"][1].contains("turnId"));
}

struct EndCase {
    std::string scenario;
    std::string kind;
    std::string reasonPart;
    std::string textBefore;
    std::string code = {};  // the marker beside the reason
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.scenario; }

class UpstreamEnd : public Service, public ::testing::WithParamInterface<EndCase> {};

TEST_P(UpstreamEnd, EndsInTheRightEvent) {
    auto& c = GetParam();
    auto result = streamChat(stack.servicePort, chatBody("scenario:" + c.scenario), pageHeaders());
    ASSERT_EQ(result.head.status, 200u);
    ASSERT_FALSE(result.events.empty());
    auto& last = result.events.back();
    ASSERT_EQ(last.name, "error") << last.data.dump();
    EXPECT_EQ(last.data["kind"], c.kind);
    auto reason = last.data.value("reason", "");
    EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << reason;
    EXPECT_EQ(last.data.value("code", ""), c.code);
    EXPECT_EQ(reason.find(kKey), std::string::npos)
        << "the upstream's echo of the key reached the page";
    EXPECT_EQ(deltaText(result), c.textBefore);
    EXPECT_EQ(result.head.headers["access-control-allow-origin"], kOrigin);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpstreamEnd,
    ::testing::Values(EndCase{"status:401", "refused", "did not accept the key", "",
                              "key-rejected"},
                      EndCase{"status:429", "rate-limited", "limiting requests", ""},
                      EndCase{"status:400", "bad-request", "could not accept this request", ""},
                      EndCase{"status:500", "failed", "HTTP 500", ""},
                      EndCase{"status:403", "refused", "refused this key access", ""},
                      EndCase{"status:404", "bad-request", "does not offer this model", ""},
                      EndCase{"malformed", "failed", "could not read", "Hel"},
                      EndCase{"close-mid", "failed", "closed the connection", "Hel"},
                      EndCase{"slow-first", "failed", "did not start answering", ""},
                      EndCase{"slow-idle", "failed", "stopped sending", "Hel"},
                      EndCase{"provider-error", "failed", "reported a problem", "Hel"},
                      EndCase{"content-filter", "refused", "declined", "Hel"},
                      EndCase{"empty-body", "failed", "closed the connection", ""}),
    [](const auto& info) {
        std::string name = info.param.scenario;
        for (auto& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

struct ReplyCase {
    std::string scenario;
    std::string text;
    std::optional<int> inputTokens;
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.scenario; }

class UpstreamReply : public Service, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(UpstreamReply, CompletesWithTheReplyText) {
    auto& c = GetParam();
    auto result = streamChat(stack.servicePort, chatBody("scenario:" + c.scenario), pageHeaders());
    ASSERT_FALSE(result.events.empty());
    auto& done = result.events.back();
    ASSERT_EQ(done.name, "done") << done.data.dump();
    EXPECT_EQ(deltaText(result), c.text);
    if (c.inputTokens) {
        EXPECT_EQ(done.data["usage"]["inputTokens"], *c.inputTokens);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpstreamReply,
    ::testing::Values(
        // An interim answer before the real one is skipped.
        ReplyCase{"continue", "Hello there", 12},
        // Finished and billed, then neither [DONE] nor the end of the body: done after a grace.
        ReplyCase{"finished-hold", "Hello there", 12}, ReplyCase{"parts", "Hello", std::nullopt},
        // One plain completion instead of a stream.
        ReplyCase{"plain-json", "ok", 4},
        // Reasoning first, then an inline reasoning block before the answer.
        ReplyCase{"reasoning-first", "Answer", std::nullopt}),
    [](const auto& info) {
        std::string name = info.param.scenario;
        for (auto& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(Service, TextBeforeASplitChunkSizeLineArrivesAtOnce) {
    // The upstream then pauses past the idle timeout: the text must not wait for it.
    auto result = streamChat(stack.servicePort, chatBody("scenario:fragment"), pageHeaders(), 1);
    ASSERT_EQ(result.events.size(), 1u);
    EXPECT_EQ(result.events[0].name, "delta") << result.events[0].data.dump();
    EXPECT_EQ(deltaText(result), "Hel");
}

TEST_F(Service, LocalModelThatIsNotThereIsNamedAsSuch) {
    auto result = streamChat(stack.servicePort, chatBody("scenario:status:404", "local_chat"),
                             {{"origin", kOrigin}});
    ASSERT_FALSE(result.events.empty());
    EXPECT_EQ(result.events.back().name, "error");
    EXPECT_NE(result.events.back().data.value("reason", "").find("does not have this model"),
              std::string::npos)
        << result.events.back().data.dump();
}

TEST_F(Service, UsageOfAFilteredReplyIsLogged) {
    auto result = streamChat(stack.servicePort, chatBody("scenario:content-filter"), pageHeaders());
    ASSERT_FALSE(result.events.empty());
    EXPECT_EQ(result.events.back().data["kind"], "refused");
    // The line is written once the connection has closed, after the page heard the refusal.
    waitUntil([&] { return readFile(stack.serviceLog).find(" outcome=") != std::string::npos; },
              std::chrono::seconds(5));
    auto log = readFile(stack.serviceLog);
    EXPECT_NE(log.find("outcome=error:refused"), std::string::npos) << log;
    EXPECT_NE(log.find("input_tokens=7 output_tokens=1"), std::string::npos) << log;
}

TEST(KeepAlive, CommentsReachThePageWhileTheUpstreamOnlyReasons) {
    auto stack = startStack({"--keep-alive-ms", "150"});
    auto result =
        streamChat(stack.servicePort, chatBody("scenario:reasoning-first"), pageHeaders());
    ASSERT_FALSE(result.events.empty());
    EXPECT_EQ(result.events.back().name, "done");
    EXPECT_EQ(deltaText(result), "Answer");
    EXPECT_GE(result.comments, 1u);
}

// An upstream that puts the key it was given into "model" must not hand it to the page.
TEST(EchoedKey, NeverReachesThePage) {
    struct Case {
        std::string name;
        std::vector<std::string> args;
        Headers headers;
        std::string key;
    };
    std::string envKey = "sk-echo-env-5d21aa";
    ::setenv("VEYRA_KEY_EDEN", envKey.c_str(), 1);
    for (auto& c : std::vector<Case>{
             {"caller-supplied", {}, pageHeaders("sk-echo-4f9a1c77e0"), "sk-echo-4f9a1c77e0"},
             {"server-env",
              {"--credential-source", "server-env"},
              {{"origin", kOrigin}},
              envKey}}) {
        auto stack = startStack(c.args);
        auto result = streamChat(stack.servicePort, chatBody("hello"), c.headers);
        ASSERT_FALSE(result.events.empty()) << c.name;
        auto& done = result.events.back();
        ASSERT_EQ(done.name, "done") << c.name << done.data.dump();
        EXPECT_EQ(done.data["servedModel"], "vertex/gemini-3.5-flash") << c.name;
        EXPECT_EQ(fakeStats(stack.fakePort)["lastAuthorization"], "Bearer " + c.key) << c.name;

        Headers testHeaders = c.headers;
        auto test = httpsRequest(stack.servicePort, "POST", "/api/chat?test=eden", testHeaders);
        EXPECT_EQ(test.json(), json::parse(R"({"ok":true,"model":"qwen/deepseek-v4-flash"})"))
            << c.name << test.body;
        EXPECT_EQ(test.body.find(c.key), std::string::npos) << c.name;
    }
    ::unsetenv("VEYRA_KEY_EDEN");
}

TEST_F(Service, UnframeableRequestsAreAnsweredWith400) {
    auto request = [](const std::string& extra) {
        return "POST /api/chat HTTP/1.1\r\nHost: 127.0.0.1\r\nOrigin: " + kOrigin +
               "\r\nContent-Type: application/json\r\n" + extra + "\r\n";
    };
    struct Case {
        std::string name;
        std::string bytes;
        unsigned status;
    };
    for (auto& c : std::vector<Case>{
             {"bad request line",
              "GET /api/chat?probe=1 HTTP/1.1 extra\r\nOrigin: " + kOrigin + "\r\n\r\n", 400},
             {"length and chunked",
              request("Content-Length: 5\r\nTransfer-Encoding: chunked\r\n") + "0\r\n\r\n", 400},
             {"negative length", request("Content-Length: -1\r\n"), 400},
             {"two lengths", request("Content-Length: 2\r\nContent-Length: 3\r\n") + "{}", 400},
             {"bad chunk", request("Transfer-Encoding: chunked\r\n") + "zz\r\n{}\r\n0\r\n\r\n",
              400},
             {"headers too large", request("X-Filler: " + std::string(20 * 1024, 'a') + "\r\n"),
              431}}) {
        auto answer = rawRequest(stack.servicePort, c.bytes);
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_EQ(answer.headers["access-control-allow-origin"], kOrigin) << c.name;
        EXPECT_TRUE(answer.json()["error"].is_string()) << c.name << answer.body;
    }
    EXPECT_EQ(fakeStats(stack.fakePort)["chatRequests"], 0);
}

TEST_F(Service, FinishedReplyWithoutDoneMarkerStillCompletes) {
    auto result = streamChat(stack.servicePort, chatBody("scenario:no-done-marker"), pageHeaders());
    ASSERT_FALSE(result.events.empty());
    EXPECT_EQ(result.events.back().name, "done");
    EXPECT_EQ(deltaText(result), "Hello there");
}

TEST_F(Service, ClientClosingMidStreamCancelsTheUpstreamRequest) {
    auto result = streamChat(stack.servicePort, chatBody("scenario:hold"), pageHeaders(), 1);
    ASSERT_EQ(result.events.size(), 1u);
    EXPECT_EQ(result.events[0].name, "delta");
    EXPECT_TRUE(waitUntil([&] { return fakeStats(stack.fakePort)["cancelled"] == 1; },
                          std::chrono::seconds(5)));
    EXPECT_EQ(fakeStats(stack.fakePort)["active"], 0);
}

TEST_F(Service, MissingKeyIsRefusedWithoutCallingTheUpstream) {
    auto result = streamChat(stack.servicePort, chatBody("hello"), {{"origin", kOrigin}});
    ASSERT_EQ(result.events.size(), 1u);
    EXPECT_EQ(result.events[0].name, "error");
    EXPECT_EQ(result.events[0].data["kind"], "refused");
    EXPECT_EQ(result.events[0].data["reason"],
              "Add your Eden AI key in Settings → Connections to use this model.");
    EXPECT_EQ(result.events[0].data["code"], "key-needed");
    EXPECT_EQ(fakeStats(stack.fakePort)["chatRequests"], 0);
    // The service must still be up after refusing, again and again.
    for (int i = 0; i < 3; ++i) {
        auto again = streamChat(stack.servicePort, chatBody("hello"), {{"origin", kOrigin}});
        ASSERT_EQ(again.events.size(), 1u);
        EXPECT_EQ(again.events[0].data["kind"], "refused");
    }
    EXPECT_EQ(
        httpsRequest(stack.servicePort, "GET", "/api/chat?probe=1", {{"origin", kOrigin}}).status,
        200u);
}

TEST_F(Service, PreflightAndCorsForAllowedAndRefusedOrigins) {
    auto allowed = httpsRequest(
        stack.servicePort, "OPTIONS", "/api/chat",
        {{"origin", kOrigin},
         {"access-control-request-method", "POST"},
         {"access-control-request-headers", "content-type,x-veyra-key-eden,x-veyra-experience"}});
    EXPECT_EQ(allowed.status, 204u);
    EXPECT_EQ(allowed.headers["access-control-allow-origin"], kOrigin);
    EXPECT_EQ(allowed.headers["access-control-allow-headers"],
              "content-type, x-veyra-key-eden, x-veyra-experience");
    EXPECT_NE(allowed.headers["access-control-allow-methods"].find("POST"), std::string::npos);

    auto refused = httpsRequest(
        stack.servicePort, "OPTIONS", "/api/chat",
        {{"origin", "https://elsewhere.example"}, {"access-control-request-method", "POST"}});
    EXPECT_EQ(refused.status, 403u);
    EXPECT_FALSE(refused.headers.contains("access-control-allow-origin"));

    auto chat = httpsRequest(stack.servicePort, "POST", "/api/chat",
                             {{"origin", "https://elsewhere.example"},
                              {"content-type", "application/json"},
                              {"x-veyra-key-eden", kKey}},
                             chatBody("hello").dump());
    EXPECT_EQ(chat.status, 403u);
    EXPECT_FALSE(chat.headers.contains("access-control-allow-origin"));
    EXPECT_EQ(fakeStats(stack.fakePort)["chatRequests"], 0);

    // Errors carry the header too, so the page can read them.
    auto missing = httpsRequest(stack.servicePort, "GET", "/api/nothing", {{"origin", kOrigin}});
    EXPECT_EQ(missing.status, 404u);
    EXPECT_EQ(missing.headers["access-control-allow-origin"], kOrigin);
}

TEST_F(Service, ProbeReportsKeysRuntimesAndSelection) {
    auto bare = httpsRequest(stack.servicePort, "GET", "/api/chat?probe=1", {{"origin", kOrigin}});
    ASSERT_EQ(bare.status, 200u);
    EXPECT_EQ(bare.headers["access-control-allow-origin"], kOrigin);
    auto body = bare.json();
    EXPECT_EQ(body["credentials"]["source"], "caller-supplied");
    EXPECT_EQ(body["credentials"]["connections"]["eden"], false);
    EXPECT_EQ(body["runtimes"]["ollama"]["state"], "ready");
    EXPECT_EQ(body["runtimes"]["ollama"]["available"], true);
    EXPECT_EQ(body["runtimes"]["ollama"]["models"][0]["id"], "gpt-oss:20b");
    EXPECT_EQ(body["runtimes"]["lmstudio"]["state"], "offline");
    EXPECT_EQ(body["runtimes"]["mlx-native"]["state"], "unsupported");
    EXPECT_FALSE(body.contains("localSelection"));

    auto keyed = httpsRequest(stack.servicePort, "GET", "/api/chat?probe=1", pageHeaders()).json();
    EXPECT_EQ(keyed["credentials"]["connections"]["eden"], true);
    EXPECT_EQ(keyed["credentials"]["connections"]["openai"], false);
    EXPECT_EQ(keyed.dump().find(kKey), std::string::npos);
}

TEST_F(Service, ConnectionTestAnswersOkOrAReason) {
    auto passed = httpsRequest(stack.servicePort, "POST", "/api/chat?test=eden",
                               {{"origin", kOrigin}, {"x-veyra-key-eden", kKey}});
    EXPECT_EQ(passed.status, 200u);
    EXPECT_EQ(passed.json(), json::parse(R"({"ok":true,"model":"fake-qwen/deepseek-v4-flash"})"));
    EXPECT_EQ(fakeStats(stack.fakePort)["lastBody"]["stream"], false);
    auto streamed = httpsRequest(stack.servicePort, "POST", "/api/chat?test=eden",
                                 {{"origin", kOrigin}, {"x-veyra-key-eden", "sk-streams-anyway"}});
    EXPECT_EQ(streamed.status, 200u) << streamed.body;
    EXPECT_EQ(streamed.json(), json::parse(R"({"ok":true,"model":"fake-qwen/deepseek-v4-flash"})"));

    struct Case {
        std::string target;
        Headers headers;
        unsigned status;
        std::string reasonPart;
    };
    for (auto& c : std::vector<Case>{
             {"/api/chat?test=eden",
              {{"x-veyra-key-eden", "reject-me"}},
              502,
              "did not accept the key"},
             {"/api/chat?test=eden", {}, 400, "Add your Eden AI key"},
             {"/api/chat?test=nowhere", {}, 404, "does not know this connection"},
             {"/api/chat?test=lmstudio", {}, 503, "local connection is not running"}}) {
        auto answer = httpsRequest(stack.servicePort, "POST", c.target, c.headers);
        EXPECT_EQ(answer.status, c.status) << c.target;
        auto body = answer.json();
        EXPECT_EQ(body["ok"], false) << c.target;
        EXPECT_NE(body.value("reason", "").find(c.reasonPart), std::string::npos) << answer.body;
        EXPECT_EQ(answer.body.find("reject-me"), std::string::npos);
    }
    auto local = httpsRequest(stack.servicePort, "POST", "/api/chat?test=ollama", {}).json();
    EXPECT_EQ(local, json::parse(R"({"ok":true,"model":"gpt-oss:20b"})"));
}

TEST_F(Service, LocalModelSelectionIsCheckedAndUsedForLocalChat) {
    Headers json{{"origin", kOrigin}, {"content-type", "application/json"}};
    struct Case {
        std::string body;
        unsigned status;
    };
    for (auto& c : std::vector<Case>{{R"({"connection":"ollama","model":"missing:1b"})", 409},
                                     {R"({"connection":"lmstudio","model":"x"})", 503},
                                     {R"({"connection":"eden","model":"x"})", 400},
                                     {R"({"connection":"ollama","model":""})", 400},
                                     {"not json", 400}}) {
        auto answer =
            httpsRequest(stack.servicePort, "POST", "/api/local-models/select", json, c.body);
        EXPECT_EQ(answer.status, c.status) << c.body;
        EXPECT_TRUE(answer.json()["error"].is_string()) << c.body;
    }
    auto chosen = httpsRequest(stack.servicePort, "POST", "/api/local-models/select", json,
                               R"({"connection":"ollama","model":"llama3.2:3b"})");
    EXPECT_EQ(chosen.status, 200u);
    auto probe = httpsRequest(stack.servicePort, "GET", "/api/chat?probe=1", {}).json();
    EXPECT_EQ(probe["localSelection"],
              json::parse(R"({"connection":"ollama","model":"llama3.2:3b"})"));
    EXPECT_EQ(probe["runtimes"]["ollama"]["model"], "llama3.2:3b");

    auto result =
        streamChat(stack.servicePort, chatBody("hello", "local_chat"), {{"origin", kOrigin}});
    ASSERT_FALSE(result.events.empty());
    EXPECT_EQ(result.events.back().name, "done");
    EXPECT_EQ(result.events.back().data["provider"], "ollama");
    EXPECT_EQ(result.events.back().data["credentialSource"], "local-config");
    EXPECT_EQ(fakeStats(stack.fakePort)["lastModel"], "llama3.2:3b");
    EXPECT_EQ(fakeStats(stack.fakePort)["lastAuthorization"], "");
}

TEST_F(Service, RuntimeSetupStartsOnlyFixedProgramsAndRefusesInstalls) {
    Headers json{{"origin", kOrigin}, {"content-type", "application/json"}};
    struct Case {
        std::string body;
        unsigned status;
        std::string errorPart;  // empty: success
    };
    for (auto& c : std::vector<Case>{{R"({"action":"install-native"})", 403, "download and run"},
                                     {R"({"action":"restart-native"})", 409, "Apple Silicon"},
                                     {R"({"action":"launch-lmstudio"})", 409, "not installed"},
                                     {R"({"action":"/bin/sh -c id"})", 400, "does not know"},
                                     {R"({"action":"launch-ollama"})", 200, ""}}) {
        auto answer =
            httpsRequest(stack.servicePort, "POST", "/api/local-runtimes/setup", json, c.body);
        EXPECT_EQ(answer.status, c.status) << c.body;
        EXPECT_EQ(answer.headers["access-control-allow-origin"], kOrigin);
        if (!c.errorPart.empty()) {
            EXPECT_NE(answer.json().value("error", "").find(c.errorPart), std::string::npos)
                << answer.body;
        }
    }
}

TEST(RuntimeLaunch, StartsTheFixedProgramAndReportsStartingUntilThePortAnswers) {
    // /bin/true stands in for the runtime: it starts and exits, so the port never answers.
    auto stack =
        startStack({"--upstream-base", "ollama=http://127.0.0.1:" + std::to_string(closedPort()),
                    "--ollama-program", "/bin/true"});
    auto before = httpsRequest(stack.servicePort, "GET", "/api/chat?probe=1", {}).json();
    EXPECT_EQ(before["runtimes"]["ollama"]["state"], "offline");
    auto launched =
        httpsRequest(stack.servicePort, "POST", "/api/local-runtimes/setup",
                     {{"content-type", "application/json"}}, R"({"action":"launch-ollama"})");
    EXPECT_EQ(launched.status, 202u);
    auto after = httpsRequest(stack.servicePort, "GET", "/api/chat?probe=1", {}).json();
    EXPECT_EQ(after["runtimes"]["ollama"]["state"], "starting");
    EXPECT_EQ(after["runtimes"]["ollama"]["available"], false);
}

TEST(RuntimeProbe, ARuntimeWhoseModelListCannotBeReadIsFailed) {
    // A fake whose model list answers 500 stands in for a broken runtime.
    ChildProcess broken({VEYRA_FAKE_UPSTREAM_BIN, "--port", "0", "--models-status", "500"},
                        "/dev/null");
    auto line = broken.readLine(std::chrono::seconds(10));
    ASSERT_TRUE(line);
    auto stack = startStack(
        {"--upstream-base", "lmstudio=http://127.0.0.1:" + line->substr(line->rfind(':') + 1)});
    auto probe = httpsRequest(stack.servicePort, "GET", "/api/chat?probe=1", {}).json();
    EXPECT_EQ(probe["runtimes"]["lmstudio"]["state"], "failed");
    EXPECT_EQ(probe["runtimes"]["lmstudio"]["available"], false);
    EXPECT_TRUE(probe["runtimes"]["lmstudio"]["models"].empty());
}

TEST_F(Service, RequestsOutsideTheContractAreRefused) {
    struct Case {
        std::string method, target, contentType, body;
        unsigned status;
    };
    std::string huge(3 * 1024 * 1024, 'x');
    for (auto& c : std::vector<Case>{
             {"POST", "/api/chat", "application/json", "{", 400},
             {"POST", "/api/chat", "application/json",
              R"({"modelId":"nope","messages":[{"role":"user","content":"x"}]})", 400},
             {"POST", "/api/chat", "text/plain", chatBody("x").dump(), 415},
             {"POST", "/api/chat", "application/json", huge, 413},
             {"GET", "/api/chat", "", "", 405},
             {"PUT", "/api/local-models/select", "application/json", "{}", 405},
             {"GET", "/admin", "", "", 404}}) {
        Headers headers{{"origin", kOrigin}};
        if (!c.contentType.empty()) headers.emplace_back("content-type", c.contentType);
        auto answer = httpsRequest(stack.servicePort, c.method, c.target, headers, c.body);
        EXPECT_EQ(answer.status, c.status)
            << c.method << " " << c.target << " " << c.body.substr(0, 40);
        EXPECT_TRUE(answer.json()["error"].is_string()) << answer.body;
        EXPECT_EQ(answer.headers["access-control-allow-origin"], kOrigin)
            << c.method << " " << c.target;
    }
    EXPECT_EQ(fakeStats(stack.fakePort)["chatRequests"], 0);
}

TEST_F(Service, LogHasOneLinePerRequestAndNoKeyOrContent) {
    streamChat(stack.servicePort, chatBody("a private sentence"), pageHeaders());
    streamChat(stack.servicePort, chatBody("scenario:status:401"), pageHeaders());
    httpsRequest(stack.servicePort, "POST", "/api/chat?test=eden", {{"x-veyra-key-eden", kKey}});
    httpsRequest(stack.servicePort, "POST", "/api/chat?test=eden",
                 {{"x-veyra-key-eden", "reject-me"}});
    httpsRequest(stack.servicePort, "GET", "/api/chat?probe=1", pageHeaders());
    // A line is written once its answer is out, so the client can be told before the log is.
    waitUntil([&] { return std::ranges::count(readFile(stack.serviceLog), '\n') >= 5; },
              std::chrono::seconds(10));
    stack.service->stop();

    auto log = readFile(stack.serviceLog);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 5) << log;
    EXPECT_EQ(log.find(kKey), std::string::npos) << log;
    EXPECT_EQ(log.find("reject-me"), std::string::npos) << log;
    EXPECT_EQ(log.find("private sentence"), std::string::npos) << log;
    EXPECT_NE(log.find("request=req-test1 route=chat method=POST model=gemini_eu upstream=eden "
                       "status=200 outcome=done"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("input_tokens=12 output_tokens=3"), std::string::npos) << log;
}

// Beyond loopback the service serves only the clinic's devices: TLS with a client certificate
// that the clinic's authority signed.
std::string pki(const std::string& name) { return std::string(VEYRA_TEST_PKI) + "/" + name; }

ClientIdentity issued(const std::string& name) {
    return {pki(name + ".pem"), pki(name + "-key.pem")};
}

struct StartCase {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::string sentencePart;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class ClinicStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(ClinicStart, IsRefusedWithASentenceThatSaysWhatToAdd) {
    auto& c = GetParam();
    char pattern[] = "/tmp/veyra-service-start-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string log = std::string(pattern) + "/service.log";
    std::vector<std::string> args{VEYRA_SERVICE_BIN, "--port", "0",           "--cert",
                                  VEYRA_TEST_CERT,   "--key",  VEYRA_TEST_KEY};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ChildProcess service(args, log);
    EXPECT_EQ(service.exitStatus(std::chrono::seconds(10)), c.status);
    EXPECT_EQ(service.readLine(std::chrono::milliseconds(0)), std::nullopt) << "it listened";
    auto text = readFile(log);
    EXPECT_NE(text.find(c.sentencePart), std::string::npos) << text;
    std::filesystem::remove_all(pattern);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClinicStart,
    ::testing::Values(
        StartCase{"all_addresses_without_authority",
                  {"--listen", "0.0.0.0"},
                  2,
                  "--listen 0.0.0.0 reaches beyond this computer, so every client must prove it "
                  "belongs: add --client-ca FILE"},
        StartCase{
            "one_address_without_authority", {"--listen", "192.0.2.10"}, 2, "add --client-ca FILE"},
        StartCase{"missing_authority",
                  {"--listen", "0.0.0.0", "--client-ca", "/nonexistent/ca.pem"},
                  1,
                  "cannot read the client certificate authority /nonexistent/ca.pem"},
        StartCase{"a_key_for_an_authority",
                  {"--listen", "0.0.0.0", "--client-ca", pki("clinic-ca-key.pem")},
                  1,
                  "cannot read the client certificate authority"}),
    [](const auto& info) { return info.param.name; });

class ClinicService : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clinic's own key, held by the service; the devices send none.
        setenv("VEYRA_KEY_EDEN", kKey.c_str(), 1);
        stack = startStack({"--listen", "0.0.0.0", "--client-ca", pki("clinic-ca.pem"),
                            "--credential-source", "server-env"});
    }
    void TearDown() override {
        if (stack.service) {
            EXPECT_FALSE(stack.service->died()) << "the service died; see its log";
        }
    }
    Stack stack;
};

TEST_F(ClinicService, ADeviceOfTheClinicIsServed) {
    auto device = issued("device");
    auto probe = httpsRequest(stack.servicePort, "GET", "/api/chat?probe=1", {{"origin", kOrigin}},
                              {}, device);
    ASSERT_EQ(probe.status, 200u) << probe.body;
    EXPECT_EQ(probe.json()["credentials"]["source"], "server-env");
    EXPECT_EQ(probe.json()["credentials"]["connections"]["eden"], true);

    auto chat =
        streamChat(stack.servicePort, chatBody("hello"),
                   {{"origin", kOrigin}, {"x-veyra-experience", "doctor"}}, std::nullopt, device);
    EXPECT_EQ(chat.head.status, 200u);
    ASSERT_FALSE(chat.events.empty());
    EXPECT_EQ(chat.events.back().name, "done");
    EXPECT_EQ(deltaText(chat), "Hello there");
    EXPECT_EQ(fakeStats(stack.fakePort)["lastAuthorization"], "Bearer " + kKey);
}

TEST_F(ClinicService, ADeviceResumesItsSession) {
    auto [status, resumed] = probeOnAResumedSession(stack.servicePort, issued("device"));
    EXPECT_EQ(status, 200u);
    EXPECT_TRUE(resumed);
}

struct RefusedCase {
    std::string name;
    MaybeIdentity identity;
    std::string alertPart;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class ClinicRefusal : public ClinicService, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ClinicRefusal, EndsTheConnectionDuringTheHandshake) {
    auto refusal = tlsRefusal(stack.servicePort, GetParam().identity);
    ASSERT_TRUE(refusal) << "the service answered";
    EXPECT_NE(refusal->find(GetParam().alertPart), std::string::npos) << *refusal;
    // Nothing was served, so nothing was logged and no upstream was asked.
    EXPECT_EQ(fakeStats(stack.fakePort)["chatRequests"], 0);
    EXPECT_EQ(tlsRefusal(stack.servicePort, issued("device")), std::nullopt)
        << "the clinic's device is still served";
    // The line of the device's request comes after its answer; the refused connection has none.
    auto lines = [&] {
        auto log = readFile(stack.serviceLog);
        return std::count(log.begin(), log.end(), '\n');
    };
    EXPECT_TRUE(waitUntil([&] { return lines() >= 2; }, std::chrono::seconds(5)));
    EXPECT_EQ(lines(), 2) << readFile(stack.serviceLog);  // the warning and the device's request
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClinicRefusal,
    ::testing::Values(RefusedCase{"no_certificate", std::nullopt, "certificate required"},
                      RefusedCase{"another_authority", issued("stranger"), "unknown ca"},
                      RefusedCase{"expired", issued("expired"), "certificate expired"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace veyra::service::testing
