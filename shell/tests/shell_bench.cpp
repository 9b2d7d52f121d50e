// Figures for bench/10-shell.sh, bench/15-startup.sh and bench/56-window-stream.sh: asset lookup
// and decode speed, time to first paint and to an interactive composer beside a bare web view,
// memory beside a bare web view's, frame intervals of a bare web view showing a streaming text.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app_context.hpp"
#include "embedded_files.hpp"
#include "linux_host.hpp"
#include "web_files.hpp"
#include "window_harness.hpp"

namespace {

using namespace veyra::shell;
using Clock = std::chrono::steady_clock;

class SilentHost : public platform::LinuxHost {
  public:
    void write_log_line(std::string_view) override {}
};

int assets() {
    std::vector<std::string> keys;
    std::size_t compressed = 0, plain = 0;
    for (const AssetEntry& e : web_files.entries) {
        keys.emplace_back(e.key);
        compressed += e.compressed.size();
        plain += e.size;
    }
    constexpr int rounds = 20000;
    std::size_t found = 0;
    const auto t0 = Clock::now();
    for (int r = 0; r < rounds; ++r)
        for (const std::string& k : keys) found += find_asset(web_files, k) != nullptr;
    const double lookup_ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() /
                             (static_cast<double>(rounds) * keys.size());
    constexpr int decode_rounds = 5;
    const auto t1 = Clock::now();
    std::size_t decoded = 0;
    for (int r = 0; r < decode_rounds; ++r)
        for (const AssetEntry& e : web_files.entries) decoded += decompress_asset(e)->size();
    const double seconds = std::chrono::duration<double>(Clock::now() - t1).count();
    std::printf("embedded files: %zu, %.1f KiB compressed, %.1f KiB plain\n", keys.size(),
                compressed / 1024.0, plain / 1024.0);
    std::printf("asset lookup: %.1f ns per call over every key (%zu hits)\n", lookup_ns,
                found / rounds);
    std::printf("brotli decode of the whole table: %.1f MiB/s (output)\n",
                decoded / seconds / (1024.0 * 1024.0));
    return 0;
}

struct Memory {
    long rss_kib = 0;
    long pss_kib = 0;
};

Memory memory_of(int pid) {
    Memory m;
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        long value = 0;
        if (!(fields >> name >> value)) continue;
        if (name == "Rss:") m.rss_kib = value;
        if (name == "Pss:") m.pss_kib = value;
    }
    return m;
}

std::vector<int> children_of(int parent) {
    std::vector<int> out;
    DIR* proc = opendir("/proc");
    while (dirent* entry = readdir(proc)) {
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 2));
        char state;
        int ppid;
        rest >> state >> ppid;
        if (ppid == parent) out.push_back(pid);
    }
    closedir(proc);
    return out;
}

// The process's memory and that of its web processes, once the page has settled: no layout or
// script work pending for a few frames.
void report_memory(WebKitWebView* view, const char* label) {
    testing_support::run_in_view(
        view, "for (let i = 0; i < 30; i++) await new Promise(r => requestAnimationFrame(r));");
    Memory total = memory_of(getpid());
    std::printf("%s process: %ld MiB RSS, %ld MiB PSS\n", label, total.rss_kib / 1024,
                total.pss_kib / 1024);
    for (int child : children_of(getpid())) {
        const Memory m = memory_of(child);
        total.rss_kib += m.rss_kib;
        total.pss_kib += m.pss_kib;
    }
    std::printf("%s with its web processes: %ld MiB RSS, %ld MiB PSS\n", label,
                total.rss_kib / 1024, total.pss_kib / 1024);
}

// Once `ready` holds and two animation frames later, the moments (microseconds of the wall clock)
// the page was ready, its navigation started, its scripts had run (DOMContentLoaded, which module
// scripts precede) and it first painted content, as a JSON list in that order.
std::string painted_once(const std::string& ready) {
    return "while (!(" + ready + R"()) await new Promise(r => requestAnimationFrame(r));
    await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
    const at = (ms) => Math.round((performance.timeOrigin + ms) * 1000);
    const navigation = performance.getEntriesByType("navigation")[0];
    const painted = performance.getEntriesByType("paint").find(e => e.name === "first-contentful-paint");
    const now = performance.now();
    return [at(now), at(0), at(navigation ? navigation.domContentLoadedEventEnd : now), at(painted ? painted.startTime : now)])";
}

// The moments painted_once returned, on one line: the start-up bench splits the time by them.
int print_moments(const std::string& result) {
    const auto moments = nlohmann::json::parse(result, nullptr, false);
    if (!moments.is_array() || moments.size() != 4) {
        std::cerr << result << "\n";
        return 1;
    }
    for (const auto& moment : moments) std::printf("%lld ", moment.get<long long>());
    std::printf("\n");
    return 0;
}

