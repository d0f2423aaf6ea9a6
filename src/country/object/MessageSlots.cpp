#include "country/object/MessageSlots.h"

namespace qz {

MessageSlots& GetMessageSlots() {
  static MessageSlots slots;
  return slots;
}

}  // namespace qz
