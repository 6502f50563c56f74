#include "platform/plist/XmlListWriter.h"

namespace platform::plist {

bool writeXmlList(const PropertyList&, std::string&, std::string& why) {
    why = "not yet";
    return false;
}

}  // namespace platform::plist
