#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "linux_host.hpp"
#include "window_harness.hpp"

namespace veyra::shell {
namespace {

using nlohmann::json;
using testing_support::PageDriver;
using testing_support::wait_until;

// The real host (Secret Service, GTK pickers) with the log lines kept for the test instead of
// written.
class QuietHost : public platform::LinuxHost {
  public:
    void write_log_line(std::string_view line) override { lines.emplace_back(line); }
    bool logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::vector<std::string> lines;
};

// Records the theme attribute at the moment the main module's element is parsed, before it can run.
constexpr const char* theme_probe = R"(
  window.__themeAtModule = "module not seen";
  new MutationObserver(function (records, observer) {
    for (const record of records) for (const node of record.addedNodes) {
      if (node.tagName === "SCRIPT" && node.type === "module") {
        window.__themeAtModule = document.documentElement.getAttribute("data-theme");
        observer.disconnect();
        return;
      }
    }
  }).observe(document, { childList: true, subtree: true });
)";

class WindowTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        host_ = new QuietHost;
        platform::WindowOptions options;
        options.extra_document_start_scripts.push_back(theme_probe);
        page_ = new PageDriver(*host_, std::move(options));
    }
    static void TearDownTestSuite() {
        delete page_;
        delete host_;
    }
    void SetUp() override {
        host_->lines.clear();
        page_->load("/");
    }
    json run(const std::string& body) {
        const std::string out = page_->run(body);
        json parsed = json::parse(out, nullptr, false);
        if (parsed.is_discarded()) ADD_FAILURE() << out;
        return parsed;
    }

    static QuietHost* host_;
    static PageDriver* page_;
};

QuietHost* WindowTest::host_ = nullptr;
PageDriver* WindowTest::page_ = nullptr;

TEST_F(WindowTest, OpensAtItsSizeAndTitleOverTheBackgroundColour) {
    GtkWindow* window = page_->window().window();
    EXPECT_STREQ(gtk_window_get_title(window), "Veyra One");
    int width = 0, height = 0;
    gtk_window_get_default_size(window, &width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 860);
    GdkRGBA background;
    webkit_web_view_get_background_color(page_->view(), &background);
    EXPECT_EQ(static_cast<int>(background.red * 255 + 0.5), 247);
    EXPECT_EQ(static_cast<int>(background.green * 255 + 0.5), 247);
    EXPECT_EQ(static_cast<int>(background.blue * 255 + 0.5), 247);
    EXPECT_DOUBLE_EQ(background.alpha, 1.0);
    EXPECT_TRUE(gtk_window_get_resizable(window));

    gtk_window_resize(window, 300, 200);
    EXPECT_TRUE(wait_until([&] {
        gtk_window_get_size(window, &width, &height);
        return width == 880 && height == 600;
    })) << width
        << " x " << height;
    gtk_window_resize(window, 1280, 860);
}

TEST_F(WindowTest, PageIsASecureContextOfTheOwnOrigin) {
    const json r =
        run("return { secure: window.isSecureContext, origin: location.origin, uuid: "
            "crypto.randomUUID().length }");
    EXPECT_EQ(r["secure"], true);
    EXPECT_EQ(r["uuid"], 36);
}

class RouteTest : public WindowTest, public testing::WithParamInterface<std::string> {};

TEST_P(RouteTest, LoadsTheDocumentShell) {
    page_->load(GetParam());
    const json r = run(R"(
    const response = await fetch(location.pathname);
    return { title: document.title, root: !!document.getElementById("root"), type: document.contentType,
             path: location.pathname, header: response.headers.get("content-type"),
             policy: response.headers.get("content-security-policy") || "" })");
    EXPECT_EQ(r["title"], "Veyra One");
    EXPECT_EQ(r["root"], true);
    EXPECT_EQ(r["type"], "text/html");
    EXPECT_EQ(r["path"], GetParam());
    EXPECT_EQ(r["header"], "text/html");
    EXPECT_NE(r["policy"].get<std::string>().find("script-src 'self' 'sha256-"), std::string::npos)
        << r["policy"];
}

INSTANTIATE_TEST_SUITE_P(Paths, RouteTest,
                         testing::Values("/", "/mode", "/support/link-7", "/no/such/page.js"));

