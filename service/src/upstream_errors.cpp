#include "upstream_errors.hpp"

#include "texts.hpp"

namespace veyra::service {

std::string_view errorKindName(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::refused:
            return "refused";
        case ErrorKind::rateLimited:
            return "rate-limited";
        case ErrorKind::badRequest:
            return "bad-request";
        case ErrorKind::failed:
            break;
    }
    return "failed";
}

ReplyError errorForStatus(const UpstreamInfo& upstream, unsigned status) {
    auto label = upstream.label;
    bool local = upstream.kind == UpstreamKind::local;
    if (local && (status == 401 || status == 403))
        return {ErrorKind::refused, texts::localRefused(label)};
    switch (status) {
        case 404:
            return {ErrorKind::badRequest,
                    local ? texts::localModelMissing(label) : texts::modelMissing(label)};
        case 401:
            return {ErrorKind::refused, texts::keyRejected(label), faultCodes::keyRejected};
        case 402:
            return {ErrorKind::refused, texts::noCredit(label)};
        case 403:
            return {ErrorKind::refused, texts::accessRefused(label)};
        case 429:
            return {ErrorKind::rateLimited, texts::rateLimited(label)};
        default:
            break;
    }
    if (status >= 400 && status < 500 && status != 408)
        return {ErrorKind::badRequest, texts::badRequest(label)};
    return {ErrorKind::failed, texts::upstreamFailed(label, status)};
}

ReplyError errorForFailure(const UpstreamInfo& upstream, Failure failure) {
    auto label = upstream.label;
    switch (failure) {
        case Failure::unreachable:
            return {ErrorKind::failed, upstream.kind == UpstreamKind::local
                                           ? texts::localNotRunning(label)
                                           : texts::unreachable(label)};
        case Failure::slowStart:
            return {ErrorKind::failed, texts::slowStart(label)};
        case Failure::stalled:
            return {ErrorKind::failed, texts::stalled(label)};
        case Failure::brokeOff:
            return {ErrorKind::failed, texts::brokeOff(label)};
        case Failure::unreadable:
            return {ErrorKind::failed, texts::unreadable(label)};
        case Failure::providerError:
            return {ErrorKind::failed, texts::providerError(label)};
        case Failure::contentFiltered:
            return {ErrorKind::refused, texts::contentFiltered(label)};
    }
    return {ErrorKind::failed, texts::providerError(label)};
}

}  // namespace veyra::service
