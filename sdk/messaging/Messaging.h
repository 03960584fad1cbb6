#pragma once

#include <map>
#include <string>

#include "sdk/common/ServiceEvent.h"

namespace sdk::messaging {

// What a notification shows; both empty for a data-only message.
struct Notification {
    std::string title;
    std::string body;
};

// One push message as the service hands it over.
struct Message {
    std::string from;       // the sender
    std::string messageId;  // unique per message
    std::map<std::string, std::string> data;
    Notification notification;
};

// The push-messaging service as the game calls it. Its events are raised on a thread of the
// service, never on the main thread.
class Messaging {
public:
    virtual ~Messaging() = default;

    // The device's registration token: a secret of this device, never to be written to a log.
    ServiceEvent<const std::string&> TokenReceived;
    ServiceEvent<const Message&> MessageReceived;

    // Registers the device (raising TokenReceived) and starts listening for messages. Subscribe
    // first; a second call does nothing.
    virtual void Start() = 0;
    // Delivers a message as if it had come from the server (tests, local tools).
    virtual void Deliver(const Message& message) = 0;
};

}  // namespace sdk::messaging