TEST_F(WindowTest, PolicyRefusesAnUnlistedInlineScript) {
    const json r = run(R"(
    const violation = new Promise(resolve =>
      document.addEventListener("securitypolicyviolation", e => resolve(e.effectiveDirective), { once: true }));
    const script = document.createElement("script");
    script.textContent = "window.__unlistedRan = true;";
    document.head.appendChild(script);
    return { directive: await violation, ran: window.__unlistedRan === true })");
    EXPECT_EQ(r["ran"], false);
    EXPECT_EQ(r["directive"].get<std::string>().rfind("script-src", 0), 0u) << r;
}

TEST_F(WindowTest, StoredThemeIsAppliedBeforeTheMainModule) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        json expected;
    };
    const Case cases[] = {
        {"dark", "dark"}, {"light", "light"}, {"sepia", nullptr}, {nullptr, nullptr}};
    for (const Case& c : cases) {
        run(c.stored ? "localStorage.setItem('prattlewick:theme', " + json(c.stored).dump() + ")"
                     : std::string("localStorage.removeItem('prattlewick:theme')"));
        page_->reload();
        const json r = run("return { atModule: window.__themeAtModule }");
        EXPECT_EQ(r["atModule"], c.expected) << (c.stored ? c.stored : "(none)");
    }
    run("localStorage.removeItem('prattlewick:theme')");
}

