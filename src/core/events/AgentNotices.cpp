#include "core/events/AgentNotices.h"

namespace qz {

AgentNoticeHooks& GetAgentNoticeHooks() {
  static AgentNoticeHooks hooks;
  return hooks;
}

}  // namespace qz
