#pragma once

#include <memory>

namespace sdk {

namespace ads {
class AdsNetwork;
}
namespace consent {
class ConsentService;
}
namespace remoteconfig {
class RemoteConfig;
}
namespace analytics {
class Analytics;
}
namespace attribution {
class AttributionTracker;
}
namespace messaging {
class Messaging;
}
namespace content {
class ContentLoader;
}

// The outside services of one run, made by the application at start-up and handed to the game's
// components that talk to them. Any of them may be missing (a test that needs only one); callers
// check.
struct Services {
    std::shared_ptr<ads::AdsNetwork> ads;
    std::shared_ptr<consent::ConsentService> consent;
    std::shared_ptr<remoteconfig::RemoteConfig> remoteConfig;
    std::shared_ptr<analytics::Analytics> analytics;
    std::shared_ptr<attribution::AttributionTracker> attribution;
    std::shared_ptr<messaging::Messaging> messaging;
    std::shared_ptr<content::ContentLoader> content;
};

}  // namespace sdk
