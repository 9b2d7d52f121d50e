#include "request_log.hpp"

#include <ctime>
#include <mutex>

namespace veyra::service {

std::string logSafe(std::string_view text, std::size_t limit) {
    std::string out;
    for (char c : text) {
        if (out.size() >= limit) break;
        out.push_back(c > 0x20 && c < 0x7f && c != '"' && c != '\\' ? c : '_');
    }
    return out;
}

std::string formatRecord(const RequestRecord& record, std::chrono::steady_clock::time_point now) {
    using namespace std::chrono;
    auto wall = system_clock::to_time_t(system_clock::now());
    std::tm tm{};
    gmtime_r(&wall, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    auto ms = duration_cast<milliseconds>(now - record.started).count();
    std::string line = stamp;
    line += " request=" +
            (record.requestId.empty() ? std::string("-") : logSafe(record.requestId, 128));
    line += " route=" + std::string(endpointName(record.endpoint));
    line += " method=" + logSafe(record.method, 16);
    line += " model=" + (record.model.empty() ? std::string("-") : logSafe(record.model));
    line += " upstream=" + (record.upstream.empty() ? std::string("-") : logSafe(record.upstream));
    line += " status=" + std::to_string(record.status);
    line += " outcome=" + (record.outcome.empty() ? std::string("-") : record.outcome);
    line += " duration_ms=" + std::to_string(ms);
    line += " input_tokens=" + (record.inputTokens ? std::to_string(*record.inputTokens) : "-");
    line += " output_tokens=" + (record.outputTokens ? std::to_string(*record.outputTokens) : "-");
    return line;
}

void writeRecord(std::ostream& out, const RequestRecord& record) {
    auto line = formatRecord(record, std::chrono::steady_clock::now()) + '\n';
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    out << line << std::flush;
}

}  // namespace veyra::service
