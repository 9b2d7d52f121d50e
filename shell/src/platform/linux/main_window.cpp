#include "main_window.hpp"

#include <cstring>
#include <utility>

#include "../../lib/commands.hpp"
#include "../../lib/download_name.hpp"
#include "../../lib/serving.hpp"
#include "client_certificate.hpp"
#include "service_certificate.hpp"

namespace veyra::shell::platform {
namespace {

constexpr const char* bridge_handler_name = "veyra";

std::string user_directory(const char* base) {
    GCharPtr path(g_build_filename(base, "veyra-one", "webview", nullptr));
    return path.get();
}

void wipe(char* text) {
    if (text) explicit_bzero(text, std::strlen(text));
}

// One pending reply to the page; answers exactly once, even when a command forgets to.
class PendingReply {
  public:
    PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
        : reply_(webkit_script_message_reply_ref(reply)),
          context_(JSC_CONTEXT(g_object_ref(context))) {}
    ~PendingReply() {
        if (!answered_) answer(CommandAnswer::reject("The command ended without an answer."));
        webkit_script_message_reply_unref(reply_);
    }
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;

    void answer(const CommandAnswer& answer) {
        if (answered_) return;
        answered_ = true;
        if (answer.ok) {
            GObjectPtr<JSCValue> value(jsc_value_new_string(context_.get(), answer.text.c_str()));
            webkit_script_message_reply_return_value(reply_, value.get());
        } else {
            webkit_script_message_reply_return_error_message(reply_, answer.text.c_str());
        }
    }

  private:
    WebKitScriptMessageReply* reply_;
    GObjectPtr<JSCContext> context_;
    bool answered_ = false;
};

void serve_request(WebKitURISchemeRequest* request, gpointer data) {
    const auto* context = static_cast<const ApplicationContext*>(data);
    ServedFile served =
        serve_embedded_file(*context->files, webkit_uri_scheme_request_get_uri(request),
                            context->config.content_security_policy);
    if (served.status != 200) {
        GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND,
                                            "The embedded files lack the document shell."));
        webkit_uri_scheme_request_finish_error(request, error.get());
        return;
    }
    auto* body = new std::string(std::move(served.body));
    GBytes* bytes = g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, body);
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
    const gint64 length = static_cast<gint64>(g_bytes_get_size(bytes));
    g_bytes_unref(bytes);

    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), length));
    webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const Header& h : served.headers) {
        soup_message_headers_append(headers, h.name.c_str(), h.value.c_str());
        if (h.name == "Content-Type")
            webkit_uri_scheme_response_set_content_type(response.get(), h.value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

gboolean silence_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
        case WEBKIT_SCRIPT_DIALOG_ALERT:
        case WEBKIT_SCRIPT_DIALOG_PROMPT:
            return TRUE;
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

// The window's side of the close: the page is asked through a call the shell makes into its own
// page, never through a message the page could send unasked.
class MainWindow::PageCloseSteps : public CloseSteps {
  public:
    explicit PageCloseSteps(MainWindow& window) : window_(window) {}

    bool ask_page_to_save(std::function<void()> answered) override {
        WebKitWebView* view = window_.view_;
        const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
        if (!uri || !is_own_origin_address(uri)) return false;
        auto* pending = new std::function<void()>(std::move(answered));
        webkit_web_view_call_async_javascript_function(
            view, page_save_call.data(), static_cast<gssize>(page_save_call.size()), nullptr,
            nullptr, nullptr, window_.close_cancellable_.get(), on_page_saved, pending);
        return true;
    }

    void start_timer(std::chrono::milliseconds delay, std::function<void()> fired) override {
        cancel_timer();
        auto* timer = new Timer{&window_, std::move(fired)};
        window_.close_timer_ =
            g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), on_timer,
                               timer, [](gpointer data) { delete static_cast<Timer*>(data); });
    }

    void cancel_timer() override {
        if (window_.close_timer_ != 0) g_source_remove(window_.close_timer_);
        window_.close_timer_ = 0;
    }

    void close_window() override {
        if (window_.window_) gtk_widget_destroy(window_.window_);
    }

  private:
    struct Timer {
        MainWindow* window;
        std::function<void()> fired;
    };

    static gboolean on_timer(gpointer data) {
        auto* timer = static_cast<Timer*>(data);
        timer->window->close_timer_ = 0;
        timer->fired();
        return G_SOURCE_REMOVE;
    }

    // A page that answered, failed or crashed has settled its writes either way.
    static void on_page_saved(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void()>> answered(static_cast<std::function<void()>*>(data));
        GError* raw_error = nullptr;
        GObjectPtr<JSCValue> value(webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), result, &raw_error));
        GErrorPtr error(raw_error);
        (*answered)();
    }

    MainWindow& window_;
};

