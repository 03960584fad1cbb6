#pragma once

namespace engine {

// How a web request ended. InProgress until the completion has been delivered on the main thread.
enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

inline const char* ToString(WebRequestResult r) {
    switch (r) {
        case WebRequestResult::InProgress: return "InProgress";
        case WebRequestResult::Success: return "Success";
        case WebRequestResult::ConnectionError: return "ConnectionError";
        case WebRequestResult::ProtocolError: return "ProtocolError";
        case WebRequestResult::DataProcessingError: return "DataProcessingError";
    }
    return "?";
}

}  // namespace engine
