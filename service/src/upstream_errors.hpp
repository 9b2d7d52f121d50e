// How an upstream's failures become the reply's "error" event.
#pragma once

#include <string>
#include <string_view>

#include "catalogue.hpp"

namespace veyra::service {

enum class ErrorKind { refused, rateLimited, badRequest, failed };

std::string_view errorKindName(ErrorKind kind);

// Sent beside the reason of an answer about the clinician's keys, so the page can offer what
// mends it without reading the sentence.
namespace faultCodes {
inline constexpr std::string_view keyNeeded = "key-needed";
inline constexpr std::string_view serverKeyNeeded = "server-key-needed";
inline constexpr std::string_view keyRejected = "key-rejected";
inline constexpr std::string_view keyMalformed = "key-malformed";
}  // namespace faultCodes

struct ReplyError {
    ErrorKind kind;
    std::string reason;
    std::string_view code = {};  // one of faultCodes, or empty
};

enum class Failure {
    unreachable,      // could not connect or complete TLS
    slowStart,        // no reply bytes before the first-byte timeout
    stalled,          // a gap longer than the idle timeout
    brokeOff,         // the connection closed before the reply was complete
    unreadable,       // a chunk that is not the expected JSON
    providerError,    // the provider reported an error inside the stream
    contentFiltered,  // the provider stopped the reply by its content filter
};

// Upstream answers are never copied into the reason: they can echo the key.
ReplyError errorForStatus(const UpstreamInfo& upstream, unsigned status);
ReplyError errorForFailure(const UpstreamInfo& upstream, Failure failure);

}  // namespace veyra::service