struct MainWindow::Private {
    static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                               WebKitScriptMessageReply* reply, gpointer data) {
        auto* self = static_cast<MainWindow*>(data);
        auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
        if (!jsc_value_is_string(value)) {
            pending->answer(
                CommandAnswer::reject("The host bridge accepts only its own messages."));
            return TRUE;
        }
        GCharPtr text(jsc_value_to_string(value));
        auto message = parse_bridge_message(text.get());
        wipe(text.get());
        if (!message) {
            pending->answer(
                CommandAnswer::reject("The host bridge accepts only its own messages."));
            return TRUE;
        }
        const char* uri = self->view_ ? webkit_web_view_get_uri(self->view_) : nullptr;
        if (!uri || !is_own_origin_address(uri)) {
            pending->answer(CommandAnswer::reject(command_not_allowed(message->name)));
            return TRUE;
        }
        self->commands_.submit(CommandRequest{std::move(message->name), std::move(message->args),
                                              [pending](CommandAnswer a) { pending->answer(a); }});
        return TRUE;
    }

    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer data) {
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
        auto* self = static_cast<MainWindow*>(data);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (uri && is_own_origin_address(uri)) return FALSE;
        // Only the shell's own pages may reach the bridge, so the window never leaves its origin.
        webkit_policy_decision_ignore(decision);
        if (self->options_.on_navigation_refused)
            self->options_.on_navigation_refused(uri ? uri : "");
        return TRUE;
    }

    // Shows the device's certificate to the connection service's host only; any other host that
    // asks gets none, and so does the service when none was built in.
    static gboolean on_authenticate(WebKitWebView*, WebKitAuthenticationRequest* request,
                                    gpointer data) {
        if (webkit_authentication_request_get_scheme(request) !=
            WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_REQUESTED)
            return FALSE;
        auto* self = static_cast<MainWindow*>(data);
        const char* host = webkit_authentication_request_get_host(request);
        if (self->client_certificate_ && host && service_host() == host) {
            WebKitCredential* credential = webkit_credential_new_for_certificate(
                self->client_certificate_.get(), WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION);
            webkit_authentication_request_authenticate(request, credential);
            webkit_credential_free(credential);
        } else {
            webkit_authentication_request_authenticate(request, nullptr);
        }
        return TRUE;
    }

    // The engine fails a download, unseen, whose name is taken in the download folder, so the
    // shell picks a free name there first.
    static gboolean on_decide_destination(WebKitDownload* download, const gchar* suggested,
                                          gpointer) {
        const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
        const std::string folder = special ? special : g_get_home_dir();
        g_mkdir_with_parents(folder.c_str(), 0700);
        const std::string name =
            free_download_name(suggested ? suggested : "", [&folder](const std::string& candidate) {
                g_autofree char* path =
                    g_build_filename(folder.c_str(), candidate.c_str(), nullptr);
                return g_file_test(path, G_FILE_TEST_EXISTS) == TRUE;
            });
        g_autofree char* path = g_build_filename(folder.c_str(), name.c_str(), nullptr);
        g_autofree char* uri = g_filename_to_uri(path, nullptr, nullptr);
        if (uri) webkit_download_set_destination(download, uri);
        return TRUE;
    }

    static void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
        g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination),
                         nullptr);
    }

    // A WebDriver session asks for a view to drive; the one window's view is the only one there is.
    static WebKitWebView* on_automation_view_wanted(WebKitAutomationSession*, gpointer data) {
        return static_cast<MainWindow*>(data)->view_;
    }

    static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                      gpointer data) {
        g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_view_wanted), data);
    }

    // A driver closing its browsing context closes the window as its close box does; once it
    // has gone, the program ends.
    static void on_automation_close(WebKitWebView*, gpointer data) {
        auto* self = static_cast<MainWindow*>(data);
        if (self->window_) gtk_window_close(GTK_WINDOW(self->window_));
    }

    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
        auto* self = static_cast<MainWindow*>(data);
        return self->close_->request_close() == CloseDecision::wait ? TRUE : FALSE;
    }

    static void on_destroy(GtkWidget*, gpointer data) {
        auto* self = static_cast<MainWindow*>(data);
        self->window_ = nullptr;
        self->view_ = nullptr;
        g_cancellable_cancel(self->close_cancellable_.get());
        self->close_steps_->cancel_timer();
    }
};

