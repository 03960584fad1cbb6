// The messaging inbox: each "*.json" file dropped into "<user folder>/inbox/" is read as one push
// message. A text that reads as a message writes back (every field a text) to one that reads to
// the same message.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/support/FuzzCheck.h"
#include "sdk/messaging/LocalMessaging.h"

namespace {

using Json = nlohmann::ordered_json;
using sdk::messaging::LocalMessaging;
using sdk::messaging::Message;

bool Same(const Message& a, const Message& b) {
    return a.from == b.from && a.messageId == b.messageId && a.data == b.data &&
           a.notification.title == b.notification.title && a.notification.body == b.notification.body;
}

std::string Written(const Message& m) {
    Json data = Json::object();
    for (const auto& [key, value] : m.data) data[key] = value;
    return Json{{"from", m.from},
                {"messageId", m.messageId},
                {"data", std::move(data)},
                {"notification", {{"title", m.notification.title}, {"body", m.notification.body}}}}
        .dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    Message message;
    std::string why;
    if (!LocalMessaging::ParseMessage(fuzzing::AsText(data, size), message, why)) {
        FUZZ_CHECK(!why.empty());
        FUZZ_CHECK(message.from.empty() && message.data.empty());
        return 0;
    }
    const std::string written = Written(message);
    Message reread;
    FUZZ_CHECK(LocalMessaging::ParseMessage(written, reread, why));
    FUZZ_CHECK(Same(message, reread));
    FUZZ_CHECK(Written(reread) == written);
    return 0;
}
