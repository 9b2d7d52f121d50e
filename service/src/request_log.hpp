// One line per request: who, where, how it ended and how long it took; never content or keys.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "routing.hpp"

namespace veyra::service {

struct RequestRecord {
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::string requestId;
    Endpoint endpoint = Endpoint::unknown;
    std::string method;
    std::string model;
    std::string upstream;
    unsigned status = 0;
    std::string outcome;
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;
};

// Printable characters only, cut to `limit`, so a caller's text cannot forge log lines.
std::string logSafe(std::string_view text, std::size_t limit = 64);
std::string formatRecord(const RequestRecord& record, std::chrono::steady_clock::time_point now);
void writeRecord(std::ostream& out, const RequestRecord& record);

}  // namespace veyra::service
