// The window "main" with its web view, serving the embedded files and carrying the bridge.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../lib/app_context.hpp"
#include "../../lib/close_sequence.hpp"
#include "../../lib/commands.hpp"
#include "../../lib/host_services.hpp"
#include "gobject_ptr.hpp"

namespace veyra::shell::platform {

// The window tests fill the scripts and the callback; the program sets only `automation`, when a
// test driver started it with "--automation".
struct WindowOptions {
    std::vector<std::string> extra_document_start_scripts;
    std::function<void(const std::string& uri)> on_navigation_refused;
    // Lets a WebDriver session drive this window's view, and close the window when it ends.
    bool automation = false;
};

std::expected<void, std::string> init_toolkit();

std::string website_data_directory();

class MainWindow {
  public:
    static std::expected<std::unique_ptr<MainWindow>, std::string> open(
        const ApplicationContext& context, HostServices& host, WindowOptions options = {});
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    GtkWindow* window() const { return GTK_WINDOW(window_); }
    WebKitWebView* view() const { return view_; }
    WebKitWebContext* web_context() const { return web_context_.get(); }
    bool closed() const { return window_ == nullptr; }

  private:
    struct Private;
    class PageCloseSteps;
    MainWindow(const ApplicationContext& context, HostServices& host, WindowOptions options);
    void create_web_context();
    void create_content_manager();
    std::expected<GtkWidget*, std::string> create_view();
    std::expected<void, std::string> create_window(GtkWidget* view_widget);

    const ApplicationContext& context_;
    WindowOptions options_;
    CommandQueue commands_;
    GObjectPtr<WebKitWebContext> web_context_;
    GObjectPtr<WebKitUserContentManager> content_manager_;
    GObjectPtr<GTlsCertificate> client_certificate_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    // The close waits for the page's save; the sequence goes before the steps it calls.
    GObjectPtr<GCancellable> close_cancellable_;
    guint close_timer_ = 0;
    std::unique_ptr<CloseSteps> close_steps_;
    std::unique_ptr<CloseSequence> close_;
};

}  // namespace veyra::shell::platform
