#include "platform/plist/XmlListReader.h"

namespace platform::plist {

Fault readXmlList(const char*, size_t, ListBuilder&) { return Fault::NotAList; }

}  // namespace platform::plist