struct LinkCase {
    const char* name;
    const char* markup;  // put into the body; the element with id "hit" is clicked
    bool cancelled;
    bool stop_propagation = false;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkOpenerTest : public WindowTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(LinkOpenerTest, CancelsOnlyOutsideLinksOpeningANewWindow) {
    const json r = run("const markup = " + json(GetParam().markup).dump() + "; const stop = " +
                       (GetParam().stop_propagation ? "true" : "false") + ";" + R"(
    const holder = document.createElement("div");
    holder.innerHTML = markup;
    document.body.appendChild(holder);
    const hit = document.getElementById("hit");
    if (stop) hit.addEventListener("click", e => e.stopPropagation());
    const before = location.href;
    const notCancelled = hit.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true }));
    holder.remove();
    return { prevented: !notCancelled, stayed: location.href === before })");
    EXPECT_EQ(r["prevented"], GetParam().cancelled) << r;
    EXPECT_EQ(r["stayed"], true);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkOpenerTest,
    testing::Values(
        LinkCase{"https_blank", R"(<a id="hit" href="https://example.com/" target="_blank">x</a>)",
                 true},
        LinkCase{"http_blank", R"(<a id="hit" href="http://example.com/" target="_blank">x</a>)",
                 true},
        LinkCase{"mailto_blank",
                 R"(<a id="hit" href="mailto:desk@example.com" target="_blank">x</a>)", true},
        LinkCase{"tel_blank", R"(<a id="hit" href="tel:+15550100" target="_blank">x</a>)", true},
        LinkCase{"own_origin_blank", R"(<a id="hit" href="#" target="_blank">x</a>)", true},
        LinkCase{"icon_inside_link",
                 R"(<a href="https://example.com/" target="_blank"><span id="hit">i</span></a>)",
                 true},
        LinkCase{"https_same_window", R"(<a id="hit" href="https://example.com/">x</a>)", false},
        LinkCase{"https_named_target",
                 R"(<a id="hit" href="https://example.com/" target="side">x</a>)", false},
        LinkCase{"ftp_blank", R"(<a id="hit" href="ftp://example.com/f" target="_blank">x</a>)",
                 false},
        LinkCase{"no_address", R"(<a id="hit" target="_blank">x</a>)", false},
        LinkCase{"propagation_stopped",
                 R"(<a id="hit" href="https://example.com/" target="_blank">x</a>)", false, true}));

TEST_F(WindowTest, LinkInsideALinkUsesTheInnermostAnchor) {
    const json r = run(R"(
    const nest = (outerHref, innerHref) => {
      const outer = document.createElement("a"), inner = document.createElement("a"), icon = document.createElement("span");
      outer.href = outerHref; outer.target = "_blank"; inner.href = innerHref; inner.target = "_blank";
      inner.appendChild(icon); outer.appendChild(inner); document.body.appendChild(outer);
      const cancelled = !icon.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true }));
      outer.remove();
      return cancelled;
    };
    return { ftpInsideHttps: nest("https://example.com/", "ftp://example.com/f"),
             httpsInsideFtp: nest("ftp://example.com/f", "https://example.com/") })");
    EXPECT_EQ(r, json({{"ftpInsideHttps", false}, {"httpsInsideFtp", true}}));
}

TEST_F(WindowTest, RefusedLinkLeavesOneRejectionWithTheRefusalText) {
    const json r = run(R"(
    const rejection = new Promise(resolve =>
      window.addEventListener("unhandledrejection", e => resolve(e.reason), { once: true }));
    const a = document.createElement("a");
    a.href = "https://example.com/"; a.target = "_blank"; a.textContent = "x";
    document.body.appendChild(a);
    a.click();
    a.remove();
    return await rejection)");
    EXPECT_EQ(r, "Command plugin:shell|open not allowed by ACL");
}

TEST_F(WindowTest, AlertReturnsAtOnceAndConfirmRejects) {
    const json r = run(R"(
    const unhandled = new Promise(resolve =>
      window.addEventListener("unhandledrejection", e => resolve(e.reason), { once: true }));
    const alerted = alert("Backup restore failed");
    const answer = confirm("Delete?");
    const isPromise = answer instanceof Promise;
    const settled = await answer.then(v => ({ resolved: v }), e => ({ rejected: e }));
    return { alerted: alerted === undefined, isPromise, settled, unhandled: await unhandled })");
    EXPECT_EQ(r["alerted"], true);
    EXPECT_EQ(r["isPromise"], true);
    EXPECT_EQ(r["settled"]["rejected"], "Command plugin:dialog|confirm not allowed by ACL");
    EXPECT_EQ(r["unhandled"], "Command plugin:dialog|message not allowed by ACL");
}

TEST_F(WindowTest, BridgeRejectsUnknownCommandsWithTheirText) {
    const json r = run(R"(
    const settle = p => p.then(v => ({ value: v }), e => ({ rejected: e }));
    return { unknown: await settle(window.__VEYRA_HOST__.invoke("open_everything", {})),
             cased: await settle(window.__VEYRA_HOST__.invoke("Log_Error", { message: "x" })),
             framework: await settle(window.__VEYRA_HOST__.invoke("plugin:window|title")) })");
    EXPECT_EQ(r["unknown"]["rejected"], "Command open_everything not found");
    EXPECT_EQ(r["cased"]["rejected"], "Command Log_Error not found");
    EXPECT_EQ(r["framework"]["rejected"], "Command plugin:window|title not allowed by ACL");
}

TEST_F(WindowTest, NavigationOffTheOwnOriginIsRefused) {
    for (const char* target :
         {"https://example.com/", "http://127.0.0.1:8443/", "data:text/html,<p>x</p>"}) {
        const int before = page_->navigations_refused();
        run(std::string("location.href = ") + json(target).dump());
        EXPECT_TRUE(wait_until([&] { return page_->navigations_refused() > before; })) << target;
        EXPECT_STREQ(webkit_web_view_get_uri(page_->view()), "veyra://localhost/") << target;
    }
    page_->load("/mode");
    EXPECT_STREQ(webkit_web_view_get_uri(page_->view()), "veyra://localhost/mode");
}

TEST_F(WindowTest, PageCallsEachCommandThroughTheBridge) {
    const json r = run(R"(
    const host = window.__VEYRA_HOST__;
    const settle = p => p.then(v => ({ value: v }), e => ({ rejected: e }));
    const id = "veyra-window-" + Date.now();
    return {
      log: await settle(host.invoke("log_error", { message: "page said\nhello" })),
      hasBefore: await settle(host.invoke("secret_has", { id })),
      set: await settle(host.invoke("secret_set", { id, value: "sk-window-test" })),
      has: await settle(host.invoke("secret_has", { id })),
      remove: await settle(host.invoke("secret_delete", { id })),
      hasAfter: await settle(host.invoke("secret_has", { id })),
      missing: await settle(host.invoke("secret_set", { id })),
      tooLong: await settle(host.invoke("secret_set", { id: "x".repeat(514), value: "v" })),
      cased: await settle(host.invoke("Secret_Has", { id }))
    })");
    const json expected = {
        {"log", {{"value", nullptr}}},
        {"hasBefore", {{"value", false}}},
        {"set", {{"value", nullptr}}},
        {"has", {{"value", true}}},
        {"remove", {{"value", nullptr}}},
        {"hasAfter", {{"value", false}}},
        {"missing",
         {{"rejected", "invalid args `value` for command `secret_set`: missing field `value`"}}},
        {"tooLong", {{"rejected", "Attribute 'user' is longer than platform limit of 513 chars"}}},
        {"cased", {{"rejected", "Command Secret_Has not found"}}},
    };
    EXPECT_EQ(r, expected);
    EXPECT_TRUE(host_->logged("[veyra:webview] page said\\nhello\n"));
}

GtkWidget* open_file_chooser() {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        GtkWidget* widget = GTK_WIDGET(w->data);
        GdkWindow* surface = gtk_widget_get_window(widget);
        // Mapped by the X server, not only by GTK, so that key events reach it.
        if (GTK_IS_FILE_CHOOSER_DIALOG(widget) && gtk_widget_get_mapped(widget) && surface &&
            !(gdk_window_get_state(surface) & GDK_WINDOW_STATE_WITHDRAWN))
            found = widget;
    }
    g_list_free(windows);
    return found;
}

// Puts an Escape press and release into the display's event queue, as the keyboard would.
void press_escape(GtkWidget* widget) {
    GdkWindow* surface = gtk_widget_get_window(widget);
    GdkDisplay* display = gdk_window_get_display(surface);
    GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), GDK_KEY_Escape, &keys,
                                      &count);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(surface));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.keyval = GDK_KEY_Escape;
        event->key.hardware_keycode = count > 0 ? static_cast<guint16>(keys[0].keycode) : 9;
        gdk_event_set_device(event, keyboard);
        gdk_display_put_event(display, event);
        gdk_event_free(event);
    }
    g_free(keys);
}

