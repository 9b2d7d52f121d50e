#include <unistd.h>

#include "../../lib/platform.hpp"
#include "main_window.hpp"

namespace veyra::shell::platform {
namespace {

class LinuxHost final : public HostServices {
 public:
  void write_log_line(std::string_view line) override {
    // One write per line keeps lines whole; a missing or closed standard error is ignored.
    std::size_t done = 0;
    while (done < line.size()) {
      const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }
};

}  // namespace

std::unique_ptr<HostServices> make_host_services() { return std::make_unique<LinuxHost>(); }

std::expected<void, std::string> run_application(const ApplicationContext& context, HostServices& host) {
  if (auto ready = init_toolkit(); !ready) return ready;
  g_set_prgname("veyra-one");
  g_set_application_name(std::string(context.config.product_name).c_str());
  auto window = MainWindow::open(context, host);
  if (!window) return std::unexpected(window.error());
  g_signal_connect(window.value()->window(), "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_main();
  return {};
}

}  // namespace veyra::shell::platform