std::expected<void, std::string> init_toolkit() {
    if (gtk_init_check(nullptr, nullptr)) return {};
    const char* name = gdk_get_display_arg_name();
    if (!name) name = g_getenv("DISPLAY");
    std::string reason = "cannot open display";
    if (name && *name) reason += std::string(": ") + name;
    return std::unexpected(reason);
}

std::string website_data_directory() { return user_directory(g_get_user_data_dir()); }

MainWindow::MainWindow(const ApplicationContext& context, HostServices& host, WindowOptions options)
    : context_(context),
      options_(std::move(options)),
      commands_(host),
      close_cancellable_(g_cancellable_new()),
      close_steps_(std::make_unique<PageCloseSteps>(*this)),
      close_(std::make_unique<CloseSequence>(*close_steps_)) {}

// Per-user storage that outlives restarts, the shell's own scheme, and trust in the service's
// built-in certificate for its host only.
void MainWindow::create_web_context() {
    const std::string data_dir = website_data_directory();
    const std::string cache_dir = user_directory(g_get_user_cache_dir());
    GObjectPtr<WebKitWebsiteDataManager> manager(
        webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                        "base-cache-directory", cache_dir.c_str(), nullptr));
    web_context_.reset(webkit_web_context_new_with_website_data_manager(manager.get()));
    WebKitWebContext* web_context = web_context_.get();

    const std::string scheme(own_scheme);
    webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), serve_request,
                                           const_cast<ApplicationContext*>(&context_), nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

    g_signal_connect(web_context, "download-started", G_CALLBACK(Private::on_download_started),
                     nullptr);

    if (options_.automation) {
        webkit_web_context_set_automation_allowed(web_context, TRUE);
        g_signal_connect(web_context, "automation-started",
                         G_CALLBACK(Private::on_automation_started), this);
    }

    if (const std::string_view pem = service_certificate_pem(); !pem.empty()) {
        GError* raw_error = nullptr;
        GObjectPtr<GTlsCertificate> certificate(g_tls_certificate_new_from_pem(
            pem.data(), static_cast<gssize>(pem.size()), &raw_error));
        GErrorPtr error(raw_error);
        if (certificate)
            webkit_web_context_allow_tls_certificate_for_host(web_context, certificate.get(),
                                                              std::string(service_host()).c_str());
    }
}