class PickerTest : public WindowTest, public testing::WithParamInterface<std::string> {};

TEST_P(PickerTest, CancelledWithEscapeAnswersNullAndTheNextCommandRunsAfterIt) {
    run("const host = window.__VEYRA_HOST__; window.__picked = undefined; window.__after = "
        "undefined;"
        "host.invoke(" +
        json(GetParam()).dump() +
        ").then(v => { window.__picked = { value: v }; }, e => { window.__picked = { rejected: e "
        "}; });"
        "host.invoke('log_error', { message: 'after the picker' }).then(v => { window.__after = { "
        "value: v }; });");
    GtkWidget* dialog = nullptr;
    ASSERT_TRUE(wait_until([&] { return (dialog = open_file_chooser()) != nullptr; }));
    EXPECT_FALSE(host_->logged("[veyra:webview] after the picker\n"));

    press_escape(dialog);
    ASSERT_TRUE(wait_until([&] { return host_->logged("[veyra:webview] after the picker\n"); }));
    const json r = run("return { picked: window.__picked, after: window.__after }");
    EXPECT_EQ(r, json({{"picked", {{"value", nullptr}}}, {"after", {{"value", nullptr}}}}));
    EXPECT_TRUE(wait_until([&] { return open_file_chooser() == nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(Pickers, PickerTest,
                         testing::Values("choose_working_folder", "choose_agent_executable"));

// A one-page HTTPS service on loopback, answering every request from a worker thread.
class LoopbackService {
  public:
    explicit LoopbackService(const std::string& name) {
        GError* error = nullptr;
        const std::string dir = VEYRA_TEST_TLS;
        certificate_ = g_tls_certificate_new_from_files(
            (dir + "/" + name + ".pem").c_str(), (dir + "/" + name + "-key.pem").c_str(), &error);
        if (!certificate_) throw std::runtime_error(error->message);
        service_ = g_threaded_socket_service_new(4);
        GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
        GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
        GSocketAddress* bound = nullptr;
        if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service_), address,
                                           G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr,
                                           &bound, &error))
            throw std::runtime_error(error->message);
        port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
        g_object_unref(bound);
        g_object_unref(address);
        g_object_unref(loopback);
        g_signal_connect(service_, "run", G_CALLBACK(serve), this);
        g_socket_service_start(service_);
    }
    ~LoopbackService() {
        g_socket_service_stop(service_);
        g_socket_listener_close(G_SOCKET_LISTENER(service_));
        g_object_unref(service_);
        g_object_unref(certificate_);
    }
    std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }
    std::string last_origin_header() {
        std::lock_guard lock(mutex_);
        return origin_header_;
    }

  private:
    static gboolean serve(GThreadedSocketService*, GSocketConnection* connection, GObject*,
                          gpointer data) {
        auto* self = static_cast<LoopbackService*>(data);
        GIOStream* tls =
            g_tls_server_connection_new(G_IO_STREAM(connection), self->certificate_, nullptr);
        if (!tls) return TRUE;
        std::string request;
        char buffer[4096];
        GInputStream* in = g_io_stream_get_input_stream(tls);
        while (request.find("\r\n\r\n") == std::string::npos) {
            const gssize n = g_input_stream_read(in, buffer, sizeof buffer, nullptr, nullptr);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const auto at = request.find("\r\nOrigin: ");
        if (at != std::string::npos) {
            const auto end = request.find("\r\n", at + 2);
            std::lock_guard lock(self->mutex_);
            self->origin_header_ = request.substr(at + 10, end - at - 10);
        }
        const std::string response =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nAccess-Control-Allow-Origin: "
            "veyra://localhost\r\n"
            "Content-Length: 11\r\nConnection: close\r\n\r\n{\"ok\":true}";
        g_output_stream_write_all(g_io_stream_get_output_stream(tls), response.data(),
                                  response.size(), nullptr, nullptr, nullptr);
        g_io_stream_close(tls, nullptr, nullptr);
        g_object_unref(tls);
        return TRUE;
    }

    GTlsCertificate* certificate_ = nullptr;
    GSocketService* service_ = nullptr;
    guint16 port_ = 0;
    std::mutex mutex_;
    std::string origin_header_;
};

TEST_F(WindowTest, TrustsTheServiceCertificateOnLoopbackAndNoOther) {
    LoopbackService trusted("trusted");
    LoopbackService untrusted("untrusted");
    const std::string fetch = R"(
    const attempt = url => fetch(url).then(r => r.json(), e => ({ failed: e.name }));)";
    const json r =
        run(fetch + "return { trusted: await attempt(" +
            json(trusted.origin() + "/api/chat?probe=1").dump() + "), untrusted: await attempt(" +
            json(untrusted.origin() + "/api/chat?probe=1").dump() + ") }");
    EXPECT_EQ(r["trusted"], json({{"ok", true}}));
    EXPECT_EQ(r["untrusted"], json({{"failed", "TypeError"}}));
    EXPECT_EQ(trusted.last_origin_header(), "veyra://localhost");
}

