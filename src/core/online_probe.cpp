/*
 * Judges the connection by one blocking GET; any status but 200 counts as offline.
 */
#include "core/online_probe.h"

#include "engine/net/http.h"

#include <utility>

namespace tarvik {

OnlineProbe::OnlineProbe(std::string address) : url(address.empty() ? std::string(kDefaultProbeUrl) : std::move(address)) {}

bool OnlineProbe::isOnline() const { return engine::httpGet(url, timeoutMs).status == 200; }

} // namespace tarvik