// The page scripts injected before the page's own, and the bridge that carries its commands.
void MainWindow::create_content_manager() {
    content_manager_.reset(webkit_user_content_manager_new());
    WebKitUserContentManager* content = content_manager_.get();
    auto add_script = [content](const std::string& source) {
        WebKitUserScript* script =
            webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
    };
    for (const InjectedScript& script : context_.files->injected_scripts)
        add_script(std::string(script.source));
    for (const std::string& source : options_.extra_document_start_scripts) add_script(source);
    g_signal_connect(content, "script-message-with-reply-received::veyra",
                     G_CALLBACK(Private::on_message), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(
        content, bridge_handler_name, nullptr);
}

std::expected<GtkWidget*, std::string> MainWindow::create_view() {
    GObjectPtr<WebKitSettings> settings(webkit_settings_new());
    webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), FALSE);

    GtkWidget* view_widget = GTK_WIDGET(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_.get(),
                     "user-content-manager", content_manager_.get(), "settings", settings.get(),
                     "is-controlled-by-automation", options_.automation ? TRUE : FALSE, nullptr));
    if (!view_widget) return std::unexpected("the web view could not be created");
    view_ = WEBKIT_WEB_VIEW(view_widget);
    const Rgba& colour = context_.config.window.background;
    const GdkRGBA background{colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0,
                             colour.alpha / 255.0};
    webkit_web_view_set_background_color(view_, &background);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(Private::on_decide_policy), this);
    g_signal_connect(view_, "script-dialog", G_CALLBACK(silence_script_dialog), nullptr);
    g_signal_connect(view_, "authenticate", G_CALLBACK(Private::on_authenticate), this);
    if (options_.automation)
        g_signal_connect(view_, "close", G_CALLBACK(Private::on_automation_close), this);
    return view_widget;
}

std::expected<void, std::string> MainWindow::create_window(GtkWidget* view_widget) {
    const MainWindowConfiguration& cfg = context_.config.window;
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    if (!window_) return std::unexpected("the window could not be created");
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_role(window, std::string(cfg.label).c_str());
    gtk_window_set_title(window, std::string(cfg.title).c_str());
    gtk_window_set_default_size(window, cfg.size.width, cfg.size.height);
    gtk_window_set_position(window, cfg.centred ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
    GdkGeometry limits{};
    limits.min_width = cfg.minimum_size.width;
    limits.min_height = cfg.minimum_size.height;
    gtk_window_set_geometry_hints(window, nullptr, &limits, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(window, cfg.resizable);
    gtk_window_set_decorated(window, cfg.decorations);
    gtk_window_set_deletable(window, cfg.closable);
    gtk_window_set_focus_on_map(window, cfg.focused);
    if (context_.files->window_icon_rgba.size() == 32 * 32 * 4) {
        GObjectPtr<GdkPixbuf> icon(gdk_pixbuf_new_from_data(context_.files->window_icon_rgba.data(),
                                                            GDK_COLORSPACE_RGB, TRUE, 8, 32, 32,
                                                            32 * 4, nullptr, nullptr));
        gtk_window_set_icon(window, icon.get());
    }
    g_signal_connect(window_, "delete-event", G_CALLBACK(Private::on_delete), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(Private::on_destroy), this);
    gtk_container_add(GTK_CONTAINER(window_), view_widget);
    if (cfg.visible) {
        gtk_widget_show_all(window_);
        if (cfg.focused) gtk_window_present(window);
    }
    return {};
}

std::expected<std::unique_ptr<MainWindow>, std::string> MainWindow::open(
    const ApplicationContext& context, HostServices& host, WindowOptions options) {
    std::unique_ptr<MainWindow> self(new MainWindow(context, host, std::move(options)));
    self->create_web_context();
    self->client_certificate_ =
        load_client_certificate(client_certificate_file(), client_key_file(),
                                [&host](std::string_view line) { host.write_log_line(line); });
    self->create_content_manager();
    auto view_widget = self->create_view();
    if (!view_widget) return std::unexpected(view_widget.error());
    if (auto created = self->create_window(*view_widget); !created)
        return std::unexpected(created.error());
    webkit_web_view_load_uri(self->view_, page_address(context.config.window.page).c_str());
    return self;
}

MainWindow::~MainWindow() {
    g_cancellable_cancel(close_cancellable_.get());
    close_steps_->cancel_timer();
    if (content_manager_) g_signal_handlers_disconnect_by_data(content_manager_.get(), this);
    if (web_context_) g_signal_handlers_disconnect_by_data(web_context_.get(), this);
    if (window_) {
        g_signal_handlers_disconnect_by_data(window_, this);
        if (view_) g_signal_handlers_disconnect_by_data(view_, this);
        gtk_widget_destroy(window_);
    }
}

}  // namespace veyra::shell::platform