// Started by a person, the window can be driven by no WebDriver session.
TEST_F(WindowTest, RefusesAutomationUnlessStartedForIt) {
    EXPECT_FALSE(webkit_web_context_is_automation_allowed(page_->window().web_context()));
    EXPECT_FALSE(webkit_web_view_is_controlled_by_automation(page_->view()));
}

// Storage written in one run of the program is there in the next.
constexpr const char* storage_phase_variable = "VEYRA_STORAGE_PHASE";

// Each close test closes its own window. The chooser page mounts no workspace, so the step the
// test registers is the page's only one.
class WindowCloseTest : public testing::Test {
  protected:
    void SetUp() override {
        page_ = std::make_unique<PageDriver>(host_);
        page_->load("/mode");
    }
    void register_close_step(const std::string& step) {
        EXPECT_EQ(page_->run("window.__VEYRA_HOST__.onClose(" + step + "); return true;"), "true");
    }
    // What the close box does: GTK's close request of the window.
    void press_close_box() { gtk_window_close(page_->window().window()); }
    bool closes_within_the_limit() {
        return wait_until([&] { return page_->window().closed(); },
                          page_save_limit + std::chrono::seconds(1));
    }

    QuietHost host_;
    std::unique_ptr<PageDriver> page_;
};

TEST_F(WindowCloseTest, WaitsForThePageToFinishItsCloseStepEvenWhenPressedTwice) {
    register_close_step("() => new Promise(resolve => { window.finishClose = resolve; })");
    press_close_box();
    // A window that did not wait is gone before the page is asked anything.
    ASSERT_TRUE(wait_until([&] {
        return page_->window().closed() ||
               page_->run("return typeof window.finishClose;") == "\"function\"";
    }));
    ASSERT_FALSE(page_->window().closed());
    press_close_box();
    EXPECT_EQ(page_->run("return 'still open';"), "\"still open\"");
    ASSERT_FALSE(page_->window().closed());
    page_->run("window.finishClose(); return true;");
    EXPECT_TRUE(closes_within_the_limit());
}