// The program's own window until its composer takes typing.
int composer() {
    if (!platform::init_toolkit()) return 1;
    SilentHost host;
    testing_support::PageDriver page(host);
    return print_moments(page.run(painted_once(
        "document.querySelector('[data-conversation-composer-input]:not([disabled])')")));
}

// A bare WebKitGTK window of the program's window size with the page given loaded; null when it
// did not load.
struct BareWindow {
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;

    explicit BareWindow(const std::string& html) {
        const ApplicationContext context = build_application_context(web_files);
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window), context.config.window.size.width,
                                    context.config.window.size.height);
        auto* created = WEBKIT_WEB_VIEW(webkit_web_view_new());
        gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(created));
        gtk_widget_show_all(window);
        bool loaded = false;
        g_signal_connect(created, "load-changed",
                         G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                             if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(data) = true;
                         }),
                         &loaded);
        webkit_web_view_load_html(created, html.c_str(), "about:blank");
        if (testing_support::wait_until([&] { return loaded; })) view = created;
        g_signal_handlers_disconnect_by_data(created, &loaded);
    }
    ~BareWindow() { gtk_widget_destroy(window); }
};

// A bare WebKitGTK window of the same size with one line of text: what any web-view program pays.
int bare(bool with_memory) {
    if (!platform::init_toolkit()) return 1;
    BareWindow bare("<!DOCTYPE html><p>Bare window</p>");
    if (!bare.view) return 1;
    const std::string painted =
        testing_support::run_in_view(bare.view, painted_once("document.readyState === 'complete'"));
    if (print_moments(painted) != 0) return 1;
    if (with_memory) report_memory(bare.view, "bare window");
    return 0;
}

// The file's text streamed into a bare window as plain text, one word each interval, the view kept
// at its end: the page's animation-frame intervals meanwhile, as JSON {intervals, seconds}.
int bare_stream(const char* text_file, int interval_ms) {
    if (!platform::init_toolkit()) return 1;
    std::ifstream in(text_file, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << text_file << "\n";
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    BareWindow bare("<!DOCTYPE html><p id=shown style='white-space: pre-wrap'></p>");
    if (!bare.view) return 1;
    // The stream runs on its own; each call below waits for its end for less than the harness's
    // limit.
    const std::string started = testing_support::run_in_view(
        bare.view, "const interval = " + std::to_string(interval_ms) + ";\n    const words = " +
                       nlohmann::json(text).dump() + R"(.match(/\S+\s*/g) ?? [];
    const shown = document.getElementById("shown");
    const intervals = [];
    let last = 0;
    let streaming = true;
    const tick = (now) => {
      if (last > 0) intervals.push(now - last);
      last = now;
      document.scrollingElement.scrollTop = document.scrollingElement.scrollHeight;
      if (streaming) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    (async () => {
      const start = performance.now();
      let sent = 0;
      while (sent < words.length) {
        await new Promise((resolve) => setTimeout(resolve, 1));
        const due = Math.min(words.length, Math.floor((performance.now() - start) / interval) + 1);
        if (due > sent) shown.append(words.slice(sent, due).join(""));
        sent = due;
      }
      streaming = false;
      window.streamResult = { intervals, seconds: (performance.now() - start) / 1000 };
    })();
    return words.length;)");
    if (started.starts_with("error")) {
        std::cerr << started << "\n";
        return 1;
    }
    for (;;) {
        const std::string result = testing_support::run_in_view(bare.view, R"(
        for (let waited = 0; waited < 100 && !window.streamResult; waited++) await new Promise((resolve) => setTimeout(resolve, 100));
        return window.streamResult ?? null;)");
        if (result.starts_with("error")) {
            std::cerr << result << "\n";
            return 1;
        }
        if (result != "null") {
            std::printf("%s\n", result.c_str());
            return 0;
        }
    }
}

int window(bool with_memory) {
    if (!platform::init_toolkit()) return 1;
    SilentHost host;
    testing_support::PageDriver page(host);
    // The first paint after the page's scripts ran: two animation frames after "load".
    const std::string painted = page.run(R"(
    await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
    const fcp = performance.getEntriesByType("paint").find(e => e.name === "first-contentful-paint");
    return Math.round((performance.timeOrigin + (fcp ? fcp.startTime : performance.now())) * 1000))");
    std::printf("%s\n", painted.c_str());
    if (with_memory) report_memory(page.view(), "shell");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "assets") return assets();
    if (mode == "paint") return window(false);
    if (mode == "memory") return window(true);
    if (mode == "composer") return composer();
    if (mode == "bare") return bare(false);
    if (mode == "bare-memory") return bare(true);
    if (mode == "bare-stream" && argc > 2)
        return bare_stream(argv[2], argc > 3 ? std::atoi(argv[3]) : 1);
    std::cerr << "usage: veyra_shell_bench assets|paint|memory|composer|bare|bare-memory|"
                 "bare-stream <text file> [interval ms]\n";
    return 2;
}