TEST_F(WindowCloseTest, ClosesWithinTheLimitWhenThePageNeverFinishes) {
    register_close_step("() => new Promise(() => {})");
    press_close_box();
    EXPECT_TRUE(closes_within_the_limit());
}

TEST(StorageRun, DISABLED_Phase) {
    const char* phase = std::getenv(storage_phase_variable);
    const char* token = std::getenv("VEYRA_STORAGE_TOKEN");
    ASSERT_TRUE(phase && token);
    QuietHost host;
    PageDriver page(host);
    const std::string open_store = R"(
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open("veyra-restart-check", 1);
      request.onupgradeneeded = () => request.result.createObjectStore("notes");
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(String(request.error));
    });)";
    const std::string token_json = json(token).dump();
    if (std::string(phase) == "write") {
        const std::string out = page.run(
            open_store + "localStorage.setItem('veyra:restart-check', " + token_json + R"();
      await new Promise((resolve, reject) => {
        const tx = db.transaction("notes", "readwrite");
        tx.objectStore("notes").put()" +
            token_json + R"(, "note");
        tx.oncomplete = resolve;
        tx.onerror = () => reject(String(tx.error));
      });
      db.close();
      return true)");
        EXPECT_EQ(out, "true");
    } else {
        const std::string out = page.run(open_store + R"(
      const stored = await new Promise((resolve, reject) => {
        const request = db.transaction("notes").objectStore("notes").get("note");
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(String(request.error));
      });
      return { local: localStorage.getItem("veyra:restart-check"), indexed: stored })");
        EXPECT_EQ(json::parse(out, nullptr, false), json({{"local", token}, {"indexed", token}}))
            << out;
    }
}

int run_storage_phase(const std::string& phase, const std::string& data_home,
                      const std::string& token) {
    std::vector<std::string> env = {std::string(storage_phase_variable) + "=" + phase,
                                    "VEYRA_STORAGE_TOKEN=" + token, "XDG_DATA_HOME=" + data_home};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind(storage_phase_variable, 0) != 0)
            env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=StorageRun.DISABLED_Phase";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    gint status = 0;
    GError* error = nullptr;
    if (!g_spawn_sync(nullptr, argv, envp.data(), G_SPAWN_CHILD_INHERITS_STDIN, nullptr, nullptr,
                      nullptr, nullptr, &status, &error)) {
        ADD_FAILURE() << (error ? error->message : "spawn failed");
        if (error) g_error_free(error);
        return -1;
    }
    return g_spawn_check_wait_status(status, nullptr) ? 0 : 1;
}

TEST(Storage, LocalStorageAndIndexedDbSurviveARestart) {
    const char* home = std::getenv("VEYRA_TEST_HOME");
    ASSERT_NE(home, nullptr);
    const std::string data_home = std::string(home) + "/restart-data";
    std::filesystem::remove_all(data_home);
    const std::string token = "kept-" + std::to_string(g_get_real_time());
    EXPECT_EQ(run_storage_phase("write", data_home, token), 0);
    EXPECT_EQ(run_storage_phase("read", data_home, token), 0);
    EXPECT_TRUE(std::filesystem::exists(data_home + "/veyra-one/webview"));
}

}  // namespace
}  // namespace veyra::shell

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!veyra::shell::testing_support::open_test_display()) return 1;
    // A fresh profile for every run, so nothing stored by an earlier run decides a result.
    if (const char* home = std::getenv("VEYRA_TEST_HOME");
        home && !std::getenv(veyra::shell::storage_phase_variable)) {
        // The keyring of this session lives beside it in data/keyrings and stays.
        std::filesystem::remove_all(std::string(home) + "/data/veyra-one");
        std::filesystem::remove_all(std::string(home) + "/cache/veyra-one");
    }
    return RUN_ALL_TESTS();
}
